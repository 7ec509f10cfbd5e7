// The speller's entries over Hunspell. The work area holds the session (the main
// dictionary, the word before for repeats, the skip-all and replace-all lists); a dictionary
// area holds one auxiliary dictionary, whose words the session's Hunspell accepts while it
// is open.
#include "platform/speller/speller.h"

#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"

#include <unicode/ucnv.h>
#include <hunspell/hunspell.hxx>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Answers the numbered spelling entries by converting words from the system code page to the main
// dictionary's encoding and asking Hunspell. Callers hold only pointer-sized areas: an open entry
// puts a heap object behind one, the close entry deletes it and clears the area. OpenMain must
// come before the other entries can do their work. Words of auxiliary dictionaries reach Hunspell
// through Hold and leave it through Release, which count in the session's held map how many
// dictionaries share a word.
constexpr const char* kSystemDictionaries = "/usr/share/hunspell";

struct AuxDictionary;

// A word of the open auxiliary dictionaries, in the dictionary's encoding: how many of them
// hold it, and whether it was added to Hunspell for them (a word the main dictionary already
// knows is not, so that letting it go never removes it from the session).
struct Held {
    size_t dictionaries = 0;
    bool added = false;
};

struct Session {
    std::unique_ptr<Hunspell> speller;
    std::string encoding;  // the dictionary's SET
    std::string previous;  // the word checked before, for repeats
    // Matched byte for byte with the word as passed in, before Core strips any punctuation; the
    // same goes for replaceAll.
    std::vector<std::string> skipAll;
    std::map<std::string, std::string> replaceAll;
    // Not owned: each belongs to its dictionary area, and CloseAux takes it out here before
    // deleting it.
    std::vector<AuxDictionary*> aux;
    std::unordered_map<std::string, Held> held;
};

// words and known must hold the same set. AddUser and RemoveUser change known only once the file
// has been written.
struct AuxDictionary {
    std::string file;  // Linux path
    std::vector<std::string> words;  // in the file's order, system code page
    std::unordered_set<std::string> known;  // the same words, to find one at once
    size_t listed = 0;  // the listing's next word
};

// The reference lets the open and close entries replace the pointer in the area. The area must not
// be null and must start out zeroed, since any other value counts as an open session.
Session*& SessionOf(void* work) { return *static_cast<Session**>(work); }
AuxDictionary*& AuxOf(void* dict) { return *static_cast<AuxDictionary**>(dict); }

std::string SystemEncoding()
{
    uint32_t cp = CPLSystemCodePage();
    // Code page 1252 gives windows-1252, a name that ICU knows.
    return cp == 65001 ? "UTF-8" : "windows-" + std::to_string(cp);
}

// Converts between encodings; empty when the text does not convert.
std::string Convert(const std::string& text, const std::string& from, const std::string& to)
{
    if (from == to || text.empty()) return text;
    // Four bytes for each input byte and four more: a word of 10 bytes gets 44.
    std::string out(text.size() * 4 + 4, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_convert(to.c_str(), from.c_str(), out.data(), static_cast<int32_t>(out.size()),
                             text.data(), static_cast<int32_t>(text.size()), &status);
    // Warnings are no failure, such as ICU's notice that the result left no room for a NUL; n
    // gives the length anyway.
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string ToDictionary(const Session* s, const char* word)
{
    return Convert(word, SystemEncoding(), s->encoding);
}
std::string FromDictionary(const Session* s, const std::string& word)
{
    return Convert(word, s->encoding, SystemEncoding());
}

// The Linux folder of a dictionary path; the system's dictionaries for an empty one.
std::string Folder(const char* path)
{
    if (!path || !*path) return kSystemDictionaries;
    std::string linux;
    // The empty folder tells OpenMain and Languages that the path could not be mapped.
    if (!W32DosToLinux(path, linux)) return {};
    while (linux.size() > 1 && linux.back() == '/') linux.pop_back();
    return linux;
}

bool IsFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), R_OK) == 0;
}

// Cuts the text to size - 1 bytes and ends it with a NUL; size must be at least 1, or the
// subtraction wraps.
void CopyOut(const std::string& text, char* out, size_t size)
{
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Allows up to 512 bytes, which with the NUL fit a buffer of kSPWordBytes. An empty word passes,
// so entries that refuse it test for that themselves.
bool Bounded(const char* word) { return word && std::strlen(word) < kSPWordBytes; }

// A word without the ASCII punctuation around it, as a text's words come with it.
std::string Core(const char* word)
{
    std::string text = word;
    // Where char is signed, bytes from 0x80 up are negative and fail the first test, so letters
    // beyond ASCII are kept.
    auto punctuation = [](char c) { return c > 0 && std::ispunct(static_cast<unsigned char>(c)); };
    while (!text.empty() && punctuation(text.back())) text.pop_back();
    size_t first = 0;
    while (first < text.size() && punctuation(text[first])) ++first;
    // Marks inside the word stay: (don't), becomes don't. A word of marks alone comes out empty.
    return text.substr(first);
}

// Writes the words, one a line, through a temporary file renamed over the dictionary.
bool WriteWords(const AuxDictionary* d)
{
    // The temporary file is in the dictionary's own folder because rename cannot cross file
    // systems. mkstemp replaces the X characters in place.
    std::string temporary = d->file + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    std::string text;
    for (const std::string& w : d->words) text += w + "\n";
    // A short write counts as a failure. fsync comes before the rename so that the dictionary's
    // name does not come to stand for data not yet on disk.
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), d->file.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

// A word of an auxiliary dictionary accepted by the session while a dictionary holds it.
void Hold(Session* s, const std::string& word)
{
    std::string converted = ToDictionary(s, word.c_str());
    // Such a word stays in its file and listing, but Hunspell is not told of it.
    if (converted.empty()) return;
    // An entry already there is left alone and only counted up: with the word in two open
    // dictionaries the count is 2, and closing one leaves it accepted.
    auto [at, fresh] = s->held.try_emplace(converted);
    if (fresh && !s->speller->spell(converted)) {
        s->speller->add(converted);
        at->second.added = true;
    }
    ++at->second.dictionaries;
}

// Undoes one Hold. A count of 2 drops to 1 and the word stays; at 0 Hunspell forgets it if Hold
// had added it. The entry is erased last because the removal reads its key.
void Release(Session* s, const std::string& word)
{
    auto at = s->held.find(ToDictionary(s, word.c_str()));
    if (at == s->held.end() || --at->second.dictionaries) return;
    if (at->second.added) s->speller->remove(at->first);
    s->held.erase(at);
}

uint32_t WorkSize() { return sizeof(void*); }
uint32_t DictionarySize() { return sizeof(void*); }

// Lets the words go while the list of them still exists, then deletes the dictionary and clears
// the area, so a second close does nothing. If the main dictionary was closed first there is no
// session to release from, and only the delete remains.
void CloseAux(void* work, void* dict)
{
    Session* s = work ? SessionOf(work) : nullptr;
    AuxDictionary* d = dict ? AuxOf(dict) : nullptr;
    if (!d) return;
    if (s) {
        for (const std::string& w : d->words) Release(s, w);
        s->aux.erase(std::remove(s->aux.begin(), s->aux.end(), d), s->aux.end());
    }
    delete d;
    AuxOf(dict) = nullptr;
}

// Auxiliary dictionaries that are still open are not deleted here; their areas keep them until
// CloseAux.
void CloseMain(void* work)
{
    Session* s = work ? SessionOf(work) : nullptr;
    if (!s) return;
    delete s;
    SessionOf(work) = nullptr;
}

// Answers 1 when opened and 0 when refused. The area is written last, so a refusal leaves it as it
// was; one that already holds a session is refused, as overwriting it would lose that session.
uint32_t OpenMain(void* work, const char* path, uint16_t language)
{
    const char* name = SPNameOfLanguage(language);
    std::string folder = Folder(path);
    if (!work || SessionOf(work) || !name || folder.empty()) return 0;
    std::string stem = folder + "/" + name;
    // Hunspell's constructor returns no error for a missing file, so both are tested beforehand.
    if (!IsFile(stem + ".aff") || !IsFile(stem + ".dic")) return 0;
    auto s = std::make_unique<Session>();
    s->speller = std::make_unique<Hunspell>((stem + ".aff").c_str(), (stem + ".dic").c_str());
    s->encoding = s->speller->get_dict_encoding();
    // Convert needs a name to work with even if the dictionary gives none.
    if (s->encoding.empty()) s->encoding = "ISO-8859-1";
    SessionOf(work) = s.release();
    return 1;
}

// A missing dictionary file is an empty one, made when a word is first added. Lines that are no
// word (empty, too long, holding a zero byte) and repeats are left out.
uint32_t OpenAux(void* work, void* dict, const char* path, uint32_t, const char*)
{
    Session* s = work ? SessionOf(work) : nullptr;
    std::string file;
    if (!s || !dict || AuxOf(dict) || !path || !*path || !W32DosToLinux(path, file)) return 0;
    auto d = std::make_unique<AuxDictionary>();
    d->file = file;
    if (IsFile(file)) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // getline splits at the line feed, so a file with CR LF line ends leaves a CR to drop.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line.size() >= kSPWordBytes || line.find('\0') != std::string::npos) continue;
            // A repeat let through would be listed and held twice, and RemoveUser would take out
            // only one of the two.
            if (!d->known.insert(line).second) continue;
            d->words.push_back(line);
            Hold(s, line);
        }
    } else if (access(file.c_str(), F_OK) == 0) {
        // Something has this name but is no readable regular file, a folder for instance. It is
        // refused rather than taken for an empty dictionary.
        return 0;
    }
    s->aux.push_back(d.get());
    AuxOf(dict) = d.release();
    return 1;
}

// Lists each language that has both an .aff and a .dic file, once and in ascending order. The
// count is zeroed first, so a folder that cannot be opened gives an empty list.
void Languages(SPLanguageList* out, const char* path)
{
    if (!out) return;
    out->count = 0;
    std::string folder = Folder(path);
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir) return;
    std::vector<uint16_t> ids;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.size() < 5 || !name.ends_with(".aff")) continue;
        std::string stem = name.substr(0, name.size() - 4);
        uint16_t id = SPLanguageOfName(stem.c_str());
        if (id && IsFile(folder + "/" + stem + ".dic") && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    closedir(dir);
    // readdir gives no fixed order. Sorting before the cut below keeps the lowest ids when there
    // are more than kSPMaxLanguages.
    std::sort(ids.begin(), ids.end());
    for (uint16_t id : ids)
        if (out->count < kSPMaxLanguages) out->ids[out->count++] = id;
}

void Reset(void* work, uint32_t)
{
    if (Session* s = work ? SessionOf(work) : nullptr) s->previous.clear();
}

// The first match answers, in this order: repeat, replace-all, skip-all, Hunspell. A word on both
// lists therefore gives its replacement, and a skipped word can still be reported as a repeat. A
// null, empty or overlong word counts as correct and does not become the word before.
uint32_t Check(void* work, const char* word, uint32_t, uint32_t options, char* suggestion)
{
    Session* s = work ? SessionOf(work) : nullptr;
    if (!s || !Bounded(word) || !*word) return kSPCorrect;
    std::string previous = s->previous;
    // Stored ahead of every later return, so that words answered from the lists also count as the
    // word before.
    s->previous = word;
    if ((options & kSPOptionRepeats) && strcasecmp(previous.c_str(), word) == 0) return kSPRepeated;
    auto replacement = s->replaceAll.find(word);
    if (replacement != s->replaceAll.end()) {
        if (suggestion) CopyOut(replacement->second, suggestion, kSPWordBytes);
        return kSPReplacement;
    }
    if (std::find(s->skipAll.begin(), s->skipAll.end(), word) != s->skipAll.end()) return kSPCorrect;
    const std::string core = Core(word);
    if (core.empty()) return kSPCorrect;
    std::string converted = ToDictionary(s, core.c_str());
    if (converted.empty()) return kSPMisspelled;
    return s->speller->spell(converted) ? kSPCorrect : kSPMisspelled;
}

// Suggestions longer than a slot are left out, not cut.
uint32_t Alternatives(void* work, const char* word, uint32_t, char (*out)[kSPAlternativeBytes], uint32_t most,
                      uint32_t)
{
    Session* s = work ? SessionOf(work) : nullptr;
    if (!s || !out || !Bounded(word) || !*word) return 0;
    std::string converted = ToDictionary(s, word);
    if (converted.empty()) return 0;
    uint32_t count = 0;
    for (const std::string& suggestion : s->speller->suggest(converted)) {
        // Only stored suggestions are counted, so one that is left out takes up no slot.
        if (count >= most) break;
        std::string text = FromDictionary(s, suggestion);
        if (text.empty() || text.size() >= kSPAlternativeBytes) continue;
        CopyOut(text, out[count++], kSPAlternativeBytes);
    }
    return count;
}

// Answers kSPDone for a word added or already there, kSPRefused for one that cannot be added, and
// 0 when the file could not be written. The file is written before known and the session learn the
// word, so a failure has only the list to undo.
uint32_t AddUser(void* work, void* dict, const char* word, uint32_t, uint32_t, uint32_t)
{
    Session* s = work ? SessionOf(work) : nullptr;
    AuxDictionary* d = dict ? AuxOf(dict) : nullptr;
    if (!s || !d || !Bounded(word) || !*word || std::strpbrk(word, "\r\n")) return kSPRefused;
    if (d->known.count(word)) return kSPDone;
    if (ToDictionary(s, word).empty()) return kSPRefused;
    d->words.push_back(word);
    if (!WriteWords(d)) {
        d->words.pop_back();
        return 0;
    }
    d->known.insert(word);
    Hold(s, word);
    return kSPDone;
}

// Here kSPRefused means that the dictionary lacks the word; bad arguments and a failed write both
// give 0.
uint32_t RemoveUser(void* work, void* dict, const char* word, uint32_t)
{
    Session* s = work ? SessionOf(work) : nullptr;
    AuxDictionary* d = dict ? AuxOf(dict) : nullptr;
    if (!s || !d || !Bounded(word)) return 0;
    if (!d->known.count(word)) return kSPRefused;
    auto at = std::find(d->words.begin(), d->words.end(), word);
    size_t index = static_cast<size_t>(at - d->words.begin());
    d->words.erase(at);
    if (!WriteWords(d)) {
        // Back at its old place, so that the list matches the file's order again.
        d->words.insert(d->words.begin() + static_cast<ptrdiff_t>(index), word);
        return 0;
    }
    d->known.erase(word);
    Release(s, word);
    // Keeps a listing in progress in step. With words 0 to 2 given, listed is 3; removing index 1
    // moves the next word from 3 to 2, and without this it would be passed over.
    if (d->listed > index) --d->listed;
    return kSPDone;
}

uint32_t ListStart(void* work, void* dict)
{
    AuxDictionary* d = dict ? AuxOf(dict) : nullptr;
    if (!work || !SessionOf(work) || !d) return 0;
    d->listed = 0;
    return 1;
}

uint32_t ListNext(void* work, void* dict, char* word, uint32_t*)
{
    AuxDictionary* d = dict ? AuxOf(dict) : nullptr;
    if (!work || !SessionOf(work) || !d || !word || d->listed >= d->words.size()) return 0;
    // Nothing is cut here, since OpenAux and AddUser let in no word longer than 512 bytes.
    CopyOut(d->words[d->listed++], word, kSPWordBytes);
    return 1;
}

uint32_t SkipAll(void* work, const char*, const char* word, uint32_t)
{
    Session* s = work ? SessionOf(work) : nullptr;
    if (!s || !Bounded(word) || !*word) return 0;
    if (std::find(s->skipAll.begin(), s->skipAll.end(), word) == s->skipAll.end()) s->skipAll.push_back(word);
    return 1;
}

// A second call for the same word overwrites the first replacement. An empty replacement is
// accepted, a null one is not.
uint32_t ReplaceAll(void* work, const char*, const char* word, uint32_t, const char* replacement)
{
    Session* s = work ? SessionOf(work) : nullptr;
    if (!s || !Bounded(word) || !*word || !Bounded(replacement)) return 0;
    s->replaceAll[word] = replacement;
    return 1;
}

// A word ready for the replace-all list: without the blanks around it.
void Prepare(void*, const char* word, uint32_t, char* out)
{
    if (!out) return;
    std::string text = Bounded(word) ? word : "";
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    // With two blanks before foo bar and one after, first is 2 and last is 8, so 7 bytes are kept.
    // Blanks alone, or no text, give an empty word.
    CopyOut(first == std::string::npos ? std::string() : text.substr(first, last - first + 1), out,
            kSPWordBytes);
}

// Brings entries of different signatures to the table's one pointer type; a caller must cast back
// to the matching type in speller.h before the call.
template <typename F>
FARPROC Entry(F f)
{
    return reinterpret_cast<FARPROC>(f);
}

// The names are null, so entries go by number alone; 26, 37 and 38 have none. A changed signature
// needs the same change in speller.h, as the casts hide a mismatch from the compiler.
const W32ModuleEntry kEntries[] = {
    {nullptr, 20, Entry(&WorkSize)},  {nullptr, 21, Entry(&DictionarySize)},
    {nullptr, 22, Entry(&OpenMain)},  {nullptr, 23, Entry(&OpenAux)},
    {nullptr, 24, Entry(&Check)},     {nullptr, 25, Entry(&Alternatives)},
    {nullptr, 27, Entry(&AddUser)},   {nullptr, 28, Entry(&SkipAll)},
    {nullptr, 29, Entry(&Reset)},     {nullptr, 30, Entry(&ListNext)},
    {nullptr, 31, Entry(&ListStart)}, {nullptr, 32, Entry(&CloseMain)},
    {nullptr, 33, Entry(&CloseAux)},  {nullptr, 34, Entry(&ReplaceAll)},
    {nullptr, 35, Entry(&Prepare)},   {nullptr, 36, Entry(&RemoveUser)},
    {nullptr, 39, Entry(&Languages)},
};

}  // namespace

void SPRegisterSpeller()
{
    W32RegisterModule(std::string(kSPSpellerLibrary) + ".DLL", kEntries, std::size(kEntries));
}

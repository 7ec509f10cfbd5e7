// The spelling side of the SPELLFIND data set: the speller library's entries, the main,
// keyword and user dictionaries, the spelling test of the walk and the spelling commands.
#include "shell/base/vrdlanguage.h"
#include "shell/vrddesktop.h"
#include "shell/vrdintl.h"
#include "shell/vrdspellfind.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextclass.h"
#include "framework/windows/tkwcollection.h"
#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32module.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr TKCodePage kUiCodePage = 1;
constexpr TKCodePage kEngineCodePage = 2;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr uint32_t kCountryJapan = 81;
constexpr uint32_t kMostWordBytes = 512;
constexpr uint32_t kMostAlternatives = 20;

constexpr uint32_t kStringUserFile = 2304;
constexpr uint32_t kStringKeywordPrefix = 2305;
constexpr uint32_t kStringSeparators = 2306;
constexpr uint32_t kStringDictionaryExtension = 2307;

constexpr uint16_t kRecordDataPath = 95;
constexpr uint16_t kRecordMultiUserPath = 96;
constexpr uint16_t kRecordUserDictionaryFiles = 97;

// The preferences of the flags in the order of the flag properties, with their bits.
constexpr uint32_t kFlagBits[] = {kSPFlagRepeats, kSPFlagNumberWords, kSPFlagInitCaps, kSPUseUser,
                                  kSPFlagMacros};
constexpr uint16_t kEnglishUs = 1033;

[[noreturn]] void Fail(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0), TKThrow(code); }

std::string Convert(const std::string& text, TKCodePage from, TKCodePage to)
{
    std::string out(text.size() * kTKMaxConvertedCharBytes + 1, '\0');
    uint32_t size = uint32_t(out.size());
    if (TKCharConvert(text.c_str(), -1, from, out.data(), &size, 0, to, nullptr)) Fail(kSPErrTextService);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A word for the engine: in its code page, at most 512 bytes.
std::string ToEngine(const std::string& word)
{
    std::string converted = Convert(word, kUiCodePage, kEngineCodePage);
    if (converted.size() > kMostWordBytes) converted.resize(kMostWordBytes);
    return converted;
}
std::string FromEngine(const char* word) { return Convert(word, kEngineCodePage, kUiCodePage); }

// Words of Japanese text: the international settings name Japan.
bool JapaneseRules()
{
    VRDIntlSettings settings{};
    VRDReadIntlSettings(&settings);
    return settings.country == kCountryJapan;
}

// Whether the character (in the interface's code page) is a double-byte character of the
// platform code page. Half-width katakana (bytes 0xA0 to 0xDF there) are single bytes, and a
// character the platform code page lacks is none.
bool DoubleByteOnPlatform(const char* character, size_t length)
{
    char form[8] = {};
    uint32_t size = sizeof form - 1;
    uint16_t substituted = 0;
    if (TKCharConvert(character, int32_t(length), kUiCodePage, form, &size, 0, kPlatformCodePage,
                      &substituted) ||
        substituted)
        return false;
    return strnlen(form, sizeof form) == 2 && TKCharIsDouble(form, kPlatformCodePage) == kTKTextDone;
}

std::string LoadText(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string out = text ? std::string(text, length) : std::string();
    if (text) TKResourceRelease(text);
    return out;
}

std::string FirstEntry(const std::string& text) { return text.substr(0, text.find(';')); }

bool ReadRecord(uint16_t record, std::string* out)
{
    char buffer[MAX_PATH] = "";
    TKRegData data{};
    data.data = buffer;
    data.kind = 2;
    uint32_t size = sizeof buffer - 1;
    bool present = false;
    TKCatch([&] { present = TKRegReadIfPresent(record, &data, &size) != 0; });
    if (!present) return false;
    buffer[size < sizeof buffer ? size : sizeof buffer - 1] = '\0';
    *out = buffer;
    return true;
}

// The desktop preferences are the application's: the top of the data set's owners.
TKcObject* Preferences(const TKcNRoot* set)
{
    const TKcNRoot* top = set;
    while (top->owner) top = top->owner;
    return top == set ? nullptr : const_cast<TKcNRoot*>(top);
}

void SetPreference(const TKcNRoot* set, uint32_t id, uintptr_t raw)
{
    VRDSetPropertyTyped(Preferences(set), 0, id, raw, false);
}

void* Area(uint32_t size) { return TKMemAlloc(kTKGeneralPool, size ? size : 1, kTKMemZeroFill, 0); }

template <typename F>
void Look(uint32_t module, uint16_t ordinal, F* entry)
{
    *entry = reinterpret_cast<F>(TKGetProcByOrdinal(nullptr, module, ordinal));
    if (!*entry) Fail(kSPErrSpellerEntry);
}

}  // namespace

uintptr_t SPPreference(const TKcNRoot* set, uint32_t id)
{
    return VRDGetPropertyText(Preferences(set), 0, id);
}

std::string SPPreferenceText(const TKcNRoot* set, uint32_t id)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKCatch([&] { TKGetById(Preferences(set), 0, id, &v); });
    std::string text = v.type == kTKValText && v.payload ? TKValueText(&v) : "";
    TKValueClear(&v);
    return text;
}

void SPcSpellFindDSet::InitializeSpelling()
{
    if (spellerLibrary) return;
    TKCaught caught = TKCatch([&] {
        separators = LoadText(kStringSeparators);
        for (size_t i = 0; i < std::size(kFlagBits); ++i) {
            const bool on = SPPreference(this, kVRDFirstSpellFlag + uint32_t(i)) != 0;
            state = on ? state | kFlagBits[i] : state & ~kFlagBits[i];
        }
        language = uint16_t(SPPreference(this, kVRDSpellLanguage));
        spellerLibrary = TKLoadComponentLibrary(nullptr, kSPSpellerComponent, 0);
        Entries& e = entries;
        Look(spellerLibrary, 20, &e.workSize);
        Look(spellerLibrary, 21, &e.dictionarySize);
        Look(spellerLibrary, 22, &e.openMain);
        Look(spellerLibrary, 23, &e.openAux);
        Look(spellerLibrary, 39, &e.languages);
        Look(spellerLibrary, 29, &e.reset);
        Look(spellerLibrary, 24, &e.check);
        Look(spellerLibrary, 25, &e.alternatives);
        Look(spellerLibrary, 27, &e.addUser);
        Look(spellerLibrary, 30, &e.listNext);
        Look(spellerLibrary, 31, &e.listStart);
        Look(spellerLibrary, 32, &e.closeMain);
        Look(spellerLibrary, 33, &e.closeAux);
        Look(spellerLibrary, 36, &e.removeUser);
        Look(spellerLibrary, 28, &e.skipAll);
        Look(spellerLibrary, 34, &e.replaceAll);
        Look(spellerLibrary, 35, &e.prepare);
        workSize = e.workSize();
        dictionarySize = e.dictionarySize();
        workArea = Area(workSize);
        userArea = Area(dictionarySize);
        keywordArea = Area(dictionarySize);
        OpenMain();
        if (state & kSPFlagMacros) OpenKeywords();
        if (state & kSPUseUser)
            if (TKCatch([&] { OpenUser(); })) state &= ~kSPUseUser;
    });
    if (caught) {
        ShutdownSpelling();
        TKThrow(caught.code);
    }
}

void SPcSpellFindDSet::ShutdownSpelling()
{
    separators.clear();
    if (state & kSPUserOpen) CloseUser();
    if (state & kSPKeywordsOpen) CloseKeywords();
    if ((state & kSPMainOpen) && entries.closeMain) entries.closeMain(workArea);
    state &= ~kSPMainOpen;
    for (void** area : {&workArea, &userArea, &keywordArea}) {
        TKMemFree(*area);
        *area = nullptr;
    }
    entries = {};
    if (spellerLibrary) VKMFreeComponentLibrary(nullptr, spellerLibrary);
    spellerLibrary = 0;
}

void SPcSpellFindDSet::ChooseLanguage()
{
    SPLanguageList list{};
    entries.languages(&list, mainPath.c_str());
    if (list.count == 0) return;
    const uint16_t* first = list.ids;
    const uint16_t* end = list.ids + list.count;
    if (std::find(first, end, language) != end) return;
    language = std::find(first, end, kEnglishUs) != end ? kEnglishUs : list.ids[0];
}

void SPcSpellFindDSet::OpenMain()
{
    if (!mainPathRead) {
        mainPathRead = true;
        if (!ReadRecord(kRecordDataPath, &mainPath)) mainPath.clear();
    }
    std::memset(workArea, 0, workSize);
    ChooseLanguage();
    if (!entries.openMain(workArea, mainPath.c_str(), language)) Fail(kSPErrMainDictionary);
    state |= kSPMainOpen;
}

std::string SPcSpellFindDSet::TempFolder()
{
    char buffer[MAX_PATH] = "";
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    if (n == 0 || n >= sizeof buffer || GetFileAttributesA(buffer) == INVALID_FILE_ATTRIBUTES)
        Fail(kSPErrTempFolder);
    return buffer;
}

std::string SPcSpellFindDSet::UserDictionaryPath()
{
    std::string path = SPPreferenceText(this, kVRDUserDictionary);
    if (!path.empty()) return path;
    std::string folder, file;
    if (!ReadRecord(kRecordMultiUserPath, &folder)) Fail(kSPErrUserDictionary);
    if (!ReadRecord(kRecordUserDictionaryFiles, &file)) {
        file = LoadText(kStringUserFile);
        TKRegData data{};
        data.data = file.data();
        data.kind = 2;
        TKRegWrite(kRecordUserDictionaryFiles, &data, uint32_t(file.size() + 1), true);
    }
    path = FirstEntry(folder) + FirstEntry(file);
    SetPreference(this, kVRDUserDictionary, reinterpret_cast<uintptr_t>(path.c_str()));
    return path;
}

void SPcSpellFindDSet::OpenUser()
{
    if (!(state & kSPMainOpen)) Fail(kSPErrMainDictionary);
    const std::string temp = TempFolder();
    const std::string path = UserDictionaryPath();
    std::memset(userArea, 0, dictionarySize);
    if (!entries.openAux(workArea, userArea, path.c_str(), 0, temp.c_str())) Fail(kSPErrUserDictionary);
    state |= kSPUserOpen;
}

void SPcSpellFindDSet::CloseUser()
{
    if (entries.closeAux) entries.closeAux(workArea, userArea);
    state &= ~kSPUserOpen;
}

void SPcSpellFindDSet::OpenKeywords()
{
    if (!(state & kSPMainOpen)) Fail(kSPErrMainDictionary);
    const std::string temp = TempFolder();
    char own[MAX_PATH] = "";
    GetModuleFileNameA(static_cast<HMODULE>(reinterpret_cast<TKcTool*>(context)->module), own, sizeof own);
    std::string path = own;
    path = path.substr(0, path.find_last_of('\\') + 1) + LoadText(kStringKeywordPrefix) +
           TKGetLanguageCode() + ".dic";
    std::memset(keywordArea, 0, dictionarySize);
    if (!entries.openAux(workArea, keywordArea, path.c_str(), 0, temp.c_str())) Fail(kSPErrKeywordDictionary);
    state |= kSPKeywordsOpen;
}

void SPcSpellFindDSet::CloseKeywords()
{
    if (entries.closeAux) entries.closeAux(workArea, keywordArea);
    state &= ~kSPKeywordsOpen;
}

void SPcSpellFindDSet::ResetSession()
{
    if (entries.reset && (state & kSPMainOpen)) entries.reset(workArea, 1);
}

bool SPcSpellFindDSet::Separator(size_t at, bool japanese, size_t* length) const
{
    const char* character = itemText.c_str() + at;
    const char* cursor = character;
    *length = std::max<size_t>(TKStrAdvanceChar(&cursor, kUiCodePage), 1);
    const char c = *character;
    if (c == ' ') return true;
    if (japanese && !DoubleByteOnPlatform(character, *length)) return true;
    return (state & kSPKeywordsOpen) && c != '\0' && *length == 1 && separators.find(c) != std::string::npos;
}

bool SPcSpellFindDSet::SpellTest()
{
    if (!(state & kSPMainOpen)) Fail(kSPErrMainDictionary);
    if ((state & kSPUserOpen) && !(state & kSPUseUser)) CloseUser();
    bool replacedHere = false;
    const bool japanese = JapaneseRules();
    for (;;) {
        size_t start = position, length = 0;
        while (start < itemText.size() && Separator(start, japanese, &length)) start += length;
        if (start >= itemText.size()) return false;
        size_t end = start;
        while (end < itemText.size() && !Separator(end, japanese, &length)) end += length;
        end = std::min(end, itemText.size());
        const std::string word = itemText.substr(start, end - start);
        const std::string engineWord = ToEngine(word);
        char suggestion[kSPWordBytes] = "";
        const uint32_t answer = entries.check(workArea, engineWord.c_str(), 0, spellerOptions, suggestion);
        const size_t previous = wordStart;
        wordStart = start;
        spellerOptions = (state & kSPFlagRepeats) ? 17 : 1;
        position = start;
        matchLength = uint32_t(end - start);
        if (answer == kSPMisspelled) {
            const unsigned char first = static_cast<unsigned char>(engineWord[0]);
            const bool ignored = (!(state & kSPFlagInitCaps) && !std::islower(first)) ||
                                 (!(state & kSPFlagNumberWords) &&
                                  std::any_of(engineWord.begin(), engineWord.end(),
                                              [](char c) { return std::isdigit(uint8_t(c)); }));
            if (!ignored) {
                state =
                    (state & ~(kSPLastMisspelled | kSPLastRepeated | kSPJustReplaced)) | kSPLastMisspelled;
                return true;
            }
        } else if (answer == kSPRepeated) {
            replaceText = word;
            position = previous;
            matchLength = uint32_t(end - previous);
            state = (state & ~(kSPLastMisspelled | kSPLastRepeated | kSPJustReplaced)) | kSPLastRepeated;
            return true;
        } else if (answer == kSPReplacement && !replacedHere) {
            // A replacement that is itself in the list is taken as it stands, so two entries
            // that name each other cannot loop.
            const std::string replacement = FromEngine(suggestion);
            if ((state & kSPReplaceable) && replacement != word) {
                replaceText = replacement;
                Replace();
                if (position == std::string::npos) return false;
                replacedHere = true;
                continue;
            }
        }
        replacedHere = false;
        position = end;
    }
}

void SPcSpellFindDSet::FindFirstMisspelling(TKcObject* object, TKValue* result)
{
    ResetEngine();
    const bool own = TakeTarget(object);
    state &= ~kSPFindMode;
    kindSet = kSPKindLabels;
    ResetKind();
    ResetSession();
    const bool found = BeginItems(own) && Walk(&SPcSpellFindDSet::SpellTest, true);
    if (found && result)
        TKValueSetString(result, itemText.substr(position, matchLength).c_str(), 0);
    else if (!found)
        TKReportError(kSPInfoNoMisspelling, nullptr, nullptr, nullptr, 0, 0);
}

void SPcSpellFindDSet::FindNextMisspelling(TKValue* result)
{
    if (Target() && position != std::string::npos && !(state & kSPJustReplaced)) position += matchLength;
    const bool found = Target() && Walk(&SPcSpellFindDSet::SpellTest, true);
    if (found && result)
        TKValueSetString(result, itemText.substr(position, matchLength).c_str(), 0);
    else if (!found)
        TKReportError(kSPInfoNoMisspelling, nullptr, nullptr, nullptr, 0, 0);
}

void SPcSpellFindDSet::Alternatives(const char* word, TKValue* result)
{
    if (!(state & kSPMainOpen)) Fail(kSPErrMainDictionary);
    if ((state & kSPUserOpen) && !(state & kSPUseUser)) CloseUser();
    auto* list = new TKCollection(0, 0);
    TKCaught caught = TKCatch([&] {
        std::vector<std::array<char, kSPAlternativeBytes>> out(kMostAlternatives);
        const std::string engineWord = ToEngine(word ? word : "");
        auto* slots = reinterpret_cast<char(*)[kSPAlternativeBytes]>(out.data());
        const uint32_t count =
            entries.alternatives(workArea, engineWord.c_str(), 0, slots, kMostAlternatives, 3);
        std::vector<std::string> seen;
        for (uint32_t i = 0; i < count && i < kMostAlternatives; ++i) {
            std::string text(out[i].data(), strnlen(out[i].data(), kSPAlternativeBytes));
            if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
            seen.push_back(text);
            TKCollectionAdd(list, FromEngine(text.c_str()).c_str(), 0, kTKItemOwnsName, 0);
        }
    });
    if (caught) {
        delete list;
        TKThrow(caught.code);
    }
    if (result)
        TKValueSet(result, reinterpret_cast<uintptr_t>(list),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
    else
        delete list;
}

void SPcSpellFindDSet::AddWordToUserDict(const char* word)
{
    const std::string text = word ? word : "";
    const bool leadByte = !text.empty() && CPLIsLeadByte(uint8_t(text[0]));
    if (text.size() == 1 || (leadByte && text.size() == 2)) Fail(kSPErrOneCharacter);
    if (text.empty() || leadByte) Fail(kSPErrAddWord);
    if (!(state & kSPUserOpen)) OpenUser();
    const uint32_t answer = entries.addUser(workArea, userArea, ToEngine(text).c_str(), 0, 0, 0);
    if (answer == kSPRefused) Fail(kSPErrSpellerRefused);
    if (answer != kSPDone) Fail(kSPErrAddWord);
}

void SPcSpellFindDSet::RemoveWordFromUserDict(const char* word)
{
    if (!(state & kSPUserOpen)) OpenUser();
    const uint32_t answer = entries.removeUser(workArea, userArea, ToEngine(word ? word : "").c_str(), 0);
    if (answer == kSPRefused) Fail(kSPErrSpellerRefused);
    if (answer != kSPDone) Fail(kSPErrRemoveWord);
}

void SPcSpellFindDSet::AddWordToSkipAllList(const char* word)
{
    if (!(state & kSPMainOpen)) Fail(kSPErrMainDictionary);
    ResetSession();
    const std::string engineWord = ToEngine(word ? word : "");
    const std::string temp = TempFolder();
    if (!entries.skipAll(workArea, temp.c_str(), engineWord.c_str(), 0)) Fail(kSPErrSkipList);
}

void SPcSpellFindDSet::AddWordToReplaceAllList(const char* word, const char* replacement)
{
    if (!(state & kSPMainOpen)) Fail(kSPErrMainDictionary);
    ResetSession();
    const std::string engineWord = ToEngine(word ? word : "");
    const std::string engineReplacement = ToEngine(replacement ? replacement : "");
    const std::string temp = TempFolder();
    char preparedWord[kSPWordBytes] = "", preparedReplacement[kSPWordBytes] = "";
    entries.prepare(workArea, engineWord.c_str(), 0, preparedWord);
    entries.prepare(workArea, engineReplacement.c_str(), 0, preparedReplacement);
    if (!entries.replaceAll(workArea, temp.c_str(), preparedWord, 0, preparedReplacement))
        Fail(kSPErrReplaceList);
}

void SPcSpellFindDSet::UserDictionaryWords(TKValue* result)
{
    if (!(state & kSPUserOpen)) OpenUser();
    if (!entries.listStart(workArea, userArea)) Fail(kSPErrUserDictionary);
    auto* list = new TKCollection(0, 0);
    char word[kSPWordBytes];
    uint32_t unused = 0;
    TKCaught caught = TKCatch([&] {
        while (entries.listNext(workArea, userArea, word, &unused))
            TKCollectionAdd(list, FromEngine(word).c_str(), 0, kTKItemOwnsName, 0);
    });
    if (caught) {
        delete list;
        TKThrow(caught.code);
    }
    TKValueSet(result, reinterpret_cast<uintptr_t>(list), uint16_t(kTKValCollection | (kTKValOwned << 8)));
}

void SPcSpellFindDSet::Language(TKValue* value, TKCallReason reason, uintptr_t mode)
{
    if (reason == kTKCallSet) {
        const uint16_t wanted = uint16_t(value ? value->payload : 0);
        if (wanted == language) return;
        language = wanted;
        if (state & kSPMainOpen) {
            const bool userWasOpen = (state & kSPUserOpen) != 0;
            if (userWasOpen) CloseUser();
            entries.closeMain(workArea);
            state &= ~kSPMainOpen;
            OpenMain();
            if (userWasOpen) OpenUser();
        }
        SetPreference(this, kVRDSpellLanguage, language);
        return;
    }
    if (mode != kSPModeList) return TKValueSet(value, language, kTKValShort);
    if (!spellerLibrary) Fail(kSPErrMainDictionary);
    SPLanguageList list{};
    entries.languages(&list, mainPath.c_str());
    auto* names = new TKCollection(0, 0);
    const icu::Locale shownIn(TKGetLanguageCode());
    for (uint16_t i = 0; i < list.count; ++i) {
        const char* name = SPNameOfLanguage(list.ids[i]);
        icu::UnicodeString shown;
        icu::Locale(name).getDisplayName(shownIn, shown);
        std::string utf8;
        shown.toUTF8String(utf8);
        if (!utf8.empty()) TKCollectionAdd(names, utf8.c_str(), list.ids[i], kTKItemOwnsName, 0);
    }
    TKValueSet(value, reinterpret_cast<uintptr_t>(names), uint16_t(kTKValCollection | (kTKValOwned << 8)));
}

void SPcSpellFindDSet::SpellUserDictionary(TKValue* value, TKCallReason reason)
{
    if (reason != kTKCallSet)
        return TKValueSetString(value, SPPreferenceText(this, kVRDUserDictionary).c_str(), 0);
    std::string path =
        Convert(value && value->type == kTKValText ? TKValueText(value) : "", kUiCodePage, kEngineCodePage);
    const size_t name = path.find_last_of("\\/:");
    if (path.find('.', name == std::string::npos ? 0 : name + 1) == std::string::npos)
        path += LoadText(kStringDictionaryExtension);
    SetPreference(this, kVRDUserDictionary, reinterpret_cast<uintptr_t>(path.c_str()));
    if (state & kSPUserOpen) {
        CloseUser();
        OpenUser();
    }
}

void SPcSpellFindDSet::Flag(uint32_t id, TKValue* value, TKCallReason reason, uintptr_t)
{
    const uint32_t index = id - kSPPropFlagRepeatedWords;
    const uint32_t bit = kFlagBits[index];
    if (reason != kTKCallSet) return TKValueSet(value, (state & bit) ? 1 : 0, kTKValBool);
    const bool on = value && value->payload != 0;
    if (state & kSPMainOpen) {
        if (bit == kSPUseUser && on && !(state & kSPUserOpen)) OpenUser();
        if (bit == kSPUseUser && !on && (state & kSPUserOpen)) CloseUser();
        if (bit == kSPFlagMacros && on && !(state & kSPKeywordsOpen)) OpenKeywords();
        if (bit == kSPFlagMacros && !on && (state & kSPKeywordsOpen)) CloseKeywords();
    }
    state = on ? state | bit : state & ~bit;
    SetPreference(this, kVRDFirstSpellFlag + index, on ? 1 : 0);
}

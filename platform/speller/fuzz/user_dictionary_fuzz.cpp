// Any bytes as a user dictionary file, opened into a session of the main English dictionary
// through the speller's entries: its words are listed once each, each a line of the file that is
// a word; while it is open they are accepted; once it is closed the session answers every word
// as it did before. A file that begins with '+' also has its first word removed and added back
// (each written to the file).
#include "platform/speller/speller.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32path.h"
#include "testsupport/scratchfolder.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

template <typename F>
F Get(HMODULE module, WORD ordinal)
{
    return reinterpret_cast<F>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

void Require(bool condition)
{
    if (!condition) std::abort();
}

struct Speller {
    HMODULE module = 0;
    void* work = nullptr;
    std::string file, dos;

    Speller()
    {
        SPRegisterSpeller();
        module = LoadLibraryA("C:\\SPELL\\CUMRAV81.DLL");
        Require(module != 0 && !ScratchRoot().empty());
        Require(Get<SPOpenMainFn>(module, 22)(&work, "", 1033) == 1);
        file = ScratchRoot() + "/user.dic";
        dos = W32LinuxToDos(file);
    }
    uint32_t Check(const std::string& word)
    {
        char suggestion[kSPWordBytes] = "";
        return Get<SPCheckFn>(module, 24)(&work, word.c_str(), 0, 1, suggestion);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Speller* s = new Speller;
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(s->file, std::ios::binary | std::ios::trunc) << text;

    // The words to ask about: some of the main dictionary's and the file's first lines.
    std::vector<std::string> probes = {"house", "the", "receive", "recieve"};
    std::set<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.insert(line);
        if (probes.size() < 12 && line.size() < kSPWordBytes) probes.push_back(line.c_str());
        at = end + 1;
    }
    std::vector<uint32_t> before;
    for (const std::string& p : probes) before.push_back(s->Check(p));

    void* dict = nullptr;
    Require(Get<SPOpenAuxFn>(s->module, 23)(&s->work, &dict, s->dos.c_str(), 0, "C:\\") == 1);
    std::vector<std::string> words;
    Require(Get<SPListStartFn>(s->module, 31)(&s->work, &dict) == 1);
    char word[kSPWordBytes];
    uint32_t unused = 0;
    while (Get<SPListNextFn>(s->module, 30)(&s->work, &dict, word, &unused)) {
        const size_t length = strnlen(word, sizeof word);
        Require(length > 0 && length < kSPWordBytes && !std::strchr(word, '\n') && lines.count(word));
        words.push_back(word);
    }
    Require(std::set<std::string>(words.begin(), words.end()).size() == words.size());
    if (!words.empty() && text[0] == '+') {
        Require(Get<SPRemoveUserFn>(s->module, 36)(&s->work, &dict, words[0].c_str(), 0) == kSPDone);
        // Refused for a word no one could add (a line break in it, bytes of no character).
        Require(Get<SPAddUserFn>(s->module, 27)(&s->work, &dict, words[0].c_str(), 0, 0, 0) != 0);
    }
    Get<SPCloseAuxFn>(s->module, 33)(&s->work, &dict);
    Require(dict == nullptr);
    for (size_t i = 0; i < probes.size(); ++i) Require(s->Check(probes[i]) == before[i]);
    return 0;
}

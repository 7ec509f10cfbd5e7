// A file-translation library of the tests: a translated file is the working container behind
// an eight-byte mark. Each call is appended to the log file that VYN_TRANSLATE_LOG names, and
// VYN_TRANSLATE_FAIL makes every call fail without writing. Built once more without its entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#ifndef VYN_TRANSLATOR_WITHOUT_ENTRY

namespace {

constexpr char kMark[] = "XLATFILE";

void Log(const char* source, const char* destination, uint32_t mode, const uint32_t* options)
{
    const char* log = std::getenv("VYN_TRANSLATE_LOG");
    if (!log) return;
    std::ofstream out(log, std::ios::app);
    out << std::hex << mode << std::dec << ' ' << source << ' ' << destination;
    if (options)
        out << ' ' << options[0] << ' ' << options[1] << ' ' << options[2] << ' ' << options[3];
    else
        out << " null";
    out << '\n';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) uint16_t Translate(uint32_t, const char* source,
                                                                     const char* destination, uint32_t mode,
                                                                     const uint32_t* options)
{
    Log(source, destination, mode, options);
    if (std::getenv("VYN_TRANSLATE_FAIL")) return 1;
    std::ifstream in(source, std::ios::binary);
    if (!in) return 2;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string mark(kMark);
    std::string out;
    if (mode == 0x102) {
        if (bytes.compare(0, mark.size(), mark) != 0) return 3;
        out = bytes.substr(mark.size());
    } else if (mode == 0x201) {
        out = mark + bytes;
    } else {
        return 4;
    }
    std::ofstream file(destination, std::ios::binary | std::ios::trunc);
    file << out;
    return file ? 0 : 5;
}

#else

extern "C" __attribute__((visibility("default"))) int NotTheEntry() { return 0; }

#endif

// Any bytes as a profile file: the section names listed, each section's keys listed and
// their values read as texts and numbers; a key written into the file reads back.
#include "platform/win32/fuzz/config_folder.h"
#include "platform/win32/w32profile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr char kFile[] = "fuzz.ini";

// The zero-ended names of a list answer.
template <typename Each>
void EachName(const char* list, DWORD length, Each&& each)
{
    for (const char* name = list; name < list + length && *name; name += std::strlen(name) + 1) each(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzConfigFolder() + "/" + kFile;
    if (size > (1u << 16)) return 0;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    static char sections[1 << 12], keys[1 << 12];
    char value[64];
    const DWORD sectionsLength =
        GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, kFile);
    if (sectionsLength >= sizeof sections) std::abort();
    EachName(sections, sectionsLength, [&](const char* section) {
        const DWORD keysLength = GetPrivateProfileStringA(section, nullptr, "", keys, sizeof keys, kFile);
        if (keysLength >= sizeof keys) std::abort();
        EachName(keys, keysLength, [&](const char* key) {
            const DWORD n = GetPrivateProfileStringA(section, key, "-", value, sizeof value, kFile);
            if (n >= sizeof value || value[n] != 0) std::abort();
            GetPrivateProfileIntA(section, key, 7, kFile);
        });
    });

    if (WritePrivateProfileStringA("Fuzz Section", "Fuzz Key", "a value", kFile)) {
        if (GetPrivateProfileStringA("Fuzz Section", "Fuzz Key", "", value, sizeof value, kFile) != 7 ||
            std::strcmp(value, "a value") != 0)
            std::abort();
    }
    return 0;
}

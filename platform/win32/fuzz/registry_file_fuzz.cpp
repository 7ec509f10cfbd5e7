// Any bytes as the user's registry file: a whole file is read, every key walked and every
// value enumerated and queried; another file is refused as corrupt. Its text form written
// again reads back the same.
#include "platform/win32/fuzz/config_folder.h"
#include "platform/win32/w32registry.h"
#include "platform/win32/w32registry_internal.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void Walk(HKEY key, int depth)
{
    char name[64];
    BYTE data[64];
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name, type = 0, size = sizeof data;
        const LONG r = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &size);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS && r != ERROR_MORE_DATA) std::abort();
        // A name holding a zero byte cannot be asked for by name.
        if (r == ERROR_SUCCESS && std::strlen(name) == nameSize) {
            DWORD needed = 0;
            if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &needed) != ERROR_SUCCESS) std::abort();
        }
    }
    if (depth == 8) return;
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name;
        const LONG r = RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) continue;
        HKEY sub = 0;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        Walk(sub, depth + 1);
        RegCloseKey(sub);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string file = FuzzConfigFolder() + "/user.reg";
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    W32RegKey tree;
    const bool whole = W32RegParse(text, tree);
    if (whole) {
        const std::string again = W32RegFormat(tree);
        W32RegKey back;
        if (!W32RegParse(again, back) || W32RegFormat(back) != again) std::abort();
    }

    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    W32RegReload();
    HKEY key = 0;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ, &key);
    if (whole ? opened != ERROR_SUCCESS : opened != ERROR_REGISTRY_CORRUPT) std::abort();
    if (opened == ERROR_SUCCESS) {
        Walk(key, 0);
        RegCloseKey(key);
    }
    return 0;
}

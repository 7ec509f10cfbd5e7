// The component table and the component-library loader.
#include "framework/kernel/tkcomponent.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"

#include "platform/win32/w32module.h"
#include "platform/win32/w32registry.h"

#include <cstring>
#include <string>

namespace {

// X(number, file)
// clang-format off
#define TK_COMPONENT_LIBRARIES(X)                                                        \
    X(0, "DEKRA84.DLL") X(1, "FIMVORA5.DLL") X(2, "GUNSEK97.DLL") X(3, "HARPODI2.DLL")   \
    X(4, "JOVEKU63.DLL") X(5, "KEMBRA48.DLL") X(6, "MIRQUD71.DLL") X(7, "NOSKEV29.DLL")  \
    X(8, "PEVRA5.DLL") X(9, "VEDNAB8.DLL") X(10, "WIBROK54.DLL") X(11, "FAKSOM42.DLL")   \
    X(12, "GEBRUV17.DLL") X(13, "PLAYER\\HOZMAK58.EXE") X(14, "KAVNUS4.DLL")             \
    X(15, "QEVK4.DLL") X(16, "ZAFREK36.DLL") X(17, "BOMVAD3.DLL") X(18, "BADRO7.DLL")    \
    X(500, "SPELL\\CUMRAV81.DLL") X(600, "SUKMAV15.DLL") X(700, "NUVDAK39.DLL")          \
    X(701, "PIRVON26.DLL") X(702, "REGDUM74.DLL") X(800, "JUPRAD23.DLL")                 \
    X(900, "MOKRES65.DLL") X(1000, "VIRKAD9.DLL") X(1001, "SAVKOR2.DLL")                 \
    X(1002, "RUDMIK6.DLL") X(1003, "WOMSEV3.DLL") X(1004, "ZEPKUR6.DLL")                 \
    X(1100, "DIVROK7.DLL") X(1101, "HANJA\\CIRBOM46.DLL") X(1102, "SPECIAL\\DUGVEK83.DLL")
// clang-format on

struct Component {
    // Numbers have gaps (18 is followed by 500), so a component is found by comparing numbers, not
    // by indexing.
    uint16_t number;
    // May begin with a subfolder, as for number 500; it is appended to a folder that ends in a
    // backslash.
    const char* file;
};

constexpr Component kComponents[] = {
#define TK_COMPONENT_ROW(number, file) {number, file},
    TK_COMPONENT_LIBRARIES(TK_COMPONENT_ROW)
#undef TK_COMPONENT_ROW
};

// Size of the path and registry text buffers, terminator included. A longer path or value is
// treated as missing, not cut short.
constexpr DWORD kPathBytes = 260;
constexpr const char* kProductKey = "Software\\Tarvo\\Vyn\\98.0";
constexpr const char* kComponentsKey = "Software\\Tarvo\\Components";

// A machine-wide value: a text (empty when missing) or a number (0 when missing).
std::string MachineText(const char* key, const char* name)
{
    HKEY handle = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != 0) return {};
    char buffer[kPathBytes] = "";
    // On input size is the room in the buffer; the call overwrites it with the bytes of the value.
    DWORD size = sizeof buffer, type = 0;
    LONG result = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // Closed before the result is tested, so the early return below does not leak the key.
    RegCloseKey(handle);
    // Only plain strings count. A REG_EXPAND_SZ value would still hold its unexpanded variables,
    // so it reads as missing.
    if (result != 0 || type != REG_SZ) return {};
    // The registry does not promise a terminator. Shorter values end in the zeroed buffer; one
    // that fills all 260 bytes is ended here.
    buffer[kPathBytes - 1] = '\0';
    return buffer;
}

// A value of another type may have written into the variable already, so it is used only when both
// the result and the type are right.
DWORD MachineNumber(const char* key, const char* name)
{
    HKEY handle = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != 0) return 0;
    DWORD value = 0, size = sizeof value, type = 0;
    LONG result = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(handle);
    return result == 0 && type == REG_DWORD ? value : 0;
}

// Drive and folder of the running program, with its backslash.
std::string ProgramFolder()
{
    char path[kPathBytes] = "";
    DWORD n = GetModuleFileNameA(0, path, sizeof path);
    // A return equal to the buffer size means the path was cut, and 0 means failure; both give an
    // empty text.
    std::string text(path, n < sizeof path ? n : 0);
    size_t cut = text.find_last_of('\\');
    // Keeps the backslash: for "C:\App\run.exe" cut is 6 and the first 7 characters, "C:\App\",
    // are returned.
    return cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
}

// A missing or unknown install type reads as local, since MachineNumber answers 0 for a missing
// value.
const char* InstallPathName()
{
    switch (MachineNumber(kProductKey, "InstallType")) {
    case 2:
        return "CDPath";
    case 1:
        return "NetworkPath";
    default:
        return "LocalPath";
    }
}

}  // namespace

const char* VKMGetComponentLibraryName(uint16_t number)
{
    for (const Component& c : kComponents)
        if (c.number == number) return c.file;
    return nullptr;
}

const char* VKMComponentLibraryName(void*, uint16_t number) { return VKMGetComponentLibraryName(number); }

void TKComponentFolders(std::string folders[kTKComponentFolderCount])
{
    std::string program = ProgramFolder();
    std::string alternative = MachineText(kProductKey, "AltComponents");
    // Without an alternative folder, entries 0 and 2 are the same and a failed load is tried there
    // twice.
    folders[0] = alternative.empty() ? program : alternative;
    folders[1] = MachineText(kComponentsKey, InstallPathName());
    folders[2] = program;
    // An empty entry must stay empty: a lone backslash would name the root of the current drive,
    // and the loader skips only empty entries.
    for (int i = 0; i < kTKComponentFolderCount; ++i)
        if (!folders[i].empty() && folders[i].back() != '\\') folders[i] += '\\';
}

uint32_t TKLoadComponentLibrary(TKcObject*, uint16_t number, uint32_t flags)
{
    const char* file = VKMGetComponentLibraryName(number);
    std::string folders[kTKComponentFolderCount];
    TKComponentFolders(folders);
    uint32_t module = 0;
    // The Win32 layer takes a path only inside the application's and the configured library
    // folders, so a folder written into the registry cannot bring in code from elsewhere.
    for (const std::string& folder : folders) {
        // An unknown number leaves file null, which must not reach the concatenation. The test of
        // module ends the search at the first success.
        if (!file || module || folder.empty()) continue;
        module = LoadLibraryA((folder + file).c_str());
    }
    // Also reached for an unknown number, then with a null file name. Only the lowest bit of flags
    // is passed on.
    if (!module) TKReportError(kTKErrLibraryLoad, file, nullptr, nullptr, 0, static_cast<uint8_t>(flags & 1));
    return module;
}

// Both outcomes are non-zero, so callers must compare with 1. The text is static, which keeps its
// address valid after the return.
uintptr_t VKMFreeComponentLibrary(TKcObject*, uint32_t module)
{
    static const char kFailed[] = "VKMFreeComponentLibrary(): Free Library failed.";
    return FreeLibrary(module) ? 1 : reinterpret_cast<uintptr_t>(kFailed);
}

// MAKEINTRESOURCEA carries the ordinal in the pointer's low word, so the lookup goes by number and
// reads no name.
void* TKGetProcByOrdinal(void*, uint32_t module, uint16_t ordinal)
{
    return reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

// Location paths of private profile files and the numbers read at a location.
#include "framework/kernel/tkfile.h"

#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32profile.h"

#include <cstring>
#include <string>

namespace {

// Builds the path of a profile file from a location code and reads numbers from that file. The
// caller's directory buffer works as a cache: text in it replaces the lookup, and an empty one is
// filled for the next call. Each refusal gives length 0, which the number reader turns into the
// caller's default.
constexpr uint32_t kBadLocation = 0x20000001;
constexpr uint32_t kInsufficientBuffer = 0x20000002;
constexpr uint32_t kProfilePathBytes = 512;

// The location errors are shown with their fixed texts and do not raise.
uint32_t NoPath(uint32_t code, const char* text)
{
    TKReportError(code, text, nullptr, nullptr, 0, kTKReportText | kTKReportReturn);
    return 0;
}

// The module this library's code lives in: the main library when it registered itself,
// else the running program that it is linked into.
HMODULE KernelModule() { return GetModuleHandleA("MAINVYNW.DLL"); }

}  // namespace

uint32_t TKBuildLocationPath(uint32_t location, char* directory, const char* fileName, char* output,
                             uint32_t outputSize)
{
    std::string dir;
    const char* name = fileName ? fileName : "";
    // Text in the buffer wins over the location code, which is then not even checked.
    if (directory && *directory) {
        dir = directory;
    } else if (location == kTKLocationNetwork) {
        char answer[kTKPathFullSize];
        DWORD n = GetProfileStringA("TARVO", "VYNNETPATH", "", answer, sizeof answer);
        // No configured network directory is an ordinary case and goes unreported.
        if (n == 0) return 0;
        // GetProfileStringA answers size - 1 when it cuts the text, so that length counts as too
        // long.
        if (n >= sizeof answer - 1 || n >= outputSize - 1)
            return NoPath(kInsufficientBuffer, "TKINIT: Insufficient buffer");
        dir.assign(answer, n);
    } else if (location == kTKLocationLibrary) {
        char module[kTKPathFullSize];
        DWORD n = GetModuleFileNameA(KernelModule(), module, sizeof module);
        if (n == 0 || n >= sizeof module) return NoPath(kInsufficientBuffer, "TKINIT: Insufficient buffer");
        dir.assign(module, n);
        // Keeps the final backslash: "C:\app\x.dll" becomes "C:\app\". Without a backslash,
        // rfind's npos + 1 is 0 and the directory ends up empty.
        dir.erase(dir.rfind('\\') + 1);
    } else if (location != kTKLocationNone) {
        return NoPath(kBadLocation, "TKINIT: Bad location code");
    }
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    size_t length = dir.size() + std::strlen(name);
    bool fillsDirectory = directory && !*directory && dir.size() >= kTKPathDirectorySize;
    // Every check comes before the first write, so a refusal leaves both buffers as they were.
    // Length excludes the terminator: an outputSize of 16 takes at most 15 characters.
    if (!output || length >= outputSize || fillsDirectory)
        return NoPath(kInsufficientBuffer, "TKINIT: Insufficient buffer");
    if (directory && !*directory) std::memcpy(directory, dir.c_str(), dir.size() + 1);
    std::memcpy(output, dir.data(), dir.size());
    std::strcpy(output + dir.size(), name);
    return uint32_t(length);
}

int32_t TKReadProfileIntAt(uint32_t location, char* directory, const char* fileName, const char* section,
                           const char* key, int32_t defaultValue)
{
    char path[kProfilePathBytes];
    if (TKBuildLocationPath(location, directory, fileName, path, sizeof path) == 0) return defaultValue;
    return int32_t(GetPrivateProfileIntA(section, key, defaultValue, path));
}

// Opening documents and addresses with the desktop's programs.
#include "platform/win32/w32shell.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32process_internal.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <string>

namespace {

// Opens a document or address by handing it to xdg-open. A target with a scheme must be on the
// short list; anything else is taken as a DOS path, translated, and must exist. Values above 32
// mean success to callers of ShellExecuteA, so 42 reports an opened target and the failures stay
// below.
constexpr HINSTANCE kOpened = 42;

// Addresses the desktop may open; others could start any handler a scheme names.
constexpr const char* kSchemes[] = {"http:", "https:", "mailto:", "file:"};

// The address's scheme, with its colon, when file is an address ("C:\x" is a path).
std::string SchemeOf(const std::string& file)
{
    // A colon at index 1 follows a drive letter, so a scheme needs at least two characters.
    size_t colon = file.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(file[0])))
        return "";
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(file[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    }
    return file.substr(0, colon + 1);
}

std::string XdgOpen()
{
    for (const char* path : {"/usr/bin/xdg-open", "/usr/local/bin/xdg-open", "/bin/xdg-open"})
        if (access(path, X_OK) == 0) return path;
    // With none found a path is still given, and starting it reports the failure.
    return "/usr/bin/xdg-open";
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT show)
{
    if (verb && *verb && strcasecmp(verb, "open") != 0) return SE_ERR_NOASSOC;
    if (!file || !*file) return SE_ERR_FNF;
    std::string target = file;
    std::string scheme = SchemeOf(target);
    if (!scheme.empty()) {
        bool allowed = false;
        for (const char* s : kSchemes) allowed = allowed || strcasecmp(scheme.c_str(), s) == 0;
        if (!allowed) return SE_ERR_NOASSOC;
    } else {
        std::string linux;
        // The last error tells a missing directory from a missing file, so it is read at once.
        if (!W32DosToLinux(file, linux))
            return GetLastError() == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF;
        struct stat st {};
        // Only existence is checked, so a directory can be opened too.
        if (stat(linux.c_str(), &st) != 0) return SE_ERR_FNF;
        target = linux;
    }
    W32ProgramStart start{"open", XdgOpen(), {}, "", show};
    start.argv = {start.program, target};
    DWORD error = W32StartProgram(start, nullptr, false, false, nullptr, nullptr);
    if (error == ERROR_SUCCESS) return kOpened;
    return error == ERROR_NOT_ENOUGH_MEMORY ? SE_ERR_OOM : 0;
}

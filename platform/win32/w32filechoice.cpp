// How a file dialog completes, checks and hands back the names chosen in it: shared by the
// dialog answered from the queue and the one shown to a user.
#include "platform/win32/w32commdlg_internal.h"

#include "platform/win32/w32file.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

// Turns the names typed or picked in a file dialog into full DOS paths, tests them against the
// request's flags and writes them into the caller's OPENFILENAMEA. Names are resolved first, then
// accepted, then filled in; the current folder is changed last, because that step reads the
// lpstrFile and nFileOffset that the fill wrote. A bare name "report" in folder "C:\docs" with
// default extension "txt" resolves to "C:\docs\report.txt".
bool W32ResolveFileName(const std::string& file, const std::string& folder, const OPENFILENAMEA* r,
                        std::string& full)
{
    std::string name = file;
    bool hasFolder = name.find_first_of("\\/:") != std::string::npos;
    if (!hasFolder && !folder.empty()) name = folder + (folder.back() == '\\' ? "" : "\\") + name;
    size_t base = name.find_last_of("\\/:");
    base = base == std::string::npos ? 0 : base + 1;
    // The dot is looked for only after the last separator, so a dot in a folder's name does not
    // keep the default extension away.
    if (r->lpstrDefExt && *r->lpstrDefExt && name.find('.', base) == std::string::npos)
        name += std::string(".") + r->lpstrDefExt;
    return W32FullDosPath(name.c_str(), full);
}

namespace {

bool Exists(const std::string& dos, bool folder)
{
    DWORD attributes = GetFileAttributesA(dos.c_str());
    // The kind must agree as well: a folder does not pass as an existing file, nor a file as a
    // folder.
    return attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}

bool InShareViolation(const std::string& dos)
{
    HANDLE h = CreateFileA(dos.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, 0);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    // Other failures, such as a missing file, do not count as a violation.
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

bool W32FillFileNames(OPENFILENAMEA* r, const std::vector<std::string>& names)
{
    std::string out;
    size_t offset = 0;
    const std::string& first = names.front();
    size_t slash = first.rfind('\\');
    // A root keeps its backslash: "C:\a.txt" gives folder "C:\", while "C:\docs\a.txt" gives
    // "C:\docs".
    std::string folder = first.substr(0, slash == 2 ? 3 : slash), title = first.substr(slash + 1);
    if (names.size() == 1) {
        out = first;
        offset = slash + 1;
    } else {
        const char separator = (r->Flags & OFN_EXPLORER) ? '\0' : ' ';
        out = folder;
        offset = out.size() + 1;
        for (auto& n : names) out += separator + n.substr(n.rfind('\\') + 1);
        // This null and the one written after the copy end the list: "C:\dir" with "a" and "b"
        // makes 11 characters here and takes 12 in the buffer.
        if (separator == '\0') out += '\0';
    }
    // The buffer must also hold the terminator, so a size equal to the text is too small. The size
    // needed then goes into its first two bytes, capped at 65535.
    if (!r->lpstrFile || r->nMaxFile <= out.size()) {
        if (r->lpstrFile && r->nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<size_t>(out.size() + 1, 0xFFFF));
            std::memcpy(r->lpstrFile, &needed, 2);
        }
        W32SetCommDlgError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::memcpy(r->lpstrFile, out.data(), out.size());
    r->lpstrFile[out.size()] = '\0';
    r->nFileOffset = static_cast<WORD>(offset);
    size_t dot = names.size() == 1 ? first.find('.', offset) : std::string::npos;
    r->nFileExtension =
        static_cast<WORD>(dot == std::string::npos ? (names.size() == 1 ? out.size() : 0) : dot + 1);
    if (r->lpstrFileTitle && r->nMaxFileTitle > 0) {
        size_t n = std::min<size_t>(title.size(), r->nMaxFileTitle - 1);
        std::memcpy(r->lpstrFileTitle, title.data(), n);
        r->lpstrFileTitle[n] = '\0';
    }
    if (r->lpstrDefExt && *r->lpstrDefExt && names.size() == 1 &&
        strcasecmp(first.c_str() + r->nFileExtension, r->lpstrDefExt) != 0)
        r->Flags |= OFN_EXTENSIONDIFFERENT;
    else
        r->Flags &= ~OFN_EXTENSIONDIFFERENT;
    return true;
}

bool W32AcceptsFileNames(OPENFILENAMEA* r, const W32AskHook& ask, bool save,
                         const std::vector<std::string>& names, std::string* why)
{
    for (auto& full : names) {
        std::string folder = full.substr(0, full.rfind('\\') == 2 ? 3 : full.rfind('\\'));
        if (!(r->Flags & OFN_NOVALIDATE)) {
            const char* missing = nullptr;
            if ((r->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !Exists(folder, true))
                missing = "Path not found.";
            else if ((r->Flags & OFN_FILEMUSTEXIST) && !Exists(full, false))
                missing = "File not found.";
            if (missing) {
                if (why) *why = missing;
                return false;
            }
        }
        // The sharing test runs even under OFN_NOVALIDATE, and never for a save.
        if (!save && !(r->Flags & OFN_SHAREAWARE) && InShareViolation(full)) {
            LRESULT answer = ask(SHAREVISTRINGA, reinterpret_cast<LPARAM>(full.c_str()));
            if (answer != static_cast<LRESULT>(OFN_SHAREFALLTHROUGH)) {
                // OFN_SHAREWARN is 0, so a dialog without a hook ends up here too. The message has
                // been shown by then, and why stays untouched so that the caller does not show a
                // second one.
                if (answer == static_cast<LRESULT>(OFN_SHAREWARN))
                    MessageBoxA(0, (full + "\nThis file is in use.").c_str(), r->lpstrTitle,
                                MB_OK | MB_ICONEXCLAMATION);
                return false;
            }
        }
    }
    return true;
}

void W32EnterChosenFolder(const OPENFILENAMEA* r)
{
    if (r->Flags & OFN_NOCHANGEDIR) return;
    // The offset less one drops the separator before the name; an offset of 3 means a root, whose
    // backslash has to stay.
    std::string folder = std::string(r->lpstrFile).substr(0, r->nFileOffset > 3 ? r->nFileOffset - 1 : 3);
    SetCurrentDirectoryA(folder.c_str());
}

// Wrappers of files, directories, temporary names, the program's folder and directory
// searches with their filters.
#include "framework/windows/tkwplatform.h"

#include "platform/win32/w32shim.h"

#include <cctype>
#include <cstring>

namespace {

// Turns a Win32 BOOL round: nonzero becomes 0 and FALSE becomes 1, so wrappers that return through
// it answer 0 for success.
uint32_t Result(BOOL ok) { return ok ? 0 : 1; }

// Takes off one trailing backslash for a call (a drive root keeps it) and puts it back.
class TrailingSlash {
public:
    // Writes into the caller's buffer, so the path must be writable while this object lives; null
    // is accepted and does nothing. "C:\a\" becomes "C:\a", while "C:\" stays whole because the
    // character before its backslash is a colon.
    explicit TrailingSlash(char* path)
    {
        size_t n = path ? std::strlen(path) : 0;
        if (n >= 3 && path[n - 1] == '\\' && path[n - 2] != ':') {
            at_ = path + n - 1;
            *at_ = 0;
        }
    }
    // Runs after the return value has been worked out, on each way out of the calling function, so
    // the caller gets its path back unchanged.
    ~TrailingSlash()
    {
        if (at_) *at_ = '\\';
    }
    // A copy would hold the same address and write the backslash a second time, perhaps after the
    // buffer is gone.
    TrailingSlash(const TrailingSlash&) = delete;
    TrailingSlash& operator=(const TrailingSlash&) = delete;

private:
    char* at_ = nullptr;
};

bool IsDots(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Each filter bit narrows the result. The entries "." and ".." are turned away only when
// directories are asked for; without that bit they count as ordinary directories.
bool Accepted(const WIN32_FIND_DATAA& f, uint32_t filter)
{
    bool directory = f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if ((filter & kTKFindVisible) && (f.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) return false;
    if ((filter & kTKFindFiles) && directory) return false;
    if ((filter & kTKFindDirectories) && (!directory || IsDots(f.cFileName))) return false;
    return true;
}

// The buffer must hold kTKPathBuffer bytes, because strncpy pads a short name with zeros up to its
// limit.
void CopyName(char* buffer, const char* name)
{
    std::strncpy(buffer, name, kTKPathBuffer - 1);
    // strncpy writes no terminator when the name fills the limit, so the last byte is set here.
    buffer[kTKPathBuffer - 1] = 0;
}

}  // namespace

uint32_t TKDeleteFile(const char* name) { return Result(DeleteFileA(name)); }
uint32_t TKCopyFile(const char* source, const char* target, BOOL failIfExists)
{
    return Result(CopyFileA(source, target, failIfExists));
}

uint32_t TKCreateDirectory(const char* path)
{
    SECURITY_ATTRIBUTES security{};
    security.nLength = 12;
    return Result(CreateDirectoryA(path, &security));
}

uint32_t TKRemoveDirectory(const char* path) { return Result(RemoveDirectoryA(path)); }
uint32_t TKSetCurrentDirectory(const char* path) { return Result(SetCurrentDirectoryA(path)); }

uint32_t TKGetCurrentDirectory(char* buffer)
{
    DWORD n = GetCurrentDirectoryA(kTKPathBuffer - 1, buffer);
    // Windows answers the length on success, but the size it needs when the buffer is too small,
    // and 0 on failure. Only a value strictly between 0 and the buffer size means the text was
    // written.
    return n > 0 && n < kTKPathBuffer - 1 ? 0 : 1;
}

// Looks at the first letter of the path alone. With "C:\work" current, "c:x" gives "C:\work" and
// "d:x" gives "D:\", provided drive D has a root; the directory last used on another drive is not
// looked up.
uint32_t TKGetDriveDirectory(const char* path, char* buffer)
{
    // The cast to uint8_t matters: isalpha and toupper are undefined for negative char values.
    if (!path || !std::isalpha(uint8_t(path[0]))) return 1;
    char letter = char(std::toupper(uint8_t(path[0])));
    char current[kTKPathBuffer] = {};
    if (GetCurrentDirectoryA(kTKPathBuffer - 1, current) && std::toupper(uint8_t(current[0])) == letter) {
        CopyName(buffer, current);
        return 0;
    }
    if (W32DriveType(letter) == DRIVE_NO_ROOT_DIR) return 1;
    char root[4] = {letter, ':', '\\', 0};
    CopyName(buffer, root);
    return 0;
}

// The path is changed for the length of the call and then put back, so it can't be a string
// literal.
DWORD TKGetFileAttributes(char* path)
{
    TrailingSlash slash(path);
    DWORD attributes = GetFileAttributesA(path);
    // Running out of file handles says nothing about the path, so the limit is raised and the
    // query made once more. The second answer stands, whatever it is.
    if (attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_TOO_MANY_OPEN_FILES) {
        TKRaiseFileHandleLimit();
        attributes = GetFileAttributesA(path);
    }
    return attributes;
}

// Answers 0 both for a missing path and for an ordinary file. When quiet is set, the error mode is
// changed just around the query and the previous one is put back before the result is looked at.
uint32_t TKIsDirectory(char* path, uint32_t quiet)
{
    uint32_t previous = quiet ? TKSetErrorMode(1) : 0;
    DWORD attributes = TKGetFileAttributes(path);
    if (quiet) TKSetErrorMode(previous);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 1;
    GetLastError();  // left for the caller
    return 0;
}

uint32_t TKGetTempDir(char* buffer)
{
    DWORD n = GetTempPathA(kTKPathBuffer - 1, buffer);
    // A count above the usable size is the length Windows would have needed, not a length written,
    // so it fails too.
    if (n < 1 || n > kTKPathBuffer - 2) return 1;
    if (buffer[n - 1] != '\\') {
        // Adding the backslash takes one more character plus the terminator; a path too long for
        // both is refused rather than cut.
        if (n + 1 >= kTKPathBuffer - 1) return 1;
        buffer[n] = '\\';
        buffer[n + 1] = 0;
    }
    return 0;
}

uint32_t TKGetTempFileName(char* buffer)
{
    char directory[kTKPathBuffer] = {};
    if (TKGetTempDir(directory)) return 1;
    TrailingSlash slash(directory);
    // With 0 as the number, Windows picks an unused name and creates an empty file under it, so
    // the file exists on success and the caller has to delete it.
    return GetTempFileNameA(directory, "Tmp", 0, buffer) ? 0 : 1;
}

// Cuts the program's path after its last backslash: "C:\App\x.exe" gives "C:\App\". Without any
// backslash the buffer receives an empty string, and the return value is still 0.
uint32_t TKGetProgramDir(char* buffer)
{
    char path[kTKPathBuffer] = {};
    GetModuleFileNameA(0, path, kTKPathBuffer - 1);
    char* last = std::strrchr(path, '\\');
    if (last)
        last[1] = 0;
    else
        path[0] = 0;
    CopyName(buffer, path);
    return 0;
}

// Answers 0 when nothing is found, not INVALID_HANDLE_VALUE. A nonzero handle belongs to the
// caller, who ends it with TKFindClose; name is written only when an entry is accepted.
HANDLE TKFindFirstFile(const char* pattern, uint32_t filter, char* name)
{
    uint32_t previous = TKSetErrorMode(3);
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(pattern, &found);
    TKSetErrorMode(previous);
    if (search == INVALID_HANDLE_VALUE) {
        GetLastError();
        return 0;
    }
    if (Accepted(found, filter)) {
        CopyName(name, found.cFileName);
        return search;
    }
    // The first entry failed the filter, so the same search goes on to a later one. If none is
    // accepted, the handle must be closed here because the caller never sees it.
    if (TKFindNextFile(search, filter, name)) return search;
    FindClose(search);
    return 0;
}

// Passes over rejected entries inside the loop and answers 1 with the next accepted name. At the
// end it answers 0, leaves name as it was and keeps the search open for the caller to close.
uint32_t TKFindNextFile(HANDLE search, uint32_t filter, char* name)
{
    WIN32_FIND_DATAA found{};
    while (FindNextFileA(search, &found)) {
        if ((filter & (kTKFindFiles | kTKFindDirectories)) && Accepted(found, filter)) {
            CopyName(name, found.cFileName);
            return 1;
        }
    }
    GetLastError();
    return 0;
}

BOOL TKFindClose(HANDLE search) { return FindClose(search); }

// DOS paths mapped to Linux paths and back, full names and the current directory.
#include "platform/win32/w32path.h"

#include "platform/win32/w32file.h"
#include "platform/win32/w32userdirs.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Drive {
    std::string folder;
    UINT type = DRIVE_NO_ROOT_DIR;
};

struct Drives {
    std::mutex mutex;
    std::array<Drive, 26> drives;
    std::string current;  // the current directory, absolute DOS form; empty until first use
};

Drives& State()
{
    static Drives* state = [] {
        auto* s = new Drives;
        s->drives['C' - 'A'] = {W32UserDataDir(), DRIVE_FIXED};
        s->drives['Z' - 'A'] = {"/", DRIVE_FIXED};
        return s;
    }();
    return *state;
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

int DriveIndex(char letter)
{
    int c = std::toupper(static_cast<unsigned char>(letter));
    return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
}

bool ValidName(const std::string& name)
{
    for (unsigned char c : name)
        if (c < 32 || std::strchr("<>:\"|?*", c)) return false;
    return true;
}

void SplitNames(const char* p, std::vector<std::string>& names)
{
    while (*p) {
        while (IsSep(*p)) ++p;
        const char* start = p;
        while (*p && !IsSep(*p)) ++p;
        std::string name(start, p);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(std::move(name));
    }
}

std::string CurrentLocked(Drives& s);

// Folds a path into its drive letter and names; false with the last error set.
bool ParseDos(const char* path, char& drive, std::vector<std::string>& names)
{
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (std::strlen(path) >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    if (IsSep(path[0]) && IsSep(path[1])) {  // network names are not served here
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string current;
    {
        Drives& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        current = CurrentLocked(s);
    }
    const char* rest = path;
    if (DriveIndex(path[0]) >= 0 && path[1] == ':') {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        rest = path + 2;
        if (!IsSep(*rest) && drive == current[0]) SplitNames(current.c_str() + 2, names);
    } else {
        drive = current[0];
        if (!IsSep(*rest)) SplitNames(current.c_str() + 2, names);
    }
    SplitNames(rest, names);
    for (auto& name : names)
        if (!ValidName(name)) {
            SetLastError(ERROR_INVALID_NAME);
            return false;
        }
    return true;
}

std::string JoinDos(char drive, const std::vector<std::string>& names)
{
    std::string full{drive, ':', '\\'};
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) full += '\\';
        full += names[i];
    }
    return full;
}

// The entry of folder whose name equals name without regard to case, or name itself.
std::string FindName(const std::string& folder, const std::string& name)
{
    struct stat st {};
    std::string exact = (folder == "/" ? "" : folder) + "/" + name;
    if (lstat(exact.c_str(), &st) == 0) return name;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return name;
    std::string found;
    while (dirent* e = readdir(dir)) {
        // Of several names that differ in case only, the smallest wins, so the choice is stable.
        if (strcasecmp(e->d_name, name.c_str()) == 0 && (found.empty() || found > e->d_name))
            found = e->d_name;
    }
    closedir(dir);
    return found.empty() ? name : found;
}

std::string LinuxToDosLocked(Drives& s, const std::string& linuxPath)
{
    std::string path = linuxPath;
    if (path.empty() || path[0] != '/') {
        char cwd[4096];
        path = std::string(getcwd(cwd, sizeof cwd) ? cwd : "/") + "/" + path;
    }
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    int best = -1;
    size_t bestDepth = 0;
    for (int i = 0; i < 26; ++i) {
        const std::string& folder = s.drives[i].folder;
        if (folder.empty()) continue;
        std::vector<std::string> root;
        SplitNames(folder.c_str(), root);
        if (root.size() > names.size() || (best >= 0 && root.size() <= bestDepth)) continue;
        if (!std::equal(root.begin(), root.end(), names.begin())) continue;
        best = i;
        bestDepth = root.size();
    }
    if (best < 0) return {};
    names.erase(names.begin(), names.begin() + static_cast<long>(bestDepth));
    return JoinDos(static_cast<char>('A' + best), names);
}

std::string CurrentLocked(Drives& s)
{
    if (s.current.empty()) {
        char cwd[4096];
        s.current = LinuxToDosLocked(s, getcwd(cwd, sizeof cwd) ? cwd : "/");
        if (s.current.empty()) s.current = "C:\\";
    }
    return s.current;
}

DWORD CopyOut(const std::string& text, DWORD size, LPSTR buffer)
{
    if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}  // namespace

void W32SetDrive(char letter, const std::string& linuxFolder, UINT type)
{
    int i = DriveIndex(letter);
    if (i < 0) return;
    std::string folder = linuxFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Drives& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.drives[i] = folder.empty() ? Drive{} : Drive{folder, type};
}

std::string W32DriveFolder(char letter)
{
    int i = DriveIndex(letter);
    if (i < 0) return {};
    Drives& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.drives[i].folder;
}

UINT W32DriveType(char letter)
{
    int i = DriveIndex(letter);
    if (i < 0) return DRIVE_NO_ROOT_DIR;
    Drives& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.drives[i].type;
}

bool W32FullDosPath(LPCSTR path, std::string& full)
{
    char drive = 0;
    std::vector<std::string> names;
    if (!ParseDos(path, drive, names)) return false;
    full = JoinDos(drive, names);
    if (full.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return true;
}

bool W32DosToLinux(LPCSTR path, std::string& linuxPath)
{
    std::string full;
    if (!W32FullDosPath(path, full)) return false;
    std::string folder = W32DriveFolder(full[0]);
    if (folder.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::vector<std::string> names;
    SplitNames(full.c_str() + 2, names);
    std::string out = folder;
    for (auto& name : names) {
        out = (out == "/" ? "" : out) + "/" + FindName(out, name);
    }
    linuxPath = out;
    return true;
}

std::string W32LinuxToDos(const std::string& linuxPath)
{
    Drives& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return LinuxToDosLocked(s, linuxPath);
}

DWORD W32ErrorFromErrno(int err, const std::string& linuxPath)
{
    switch (err) {
    case ENOENT: {
        std::string parent = linuxPath.substr(0, linuxPath.rfind('/'));
        struct stat st {};
        bool parentIsFolder = parent.empty() || (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
        return parentIsFolder ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EILSEQ:
        return ERROR_INVALID_NAME;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EAGAIN:
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    std::string full;
    if (!W32FullDosPath(fileName, full)) return 0;
    DWORD n = CopyOut(full, size, buffer);
    if (filePart) {
        size_t slash = full.rfind('\\');
        *filePart = (n < size && slash + 1 < full.size()) ? buffer + slash + 1 : nullptr;
    }
    return n;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    Drives& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return CopyOut(CurrentLocked(s), size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    std::string full, linux;
    if (!W32FullDosPath(path, full) || !W32DosToLinux(full.c_str(), linux)) return FALSE;
    struct stat st {};
    if (stat(linux.c_str(), &st) != 0) {
        SetLastError(W32ErrorFromErrno(errno, linux));
        return FALSE;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    Drives& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.current = full;
    return TRUE;
}

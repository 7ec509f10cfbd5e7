// Operations on files and folders by name: copy, move, delete, attributes and temporary names.
#include "platform/win32/w32file.h"

#include "platform/win32/w32clock.h"
#include "platform/win32/w32file_internal.h"
#include "platform/win32/w32path.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Carries out Win32 calls on files and folders by name: DOS paths become Linux ones through
// W32DosToLinux, POSIX calls do the work, and errno is turned into a Win32 error for SetLastError.
// CheckDeletable looks for a deny-delete mark before a file is deleted, renamed or replaced, while
// CopyLinux looks at the marks that deny reading and writing. MoveFileA turns to CopyLinux and
// unlink when a rename would cross file systems. ReplaceFileA instead prepares the new file first
// and lets one rename put it in place.
BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Reads errno, so nothing that may change it can come between the failed call and this one.
BOOL FailErrno(const std::string& path) { return Fail(W32ErrorFromErrno(errno, path)); }

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd;
    ~Fd()
    {
        // A failed open leaves a negative fd, which is skipped. In a return statement the value is
        // worked out before this destructor runs, so close cannot disturb the errno that FailErrno
        // reads.
        if (fd >= 0) close(fd);
    }
};

// FALSE (32) when an open of the layer keeps the file from being deleted or renamed.
BOOL CheckDeletable(const std::string& path)
{
    // The probe is an open of its own, so marks held through other opens count against it, those
    // of this process included. O_NONBLOCK keeps the open from waiting for a writer when the path
    // is a FIFO.
    Fd probe{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (probe.fd >= 0 && W32MarkHeld(probe.fd, W32_MARK_DENY_DELETE)) return Fail(ERROR_SHARING_VIOLATION);
    return TRUE;
}

bool CopyBytes(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // write may take less than it was given: if it takes 40000 of 65536 bytes, done becomes
        // 40000 and the next round offers the remaining 25536.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // A write of 0 bytes sets no errno, but the caller builds its error from errno
                // after a false, so one is put there.
                if (w == 0) errno = ENOSPC;
                return false;
            }
            done += w;
        }
    }
}

BOOL CopyLinux(const std::string& from, const std::string& to, bool failIfExists)
{
    Fd in{open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) return FailErrno(from);
    struct stat st {};
    if (fstat(in.fd, &st) != 0) return FailErrno(from);
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (W32MarkHeld(in.fd, W32_MARK_DENY_READ)) return Fail(ERROR_SHARING_VIOLATION);
    struct stat target {};
    if (stat(to.c_str(), &target) == 0) {
        if (failIfExists) return Fail(ERROR_FILE_EXISTS);
        // The same device and inode mean that both names lead to one file, for example through a
        // hard link. Emptying the target would then empty the source before it is read.
        if (target.st_dev == st.st_dev && target.st_ino == st.st_ino) return Fail(ERROR_SHARING_VIOLATION);
    }
    // O_TRUNC is left out on purpose of order: an existing target keeps its contents until its
    // marks have been checked and ftruncate empties it. O_EXCL makes failIfExists hold even if the
    // target appears after the stat above.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    Fd out{open(to.c_str(), flags, st.st_mode & 0777)};
    if (out.fd < 0) return FailErrno(to);
    Fd probe{open(to.c_str(), O_RDONLY | O_CLOEXEC)};
    if (probe.fd >= 0 && W32MarkHeld(probe.fd, W32_MARK_DENY_WRITE)) return Fail(ERROR_SHARING_VIOLATION);
    if (ftruncate(out.fd, 0) != 0 || !CopyBytes(in.fd, out.fd)) {
        // The error is worked out before unlink, which may overwrite errno.
        DWORD error = W32ErrorFromErrno(errno, to);
        unlink(to.c_str());  // no half copy is left behind
        return Fail(error);
    }
    return TRUE;
}

std::string TempFolder()
{
    const char* dir = std::getenv("TMPDIR");
    // TMPDIR counts only as an absolute path; when it is unset, empty or relative the answer is
    // /tmp.
    return dir && *dir == '/' ? dir : "/tmp";
}

}  // namespace

BOOL DeleteFileA(LPCSTR fileName)
{
    std::string path;
    if (!W32DosToLinux(fileName, path)) return FALSE;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return FailErrno(path);
    // unlink asks for write permission on the folder, not on the file, so a read-only file has to
    // be refused here. lstat makes this a test of a symbolic link itself and not of its target.
    if (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)))
        return Fail(ERROR_ACCESS_DENIED);
    if (!CheckDeletable(path)) return FALSE;
    if (unlink(path.c_str()) != 0) return FailErrno(path);
    return TRUE;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists)
{
    std::string from, to;
    if (!W32DosToLinux(existing, from) || !W32DosToLinux(target, to)) return FALSE;
    return CopyLinux(from, to, failIfExists != FALSE);
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target)
{
    std::string from, to;
    if (!W32DosToLinux(existing, from) || !W32DosToLinux(target, to)) return FALSE;
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0) return FailErrno(from);
    if (lstat(to.c_str(), &st) == 0 && strcasecmp(from.c_str(), to.c_str()) != 0)
        return Fail(ERROR_ALREADY_EXISTS);
    if (!CheckDeletable(from)) return FALSE;
    if (rename(from.c_str(), to.c_str()) == 0) return TRUE;
    if (errno != EXDEV || S_ISDIR(st.st_mode)) return FailErrno(errno == EXDEV ? to : from);
    if (!CopyLinux(from, to, true)) return FALSE;
    if (unlink(from.c_str()) != 0) return FailErrno(from);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags)
{
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return MoveFileA(existing, target);
    std::string from, to;
    if (!W32DosToLinux(existing, from) || !W32DosToLinux(target, to)) return FALSE;
    struct stat st {};
    if (lstat(from.c_str(), &st) != 0) return FailErrno(from);
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    struct stat old {};
    if (lstat(to.c_str(), &old) == 0 && (S_ISDIR(old.st_mode) || !CheckDeletable(to))) return FALSE;
    if (!CheckDeletable(from)) return FALSE;
    // rename replaces the target whole; across file systems this is no single step.
    if (rename(from.c_str(), to.c_str()) != 0) return FailErrno(errno == EXDEV ? to : from);
    return TRUE;
}

namespace {

// The permissions that a file made now gets: what the process's creation mask leaves of 0666.
mode_t NewFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The mask is read from the status text because umask() can only tell it by setting a new one,
    // for the whole process. A line with 0022 gives 0666 & ~022 = 0644; strtoul skips the blank
    // before the digits and reads them as octal.
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return 0666 & ~mode_t(std::strtoul(line.c_str() + 6, nullptr, 8));
    // Reached when the status file cannot be read or has no such line.
    return 0644;
}

// Gives the file the group of the one it replaces where the user belongs to that group; elsewhere
// it keeps the user's.
bool KeepGroup(int fd, gid_t group) { return fchown(fd, uid_t(-1), group) == 0; }

// Syncs the folder that holds the path, so that a rename in it is on the disk.
bool SyncFolder(const std::string& path)
{
    // The path must hold a slash. For /tmp/a the folder is /tmp; for /a the slash is at 0 and
    // substr would give an empty name, hence the separate case.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    Fd dir{open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // EINVAL is what fsync answers where syncing is not supported for the descriptor; that counts
    // as success.
    return dir.fd >= 0 && (fsync(dir.fd) == 0 || errno == EINVAL);
}

}  // namespace

// Group and mode are set on the replacement while it still has its old name, so the target name
// passes from the old file straight to the finished one. A target that does not exist is no error:
// the file then gets the mode of a new one. A backup name is refused.
BOOL ReplaceFileA(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags, LPVOID, LPVOID)
{
    if (backup) return Fail(ERROR_INVALID_PARAMETER);
    std::string to, from;
    if (!W32DosToLinux(replaced, to) || !W32DosToLinux(replacement, from)) return FALSE;
    Fd file{open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    struct stat st {};
    if (file.fd < 0 || fstat(file.fd, &st) != 0) return FailErrno(from);
    if (!S_ISREG(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (!CheckDeletable(from)) return FALSE;
    struct stat old {};
    if (lstat(to.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return Fail(ERROR_ACCESS_DENIED);
        if (!CheckDeletable(to)) return FALSE;
        // The group comes before the mode because a change of group can clear the set-user-ID and
        // set-group-ID bits, which the fchmod below sets again from the old mode.
        if (S_ISREG(old.st_mode) && old.st_gid != st.st_gid) KeepGroup(file.fd, old.st_gid);
        if (fchmod(file.fd, S_ISREG(old.st_mode) ? old.st_mode & 07777 : NewFileMode()) != 0)
            return FailErrno(from);
    } else if (errno == ENOENT) {
        if (fchmod(file.fd, NewFileMode()) != 0) return FailErrno(from);
    } else {
        return FailErrno(to);
    }
    const bool through = (flags & REPLACEFILE_WRITE_THROUGH) != 0;
    // The contents must reach the disk before the rename does, or a crash could leave the target
    // name on a file with missing data. SyncFolder afterwards does the same for the rename itself.
    if (through && fsync(file.fd) != 0) return FailErrno(from);
    if (rename(from.c_str(), to.c_str()) != 0)
        return Fail(errno == EXDEV ? ERROR_NOT_SAME_DEVICE : W32ErrorFromErrno(errno, to));
    if (through && !SyncFolder(to)) return FailErrno(to);
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, SECURITY_ATTRIBUTES*)
{
    std::string dir;
    if (!W32DosToLinux(path, dir)) return FALSE;
    if (mkdir(dir.c_str(), 0777) == 0) return TRUE;
    return Fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : W32ErrorFromErrno(errno, dir));
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    std::string dir;
    if (!W32DosToLinux(path, dir)) return FALSE;
    if (rmdir(dir.c_str()) == 0) return TRUE;
    return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : W32ErrorFromErrno(errno, dir));
}

DWORD GetFileAttributesA(LPCSTR fileName)
{
    std::string path;
    if (!W32DosToLinux(fileName, path)) return INVALID_FILE_ATTRIBUTES;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        SetLastError(W32ErrorFromErrno(errno, path));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
    std::string name = path.substr(path.rfind('/') + 1);
    // A leading dot marks a hidden file, as in .profile; the folder names "." and ".." are left
    // out.
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes)
{
    std::string path;
    if (!W32DosToLinux(fileName, path)) return FALSE;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return FailErrno(path);
    mode_t mode = st.st_mode & 07777;
    // Read-only takes the write bit from everybody, but clearing it gives the bit back to the
    // owner alone: 0664 becomes 0444, and 0444 then becomes 0644. The other attributes have no
    // effect.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
    if (chmod(path.c_str(), mode) != 0) return FailErrno(path);
    return TRUE;
}

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    std::string dos = W32LinuxToDos(TempFolder());
    if (dos.empty()) return Fail(ERROR_PATH_NOT_FOUND);
    if (dos.back() != '\\') dos += '\\';
    // The size needed counts the closing null, the length answered on success does not. For a text
    // of 5 characters, size 5 copies nothing and answers 6, while size 6 copies it and answers 5.
    if (!buffer || size <= dos.size()) return static_cast<DWORD>(dos.size() + 1);
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return static_cast<DWORD>(dos.size());
}

// A unique other than 0 only builds the name and touches no file. With 0 the numbers are tried in
// turn, from a start mixed from tick count and process id, until an exclusive create succeeds; the
// empty file stays behind and keeps the name taken.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName)
{
    if (!pathName || !tempFileName) return Fail(ERROR_INVALID_PARAMETER);
    std::string folder = pathName;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
    std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
    UINT start = unique ? unique & 0xFFFF : (GetTickCount() ^ static_cast<UINT>(getpid())) & 0xFFFF;
    for (UINT tries = 0; tries < 0x10000; ++tries) {
        UINT number = (start + tries) & 0xFFFF;
        // 0 is the answer for failure, so it cannot be a file's number. From 0xFFFE the tries go
        // on with 0xFFFF, 1 and 2.
        if (number == 0) continue;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", number);
        std::string name = folder + pre + hex + ".TMP";
        if (name.size() >= MAX_PATH) return Fail(ERROR_FILENAME_EXCED_RANGE);
        if (unique) {
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return unique;
        }
        std::string path;
        if (!W32DosToLinux(name.c_str(), path)) return 0;
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return number;
        }
        // Only a name already taken is worth another number; other errors end the search.
        if (errno != EEXIST)
            return Fail(errno == ENOENT || errno == ENOTDIR ? ERROR_DIRECTORY
                                                            : W32ErrorFromErrno(errno, path));
    }
    return Fail(ERROR_FILE_EXISTS);
}

// The registry's and the profiles' files on disk: read whole, replaced atomically, and
// changed under a lock beside them.
#include "platform/win32/w32registry.h"
#include "platform/win32/w32registry_internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Reads a whole file into a string, replaces a file through a temporary, and holds an exclusive
// lock for as long as a lock object lives. Failures come back as DWORD codes mapped from errno,
// with 0 for success. Neither the read nor the replace takes the lock, so code that changes a file
// must take it first and keep it until the replace has returned.
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;

}  // namespace

DWORD W32RegErrorFromErrno(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    default:
        return ERROR_WRITE_FAULT;
    }
}

DWORD W32RegReadFile(const std::string& path, std::string& text)
{
    text.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing name gives "file not found" here; the shared mapping would turn the same
    // ENOENT into "path not found".
    if (fd < 0) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : W32RegErrorFromErrno(errno);
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ERROR_READ_FAULT;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ERROR_SUCCESS;
}

DWORD W32RegReplaceFile(const std::string& path, const std::string& text, unsigned mode)
{
    std::string folder = path.substr(0, path.rfind('/'));
    // mkostemp writes the chosen name into this string, so the later rename and unlink use it.
    // Being in the same folder keeps the rename within one file system.
    std::string temp = path + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return W32RegErrorFromErrno(errno);
    DWORD error = ERROR_SUCCESS;
    // mkostemp creates the file with mode 0600, and fchmod sets the wanted mode regardless of the
    // umask.
    if (fchmod(fd, mode) != 0) error = W32RegErrorFromErrno(errno);
    for (size_t done = 0; error == ERROR_SUCCESS && done < text.size();) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = W32RegErrorFromErrno(errno);
        else
            done += static_cast<size_t>(n);
    }
    // The bytes must be on disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (error == ERROR_SUCCESS && fsync(fd) != 0) error = W32RegErrorFromErrno(errno);
    if (close(fd) != 0 && error == ERROR_SUCCESS) error = W32RegErrorFromErrno(errno);
    if (error == ERROR_SUCCESS && rename(temp.c_str(), path.c_str()) != 0)
        error = W32RegErrorFromErrno(errno);
    if (error != ERROR_SUCCESS) {
        unlink(temp.c_str());
        return error;
    }
    // The rename itself must reach the disk, or a crash could bring back the old file.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so a failure to open or sync the folder is not reported.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return ERROR_SUCCESS;
}

W32RegFileLock::W32RegFileLock(const std::string& path)
{
    // The lock sits on a file of its own because the replace gives path a new inode, and a flock
    // on the old one would no longer exclude newcomers.
    fd_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = W32RegErrorFromErrno(errno);
        return;
    }
    // flock excludes every other open of the lock file, in this process as in others.
    while (flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR) {
            error_ = W32RegErrorFromErrno(errno);
            return;
        }
}

W32RegFileLock::~W32RegFileLock()
{
    // Closing the descriptor releases the lock; it also covers a descriptor left open when flock
    // failed.
    if (fd_ >= 0) close(fd_);
}

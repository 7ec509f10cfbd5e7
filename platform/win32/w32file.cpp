// File handles over Linux descriptors: opening, reading, writing, positions and times.
#include "platform/win32/w32file.h"

#include "platform/win32/w32file_internal.h"
#include "platform/win32/w32handles.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32thread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Both ends belong to the range by which kFileKind recognises its handles; the table hands out
// numbers from the first.
constexpr HANDLE kFirstFile = 0x00100000;
constexpr HANDLE kLastFile = 0x001FFFFF;

W32HandleTable<W32File>& Files()
{
    // Built on first use, which the language makes thread-safe, so the table does not depend on
    // the order of static initialisation.
    static W32HandleTable<W32File> table(kFirstFile);
    return table;
}

// Removal drops the table's share of the file. The descriptor closes with the last shared_ptr, so
// a call still working on the file in another thread keeps it open.
BOOL CloseFile(HANDLE h)
{
    if (!Files().Remove(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HANDLE DuplicateFile(HANDLE h)
{
    auto file = W32FileOf(h);
    if (!file) return 0;
    auto copy = std::make_shared<W32File>();
    copy->fd = fcntl(file->fd, F_DUPFD_CLOEXEC, 0);  // shares position, marks and locks
    // copy holds -1 here, and its destructor then closes nothing.
    if (copy->fd < 0) {
        SetLastError(W32ErrorFromErrno(errno, {}));
        return 0;
    }
    copy->access = file->access;
    return Files().Add(copy);
}

const W32HandleKind kFileKind = {
    .owns = [](HANDLE h) { return h >= kFirstFile && h <= kLastFile; },
    .close = CloseFile,
    .duplicate = DuplicateFile,
};

void JoinHandleKinds()
{
    // Each CreateFileA comes through here, but the kind is registered once, before the first file
    // handle exists.
    static std::once_flag once;
    std::call_once(once, [] { W32RegisterHandleKind(&kFileKind); });
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// True when a lock of another handle covers part of [offset, offset + count).
bool LockedByOther(int fd, uint64_t offset, uint64_t count, bool forWrite)
{
    // A count of 0 has to leave here, because a lock length of 0 means "to the end of the file" to
    // fcntl. Ranges are cut off at W32_MARK_BASE, so locks from there on do not count as locks on
    // data.
    if (count == 0 || offset >= static_cast<uint64_t>(W32_MARK_BASE)) return false;
    // The zeroed record matters: open-file-description locks require l_pid to be 0.
    struct flock lk {};
    // Asking as a reader finds only write locks in the way; asking as a writer finds read locks as
    // well.
    lk.l_type = forWrite ? F_WRLCK : F_RDLCK;
    lk.l_whence = SEEK_SET;
    lk.l_start = static_cast<off_t>(offset);
    lk.l_len = static_cast<off_t>(std::min<uint64_t>(count, W32_MARK_BASE - offset));
    // F_OFD_GETLK sets l_type to F_UNLCK when nothing conflicts, else describes the conflicting
    // lock. Locks of the same open file description, a duplicated handle's included, do not
    // conflict. A failed query counts as unlocked.
    return fcntl(fd, F_OFD_GETLK, &lk) == 0 && lk.l_type != F_UNLCK;
}

// Gives -1 for a descriptor without a position, such as a pipe; reading and writing then skip the
// lock test.
int64_t Tell(int fd) { return lseek(fd, 0, SEEK_CUR); }

uint64_t ToFileTime(const timespec& t)
{
    // FILETIME counts 100 ns steps from 1601, and 11644473600 seconds lie between that and 1970:
    // Unix time 0 becomes 116444736000000000.
    return (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull +
           static_cast<uint64_t>(t.tv_nsec) / 100;
}

void PutFileTime(FILETIME* out, const timespec& t)
{
    if (!out) return;
    uint64_t v = ToFileTime(t);
    out->dwLowDateTime = static_cast<DWORD>(v);
    out->dwHighDateTime = static_cast<DWORD>(v >> 32);
}

timespec FromFileTime(const FILETIME* in)
{
    timespec t{};
    if (!in) {
        // Makes futimens leave this time as it is.
        t.tv_nsec = UTIME_OMIT;
        return t;
    }
    uint64_t v = (static_cast<uint64_t>(in->dwHighDateTime) << 32) | in->dwLowDateTime;
    // Times before 1970 give negative seconds, while the remainder stays positive as tv_nsec
    // requires. 116444736000000015 gives 0 seconds and 1500 ns.
    int64_t sec = static_cast<int64_t>(v / 10000000ull) - 11644473600ll;
    t.tv_sec = static_cast<time_t>(sec);
    t.tv_nsec = static_cast<long>((v % 10000000ull) * 100);
    return t;
}

}  // namespace

// Closing the last descriptor of an open file description also releases the locks held through it.
W32File::~W32File()
{
    if (fd >= 0) close(fd);
}

// The caller's shared_ptr keeps the descriptor open during its work, even if the handle is closed
// meanwhile. The last error is set here, so callers just return their failure value.
std::shared_ptr<W32File> W32FileOf(HANDLE file)
{
    auto f = Files().Get(file);
    if (!f) SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES*, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE)
{
    JoinHandleKinds();
    std::string path;
    if (!W32DosToLinux(fileName, path)) return INVALID_HANDLE_VALUE;
    int flags = O_CLOEXEC;
    switch (disposition) {
    case CREATE_NEW:
        // O_EXCL makes the test for an existing file and the creation one step.
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
    // Both open or create alike; CREATE_ALWAYS empties an existing file further down.
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case OPEN_EXISTING:
        break;
    case TRUNCATE_EXISTING:
        if (!(access & GENERIC_WRITE)) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
        break;
    default:
        return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
    }
    struct stat before {};
    // Asked before open, which does not tell whether O_CREAT made the file; the truncation and the
    // final last error depend on it.
    bool existed = stat(path.c_str(), &before) == 0;
    if (existed && S_ISDIR(before.st_mode)) return SetLastError(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
    // Applies to a file created here, less the umask. Even with 0444 the creating open may write,
    // since the mode binds later opens.
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // Read and write together where allowed, so the share marks (read locks) can be taken.
    int fd = open(path.c_str(), flags | ((access & GENERIC_WRITE) ? O_RDWR : O_RDONLY), mode);
    // A file that may be written but not read is retried write-only, provided the caller did not
    // ask to read.
    if (fd < 0 && errno == EACCES && (access & GENERIC_WRITE) && !(access & GENERIC_READ))
        fd = open(path.c_str(), flags | O_WRONLY, mode);
    if (fd < 0) {
        SetLastError(W32ErrorFromErrno(errno, path));
        return INVALID_HANDLE_VALUE;
    }
    // The object owns the descriptor from here on, so the error returns below close it.
    auto file = std::make_shared<W32File>();
    file->fd = fd;
    file->access = access;
    if (W32ShareConflict(fd, access, shareMode))
        return SetLastError(ERROR_SHARING_VIOLATION), INVALID_HANDLE_VALUE;
    // Truncate only once the sharing is known to allow it.
    if (existed && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)) {
        if (W32MarkHeld(fd, W32_MARK_DENY_WRITE))
            return SetLastError(ERROR_SHARING_VIOLATION), INVALID_HANDLE_VALUE;
        // A descriptor opened read-only cannot be cut with ftruncate, so CREATE_ALWAYS without
        // GENERIC_WRITE cuts by path.
        if ((access & GENERIC_WRITE) ? ftruncate(fd, 0) != 0 : truncate(path.c_str(), 0) != 0) {
            SetLastError(W32ErrorFromErrno(errno, path));
            return INVALID_HANDLE_VALUE;
        }
    }
    W32TakeMarks(fd, access, shareMode);
    HANDLE h = Files().Add(file);
    bool reportsExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    SetLastError(existed && reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD count, DWORD* read, LPVOID overlapped)
{
    if (read) *read = 0;
    auto file = W32FileOf(h);
    if (!file) return FALSE;
    // A null buffer is accepted with a count of 0.
    if (overlapped || (!buffer && count)) return Fail(ERROR_INVALID_PARAMETER);
    // Checked against the access asked for, because a handle opened just for writing usually has a
    // descriptor that can read as well.
    if (!(file->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
    int64_t pos = Tell(file->fd);
    if (pos >= 0 && LockedByOther(file->fd, static_cast<uint64_t>(pos), count, false))
        return Fail(ERROR_LOCK_VIOLATION);
    DWORD done = 0;
    // One read may bring less than asked, so it goes on until count is reached or the file ends.
    // An interrupted call is repeated from the same place.
    while (done < count) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Bytes that arrived before the error are still reported, although the call fails.
            if (read) *read = done;
            return Fail(W32ErrorFromErrno(errno, {}));
        }
        // The end of the file is a success with fewer bytes, possibly 0.
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    if (read) *read = done;
    return TRUE;
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD count, DWORD* written, LPVOID overlapped)
{
    if (written) *written = 0;
    auto file = W32FileOf(h);
    if (!file) return FALSE;
    if (overlapped || (!buffer && count)) return Fail(ERROR_INVALID_PARAMETER);
    if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    int64_t pos = Tell(file->fd);
    if (pos >= 0 && LockedByOther(file->fd, static_cast<uint64_t>(pos), count, true))
        return Fail(ERROR_LOCK_VIOLATION);
    DWORD done = 0;
    while (done < count) {
        ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that stores nothing is reported as a full disk, which also keeps the loop from
        // spinning.
        if (n <= 0) {
            if (written) *written = done;
            return Fail(n < 0 ? W32ErrorFromErrno(errno, {}) : ERROR_DISK_FULL);
        }
        done += static_cast<DWORD>(n);
    }
    if (written) *written = done;
    return TRUE;
}

DWORD SetFilePointer(HANDLE h, LONG distance, LONG* distanceHigh, DWORD method)
{
    auto file = W32FileOf(h);
    if (!file) return INVALID_SET_FILE_POINTER;
    // The halves are joined as unsigned values, so a negative low half does not spread into the
    // high one: high -1 with low -16 gives -16. Without a high half the distance is an ordinary
    // signed 32-bit number.
    int64_t move =
        distanceHigh
            ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                   static_cast<uint32_t>(distance))
            : distance;
    int64_t base = 0;
    if (method == FILE_CURRENT) {
        base = Tell(file->fd);
    } else if (method == FILE_END) {
        struct stat st {};
        // -1 leads a failed fstat to the base < 0 check, with errno still describing it.
        base = fstat(file->fd, &st) == 0 ? st.st_size : -1;
    } else if (method != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (base < 0) {
        SetLastError(W32ErrorFromErrno(errno, {}));
        return INVALID_SET_FILE_POINTER;
    }
    // Tested before the sum is used: base is not negative, so a negative move cannot overflow, and
    // a positive one is compared by subtraction.
    if ((move < 0 && base + move < 0) || (move > 0 && base > INT64_MAX - move)) {
        SetLastError(move < 0 ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t target = base + move;
    // Refused before lseek, so the position stays put. 0xFFFFFFFF itself still passes.
    if (!distanceHigh && target > 0xFFFFFFFFll) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // A target past the end is accepted; the file does not grow until something is written there
    // or SetEndOfFile is called.
    if (lseek(file->fd, target, SEEK_SET) < 0) {
        SetLastError(W32ErrorFromErrno(errno, {}));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(target) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target);
}

BOOL SetEndOfFile(HANDLE h)
{
    auto file = W32FileOf(h);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    int64_t pos = Tell(file->fd);
    // Added space reads as zeros, and the position does not move.
    if (pos < 0 || ftruncate(file->fd, pos) != 0) return Fail(W32ErrorFromErrno(errno, {}));
    return TRUE;
}

DWORD GetFileSize(HANDLE h, DWORD* sizeHigh)
{
    auto file = W32FileOf(h);
    struct stat st {};
    if (!file) return INVALID_FILE_SIZE;
    if (fstat(file->fd, &st) != 0) {
        SetLastError(W32ErrorFromErrno(errno, {}));
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    // A file of 0x1FFFFFFFF bytes has the low half 0xFFFFFFFF, the same as INVALID_FILE_SIZE; the
    // last error of 0 tells them apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE h)
{
    auto file = W32FileOf(h);
    if (!file) return FALSE;
    // fsync answers EINVAL for descriptors that cannot be synchronised, such as pipes; that counts
    // as flushed.
    if (fsync(file->fd) != 0 && errno != EINVAL) return Fail(W32ErrorFromErrno(errno, {}));
    return TRUE;
}

DWORD GetFinalPathNameByHandleA(HANDLE h, LPSTR buffer, DWORD size, DWORD flags)
{
    auto file = W32FileOf(h);
    if (!file) return 0;
    if (flags) return SetLastError(ERROR_INVALID_PARAMETER), 0;
    char link[PATH_MAX] = {};
    // This link leads to the path the open file has now, so a rename since the opening is
    // followed.
    const std::string self = "/proc/self/fd/" + std::to_string(file->fd);
    // readlink adds no terminator, so the name is taken by its length n.
    const ssize_t n = readlink(self.c_str(), link, sizeof link - 1);
    const std::string dos = n > 0 ? W32LinuxToDos(std::string(link, size_t(n))) : std::string();
    if (dos.empty()) return SetLastError(ERROR_PATH_NOT_FOUND), 0;
    // For a path of 8 characters a size of 8 answers 9 and copies nothing; a size of 9 copies it
    // and answers 8.
    if (!buffer || size <= dos.size()) return DWORD(dos.size() + 1);
    std::memcpy(buffer, dos.c_str(), dos.size() + 1);
    return DWORD(dos.size());
}

BOOL GetFileTime(HANDLE h, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite)
{
    auto file = W32FileOf(h);
    struct stat st {};
    if (!file) return FALSE;
    if (fstat(file->fd, &st) != 0) return Fail(W32ErrorFromErrno(errno, {}));
    PutFileTime(creation, st.st_ctim);
    PutFileTime(lastAccess, st.st_atim);
    PutFileTime(lastWrite, st.st_mtim);
    return TRUE;
}

BOOL SetFileTime(HANDLE h, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite)
{
    auto file = W32FileOf(h);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED);
    // futimens takes the access time first and the write time second; a null pointer becomes
    // UTIME_OMIT.
    timespec times[2] = {FromFileTime(lastAccess), FromFileTime(lastWrite)};
    if (futimens(file->fd, times) != 0) return Fail(W32ErrorFromErrno(errno, {}));
    return TRUE;
}

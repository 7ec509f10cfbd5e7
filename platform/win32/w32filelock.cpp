// Range locks of files.
#include "platform/win32/w32file.h"
#include "platform/win32/w32file_internal.h"

#include <fcntl.h>
#include <algorithm>
#include <cerrno>

namespace {

// Takes and releases byte-range locks through open file description locks (F_OFD_SETLK), which
// belong to the open file and not to the process. Granted ranges are also recorded in
// file->locked. Both functions hold file->mutex from the search of that list, through the fcntl
// call, to the change of the list, so that the record and the system's locks stay in step.
// LockFile refuses a range that overlaps a recorded one; UnlockFile wants exactly the offset and
// length of a record.
uint64_t Join(DWORD low, DWORD high) { return (static_cast<uint64_t>(high) << 32) | low; }

// The range as the system takes it: it stops short of the share marks.
bool ToFlock(uint64_t offset, uint64_t length, short type, struct flock& lk)
{
    const uint64_t limit = static_cast<uint64_t>(W32_MARK_BASE);
    if (offset >= limit) return false;
    lk = {};
    lk.l_type = type;
    lk.l_whence = SEEK_SET;
    lk.l_start = static_cast<off_t>(offset);
    // The range is cut to end at the limit: were the limit 1000, offset 900 with length 500 would
    // give 100. As offset is below the limit here, a length above 0 stays above 0; fcntl would
    // take 0 as "to the end of the file".
    lk.l_len = static_cast<off_t>(std::min(length, limit - offset));
    return true;
}

// Ranges are half-open, so neighbours do not overlap: 0+10 and 10+5 fail on 10 < 10.
bool Overlaps(const W32LockedRange& r, uint64_t offset, uint64_t length)
{
    return offset < r.offset + r.length && r.offset < offset + length;
}

}  // namespace

BOOL LockFile(HANDLE h, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh)
{
    auto file = W32FileOf(h);
    if (!file) return FALSE;
    uint64_t offset = Join(offsetLow, offsetHigh), length = Join(lengthLow, lengthHigh);
    struct flock lk {};
    // A read-only descriptor cannot hold an exclusive lock: it keeps writers out only.
    short type = (fcntl(file->fd, F_GETFL) & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    if (length == 0 || !ToFlock(offset, length, type, lk)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(file->mutex);
    // Locks of one handle do not stack on the system's side, so overlapping ones are refused.
    for (auto& r : file->locked)
        if (Overlaps(r, offset, length)) {
            SetLastError(ERROR_LOCK_VIOLATION);
            return FALSE;
        }
    if (fcntl(file->fd, F_OFD_SETLK, &lk) != 0) {
        SetLastError(errno == EAGAIN || errno == EACCES ? ERROR_LOCK_VIOLATION : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    file->locked.push_back({offset, length});
    return TRUE;
}

BOOL UnlockFile(HANDLE h, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh)
{
    auto file = W32FileOf(h);
    if (!file) return FALSE;
    uint64_t offset = Join(offsetLow, offsetHigh), length = Join(lengthLow, lengthHigh);
    std::lock_guard<std::mutex> guard(file->mutex);
    auto it = std::find_if(file->locked.begin(), file->locked.end(),
                           [&](const W32LockedRange& r) { return r.offset == offset && r.length == length; });
    struct flock lk {};
    if (it == file->locked.end() || !ToFlock(offset, length, F_UNLCK, lk)) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    fcntl(file->fd, F_OFD_SETLK, &lk);
    file->locked.erase(it);
    return TRUE;
}

// Share modes kept as marks locked on the open file.
#include "platform/win32/w32file.h"
#include "platform/win32/w32file_internal.h"

#include <fcntl.h>

namespace {

// Shows the accesses and sharing refusals of an open file to other opens, as one-byte locks at
// W32_MARK_BASE plus the number of the mark. W32TakeMarks sets read locks, which many opens can
// hold on the same byte, and W32MarkHeld asks about a write lock, which conflicts with them.
// W32ShareConflict tests both ways: the wanted access against refusals held, and the wanted
// refusals against accesses held.
struct flock MarkLock(W32ShareMark mark, short type)
{
    struct flock lk {};
    lk.l_type = type;
    lk.l_whence = SEEK_SET;
    lk.l_start = W32_MARK_BASE + mark;
    lk.l_len = 1;
    return lk;
}

}  // namespace

bool W32MarkHeld(int fd, W32ShareMark mark)
{
    struct flock lk = MarkLock(mark, F_WRLCK);
    if (fcntl(fd, F_OFD_GETLK, &lk) != 0) return false;
    // F_OFD_GETLK sets nothing; it changes l_type to F_UNLCK if the lock could be had, else
    // describes a conflicting one.
    return lk.l_type != F_UNLCK;
}

bool W32ShareConflict(int fd, DWORD access, DWORD shareMode)
{
    if ((access & GENERIC_READ) && W32MarkHeld(fd, W32_MARK_DENY_READ)) return true;
    if ((access & GENERIC_WRITE) && W32MarkHeld(fd, W32_MARK_DENY_WRITE)) return true;
    if (!(shareMode & FILE_SHARE_READ) && W32MarkHeld(fd, W32_MARK_READ)) return true;
    if (!(shareMode & FILE_SHARE_WRITE) && W32MarkHeld(fd, W32_MARK_WRITE)) return true;
    return false;
}

void W32TakeMarks(int fd, DWORD access, DWORD shareMode)
{
    // A read lock needs a descriptor open for reading, so a write-only one takes no marks.
    if ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY) return;
    // The entries must stand in the order of the W32ShareMark values, since m is both index and
    // mark.
    const bool held[W32_MARK_COUNT] = {(access & GENERIC_READ) != 0, (access & GENERIC_WRITE) != 0,
                                       !(shareMode & FILE_SHARE_READ), !(shareMode & FILE_SHARE_WRITE),
                                       !(shareMode & FILE_SHARE_DELETE)};
    for (int m = 0; m < W32_MARK_COUNT; ++m) {
        if (!held[m]) continue;
        struct flock lk = MarkLock(static_cast<W32ShareMark>(m), F_RDLCK);
        fcntl(fd, F_OFD_SETLK, &lk);
    }
}

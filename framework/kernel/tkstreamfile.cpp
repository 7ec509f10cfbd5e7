// The file stream: a file of the file system through the Win32 layer, shared by the
// streams that a plain storage hands out.
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstorage.h"
#include "framework/kernel/tkstream.h"
#include "framework/kernel/tkstream_internal.h"
#include "platform/win32/w32drive.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32path.h"

#include <cstring>

namespace {

// Why a file could not be opened, by the system's last error.
constexpr struct {
    DWORD error;
    uint32_t code;
} kOpenErrors[] = {
    {ERROR_FILE_NOT_FOUND, kTKErrFileNotFound},      {ERROR_PATH_NOT_FOUND, kTKErrPathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, kTKErrTooManyFiles}, {ERROR_ACCESS_DENIED, kTKErrAccessDenied},
    {ERROR_SHARING_VIOLATION, kTKErrSharing},        {ERROR_INVALID_NAME, kTKErrBadFileName},
    {ERROR_FILENAME_EXCED_RANGE, kTKErrBadFileName},
};

// The table is searched in order and an error it lacks falls through to the general code:
// ERROR_INVALID_NAME gives kTKErrBadFileName, while ERROR_DISK_FULL gives kTKErrCannotOpen.
uint32_t OpenErrorCode(DWORD error)
{
    for (const auto& e : kOpenErrors)
        if (e.error == error) return e.code;
    return kTKErrCannotOpen;
}

// Access, sharing and disposition by access mode.
constexpr struct {
    // OpenFile uses the access mode as the index, so the rows must stay in the order of the mode
    // values. Both writing rows share the file for reading only, which makes a second open for
    // writing fail. OPEN_EXISTING refuses a missing file; CREATE_ALWAYS makes it or empties an
    // existing one.
    DWORD access, share, disposition;
} kOpenModes[] = {
    {0, 0, 0},
    {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING},
    {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING},
    {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS},
};

constexpr int kOpenTries = 4;

}  // namespace

TKcFileStream::TKcFileStream(TKPathRecord* from, uint16_t mode) : TKcFileStreamBase(nullptr, kTKAccessNone)
{
    AttachSource(from);
    TKConstructed(this, mode);
}

TKcFileStream::TKcFileStream(TKFileHandleRecord* shared, TKcStorageRoot* owner, uint8_t access, uint16_t mode)
    : TKcFileStreamBase(owner, access)
{
    // The record belongs to someone else: the destructor gives back this stream's lock but neither
    // closes the handle nor frees the record.
    handle = shared;
    TKConstructed(this, mode);
}

TKcFileStream::~TKcFileStream()
{
    if (flags & kTKStreamOwnsSource) {
        // CloseContent reads the handle and the lock count from the record, so the record is freed
        // only afterwards.
        TKStreamQuietly([&] { CloseContent(); });
        FreeHandleRecord();
        delete source;
        source = nullptr;
        flags &= ~kTKStreamOwnsSource;
    } else if (handle) {
        TKStreamQuietly([&] { Unlock(); });
    }
}

HANDLE TKcFileStream::FileHandle() { return Record() ? Record()->handle : INVALID_HANDLE_VALUE; }

// Marks the record as having no open file, without closing anything; a handle still in use must be
// closed first.
void TKcFileStream::ForgetHandle()
{
    if (!Record()) return;
    Record()->handle = INVALID_HANDLE_VALUE;
    Record()->lockers = 0;
}

void TKcFileStream::NewHandleRecord()
{
    handle = TKMemAlloc(kTKGeneralPool, sizeof(TKFileHandleRecord), kTKMemZeroFill, kTKCleanupKeep);
    // Zero-filled memory would hold handle 0, which the tests against INVALID_HANDLE_VALUE would
    // take for an open file.
    ForgetHandle();
}

void TKcFileStream::FreeHandleRecord()
{
    TKMemFree(handle);
    handle = nullptr;
}

void TKcFileStream::OpenFile()
{
    // The check on access also keeps the index into kOpenModes within the table.
    if (!Record() || !source || access > kTKAccessCreate || access == kTKAccessNone)
        TKStreamFail(kTKErrCannotOpen);
    // Opening an open stream again must not leave the first handle behind.
    if (Record()->handle != INVALID_HANDLE_VALUE) CloseContent();
    char path[kTKPathFullSize];
    if (TKStrToSecondCodePage(source->GetPath(), path, sizeof path) != kTKTextDone)
        TKStreamFail(kTKErrCannotOpen);
    if (std::strchr(path, '/')) TKStreamFail(kTKErrBadFileName);
    const auto& m = kOpenModes[access];
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int i = 0; i < kOpenTries && h == INVALID_HANDLE_VALUE; ++i)
        h = CreateFileA(path, m.access, m.share, nullptr, m.disposition, FILE_ATTRIBUTE_NORMAL, 0);
    // The code comes from the last try, and the last error is read before any other system call
    // can change it.
    if (h == INVALID_HANDLE_VALUE) TKStreamFail(OpenErrorCode(GetLastError()));
    Record()->handle = h;
}

void TKcFileStream::Rewind(const char*, const char*)
{
    if (FileHandle() == INVALID_HANDLE_VALUE) {
        OpenContent();
    } else {
        LONG high = 0;
        SetLastError(ERROR_SUCCESS);
        if (SetFilePointer(FileHandle(), 0, &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
            GetLastError() != ERROR_SUCCESS) {
            TKStreamQuietly([&] { ReleaseHandle(); });
            TKStreamFail(kTKErrTruncateFailed);
        }
    }
    // Locking needs an open handle, so it comes last; a stream in another access mode takes no
    // lock here.
    if (access == kTKAccessUpdate || access == kTKAccessCreate) Lock();
}

void TKcFileStream::Lock()
{
    TKcRootStorage* storage = TKGetOwner(this);
    if ((flags & kTKStreamLocked) || !storage) return;
    if (storage->stream && (storage->stream->flags & kTKStreamNoLocking)) return;
    // The file locked once through the shared handle is locked for every stream on it.
    if (Record()->lockers == 0 && !LockFile(FileHandle(), 0, 0, 0xFFFFFFFF, 0))
        TKStreamFail(GetLastError() == ERROR_ACCESS_DENIED ? kTKErrAccessDenied : kTKErrLockFailed);
    // The record counts the streams holding the lock, while the flag notes this stream's share, so
    // a repeated Lock counts once.
    ++Record()->lockers;
    flags |= kTKStreamLocked;
}

// Only a lock this stream took is given back.
void TKcFileStream::Unlock()
{
    if (!(flags & kTKStreamLocked)) return;
    flags &= ~kTKStreamLocked;
    // With two holders the count drops to 1 and the file stays locked; the last holder brings it
    // to 0 and goes on to unlock. A count already reset to 0 by ReleaseHandle is not decremented
    // below zero.
    if (Record()->lockers && --Record()->lockers) return;
    // The range must match the one given to LockFile exactly, or the system refuses to unlock it.
    if (FileHandle() != INVALID_HANDLE_VALUE && !UnlockFile(FileHandle(), 0, 0, 0xFFFFFFFF, 0))
        TKStreamFail(kTKErrLockFailed);
}

uint32_t TKcFileStream::ReadBytes(void* buffer, uint32_t count)
{
    DWORD got = 0;
    if (!ReadFile(FileHandle(), buffer, count, &got, nullptr)) TKStreamFail(kTKErrReadFailed);
    // Fewer bytes than asked for, or 0 at the end of the file, is a success and not an error.
    return got;
}

void TKcFileStream::WriteBytes(const void* data, uint32_t count) { TKFileWriteBytes(this, data, count); }

void TKcFileStream::WriteLine(const char* text, uint32_t length)
{
    TKFileWriteBytes(this, text, length);
    TKFileWriteLineEnd(this);
}

uint64_t TKcFileStream::SeekTo(int64_t distance, uint32_t method)
{
    LONG high = LONG(uint64_t(distance) >> 32);
    // 0xFFFFFFFF is also a valid low half of a position, so only the last error tells it from a
    // failure, and it must be cleared beforehand.
    SetLastError(ERROR_SUCCESS);
    DWORD low = SetFilePointer(FileHandle(), LONG(uint32_t(uint64_t(distance))), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        TKStreamFail(kTKErrTruncateFailed);
    // SetFilePointer leaves the new high half in high: position 0x100000005 goes in as high 1 and
    // low 5 and is put together again here.
    return (uint64_t(uint32_t(high)) << 32) | low;
}

void TKcFileStream::TruncateAt(uint64_t position)
{
    SeekTo(int64_t(position), kTKSeekStart);
    TKFileSetEnd(this);
}

void TKcFileStream::ReleaseHandle()
{
    if (!Record() || Record()->handle == INVALID_HANDLE_VALUE) return;
    HANDLE h = Record()->handle;
    // The record is cleared before the close, so a failed CloseHandle still leaves the stream
    // closed and the handle is not closed twice.
    Record()->handle = INVALID_HANDLE_VALUE;
    Record()->lockers = 0;  // the file's lock goes with its handle
    if (!CloseHandle(h)) TKStreamFail(kTKErrCloseFailed);
}

void TKcFileStream::CloseContent()
{
    // The lock goes with the handle even when giving it back fails.
    TKCaught unlocked = TKCatch([&] { Unlock(); });
    ReleaseHandle();
    // A failed unlock is reported only once the handle is released; if the release fails too, its
    // error is the one that leaves.
    if (unlocked) TKThrow(unlocked.code);
}

// What was written reaches the disk; a file on a removable medium is closed and opened again,
// so that it is whole there.
void TKcFileStream::CommitContent()
{
    if (FileHandle() == INVALID_HANDLE_VALUE) return;
    if (!FlushFileBuffers(FileHandle())) TKStreamFail(kTKErrWriteFailed);
    if (!source) return;
    const char* path = source->GetPath();
    char root[4] = {path[0], ':', '\\', '\0'};
    // Testing path[0] first keeps an empty path from being read past its end. Only a path with a
    // drive letter is looked up, "A:\dir\x" as "A:\"; a network path is just flushed.
    if (path[0] && path[1] == ':' && GetDriveTypeA(root) == DRIVE_REMOVABLE) ReopenContent();
}

// The open files of the layer and the share-mode marks that they keep on their files.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct W32LockedRange {
    uint64_t offset;
    uint64_t length;
};

struct W32File {
    int fd = -1;
    DWORD access = 0;
    std::mutex mutex;  // guards the locked ranges
    std::vector<W32LockedRange> locked;
    ~W32File();
};

// The open file of a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<W32File> W32FileOf(HANDLE file);

// Where the share-mode marks lie: past any offset the layer's callers use. Locked ranges
// end before it.
inline constexpr int64_t W32_MARK_BASE = 0x7FFFFFFF00000000LL;

// The share-mode marks: bytes far past any data, locked shared by every open that has
// the access (or denies the sharing) that the mark stands for.
enum W32ShareMark {
    W32_MARK_READ,
    W32_MARK_WRITE,
    W32_MARK_DENY_READ,
    W32_MARK_DENY_WRITE,
    W32_MARK_DENY_DELETE,
    W32_MARK_COUNT
};

// True when an open other than fd's holds the mark on fd's file.
bool W32MarkHeld(int fd, W32ShareMark mark);

// True when another open's access or share mode conflicts with opening fd's file
// with this access and share mode.
bool W32ShareConflict(int fd, DWORD access, DWORD shareMode);

// Takes fd's own marks for its access and share mode (a no-op on a write-only descriptor).
void W32TakeMarks(int fd, DWORD access, DWORD shareMode);

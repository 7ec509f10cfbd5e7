// Global memory blocks behind their handles.
#include "platform/win32/w32global.h"
#include "platform/win32/w32handles.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Beyond this a request is refused before it reaches the allocator.
constexpr size_t kLargestBlock = 0x7FFFFFFF;

// One block, shared between the handle table and the calls working on it. The bytes are freed with
// the last reference, so a GlobalFree on one thread can't pull them from under a call still
// running on another.
struct Block {
    char* data = nullptr;
    size_t size = 0;
    UINT flags = 0;
    int locks = 0;
    ~Block() { std::free(data); }
};

struct GlobalMemory {
    // Guards data, size and locks of all blocks; the table has its own lock, and flags don't
    // change once a block is in the table.
    std::mutex mutex;
    // Handles run 4, 8, 12, which leaves 0 free to mean failure.
    W32HandleTable<Block> blocks{4, 4};
    std::atomic<int> failIn{0};
};

GlobalMemory& Mem()
{
    static GlobalMemory mem;
    return mem;
}

// True when this allocation is to fail: too large, or the one the test asked for.
bool Refused(size_t size)
{
    // With failIn at 3, three calls read 3, 2 and 1, and the last one fails and leaves 0. A failed
    // exchange reloads n, so two threads can't both take the same count. Oversized requests use up
    // a count too.
    int n = Mem().failIn.load();
    while (n > 0 && !Mem().failIn.compare_exchange_weak(n, n - 1)) {}
    return size > kLargestBlock || n == 1;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t size)
{
    if (flags & ~GHND) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Every block has room for at least one byte, so its address is never null.
    char* data = Refused(size)             ? nullptr
                 : (flags & GMEM_ZEROINIT) ? static_cast<char*>(std::calloc(size ? size : 1, 1))
                                           : static_cast<char*>(std::malloc(size ? size : 1));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    // Filled in completely before Add, since other threads can reach the block from then on.
    auto block = std::make_shared<Block>();
    block->data = data;
    block->size = size;
    block->flags = flags;
    return Mem().blocks.Add(std::move(block));
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, size_t size, UINT flags)
{
    auto block = Mem().blocks.Get(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (flags & ~GHND) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Held from the pinned test to the new size, so no GlobalLock can hand out the old address
    // while realloc moves the data.
    std::lock_guard<std::mutex> lock(Mem().mutex);
    // An address that a caller may still hold must not change behind its back.
    bool pinned = block->locks > 0 || !(block->flags & GMEM_MOVEABLE);
    // Shrinking skips the allocator: the address stays, and only the recorded size drops.
    if (size > block->size) {
        if (pinned && !(flags & GMEM_MOVEABLE)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // Kept apart from block->data, because a failed realloc leaves the old memory valid and
        // still owned by the block.
        char* grown = Refused(size) ? nullptr : static_cast<char*>(std::realloc(block->data, size));
        if (!grown) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // Needs the old size, so it runs before the update below: growing 10 to 16 clears bytes 10
        // to 15.
        if (flags & GMEM_ZEROINIT) std::memset(grown + block->size, 0, size - block->size);
        block->data = grown;
    }
    block->size = size;
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle)
{
    auto block = Mem().blocks.Get(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(Mem().mutex);
    // Fixed blocks keep no count, so GlobalUnlock has nothing to take back for them.
    if (block->flags & GMEM_MOVEABLE) ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    auto block = Mem().blocks.Get(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(Mem().mutex);
    if (!(block->flags & GMEM_MOVEABLE)) return TRUE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    // From 2 locks this answers TRUE; from 1 it falls through to FALSE, and the cleared error
    // tells that apart from ERROR_NOT_LOCKED.
    if (--block->locks > 0) return TRUE;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

size_t GlobalSize(HGLOBAL handle)
{
    auto block = Mem().blocks.Get(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::lock_guard<std::mutex> lock(Mem().mutex);
    return block->size;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    if (!Mem().blocks.Remove(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return handle;
    }
    return 0;
}

void W32GlobalFailAllocation(int nth) { Mem().failIn.store(nth > 0 ? nth : 0); }

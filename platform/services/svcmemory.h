// The memory service: named pools over the C++ heap, each counting its blocks and bytes,
// and a test hook that makes the Nth allocation fail. User-interface thread only.
#pragma once

#include "platform/services/svcservice.h"

#include <cstddef>
#include <cstdint>

// Pool handles are small 32-bit values, never reused; they never collide with the kernel's
// pool identifiers 1 and 65280. 0 is "no pool".
using SvcPool = uint32_t;

inline constexpr uint16_t kSvcZeroFill = 0x400;  // allocation flag: the block (or the grown part) is zeroed

class SvcMemory final : public SvcService {
public:
    uint32_t Tag() const override { return kSvcTagMemory; }

    // Heap set-up with the five values the kernel passes; kept only so that tests can read them.
    void InitHeap(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e);
    const uint32_t* HeapValues() const { return heap_; }

    // A new empty pool, or 0 when the pool cannot be made (an injected failure).
    SvcPool CreatePool(const char* name, uint32_t attributes, uint16_t maxA, uint16_t maxB);
    // Frees every block still in the pool; an unknown handle is ignored.
    void DestroyPool(SvcPool pool);

    // A block of the pool, or null when exhausted or the pool is unknown. Owned by the caller.
    void* Allocate(SvcPool pool, size_t size, uint16_t flags);
    // The block grown or shrunk in its pool (possibly moved), or null with the old block intact.
    void* Reallocate(void* block, size_t size, uint16_t flags);
    size_t Size(const void* block) const;  // usable size of a block; 0 for null
    void Free(void* block);  // null is ignored
    // Frees a block only when it belongs to that pool (a mismatch is ignored).
    void FreeInPool(SvcPool pool, void* block, size_t size);

    // Accounting, for leak checks.
    size_t BytesInUse(SvcPool pool) const;
    size_t BlocksInUse(SvcPool pool) const;
    bool PoolExists(SvcPool pool) const;
    const char* PoolName(SvcPool pool) const;  // null for an unknown pool; owned by the service

private:
    uint32_t heap_[5] = {};
};

// The process-wide memory service (the "MEM " tag).
SvcMemory& SvcMemoryService();

// --- Test API: allocation failures. Pool creation, allocation and reallocation count. ---
// The nth request from now fails (1 = the next one); sticky: every later one fails too.
// 0 switches failures off.
void SvcFailAllocation(uint32_t nth, bool sticky = false);
// Failures produced since the last SvcFailAllocation call.
uint32_t SvcFailuresInjected();

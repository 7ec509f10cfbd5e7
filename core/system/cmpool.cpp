// The core's pools and allocation wrappers, the sort heap and the string slots.
#include "core/system/cmpool.h"

#include <cstring>

namespace {

// Wraps the kernel's allocator for the core and owns two shared things: a sort heap made on first
// use and a fixed table of string slots. A block must go back to the pool it came from, with its
// size, as these wrappers record neither. The string-pool functions look up the pool at each call,
// so they need the core started.
TKPoolId gSortHeap = 0;
char* gStringSlots[kCMStringSlotCount] = {};

}  // namespace

TKPoolId CMSortHeap() { return gSortHeap; }

TKPoolId CMSortHeapEnsure()
{
    if (!gSortHeap) gSortHeap = CMPoolCreate(0, "\tSortHeap");
    return gSortHeap;
}

void CMSortHeapDestroy()
{
    // Makes a second call harmless, and clearing the id lets CMSortHeapEnsure build a new heap
    // later.
    if (!gSortHeap) return;
    TKPoolDestroy(gSortHeap);
    gSortHeap = 0;
}

TKPoolId CMPoolCreate(uint16_t flags, const char* name)
{
    return TKPoolCreate(flags, 0, name, kTKCleanupNone);
}

void* CMHeapAlloc(TKPoolId pool, uint32_t size)
{
    return TKMemAlloc(pool, size, kTKMemZeroFill, kTKCleanupNone);
}

void* CMPoolAllocBlock(TKPoolId pool, uint32_t size) { return CMHeapAlloc(pool, size); }

void* CMPoolAlloc(TKPoolId pool, uint32_t size) { return TKMemAlloc(pool, size, 0, kTKCleanupNone); }

void CMHeapFree(TKPoolId pool, void* block, uint32_t size)
{
    // General-pool blocks are freed by address alone; other pools also need the pool and size.
    if (pool == kTKGeneralPool)
        TKMemFree(block);
    else
        TKMemFreeInPool(pool, block, size);
}

void CMPoolFree(TKPoolId pool, void* block, uint32_t size) { TKMemFreeInPool(pool, block, size); }

uint32_t CMPoolFreeString(TKPoolId pool, char* text)
{
    // The size is taken from the text as it stands, so it fits the block from CMPoolDupString only
    // while the length is unchanged.
    if (text) CMPoolFree(pool, text, uint32_t(std::strlen(text) + 1));
    return 0;
}

void* CMPoolRealloc(TKPoolId pool, void* block, uint32_t oldSize, uint32_t newSize)
{
    void* fresh = CMPoolAlloc(pool, newSize);
    // On failure the old block is neither freed nor changed and stays the caller's.
    if (!fresh) return nullptr;
    // Only what both blocks hold: a shrink must not read past the new block.
    if (block) std::memcpy(fresh, block, oldSize < newSize ? oldSize : newSize);
    if (block) CMPoolFree(pool, block, oldSize);
    return fresh;
}

void* CMPoolReallocZero(TKPoolId pool, void* block, uint32_t oldSize, uint32_t newSize)
{
    auto* fresh = static_cast<char*>(CMPoolRealloc(pool, block, oldSize, newSize));
    // Only the added tail is cleared: growing 8 to 12 zeroes bytes 8 to 11.
    if (fresh && newSize > oldSize) std::memset(fresh + oldSize, 0, newSize - oldSize);
    return fresh;
}

char* CMPoolDupString(TKPoolId pool, const char* text)
{
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(CMPoolAlloc(pool, uint32_t(n)));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

void* CMMemRealloc(void* block, uint32_t newSize)
{
    return TKMemRealloc(block, newSize, kTKMemZeroFill, kTKCleanupNone);
}

void CMMemFree(void* block) { TKMemFree(block); }

void CMMemFreeBlock(void* block) { TKMemFree(block); }

void* CMStrPoolAlloc(uint32_t size) { return CMHeapAlloc(CMCoreStringPool(), size); }

uint32_t CMStrPoolFree(void* block, uint32_t size)
{
    // Differs from CMStrPoolRelease only in its answer, 1 here and 0 there.
    CMHeapFree(CMCoreStringPool(), block, size);
    return 1;
}

uint32_t CMStrPoolRelease(void* block, uint32_t size)
{
    CMHeapFree(CMCoreStringPool(), block, size);
    return 0;
}

void CMStrPoolFreeString(char* text) { CMPoolFreeString(CMCoreStringPool(), text); }

void* CMStrPoolAllocToSlot(uint32_t, uint32_t size, uint16_t slot)
{
    void* block = CMStrPoolAlloc(size);
    // A failed allocation leaves the slot's earlier pointer in place.
    if (block) CMStringSlot(slot) = static_cast<char*>(block);
    return block;
}

char* CMStrPoolDupToSlot(const char* text, uint16_t slot)
{
    char* copy = CMPoolDupString(CMCoreStringPool(), text);
    // Stored even when null, so a null text or a failed copy empties the slot; the block it held
    // before is not freed.
    CMStringSlot(slot) = copy;
    return copy;
}

// Numbers past the table wrap round: kCMStringSlotCount itself lands on slot 0.
char*& CMStringSlot(uint16_t slot) { return gStringSlots[slot % kCMStringSlotCount]; }

void CMStringSlotsReset()
{
    for (char*& s : gStringSlots) s = nullptr;
}

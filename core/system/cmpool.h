// The core's pools and allocation wrappers. Every wrapper answers null on exhaustion and
// never raises; callers turn null into 0x800cc101 and take back what they began. A block
// belongs to the caller until it frees it with the matching size.
#pragma once

#include "framework/kernel/tkmemory.h"

#include <cstdint>

inline constexpr uint16_t kCMPoolFlags = 0x4000;  // creation flags of "Core MM" and "CELLDATAHEAP"
inline constexpr uint16_t kCMStringSlotCount = 8;  // scratch registers for string operands

TKPoolId CMCoreStringPool();  // "Core MM", 0 before start-up
TKPoolId CMDataHeap();  // "CELLDATAHEAP", 0 before start-up
TKPoolId CMSortHeap();  // the data sort's heap, 0 until its first run
TKPoolId CMSortHeapEnsure();  // the sort heap, made on first use; 0 when it cannot be made
// A pool of the memory service with clean-up type "none", so that failure answers 0.
TKPoolId CMPoolCreate(uint16_t flags, const char* name);

void* CMHeapAlloc(TKPoolId pool, uint32_t size);  // zero-filled block or null
void* CMPoolAllocBlock(TKPoolId pool, uint32_t size);  // the same as CMHeapAlloc
void* CMPoolAlloc(TKPoolId pool, uint32_t size);  // block or null (contents undefined)
void CMHeapFree(TKPoolId pool, void* block, uint32_t size);  // general pool by TKMemFree, else sized free
void CMPoolFree(TKPoolId pool, void* block, uint32_t size);  // sized free
uint32_t CMPoolFreeString(TKPoolId pool, char* text);  // frees strlen+1 bytes; null ignored; 0
// New block of newSize with min(old, new) bytes copied and the old block freed; null on
// failure with the old block untouched.
void* CMPoolRealloc(TKPoolId pool, void* block, uint32_t oldSize, uint32_t newSize);
void* CMPoolReallocZero(TKPoolId pool, void* block, uint32_t oldSize, uint32_t newSize);  // grown part zeroed
char* CMPoolDupString(TKPoolId pool, const char* text);  // copy in strlen+1 bytes; null for null or failure
void* CMMemRealloc(void* block, uint32_t newSize);  // kernel realloc, zero-filled growth, null on failure
void CMMemFree(void* block);  // TKMemFree
void CMMemFreeBlock(void* block);  // the same as CMMemFree

void* CMStrPoolAlloc(uint32_t size);  // zeroed block of "Core MM" or null
uint32_t CMStrPoolFree(void* block, uint32_t size);  // frees a "Core MM" block; 1
uint32_t CMStrPoolRelease(void* block, uint32_t size);  // frees a "Core MM" block; 0
void CMStrPoolFreeString(char* text);  // frees strlen+1 bytes of "Core MM"
// A "Core MM" block stored in the slot on success; null on failure (slot unchanged).
void* CMStrPoolAllocToSlot(uint32_t unused, uint32_t size, uint16_t slot);
char* CMStrPoolDupToSlot(const char* text, uint16_t slot);  // copy stored in the slot (null too)
char*& CMStringSlot(uint16_t slot);  // the slot itself (slot below the count)

// --- Start-up and termination ---
// What the higher layers of the store register before start-up; any entry may be null.
struct CMCoreHooks {
    void (*initEvaluator)() = nullptr;  // stack base and floating-point state of the evaluator
    void (*initIndexReplays)() = nullptr;  // replay handlers of the name index
    uint32_t (*initTables)() = nullptr;  // sheet and file tables in "CELLDATAHEAP", the other replays
    uint32_t (*initDatabase)() = nullptr;  // the database engine's start-up; first error
    uint32_t (*clearMarks)() = nullptr;  // changed marks of sheet 0 in both sheet sets
    void (*termTables)() = nullptr;  // releases what initTables made
};
void CMCoreSetHooks(const CMCoreHooks* hooks);  // the table stays the caller's
// Start-up: 0, or the error of the step that failed (then everything made is gone again).
uint32_t CMCoreInit();
// Termination, once per start-up: destroys the pools; returns the progress word, 0 when
// already terminated.
uint32_t CMCoreTerm();
uint16_t CMCoreProgress();  // 10, 90, 110, 120 as start-up goes on
bool CMCoreTerminated();  // the state byte's flag 0x02

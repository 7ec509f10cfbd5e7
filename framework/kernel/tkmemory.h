// Kernel memory: the two standing pools over the memory service, plain allocation tied to
// the current error frame by a clean-up kind, pool operations and the emergency reserve.
// Every block is owned by the caller unless its kind ties it to a frame or the undo log.
#pragma once

#include <cstddef>
#include <cstdint>

// A pool: 65280 the general pool, 1 the objects pool (TKMemAlloc only), else a handle
// returned by TKPoolCreate.
using TKPoolId = uint32_t;
inline constexpr TKPoolId kTKGeneralPool = 0xFF00;
inline constexpr TKPoolId kTKObjectsPool = 1;

inline constexpr uint16_t kTKMemZeroFill = 0x400;  // allocation flag: the block comes zeroed
// Clean-up kinds beyond those of tkframe.h: entered in the open undo step, and untied
// (no registration; exhaustion answers null instead of raising).
inline constexpr uint16_t kTKCleanupUndo = 0x2000;
inline constexpr uint16_t kTKCleanupNone = 0xFFFF;

uint32_t TKMMInit();  // once: service, pools, reserve; always 1
void TKMMTerm();  // frees the reserve and destroys both standing pools
// A block of size bytes; raises kTKErrOutOfMemory when memory is exhausted, except with kind 0xFFFF,
// which answers null.
void* TKMemAlloc(TKPoolId pool, uint32_t size, uint16_t flags, uint16_t kind);
void TKMemFree(void* block);  // null is ignored; drops any frame registration of it
void TKDelete(void* block);  // operator delete of framework objects
void TKStringDelete(void* block);  // operator delete of string objects
// The block resized (possibly moved); kinds 1 and 2 move the frame registration with it,
// kind 0x2000 its undo record (or its registration while the log is suspended).
// A null block is allocated from the general pool. Exhaustion as in TKMemAlloc.
void* TKMemRealloc(void* block, uint32_t newSize, uint16_t flags, uint16_t kind);
uint32_t TKMemSize(const void* block);  // usable size
void TKMemFreeInPool(TKPoolId pool, void* block, uint32_t size);  // pool is a handle, not 65280 or 1
// A new pool (flags: 0, 0x400, or bit 0); raises kTKErrOutOfMemory when it cannot be made, except
// with kind 0xFFFF, which answers 0. The pool's destruction is tied to the frame by kind.
TKPoolId TKPoolCreate(uint16_t flags, uint32_t reserved, const char* name, uint16_t kind);
void TKPoolDestroy(TKPoolId pool);  // 65280 stands for the general pool
// A copy of text with its terminator; a null text gives a 3-byte block starting with 0.
char* TKStrDupIn(TKPoolId pool, uint16_t flags, uint16_t kind, const char* text);
void* TKVecAlloc(size_t size);  // arrays of class instances: objects pool, zeroed
void TKVecFree(void* block);

// Accounting, for leak checks (65280 and 1 stand for the standing pools).
size_t TKPoolBytesInUse(TKPoolId pool);
size_t TKPoolBlocksInUse(TKPoolId pool);
bool TKMemHasReserve();  // the 16384-byte reserve is still held

// Kernel memory: the standing pools, frame-tied allocation, pools and the emergency reserve.
#include "framework/kernel/tkmemory.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcmemory.h"
#include "platform/services/svcservice.h"

#include <cstring>

namespace {

constexpr uint32_t kReserveBytes = 16384;

struct MemoryState {
    bool initialised = false;
    SvcMemory* memory = nullptr;
    SvcService* subAlloc = nullptr;
    SvcPool general = 0;
    SvcPool objects = 0;
    void* reserve = nullptr;
    bool reporting = false;  // the out-of-memory report is running
};
MemoryState state;

SvcMemory& Memory() { return state.memory ? *state.memory : SvcMemoryService(); }

SvcPool Translate(TKPoolId pool)
{
    if (pool == kTKGeneralPool) return state.general;
    if (pool == kTKObjectsPool) return state.objects;
    return pool;
}

void DestroyPoolCleanup(void* pool) { TKPoolDestroy(TKPoolId(reinterpret_cast<uintptr_t>(pool))); }

// Marks the out-of-memory report as running for its lifetime: the report itself may need
// memory (its text block, the pool of text blocks).
struct Reporting {
    Reporting() { state.reporting = true; }
    ~Reporting() { state.reporting = false; }
};

// Reports exhaustion and raises; an exhaustion met while that report runs raises at once
// instead of reporting again.
[[noreturn]] void RaiseOutOfMemory()
{
    if (!state.reporting) {
        Reporting reporting;
        TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0);
    }
    TKThrow(kTKErrOutOfMemory);
}

// The recovery steps after the service refused a request. Returns false when the caller
// answers null (kind 0xFFFF); true to retry once the reserve is gone; raises otherwise.
bool Recover(uint16_t kind)
{
    if (state.reporting) {
        if (kind == kTKCleanupNone) return false;
        TKThrow(kTKErrOutOfMemory);
    }
    // A caller that answers null is not retried: it unwinds its own work, and the command that
    // fails rolls back its own step. Flushing here would only cost the steps before it.
    if (kind != kTKCleanupNone) TKUndoResetAndFlush();
    void* reserve = state.reserve;
    state.reserve = nullptr;
    if (reserve) Memory().Free(reserve);
    if (kind == kTKCleanupNone) return false;
    if (!reserve) RaiseOutOfMemory();
    Reporting reporting;
    TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0x0B);
    return true;
}

// A request beyond the 32-bit sizes of the pools cannot be met.
uint32_t BlockSize(size_t size)
{
    if (size <= UINT32_MAX) return uint32_t(size);
    RaiseOutOfMemory();
}

}  // namespace

uint32_t TKMMInit()
{
    if (state.initialised) return 1;
    state.memory = static_cast<SvcMemory*>(SvcGetService(kSvcTagMemory));
    state.memory->InitHeap(0, 256, 8, 0x8000, 0x8000);
    state.subAlloc = SvcGetService(kSvcTagSubAlloc);
    state.general = TKPoolCreate(0, 0, "OSTREL General", 0);
    state.objects = TKPoolCreate(0, 0, "OSTREL Objects", 0);
    state.reserve = TKMemAlloc(kTKGeneralPool, kReserveBytes, 0, 0);
    state.initialised = true;
    return 1;
}

void TKMMTerm()
{
    if (state.reserve) Memory().Free(state.reserve);
    state.reserve = nullptr;
    Memory().DestroyPool(state.general);
    state.general = 0;
    Memory().DestroyPool(state.objects);
    state.objects = 0;
    state.initialised = false;
}

void* TKMemAlloc(TKPoolId pool, uint32_t size, uint16_t flags, uint16_t kind)
{
    void* block;
    while (!(block = Memory().Allocate(Translate(pool), size, flags))) {
        if (!Recover(kind)) return nullptr;
    }
    if (kind == kTKCleanupUndo && !TKUndoIsSuspended()) {
        TKUndoLogAlloc(block);
        return block;
    }
    if (kind != kTKCleanupNone) TKRegisterCleanup(block, TKMemFree, kind);
    return block;
}

void TKMemFree(void* block)
{
    if (!block) return;
    // A kind-2 block that its caller freed must not be freed again by an unwinding.
    TKWithdrawCleanup(block, 0, TKMemFree);
    Memory().Free(block);
}

void TKDelete(void* block) { TKMemFree(block); }

void TKStringDelete(void* block) { TKMemFree(block); }

void* TKMemRealloc(void* block, uint32_t newSize, uint16_t flags, uint16_t kind)
{
    if (!block) return TKMemAlloc(kTKGeneralPool, newSize, flags, kind);
    void* moved;
    for (;;) {
        // An undoable block is tied to the undo log, or to the frame while the log is
        // suspended: either way what holds it must follow it.
        if (kind == kTKCleanupFrame || kind == kTKCleanupOnError || kind == kTKCleanupUndo)
            moved = SvcFrameResize(TKGetFrameContext(), block, newSize, flags);
        else
            moved = Memory().Reallocate(block, newSize, flags);
        if (moved) break;
        if (!Recover(kind)) return nullptr;
    }
    if (kind == kTKCleanupUndo) TKUndoMoveAlloc(block, moved);
    return moved;
}

uint32_t TKMemSize(const void* block) { return uint32_t(Memory().Size(block)); }

void TKMemFreeInPool(TKPoolId pool, void* block, uint32_t size)
{
    if (block) TKWithdrawCleanup(block, 0, TKMemFree);
    Memory().FreeInPool(pool, block, size);
}

TKPoolId TKPoolCreate(uint16_t flags, uint32_t, const char* name, uint16_t kind)
{
    uint32_t attributes = (flags & 1) ? 0x5800 : (0x1800 | flags);
    SvcPool pool = Memory().CreatePool(name, attributes, 0xFFFF, 0xFFFF);
    if (kind == kTKCleanupNone) return pool;
    if (!pool) RaiseOutOfMemory();
    TKRegisterCleanup(reinterpret_cast<void*>(uintptr_t(pool)), DestroyPoolCleanup, kind);
    return pool;
}

void TKPoolDestroy(TKPoolId pool)
{
    SvcPool handle = pool == kTKGeneralPool ? state.general : pool;
    Memory().DestroyPool(handle);
}

char* TKStrDupIn(TKPoolId pool, uint16_t flags, uint16_t kind, const char* text)
{
    if (!text) {
        auto* block = static_cast<char*>(TKMemAlloc(pool, 3, flags, kind));
        if (block) std::memset(block, 0, 3);
        return block;
    }
    size_t n = std::strlen(text);
    if (n >= UINT32_MAX && kind == kTKCleanupNone) return nullptr;
    auto* block = static_cast<char*>(TKMemAlloc(pool, BlockSize(n + 1), flags, kind));
    if (block) std::memcpy(block, text, n + 1);
    return block;
}

void* TKVecAlloc(size_t size) { return TKMemAlloc(kTKObjectsPool, BlockSize(size), kTKMemZeroFill, 0); }

void TKVecFree(void* block)
{
    if (block) TKMemFree(block);
}

size_t TKPoolBytesInUse(TKPoolId pool) { return Memory().BytesInUse(Translate(pool)); }

size_t TKPoolBlocksInUse(TKPoolId pool) { return Memory().BlocksInUse(Translate(pool)); }

bool TKMemHasReserve() { return state.reserve != nullptr; }

// Typed allocation and the construction protocol: the allocation code of each type, the
// tie of a new object to its frame or to the undo log, and what completes or abandons a
// construction.
#include "framework/kernel/tknew.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkundo.h"

#include <cstddef>

namespace {

// The constructions in progress, newest last: from TKNew until the most derived
// constructor completes. Constructions nest only as deep as constructors build members, so
// a fixed table serves; the objects' own clean-ups ask it whether a failing constructor is
// still on the stack (C++ then destroys the built parts and frees the block itself).
struct Construction {
    const void* block;
    uint16_t code;
};
constexpr size_t kMaxConstructions = 256;
Construction gConstructions[kMaxConstructions];
size_t gConstructionCount = 0;

Construction* Find(const void* block)
{
    for (size_t i = gConstructionCount; i-- > 0;)
        if (gConstructions[i].block == block) return &gConstructions[i];
    return nullptr;
}

void Leave(const void* block)
{
    Construction* c = Find(block);
    if (!c) return;
    size_t i = size_t(c - gConstructions);
    for (; i + 1 < gConstructionCount; ++i) gConstructions[i] = gConstructions[i + 1];
    --gConstructionCount;
}

bool LoggedType(uint16_t type) { return type == kTKAllocUndoable || type == kTKAllocTracked; }

}  // namespace

uint16_t TKAllocCode(uint16_t type)
{
    switch (type) {
#define TK_ALLOC_CODE_CASE(name, value, code) \
    case value: \
        return code;
        TK_ALLOC_TYPES(TK_ALLOC_CODE_CASE)
#undef TK_ALLOC_CODE_CASE
    default:
        return kTKAllocCodeFrame;
    }
}

void* TKNew(uint32_t size, uint16_t type, TKPoolId pool)
{
    if (LoggedType(type) && TKUndoIsSuspended()) type = 0;
    if (gConstructionCount == kMaxConstructions) TKThrow(kTKErrOutOfMemory);
    uint16_t code = TKAllocCode(type);
    // An error inside the constructor of a frame object unwinds this frame and so deletes
    // the half-built object; TKConstructed closes it.
    if (code == kTKAllocCodeFrame) TKMarkFrame(nullptr);
    void* block = TKMemAlloc(pool, size, kTKMemZeroFill, kTKCleanupKeep);
    gConstructions[gConstructionCount++] = {block, code};
    if (LoggedType(type)) {
        try {
            TKUndoBeginCreation(static_cast<TKcObject*>(block));
        } catch (...) {
            Leave(block);
            TKMemFree(block);
            throw;
        }
    } else if (type != kTKAllocUnmanaged) {
        TKRegisterCleanup(block, TKObjectAbandon, type == 0 ? uint16_t(kTKCleanupOnError) : type);
    }
    return block;
}

void TKConstructed(TKcObject* object, uint16_t mode)
{
    if (mode == kTKModeNotNew) {
        object->flags = 0;
        Leave(object);
        return;
    }
    if ((mode & kTKModeBase) && mode != (kTKModeBase | kTKModeNotNew)) return;
    Leave(object);
    uint16_t flags = object->flags;
    if (!(flags & kTKObjMadeByNew)) return;
    if (flags & kTKObjTracked) {
        TKUndoEndCreation(object, mode == kTKUndoMode);
        if (mode != 0 && mode != kTKUndoMode) TKRegisterCleanup(object, TKObjectAbandon, mode);
    } else if (flags & kTKObjUndoable) {
        TKUndoEndCreation(object, true);
    } else if (flags & kTKObjMarkOpen) {
        TKPopFrame(nullptr);
    }
}

uint16_t TKConstructionCode(const void* block)
{
    const Construction* c = Find(block);
    return c ? c->code : 0;
}

bool TKUnderConstruction(const void* block) { return Find(block) != nullptr; }

size_t TKConstructionsInProgress() { return gConstructionCount; }

void TKAbandonConstruction(void* block)
{
    uint16_t code = TKConstructionCode(block);
    Leave(block);
    if (code & (kTKObjTracked | kTKObjUndoable)) TKUndoEndCreation(static_cast<TKcObject*>(block), false);
    TKWithdrawCleanup(block, 0, TKObjectAbandon);
    TKMemFree(block);
}

// Reference counting of TKcRefCountObj: the use count decides LastRelease, undo mode
// records the opposite operation, other modes tie a Release to the current frame.
#include "framework/kernel/tkobject.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkobject_internal.h"

namespace {

TKcRefCountObj*& Held(void* payload) { return *static_cast<TKcRefCountObj**>(payload); }

void ReleaseNow(void* object) { static_cast<TKcRefCountObj*>(object)->Release(0); }

void UndoAddRef(void* payload) { Held(payload)->Release(0); }

void UndoRelease(void* payload)
{
    TKcRefCountObj* object = Held(payload);
    object->AddRef(0);
    --object->pendingUndoReleases;
}

void DiscardRelease(void* payload) { --Held(payload)->pendingUndoReleases; }

}  // namespace

void* TKObjUndoRecord(TKUndoRoutine restore, TKUndoRoutine release, size_t bytes)
{
    if (TKUndoIsSuspended()) return nullptr;
    return TKUndoAlloc(restore, release, bytes, true);
}

void TKcRefCountObj::AddRef(uint16_t mode)
{
    ++refCount;
    if (mode == kTKUndoMode) {
        if (void* payload = TKObjUndoRecord(UndoAddRef, nullptr, sizeof(TKcRefCountObj*))) {
            Held(payload) = this;
            TKUndoCommit();
        }
    } else {
        TKRegisterCleanup(static_cast<TKcRefCountObj*>(this), ReleaseNow, mode);
    }
    ++useCount;
}

void TKcRefCountObj::Release(uint16_t mode)
{
    --refCount;
    if (mode == kTKUndoMode) {
        if (void* payload = TKObjUndoRecord(UndoRelease, DiscardRelease, sizeof(TKcRefCountObj*))) {
            Held(payload) = this;
            ++pendingUndoReleases;
            TKUndoCommit();
        }
    }
    // Only the last use ends it: releases past zero must not run LastRelease again.
    if (useCount-- == 1) LastRelease(pendingUndoReleases ? kTKUndoMode : 0);
}

void TKcRefCountObj::LastRelease(uint16_t) {}

void* TKcRefCountObj::CastTo(TKClassId id)
{
    if (id == kTKcRefCountObjId || id == 0) return static_cast<TKcObject*>(this);
    return nullptr;
}

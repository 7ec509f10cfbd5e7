// The store's list of range watchers: adding and removing them with undo, and the marking of the
// formulas inside a watched range so that their evaluations mark their cells.
#include "core/cellmgr/cmwatch_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

CMWatchList gCMWatch;

namespace {

constexpr int32_t kOpWatchAdded = 35;
constexpr int32_t kOpWatchDropped = 36;
constexpr int32_t kDeferWatcher = -5;  // a dropped watcher's use given up and its record freed

const CMWatchHooks* gHooks = nullptr;

// Operation 35: the watcher added by the step.
struct AddedUndo {
    CMRangeWatcher* watcher;
    CMWatchTarget* target;
    uint32_t subKey;
};

CMRangeWatcher* FirstOfTarget(const CMWatchTarget* target, const CMRangeWatcher* besides)
{
    for (CMRangeWatcher* w = gCMWatch.head; w; w = w->next)
        if (w->linked && w != besides && w->target == target) return w;
    return nullptr;
}

void Link(CMRangeWatcher* w)
{
    w->previous = gCMWatch.tail;
    w->next = nullptr;
    if (gCMWatch.tail)
        gCMWatch.tail->next = w;
    else
        gCMWatch.head = w;
    gCMWatch.tail = w;
    w->linked = true;
    w->fired = 0;
    w->duplicate = FirstOfTarget(w->target, w) ? 1 : 0;
    if (!w->duplicate) CMWatchMarkFormulas(w);
}

// Out of the list; its own links are kept, so that a walk standing on it can go on.
void Unlink(CMRangeWatcher* w)
{
    if (w->previous)
        w->previous->next = w->next;
    else
        gCMWatch.head = w->next;
    if (w->next)
        w->next->previous = w->previous;
    else
        gCMWatch.tail = w->previous;
    w->linked = false;
}

void Release(CMRangeWatcher* w)
{
    CMRefUse(w->reference, 0);
    CMHeapFree(CMDataHeap(), w, sizeof *w);
}

// A watcher that left the list: freed now, or at the end of the walk that may still stand on it.
void Dispose(CMRangeWatcher* w)
{
    if (!gCMWatch.walking) return Release(w);
    w->buried = gCMWatch.graveyard;
    gCMWatch.graveyard = w;
}

void ReleaseLater(const void* data)
{
    CMRangeWatcher* w;
    std::memcpy(&w, data, sizeof w);
    Release(w);
}

uint32_t Drop(CMRangeWatcher* w, uint32_t journal)
{
    if (!w->duplicate) {
        // Another watcher of the target takes over the marking and the notices.
        if (CMRangeWatcher* other = FirstOfTarget(w->target, w)) {
            other->duplicate = 0;
            CMWatchMarkFormulas(other);
        }
    }
    if (journal && CMUndoJournalling()) {
        if (uint32_t rc = CMSaveUndoBytes(kOpWatchDropped, &w, sizeof w)) return rc;
        // While the step can be undone the watcher keeps its record and its use of the reference.
        if (uint32_t rc = CMDeferOp(&w, kDeferWatcher, sizeof w)) {
            CMUndoDropLast();
            return rc;
        }
        Unlink(w);
        return 0;
    }
    Unlink(w);
    Dispose(w);
    return 0;
}

// Operation 35: the added watcher goes again.
void RestoreAdded(const void* data, uint32_t)
{
    AddedUndo u;
    std::memcpy(&u, data, sizeof u);
    for (CMRangeWatcher* w = gCMWatch.head; w; w = w->next)
        if (w == u.watcher) {
            Drop(w, 0);
            return;
        }
}

// Operation 36: the dropped watcher comes back at the end of the list with its reference.
void RestoreDropped(const void* data, uint32_t)
{
    CMRangeWatcher* w;
    std::memcpy(&w, data, sizeof w);
    if (!w->linked) Link(w);
}

void MarkOne(CMFormulaRecord* r, void*) { CMFormulaFlags(r) |= kCMFormulaMarking; }

}  // namespace

void CMWatchSetHooks(const CMWatchHooks* hooks) { gHooks = hooks; }
const CMWatchHooks* CMWatchGetHooks() { return gHooks; }

void CMWatchersReset() { gCMWatch = CMWatchList{}; }

void CMRegisterWatchReplays()
{
    CMUndoRegister(kOpWatchAdded, RestoreAdded);
    CMUndoRegister(kOpWatchDropped, RestoreDropped);
    CMDeferRegister(kDeferWatcher, ReleaseLater);
}

void CMWatchMarkFormulas(const CMRangeWatcher* w)
{
    const CMRefRecord* ref = CMRefGet(w->reference);
    CMRefRecord range;
    if (!ref || CMRefResolve(ref, &range, 2)) return;
    CMRangeFormulaWalk(range.first, range.last, MarkOne, nullptr);
}

void CMWatchWalkBegin() { ++gCMWatch.walking; }

void CMWatchWalkEnd()
{
    if (--gCMWatch.walking) return;
    while (CMRangeWatcher* w = gCMWatch.graveyard) {
        gCMWatch.graveyard = w->buried;
        Release(w);
    }
}

uint32_t CMWatchAdd(CMWatchTarget* target, uint32_t value, uint32_t key, uint32_t subKey,
                    CMRefHandle reference, uint32_t journal)
{
    auto* w = static_cast<CMRangeWatcher*>(CMHeapAlloc(CMDataHeap(), sizeof(CMRangeWatcher)));
    if (!w) return kCMErrOutOfMemory;
    *w = CMRangeWatcher{};
    w->reference = reference;
    w->target = target;
    w->key = key;
    w->subKey = subKey;
    w->value = value;
    if (journal && CMUndoJournalling()) {
        AddedUndo u{w, target, subKey};
        if (uint32_t rc = CMSaveUndoBytes(kOpWatchAdded, &u, sizeof u)) {
            CMHeapFree(CMDataHeap(), w, sizeof *w);
            return rc;
        }
    }
    CMRefUse(reference, 1);
    Link(w);
    return 0;
}

uint32_t CMWatchRemove(CMWatchTarget* target, uint32_t subKey, uint32_t journal)
{
    for (CMRangeWatcher* w = gCMWatch.head; w; w = w->next)
        if (w->target == target && w->subKey == subKey) return Drop(w, journal);
    return 0;
}

uint32_t CMWatchRemoveAll(const void* owner, uint32_t key, uint32_t journal)
{
    for (CMRangeWatcher *w = gCMWatch.head, *next; w; w = next) {
        next = w->next;
        if (w->target->owner != owner || (key && w->key != key)) continue;
        if (uint32_t rc = Drop(w, journal)) return rc;
    }
    return 0;
}

void CMWatchNotifyOne(CMRangeWatcher* w)
{
    w->fired = 0;
    if (gHooks && gHooks->notifyTarget) gHooks->notifyTarget(w->target, w->value);
}

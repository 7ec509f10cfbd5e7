// TKcSafeObj: an object that tells the targets of the watched cells holding it when it is
// deleted, and empties those cells.
#include "framework/kernel/tkobject.h"

#include "framework/kernel/tklink.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkobject_internal.h"
#include "framework/kernel/tkptrcell.h"

namespace {

// The walk's place in the list: a cell holding the object without a reference, marked
// told with no target, so that nothing calls or counts it.
constexpr uintptr_t kCursor = kTKCellTold;

bool IsCursor(const TKPtrCell* cell) { return cell->target == kCursor; }

// The cursor lives on the walker's stack; CursorGuard unlinks it on every way out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
void PlaceBefore(TKPtrCell* cursor, TKPtrCell* cell, TKcSafeObj* object)
{
    TKPtrUnlink(cursor, object);
    cursor->object = object;
    cursor->next = cell;
    cursor->prev = cell->prev;
    if (cell->prev)
        cell->prev->next = cursor;
    else
        object->cells = cursor;
    cell->prev = cursor;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Unlinks the cursor however the walk ends, an error from a target included.
struct CursorGuard {
    TKPtrCell cell;
    ~CursorGuard()
    {
        if (cell.object) TKPtrUnlink(&cell, cell.object);
    }
};

void ClearToldMarks(void* payload)
{
    auto* object = *static_cast<TKcSafeObj**>(payload);
    for (TKPtrCell* c = object->cells; c; c = c->next)
        if (!IsCursor(c)) c->target &= ~kTKCellTold;
}

}  // namespace

void TKSafeObjNotify(TKcSafeObj* object, uint32_t notice)
{
    if (!object->cells) return;
    if (notice == TKNoticeDeletedUndoable) {
        if (void* payload = TKObjUndoRecord(ClearToldMarks, nullptr, sizeof(TKcSafeObj*))) {
            *static_cast<TKcSafeObj**>(payload) = object;
            TKUndoCommit();
        }
    }
    CursorGuard guard;
    TKPtrCell& cursor = guard.cell;
    cursor.target = kCursor;
    TKPtrCell* last = object->cells;
    while (last->next) last = last->next;
    cursor.object = object;
    cursor.prev = last;
    last->next = &cursor;
    // Walk toward the head; a target may add or remove cells, and the cursor keeps the place.
    while (cursor.object && cursor.prev) {
        TKPtrCell* cell = cursor.prev;
        TKcListenIface* target = TKPtrTarget(cell);
        if (!target || (cell->target & kTKCellTold)) {
            PlaceBefore(&cursor, cell, object);
            continue;
        }
        target->OnNotice(nullptr, notice, reinterpret_cast<uintptr_t>(object));
        if (cursor.object && cursor.prev == cell) {
            cell->target |= kTKCellTold;
            PlaceBefore(&cursor, cell, object);
        }
    }
}

void TKSafeObjClearCells(TKcSafeObj* object, uint16_t mode)
{
    ++object->useCount;
    while (TKPtrCell* cell = object->cells) {
        if (IsCursor(cell)) {
            TKPtrUnlink(cell, object);
            cell->object = nullptr;
        } else if (mode == kTKUndoMode) {
            TKPtrDetachUndoable(cell);
        } else {
            TKPtrAssign(cell, nullptr);
        }
    }
    --object->useCount;
}

void TKcSafeObj::UndoableDelete()
{
    TKSafeObjNotify(this, TKNoticeDeletedUndoable);
    TKSafeObjClearCells(this, kTKUndoMode);
    TKcObject::UndoableDelete();
}

void* TKcSafeObj::CastTo(TKClassId id)
{
    if (id == kTKcSafeObjId) return static_cast<TKcObject*>(this);
    return TKcRefCountObj::CastTo(id);
}

TKcSafeObj::~TKcSafeObj()
{
    TKSafeObjNotify(this, TKNoticeDeleted);
    TKSafeObjClearCells(this, 0);
}

// Undoable emptying of cells. Each record is chained to its cell, so that a cell that dies
// first disarms it and undo never writes into a dead cell.
#include "framework/kernel/tkptrcell.h"

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkobject_internal.h"

namespace {

TKPtrUndoRecord* Record(void* payload) { return static_cast<TKPtrUndoRecord*>(payload); }

void Unchain(TKPtrUndoRecord* r)
{
    if (r->prev)
        r->prev->next = r->next;
    else
        r->cell->undo = r->next;
    if (r->next) r->next->prev = r->prev;
    r->next = r->prev = nullptr;
}

// Writes a record of the cell's present object, newest first in the cell's chain.
void WriteRecord(TKPtrCell* cell, TKUndoRoutine restore)
{
    void* payload = TKObjUndoRecord(
        restore,
        [](void* p) {
            if (Record(p)->cell) Unchain(Record(p));
        },
        sizeof(TKPtrUndoRecord));
    if (!payload) return;
    TKPtrUndoRecord* r = Record(payload);
    *r = {cell, cell->object, cell->undo, nullptr};
    if (cell->undo) cell->undo->prev = r;
    cell->undo = r;
    TKUndoCommit();
}

// The restore of a detach: the assignment takes one more reference than the cell owns
// (the record of the Release gives the cell's own back).
void RestoreDetach(void* payload)
{
    TKPtrUndoRecord* r = Record(payload);
    if (!r->cell) return;
    TKPtrCell* cell = r->cell;
    TKcSafeObj* object = r->object;
    Unchain(r);
    TKPtrAssign(cell, object);
    if (object) object->Release(0);
}

void RestoreSetNull(void* payload)
{
    TKPtrUndoRecord* r = Record(payload);
    if (!r->cell) return;
    TKPtrCell* cell = r->cell;
    TKcSafeObj* object = r->object;
    Unchain(r);
    TKPtrSet(cell, object);
    if (object) object->Release(0);
}

}  // namespace

void TKPtrDetachUndoable(TKPtrCell* cell)
{
    WriteRecord(cell, RestoreDetach);
    TKcSafeObj* object = cell->object;
    if (!object) return;
    TKPtrUnlink(cell, object);
    cell->object = nullptr;
    object->Release(kTKUndoMode);
}

TKPtrCell* TKPtrClearUndoable(TKPtrCell* cell)
{
    if (cell->object) TKPtrDetachUndoable(cell);
    return nullptr;
}

TKPtrCell* TKPtrSetNullUndoable(TKPtrCell* cell)
{
    WriteRecord(cell, RestoreSetNull);
    TKcSafeObj* object = cell->object;
    if (object) {
        cell->object = nullptr;
        object->Release(kTKUndoMode);
    }
    return cell;
}

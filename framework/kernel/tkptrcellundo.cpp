// Undoable emptying of cells. Each record is chained to its cell, so that a cell that dies
// first disarms it and undo never writes into a dead cell.
#include "framework/kernel/tkptrcell.h"

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkobject_internal.h"
#include "platform/services/svclinks.h"

namespace {

TKPtrUndoRecord* Record(void* payload) { return static_cast<TKPtrUndoRecord*>(payload); }

// Writes a record of the cell's present object, newest first in the cell's chain.
void WriteRecord(TKPtrCell* cell, TKUndoRoutine restore)
{
    void* payload = TKObjUndoRecord(
        restore, [](void* p) { TKPtrUnchainRecord(Record(p)); }, sizeof(TKPtrUndoRecord));
    if (!payload) return;
    TKPtrUndoRecord* r = Record(payload);
    r->object = cell->object;
    TKPtrChainRecord(cell, r);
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
    TKPtrUnchainRecord(r);
    TKPtrAssign(cell, object);
    if (object) object->Release(0);
}

void RestoreSetNull(void* payload)
{
    TKPtrUndoRecord* r = Record(payload);
    if (!r->cell) return;
    TKPtrCell* cell = r->cell;
    TKcSafeObj* object = r->object;
    TKPtrUnchainRecord(r);
    TKPtrSet(cell, object);
    if (object) object->Release(0);
}

}  // namespace

void TKPtrChainRecord(TKPtrCell* cell, TKPtrUndoRecord* record)
{
    record->cell = cell;
    SvcListPushFront(cell->undo, record);
}

void TKPtrUnchainRecord(TKPtrUndoRecord* record)
{
    if (record->cell) SvcListUnlink(record->cell->undo, record);
    record->cell = nullptr;
}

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

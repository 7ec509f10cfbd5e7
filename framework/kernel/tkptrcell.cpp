// Storing counted pointers in cells: plain stores, watched stores that keep the held
// object's list of cells, and the end of a cell.
#include "framework/kernel/tkptrcell.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkobject.h"
#include "platform/services/svclinks.h"

namespace {

void EmptyLocalCell(void* cell) { TKPtrFree(static_cast<TKPtrCell*>(cell), 0); }

// Its records stay in the log but no longer know the cell, so undo never writes into it.
void Disarm(TKPtrCell* cell)
{
    for (TKPtrUndoRecord* r = cell->undo; r;) {
        TKPtrUndoRecord* older = r->next;
        *r = {};
        r = older;
    }
    cell->undo = nullptr;
}

}  // namespace

TKcListenIface* TKPtrTarget(const TKPtrCell* cell)
{
    return reinterpret_cast<TKcListenIface*>(cell->target & ~kTKCellTold);
}

void TKPtrSetTarget(TKPtrCell* cell, TKcListenIface* target)
{
    cell->target = reinterpret_cast<uintptr_t>(target);
}

TKcSafeObj* TKAddRef(TKPtrCell* cell)
{
    if (cell->object) cell->object->AddRef(0);
    return cell->object;
}

TKPtrCell* TKPtrSet(TKPtrCell* cell, TKcSafeObj* object)
{
    TKcSafeObj* old = cell->object;
    if (old == object) return cell;
    if (object) object->AddRef(0);
    cell->object = object;
    if (old) old->Release(0);
    return cell;
}

TKPtrCell* TKPtrClear(TKPtrCell* cell) { return TKPtrSet(cell, nullptr); }

TKPtrCell* TKPtrFree(TKPtrCell* cell, uint32_t flags)
{
    Disarm(cell);
    TKcSafeObj* old = cell->object;
    cell->object = nullptr;
    if (old) old->Release(0);
    if (flags & 1) TKMemFree(cell);
    return cell;
}

void TKPtrUnlink(TKPtrCell* cell, TKcSafeObj* from)
{
    if (from) SvcListUnlink(from->cells, cell);
}

TKcSafeObj* TKPtrAttach(TKPtrCell* cell)
{
    TKcSafeObj* object = cell->object;
    if (object) SvcListPushFront(object->cells, cell);
    return object;
}

TKPtrCell* TKPtrAssign(TKPtrCell* cell, TKcSafeObj* object)
{
    TKcSafeObj* old = cell->object;
    if (old == object) return cell;
    if (!old) {
        TKPtrSet(cell, object);
        TKPtrAttach(cell);
        return cell;
    }
    // The old object must not reach LastRelease before the cell is consistent; an error
    // below still drops this extra reference.
    TKPtrCell keep;
    keep.object = old;
    TKAddRef(&keep);
    {
        TKMarkScope frame;
        TKRegisterCleanup(&keep, EmptyLocalCell, kTKCleanupOnError);
        TKPtrSet(cell, object);
        TKPtrUnlink(cell, old);
        TKPtrAttach(cell);
    }
    TKPtrFree(&keep, 0);
    return cell;
}

TKPtrCell* TKPtrAssignFrom(TKPtrCell* cell, const TKPtrCell* source)
{
    return TKPtrAssign(cell, source->object);
}

TKPtrCell* TKPtrHolderDtor(TKPtrCell* cell, uint32_t flags)
{
    if (cell->object) TKPtrAssign(cell, nullptr);
    TKPtrFree(cell, 0);
    if (flags & 1) TKMemFree(cell);
    return cell;
}

TKPtrCell* TKPtrCellInit(TKPtrCell* cell)
{
    *cell = {};
    return cell;
}

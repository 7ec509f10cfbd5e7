// Pointer cells in archives: saved as the held object's number, read back either at once
// (the object was loaded before) or through a fix-up that waits for the end of the load.
#include "framework/kernel/tkptrcell.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkstream_internal.h"

// A cell waiting for the object of a number that the file has not defined yet. The fix-up
// is chained to the cell like an undo record, so that a cell that dies before the load
// ends disarms it and the fix-up never writes into it.
class TKcPtrFixup : public TKcObject {
public:
    TKcPtrFixup(TKPtrCell* cell, uint32_t watched, uint32_t number, TKcPtrFixup* next)
        : TKcObject(kTKModeBase), watched(watched), number(number), next(next)
    {
        TKPtrChainRecord(cell, &guard);
        TKConstructed(this, 0);
    }
    ~TKcPtrFixup() override { TKPtrUnchainRecord(&guard); }

    TKPtrCell* Cell() const { return guard.cell; }  // null once the cell has died

    TKPtrUndoRecord guard{};
    uint32_t watched;  // 1: a watched cell, 0: a plain one
    uint32_t number;
    TKcPtrFixup* next;
};

namespace {

// The safe object loaded under the number; null when none is (yet). A counted object that
// no cell can hold means the file is damaged.
TKcSafeObj* Loaded(const TKLoadMap* map, uint32_t number)
{
    TKcRefCountObj* object = TKLoadMapFind(map, number);
    if (!object) return nullptr;
    auto* safe = TKCastTo<TKcSafeObj>(object, kTKcSafeObjId);
    if (!safe) TKStreamFail(kTKErrReadFailed);
    return safe;
}

void Store(TKPtrCell* cell, uint32_t watched, TKcSafeObj* object)
{
    if (watched)
        TKPtrAssign(cell, object);
    else
        TKPtrSet(cell, object);
}

TKPtrCell* Read(TKPtrCell* cell, TKArchiveRecord* record, uint32_t watched)
{
    const uint32_t number = TKArchiveGetWord(record->loading);
    if (number == 0) {
        if (watched)
            TKPtrAssign(cell, nullptr);
        else
            cell->object = nullptr;  // a plain cell read into holds nothing to release
        return cell;
    }
    TKLoadMap* map = record->loadMap;
    if (!map) return cell;  // a load that keeps no numbers rebuilds no references
    if (number >= kTKLoadMapLimit) TKStreamFail(kTKErrReadFailed);
    if (number > map->highest) map->highest = number;
    if (TKcSafeObj* object = Loaded(map, number))
        Store(cell, watched, object);
    else
        map->fixups = new (kTKAllocTracked, kTKGeneralPool) TKcPtrFixup(cell, watched, number, map->fixups);
    return cell;
}

}  // namespace

void TKPtrSave(const TKPtrCell* cell, TKArchiveRecord* record)
{
    if (cell->object)
        cell->object->SaveReference(record);
    else
        TKArchivePutWord(record->saving, 0);
}

TKPtrCell* TKPtrReadWatched(TKPtrCell* cell, TKArchiveRecord* record) { return Read(cell, record, 1); }

TKPtrCell* TKPtrReadPlain(TKPtrCell* cell, TKArchiveRecord* record) { return Read(cell, record, 0); }

void TKPtrFixupsDiscard(TKLoadMap* map)
{
    while (TKcPtrFixup* f = map->fixups) {
        map->fixups = f->next;
        delete f;
    }
}

void TKResolveLoadFixups(TKLoadMap* map)
{
    // Every number must name a loaded object before any cell changes, so a damaged file
    // leaves no cell half linked.
    TKCaught caught = TKCatch([&] {
        for (const TKcPtrFixup* f = map->fixups; f; f = f->next)
            if (!Loaded(map, f->number)) TKStreamFail(kTKErrReadFailed);
    });
    if (caught) {
        TKLoadMapFree(map);
        TKThrow(caught.code);
    }
    while (TKcPtrFixup* f = map->fixups) {
        // Gone from the chain before the store, which may raise; the rest stay for TKLoadMapFree.
        map->fixups = f->next;
        TKPtrCell* cell = f->Cell();
        const uint32_t watched = f->watched;
        TKcSafeObj* object = Loaded(map, f->number);
        delete f;
        if (cell) Store(cell, watched, object);
    }
    TKLoadMapFree(map);
}

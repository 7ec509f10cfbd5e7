// The engine's side of the store's pushes of referenced cells and of the rows of stack values
// stored into cells: the store cannot reach the value stack, so these read and write it over the
// store's view of cells.
#include "core/formula/fminterp.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmstack.h"

int32_t CMPushRefCellValue(CMRefHandle ref, uint32_t singleCell)
{
    const CMRefRecord* r = ref ? CMRefGet(ref) : nullptr;
    // Corners of a range that differ never resolve to one cell: no need to resolve them.
    uint8_t kind = r ? r->kind & 0x0F : 0;
    if (singleCell && (kind == kCMRefCell || kind == kCMRefPlainRange) && r->first != r->last) return -1;
    CMRefRecord range;
    if (!r || CMRefResolve(r, &range, 1) || (singleCell && range.first != range.last)) return -1;
    // An unloaded link's range resolves in the link's own sheets, which are not the store's.
    if (CMRefIsUnresolved(r))
        CMPushExternalCellValue(ref, range.first);
    else
        FMNStackPushCellRef(range.first);
    return 0;
}

int32_t CMPushRangeCellAt(CMRefHandle ref, uint32_t dc, uint32_t dr, uint32_t ds)
{
    const CMRefRecord* r = ref ? CMRefGet(ref) : nullptr;
    CMCellAddr a;
    int32_t where = r ? CMRangeCellAt(r, dc, dr, ds, &a) : -1;
    if (where < 0) return -1;
    if (where)
        CMPushExternalCellValue(ref, a);
    else
        CMPushCellValue(a);
    return 0;
}

void CMPushExternalCellValue(CMRefHandle ref, CMCellAddr a)
{
    const CMRefRecord* r = CMRefGet(ref);
    int32_t cache = -1;
    CMRefRecord range;
    if (!r || CMRefCacheRange(r, &cache, &range) || CMCacheEnter(cache)) return FMNStackPushErr();
    CMCellView view;
    CMCellViewAt(a, &view);
    CMCacheLeave();
    // A text is copied: the cache may be read again before the value is used.
    if (view.kind == kCMViewLabel || view.kind == kCMViewString) return FMNStackPushString(view.text);
    FMNStackPushCellView(view, a);
}

uint32_t CMCacheStoreTop(CMCellAddr a, int32_t cache)
{
    if (CMCacheEnter(cache)) {
        if (FMNStackDepth()) FMNStackDrop();
        return kCMRefErrUnusable;
    }
    uint32_t rc = CMStoreTopInCell(a);
    CMCacheLeave();
    return rc;
}

uint32_t CMRangeIterStoreRow(CMRangeIter* it)
{
    uint32_t columns = CMAddrColumn(it->last) - CMAddrColumn(it->first) + 1;
    if (it->done) {
        FMNStackDropN(columns);
        return kCMRefErrIterDone;
    }
    for (uint32_t c = columns; c-- > 0;) {
        CMCellAddr cell = CMAddrMake(CMAddrColumn(it->first) + c, CMAddrRow(it->next), CMAddrSheet(it->next));
        if (uint32_t rc = CMStoreTopInCell(cell)) {
            FMNStackDropN(c);
            return rc;
        }
    }
    CMRangeIterStepRow(it);
    return 0;
}

// The exported range iterator operations over the cell store's iterator.
#include "cellengine/cerangeiter.h"

#include "cellengine/cerefholder.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkmemory.h"

uint32_t CERangeIterInit(CMRangeIter* it, const CEcRefHolder* holder, uint32_t flags)
{
    const CMRefRecord* target = holder ? CERefHolderTarget(holder) : nullptr;
    if (!target) return 0;
    return CMRangeIterInit(target, flags & (kCEIterSkipBlanks | kCEIterAttributeCells),
                           (flags & kCEIterPush) ? 1 : 0, it);
}

uint32_t CERangeIterNext(CMRangeIter* it) { return CMRangeIterNext(it); }
uint32_t CERangeIterNextInRow(CMRangeIter* it) { return CMRangeIterNextInRow(it); }

// A row or sheet walked to its end leaves the iterator done: the step onto the next one starts
// it again, so that callers can walk row by row.
uint32_t CERangeIterStepRow(CMRangeIter* it)
{
    const uint32_t moved = CMRangeIterStepRow(it);
    if (moved) it->done = 0;
    return moved;
}

uint32_t CERangeIterStepSheet(CMRangeIter* it)
{
    const uint32_t moved = CMRangeIterStepSheet(it);
    if (moved) it->done = 0;
    return moved;
}

void CERangeIterCurrentCell(const CMRangeIter* it, uint16_t out[3])
{
    const uint32_t sheet = CMAddrSheet(it->current);
    const int32_t file = CMSheetFileIndex(sheet);
    const int32_t first = file >= 0 ? CMFileFirstSheet(uint32_t(file)) : 0;
    out[0] = uint16_t(CMAddrColumn(it->current));
    out[1] = uint16_t(CMAddrRow(it->current));
    out[2] = uint16_t(sheet - uint32_t(first < 0 ? 0 : first));
}

void CERangeIterDestroy(CMRangeIter* it, uint32_t flags)
{
    if (it && (flags & 1)) TKMemFree(it);
}

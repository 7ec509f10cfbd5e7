// Walks over the type bytes of a column's blocks (the cells that hold something, or formulas
// only), the undoable free of a block, and the journal record of a range change.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmref.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <algorithm>
#include <cstring>

int32_t CMBlockFirstFlagged(CMCellBlock* block)
{
    const uint8_t* types = CMBlockTypes(block);
    for (uint32_t i = block->cachedSlot; i < block->slotCount; ++i)
        if (types[i]) return int32_t(i);
    return -1;
}

uint32_t CMSheetForEachFlagged(CMFlaggedWalk* walk)
{
    uint32_t column = CMAddrColumn(walk->cell), sheet = CMAddrSheet(walk->cell);
    uint32_t row = walk->firstRow;
    while (row <= walk->lastRow) {
        CMColumnEntry* entry = CMColumnEntryAt(column, sheet);
        CMCellBlock* block = entry ? CMBlockAtOrAfter(entry, &row, walk->lastRow) : nullptr;
        if (!block) return 0;
        uint32_t end = std::min(block->firstRow + block->slotCount - 1, walk->lastRow);
        bool refetch = false;
        for (; row <= end && !refetch; ++row) {
            if (!CMSlotQualifies(CMBlockTypes(block)[row - block->firstRow], walk->mode)) continue;
            walk->cell = CMAddrMake(column, row, sheet);
            walk->restart = false;
            CMStore().layoutMoved = false;
            if (uint32_t rc = walk->callback(walk, block)) return rc;
            // The block may have moved or gone: it is fetched anew for the next row.
            refetch = walk->restart || CMStore().layoutMoved;
        }
        if (row > 0xFFFF) return 0;
    }
    return 0;
}

uint32_t CMSaveRangeChangeUndo(int32_t op, const CMRefRecord* range, const void* data, uint32_t length)
{
    if (!CMUndoJournalling()) return 0;
    void* record = nullptr;
    if (uint32_t rc = CMSaveUndoReserve(op, size_t(length) + 1, &record)) return rc;
    auto* bytes = static_cast<uint8_t*>(record);
    bytes[0] = uint8_t(CMAddrSheet(range->first));
    if (length) std::memcpy(bytes + 1, data, length);
    return 0;
}

// The walk of a sheet's used cells column by column or row by row, which stops at its deadline
// when input waits and resumes from the position it kept.
#include "core/cellmgr/cmvisit.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmstore_internal.h"

#include <algorithm>

namespace {

constexpr uint32_t kNoRow = 65536;  // past the last row: a column with nothing left

// Where a walk stands, kept between calls so that a stopped walk can go on.
struct SheetWalk {
    bool running = false;
    bool rowOrder = false;
    uint32_t sheet = 0;
    uint32_t column = 0, row = 0;
    uint32_t lastColumn = 0, lastRow = 0;
    // Row order: per column the next row to visit (32 bits, so that a column done is not 0 again).
    uint32_t next[256] = {};
} gWalk;

bool StopForInput(uint32_t flags)
{
    return (flags & kCMVisitDeadline) && CMRecalcDeadlinePassed() && CMRecalcYield();
}

// The first row at or after from whose slot the walk visits, kNoRow when none.
uint32_t NextRow(uint32_t column, uint32_t sheet, uint32_t from, uint32_t flags)
{
    CMColumnEntry* entry = CMColumnEntryAt(column, sheet);
    uint32_t row = from;
    while (entry && row < kNoRow) {
        CMCellBlock* b = CMBlockAtOrAfter(entry, &row, kNoRow - 1);
        if (!b) break;
        const uint8_t* types = CMBlockTypes(b);
        for (uint32_t i = row - b->firstRow; i < b->slotCount; ++i)
            if (CMSlotQualifies(types[i], flags)) return b->firstRow + i;
        row = b->firstRow + b->slotCount;
    }
    return kNoRow;
}

uint32_t WalkColumns(CMVisitFn callback, void* user, uint32_t flags)
{
    SheetWalk& w = gWalk;
    for (; w.column <= w.lastColumn; ++w.column) {
        CMColumnEntry* entry = CMColumnEntryAt(w.column, w.sheet);
        if (uint32_t rc =
                CMColumnIterateBlocks(entry, CMAddrMake(w.column, 0, w.sheet), callback, user, flags))
            return rc;
        if (StopForInput(flags)) {
            ++w.column;
            return 1;
        }
    }
    return 0;
}

uint32_t WalkRows(CMVisitFn callback, void* user, uint32_t flags)
{
    SheetWalk& w = gWalk;
    for (;;) {
        w.row = *std::min_element(w.next, w.next + w.lastColumn + 1);
        if (w.row > w.lastRow) return 0;
        for (uint32_t c = 0; c <= w.lastColumn; ++c) {
            if (w.next[c] != w.row) continue;
            CMColumnEntry* entry = CMColumnEntryAt(c, w.sheet);
            CMCellBlock* b = entry ? CMBlockForRow(entry, w.row) : nullptr;
            uint8_t type = b ? CMBlockTypes(b)[b->cachedSlot] : 0;
            if (CMSlotQualifies(type, flags)) {
                if (uint32_t rc = callback(CMAddrMake(c, w.row, w.sheet), CMSlotRecord(b, b->cachedSlot),
                                           type & kCMKindMask, user))
                    return rc;
            }
            // The next row is read from the table again: the callback may have moved the block.
            w.next[c] = NextRow(c, w.sheet, w.row + 1, flags);
        }
        if (StopForInput(flags)) return 1;
    }
}

}  // namespace

uint32_t CMSheetIterate(uint32_t sheet, CMVisitFn callback, void* user, uint32_t rowOrder, uint32_t flags)
{
    SheetWalk& w = gWalk;
    bool resume = (flags & kCMVisitResume) && w.running && w.sheet == sheet && w.rowOrder == (rowOrder != 0);
    if (!resume) {
        w.running = false;
        CMColumnTable* t = CMSheetAt(sheet) ? CMSheetTable(sheet) : nullptr;
        if (!t || t->lastColumn < 0) return 0;
        w = SheetWalk{};
        w.sheet = sheet;
        w.rowOrder = rowOrder != 0;
        w.lastColumn = uint32_t(std::min(t->lastColumn, 255));
        if (w.rowOrder) {
            int32_t lastUsedColumn;
            int32_t lastRow = CMUsedColumnExtent(sheet, &lastUsedColumn);
            if (lastRow < 0) return 0;
            w.lastRow = uint32_t(lastRow);
            for (uint32_t c = 0; c <= w.lastColumn; ++c) w.next[c] = NextRow(c, sheet, 0, flags);
        }
        w.running = true;
    }
    uint32_t rc = w.rowOrder ? WalkRows(callback, user, flags) : WalkColumns(callback, user, flags);
    if (!rc) w.running = false;
    return rc;
}

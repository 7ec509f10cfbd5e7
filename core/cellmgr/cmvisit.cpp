// Visits of the used cells of a column's blocks, of a column upwards and of a range, with the
// conversion of a range to global sheets and a sheet's used extent.
#include "core/cellmgr/cmvisit.h"

#include "core/cellmgr/cmrecalc_internal.h"
#include "core/cellmgr/cmstore_internal.h"
#include "core/system/cmerror.h"

#include <algorithm>

namespace {

// Counted in columns walked by range visits, not in cells, and carried over from one visit to the
// next: four visits of 256 existing columns reach the hook once, during the last of them.
constexpr uint32_t kPollEvery = 1024;
uint32_t gPolls = 0;

struct Visit {
    CMVisitFn callback;
    void* user;
};

uint32_t VisitSlot(CMFlaggedWalk* walk, CMCellBlock* block)
{
    auto* v = static_cast<Visit*>(walk->context);
    uint32_t slot = CMAddrRow(walk->cell) - block->firstRow;
    return v->callback(walk->cell, CMSlotRecord(block, slot), CMBlockTypes(block)[slot] & kCMKindMask,
                       v->user);
}

// The rows first..last of a column through the block walker, which takes a moved block up again.
uint32_t WalkColumn(CMCellAddr origin, uint32_t first, uint32_t last, CMVisitFn callback, void* user,
                    uint32_t flags)
{
    // Lives on this stack frame, which is enough because the walk finishes before the function
    // returns.
    Visit v{callback, user};
    // The mask clears the row bits, so any address in the column will do as origin. Of the flags
    // only the two slot filters are passed on: a deadline or resume flag has no effect on these
    // visits.
    CMFlaggedWalk walk{origin & 0xFFFF0000u,
                       first,
                       last,
                       VisitSlot,
                       flags & (kCMVisitFormulas | kCMVisitAttached),
                       &v,
                       false};
    return CMSheetForEachFlagged(&walk);
}

// Long visits let the message queue be looked at now and then.
void Poll()
{
    if (++gPolls < kPollEvery) return;
    gPolls = 0;
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->peekQueue) h->peekQueue();
}

}  // namespace

uint32_t CMColumnIterateBlocks(const CMColumnEntry* column, CMCellAddr origin, CMVisitFn callback, void* user,
                               uint32_t flags)
{
    // The entry serves only for this early exit; the walk itself finds the blocks through the
    // origin address.
    if (!column || !column->blocks) return 0;
    return WalkColumn(origin, 0, 0xFFFF, callback, user, flags);
}

uint32_t CMColumnVisitUp(CMCellAddr a, uint32_t lowestRow, CMVisitFn callback, void* user)
{
    uint32_t column = CMAddrColumn(a), sheet = CMAddrSheet(a), row = CMAddrRow(a);
    while (row >= lowestRow) {
        // Fetched anew for every cell: a callback may move or free the block.
        CMColumnEntry* entry = CMColumnEntryAt(column, sheet);
        uint32_t at = row;
        CMCellBlock* b = entry ? CMBlockAtOrBefore(entry, &at, lowestRow) : nullptr;
        if (!b) return 0;
        // Signed, because the scan below steps to -1 when slot 0 is unused too. The lower bound is
        // clamped to the block: with firstRow 100, a lowestRow of 40 gives 0 and one of 130 gives
        // 30.
        int64_t slot = int64_t(at) - b->firstRow;
        int64_t low = std::max<int64_t>(int64_t(lowestRow) - b->firstRow, 0);
        while (slot >= low && !(CMBlockTypes(b)[slot] & kCMKindMask)) --slot;
        if (slot >= low) {
            b->cachedSlot = uint32_t(slot);
            at = b->firstRow + uint32_t(slot);
            void* record = CMSlotRecord(b, uint32_t(slot));
            // Nothing reads the block after this call; the walk goes on from the row number alone.
            if (uint32_t rc = callback(CMAddrMake(column, at, sheet), record,
                                       CMBlockTypes(b)[slot] & kCMKindMask, user))
                return rc;
        } else {
            // No used slot here, so the rest of the block is skipped: with firstRow 100 the next
            // search starts at row 99.
            at = b->firstRow;
        }
        // Row 0 has to end the walk here: with lowestRow 0 the unsigned row would wrap and the
        // loop condition would stay true.
        if (at == 0) return 0;
        row = at - 1;
    }
    return 0;
}

uint32_t CMRangeToGlobal(const CMRefRecord* range, CMRefRecord* out)
{
    *out = *range;
    if (range->fileId < 0) return 0;
    int32_t first = CMFileFirstSheet(uint32_t(range->fileId));
    if (first < 0 || CMFileSheetCount(uint32_t(range->fileId)) <= 0) return kCMErrOutOfBounds;
    uint32_t s1 = CMAddrSheet(range->first) + uint32_t(first),
             s2 = CMAddrSheet(range->last) + uint32_t(first);
    // On this failure the output already holds the unconverted copy, still with its file id.
    // Otherwise relative sheet 3 of a file starting at sheet 10 becomes 13.
    if (s1 > 255 || s2 > 255) return kCMErrOutOfBounds;
    out->first = CMAddrMake(CMAddrColumn(range->first), CMAddrRow(range->first), s1);
    out->last = CMAddrMake(CMAddrColumn(range->last), CMAddrRow(range->last), s2);
    out->fileId = -1;
    return 0;
}

uint32_t CMRangeVisit(const CMRefRecord* range, CMVisitFn callback, void* user, uint32_t flags)
{
    CMRefRecord g;
    if (uint32_t rc = CMRangeToGlobal(range, &g)) return rc;
    uint32_t c1 = std::min(CMAddrColumn(g.first), CMAddrColumn(g.last)),
             c2 = std::max(CMAddrColumn(g.first), CMAddrColumn(g.last));
    uint32_t r1 = std::min(CMAddrRow(g.first), CMAddrRow(g.last)),
             r2 = std::max(CMAddrRow(g.first), CMAddrRow(g.last));
    uint32_t s2 = std::max(CMAddrSheet(g.first), CMAddrSheet(g.last));
    // The first sheet number that does not exist ends the visit, while an existing sheet without a
    // table is merely skipped.
    for (uint32_t s = std::min(CMAddrSheet(g.first), CMAddrSheet(g.last)); s <= s2 && CMSheetAt(s); ++s) {
        CMColumnTable* t = CMSheetTable(s);
        if (!t) continue;
        for (uint32_t c = c1; c <= c2 && int32_t(c) <= t->lastColumn; ++c) {
            Poll();
            if (uint32_t rc = WalkColumn(CMAddrMake(c, 0, s), r1, r2, callback, user, flags)) return rc;
            t = CMSheetTable(s);  // a callback may have widened or dropped the table
            // Leaves this sheet only; the visit goes on with the next one.
            if (!t) break;
        }
    }
    return 0;
}

uint32_t CMRefVisit(const CMRefRecord* reference, CMVisitFn callback, void* user, uint32_t flags)
{
    CMRefRecord range;
    if (uint32_t rc = CMRefResolve(reference, &range, 2)) return rc;
    return CMRangeVisit(&range, callback, user, flags);
}

// Columns with highest rows 40, none and 12 give row 40 and last column 2; the two results may
// come from different columns.
int32_t CMColumnTableExtent(const CMColumnTable* t, int32_t* lastColumn)
{
    *lastColumn = -1;
    int32_t lastRow = -1;
    for (int32_t c = 0; t && c <= t->lastColumn; ++c) {
        const CMColumnEntry& column = t->columns[c];
        for (uint32_t i = column.blocks ? column.count : 0; i-- > 0;) {
            const CMCellBlock* b = column.blocks[i];
            if (!b || b->highRow < 0) continue;
            *lastColumn = c;
            lastRow = std::max(lastRow, b->highRow);
            // Blocks are searched from the last one back, so the first with a used row decides for
            // its column.
            break;
        }
    }
    return lastRow;
}

int32_t CMUsedColumnExtent(uint32_t sheet, int32_t* lastColumn)
{
    return CMColumnTableExtent(CMSheetAt(sheet) ? CMSheetTable(sheet) : nullptr, lastColumn);
}

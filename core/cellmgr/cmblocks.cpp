// Blocks of slots in a column: finding, reserving, resizing and freeing them.
#include "core/cellmgr/cmstore_internal.h"

#include "core/system/cmerror.h"
#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

namespace {

// A slot is split over two parallel arrays, an 8-byte payload and a 1-byte type, and both have to
// be copied together. The two blocks must be different, as memcpy does not allow overlap.
void CopySlots(CMCellBlock* to, uint32_t toSlot, CMCellBlock* from, uint32_t fromSlot, uint32_t n)
{
    std::memcpy(CMBlockPayloads(to) + toSlot, CMBlockPayloads(from) + fromSlot, n * sizeof(uint64_t));
    std::memcpy(CMBlockTypes(to) + toSlot, CMBlockTypes(from) + fromSlot, n);
}

}  // namespace

// Each pointer in the column stands for one span of rows, but its block may cover just a part of
// it, so a row can have a span entry and still no slot. On success the row's slot is left in
// cachedSlot.
CMCellBlock* CMBlockForRow(CMColumnEntry* column, uint32_t row)
{
    if (!column || !column->blocks) return nullptr;
    uint32_t index = row >> kCMSpanShift;
    if (index >= column->count) return nullptr;
    CMCellBlock* b = column->blocks[index];
    // The lower bound is tested first, since the unsigned subtraction would wrap for a row above
    // the block.
    if (!b || row < b->firstRow || row - b->firstRow >= b->slotCount) return nullptr;
    b->cachedSlot = row - b->firstRow;
    return b;
}

// Finds the first row from *row on that has a slot and writes it back. With a block on rows 32 to
// 47 of the same span, row 20 becomes 32 with slot 0, and row 35 stays with slot 3. On null *row
// is unchanged.
CMCellBlock* CMBlockAtOrAfter(CMColumnEntry* column, uint32_t* row, uint32_t lastRow)
{
    if (!column || !column->blocks) return nullptr;
    for (uint32_t index = *row >> kCMSpanShift; index < column->count; ++index) {
        CMCellBlock* b = column->blocks[index];
        // The first span is searched from the given row, later ones from their start.
        uint32_t from = index == (*row >> kCMSpanShift) ? *row : index << kCMSpanShift;
        if (from > lastRow) return nullptr;
        if (!b) continue;
        if (from >= b->firstRow && from - b->firstRow < b->slotCount) {
            b->cachedSlot = from - b->firstRow;
            *row = from;
            return b;
        }
        if (b->firstRow > from) {
            if (b->firstRow > lastRow) return nullptr;
            b->cachedSlot = 0;
            *row = b->firstRow;
            return b;
        }
    }
    return nullptr;
}

// The mirror of CMBlockAtOrAfter: with a block on rows 64 to 87, row 100 becomes 87 with slot 23.
// A block that lies wholly after *row is passed over in favour of earlier spans.
CMCellBlock* CMBlockAtOrBefore(CMColumnEntry* column, uint32_t* row, uint32_t firstRow)
{
    if (!column || !column->blocks) return nullptr;
    uint32_t start = *row >> kCMSpanShift;
    if (start >= column->count) start = column->count - 1;
    for (int32_t index = int32_t(start); index >= 0; --index) {
        CMCellBlock* b = column->blocks[index];
        if (!b) continue;
        uint32_t last = b->firstRow + b->slotCount - 1;
        if (*row >= b->firstRow && *row <= last) {
            b->cachedSlot = *row - b->firstRow;
            return b;
        }
        if (last < *row) {
            // Earlier spans lie lower still, so the search can stop here.
            if (last < firstRow) return nullptr;
            b->cachedSlot = b->slotCount - 1;
            *row = last;
            return b;
        }
    }
    return nullptr;
}

// Scans down from the given slot, so the slots after it must already be empty. With firstRow 40, a
// start at slot 7 and the last used type in slot 3, highRow becomes 43. A block with nothing left
// gets -1 and flags its column.
void CMBlockRecomputeHigh(CMColumnEntry* column, CMCellBlock* block, uint32_t slot)
{
    const uint8_t* types = CMBlockTypes(block);
    for (int32_t i = int32_t(slot); i >= 0; --i) {
        if (types[i]) {
            block->highRow = int32_t(block->firstRow) + i;
            return;
        }
    }
    block->highRow = -1;
    column->flags |= kCMColEmptied;
}

// Moves a block into new memory; shift is the number of rows gained in front, negative for rows
// dropped there. Rows 40 to 47 resized to 24 slots with shift 8 start at row 32, with the old
// slots at 8 to 15 and zeros around them. Rows 32 to 47 cut to 8 slots with shift -8 start at row
// 40. Pointers to the old block are no longer valid afterwards.
uint32_t CMBlockResize(uint32_t count, int32_t shift, CMCellBlock** cell)
{
    CMCellBlock* old = *cell;
    TKPoolId pool = CMCurrentPool();
    auto* b = static_cast<CMCellBlock*>(CMPoolAlloc(pool, CMBlockBytes(count)));
    if (!b) return kCMErrOutOfMemory;
    *b = *old;
    b->firstRow = uint32_t(int32_t(old->firstRow) - shift);
    b->slotCount = count;
    b->cachedSlot = 0;
    if (count > old->slotCount) {
        uint32_t front = shift > 0 ? uint32_t(shift) : 0;
        std::memset(CMBlockPayloads(b), 0, count * sizeof(uint64_t));
        std::memset(CMBlockTypes(b), 0, count);
        CopySlots(b, front, old, 0, old->slotCount);
        CMPoolFree(pool, old, CMBlockBytes(old->slotCount));
    } else {
        CopySlots(b, 0, old, uint32_t(-shift), count);
        // Cutting a block can lose slots, so under journalling the old block goes to the undo
        // step. Growing keeps every slot, so there the old block is freed directly.
        uint32_t rc = CMUndoJournalling() ? CMFreeUndoable(old, pool, uint16_t(CMBlockBytes(old->slotCount)))
                                          : (CMPoolFree(pool, old, CMBlockBytes(old->slotCount)), 0u);
        // The column still points to the old block, so dropping the new one restores the state
        // before the call.
        if (rc) {
            CMPoolFree(pool, b, CMBlockBytes(count));
            return rc;
        }
    }
    CMHotForget();
    *cell = b;
    return 0;
}

CMColumnEntry* CMBlockReserve(CMColumnEntry* column, uint32_t columnNumber, uint32_t row, uint32_t count)
{
    CMStoreState& s = CMStore();
    // Blocks start and end on multiples of 8 rows. Row 13 with a count of 4 becomes start 8 and
    // count 16, that is rows 8 to 23. What would pass the end of the span is cut off, so a longer
    // range needs one call per span, as CMRowsReserve makes.
    uint32_t rows = row & ~7u;
    uint32_t index = rows >> kCMSpanShift;
    uint32_t spanEnd = (index << kCMSpanShift) + kCMSpanRows - 1;
    count = (row - rows + count + 7) & ~7u;
    if (rows + count - 1 > spanEnd) count = spanEnd + 1 - rows;
    if (index >= column->count || !column->blocks) {
        if (!CMPointerArrayExtend(column, index >= column->count ? index + 1 : column->count)) return nullptr;
    }
    if (!CMMarkGroupWiden(CMCurrentTable(), columnNumber, rows, count)) return nullptr;
    // Taken after the pointer array has been extended, since that call sets up the array this
    // reference points into.
    CMCellBlock*& cell = column->blocks[index];
    if (!cell) {
        auto* b = static_cast<CMCellBlock*>(CMHeapAlloc(CMCurrentPool(), CMBlockBytes(count)));
        if (!b) return nullptr;
        *b = {rows, count, spanEnd, kCMSpanRows, 0, -1};
        cell = b;
        column->flags |= kCMColHasBlocks | kCMColEmptied;
    } else {
        uint32_t oldEnd = cell->firstRow + cell->slotCount;
        // A span has a single block, so the new range is joined with the old one, including any
        // rows between them: rows 8 to 15 plus a request for 32 to 39 give one block from 8 to 39.
        uint32_t first = rows < cell->firstRow ? rows : cell->firstRow;
        uint32_t end = rows + count > oldEnd ? rows + count : oldEnd;
        if (first == cell->firstRow && end == oldEnd) return column;
        // A block that grows at an edge at least doubles there, so that filling a span row by
        // row copies each slot a few times only; compaction trims what stays unused.
        uint32_t spanStart = index << kCMSpanShift;
        // A block on rows 8 to 39 asked to reach row 47 gets an end of 72 instead of 48, unless
        // the span ends earlier.
        if (end > oldEnd && end < oldEnd + cell->slotCount) end = oldEnd + cell->slotCount;
        if (end > spanEnd + 1) end = spanEnd + 1;
        // The same at the front: a block of 16 slots from row 64 asked to begin at 56 begins at
        // 48, or at the span's start if that is nearer.
        if (first < cell->firstRow && cell->firstRow - first < cell->slotCount)
            first =
                cell->firstRow - spanStart > cell->slotCount ? cell->firstRow - cell->slotCount : spanStart;
        if (CMBlockResize(end - first, int32_t(cell->firstRow - first), &cell)) return nullptr;
        column->flags |= kCMColChanged;
        if (!s.alt) s.layoutMoved = true;
    }
    CMCompactRaise();
    return column;
}

// Walks the range block by block and fills the gaps. With no blocks and a span that goes past row
// 31, rows 10 to 30 start at 8, reserve 8 to 31 and continue at 32, which ends the loop. A failure
// returns null without writing lastBlock, but blocks reserved before it remain.
CMColumnEntry* CMRowsReserve(CMColumnEntry* column, uint32_t columnNumber, uint32_t firstRow,
                             uint32_t lastRow, CMCellBlock** lastBlock)
{
    uint32_t current = firstRow & ~7u;
    CMCellBlock* reached = nullptr;
    while (current <= lastRow) {
        uint32_t at = current;
        CMCellBlock* b = CMBlockAtOrAfter(column, &at, lastRow);
        uint32_t spanEnd = (current | (kCMSpanRows - 1));
        if (!b || at != current) {
            // When a block lies further on, the gap is filled up to the end of the current span.
            uint32_t end = b ? spanEnd : (lastRow < spanEnd ? lastRow : spanEnd);
            column = CMBlockReserve(column, columnNumber, current, end - current + 1);
            if (!column) return nullptr;
        }
        reached = CMBlockForRow(column, current);
        if (!reached) return nullptr;
        current = reached->firstRow + reached->slotCount;
    }
    if (lastBlock) *lastBlock = reached;
    return column;
}

// Frees the block alone; records that its payloads refer to are not released here, unlike in
// CMBlockRelease.
uint32_t CMBlockFree(CMColumnEntry* column, uint32_t columnNumber, uint32_t index)
{
    CMStoreState& s = CMStore();
    CMCellBlock* b = column->blocks[index];
    TKPoolId pool = CMCurrentPool();
    if (!s.alt) s.layoutMoved = true;
    if (CMUndoJournalling()) {
        CMBlockUndo u{uint8_t(CMGlobalSheet(uint32_t(s.curSheet))), uint8_t(columnNumber), index, b, pool};
        uint32_t rc = CMSaveUndoBytes(23, &u, sizeof u);
        if (!rc) {
            rc = CMFreeUndoable(b, pool, uint16_t(CMBlockBytes(b->slotCount)));
            // Without the block's memory in the undo step its record would point to a block the
            // column still uses, so the record is taken back.
            if (rc) CMUndoDropLast();
        }
        if (rc) return rc;
    } else {
        CMPoolFree(pool, b, CMBlockBytes(b->slotCount));
    }
    // Cleared once journalling has succeeded, so on an error the column keeps its block.
    column->blocks[index] = nullptr;
    CMHotForget();
    return 0;
}

uint32_t CMBlockFreeAt(CMColumnEntry* column, uint32_t columnNumber, uint32_t index)
{
    uint32_t rc = CMBlockFree(column, columnNumber, index);
    if (rc) column->flags |= kCMColEmptied;
    return rc;
}

void CMBlockRelease(CMCellBlock* block, TKPoolId pool, uint32_t flags)
{
    block->cachedSlot = 0;
    const uint8_t* types = CMBlockTypes(block);
    // With flag 0x100 neither the records nor the block are freed; just the cached slot is reset.
    if (!(flags & 0x100)) {
        for (uint32_t i = 0; i < block->slotCount; ++i)
            CMRecordFree(types[i] & kCMKindMask, CMBlockPayloads(block)[i]);
        CMPoolFree(pool, block, CMBlockBytes(block->slotCount));
    }
}

// Releases from the inside out: blocks, pointer arrays, marks, groups, columns and last the table,
// because its pool and lastColumn are needed until then.
void CMColumnTableRelease(CMSheetEntry* entry, uint32_t flags)
{
    CMColumnTable* t = entry->columns;
    if (!t) return;
    CMHotForget();
    for (int32_t c = 0; c <= t->lastColumn; ++c) {
        CMColumnEntry& col = t->columns[c];
        if (!col.blocks) continue;
        for (uint32_t i = 0; i < col.count; ++i)
            if (col.blocks[i]) CMBlockRelease(col.blocks[i], t->pool, flags);
        if (!(flags & 0x100)) CMPoolFree(t->pool, col.blocks, col.count * sizeof(CMCellBlock*));
    }
    if (flags & 0x100) return;
    // One mark group serves 8 columns, so a lastColumn of 15 gives 2 groups; a group with a
    // rowCount of 0 has no marks to free.
    for (int32_t g = 0; g < (t->lastColumn + 1) / 8; ++g)
        if (t->groups[g].rowCount) CMPoolFree(t->pool, t->groups[g].marks, t->groups[g].rowCount);
    CMPoolFree(t->pool, t->groups, uint32_t((t->lastColumn + 1) / 8 * sizeof(CMMarkGroup)));
    CMPoolFree(t->pool, t->columns, uint32_t((t->lastColumn + 1) * sizeof(CMColumnEntry)));
    CMPoolFree(t->pool, t, sizeof(CMColumnTable));
}

// Searching the store: next and previous used cells, edges and the last used sheet.
#include "core/cellmgr/cmstore_internal.h"

namespace {

// Answers position questions about the cell store: the next or previous used cell in a column or
// row, the next empty one, the used columns and sheets, and the edge that a navigation step lands
// on. Searches down a column go through SeekDown, which takes the test for a match and leaves the
// found slot in the block's cachedSlot, where callers pick up the record and type. CMNavigateEdge
// builds on the column searches for down and up, and probes single cells for the other directions.
// Sheet numbers are relative to the store's current window, not to the whole table.
constexpr uint32_t kLastRow = 65535;
constexpr uint32_t kLastColumn = 255;

// The first slot at or below *row whose type byte passes the test; *row is moved to it.
template <typename Test>
CMCellBlock* SeekDown(CMColumnEntry* column, uint32_t* row, Test test)
{
    // A local row does the stepping, so *row keeps its value when nothing is found.
    uint32_t at = *row;
    while (CMCellBlock* b = CMBlockAtOrAfter(column, &at, kLastRow)) {
        const uint8_t* types = CMBlockTypes(b);
        // The block lookup has set cachedSlot to the slot to start from, so slots above the
        // requested row are not tested.
        for (uint32_t i = b->cachedSlot; i < b->slotCount; ++i) {
            if (test(types[i])) {
                b->cachedSlot = i;
                *row = b->firstRow + i;
                return b;
            }
        }
        // Continues after the block's whole span, which skips the rest of its rows in one step.
        at = b->spanEnd + 1;
        if (at > kLastRow) break;
    }
    return nullptr;
}

// Tests the whole type byte, so a cell with no kind bits but some other bit set counts as used.
bool Used(CMCellAddr a) { return CMCellTypeByte(a) != 0; }

struct Limits {
    uint32_t low, high;
};

// The range of the component that the direction moves: columns, rows or the file's sheets.
Limits LimitsOf(CMCellAddr a, uint32_t direction)
{
    // 1 and 3 move by column, 2 and 4 by row, and other values by sheet.
    if (direction == 1 || direction == 3) return {0, kLastColumn};
    if (direction == 2 || direction == 4) return {0, kLastRow};
    CMStoreState& s = CMStore();
    // Addresses count sheets from the window while the file routines count from the table, so this
    // offset converts both ways. With the window at table sheet 5, a file on sheets 5 to 7 gives
    // the limits 0 to 2.
    uint32_t offset = uint32_t(s.window - s.table);
    int32_t file = CMSheetFileIndex(offset + CMAddrSheet(a));
    // A sheet without a file gets a range of itself alone, so a sheet move from it stays put.
    if (file < 0) return {CMAddrSheet(a), CMAddrSheet(a)};
    int32_t first = CMFileFirstSheet(uint32_t(file)) - int32_t(offset);
    int32_t last = CMFileLastSheet(uint32_t(file)) - int32_t(offset);
    return {uint32_t(first < 0 ? 0 : first), uint32_t(last < 0 ? 0 : last)};
}

uint32_t Component(CMCellAddr a, uint32_t direction)
{
    if (direction == 1 || direction == 3) return CMAddrColumn(a);
    if (direction == 2 || direction == 4) return CMAddrRow(a);
    return CMAddrSheet(a);
}

CMCellAddr WithComponent(CMCellAddr a, uint32_t direction, uint32_t value)
{
    if (direction == 1 || direction == 3) return CMAddrMake(value, CMAddrRow(a), CMAddrSheet(a));
    if (direction == 2 || direction == 4) return CMAddrMake(CMAddrColumn(a), value, CMAddrSheet(a));
    return CMAddrMake(CMAddrColumn(a), CMAddrRow(a), value);
}

// Down, right and 8 raise the component; the others lower it.
bool Forward(uint32_t direction) { return direction == 2 || direction == 3 || direction == 8; }

}  // namespace

CMCellBlock* CMNextUsedInColumn(CMColumnEntry* column, uint32_t* row)
{
    return SeekDown(column, row, [](uint8_t t) { return t != 0; });
}

// Finds the first used cell at or below the cursor, the cursor's own cell included, and moves the
// cursor there. With whole zero, only the kind bits count and are returned. On 0 the cursor is
// unchanged and *record is null.
uint8_t CMCursorNextUsed(CMCellAddr* cursor, void** record, uint32_t whole)
{
    *record = nullptr;
    CMColumnEntry* column = CMColumnFor(*cursor);
    if (!column) return 0;
    uint32_t row = CMAddrRow(*cursor);
    CMCellBlock* b = whole ? SeekDown(column, &row, [](uint8_t t) { return t != 0; })
                           : SeekDown(column, &row, [](uint8_t t) { return (t & kCMKindMask) != 0; });
    if (!b) return 0;
    *cursor = (*cursor & 0xFFFF0000u) | row;
    *record = CMSlotRecord(b, b->cachedSlot);
    uint8_t type = CMBlockTypes(b)[b->cachedSlot];
    return whole ? type : uint8_t(type & kCMKindMask);
}

// Flag 1 looks for an empty cell and outranks the rest. Flags 0x40 and 0x800 select by kind, and
// flag 4 with either of them accepts formulas only. The cursor moves only when 1 is returned.
uint32_t CMCursorSeek(CMCellAddr* cursor, uint32_t flags)
{
    CMColumnEntry* column = CMColumnFor(*cursor);
    uint32_t row = CMAddrRow(*cursor);
    bool formulas = flags & 4;
    if (flags & 1) {
        // A row in a gap, or just past a block, is empty.
        for (;;) {
            CMCellBlock* b = column ? CMBlockForRow(column, row) : nullptr;
            if (!b) break;
            const uint8_t* types = CMBlockTypes(b);
            uint32_t i = b->cachedSlot;
            while (i < b->slotCount && types[i]) ++i;
            // If each slot from here on is used, this is the row after the block, and the loop
            // looks it up again because another block may follow directly. A block at row 10 with
            // 5 slots, all used, gives row 15.
            row = b->firstRow + i;
            if (i < b->slotCount || row > kLastRow) break;
        }
        // The used run reaches the last row, so there is no empty cell to report.
        if (row > kLastRow) return 0;
        *cursor = (*cursor & 0xFFFF0000u) | row;
        return 1;
    }
    if (!(flags & (0x40 | 0x800))) {
        void* record;
        // flags doubles as the whole argument: zero tests the kind bits, anything else the full
        // type byte.
        return CMCursorNextUsed(cursor, &record, flags) ? 1 : 0;
    }
    if (!column) return 0;
    bool notLabel = flags & 0x800;
    CMCellBlock* b = SeekDown(column, &row, [&](uint8_t t) {
        uint8_t k = t & kCMKindMask;
        if (formulas) return k == kCMKindFormula;
        return notLabel ? k != 0 && k != kCMKindLabel : k != 0;
    });
    if (!b) return 0;
    *cursor = (*cursor & 0xFFFF0000u) | row;
    return 1;
}

// Starts one column right of the cursor, unlike the column search, so repeated calls advance
// without the caller stepping.
uint8_t CMNextUsedInRow(CMCellAddr* cursor, uint32_t lastColumn, void** record)
{
    *record = nullptr;
    uint32_t sheet = CMAddrSheet(*cursor), row = CMAddrRow(*cursor);
    for (uint32_t c = CMAddrColumn(*cursor) + 1; c <= lastColumn && c <= kLastColumn; ++c) {
        CMCellBlock* b = CMBlockForRow(CMColumnEntryAt(c, sheet), row);
        if (b && CMBlockTypes(b)[b->cachedSlot]) {
            *cursor = CMAddrMake(c, row, sheet);
            *record = CMSlotRecord(b, b->cachedSlot);
            return CMBlockTypes(b)[b->cachedSlot];
        }
    }
    return 0;
}

uint8_t CMPrevUsedInRow(CMCellAddr* cursor, void** record)
{
    *record = nullptr;
    uint32_t sheet = CMAddrSheet(*cursor), row = CMAddrRow(*cursor);
    // The counter is signed so that the loop can end by passing below column 0.
    for (int32_t c = int32_t(CMAddrColumn(*cursor)) - 1; c >= 0; --c) {
        CMCellBlock* b = CMBlockForRow(CMColumnEntryAt(uint32_t(c), sheet), row);
        if (b && CMBlockTypes(b)[b->cachedSlot]) {
            *cursor = CMAddrMake(uint32_t(c), row, sheet);
            *record = CMSlotRecord(b, b->cachedSlot);
            return CMBlockTypes(b)[b->cachedSlot];
        }
    }
    return 0;
}

// Starts at *column itself and goes by the block flag without reading type bytes, so the caller
// still has to search the cells.
CMColumnEntry* CMNextUsedColumn(uint32_t* column, uint32_t bound, uint32_t sheet)
{
    CMColumnTable* t = CMSheetTable(sheet);
    if (!t) return nullptr;
    for (uint32_t c = *column; int32_t(c) <= t->lastColumn && c <= bound; ++c) {
        if (t->columns[c].flags & kCMColHasBlocks) {
            *column = c;
            return &t->columns[c];
        }
    }
    return nullptr;
}

CMColumnEntry* CMPrevUsedColumn(uint32_t* column, uint32_t bound, uint32_t sheet)
{
    CMColumnTable* t = CMSheetTable(sheet);
    if (!t) return nullptr;
    // Starting past the sheet's last column is allowed; the start is pulled back so that the index
    // stays inside the table.
    int32_t c = int32_t(*column) > t->lastColumn ? t->lastColumn : int32_t(*column);
    for (; c >= int32_t(bound) && c >= 0; --c) {
        if (t->columns[c].flags & kCMColHasBlocks) {
            *column = uint32_t(c);
            return &t->columns[c];
        }
    }
    return nullptr;
}

int32_t CMLastUsedSheet()
{
    CMStoreState& s = CMStore();
    for (int32_t sheet = s.windowLast; sheet >= 0; --sheet)
        if (s.window[sheet].columns) return sheet;
    return -1;
}

// Looks strictly above a: mode 0 gives the nearest used row, any other mode the nearest empty one,
// and -1 means none.
int32_t CMRowBoundary(CMCellAddr a, uint32_t mode)
{
    CMColumnEntry* column = CMColumnFor(a);
    int32_t row = int32_t(CMAddrRow(a)) - 1;
    while (row >= 0) {
        uint32_t at = uint32_t(row);
        CMCellBlock* b = mode ? CMBlockForRow(column, at) : CMBlockAtOrBefore(column, &at, 0);
        // No block means opposite things: for the empty search this row is the answer, for the
        // used search nothing is left above.
        if (!b) return mode ? row : -1;
        const uint8_t* types = CMBlockTypes(b);
        for (int32_t i = int32_t(b->cachedSlot); i >= 0; --i)
            if ((types[i] != 0) != (mode != 0)) return int32_t(b->firstRow) + i;
        row = int32_t(b->firstRow) - 1;
    }
    return -1;
}

CMCellAddr CMNavigateEdge(CMCellAddr a, uint32_t direction)
{
    Limits lim = LimitsOf(a, direction);
    bool forward = Forward(direction);
    uint32_t at = Component(a, direction);
    uint32_t limit = forward ? lim.high : lim.low;
    // Returning at the limit also keeps the one-cell step below inside the range.
    if (at == limit) return a;
    CMCellAddr start = a;
    bool neighbourUsed = false;
    if (Used(a)) {
        start = WithComponent(a, direction, forward ? at + 1 : at - 1);
        neighbourUsed = Used(start);
    }
    if (direction == 2) {
        CMCellAddr cursor = start;
        // The row is the low part of the address, so subtracting 1 goes up one row. With rows 3 to
        // 7 used, starting at 3, the seek finds row 8 empty and the result is 7.
        if (neighbourUsed) return CMCursorSeek(&cursor, 1) ? cursor - 1 : WithComponent(a, 2, kLastRow);
        void* record;
        return CMCursorNextUsed(&cursor, &record, 1) ? cursor : WithComponent(a, 2, kLastRow);
    }
    if (direction == 4) {
        int32_t row = CMRowBoundary(start, neighbourUsed ? 1 : 0);
        // The boundary is the empty row above the run, so the run starts one below it; -1 gives
        // row 0.
        if (neighbourUsed) return WithComponent(a, 4, uint32_t(row + 1));
        return WithComponent(a, 4, row < 0 ? 0 : uint32_t(row));
    }
    // Left, right and the sheet directions go cell by cell.
    uint32_t c = Component(start, direction);
    if (neighbourUsed) {
        while (c != limit && Used(WithComponent(a, direction, forward ? c + 1 : c - 1)))
            c = forward ? c + 1 : c - 1;
        return WithComponent(a, direction, c);
    }
    // An empty starting cell needs no test of its own, so the scan begins beside it.
    if (start == a) c = forward ? c + 1 : c - 1;
    for (;; c = forward ? c + 1 : c - 1) {
        if (Used(WithComponent(a, direction, c))) return WithComponent(a, direction, c);
        // Tested after the cell itself, so a used cell at the limit is still examined; an empty
        // limit is the result when nothing is used.
        if (c == limit) return WithComponent(a, direction, limit);
    }
}

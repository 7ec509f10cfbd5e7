// Moving within a selected range: the keys that end an entry step the cell pointer through the
// range's shown cells (wrapping at its edges and on to its next sheet), or in a protected sheet
// through the cells that may be changed; whether all rows or columns of a range are hidden; and
// the block of data around a cell (found next to it and grown to the table's edges).
#pragma once

#include <cstdint>

class TDcRange;

// Movement codes the worksheet view hands on: forward across a row (the others backward),
// down or up a column, and in the protected-sheet mode to the next or the previous sheet.
enum : uint16_t {
    kSHRangeStepAcross = 0x21,  // forward, column first
    kSHRangeStepUp = 0x22,  // backward, row first
    kSHRangeStepDown = 0x23,  // forward, row first
    kSHRangeStepNextSheet = 0x26,
    kSHRangeStepPrevSheet = 0x27,
};
// The mode of the protected-sheet movement (only cells that may be changed); any other mode
// steps over the shown cells.
inline constexpr uint16_t kSHRangeMoveProtected = 6;
// What SHStepInRange steps, and its directions.
enum : uint16_t { kSHStepRow = 0, kSHStepColumn = 2, kSHStepSheet = 4 };
enum : uint16_t { kSHStepForward = 1, kSHStepBackward = 3 };
// Axes of SHNextEligibleCell: down the columns, across the rows, over the sheets.
enum : uint16_t { kSHAxisRows = 5, kSHAxisColumns = 7, kSHAxisSheets = 9 };
// Results of SHMoveInRange: no movement (one cell), the row or column step ended the movement,
// the row step failed, the column step failed, the sheet changed (or no sheet was found); and
// of SHNextEligibleCell: the same sheet or another one.
enum : uint8_t {
    kSHMovedNone = 0,
    kSHMovedFirst = 1,
    kSHMovedRowFailed = 2,
    kSHMovedColumnFailed = 3,
    kSHMovedSheet = 4,
};

// SHMoveInRange: the cell {column, row, sheet} moved within the range by the movement code in
// the mode; a range of one cell on one sheet leaves it (0). A range without a shown cell leaves
// the cell where it was and answers 4.
uint8_t SHMoveInRange(TDcRange* range, uint16_t code, uint16_t cell[3], uint16_t mode);
// SHStepInRange: one step of the cell's row, column or sheet over the shown lines within the
// range's bounds; a step past the bounds (or that finds no line) wraps to the other bound and
// fails. Non-zero when the step stayed within the bounds.
uint32_t SHStepInRange(TDcRange* range, uint16_t kind, uint16_t direction, uint16_t cell[3]);
// SHNextEligibleCell: the next cell of the range along the axis that is not protected (down a
// column and on to the next column, across a row and on to the next row, or the same cell on
// the next sheet), wrapping at the range's edges and over its sheets: 1 on the cell's sheet,
// 4 on another (or when no cell of the range qualifies, the cell unchanged).
uint8_t SHNextEligibleCell(TDcRange* range, uint16_t cell[3], uint16_t direction, uint16_t axis);
// 1 when every row (column) of the range is hidden on every sheet of the range.
uint32_t SHRangeAllRowsHidden(TDcRange* range);
uint32_t SHRangeAllColumnsHidden(TDcRange* range);
// SHTableFindCell: 1 with the cell moved onto the first non-blank of the cell itself, the cells
// above, below, left and right of it (within the worksheet's bounds); 0 with it unchanged.
uint32_t SHTableFindCell(TDcRange* range, uint16_t cell[3]);
// SHTableGrow: the block {first column, row, sheet, last column, row, sheet} widened to the
// table's edges: each edge walks outwards over non-blank cells and over single blank cells.
void SHTableGrow(TDcRange* range, uint16_t block[6]);
// The look-ahead of the table growth: a walk crosses growth - 1 blank cells.
inline constexpr uint32_t kSHTableGrowth = 2;
// SHTableWalk: one edge walked from the line `from` towards the worksheet's first (backward) or
// last row (rows) or column, along the column or row `fixed` of the sheet: a non-blank cell
// extends it, a blank one ends the walk unless a non-blank cell lies within growth - 1 cells
// beyond it; the new edge.
uint16_t SHTableWalk(TDcRange* range, uint16_t sheet, uint16_t fixed, uint16_t from, bool rows, bool backward,
                     uint32_t growth);

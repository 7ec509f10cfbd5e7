// Cell-pointer movement on a worksheet: a position {column, row, sheet} moved by a movement
// code and a count over visible columns, rows and sheets within the bounds of the sheet's view
// (the whole sheet without one), jumps to the edges of data, and the current region: the
// block of non-blank cells around a cell.
#pragma once

#include <cstdint>

class SHcMVDS;
struct SHCellRange;

// Movement codes.
enum : uint32_t {
    kSHMoveLeft = 0,
    kSHMoveRight = 1,
    kSHMoveUp = 2,
    kSHMoveDown = 3,
    kSHMoveHome = 4,
    kSHMoveFirstSheet = 5,
    kSHMoveNextSheet = 6,
    kSHMovePrevSheet = 7,
    kSHMovePageLeft = 8,
    kSHMovePageRight = 9,
    kSHMovePageUp = 10,
    kSHMovePageDown = 11,
    kSHMoveEndLeft = 16,
    kSHMoveEndRight = 17,
    kSHMoveEndUp = 18,
    kSHMoveEndDown = 19,
    kSHMoveEndOfData = 20,
    kSHMoveEndOfFile = 21,
    kSHMoveNextDataSheet = 22,
    kSHMovePrevDataSheet = 23,
};
// Directions of the data-edge search.
enum : uint32_t {
    kSHEdgeLeft = 1,
    kSHEdgeDown = 2,
    kSHEdgeRight = 3,
    kSHEdgeUp = 4,
    kSHEdgePrevSheet = 6,
    kSHEdgeNextSheet = 8,
    kSHEdgeFileEnd = 9,
    kSHEdgeDataEnd = 11,
};

// Moves the position by the code count times; returns the steps not made.
uint32_t SHMoveCell(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t* sheet, uint32_t code,
                    uint32_t count);
// The block of non-blank cells around {column, row} of the current sheet: false for a blank cell.
bool SHCurrentRegion(SHcMVDS* ws, uint32_t column, uint32_t row, SHCellRange* out);
// Where the run of data from a cell ends in a direction (cells of the worksheet's document).
void SHDataEdge(SHcMVDS* ws, uint32_t* column, uint32_t* row, uint32_t* sheet, uint32_t direction);
// The cell's kind in the cell store (0 blank).
uint32_t SHCellKind(SHcMVDS* ws, uint32_t column, uint32_t row, uint32_t sheet);

// SHSnapToVisibleCell: a hidden column (row) of the current sheet becomes the nearest visible
// one after it, else before it; true when the cell moved.
bool SHSnapToVisibleCell(SHcMVDS* ws, uint32_t* column, uint32_t* row);
// SHSetCursorCell: the cell pointer becomes the one cell (undoable).
void SHSetCursorCell(SHcMVDS* ws, uint32_t column, uint32_t row);
// The cell pointer kept on a visible cell after a hide.
void SHKeepCursorVisible(SHcMVDS* ws);

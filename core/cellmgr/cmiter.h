// Range iterators: one small record that walks the cells of a range down each column, then
// across the columns, then across the sheets, optionally passing over blank cells. The store
// cannot reach the evaluator stack, so with the push switch an iterator describes each cell it
// delivers (`view`) and the formula engine pushes it. Global sheets, the whole sheet table in
// force. User-interface thread only.
#pragma once

#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

inline constexpr uint32_t kCMIterSkipBlanks = 0x10;
inline constexpr uint32_t kCMIterAttributeCells = 0x1000;  // a slot with only flags counts when skipping

struct CMRangeIter {
    uint32_t done;  // non-zero once past the range
    uint32_t skipBlanks;  // blank cells are passed over
    uint32_t push;  // each delivered cell is described in `view`
    uint32_t attributeCells;  // kCMIterAttributeCells given at start
    CMCellAddr current;  // the cell the last step delivered
    CMCellAddr next;  // the cell the next step delivers
    CMCellAddr first, last;  // the corners
    uint8_t type;  // type byte of the cell the last fetching step found, 0 for none
    CMCellView view;  // with push: the delivered cell as the evaluator reads it
};

// Starts a walk of a reference with flags kCMIterSkipBlanks and kCMIterAttributeCells: 1, or 0
// when it cannot be resolved (the code kept for CMRangeIterLastError).
uint32_t CMRangeIterInit(const CMRefRecord* reference, uint32_t flags, uint32_t push, CMRangeIter* it);
uint32_t CMRangeIterLastError();  // the code of the last reference an iterator could not start on
void* CMRangeIterCellRecord();  // the record found by the last fetching step (the store's current cell)
uint32_t CMRangeIterNext(CMRangeIter* it);  // 1 with a cell in current, 0 when done
uint32_t CMRangeIterNextInRow(CMRangeIter* it);  // as Next, along the current row only
uint32_t CMRangeIterNextInCol(CMRangeIter* it);  // as Next, down the current column only; never skips
uint32_t CMRangeIterStepRow(CMRangeIter* it);  // first column, next row; 0 and done past the last row
uint32_t CMRangeIterStepCol(CMRangeIter* it);  // first row, next column; 0 and done past the last column
uint32_t CMRangeIterStepSheet(CMRangeIter* it);  // first row and column, next sheet; 0 and done past it
void CMRangeIterRewindCol(CMRangeIter* it);  // back to the first column, done cleared
void CMRangeIterRewindRow(CMRangeIter* it);  // back to the first row, done cleared
// A walk without skipping over n columns from the reference's first corner, from its row down
// to row 65535 of its sheet: 1, or 0 when the reference fails or the last column would pass 255.
uint32_t CMRangeIterInitStrip(const CMRefRecord* reference, uint32_t columns, CMRangeIter* it);
// Calls back with each delivered cell and its record; the first non-zero answer stops the walk
// and is returned; 0x800cc111 when the reference cannot be resolved.
using CMRangeCellFn = uint32_t (*)(CMCellAddr address, void* record, void* user);
uint32_t CMRangeForEachCell(const CMRefRecord* reference, uint32_t flags, uint32_t push,
                            CMRangeCellFn callback, void* user);
// The used cells of a range of global sheets, sheet by sheet and column by column, each sheet
// clipped to its columns; flag 4 formulas only, 0x1000 slots with only flags too. Calls back
// with each cell and its record; the first non-zero answer stops the walk and is returned.
uint32_t CMRangeWalkUsed(CMCellAddr first, CMCellAddr last, uint32_t flags, CMRangeCellFn callback,
                         void* user);

// The walk of a range's cells behind the @functions that take ranges. The recalculation's cell
// marks are the store's (CMCellMarkSet, CMCellMarkTest, CMRangeMark, CMCellMarksClear).
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// Walks the cells of a resolved range sheet by sheet, column by column, row by row, pushing
// each delivered value and running the callback, which pops it. Mode 0 delivers absent cells as
// blanks, 2048 numbers only, 16 (the default) stored values. The values delivered.
using FMRangeVisit = void (*)();
uint32_t FMRangeWalk(const CMRefRecord* range, uint32_t mode, FMRangeVisit visit);
// One stored cell of the walk: pushed and handed to the callback unless the mode is numbers only
// and the cell holds text or a formula without a value; 1 when delivered.
uint32_t CMAggregateCell(const CMCellView& v, CMCellAddr a, uint32_t mode, FMRangeVisit visit);
// The absent rows from..to of the column at base: in mode 0 a blank for each, pushed and handed
// to the callback; the blanks delivered.
uint32_t CMAggregateBlanks(CMCellAddr base, uint32_t from, uint32_t to, uint32_t mode, FMRangeVisit visit);

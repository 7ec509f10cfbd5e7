// The walk of a range's cells behind the @functions that take ranges. The recalculation's cell
// marks are the store's (CMCellMarkSet, CMCellMarkTest, CMRangeMark, CMCellMarksClear).
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// Walks the cells of a resolved range sheet by sheet, column by column, row by row, pushing
// each delivered value and running the callback, which pops it. Mode 0 delivers absent cells as
// blanks, 2048 numbers only, 16 (the default) stored values. The values delivered.
using FMRangeVisit = void (*)();
uint32_t FMRangeWalk(const CMRefRecord* range, uint32_t mode, FMRangeVisit visit);

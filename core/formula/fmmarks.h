// Cell marks of the recalculation (set, tested and cleared through the store's mark bytes)
// and the walk of a range's cells behind the @functions that take ranges.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

uint32_t CMMarkCell(CMCellAddr a);       // the cell's mark bit within its byte
uint32_t CMIsCellMarked(CMCellAddr a);   // 1 when marked (the marked range's first cell counts)
void CMMarkRange(CMCellAddr first, CMCellAddr last);
void CMClearMarks();

// Walks the cells of a resolved range sheet by sheet, column by column, row by row, pushing
// each delivered value and running the callback, which pops it. Mode 0 delivers absent cells as
// blanks, 2048 numbers only, 16 (the default) stored values. The values delivered.
using FMRangeVisit = void (*)();
uint32_t FMRangeWalk(const CMRefRecord* range, uint32_t mode, FMRangeVisit visit);

// What the lookup and search bodies share: the index of lines of cells that answers their
// searches while the cells stay as they are.
#pragma once

#include "core/atfunc/atcell.h"

#include <cstdint>

// A line of cells: one column or one row of one sheet, first to last. Within one evaluation
// epoch (fminterp.h) the first search of a line reads it cell by cell; the second builds the
// line's index, which answers every later search of that epoch. Lines that hold formulas are
// never indexed, since their values change during a recalculation pass.
struct ATLine;
ATLine* ATLineIndex(CMCellAddr first, CMCellAddr last);  // null: read the cells
uint32_t ATLineLength(const ATLine* line);
const ATCell& ATLineCell(const ATLine* line, uint32_t i);
int32_t ATLineFirstErr(const ATLine* line);  // the first ERR cell, -1 for none
// The first number or blank cell equal to x, -1 for none.
int32_t ATLineFindNumber(const ATLine* line, double x);
// The first number or blank cell not less than x (equal as ATCompareNumbers says), -1 for none.
int32_t ATLineFirstNotLess(const ATLine* line, double x);
// The first text cell equal to text under the mode of ATCompareTexts, -1 for none.
int32_t ATLineFindText(ATLine* line, const char* text, uint32_t mode);

// What the lookup and search bodies share: a cell's value as they compare it, and the index of
// lines of cells that answers their searches while the cells stay as they are.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmstack.h"

#include <cstdint>

// A cell as the searches see it: kind kFMTagNumber, kFMTagBlank (number 0), kFMTagString (text),
// kFMTagErr or kFMTagNA.
struct ATCell {
    uint8_t kind;
    double number;
    const char* text;
};
ATCell ATCellOf(const CMCellView& view);
ATCell ATCellAt(CMCellAddr a);
inline bool ATIsNumeric(const ATCell& c) { return c.kind == kFMTagNumber || c.kind == kFMTagBlank; }
inline bool ATIsText(const ATCell& c) { return c.kind == kFMTagString; }
// The sign of a - b, numbers that differ by about 2^-52 relative counting as equal.
int ATCompareNumbers(double a, double b);
// The sign of text a against text b: mode 0 the collation's primary level, mode 1 with its
// secondary level on ties.
int ATCompareTexts(const char* a, const char* b, uint32_t mode);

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
void ATLineIndexClear();  // forgets every line

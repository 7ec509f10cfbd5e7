// Cells as the searching and matching bodies compare them: a cell's value read from the store
// without the value stack, and the stack's comparisons of numbers and texts.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmevalcell.h"
#include "core/formula/fmstack.h"

#include <cstdint>

// A cell as the searches and criteria see it: kind kFMTagNumber, kFMTagBlank (number 0), kFMTagString (text),
// kFMTagErr or kFMTagNA.
struct ATCell {
    uint8_t kind;
    double number;
    const char* text;  // the store's: valid until the cell changes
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

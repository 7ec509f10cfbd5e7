// What the regression, the paired-range statistics and the tests share: range arguments, two
// ranges walked position by position and the moments of their pairs.
#pragma once

#include "core/atfunc/atcell.h"
#include "core/atfunc/atcriteria.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

// The reference of the range argument at depth, or null when it is no range.
const CMRefRecord* ATRangeArg(uint32_t depth);
// The range argument at depth resolved, a file that is not loaded refused: false when it is no
// range or does not resolve.
bool ATResolvedRangeArg(uint32_t depth, CMRefRecord* out);

// Walks two references of the same number of cells position by position, each in its own order
// (down the rows, then the next column, then the next sheet), calling step with each pair; false
// when either cannot be resolved or their cell counts differ.
bool ATWalkPositions(const CMRefRecord* first, const CMRefRecord* second, ATPairStep step, void* context);

// The pairs of two ranges, positions where either cell is blank left out: their count, means and
// the sums of products of their deviations from the means (d = x - y for the differences).
struct ATPairMoments {
    uint32_t n;
    long double mx, my, sxx, syy, sxy, sdd;
};
// The moments of the pairs of first (x) and second (y): 0, else the result that takes their
// place: ERR when a range cannot be walked or holds ERR, NA when it holds NA, and with
// blanksPaired ERR where only one cell of a position is blank.
double AtPairSums(const CMRefRecord* first, const CMRefRecord* second, bool blanksPaired, ATPairMoments* out);

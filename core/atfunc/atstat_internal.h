// What the list statistics bodies share: the numbers-only flag, the running accumulator of
// sums and the walk of every argument of a body.
#pragma once

#include "core/atfunc/atlanes.h"
#include "core/formula/fmdispatch.h"

#include <cmath>
#include <cstdint>

// While set, every argument walk of the list bodies skips texts and label cells.
extern bool gATNumbersOnly;

// Sums accumulate beside the stack in compensated lanes; ERR and NA values are remembered
// instead of travelling as NaN patterns, so that ERR always wins over NA.
struct ATAccumulator {
    ATLaneSum lanes;
    long double wide;  // terms that would have taken the lanes past the largest double
    bool err, na;
    double scale = 1;  // what the squared-deviation callbacks scale values and mean by first
};
extern ATAccumulator gATSum;
void ATResetSum();
void ATClearSum();  // the sum back to 0, the flags and the scale kept
void ATSumAdd(double x);  // one term, in the lane of its position
bool ATSumFinite();  // the total so far is a finite number
void ATAddValue();  // callback: the delivered value added to gATSum and popped
void ATAddRun(const uint64_t* bits, uint32_t n);  // run callback: the numbers added to gATSum
void ATAddSquaresRun(const uint64_t* bits, uint32_t n);  // run callback: their squares
void ATSkipRun(const uint64_t* bits, uint32_t n);  // run callback: the numbers only counted
// The squared deviation of the delivered value (or of each number of a stretch) from the mean
// just below it, both scaled by gATSum.scale, added to gATSum.
void ATAddSquaredDeviation();
void ATAddSquaredDeviationsOfRun(const uint64_t* bits, uint32_t n);
// The power of two by which a variance's deviations are scaled when their squares overflow.
inline constexpr int kATDeviationScale = 600;
// Runs walk (the squared-deviation callbacks over the values, the mean under them) into a fresh
// gATSum. When a square overflowed the walk runs again on deviations scaled by
// 2^-kATDeviationScale, so that the sum stands for the squares times 2^(-2 * scale); *exponent
// is then kATDeviationScale, else 0. False when walk failed.
template <typename Walk>
bool ATSumSquaredDeviations(Walk walk, int* exponent)
{
    *exponent = 0;
    ATClearSum();
    bool read = walk();
    // Values and mean are finite here: only overflowing squares leave the sum infinite.
    if (read && !ATSumFinite()) {
        *exponent = kATDeviationScale;
        ATClearSum();
        gATSum.scale = 0x1p-600;
        read = walk();
        gATSum.scale = 1;
    }
    return read;
}
// A variance (or with root its square root) from gATSum divided by divisor, the sum scaled as
// ATSumSquaredDeviations says; ERR or NA as ATSumResult gives them, ERR when not finite.
double ATSpreadResult(long double divisor, int exponent, bool root);
// The accumulator (divided by divisor) as a number, or its ERR or NA; a result that is not
// finite is ERR.
double ATSumResult(long double divisor);

// Pushes the entry that a walk turns into ERR when a range cannot be read (a 0), once the stack
// has room for it, a mean and the walked argument; else the count arguments become ERR and
// the body must return (false).
bool ATPushPlaceholder(uint32_t count);
// A walk of the argument on top: FMArgForEachCellRuns, FMArgWalkAllRuns or FMArgWalkNumericRuns.
using ATArgWalk = uint32_t (*)(FMCellCallback callback, FMNumberRunCallback run);
ATArgWalk ATListWalk();  // the numbers-only walk while gATNumbersOnly is set, else the default
// Walks a copy of each of count arguments, from the first to the last, that lie under `above`
// entries, stretches of plain numbers to run and every other value to callback; the entry on top
// is the one a walk turns into ERR when a range cannot be read. False on such a failure;
// *values counts what the walks delivered.
bool ATWalkArgs(uint32_t count, uint32_t above, ATArgWalk walk, FMCellCallback callback,
                FMNumberRunCallback run, uint32_t* values);
// ATWalkArgs for callbacks that add only to gATSum: walked again from gATSum as it was, every
// term added exactly, where the lanes' total may not round as the exact sum.
bool ATWalkArgsIntoSum(uint32_t count, uint32_t above, ATArgWalk walk, FMCellCallback callback,
                       FMNumberRunCallback run, uint32_t* values);
// The count arguments and the above entries over them replaced by the number x (ERR and NA
// patterns give ERR and NA).
void ATReplaceArgs(uint32_t count, uint32_t above, double x);

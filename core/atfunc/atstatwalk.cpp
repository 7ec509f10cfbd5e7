// The walks and the running sum that the list statistics bodies share.
#include "core/atfunc/atstat_internal.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>

// Accumulates one running sum in gATSum while walking a list of arguments on the value stack. A
// body resets the sum, pushes a placeholder, walks its arguments with a cell callback and a run
// callback, then turns the sum into a result that replaces arguments and placeholder together.
// Terms go into compensated lanes, and those the lanes can't hold finitely go into a separate wide
// part. The state is global, so one sum must be finished before another begins.
bool gATNumbersOnly = false;
ATAccumulator gATSum = {};

void ATResetSum() { gATSum = {}; }

// Only the lanes and the wide part restart; err, na and scale keep their values, unlike after
// ATResetSum.
void ATClearSum()
{
    ATLaneReset(&gATSum.lanes);
    gATSum.wide = 0;
}

void ATSumAdd(double x)
{
    ATLaneSum before;
    ATLaneCopy(&before, &gATSum.lanes);
    ATLaneAdd(&gATSum.lanes, x);
    if (ATLaneFinite(&gATSum.lanes)) return;
    // A failed add has already altered the lanes, so they are put back before x goes to wide.
    ATLaneCopy(&gATSum.lanes, &before);
    gATSum.wide += x;
}

bool ATSumFinite() { return std::isfinite(gATSum.wide) && std::isfinite(ATLaneTotal(&gATSum.lanes)); }

void ATAddValue()
{
    uint8_t kind = NStackClassifyAt(0);
    if (kind == kFMTagErr)
        gATSum.err = true;
    else if (kind == kFMTagNA)
        gATSum.na = true;
    else
        ATSumAdd(FMNStackAt(0)->number);  // texts and blanks hold 0
    FMNStackDrop();
}

namespace {

// A stretch through add, a lanes kernel, while the lanes stay finite; else the lanes as they
// were and each number through one, which sorts out those that are not finite as their
// classification on the stack would.
template <typename Kernel>
void AddStretch(const uint64_t* bits, uint32_t n, Kernel add, void (*one)(double x))
{
    ATLaneSum before;
    ATLaneCopy(&before, &gATSum.lanes);
    add(&gATSum.lanes);
    if (ATLaneFinite(&gATSum.lanes)) return;
    ATLaneCopy(&gATSum.lanes, &before);
    for (uint32_t i = 0; i < n; ++i) {
        double x = FMRunNumber(bits, i);
        if (std::isfinite(x))
            one(x);
        else
            (FMNumberErrKind(x) == kFMTagNA ? gATSum.na : gATSum.err) = true;
    }
}

}  // namespace

void ATAddRun(const uint64_t* bits, uint32_t n)
{
    AddStretch(
        bits, n, [=](ATLaneSum* l) { ATLaneAddRun(l, bits, n); }, ATSumAdd);
}

void ATAddSquaresRun(const uint64_t* bits, uint32_t n)
{
    AddStretch(
        bits, n, [=](ATLaneSum* l) { ATLaneAddSquaredDeviations(l, bits, n, 1, 0); },
        [](double x) { ATSumAdd(x * x); });
}

void ATSkipRun(const uint64_t*, uint32_t) {}

double ATSumResult(long double divisor)
{
    // ERR is tested first, so it outranks an NA met in the same walk.
    if (gATSum.err) return FMErrValue();
    if (gATSum.na) return FMNAValue();
    long double extended;
    double total = ATLaneTotal(&gATSum.lanes, &extended);
    // One rounding of the lanes' total where nothing else is to be done with it.
    double r = divisor == 1 && gATSum.wide == 0 ? total : double((extended + gATSum.wide) / divisor);
    return std::isfinite(r) ? r : FMErrValue();
}

double ATSpreadResult(long double divisor, int exponent, bool root)
{
    double v = ATSumResult(divisor);
    if (FMNumberErrKind(v)) return v;
    // The scale is squared in a variance: with v 16 and exponent 3 the root is 4 * 8 = 32 and the
    // variance 16 * 64 = 1024.
    double r = root ? std::ldexp(std::sqrt(v), exponent) : std::ldexp(v, 2 * exponent);
    return std::isfinite(r) ? r : FMErrValue();
}

bool ATPushPlaceholder(uint32_t count)
{
    if (FMNStackRoom() < 3) {
        NStackDropPushErr(count);
        return false;
    }
    FMNStackPushZero();
    return true;
}

ATArgWalk ATListWalk() { return gATNumbersOnly ? FMArgWalkNumericRuns : FMArgForEachCellRuns; }

bool ATWalkArgs(uint32_t count, uint32_t above, ATArgWalk walk, FMCellCallback callback,
                FMNumberRunCallback run, uint32_t* values)
{
    *values = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // With count 2 and above 1 the depths are 2, then 1, which holds only if each walk
        // consumes its copy.
        FMNStackPushCopy(above + count - 1 - i);
        *values += walk(callback, run);
        // With the copy gone, the top is the caller's own entry, which an unreadable range turns
        // into ERR.
        if (NStackClassifyAt(0) == kFMTagErr) return false;
    }
    return true;
}

bool ATWalkArgsIntoSum(uint32_t count, uint32_t above, ATArgWalk walk, FMCellCallback callback,
                       FMNumberRunCallback run, uint32_t* values)
{
    ATAccumulator before = gATSum;
    if (!ATWalkArgs(count, above, walk, callback, run, values)) return false;
    if (ATLaneCertain(&gATSum.lanes)) return true;
    // Restoring the whole accumulator also discards the first walk's flags and wide part, so
    // nothing counts twice; callbacks may run twice per value.
    gATSum = before;
    ATLaneMakeExact(&gATSum.lanes);
    return ATWalkArgs(count, above, walk, callback, run, values);
}

void ATReplaceArgs(uint32_t count, uint32_t above, double x) { ATReplaceArgsBy(count + above, x); }

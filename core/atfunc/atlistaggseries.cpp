// The power-series sum: each value of the coefficient list times x to a power that grows by a
// fixed step.
#include "core/atfunc/atlistagg.h"

#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

namespace {

struct Series {
    double x, n, m;
    uint32_t index;  // of the next coefficient
} gSeries;

// The delivered coefficient a (a label as 0) times x^(n + m i), by the stack's own operators,
// added to gATSum.
void AtSeriesTerm()
{
    NStackPushReal(gSeries.x);
    NStackPushReal(gSeries.n + gSeries.m * gSeries.index++);
    NStackPower();
    FMNStackMul();
    ATAddValue();
}

}  // namespace

void AtSeriesSum(int32_t count)
{
    if (count != 4 || FMNStackDepth() < 4) {
        AtCheckArgCount(count, 0);
        return;
    }
    // Room for the walk: the placeholder, the coefficient, x and the power.
    if (FMNStackRoom() < 4) {
        NStackDropPushErr(4);
        return;
    }
    if (!ATNumberAt(3, &gSeries.x) || !ATNumberAt(2, &gSeries.n) || !ATNumberAt(1, &gSeries.m)) {
        AtCheckArgCount(count, 0);
        return;
    }
    gSeries.index = 0;
    ATResetSum();
    FMNStackPushZero();
    uint32_t values;
    bool read = ATWalkArgs(1, 1, FMArgForEachCellRuns, AtSeriesTerm, nullptr, &values);
    ATReplaceArgs(4, 1, read ? ATSumResult(1) : FMErrValue());
}

// Variances and standard deviations of a list, population and sample forms, in two passes:
// the mean first, then the squared deviations from it.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <cmath>

void ATAddSquaredDeviation()
{
    double scale = gATSum.scale;
    if (scale == 1) {
        ATSumAdd(AtAddSquaredDiff(0.0));
        return;
    }
    // Scaled before they are subtracted, so that no deviation overflows either.
    double diff = FMNStackAt(0)->number * scale - FMNStackAt(1)->number * scale;
    FMNStackDrop();
    ATSumAdd(diff * diff);
}

// Each square rounded to a double before it is added, as one by one.
void ATAddSquaredDeviationsOfRun(const uint64_t* bits, uint32_t n)
{
    double scale = gATSum.scale, mean = FMNStackAt(0)->number * scale;
    ATLaneSum before;
    ATLaneCopy(&before, &gATSum.lanes);
    ATLaneAddSquaredDeviations(&gATSum.lanes, bits, n, scale, mean);
    if (ATLaneFinite(&gATSum.lanes)) return;
    // Squares past the largest double: the sum becomes infinite and the walk runs again scaled.
    ATLaneCopy(&gATSum.lanes, &before);
    gATSum.wide = HUGE_VALL;
}

namespace {

constexpr int32_t kMostArguments = 96;

// divisorOffset: 1 for the sample forms, 0 for the population forms; root: the deviation.
void AtListSpread(int32_t count, uint32_t divisorOffset, bool root)
{
    uint32_t n = uint32_t(count), values;
    if (count > kMostArguments) {
        NStackDropPushErr(n);
        return;
    }
    ATResetSum();
    if (!ATPushPlaceholder(n)) return;
    if (!ATWalkArgsIntoSum(n, 1, ATListWalk(), ATAddValue, ATAddRun, &values) || values < divisorOffset + 1) {
        ATReplaceArgs(n, 1, FMErrValue());
        return;
    }
    double mean = ATSumResult(values);
    if (FMNumberErrKind(mean)) {
        ATReplaceArgs(n, 1, mean);
        return;
    }
    NStackPushReal(mean);
    int exponent;
    ATSumSquaredDeviations(
        [&] {
            return ATWalkArgsIntoSum(n, 2, ATListWalk(), ATAddSquaredDeviation, ATAddSquaredDeviationsOfRun,
                                     &values);
        },
        &exponent);
    ATReplaceArgs(n, 2, ATSpreadResult(values - divisorOffset, exponent, root));
}

}  // namespace

void AtListVarPopulation(int32_t count) { AtListSpread(count, 0, false); }
void AtListVarSample(int32_t count) { AtListSpread(count, 1, false); }
void AtListStdDevPopulation(int32_t count) { AtListSpread(count, 0, true); }
void AtListStdDevSample(int32_t count) { AtListSpread(count, 1, true); }

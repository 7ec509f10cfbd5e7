// Variances and standard deviations of a list, population and sample forms, in two passes:
// the mean first, then the squared deviations from it.
#include "core/atfunc/atstat.h"

#include "core/atfunc/atmath.h"
#include "core/atfunc/atstat_internal.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

void ATAddSquaredDeviation() { gATSum.sum += AtAddSquaredDiff(0.0); }

// Each square rounded to a double before it is added, as one by one.
void ATAddSquaredDeviationsOfRun(const uint64_t* bits, uint32_t n)
{
    double mean = FMNStackAt(0)->number;
    long double sum = gATSum.sum;
    for (uint32_t i = 0; i < n; ++i) {
        double diff = FMRunNumber(bits, i) - mean;
        double square = diff * diff;
        sum += square;
    }
    gATSum.sum = sum;
}

namespace {

constexpr int32_t kMostArguments = 96;

// divisorOffset: 1 for the sample forms, 0 for the population forms.
void AtListVariance(int32_t count, uint32_t divisorOffset)
{
    uint32_t n = uint32_t(count), values;
    if (count > kMostArguments) {
        NStackDropPushErr(n);
        return;
    }
    ATResetSum();
    if (!ATPushPlaceholder(n)) return;
    if (!ATWalkArgs(n, 1, ATListWalk(), ATAddValue, ATAddRun, &values) || values < divisorOffset + 1) {
        ATReplaceArgs(n, 1, FMErrValue());
        return;
    }
    double mean = ATSumResult(values);
    if (FMNumberErrKind(mean)) {
        ATReplaceArgs(n, 1, mean);
        return;
    }
    NStackPushReal(mean);
    gATSum.sum = 0;
    ATWalkArgs(n, 2, ATListWalk(), ATAddSquaredDeviation, ATAddSquaredDeviationsOfRun, &values);
    ATReplaceArgs(n, 2, ATSumResult(values - divisorOffset));
}

void StdDev(int32_t count, uint32_t divisorOffset)
{
    AtListVariance(count, divisorOffset);
    AtSquareRoot(1);
}

}  // namespace

void AtListVarPopulation(int32_t count) { AtListVariance(count, 0); }
void AtListVarSample(int32_t count) { AtListVariance(count, 1); }
void AtListStdDevPopulation(int32_t count) { StdDev(count, 0); }
void AtListStdDevSample(int32_t count) { StdDev(count, 1); }

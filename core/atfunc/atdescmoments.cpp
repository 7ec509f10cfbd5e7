// Deviations, means and moments of a list of values: the mean absolute deviation, the sum of
// squared deviations, the geometric and harmonic means, skewness, kurtosis and the standard error
// of the mean, on the list statistics routines and their per-value callbacks.
#include "core/atfunc/atdescstat.h"

#include "core/atfunc/atdescstat_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstat_internal.h"
#include "core/atfunc/atstatacc.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

constexpr uint32_t kWalkRoom = 4;  // the mean, the sum, a copy of an argument and a delivered value

// A routine's status as a result: ERR, NA, or 0 when clean.
double StatusValue(uint32_t status)
{
    return status == kATStatErr ? FMErrValue() : status == kATStatNA ? FMNAValue() : 0;
}

// The sum of callback over the values of count arguments lying under `above` entries, the mean
// below the sum for the deviation callbacks: the sum, ERR or NA; *values their number.
double SumOver(uint32_t count, uint32_t above, const double* mean, FMCellCallback callback, uint32_t* values)
{
    *values = 0;
    if (FMNStackRoom() < kWalkRoom) return FMErrValue();
    uint32_t pushed = mean ? 2 : 1;
    if (mean) NStackPushReal(*mean);
    FMNStackPushZero();
    ATWalkArgs(count, above + pushed, FMArgForEachCellRuns, callback, nullptr, values);
    uint8_t kind = NStackClassifyAt(0);
    double sum = kind == kFMTagErr ? FMErrValue() : kind == kFMTagNA ? FMNAValue() : FMNStackAt(0)->number;
    FMNStackDropN(pushed);
    return sum;
}

// A list body's arguments: at least one, all on the stack; else they are refused (false).
bool TakeList(int32_t count)
{
    if (count >= 1 && FMNStackDepth() >= uint32_t(count)) return true;
    AtCheckArgCount(count, 0);
    return false;
}

// A sum divided by divisor; ERR and NA stay.
double MeanOf(double sum, double divisor) { return FMNumberErrKind(sum) ? sum : sum / divisor; }

// Skewness (third moment) or excess kurtosis (fourth) of a range, population or sample form.
void Moment(int32_t count, bool fourth)
{
    double flag = 0;
    uint32_t n = uint32_t(count), above = n - 1;
    if (count < 1 || count > 2 || FMNStackDepth() < n || (count == 2 && !ATNumberAt(0, &flag)) ||
        (ATShortOf(flag) != 0 && ATShortOf(flag) != 1) || !ATRangeArg(above)) {
        AtCheckArgCount(count, 0);
        return;
    }
    bool sample = ATShortOf(flag) == 1;
    uint32_t values = 0;
    double mean = 0, s = 0, r = FMErrValue();
    if (FMNStackRoom() >= 1) {
        FMNStackPushCopy(above);
        r = StatusValue(AtStatStdDev(1, sample, &values, &mean, &s));
        FMNStackDrop();
    }
    if (r == 0 && values > 0) {
        double k = values, sum = FMErrValue();
        if (values > (fourth ? 3u : 2u))
            sum = SumOver(1, above, &mean, fourth ? AtSumDev4 : AtSumDev3, &values);
        double moment = MeanOf(sum, fourth ? s * s * s * s : s * s * s);
        if (FMNumberErrKind(moment))
            r = moment;
        else if (fourth)
            r = sample ? moment * k * (k + 1) / ((k - 1) * (k - 2) * (k - 3)) -
                             3 * (k - 1) * (k - 1) / ((k - 2) * (k - 3))
                       : moment / k - 3;
        else
            r = sample ? moment * k / ((k - 1) * (k - 2)) : moment / k;
    }
    ATReplaceArgsBy(n, r);
}

}  // namespace

void AtMeanAbsDeviation(int32_t count)
{
    if (!TakeList(count)) return;
    uint32_t n = uint32_t(count), values = 0;
    double mean = 0;
    double r = StatusValue(AtStatMean(n, &values, &mean));
    if (r == 0 && values > 0) {
        uint32_t again;
        r = MeanOf(SumOver(n, 0, &mean, AtSumAbsDev, &again), values);
    }
    ATReplaceArgsBy(n, r);
}

void AtSumSqDeviation(int32_t count)
{
    if (!TakeList(count)) return;
    uint32_t n = uint32_t(count), values = 0;
    double mean = 0, variance = 0;
    double r = StatusValue(AtStatVariance(n, false, &values, &mean, &variance));
    ATReplaceArgsBy(n, r == 0 ? variance * values : r);
}

void AtGeometricMean(int32_t count)
{
    if (!TakeList(count)) return;
    uint32_t values;
    double sum = SumOver(uint32_t(count), 0, nullptr, AtSumLog, &values);
    // Without values the sum, 0, is the result; exp gives exactly 0 where it underflows.
    ATReplaceArgsBy(uint32_t(count), FMNumberErrKind(sum) || !values ? sum : std::exp(sum / values));
}

void AtHarmonicMean(int32_t count)
{
    if (!TakeList(count)) return;
    uint32_t values;
    double sum = SumOver(uint32_t(count), 0, nullptr, AtSumReciprocal, &values);
    ATReplaceArgsBy(uint32_t(count), FMNumberErrKind(sum) || !values ? sum : values / sum);
}

void AtSkewness(int32_t count) { Moment(count, false); }
void AtKurtosis(int32_t count) { Moment(count, true); }

void AtStdErrMean(int32_t count)
{
    if (!TakeList(count)) return;
    // The deviations about the mean, not the sum of squares less the squared sum, which cancels.
    uint32_t n = uint32_t(count), values = 0;
    double mean = 0, deviation = 0;
    double r = StatusValue(AtStatStdDev(n, true, &values, &mean, &deviation));
    if (r == 0) r = values == 0 ? FMErrValue() : deviation / std::sqrt(double(values));
    ATReplaceArgsBy(n, r);
}

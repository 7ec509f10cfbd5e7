// The F-test, t-test and z-test probabilities: the samples' means and variances from the list
// statistics routines, the probability from the upper tail of the F, t or normal distribution
// taken directly, so that a small probability keeps its digits.
#include "core/atfunc/atdescstat.h"

#include "core/atfunc/atdescstat_internal.h"
#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/atfunc/atstatacc.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

enum : int32_t { kEqualVariances = 0, kUnequalVariances = 1, kPaired = 2 };

struct Sample {
    uint32_t n;
    double mean, variance;
};

// The values of the argument at depth, with their sample variance when asked: 0, else the ERR or
// NA that the routines met (ERR too for a variance that cannot be formed).
double SampleOf(uint32_t depth, bool variance, Sample* out)
{
    if (FMNStackRoom() < 1) return FMErrValue();
    FMNStackPushCopy(depth);
    uint32_t status = variance ? AtStatVariance(1, true, &out->n, &out->mean, &out->variance)
                               : AtStatMean(1, &out->n, &out->mean);
    FMNStackDrop();
    if (status == kATStatNA) return FMNAValue();
    if (status != kATStatClean || (variance && !std::isfinite(out->variance))) return FMErrValue();
    return 0;
}

// The argument at depth truncated to an integer; false when it is no number.
bool WholeArg(uint32_t depth, int32_t* out)
{
    double x;
    if (!ATNumberAt(depth, &x)) return false;
    *out = ATShortOf(x);
    return true;
}

// A probability from a tail, ERR where the tail or the statistic is not a number.
double Probability(double tail, double times) { return std::isfinite(tail) ? tail * times : FMErrValue(); }

double FProbability(const Sample& first, const Sample& second)
{
    // The larger variance is the numerator.
    bool firstLarger = first.variance > second.variance;
    const Sample& large = firstLarger ? first : second;
    const Sample& small = firstLarger ? second : first;
    double f = large.variance / small.variance;
    if (!std::isfinite(f)) return FMErrValue();
    double p = Probability(ATFisherUpperValue(f, large.n - 1.0, small.n - 1.0), 2);
    return p > 1 ? 2 - p : p;
}

// The t statistic and its degrees of freedom for two samples of the given type.
bool TwoSampleT(const Sample& a, const Sample& b, int32_t type, double* t, double* df)
{
    double u = a.variance / a.n, v = b.variance / b.n;
    if (type == kEqualVariances) {
        *df = double(a.n) + b.n - 2;
        double pooled = ((a.n - 1.0) * a.variance + (b.n - 1.0) * b.variance) / *df;
        *t = (a.mean - b.mean) / std::sqrt((1.0 / a.n + 1.0 / b.n) * pooled);
    } else {
        *df = (u + v) * (u + v) / (u * u / (a.n - 1.0) + v * v / (b.n - 1.0));
        *t = (a.mean - b.mean) / std::sqrt(u + v);
    }
    return *df > 0;
}

}  // namespace

void AtFTestProb(int32_t count)
{
    if (count != 2 || FMNStackDepth() < 2 || !ATRangeArg(0) || !ATRangeArg(1)) {
        AtCheckArgCount(count, 0);
        return;
    }
    Sample a, b;
    double r = SampleOf(1, true, &a);
    if (r == 0) r = SampleOf(0, true, &b);
    ATReplaceArgsBy(2, r == 0 ? FProbability(a, b) : r);
}

void AtTTestProb(int32_t count)
{
    int32_t type = kEqualVariances, tails = 2;
    uint32_t n = uint32_t(count);
    if (count < 2 || count > 4 || FMNStackDepth() < n || (count == 4 && !WholeArg(0, &tails)) ||
        (count >= 3 && !WholeArg(n - 3, &type)) || (tails != 1 && tails != 2) || type < kEqualVariances ||
        type > kPaired || !ATRangeArg(n - 1) || !ATRangeArg(n - 2)) {
        AtCheckArgCount(count, 0);
        return;
    }
    double t = 0, df = 0, r = 0;
    if (type == kPaired) {
        ATPairMoments m;
        r = AtPairSums(ATRangeArg(n - 1), ATRangeArg(n - 2), false, &m);
        // The variance of the differences, taken from them directly.
        df = m.n - 1.0;
        if (r == 0 && df > 0) t = double((m.mx - m.my) / std::sqrt(m.sdd / df / m.n));
    } else {
        Sample a, b;
        r = SampleOf(n - 1, true, &a);
        if (r == 0) r = SampleOf(n - 2, true, &b);
        if (r == 0 && !TwoSampleT(a, b, type, &t, &df)) r = FMErrValue();
    }
    if (r == 0)
        r = df > 0 && std::isfinite(t) ? Probability(ATStudentUpperValue(std::fabs(t), df), tails)
                                       : FMErrValue();
    ATReplaceArgsBy(n, r);
}

void AtZTestProb(int32_t count)
{
    uint32_t n = uint32_t(count);
    // The arguments in the user's order: range 1, mean 1, sigma 1, tails, range 2, mean 2, sigma 2.
    double arg[7] = {0, 0, 0, 2, 0, 0, 1};
    bool valid = count >= 3 && count <= 7 && FMNStackDepth() >= n && ATRangeArg(n - 1);
    for (uint32_t i = 1; valid && i < n; ++i)
        valid = i == 4 ? ATRangeArg(n - 1 - i) != nullptr : ATNumberAt(n - 1 - i, &arg[i]);
    int32_t tails = ATShortOf(arg[3]);
    if (!valid || !(arg[2] > 0) || !(arg[6] > 0) || (tails != 1 && tails != 2)) {
        AtCheckArgCount(count, 0);
        return;
    }
    Sample a, b;
    bool twoSamples = count >= 5;
    double r = SampleOf(n - 1, false, &a);
    if (r == 0 && twoSamples) r = SampleOf(n - 5, false, &b);
    if (r == 0) {
        double z = 0;
        if (a.n == 0 || (twoSamples && b.n == 0))
            z = FMErrValue();
        else if (twoSamples)
            z = ((a.mean - b.mean) - arg[1] + arg[5]) /
                std::sqrt(arg[2] * arg[2] / a.n + arg[6] * arg[6] / b.n);
        else
            z = (a.mean - arg[1]) / (arg[2] / std::sqrt(double(a.n)));
        r = std::isfinite(z) ? Probability(ATNormalCdfValue(-std::fabs(z)), tails) : FMErrValue();
    }
    ATReplaceArgsBy(n, r);
}

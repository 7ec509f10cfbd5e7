// The binomial distribution, its critical value and the Poisson distribution: point
// probabilities and both cumulative tails, each formed directly, so that a small tail keeps its
// digits instead of being one minus a value near 1.
#include "core/atfunc/atdist.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atdistnum_internal.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

enum : int32_t { kPoint = 0, kAtMost = 1, kAtLeast = 2 };

constexpr double kLargestTrials = 32767;  // the binomial reads its counts as 16-bit integers

// P(X = k), P(X <= k) or P(X >= k) for X ~ binomial(n, p), 0 <= k <= n, 0 <= p <= 1.
double BinomialValue(int32_t n, int32_t k, double p, int32_t type)
{
    return ATBoostValue([&] {
        boost::math::binomial_distribution<double> d(n, p);
        if (type == kPoint) return pdf(d, k);
        if (type == kAtMost) return cdf(d, k);
        return k == 0 ? 1.0 : cdf(complement(d, k - 1));
    });
}

// The least k in 0..n with P(X <= k) >= alpha; n when none is found before it.
double BinomCriticalValue(int32_t n, double p, double alpha)
{
    // P(X <= k) grows with k, so the least k is found by halving the range of k.
    int32_t lo = 0, hi = n;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        double c = BinomialValue(n, mid, p, kAtMost);
        if (!std::isfinite(c)) return FMErrValue();
        if (c >= alpha)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

void AtBinomial(int32_t count)
{
    double a[4];
    if (!ATTakeNumberArgs(count, 3, 4, a)) return;
    int32_t type = count == 4 ? ATShortOf(a[3]) : kPoint;
    if (type < kPoint || type > kAtLeast) {
        AtCheckArgCount(count, 0);
        return;
    }
    int32_t n = ATShortOf(a[0]), k = ATShortOf(a[1]);
    double p = a[2];
    bool valid = n >= 0 && k >= 0 && k <= n && p >= 0 && p <= 1;
    ATReplaceArgsBy(uint32_t(count), valid ? BinomialValue(n, k, p, type) : FMErrValue());
}

void AtBinomCritical(int32_t count)
{
    double a[3];
    if (!ATTakeNumberArgs(count, 3, 3, a)) return;
    double n = FMTruncNudgedValue(a[0]), p = a[1], alpha = a[2];
    if (!(alpha >= 0 && alpha <= 1 && p >= 0 && p <= 1 && n >= 0)) {
        AtCheckArgCount(count, 0);
        return;
    }
    ATReplaceArgsBy(3, n > kLargestTrials ? FMErrValue() : BinomCriticalValue(int32_t(n), p, alpha));
}

void AtPoisson(int32_t count)
{
    double a[3];
    if (!ATTakeNumberArgs(count, 2, 3, a)) return;
    double x = a[0], mean = a[1];
    int32_t cumulative = count == 3 ? ATShortOf(a[2]) : 0;
    if (!(mean > 0) || (cumulative != 0 && cumulative != 1) || (cumulative && x < 0)) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (cumulative) {
        // P(X <= k) is the upper incomplete gamma function Q(k + 1, mean).
        FMNStackDropN(uint32_t(count));
        AtGammaContFrac(FMTruncNudgedValue(x + 1), mean);
        return;
    }
    double k = FMTruncNudgedValue(x);
    double r =
        k < 0 ? FMErrValue() : ATBoostValue([&] { return boost::math::gamma_p_derivative(k + 1, mean); });
    ATReplaceArgsBy(uint32_t(count), r);
}

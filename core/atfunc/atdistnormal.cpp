// The normal distribution: its distribution function, density and inverse at a mean and a
// standard deviation.
#include "core/atfunc/atdist.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <numbers>

namespace {

enum : int32_t { kDistribution = 0, kInverse = 1, kDensity = 2 };

const double kSqrtTwoPi = std::sqrt(2 * std::numbers::pi);

}  // namespace

void AtNormalDist(int32_t count)
{
    // Omitted arguments keep these defaults, so x alone is measured against mean 0 and standard
    // deviation 1.
    double a[4] = {0, 0, 1, 0};
    if (!ATTakeNumberArgs(count, 1, 4, a)) return;
    double x = a[0], mean = a[1], sd = a[2];
    int32_t type = count == 4 ? ATShortOf(a[3]) : kDistribution;
    bool inverse = type == kInverse;
    // For the inverse x is a probability, and 0 and 1 have no finite quantile; the negated
    // comparisons also refuse a NaN.
    if (!(sd > 0) || type < kDistribution || type > kDensity || (inverse && !(x > 0 && x < 1))) {
        AtCheckArgCount(count, 0);
        return;
    }
    // With x = 12, mean 10 and sd 2, z is 1: the distribution gives about 0.8413, the density
    // 0.2420 / 2 = 0.1210.
    double z = (x - mean) / sd, r;
    if (type == kDistribution)
        r = ATNormalCdfValue(z);
    else if (type == kDensity)
        r = std::exp(-z * z / 2) / (kSqrtTwoPi * sd);
    else
        r = mean + sd * ATNormalQuantileValue(x);
    ATReplaceArgsBy(uint32_t(count), r);
}

// Distributions of counts: the hypergeometric probability of a number of successes in a sample
// drawn without replacement, and the negative binomial probability of a number of failures
// before a number of successes.
#include "core/atfunc/atdiscount.h"

#include "core/atfunc/atdistnum_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/negative_binomial.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// An argument popped as a 32-bit integer: truncated toward zero, -2^31 when out of range.
int64_t WholeOf(double x)
{
    double t = std::trunc(x);
    return t >= INT32_MIN && t <= INT32_MAX ? int64_t(t) : INT32_MIN;
}

// C(m, x) C(total - m, n - x) / C(total, n).
double Hypergeometric(int64_t x, int64_t n, int64_t m, int64_t total)
{
    if (total < 0 || m < 0 || m > total || n < 0 || n > total) return FMErrValue();
    if (x < std::max<int64_t>(0, m + n - total) || x > std::min(m, n)) return FMErrValue();
    return ATBoostValue([&] {
        boost::math::hypergeometric_distribution<double> d{unsigned(m), unsigned(n), unsigned(total)};
        return pdf(d, unsigned(x));
    });
}

// C(f + s - 1, s - 1) p^s (1 - p)^f.
double NegBinomial(int64_t f, int64_t s, double p)
{
    if (!(p >= 0 && p <= 1) || f + s < 2 || f < 0 || s < 1) return FMErrValue();
    if (p == 0) return 0;
    if (p == 1) return f == 0 ? 1 : 0;
    return ATBoostValue(
        [&] { return pdf(boost::math::negative_binomial_distribution<double>(double(s), p), double(f)); });
}

}  // namespace

void AtHypergeometric(int32_t count)
{
    double a[4];
    if (ATTakeNumberArgs(count, 4, 4, a))
        ATReplaceArgsBy(4, Hypergeometric(WholeOf(a[0]), WholeOf(a[1]), WholeOf(a[2]), WholeOf(a[3])));
}

void AtNegBinomial(int32_t count)
{
    double a[3];
    if (ATTakeNumberArgs(count, 3, 3, a)) ATReplaceArgsBy(3, NegBinomial(WholeOf(a[0]), WholeOf(a[1]), a[2]));
}

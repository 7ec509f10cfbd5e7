// Gamma, beta and factorials in doubles, and the stack routines of the factorial and log-gamma
// cores: through Boost.Math, so that the values keep the precision of a double.
#include "core/atfunc/atdistnum.h"

#include "core/atfunc/atdistnum_internal.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/factorials.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>

namespace {

constexpr int32_t kFactorialLimit = 1754;  // the largest n the factorial core takes
constexpr int32_t kFactorialLargest = 170;  // 171! is beyond a double
constexpr double kLnFactorialSwitch = 33;  // below it the integer part is taken without the nudge

}  // namespace

double ATLnGammaValue(double x)
{
    if (x == 0) return FMErrValue();
    int sign = 1;
    double r = ATBoostValue([&] { return boost::math::lgamma(x, &sign); });
    // Where gamma(x) is negative its logarithm is undefined.
    return sign < 0 ? FMErrValue() : r;
}

double ATGammaValue(double x)
{
    return ATBoostValue([&] { return boost::math::tgamma(x); });
}

double ATFactorialValue(int32_t n)
{
    if (n < 0 || n > kFactorialLargest) return FMErrValue();
    return boost::math::unchecked_factorial<double>(unsigned(n));
}

double ATLnFactorialValue(double x)
{
    if (!(x >= 0)) return FMErrValue();
    if (x < kLnFactorialSwitch) return std::log(ATFactorialValue(int32_t(x)));
    double n = FMTruncNudgedValue(x);
    return ATBoostValue([&] { return boost::math::lgamma(n + 1); });
}

double ATCombinationsValue(double n, double k)
{
    if (!(k >= 0 && k <= n)) return FMErrValue();
    if (k == 0 || k == n) return 1;
    // 1 / (k B(k, n - k + 1)) with the smaller of k and n - k, as the beta function keeps its
    // digits where a quotient of factorials would overflow.
    double m = std::fmin(k, n - k);
    return ATBoostValue([&] { return 1 / (m * boost::math::beta(m, n - m + 1)); });
}

double ATPermutationsValue(double n, double k)
{
    if (!(k >= 0 && k <= n)) return FMErrValue();
    // n! / (n - k)! is at least k!, which is beyond a double from 171 on.
    if (k > kFactorialLargest) return FMErrValue();
    return ATBoostValue([&] { return boost::math::falling_factorial(n, unsigned(k)); });
}

double ATBetaValue(double a, double b)
{
    if (a > 0 && b > 0) return ATBoostValue([&] { return boost::math::beta(a, b); });
    // The quotient of gammas where none of them overflows, else the sum of their logarithms
    // with the product of their signs.
    double r = ATBoostValue(
        [&] { return boost::math::tgamma(a) * boost::math::tgamma(b) / boost::math::tgamma(a + b); });
    if (std::isfinite(r) && r != 0) return r;
    return ATBoostValue([&] {
        int sa = 1, sb = 1, sab = 1;
        double l =
            boost::math::lgamma(a, &sa) + boost::math::lgamma(b, &sb) - boost::math::lgamma(a + b, &sab);
        return sa * sb * sab * std::exp(l);
    });
}

int AtGammaPoleTest(const double* x)
{
    if (*x == 0) return 1;
    return *x < 0 && FMNumbersEqual(*x, FMTruncNudgedValue(*x)) ? 1 : 0;
}

void AtLnGammaEval() { ATReplaceNumberTop(ATLnGammaValue); }

void AtFactorialEval()
{
    uint8_t tag = NStackClassifyAt(0);
    if (tag == kFMTagErr || tag == kFMTagNA) return;
    int32_t n = NStackPopInt();
    ATPushValue(n > kFactorialLimit ? FMErrValue() : ATFactorialValue(n));
}

void AtLnFactorialEval() { ATReplaceNumberTop(ATLnFactorialValue); }

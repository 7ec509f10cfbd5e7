// The regularized incomplete gamma and beta functions, the error functions and the normal
// integral in doubles, and their stack routines: through Boost.Math, which keeps the small
// tail of each to full precision instead of forming it as one minus the large one.
#include "core/atfunc/atdistnum.h"

#include "core/atfunc/atdistnum_internal.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>
#include <numbers>

namespace {

// Below it P(a, x) < x^a / gamma(a + 1) lies far below the smallest double, and Boost.Math's
// series for a small x forms gamma(a), which overflows for large a.
bool LowerIsZero(double a, double x) { return a > 1000 && x >= 0 && x < 1; }

}  // namespace

double ATGammaLowerValue(double a, double x)
{
    if (LowerIsZero(a, x)) return 0;
    return ATBoostValue([&] { return boost::math::gamma_p(a, x); });
}

double ATGammaUpperValue(double a, double x)
{
    if (LowerIsZero(a, x)) return 1;
    return ATBoostValue([&] { return boost::math::gamma_q(a, x); });
}

double ATIncBetaValue(double a, double b, double x)
{
    // Beyond it Boost.Math's series lose their digits and, far beyond, run for minutes.
    constexpr double kLargestParameter = 1e10;
    if (!(x >= 0 && x <= 1) || a > kLargestParameter || b > kLargestParameter) return FMErrValue();
    return ATBoostValue([&] { return boost::math::ibeta(a, b, x); });
}

double ATErfValue(double x)
{
    return ATBoostValue([&] { return boost::math::erf(x); });
}

double ATErfcValue(double x)
{
    return ATBoostValue([&] { return boost::math::erfc(x); });
}

double ATNormalCdfValue(double z)
{
    return ATBoostValue([&] { return boost::math::erfc(-z / std::numbers::sqrt2) / 2; });
}

double ATNormalQuantileValue(double p)
{
    if (!(p > 0 && p < 1)) return FMErrValue();
    return ATBoostValue([&] { return -std::numbers::sqrt2 * boost::math::erfc_inv(2 * p); });
}

void AtGammaSeries(double a, double x) { ATPushValue(ATGammaLowerValue(a, x)); }
void AtGammaContFrac(double a, double x) { ATPushValue(ATGammaUpperValue(a, x)); }
void AtIncBetaEval(double a, double b, double x) { ATPushValue(ATIncBetaValue(a, b, x)); }

void AtErfcEval() { ATReplaceNumberTop(ATErfcValue); }

// Upper tails of the t, F and chi-square distributions and their inverses in doubles. Each tail
// is formed from the incomplete beta or gamma function of whichever argument keeps its digits;
// an inverse doubles from 1 until the tail falls to the probability and then closes on it by
// TOMS 748 to the last digits, solving on the lower tail where the probability is above 1/2.
#include "core/atfunc/atdistnum.h"

#include "core/atfunc/atdistnum_internal.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace {

constexpr uintmax_t kRootIterations = 200;

using Extended = long double;

bool IsProbability(double p) { return p > 0 && p < 1; }

// 1 - I_x(a, b). Boost.Math forms the arcsine case a = b = 1/2 from 1 - x, which loses the digits
// of a small x; there it is 2 / pi times the angle whose cosine is sqrt(x).
double IncBetaComplement(double a, double b, double x)
{
    if (a == 0.5 && b == 0.5) return std::atan2(std::sqrt(1 - x), std::sqrt(x)) / (std::numbers::pi / 2);
    return boost::math::ibetac(a, b, x);
}

// Where ln w lies below it, w itself would lose its digits or underflow, and I_w(a, b) is the
// first term of its series, w^a / (a B(a, b)), to far below a double's precision.
constexpr double kTinyLog = -640;

// That first term from ln w, in extended precision so that the exponent keeps its digits.
double IncBetaOfTiny(double a, double b, Extended logW)
{
    Extended la = a, lb = b;
    Extended lnBeta = boost::math::lgamma(la) + boost::math::lgamma(lb) - boost::math::lgamma(la + lb);
    return double(std::exp(la * logW - std::log(la) - lnBeta));
}

// I_w(a, b) or its complement for w = r / (r + x), r > 0, x >= 0: through w while it is below
// 1/2, through 1 - w = x / (r + x) above, and through ln w where w is tiny.
double IncBetaOfRatio(double a, double b, double r, double x, bool complement)
{
    if (x <= r) {
        double u = x / (r + x);
        return complement ? boost::math::ibeta(b, a, u) : IncBetaComplement(b, a, u);
    }
    Extended logW = std::log(Extended(r)) - std::log(Extended(r) + x);
    if (logW < kTinyLog) {
        double i = IncBetaOfTiny(a, b, logW);
        return complement ? 1 - i : i;
    }
    double w = r / (r + x);
    return complement ? IncBetaComplement(a, b, w) : boost::math::ibeta(a, b, w);
}

// P(|T| > v) (lower: P(|T| <= v)) for v >= 0: I_w(df / 2, 1/2) with w = df / (df + v^2), formed
// as 1 / (1 + (v / sqrt(df))^2) so that no square overflows.
double StudentTwoTails(double v, double df, bool lower)
{
    double s = v / std::sqrt(df);
    if (s > 1e150) {
        Extended logW = -2 * std::log(Extended(s));
        double i = IncBetaOfTiny(df / 2, 0.5, logW);
        return lower ? 1 - i : i;
    }
    return IncBetaOfRatio(df / 2, 0.5, 1, s * s, lower);
}

// P(F > x) (lower: P(F <= x)) for x >= 0: I_w(df2 / 2, df1 / 2) with w = df2 / (df2 + df1 x).
double FisherTails(double x, double df1, double df2, bool lower)
{
    return IncBetaOfRatio(df2 / 2, df1 / 2, df2 / df1, x, lower);
}

double ChiSquareTails(double x, double df, bool lower)
{
    return lower ? ATGammaLowerValue(df / 2, x / 2) : ATGammaUpperValue(df / 2, x / 2);
}

// The v >= 0 where tail(v, false) = p, tail(v, false) falling from 1 at 0; where p > 1/2 the
// root of tail(v, true) = 1 - p, which is exact there. ERR when no double has that tail or
// the root finder does not close on it.
template <class Tail>
double TailInverse(Tail tail, double p)
{
    if (!IsProbability(p)) return FMErrValue();
    bool lower = p > 0.5;
    double target = lower ? 1 - p : p;
    // Positive above the root, negative below it; a tail that is not finite stops the search.
    auto f = [&](double v) {
        double t = tail(v, lower);
        if (!std::isfinite(t)) throw std::domain_error("tail");
        return lower ? target - t : t - target;
    };
    return ATBoostValue([&] {
        double hi = 1, fhi = f(hi);
        while (fhi > 0) {
            if (hi > std::numeric_limits<double>::max() / 2) return FMErrValue();
            hi *= 2;
            fhi = f(hi);
        }
        double lo = hi == 1 ? 0 : hi / 2;
        if (fhi == 0) return hi;
        uintmax_t iterations = kRootIterations;
        boost::math::tools::eps_tolerance<double> close;
        auto r = boost::math::tools::toms748_solve(f, lo, hi, f(lo), fhi, close, iterations);
        if (r.first != r.second && !close(r.first, r.second)) return FMErrValue();
        return r.first + (r.second - r.first) / 2;
    });
}

}  // namespace

double ATStudentUpperValue(double t, double df)
{
    if (!(df > 0) || std::isnan(t)) return FMErrValue();
    double half = ATBoostValue([&] { return StudentTwoTails(std::fabs(t), df, false) / 2; });
    return t < 0 ? 1 - half : half;
}

double ATStudentUpperQuantile(double p, double df)
{
    if (!IsProbability(p) || !(df > 0)) return FMErrValue();
    if (p == 0.5) return 0;
    auto twoTails = [df](double v, bool lower) { return StudentTwoTails(v, df, lower); };
    return p < 0.5 ? TailInverse(twoTails, 2 * p) : -TailInverse(twoTails, 2 * (1 - p));
}

double ATFisherUpperValue(double x, double df1, double df2)
{
    if (!(x >= 0 && df1 > 0 && df2 > 0)) return FMErrValue();
    return ATBoostValue([&] { return FisherTails(x, df1, df2, false); });
}

double ATFisherUpperQuantile(double p, double df1, double df2)
{
    if (!(df1 > 0 && df2 > 0)) return FMErrValue();
    return TailInverse([df1, df2](double x, bool lower) { return FisherTails(x, df1, df2, lower); }, p);
}

double ATChiSquareUpperValue(double x, double df)
{
    if (!(x >= 0 && df > 0)) return FMErrValue();
    return ChiSquareTails(x, df, false);
}

double ATChiSquareUpperQuantile(double p, double df)
{
    if (!(df > 0)) return FMErrValue();
    return TailInverse([df](double x, bool lower) { return ChiSquareTails(x, df, lower); }, p);
}

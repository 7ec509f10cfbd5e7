// Upper tails of the t, F and chi-square distributions and their inverses in doubles, through
// the distributions of Boost.Math, whose complements keep small tails to full precision.
#include "core/atfunc/atdistnum.h"

#include "core/atfunc/atdistnum_internal.h"

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/gamma.hpp>

namespace {

bool IsProbability(double p) { return p > 0 && p < 1; }

}  // namespace

double ATStudentUpperValue(double t, double df)
{
    return ATBoostValue([&] { return cdf(complement(boost::math::students_t(df), t)); });
}

double ATStudentUpperQuantile(double p, double df)
{
    if (!IsProbability(p)) return FMErrValue();
    return ATBoostValue([&] { return quantile(complement(boost::math::students_t(df), p)); });
}

double ATFisherUpperValue(double x, double df1, double df2)
{
    return ATBoostValue([&] { return cdf(complement(boost::math::fisher_f(df1, df2), x)); });
}

double ATFisherUpperQuantile(double p, double df1, double df2)
{
    if (!IsProbability(p)) return FMErrValue();
    return ATBoostValue([&] { return quantile(complement(boost::math::fisher_f(df1, df2), p)); });
}

double ATChiSquareUpperValue(double x, double df)
{
    if (!(x >= 0 && df > 0)) return FMErrValue();
    return ATBoostValue([&] { return boost::math::gamma_q(df / 2, x / 2); });
}

double ATChiSquareUpperQuantile(double p, double df)
{
    if (!IsProbability(p) || !(df > 0)) return FMErrValue();
    return ATBoostValue([&] { return 2 * boost::math::gamma_q_inv(df / 2, p); });
}

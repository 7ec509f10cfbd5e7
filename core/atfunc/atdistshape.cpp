// Continuous distributions and transformations: the standard normal inverse and the confidence
// interval built on it, the exponential, lognormal and Weibull distributions, standard scores
// and the Fisher transformation.
#include "core/atfunc/atdiscount.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// A body of n numeric arguments whose value is f of them: ERR where f is not finite.
template <int N, class F>
void NumericBody(int32_t count, F f)
{
    double a[N];
    if (ATTakeNumberArgs(count, N, N, a)) ATReplaceArgsBy(uint32_t(N), f(a));
}

}  // namespace

void AtNormalInverseStd(int32_t count)
{
    NumericBody<1>(count, [](const double* a) {
        return a[0] > 0 && a[0] < 1 ? ATNormalQuantileValue(a[0]) : FMErrValue();
    });
}

void AtConfidence(int32_t count)
{
    NumericBody<3>(count, [](const double* a) {
        double alpha = a[0], deviation = a[1], size = FMTruncNudgedValue(a[2]);
        if (!(size >= 1) || !(deviation > 0) || !(alpha > 0 && alpha < 1)) return FMErrValue();
        // The inverse at 1 - alpha/2 by symmetry, so that a small alpha keeps its digits.
        return -ATNormalQuantileValue(alpha / 2) * deviation / std::sqrt(size);
    });
}

void AtExponentialDist(int32_t count)
{
    NumericBody<3>(count, [](const double* a) {
        double x = a[0], lambda = a[1];
        if (!(lambda > 0) || !(x >= 0)) return FMErrValue();
        return a[2] != 0 ? -std::expm1(-lambda * x) : lambda * std::exp(-lambda * x);
    });
}

void AtFisherInverse(int32_t count)
{
    NumericBody<1>(count, [](const double* a) { return std::tanh(a[0]); });
}

void AtFisher(int32_t count)
{
    NumericBody<1>(count,
                   [](const double* a) { return a[0] > -1 && a[0] < 1 ? std::atanh(a[0]) : FMErrValue(); });
}

void AtLogNormalInverse(int32_t count)
{
    NumericBody<3>(count, [](const double* a) {
        double p = a[0], mean = a[1], deviation = a[2];
        if (!(deviation > 0) || !(p >= 0 && p <= 1)) return FMErrValue();
        // The lower end of the distribution is 0; the upper one is not finite.
        if (p == 0) return 0.0;
        if (p == 1) return FMErrValue();
        return std::exp(mean + deviation * ATNormalQuantileValue(p));
    });
}

void AtLogNormalDist(int32_t count)
{
    NumericBody<3>(count, [](const double* a) {
        double x = a[0], mean = a[1], deviation = a[2];
        if (!(deviation > 0) || !(x > 0)) return FMErrValue();
        return ATNormalCdfValue((std::log(x) - mean) / deviation);
    });
}

void AtStandardize(int32_t count)
{
    NumericBody<3>(count, [](const double* a) { return a[2] < 0 ? FMErrValue() : (a[0] - a[1]) / a[2]; });
}

void AtWeibull(int32_t count)
{
    NumericBody<4>(count, [](const double* a) {
        double x = a[0], alpha = a[1], beta = a[2];
        if (!(alpha > 0) || !(beta > 0) || !(x >= 0)) return FMErrValue();
        double scaled = x / beta, power = std::pow(scaled, alpha);
        if (a[3] != 0) return -std::expm1(-power);
        // (x / beta)^(alpha - 1) is 1 at x = 0 for alpha = 1.
        return alpha / beta * std::pow(scaled, alpha - 1) * std::exp(-power);
    });
}

// The error function and its complement, the Gaussian kernel and its scaling to the derivative
// of the error function, and the square root of pi times x.
#include "core/atfunc/atgamma.h"

#include "core/atfunc/atdistnum.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kErfScale = 1.1283791670955126;  // 2 / sqrt(pi)

// exp(-x^2) with x^2 split into its rounded value and the rounding error, so that the error
// of the square does not grow into the small result of a large x.
double GaussKernel(double x)
{
    double square = x * x;
    double error = std::fma(x, x, -square);
    return std::exp(-square) * std::exp(-error);
}

// erf(upper) - erf(lower) formed from the tails where both ends lie in one tail, so that a
// small difference of two values near 1 keeps its digits.
double ErfBetween(double lower, double upper)
{
    if (lower >= 0 && upper >= 0) return ATErfcValue(lower) - ATErfcValue(upper);
    if (lower <= 0 && upper <= 0) return ATErfcValue(-upper) - ATErfcValue(-lower);
    return ATErfValue(upper) - ATErfValue(lower);
}

}  // namespace

void AtErf(int32_t count)
{
    double a[2];
    if (!ATTakeNumberArgs(count, 1, 2, a)) return;
    ATReplaceArgsBy(uint32_t(count), count == 1 ? ATErfValue(a[0]) : ErfBetween(a[0], a[1]));
}

void AtErfc(int32_t count)
{
    if (ATTakeNumbers(count, 1, 1)) AtErfcEval();
}

void AtErfScaledKernel(int32_t count)
{
    ATApplyToTop(count, [](double x) { return kErfScale * GaussKernel(x); });
}

void AtGaussKernel(int32_t count) { ATApplyToTop(count, GaussKernel); }

void AtSqrtPiTimes(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::sqrt(std::numbers::pi * x); });
}

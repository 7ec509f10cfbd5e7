// The reciprocal trigonometric functions and their inverses, degrees and radians, and the sign.
// The inverses go through the two-argument arc tangent, which keeps its digits near the ends of
// their ranges where an arc cosine or a difference from pi/2 would lose them.
#include "core/atfunc/athyperbolic.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
// From it on x^2 - 1 is x^2 to a double's precision (and would overflow further on).
constexpr double kLarge = 0x1p27;

// sqrt(x^2 - 1) for |x| >= 1; not a number for |x| < 1.
double Cathetus(double x)
{
    double a = std::fabs(x);
    return a >= kLarge ? a : std::sqrt((a - 1) * (a + 1));
}

}  // namespace

void AtArccot(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::atan2(1.0, x); });
}
void AtArccsc(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::copysign(std::atan2(1.0, Cathetus(x)), x); });
}
void AtArcsec(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::atan2(Cathetus(x), x > 0 ? 1.0 : -1.0); });
}

// A zero of the sine, cosine or tangent divides by zero: ERR.
void AtCot(int32_t count)
{
    ATApplyToTop(count, [](double x) { return 1 / std::tan(x); });
}
void AtCsc(int32_t count)
{
    ATApplyToTop(count, [](double x) { return 1 / std::sin(x); });
}
void AtSec(int32_t count)
{
    ATApplyToTop(count, [](double x) { return 1 / std::cos(x); });
}

void AtDegToRad(int32_t count)
{
    ATApplyToTop(count, [](double x) { return x * kRadiansPerDegree; });
}
void AtRadToDeg(int32_t count)
{
    ATApplyToTop(count, [](double x) { return x * kDegreesPerRadian; });
}

void AtSign(int32_t count)
{
    ATApplyToTop(count, [](double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; });
}

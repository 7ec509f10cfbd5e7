// Pi and the trigonometric functions in radians, with their inverses.
#include "core/atfunc/atmath.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>

// Each one-argument body hands a lambda to ATApplyToTop, while pi and the two-argument arctangent
// go on only when ATTakeNumbers accepts their arguments.
void AtPi(int32_t count)
{
    if (ATTakeNumbers(count, 0, 0)) FMNStackPushPi();
}

void AtSine(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::sin(x); });
}
void AtCosine(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::cos(x); });
}
void AtTangent(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::tan(x); });
}
void AtArcSine(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::asin(x); });
}
void AtArcCosine(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::acos(x); });
}
void AtArcTangent(int32_t count)
{
    ATApplyToTop(count, [](double x) { return std::atan2(x, 1.0); });
}

void AtArcTangent2(int32_t count)
{
    if (!ATTakeNumbers(count, 2, 2)) return;
    // The second argument, y, lies on top of x: arguments 0, 1 give pi/2.
    double x = FMNStackAt(1)->number, y = FMNStackAt(0)->number;
    FMNStackDrop();
    // std::atan2 would return 0 or pi here, up to sign, instead of failing.
    if (x == 0 && y == 0) {  // the origin has no angle
        NStackDropPushErr(1);
        return;
    }
    ATReplaceTop(std::atan2(y, x));
}

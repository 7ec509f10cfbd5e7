// The nudge, the nudged truncation and the small numeric helpers of the @function bodies.
#include "core/formula/fmnumeric.h"

#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// Just below 2^-50: about four units in the last place of a significand in [1, 2).
constexpr double kNudge = 0x1.fffffffffffffp-51;

}  // namespace

double AtNudgeAwayFromZero(double x)
{
    if (x == 0 || !std::isfinite(x)) return x;
    int e;
    double s = std::frexp(x, &e) * 2;  // 1 <= |s| < 2
    --e;
    if (e >= kFMNudgeLimitExponent) return x;
    // 2.9999999999999996 has the significand 1.4999999999999998; the nudge lifts it past 1.5, so
    // the result truncates to 3 and not 2.
    s += std::signbit(s) ? -kNudge : kNudge;
    return std::ldexp(s, e);
}

double FMTruncNudgedValue(double x) { return std::trunc(AtNudgeAwayFromZero(x)); }

void AtTruncNudged()
{
    // ERR and NA keep their patterns.
    FMStackValue* v = FMNStackAt(0);
    if (v && std::isfinite(v->number)) v->number = FMTruncNudgedValue(v->number);
}

void AtExpFlushed()
{
    FMStackValue* v = FMNStackAt(0);
    if (!v) return;
    // Without the mask an ERR or NA that came from a cell would not match the plain tags.
    uint8_t tag = v->tag & uint8_t(~kFMTagFromCell);
    if (tag == kFMTagErr || tag == kFMTagNA) return;
    double r = std::exp(v->number);
    if (FMIsZeroOrTiny(r)) {
        // e^-800 underflows to 0, for example; the whole entry is replaced then, while a normal
        // result keeps its tag.
        FMNStackDrop();
        FMNStackPushZero();
        return;
    }
    v->number = r;
}

int AtCompareToInt(int32_t n)
{
    FMStackValue* v = FMNStackAt(0);
    double x = v ? v->number : FMErrValue();
    if (std::isnan(x)) return 1;
    double d = double(n);
    return x > d ? 1 : x < d ? -1 : 0;
}

int AtTruncCompareInt(int32_t n)
{
    // The top stays truncated afterwards, whatever the comparison answers.
    AtTruncNudged();
    return AtCompareToInt(n);
}

double AtAddSquaredDiff(double s)
{
    FMStackValue* a = FMNStackAt(0);
    FMStackValue* b = FMNStackAt(1);
    if (!a || !b) return FMErrValue();
    double diff = a->number - b->number;
    // Only a goes; b stays on top, ready for the next cell's value to be pushed over it.
    FMNStackDrop();
    return s + diff * diff;
}

double FMPowerValue(double base, double exponent)
{
    // 0^0 is caught here because std::pow would give 1; the negated test also catches a NaN
    // exponent.
    if (base == 0.0 && !(exponent > 0.0)) return FMErrValue();
    double r = std::pow(base, exponent);
    // A negative base with a fractional exponent gives NaN, and a huge result infinity; both
    // become ERR.
    return std::isfinite(r) ? r : FMErrValue();
}

double AtReturnErr(double) { return FMErrValue(); }

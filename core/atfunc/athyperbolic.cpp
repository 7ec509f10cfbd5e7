// The hyperbolic functions and their inverses, by function code: formed by the run-time's
// hyperbolic functions and by logarithms of one plus a small quantity, so that small and large
// arguments keep their digits and only a true overflow or pole gives ERR.
#include "core/atfunc/athyperbolic.h"

#include "core/atfunc/atdistnum_internal.h"
#include "core/atfunc/atmathargs.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Below it 1 - x^2 is 1 to a double's precision, and ln(2 / x) is the inverse secant and
// cosecant while 2 / x may overflow.
constexpr double kTiny = 0x1p-30;

double Hyperbolic(int32_t code, double x)
{
    switch (code) {
    case kATSinh:
        return std::sinh(x);
    case kATCosh:
        return std::cosh(x);
    case kATTanh:
        return std::tanh(x);
    case kATSech:
        return 1 / std::cosh(x);
    case kATCsch:
        return 1 / std::sinh(x);
    case kATCoth:
        return 1 / std::tanh(x);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// ln(1/x + sqrt(1/x^2 - 1)) for 0 < x <= 1, as log1p((1 - x + sqrt((1 - x)(1 + x))) / x).
double Asech(double x)
{
    if (!(x > 0 && x <= 1)) return std::numeric_limits<double>::quiet_NaN();
    if (x < kTiny) return std::numbers::ln2 - std::log(x);
    return std::log1p((1 - x + std::sqrt((1 - x) * (1 + x))) / x);
}

// asinh(1/x), through ln(2 / |x|) where 1/x would overflow.
double Acsch(double x)
{
    double a = std::fabs(x);
    double r = a < kTiny ? std::numbers::ln2 - std::log(a) : std::asinh(1 / a);
    return std::copysign(r, x);
}

// ln((x + 1) / (x - 1)) / 2 for |x| > 1, as log1p(2 / (|x| - 1)) / 2 with the sign of x.
double Acoth(double x) { return std::copysign(std::log1p(2 / (std::fabs(x) - 1)) / 2, x); }

double InvHyperbolic(int32_t code, double x)
{
    switch (code) {
    case kATAsinh:
        return std::asinh(x);
    case kATAcosh:
        return std::acosh(x);
    case kATAtanh:
        return std::atanh(x);
    case kATAsech:
        return Asech(x);
    case kATAcsch:
        return x == 0 ? std::numeric_limits<double>::quiet_NaN() : Acsch(x);
    case kATAcoth:
        return Acoth(x);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void HyperbolicBody(int32_t count, int32_t code)
{
    if (!ATTakeNumbers(count, 1, 1)) return;
    if (code <= kATCoth)
        AtHyperbolicEval(code);
    else
        AtInvHyperbolicEval(code);
}

}  // namespace

void AtHyperbolicEval(int32_t code)
{
    ATReplaceNumberTop([code](double x) { return Hyperbolic(code, x); });
}

void AtInvHyperbolicEval(int32_t code)
{
    ATReplaceNumberTop([code](double x) { return InvHyperbolic(code, x); });
}

void AtSinh(int32_t count) { HyperbolicBody(count, kATSinh); }
void AtCosh(int32_t count) { HyperbolicBody(count, kATCosh); }
void AtTanh(int32_t count) { HyperbolicBody(count, kATTanh); }
void AtSech(int32_t count) { HyperbolicBody(count, kATSech); }
void AtCsch(int32_t count) { HyperbolicBody(count, kATCsch); }
void AtCoth(int32_t count) { HyperbolicBody(count, kATCoth); }
void AtAsinh(int32_t count) { HyperbolicBody(count, kATAsinh); }
void AtAcosh(int32_t count) { HyperbolicBody(count, kATAcosh); }
void AtAtanh(int32_t count) { HyperbolicBody(count, kATAtanh); }
void AtAsech(int32_t count) { HyperbolicBody(count, kATAsech); }
void AtAcsch(int32_t count) { HyperbolicBody(count, kATAcsch); }
void AtAcoth(int32_t count) { HyperbolicBody(count, kATAcoth); }

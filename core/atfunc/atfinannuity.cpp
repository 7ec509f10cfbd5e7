// Annuities: payment, present and future value, term, the interest part of a payment, their
// annuity-due forms, compound growth and simple interest. Growth factors are formed through
// log1p and expm1, so that rates near zero keep their digits.
#include "core/atfunc/atfinancial.h"

#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

// (1 + rate)^exponent - 1 for 1 + rate >= 0, with the power operator's rule at 0.
double GrowthLessOne(double rate, double exponent)
{
    if (rate == -1) return FMPowerValue(0, exponent) - 1;
    return std::expm1(exponent * std::log1p(rate));
}

}  // namespace

double ATPaymentValue(double principal, double rate, double term)
{
    if (rate == 0) return principal / term;
    if (rate < -1) return FMErrValue();
    if (FMNumbersEqual(term, 1)) return principal * (1 + rate);
    return principal * rate / -GrowthLessOne(rate, -term);
}

double ATPresentValue(double payment, double rate, double term)
{
    if (1 + rate < 0) return FMErrValue();
    if (rate == 0) return payment * term;
    return payment * -GrowthLessOne(rate, -term) / rate;
}

double ATFutureValue(double payment, double rate, double term)
{
    if (1 + rate < 0) return FMErrValue();
    if (rate == 0) return payment * term;
    return payment * GrowthLessOne(rate, term) / rate;
}

double ATTermValue(double payment, double rate, double future)
{
    return std::log1p(future * rate / payment) / std::log1p(rate);
}

void AtAnnuityPayment(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATPaymentValue(a[0], a[1], a[2]); });
}
void AtAnnuityPresentValue(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATPresentValue(a[0], a[1], a[2]); });
}
void AtAnnuityFutureValue(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATFutureValue(a[0], a[1], a[2]); });
}
void AtAnnuityTerm(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATTermValue(a[0], a[1], a[2]); });
}

// P - P / (1 + rate)^(term - period + 1), the payment P less its part that repays principal.
void AtPaymentInterestPart(int32_t count)
{
    ATApplyToArgs(count, 4, [](const double* a) {
        double payment = ATPaymentValue(a[0], a[1], a[2]);
        return payment * -GrowthLessOne(a[1], -(a[2] - a[3] + 1));
    });
}

void AtAnnuityDuePayment(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATPaymentValue(a[0] / (1 + a[1]), a[1], a[2]); });
}
void AtAnnuityDuePresentValue(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATPresentValue(a[0] * (1 + a[1]), a[1], a[2]); });
}
void AtAnnuityDueFutureValue(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATFutureValue(a[0] * (1 + a[1]), a[1], a[2]); });
}
void AtAnnuityDueTerm(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return ATTermValue(a[0], a[1], a[2] / (1 + a[1])); });
}

void AtCompoundRate(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) {
        // A division by zero on the way is ERR, as it would be on the stack.
        double ratio = a[0] / a[1], exponent = 1 / a[2];
        if (!std::isfinite(ratio) || !std::isfinite(exponent)) return FMErrValue();
        return FMPowerValue(ratio, exponent) - 1;
    });
}
void AtCompoundTerm(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return std::log(a[1] / a[2]) / std::log1p(a[0]); });
}
void AtEvenPrincipalInterest(int32_t count)
{
    ATApplyToArgs(count, 4, [](const double* a) { return a[0] * a[1] * (a[2] - a[3]) / a[2]; });
}

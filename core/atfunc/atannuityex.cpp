// Present and future value, payment and term of an annuity with its type and the balance at the
// other end; the monthly payment of a mortgage compounded twice a year; compound growth with
// several compounding steps per period.
#include "core/atfunc/atannuity.h"

#include "core/atfunc/atannuity_internal.h"
#include "core/atfunc/atfinancial.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <cmath>
#include <cstdint>

namespace {

// A balance whose exponent field is zero counts as left off.
bool Absent(double x) { return std::fpclassify(x) == FP_ZERO || std::fpclassify(x) == FP_SUBNORMAL; }

double PresentValueEx(double payment, double rate, double n, int32_t type, double future)
{
    if (!(n > 0) || type < 0) return FMErrValue();
    double term = 0;
    if (!Absent(future)) {
        if (!(1 + rate > 0)) return FMErrValue();
        term = future / ATGrowth(rate, n);
    }
    return ATPresentValue(type ? payment * (1 + rate) : payment, rate, n) + term;
}

// The term of an annuity from zero to the balance x.
double TermTo(double payment, double rate, int32_t type, double x)
{
    return ATTermValue(payment, rate, type ? x / (1 + rate) : x);
}

double TermEx(double payment, double rate, double future, int32_t type, double present)
{
    if (type < 0) return FMErrValue();
    if (rate == 0) return payment == 0 ? FMErrValue() : (future - present) / payment;
    if (payment == 0) return std::log(future / present) / std::log1p(rate);
    return TermTo(payment, rate, type, future) - (present != 0 ? TermTo(payment, rate, type, present) : 0);
}

double MortgagePayment(double present, double rate, double months)
{
    if (!(months > 0) || !(rate > -1)) return FMErrValue();
    if (rate == 0) return present / months;
    // The monthly growth of a rate compounded twice a year, as a logarithm.
    double l = std::log1p(rate / 2) / 6;
    return present * std::expm1(l) / -std::expm1(-months * l);
}

double Compound(const double* a, double sign)
{
    double steps = std::trunc(a[3]);
    if (!(steps >= 1 && steps <= INT32_MAX) || !(a[1] >= -1)) return FMErrValue();
    return a[0] * ATGrowth(a[1] / steps, sign * steps * a[2]);
}

}  // namespace

double ATGrowth(double rate, double n)
{
    return rate > -1 ? std::exp(n * std::log1p(rate)) : FMPowerValue(1 + rate, n);
}

double ATFutureValueExValue(double payment, double rate, double n, int32_t type, double present)
{
    if (!(n > 0) || type < 0) return FMErrValue();
    double term = Absent(present) ? 0 : present * ATGrowth(rate, n);
    return ATFutureValue(type ? payment * (1 + rate) : payment, rate, n) + term;
}

double ATPaymentExValue(double present, double rate, double n, int32_t type, double future)
{
    if (!(n > 0) || type < 0) return FMErrValue();
    double base = ATPaymentValue(type ? present / (1 + rate) : present, rate, n);
    if (future == 0) return base;
    // The part that saves the future value; without interest it is an nth of it.
    double saving = rate == 0   ? future / n
                    : rate > -1 ? future * rate / std::expm1(n * std::log1p(rate))
                                : future * rate / (FMPowerValue(1 + rate, n) - 1);
    return base + (type ? saving / (1 + rate) : saving);
}

void AtFutureValueEx(int32_t count)
{
    double a[5] = {0, 0, 0, 0, 0};
    if (ATTakeNumberArgs(count, 3, 5, a))
        ATReplaceArgsBy(uint32_t(count), ATFutureValueExValue(a[0], a[1], a[2], ATAnnuityType(a[3]), a[4]));
}

void AtPresentValueEx(int32_t count)
{
    double a[5] = {0, 0, 0, 0, 0};
    if (ATTakeNumberArgs(count, 3, 5, a))
        ATReplaceArgsBy(uint32_t(count), PresentValueEx(a[0], a[1], a[2], ATAnnuityType(a[3]), a[4]));
}

void AtPaymentEx(int32_t count)
{
    double a[5] = {0, 0, 0, 0, 0};
    if (ATTakeNumberArgs(count, 3, 5, a))
        ATReplaceArgsBy(uint32_t(count), ATPaymentExValue(a[0], a[1], a[2], ATAnnuityType(a[3]), a[4]));
}

void AtTermEx(int32_t count)
{
    double a[5] = {0, 0, 0, 0, 0};
    if (ATTakeNumberArgs(count, 3, 5, a))
        ATReplaceArgsBy(uint32_t(count), TermEx(a[0], a[1], a[2], ATAnnuityType(a[3]), a[4]));
}

void AtSemiannualMortgagePayment(int32_t count)
{
    ATApplyToArgs(count, 3, [](const double* a) { return MortgagePayment(a[0], a[1], a[2]); });
}

void AtCompoundFutureValue(int32_t count)
{
    double a[4] = {0, 0, 0, 1};
    if (ATTakeNumberArgs(count, 3, 4, a)) ATReplaceArgsBy(uint32_t(count), Compound(a, 1));
}

void AtCompoundPresentValue(int32_t count)
{
    double a[4] = {0, 0, 0, 1};
    if (ATTakeNumberArgs(count, 3, 4, a)) ATReplaceArgsBy(uint32_t(count), Compound(a, -1));
}

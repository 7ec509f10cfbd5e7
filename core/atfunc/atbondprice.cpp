// Price and yield of a coupon bond from its coupon dates, and of a security paying its interest
// at maturity. The yield of a bond with more than one coupon to go is found by Newton's method.
#include "core/atfunc/atsecurities.h"

#include "core/atfunc/atbondops.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmstack.h"

#include <cmath>

namespace {

constexpr uint32_t kNewtonRounds = 99;
constexpr double kNewtonTolerance = 1e-10;

struct Bond {
    double coupon;  // per period and per 100 of face value
    double redemption;
    double frequency;
    int32_t count;  // coupons from the settlement date to the maturity
    double accrued;  // days from the previous coupon date to the settlement date
    double period;  // days of the coupon period
    double years;  // from the settlement date to the maturity
};

// The bond of the arguments settlement, maturity, rate, redemption, frequency and basis; false
// when one is out of its range or a coupon date leaves the calendar.
bool BondOf(const double* a, double redemption, double frequency, double basisArg, Bond* b)
{
    int32_t s = ATDateArg(a[0]), m = ATDateArg(a[1]), step = ATCouponStepArg(frequency);
    int32_t basis = ATBasisArg(basisArg);
    if (!s || !m || s >= m || !step || basis < 0 || a[2] < 0 || redemption < 0) return false;
    ATCouponDates c{};
    if (!AtCouponDates(s, m, step, basis, AtIsMonthEndForBasis(m, basis), &c)) return false;
    b->frequency = 12.0 / step;
    b->coupon = 100 * a[2] / b->frequency;
    b->redemption = redemption;
    b->count = c.count;
    b->accrued = AtDayCountBasis(c.previous, s, basis);
    b->period = AtDayCountBasis(c.previous, c.next, basis);
    b->years = AtYearsBetween(s, m, basis);
    return true;
}

// The part of the coupon period from the settlement date to the next coupon.
double Remaining(const Bond& b) { return (b.period - b.accrued) / b.period; }

// The price less the accrued interest at a yield per year.
double PriceAt(const Bond& b, double yield)
{
    double w = Remaining(b), n = b.count;
    if (b.count <= 1) return (b.coupon + b.redemption) / (1 + w * yield / b.frequency) - b.coupon * (1 - w);
    // The coupons discounted k + w periods each, k = 0 .. n - 1, as one geometric sum.
    double l = std::log1p(yield / b.frequency);
    double coupons = l == 0 ? n : std::exp(-w * l) * std::expm1(-n * l) / std::expm1(-l);
    return b.redemption * std::exp(-(n - 1 + w) * l) + b.coupon * coupons - b.coupon * (1 - w);
}

// The derivative of the price by the yield (more than one coupon to go).
double SlopeAt(const Bond& b, double yield)
{
    double w = Remaining(b), g = 1 + yield / b.frequency, v = 1 / g, factor = std::pow(v, w);
    double weighted = 0;
    for (int32_t k = 0; k < b.count; ++k, factor *= v) weighted += (k + w) * factor;
    double last = b.count - 1 + w;
    return -(b.coupon * weighted + b.redemption * last * std::pow(v, last)) / (b.frequency * g);
}

double YieldOf(const Bond& b, double price)
{
    if (b.count <= 1) {
        double c = b.coupon / 100, p = price / 100, a = 1 - Remaining(b);
        return (b.redemption / 100 + c - (p + a * c)) / (p + a * c) * b.frequency / Remaining(b);
    }
    double t = b.years, d = price - 100;
    double yield = (b.coupon * b.frequency * t - d) / (100 * t + t * d / 2 + d / 4);
    for (uint32_t round = 0; round < kNewtonRounds; ++round) {
        double delta = (price - PriceAt(b, yield)) / SlopeAt(b, yield);
        if (!std::isfinite(delta)) break;
        // The step that passes the test is taken too: Newton's step then adds the digits that
        // the test leaves open.
        if (std::fabs(delta) < kNewtonTolerance) return yield + delta;
        yield += delta;
    }
    return FMErrValue();
}

// settlement, maturity, rate, yield or price, [redemption 100], [frequency 2], [basis 0]
bool TakeBondArgs(int32_t count, double* a)
{
    a[4] = 100;
    a[5] = 2;
    a[6] = 0;
    return ATTakeNumberArgs(count, 4, 7, a);
}

double BondPriceOf(const double* a)
{
    Bond b{};
    if (!BondOf(a, a[4], a[5], a[6], &b) || a[3] < 0) return FMErrValue();
    return PriceAt(b, a[3]);
}

double BondYieldOf(const double* a)
{
    Bond b{};
    if (!BondOf(a, a[4], a[5], a[6], &b) || a[3] < 0) return FMErrValue();
    return YieldOf(b, a[3]);
}

// The arguments of the securities paying at maturity: with a basis (six arguments), the coupon
// bond's at two coupons a year; else false when they are out of range, and the years between
// the dates in *t.
bool TakeSimpleArgs(int32_t count, double* a, double* t)
{
    a[4] = 100;
    if (!ATTakeNumberArgs(count, 4, 6, a)) return false;
    if (count == 6) {
        a[6] = a[5];
        a[5] = 2;
        return true;
    }
    int32_t s = ATDateArg(a[0]), m = ATDateArg(a[1]);
    if (!s || !m || s >= m || a[2] < 0 || a[3] < 0 || a[4] < 0) {
        ATReplaceArgsBy(uint32_t(count), FMErrValue());
        return false;
    }
    *t = AtYearFraction306(s, m);
    return true;
}

}  // namespace

void AtBondPrice(int32_t count)
{
    double a[7];
    if (TakeBondArgs(count, a)) ATReplaceArgsBy(uint32_t(count), BondPriceOf(a));
}

void AtBondYield(int32_t count)
{
    double a[7];
    if (TakeBondArgs(count, a)) ATReplaceArgsBy(uint32_t(count), BondYieldOf(a));
}

void AtSimplePrice(int32_t count)
{
    double a[7], t = 0;
    if (!TakeSimpleArgs(count, a, &t)) return;
    double price = count == 6 ? BondPriceOf(a) : (a[4] + 100 * a[2] * t) / (1 + a[3] * t);
    ATReplaceArgsBy(uint32_t(count), price);
}

void AtSimpleYield(int32_t count)
{
    double a[7], t = 0;
    if (!TakeSimpleArgs(count, a, &t)) return;
    double yield = count == 6 ? BondYieldOf(a) : (100 * a[2] * t + a[4] - a[3]) / (t * a[3]);
    ATReplaceArgsBy(uint32_t(count), yield);
}

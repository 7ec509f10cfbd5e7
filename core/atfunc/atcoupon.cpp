// The coupon schedule of a bond: the coupon dates around the settlement date, the days from and
// to them and in their period, and the number of coupons still to come. The coupon dates are the
// maturity less whole periods, at the month's end when the maturity is at its month's end, else
// on the maturity's day where the month has it.
#include "core/atfunc/atdiscount.h"

#include "core/atfunc/atbondops.h"
#include "core/atfunc/atdiscount_internal.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmdispatch.h"
#include "core/formula/fmstack.h"

namespace {

struct Coupons {
    int32_t settlement, frequency, basis;
    ATCouponDates dates;
};

// AtCouponArgs: settlement, maturity, frequency 1, 2 or 4, [basis]; false (the result left) on
// a wrong count; *ok false when an argument does not fit.
bool TakeCouponArgs(int32_t count, Coupons* c, bool* ok)
{
    if (count < 3 || count > 4 || uint32_t(count) > FMNStackDepth()) {
        AtCheckArgCount(count, 0);
        return false;
    }
    double a[4] = {0, 0, 0, 0};
    *ok = ATPopSecurityArgs(count, 0x3, a);
    int32_t s = int32_t(a[0]), m = int32_t(a[1]), basis = ATBasisArg(a[3]), step = ATCouponStepArg(a[2]);
    *ok = *ok && s && m && s < m && basis >= 0 && step && step != 1;
    if (!*ok) return true;
    bool monthEnd = AtIsMonthEndForBasis(m, kATBasisActual);
    *ok = AtCouponDates(s, m, step, kATBasisActual, monthEnd, &c->dates);
    *c = {s, 12 / step, basis, c->dates};
    return true;
}

void CouponBody(int32_t count, double (*f)(const Coupons& c))
{
    Coupons c{};
    bool ok = false;
    if (TakeCouponArgs(count, &c, &ok)) ATReplaceArgsBy(0, ok ? f(c) : FMErrValue());
}

}  // namespace

void AtCouponDaysFromPrev(int32_t count)
{
    CouponBody(count, [](const Coupons& c) {
        return double(AtDayCountBasis(c.dates.previous, c.settlement, c.basis));
    });
}

void AtCouponPeriodDays(int32_t count)
{
    CouponBody(count, [](const Coupons& c) {
        if (c.basis == kATBasisActual)
            return double(AtDayCountBasis(c.dates.previous, c.dates.next, c.basis));
        return double(ATYearDaysOfBasis(c.basis)) / c.frequency;
    });
}

void AtCouponDaysToNext(int32_t count)
{
    CouponBody(count,
               [](const Coupons& c) { return double(AtDayCountBasis(c.settlement, c.dates.next, c.basis)); });
}

void AtNextCouponDate(int32_t count)
{
    CouponBody(count, [](const Coupons& c) { return double(c.dates.next); });
}

void AtCouponNumber(int32_t count)
{
    CouponBody(count, [](const Coupons& c) { return double(c.dates.count); });
}

void AtPrevCouponDate(int32_t count)
{
    CouponBody(count, [](const Coupons& c) { return double(c.dates.previous); });
}

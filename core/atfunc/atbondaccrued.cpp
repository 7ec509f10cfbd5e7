// Accrued interest of a coupon bond: from the last coupon date, or over the regular periods of
// an odd first period back to the issue date; and the actual/365 form in whole units.
#include "core/atfunc/atsecurities.h"

#include "core/atfunc/atbondops.h"
#include "core/atfunc/atmath.h"
#include "core/atfunc/atmathargs.h"
#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSemiannualDaysCap = 182.5;

struct Schedule {
    int32_t reference;  // the coupon date the others are counted from
    int32_t step;  // months between coupons
    int32_t basis;
    bool monthEnd;
    // The coupon date j periods after the reference (before it for a negative j).
    bool At(int32_t j, int32_t* out) const
    {
        return AtAddMonthsEom(reference, j * step, basis, monthEnd, out);
    }
};

// The coupon period [*from, *to) that holds s, with its number j from the reference: false when
// a date leaves the calendar.
bool PeriodHolding(const Schedule& c, int32_t s, int32_t* j, int32_t* from, int32_t* to)
{
    *j = 0;
    *from = c.reference;
    if (*from <= s) {
        if (!c.At(1, to)) return false;
        while (*to <= s) {
            *from = *to;
            if (!c.At(++*j + 1, to)) return false;
        }
        return true;
    }
    while (*from > s) {
        *to = *from;
        if (!c.At(--*j, from)) return false;
    }
    return true;
}

// settlement, issue, first coupon, rate, par, frequency, basis
double AccruedInterest(const double* a)
{
    int32_t s = ATDateArg(a[0]), issue = ATDateArg(a[1]), first = ATDateArg(a[2]);
    int32_t step = ATCouponStepArg(a[5]), basis = ATBasisArg(a[6]);
    double rate = a[3], par = a[4], frequency = 12.0 / step;
    if (!s || !issue || !first || !step || basis < 0 || rate < 0 || par < 0) return FMErrValue();
    if (issue >= first || s < issue) return FMErrValue();
    // Nothing has accrued on the issue date or on a coupon date.
    if (s == issue || s == first) return 0;
    Schedule c{first, step, basis, AtIsMonthEndForBasis(first, basis) != 0};
    int32_t j = 0, from = 0, to = 0;
    if (!PeriodHolding(c, s, &j, &from, &to)) return FMErrValue();
    if (s > first && s == from) return 0;
    double length =
        basis == kATBasisActual ? AtDayCountBasis(from, to, basis) : ATYearDaysOfBasis(basis) / frequency;
    double fraction = AtDayCountBasis(std::max(issue, from), s, basis) / length;
    // In the first period, the regular periods back to the issue date.
    while (s < first && issue < from) {
        to = from;
        if (!c.At(--j, &from)) return FMErrValue();
        bool actual = basis == kATBasisActual || basis == kATBasis30European;
        double earlier = actual ? AtDayCountBasis(from, to, basis) : ATYearDaysOfBasis(basis) / frequency;
        fraction += AtDayCountBasis(std::max(issue, from), to, basis) / earlier;
    }
    return fraction * rate / frequency * par;
}

// settlement, maturity, rate, par, frequency, issue, first coupon, flag; count of them given
double AccruedActual365(const double* a, int32_t count)
{
    int32_t s = ATDateArg(a[0]), m = ATDateArg(a[1]), issue = count > 5 ? ATDateArg(a[5]) : 1;
    int32_t first = count > 6 ? ATDateArg(a[6]) : 1;
    double rate = a[2], par = a[3], frequency = std::trunc(a[4]), flag = a[7];
    if (!s || !m || !issue || !first || s >= m || rate < 0 || !(par > 0)) return FMErrValue();
    if ((frequency != 1 && frequency != 2) || (flag != 0 && flag != 1)) return FMErrValue();
    if (count > 5 && (s < issue || m < issue)) return FMErrValue();
    if (count > 6 && (m < first || issue >= first)) return FMErrValue();
    int32_t step = frequency == 1 ? 12 : 6, j = 0, from = 0, to = 0;
    double days = 0, periods = 0;
    if (count <= 5 || (count > 6 && s >= first)) {
        // Regular: from the last coupon date, counted from the first coupon or from the maturity.
        Schedule c{count > 6 ? first : m, step, kATBasisActual, false};
        if (!PeriodHolding(c, s, &j, &from, &to)) return FMErrValue();
        days = s - from;
    } else {
        // An odd first period: one whole period back from the settlement date, and the days from
        // the issue date up to it.
        int32_t later = 0, back = 0;
        if (count > 6 && (!AtAddMonthsEom(issue, 2 * step, kATBasisActual, false, &later) || later <= first))
            return FMErrValue();
        if (!AtAddMonthsEom(s, -step, kATBasisActual, false, &back)) return FMErrValue();
        bool whole = issue < back;
        periods = whole ? 1 / frequency : 0;
        days = (whole ? back : s) - issue + (1 - flag);
    }
    if (frequency == 2 && days >= 183) days = kSemiannualDaysCap;
    double percent = ATRoundToDigits((days / 365 + periods) * rate * 100, 7);
    return FMTruncNudgedValue(percent * par / 100);
}

}  // namespace

void AtAccruedInterest(int32_t count)
{
    double a[7] = {0, 0, 0, 0, 100, 2, 0};
    if (ATTakeNumberArgs(count, 4, 7, a)) ATReplaceArgsBy(uint32_t(count), AccruedInterest(a));
}

void AtAccruedInterestActual365(int32_t count)
{
    double a[8] = {0, 0, 0, 100, 2, 0, 0, 0};
    if (ATTakeNumberArgs(count, 3, 8, a)) ATReplaceArgsBy(uint32_t(count), AccruedActual365(a, count));
}

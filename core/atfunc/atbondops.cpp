// Day counts by basis, month shifts with the month-end rule, the coupon dates around a
// settlement date and the year fractions of the securities.
#include "core/atfunc/atbondops.h"

#include "core/atfunc/atdateops.h"

#include <algorithm>

namespace {

constexpr int32_t kLastYear = 8099;  // 9999, counted from 1900

FMDateRecord DateOf(int32_t serial)
{
    FMDateRecord date{};
    ATDateOfSerial(serial, &date);
    return date;
}

bool Is30Day(int32_t basis) { return basis == kATBasis30US || basis == kATBasis30European; }

// The coupon date j periods of step months before the maturity m.
bool CouponDate(int32_t m, int32_t j, int32_t step, int32_t basis, bool monthEnd, int32_t* out)
{
    // The maturity is returned as it stands, since the month-end rule would move a 31st to the
    // 30th on the 30/360 bases.
    if (!j) {
        *out = m;
        return true;
    }
    return AtAddMonthsEom(m, -j * step, basis, monthEnd, out);
}

}  // namespace

int32_t ATDateArg(double x) { return AtDateSerialValid(x) ? int32_t(x) : 0; }

// The range test comes before the cast and also turns a NaN into -1; fractions truncate toward
// zero, so -0.5 gives basis 0 and 4.9 gives 4.
int32_t ATBasisArg(double x) { return x > -1 && x < 5 ? int32_t(x) : -1; }

// Turns payments a year into months between coupons, after truncation: 2.7 counts as 2 and gives
// 6, while 3 gives 0, which callers take as an error.
int32_t ATCouponStepArg(double x)
{
    switch (x > 0 && x < 13 ? int32_t(x) : 0) {
    case 1:
        return 12;
    case 2:
        return 6;
    case 4:
        return 3;
    case 12:
        return 1;
    default:
        return 0;
    }
}

// The basis must already be checked, because an unknown one falls into the default branch and
// counts as 365-day years. Two years and 10 days make 730 on actual/360.
int32_t AtDayCountBasis(int32_t a, int32_t b, int32_t basis)
{
    if (a == b) return 0;
    switch (basis) {
    case kATBasis30US:
        return ATDays360USValue(DateOf(a), DateOf(b));
    case kATBasis30European:
        return ATDays360EuropeanValue(DateOf(a), DateOf(b));
    case kATBasisActual:
        return b - a;
    default: {
        // Whole years at the basis's year length, and the days beyond the last of them.
        int32_t years = 0, days = 0;
        ATDateDifferenceValue(kATUnitYears, a, b, &years);
        ATDateDifferenceValue(kATUnitDaysOfYear, a, b, &days);
        return years * (basis == kATBasisActual360 ? 360 : 365) + days;
    }
    }
}

int32_t ATYearDaysOfBasis(int32_t basis)
{
    return basis == kATBasisActual || basis == kATBasisActual365 ? 365 : 360;
}

bool AtAddMonthsEom(int32_t date, int32_t k, int32_t basis, bool monthEnd, int32_t* out)
{
    FMDateRecord d = DateOf(date);
    int64_t months = int64_t(d.year) * 12 + (d.month - 1) + k;
    // The test precedes the division, as a negative month count would give a negative remainder
    // and no valid month.
    if (months < 0 || months > int64_t(kLastYear) * 12 + 11) return false;
    int32_t year = int32_t(months / 12), month = int32_t(months % 12) + 1, day = d.day;
    int32_t length = ATMonthLength(year, month);
    if (month == 2) {
        if (monthEnd || day > length) day = length;
    } else if (length == 30) {
        if (monthEnd || day > 30) day = 30;
    } else if (monthEnd) {
        // A month end stays one in a longer month: 28 February plus one month is 31 March, or 30
        // March on a 30/360 basis.
        day = Is30Day(basis) ? 30 : 31;
    }
    *out = ATSerialOfDate(year, month, day);
    return *out != 0;
}

int32_t AtIsMonthEndForBasis(int32_t date, int32_t basis)
{
    FMDateRecord d = DateOf(date);
    bool end =
        date == kATLastSerial || d.day == ATMonthLength(d.year, d.month) || (Is30Day(basis) && d.day == 30);
    return end ? 1 : 0;
}

// Finds the coupon dates with previous <= s < next, for s before m, and the number of coupons
// left, maturity included. For 15 March 2023, maturity 15 November 2024 and a step of 6, 20 / 6
// starts j at 3; 15 May 2023 is too late, so j becomes 4 and the previous coupon is 15 November
// 2022.
bool AtCouponDates(int32_t s, int32_t m, int32_t step, int32_t basis, bool monthEnd, ATCouponDates* out)
{
    FMDateRecord a = DateOf(s), b = DateOf(m);
    // Start from the whole periods between the months and correct by a period either way.
    int32_t months = (b.year - a.year) * 12 + b.month - a.month;
    int32_t j = std::max(1, months / step), date = 0;
    if (!CouponDate(m, j, step, basis, monthEnd, &date)) return false;
    while (date > s) {
        if (!CouponDate(m, ++j, step, basis, monthEnd, &date)) return false;
    }
    int32_t next = 0;
    if (!CouponDate(m, j - 1, step, basis, monthEnd, &next)) return false;
    // Stopping at j = 1 keeps next from passing the maturity.
    while (j > 1 && next <= s) {
        date = next;
        if (!CouponDate(m, --j - 1, step, basis, monthEnd, &next)) return false;
    }
    *out = {date, next, j};
    return true;
}

// Whole years up to the last anniversary of a, then the remaining days over one year's length: 1
// March 2020 to 9 June 2023 on the actual basis is 3 + 100 / 365.
double AtYearsBetween(int32_t a, int32_t b, int32_t basis)
{
    FMDateRecord from = DateOf(a), to = DateOf(b);
    int32_t year = to.year;
    int32_t anniversary = ATSerialOfDayInMonth(year, from.month, from.day);
    if (anniversary > b) anniversary = ATSerialOfDayInMonth(--year, from.month, from.day);
    double years = year - from.year;
    if (anniversary == b) return years;
    int32_t length =
        basis == kATBasisActual ? 365 + int32_t(AtIsLeapYear(to.year)) : ATYearDaysOfBasis(basis);
    return years + double(AtDayCountBasis(anniversary, b, basis)) / length;
}

double AtYearFraction306(int32_t a, int32_t b)
{
    // The truncation of month * 30.6 + 30.6, and of month * 30.6 + 397.8 for January and February
    // in the year before.
    static constexpr int32_t kOffsets[12] = {428, 459, 122, 153, 183, 214, 244, 275, 306, 336, 367, 397};
    FMDateRecord x = DateOf(a), y = DateOf(b);
    int32_t yearX = x.year - (x.month <= 2 ? 1 : 0), yearY = y.year - (y.month <= 2 ? 1 : 0);
    // January and February close the preceding year, and leap days drop out: 31 January to 1 March
    // gives (122 - 428 + 1 - 31) / 365 + 1 = 29 / 365 in every year.
    return double(kOffsets[y.month - 1] - kOffsets[x.month - 1] + y.day - x.day) / 365 + (yearY - yearX);
}

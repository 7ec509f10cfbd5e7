// The date routines of the securities: day counts under the five bases, dates moved by months
// with the month-end rule of coupon dates, the coupon dates around a settlement date, and the
// year fractions between dates. Dates are whole serials (1..2958465).
#pragma once

#include <cstdint>

// Day-count bases.
enum : int32_t {
    kATBasis30US = 0,  // 30/360, US month ends
    kATBasisActual = 1,  // actual/actual
    kATBasisActual360 = 2,
    kATBasisActual365 = 3,
    kATBasis30European = 4,  // 30/360, European rule
};

// Arguments of the securities, as numbers: a date's serial truncated toward zero, or 0 when it
// is no valid serial; a basis 0..4 truncated toward zero, or -1; the months between coupons of a
// frequency of 1, 2, 4 or 12 coupons a year, or 0.
int32_t ATDateArg(double x);
int32_t ATBasisArg(double x);
int32_t ATCouponStepArg(double x);

// The days from a to b under a basis (negative when b is the earlier): 30/360 for bases 0 and
// 4, the actual days for basis 1, and for bases 2 and 3 the whole years between them at 360 or
// 365 days plus the days beyond the last whole year.
int32_t AtDayCountBasis(int32_t a, int32_t b, int32_t basis);
// The days of a year under a basis: 365 for bases 1 and 3, 360 for the others.
int32_t ATYearDaysOfBasis(int32_t basis);

// The date moved by k months, its day kept where the month has it and lowered to the month's
// last day where not. With monthEnd every date is the last day of its month, the 30th of a
// 31-day month under bases 0 and 4. False when the year leaves the calendar (1900..9999).
bool AtAddMonthsEom(int32_t date, int32_t k, int32_t basis, bool monthEnd, int32_t* out);
// 1 when the date ends its month for the coupon dates: its last day, the last serial, or the
// 30th under bases 0 and 4.
int32_t AtIsMonthEndForBasis(int32_t date, int32_t basis);

// The coupon period that holds a settlement date, the coupon dates stepping back from the
// maturity by whole periods of step months.
struct ATCouponDates {
    int32_t previous;  // the last coupon date on or before the settlement date
    int32_t next;  // the coupon date after it
    int32_t count;  // coupon dates after the settlement date up to the maturity
};
// The coupon dates of a settlement date s before the maturity m; false when a coupon date
// leaves the calendar.
bool AtCouponDates(int32_t s, int32_t m, int32_t step, int32_t basis, bool monthEnd, ATCouponDates* out);

// The years from a to b: the whole years to the last anniversary of a on or before b, plus the
// days from it under the basis over the year length (366 in the leap years of b under basis 1).
double AtYearsBetween(int32_t a, int32_t b, int32_t basis);
// The years from a to b counted with months of 30.6 days and years of 365.
double AtYearFraction306(int32_t a, int32_t b);

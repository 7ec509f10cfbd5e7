// Securities with coupons: accrued interest, price, yield and duration of coupon bonds, the
// simple-interest price and yield of securities paying at maturity, day counts by basis and
// dates moved by months. Dates are serials; bases 0 30/360 US, 1 actual/actual, 2 actual/360,
// 3 actual/365, 4 30/360 European; 1, 2, 4 or 12 coupons a year. Each body takes its argument
// count, the arguments on the value stack, and leaves one result.
#pragma once

#include <cstdint>

// Accrued interest (extended 189, 276).
// settlement, issue, first coupon, rate, [par 100], [frequency 2], [basis 0]
void AtAccruedInterest(int32_t count);
// settlement, maturity, rate, [par 100], [frequency 1 or 2], [issue], [first coupon], [flag 0]:
// actual/365, in whole units
void AtAccruedInterestActual365(int32_t count);
// Coupon bonds (extended 231, 232, 280, 283).
// settlement, maturity, rate, yield, [redemption 100], [frequency 2], [basis 0]: price per 100
void AtBondPrice(int32_t count);
// settlement, maturity, rate, price, [redemption 100], [frequency 2], [basis 0]
void AtBondYield(int32_t count);
void AtBondDuration(int32_t count);  // settlement, maturity, rate, yield, [frequency 2], [basis 0]: years
void AtBondModifiedDuration(int32_t count);  // the duration over 1 + yield / frequency
// Securities paying at maturity (extended 277, 278): settlement, maturity, rate, yield or price,
// [redemption 100], [basis]; with a basis the coupon bond's price and yield at two coupons a year.
void AtSimplePrice(int32_t count);
void AtSimpleYield(int32_t count);
// Dates (extended 241, 286).
void AtDaysByBasis(int32_t count);  // date1, date2, [basis 0]
// date, months, [mode 0 the same day, 1 the first, 2 the last of the month], [basis 1]
void AtShiftMonths(int32_t count);

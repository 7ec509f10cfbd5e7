// Annuity @functions with optional arguments: present and future value, payment and term with
// an annuity type (0 payments at the end of each period, 1 at the start) and a balance at the
// other end, the principal and interest paid between two periods, the rate per period, the
// modified internal rate of return, the present value of flows due at the start of periods, the
// monthly payment of a mortgage compounded twice a year, and compound growth. Rates are
// fractions per period. Each body takes its argument count, the arguments on the value stack,
// and leaves one result.
#pragma once

#include <cstdint>

// Values, payments and terms (extended 168, 169, 247, 228).
void AtFutureValueEx(int32_t count);  // payment, rate, periods, [type], [present value]
void AtPresentValueEx(int32_t count);  // payment, rate, periods, [type], [future value]
void AtPaymentEx(int32_t count);  // present value, rate, periods, [type], [future value]
void AtTermEx(int32_t count);  // payment, rate, future value, [type], [present value]
// Between two periods (extended 229, 224): present value, rate, periods, start, [end start],
// [type], [future value].
void AtCumulativePrincipal(int32_t count);
void AtCumulativeInterest(int32_t count);
// periods, payment, present value, [type], [future value], [guess 0.1]: the rate per period
// (extended 225).
void AtRateEx(int32_t count);
// Flows of a range (extended 227, 291, 290).
void AtModifiedInternalRate(int32_t count);  // range, finance rate, reinvestment rate
void AtModifiedInternalRateFlag(int32_t count);  // the same, [1: the first flow at time 0]
void AtNetPresentValueEx(int32_t count);  // rate, range, [1: flows due at the start of periods]
// present value, annual rate, months: the monthly payment (extended 268).
void AtSemiannualMortgagePayment(int32_t count);
// amount, rate, time, [compounding steps 1] (extended 294, 295).
void AtCompoundFutureValue(int32_t count);  // amount (1 + rate/m)^(m time)
void AtCompoundPresentValue(int32_t count);  // amount (1 + rate/m)^(-m time)

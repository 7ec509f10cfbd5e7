// Financial @functions: annuities and their annuity-due forms, compound growth, depreciation, and
// the present value and internal rate of regular and of dated cash flows. Rates are fractions per
// period. Each body takes its argument count and leaves one result; the annuity values are
// offered apart for the bodies with optional arguments.
#pragma once

#include <cstdint>

// Annuity values; not finite where the body gives ERR.
double ATPaymentValue(double principal, double rate, double term);
double ATPresentValue(double payment, double rate, double term);
double ATFutureValue(double payment, double rate, double term);
double ATTermValue(double payment, double rate, double future);

// Annuities (opcodes 56 to 58, 117, 149, 161 to 164).
void AtAnnuityPayment(int32_t count);  // principal, rate, term
void AtAnnuityPresentValue(int32_t count);  // payment, rate, term
void AtAnnuityFutureValue(int32_t count);  // payment, rate, term
void AtAnnuityTerm(int32_t count);  // payment, rate, future: the periods to reach the future value
void AtPaymentInterestPart(int32_t count);  // principal, rate, term, period
void AtAnnuityDuePayment(int32_t count);  // the same with payments at the start of each period
void AtAnnuityDuePresentValue(int32_t count);
void AtAnnuityDueFutureValue(int32_t count);
void AtAnnuityDueTerm(int32_t count);
// Compound growth and simple interest (opcodes 116, 118, 150).
void AtCompoundRate(int32_t count);  // future, present, term: the rate per period
void AtCompoundTerm(int32_t count);  // rate, future, present: the periods
void AtEvenPrincipalInterest(int32_t count);  // a, b, c, d: a * b * (c - d) / c
// Depreciation (opcodes 119 to 121, 132, 148).
void AtStraightLineDepreciation(int32_t count);  // cost, salvage, life
void AtSumOfYearsDepreciation(int32_t count);  // cost, salvage, life, period
void AtDoubleDecliningDepreciation(int32_t count);  // cost, salvage, life, period
void AtFixedDecliningDepreciation(int32_t count);  // cost, salvage, life, period
// cost, salvage, life, start, end [, factor 2 [, no-switch 0 or 1]]: between two points of time.
void AtVariableDecliningDepreciation(int32_t count);
// Cash flows (opcodes 86, 89, extended 296, 297).
void AtNetPresentValue(int32_t count);  // rate, range: blanks and labels count as flows of 0
void AtInternalRate(int32_t count);  // guess, range
void AtDatedNetPresentValue(int32_t count);  // rate, values, dates
void AtDatedInternalRate(int32_t count);  // guess, values, dates

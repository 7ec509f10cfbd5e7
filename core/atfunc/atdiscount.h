// Securities that pay at maturity or are sold at a discount, treasury bills, the coupon schedule
// of a bond, the year fraction between two dates, and distributions and transformations of
// statistics. Dates are serials or date texts; bases 0 30/360 US, 1 actual/actual, 2
// actual/360, 3 actual/365, 4 30/360 European, default 0; 1, 2 or 4 coupons a year. Each body
// takes its argument count, the arguments on the value stack, and leaves one result.
#pragma once

#include <cstdint>

// Discount securities (extended 361 to 363, 365, 370): settlement, maturity, two values, [basis].
void AtDiscountRate(int32_t count);  // price, redemption: the discount rate
void AtInterestRate(int32_t count);  // investment, redemption: the interest rate
void AtDiscountedPrice(int32_t count);  // discount, redemption: the price
void AtAmountReceived(int32_t count);  // investment, discount: the amount at maturity
void AtDiscountedYield(int32_t count);  // price, redemption: the yield
// Securities paying interest at maturity (extended 364, 371): settlement, maturity, issue,
// rate, yield or price, [basis].
void AtMaturityPrice(int32_t count);
void AtMaturityYield(int32_t count);
// Treasury bills of up to a year (extended 366 to 368): settlement, maturity, a value.
void AtBillEquivalentYield(int32_t count);  // discount: the bond-equivalent yield
void AtBillPrice(int32_t count);  // discount: the price per 100
void AtBillYield(int32_t count);  // price: the yield
void AtYearFractionBasis(int32_t count);  // start, end, [basis]: the years between them (369)
// The coupon schedule (extended 355 to 360): settlement, maturity, frequency, [basis].
void AtCouponDaysFromPrev(int32_t count);  // days from the previous coupon date to the settlement
void AtCouponPeriodDays(int32_t count);  // days of the coupon period holding the settlement
void AtCouponDaysToNext(int32_t count);  // days from the settlement to the next coupon date
void AtNextCouponDate(int32_t count);
void AtCouponNumber(int32_t count);  // coupons from the next coupon date to the maturity
void AtPrevCouponDate(int32_t count);
// Distributions and transformations (extended 337, 341 to 347, 349, 350, 354).
void AtNormalInverseStd(int32_t count);  // p: the standard normal inverse
void AtConfidence(int32_t count);  // alpha, deviation, size: half the width of the interval
void AtExponentialDist(int32_t count);  // x, lambda, cumulative flag
void AtFisherInverse(int32_t count);  // y: tanh y
void AtFisher(int32_t count);  // x: artanh x, -1 < x < 1
// sample successes, sample size, population successes, population size: the point probability
void AtHypergeometric(int32_t count);
void AtLogNormalInverse(int32_t count);  // p, mean, deviation of the logarithm
void AtLogNormalDist(int32_t count);  // x, mean, deviation of the logarithm: the distribution
void AtNegBinomial(int32_t count);  // failures, successes, probability: the point probability
void AtStandardize(int32_t count);  // x, mean, deviation
void AtWeibull(int32_t count);  // x, alpha, beta, cumulative flag

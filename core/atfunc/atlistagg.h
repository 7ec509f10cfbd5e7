// List aggregates: the product, the sum of squares, the sums of the values of one sign, the sum
// of every n-th value, the power-series sum and the sum of squared differences of two ranges or
// numbers. Each body takes its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtProduct(int32_t count);  // lists: the product of their numbers; none: 0
void AtSumSquares(int32_t count);  // lists: the sum of the squares of their numbers
void AtSumNonNegative(int32_t count);  // lists: the sum of the values >= 0
void AtSumNonPositive(int32_t count);  // lists: the sum of the values <= 0
// offset, step, lists: the values at positions offset, offset + step, ... counted across the
// lists, absent cells included.
void AtSumEveryNth(int32_t count);
void AtSeriesSum(int32_t count);  // x, n, m, coefficients a: the sum of a_i x^(n + i m)
void AtSumSquaredDiff(int32_t count);  // a, b (numbers or ranges of one size): sum of (a - b)^2

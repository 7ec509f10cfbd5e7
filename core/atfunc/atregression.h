// Regression and correlation @functions: one statistic of a multiple linear regression chosen by
// a selector, and the squared correlation and the standard error of the simple regression of two
// ranges taken in step. Each body takes its argument count and leaves one result.
#pragma once

#include <cstdint>

// 218: X range, Y range, selector, [constant 1]: 1 the constant, 2 the standard error of the Y
// estimate, 3 R squared, 4 the observations, 5 the degrees of freedom, 100 + k the coefficient of
// X column k, 200 + k its standard error.
void AtRegressionStat(int32_t count);
void AtCorrelationSquared(int32_t count);  // 339: range1, range2: r^2
void AtRegressionStdError(int32_t count);  // 340: range1, range2: range1 regressed on range2

// Descriptive statistics, paired-range statistics and tests: deviations, means and moments of a
// list, the weighted average, the covariance and correlation of two ranges and the line through
// them, and the probabilities of the F-test, the t-test, the z-test and the chi-square test. Each
// body takes its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtMeanAbsDeviation(int32_t count);  // 190: the mean of |x - mean|; 0 without values
void AtSumSqDeviation(int32_t count);  // 202: the sum of (x - mean)^2
void AtGeometricMean(int32_t count);  // 210: exp of the mean of ln x; 0 without values
void AtHarmonicMean(int32_t count);  // 211: n / the sum of 1/x; 0 without values
void AtKurtosis(int32_t count);  // 212: range, [sample 0]: the excess kurtosis
void AtSkewness(int32_t count);  // 219: range, [sample 0]: the skewness
void AtStdErrMean(int32_t count);  // 262: the sample standard deviation / square root of n
// 253: values, weights, [by count 0]: the sum of value x weight over the sum of the weights, or
// over their count.
void AtWeightedAverage(int32_t count);
void AtCovariance(int32_t count);  // 200: range, range, [sample 0]: the sum of dx dy / (n - sample)
void AtCorrelation(int32_t count);  // 199: range, range: the correlation coefficient
void AtForecast(int32_t count);  // 300: x, known y, known x: the least-squares line at x
void AtFTestProb(int32_t count);  // 208: range, range: the two-tailed probability of the variance ratio
// 222: range, range, [type 0 equal variances, 1 unequal, 2 paired], [tails 2]: Student's t
// probability of the difference of the means.
void AtTTestProb(int32_t count);
// 223: range 1, mean 1, sigma 1, [tails 2], [range 2], [mean 2 0], [sigma 2 1]: the normal
// probability of the mean of range 1, or of the difference of the means of both ranges.
void AtZTestProb(int32_t count);
// 198: observed, [expected]: the upper-tail chi-square probability of the goodness of fit, or of
// the independence of the rows and columns of the observed table.
void AtChiSquareTest(int32_t count);

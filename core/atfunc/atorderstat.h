// Order statistics: the median, the k-th largest and smallest value, the percentile with its
// decile and quartile forms, and the percent rank of a value. The walked values are copied into
// a temporary array of the general pool, freed on every path. Each body takes its argument
// count and leaves one result.
#pragma once

#include <cstdint>

void AtMedian(int32_t count);  // values or ranges, labels counting as 0
void AtNumericMedian(int32_t count);  // the same over their numbers only
void AtKthLargest(int32_t count);  // data, k (1 the largest): numbers only
void AtKthSmallest(int32_t count);  // data, k (1 the smallest): numbers only
void AtPercentile(int32_t count);  // fraction 0..1, range: interpolated between neighbours
void AtDecile(int32_t count);  // d 0..10, range: the percentile at trunc(d) / 10
void AtQuartile(int32_t count);  // q 0..4, range: the percentile at trunc(q) / 4
// x, range [, significant digits 0..100, default 2]: where x falls among the values, 0 to 1.
void AtPercentRank(int32_t count);

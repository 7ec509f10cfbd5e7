// List statistics @functions: sum, average, count, smallest and largest, variances and
// standard deviations over lists of values and ranges, the rank of a value in a range, the
// sum of products of equally shaped ranges and the count of blank cells. The numbers-only
// members skip texts and label cells. Each body takes its argument count and leaves one result.
#pragma once

#include <cstdint>

void AtListSum(int32_t count);  // sum of the walked values
void AtListAverage(int32_t count);  // sum / number of values; none: ERR
void AtListCount(int32_t count);  // number of values (texts and labels too)
void AtListMin(int32_t count);  // smallest value; none: ERR
void AtListMax(int32_t count);  // largest value; none: ERR
void AtListVarPopulation(int32_t count);  // squared deviations / n
void AtListStdDevPopulation(int32_t count);  // its square root
void AtListVarSample(int32_t count);  // squared deviations / (n - 1)
void AtListStdDevSample(int32_t count);  // its square root
void AtListSumOfProducts(int32_t count);  // ranges of one shape: sum of the cells' products
void AtListRank(int32_t count);  // value, range [, order 0 or 1]: rank of the value
void AtNumericAverage(int32_t count);  // the numbers-only forms of the members above
void AtNumericCount(int32_t count);
void AtNumericMax(int32_t count);
void AtNumericMin(int32_t count);
void AtNumericStdDevPopulation(int32_t count);
void AtNumericVarPopulation(int32_t count);
void AtNumericStdDevSample(int32_t count);
void AtNumericVarSample(int32_t count);
void AtCountBlankCells(int32_t count);  // a range: its blank cells and empty texts

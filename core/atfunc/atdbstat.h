// Database statistics @functions: statistics over one field's values in the records of worksheet
// tables that meet criteria (arguments: the tables, the field by name or 0-based offset, the
// criteria). The database engine makes the selection; these bodies check the arguments, walk the
// selected values and combine them as the list statistics do. Each body takes its argument count
// and leaves one result.
#pragma once

#include <cstdint>

void AtDbSum(int32_t count);  // sum of the selected values
void AtDbAverage(int32_t count);  // their mean; none: ERR
void AtDbCount(int32_t count);  // their number
void AtDbCountNumeric(int32_t count);  // their number without the texts; 2 or 3 arguments
void AtDbMin(int32_t count);  // the smallest; none: ERR
void AtDbMax(int32_t count);  // the largest; none: ERR
void AtDbVarPopulation(int32_t count);  // squared deviations / n
void AtDbStdDevPopulation(int32_t count);  // its square root
void AtDbVarSample(int32_t count);  // squared deviations / (n - 1)
void AtDbStdDevSample(int32_t count);  // its square root
void AtDbSingleValue(int32_t count);  // the one selected value; none or several: ERR

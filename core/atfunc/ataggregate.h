// Aggregates that do not count other totals twice: a statistic chosen by a function code over
// ranges, leaving out the cells whose formulas call that aggregate; a subtotal sum whose calls
// mark subtotal cells, and the total of those cells alone; and the part of a row or column that
// lies after its last subtotal. Each body takes its argument count and leaves one result.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

inline constexpr uint32_t kATAggregateNumber = 381;  // the extended number of AtAggregateByCode
inline constexpr uint32_t kATSubtotalNumber = 256;  // the extended number of AtSubtotalSum

// Whether the cell holds a formula whose code calls the extended function number.
bool ATCellCallsExtended(CMCellAddr a, uint32_t number);

// code 1..11, ranges: average, count of numbers, count of non-blank cells, largest, smallest,
// product, sample and population standard deviation, sum, sample and population variance.
void AtAggregateByCode(int32_t count);
void AtSubtotalSum(int32_t count);  // the list sum of its arguments
void AtSumOfSubtotals(int32_t count);  // ranges: the sum of their cells that call AtSubtotalSum
// A reference of one row or one column: in out the part after its last subtotal cell, in
// file-relative sheets: 1, or 0 for a block of several rows and columns, a reference whose last
// cell is a subtotal, or one that cannot be resolved.
uint32_t AtRangeAfterSubtotals(const CMRefRecord* reference, CMRefRecord* out);

// Label synonyms at entry: a label that names a formula (a total, an average), typed beside a
// row or under a column of numbers, puts its formula beside each line of the block it heads.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class TDcRange;

// SHRangeApplyZintLabel: when the range's first cell holds a label of the synonym lists, the
// block it governs: the row of the label's cells to its right under data at most ten rows up
// (sums under columns), else the column of the cells below it beside data at most ten columns
// left (sums beside rows); the label's formula, format and gap are put there through the cell
// scanner and the number-format properties told when a format changed. 1 when a block was
// found, else 0.
uint32_t SHRangeApplyZintLabel(TDcRange* range);

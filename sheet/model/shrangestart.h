// What the worksheet model, the ranges and the views ask of a range very often: the first
// column, row and sheet of its extent; the nearest occupied cell along a row of the cell store
// from a file-qualified address; and the order in which a command over the ranges of a
// multiple selection works on them (largest first column or first row first).
#pragma once

#include "cellengine/cedoc.h"

#include <cstdint>

class RGcRange;

// The first column, row and sheet of the range's extent, refreshed first; 65535 when the range
// cannot give one.
uint32_t SHRangeStartCol(RGcRange* range);
uint32_t SHRangeStartRow(RGcRange* range);
uint32_t SHRangeStartSheet(RGcRange* range);

// The kind byte of the first occupied cell of the address's row at or right of its column up to
// the limit column (inclusive), or at or left of it down to column 0; 0 when none. On a hit the
// record's column becomes the cell's and *cell its data record; the rest of the record stays.
uint32_t CMNextCellInRow(CEFileCellAddr* address, uint32_t limitColumn, void** cell);
uint32_t CMPrevCellInRow(CEFileCellAddr* address, void** cell);

// The ordering arrays of one ordering: key[i] and position[i] of n ranges. The command sets
// them before it sorts; one ordering at a time.
void SHRangeOrderSetArrays(uint32_t* keys, uint32_t* positions);
// 0 when key[i] equals key[j], 1 when key[i] is below key[j], -1 when above (unsigned).
int32_t SHRangeOrderCompare(uint32_t i, uint32_t j);
uint32_t SHRangeOrderSwap(uint32_t i, uint32_t j);  // both arrays' entries exchanged; 0

// Range-list operation codes: 0 and 1 keyed by first column, 2 and 3 by first row.
using SHRangeListOp = void (*)(RGcRange* range, uint32_t code, uintptr_t first, uintptr_t second);
// The range-list command: op with code and the two arguments on every range of the list, the
// range with the largest key first. Raises the kernel's out-of-memory code.
void SHRangeListApply(RGcRange* const* ranges, uint32_t count, uint32_t code, SHRangeListOp op,
                      uintptr_t first, uintptr_t second);

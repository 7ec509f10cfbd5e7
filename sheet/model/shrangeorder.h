// The order in which a command over the ranges of a multiple selection works on them: the
// largest first column or first row first.
#pragma once

#include <cstdint>

class RGcRange;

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

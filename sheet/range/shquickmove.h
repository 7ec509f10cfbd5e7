// Moving and copying a range's cells with what the drawing keeps over them: QuickMove and
// QuickCopy let the cell engine move or copy the cells, fit the rows, and then carry the
// designer frames and the drawn objects anchored on the cells to the target's first corner.
#pragma once

#include <cstdint>

class TDcRange;

// QuickMove: the cells, frames and anchored drawings to the target's first corner; the block
// keeps its size. 0, or the answer of a listener that stopped the engine's move (then nothing
// else is touched). QuickCopy: copies; the block takes the range's size along the dimensions
// in which the range spans more than one column, row or sheet, the rest stay the target's.
uint32_t SHRangeQuickMove(TDcRange* range, TDcRange* target);
void SHRangeQuickCopy(TDcRange* range, TDcRange* target);

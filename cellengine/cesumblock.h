// The source block of an automatic sum: where sums already stand inside it, only the cells after
// the last of them are summed again.
#pragma once

#include "cellengine/cedoc.h"

#include <cstdint>

// CESumBlockAdjust: for a one-row or one-column block (corners {column, row, sheet}, sheet
// counted in the document), the first corner moves to the cell after the last one whose formula
// holds a sum; 1 when it moved. A sum in the block's last cell leaves it as it is.
uint32_t CESumBlockAdjust(const CEDocument* doc, uint16_t first[3], uint16_t last[3]);

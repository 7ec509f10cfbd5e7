// The searches along a row of the cell store for the nearest occupied cell, from and back into a
// file-qualified address (the worksheet range's cell search and the sibling libraries use them).
#pragma once

#include "cellengine/cedoc.h"

#include <cstdint>

// The kind byte of the first occupied cell of the address's row at or right of its column up to
// the limit column (inclusive), or at or left of it down to column 0; 0 when none. On a hit the
// record's column becomes the cell's and *cell its data record; the rest of the record stays.
uint32_t CMNextCellInRow(CEFileCellAddr* address, uint32_t limitColumn, void** cell);
uint32_t CMPrevCellInRow(CEFileCellAddr* address, void** cell);

// Between the data sort's comparison of rows and the moving of its rows along the permutation.
#pragma once

#include "core/cellmgr/cmsort.h"

#include <cstdint>

// One sheet's part of a sorted range: the block's columns and rows on that sheet (global).
struct CMSortBlock {
    uint32_t sheet;
    uint32_t firstColumn, lastColumn;
    uint32_t firstRow, rows;
};

// Moves the rows of the block so that row first + i receives the row first + perm[i] had, cycle
// by cycle, journalled in pieces of at most ten moves (operation 6). The permutation ends as the
// identity. 0, or kCMErrOutOfMemory with the rows as they were.
uint32_t CMSortApply(const CMSortBlock& block, uint32_t* perm);
void CMRegisterSortReplays();  // operation 6, at the store's start-up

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

// Moves the rows of the block, with the worksheet's display data of the rows, so that row
// first + i receives the cells row first + perm[i] had, cycle by cycle, journalled in pieces of
// at most ten moves (operation 6); the permutation ends as the identity. Formulas are relocated
// by the rows they moved; one that could not be (no memory) keeps its references and clears
// *relocated. 0, or the error of the journal or the worksheet with the rows as they were (when
// journalling).
uint32_t CMSortApply(const CMSortBlock& block, uint32_t* perm, bool* relocated);
void CMRegisterSortReplays();  // operation 6, at the store's start-up

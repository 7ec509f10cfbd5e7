// The block a one-click sort sorts: the table around a range, grown along its edges to the
// first blank cells, less blank first and last rows and up to three rows of bold labels at its
// top, which are its headers.
#pragma once

#include <cstdint>

class TDcRange;

// SHFindSortBlock: the block {first column, row, sheet, last column, row, sheet} to sort for the
// range, and the number of header rows left out at its top. A single cell grows its rows up and
// down along its column first; every range grows its columns left and right along the new first
// and last rows. A range that cannot be resolved gives its stored extent and no headers.
void SHFindSortBlock(TDcRange* range, uint16_t block[6], uint32_t* headers);

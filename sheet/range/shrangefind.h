// The search steps of a range for find and replace: a walk over the range's non-blank cells that
// passes over cells the worksheet does not show, and the text of the cell reached when it is of
// a kind the search looks at.
#pragma once

#include "core/cellmgr/cmiter.h"

#include <cstdint>

class TDcRange;

// The range's find state: the walk over its cells and the label prefix of the cell last read.
struct SHRangeFindState {
    CMRangeIter iterator{};
    char prefix = 0;
};

// What a search looks at (SHFindCellText's options).
enum : uint32_t { kSHFindLabels = 1, kSHFindFormulas = 2, kSHFindValues = 4 };

// SHFindStep: the walk begins again at the range's first non-blank cell; 1 when a shown cell is
// reached (from that cell on, as SHFindNextShown), 0 when none is.
uint32_t SHFindStep(TDcRange* range);
// SHFindNextShown: from the walk's current cell on, the first cell that is shown: sheets whose
// worksheet is hidden are passed over whole, cells in hidden rows or columns one by one. 1 on
// it, 0 when the walk ends first (or the range has no owner worksheet).
uint32_t SHFindNextShown(TDcRange* range);
// SHFindCellText: when the current cell is a label (kSHFindLabels), a number (kSHFindValues) or
// a formula (kSHFindFormulas) the options ask for, its entry text without a label prefix (the
// prefix kept in the find state, or cleared with clearPrefix) and its length with the NUL in
// *length, copied into the buffer when one is given that holds it; 1 when the cell may be
// replaced (it is not protected), else 0. Any other cell: length 0 and 0.
uint32_t SHFindCellText(TDcRange* range, char* buffer, uint32_t size, uint32_t options, uint32_t* length,
                        uint32_t clearPrefix);

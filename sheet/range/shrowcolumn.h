// The row and column settings of a range as the Range trait serves them: row heights, column
// widths, hidden rows and columns, page breaks, alignment over columns and the named style
// set by property, the four corner coordinates read, and the methods that reset, hide, show
// and fit rows and columns. Rows and columns change worksheet by worksheet over the range's
// sheets, each change undoable and told to the views by the worksheet model.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TDcRange;

// The set side (any mode but 16 and 64; mode bit 0: a set from FitTallest) and the choices
// (mode 64) of the row, column, page-break, alignment and style properties. Sets are refused
// with 0x8006C102 while the layout is locked; RowHeight above 255 with 0x8006C112, ColumnWidth
// above 240 with 0x8006C111, a StyleName that names no style with 0x8006C105; 0 hides.
void SHRangeDimSetProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);
// UpperLeftX/Y and LowerRightX/Y (mode 16 only): the first cell's near corner and the last
// cell's far corner in the owner worksheet's display units.
void SHRangeCornerProperty(TDcRange* range, TKValue* value, uint32_t id, uint16_t mode);

void SHRangeResetRowHeight(TDcRange* range);  // works while the layout is locked
void SHRangeResetColumnWidth(TDcRange* range);  // likewise
// Hiding is refused with 0x8006C114 for a range of whole rows (0x8006C115 rows of whole
// columns) and while the layout is locked (0x8006C102), as is showing again.
void SHRangeHideColumns(TDcRange* range);
void SHRangeHideRows(TDcRange* range);
void SHRangeUnhideColumns(TDcRange* range);
void SHRangeUnhideRows(TDcRange* range);
void SHRangeFitTallest(TDcRange* range);  // the rows fitted to their tallest text again

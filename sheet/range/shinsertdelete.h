// Columns and rows inserted and deleted over a worksheet range (its range-or-collection
// methods InsertColumns, InsertRows, DeleteColumns, DeleteRows): the worksheet's protection
// checked first, then the cell engine's operation moves the cells, the formulas that refer to
// them and the display data.
#pragma once

#include "framework/kernel/tkvalue.h"

class TDcRange;

// Each takes the method's one argument record (null or marked missing when left out), handed
// on to the cell engine as its flag (0: whole columns or rows). Refused before anything
// changes with 0x8006C103 for a protected cell of a protected sheet in the block and with
// 0x8006C102 while the document is read-only. A delete of whole lines (flag 0) tidies their
// outline first (SHTidyOutline), so that the grouping around them stays whole.
void SHRangeInsertColumns(TDcRange* range, const TKValue* argument);
void SHRangeInsertRows(TDcRange* range, const TKValue* argument);
void SHRangeDeleteColumns(TDcRange* range, const TKValue* argument);
void SHRangeDeleteRows(TDcRange* range, const TKValue* argument);

// Text-style and fill properties of a range of cells: the text part (TextFont to TextSizeName)
// and the fill part (FillPattern, FillFGColor, FillBGColor) of a range read an element over the
// text styles of the block's cells, uniform or mixed, and set it on every cell; and the decimal
// places of a block's number format. The range's worksheet and block are given: the worksheet
// whose cell renderer links the display database, and the block as first sheet, first column,
// first row, last sheet, last column, last row.
#pragma once

#include "framework/kernel/tkvalue.h"
#include "sheet/model/shcomponent.h"

#include <cstdint>

class SHcMVDS;
class SHCellRenderer;

// The request operation of the text part: a read (kind 16) answers the first cell's value,
// marked mixed (flag 8) when the block's cells differ; a set (kind 32) sets the element over
// the block; other kinds change nothing. Sets are refused with 0x8006C102 while the document is
// read-only, reads then marked read-only.
void SHRangeTextStyleRequest(SHcMVDS* ws, const SHCadbBlock& block, TKValue* value, uint32_t id,
                             uint32_t kind);
// The fill part: reads as the text part; any other kind sets (a fill pattern of 0 becomes 2).
void SHRangeFillRequest(SHcMVDS* ws, const SHCadbBlock& block, TKValue* value, uint32_t id, uint32_t kind);
// SHBlockFormatDecimals (#1755): the decimal places (0..15) of the block's number format into
// out, -2 when its format takes none; true when the block's cells agree.
bool SHBlockFormatDecimals(SHCellRenderer* renderer, const SHCadbBlock& block, int32_t* out);

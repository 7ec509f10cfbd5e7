// Small services of a worksheet over its cells: the worksheet's graphics port, the position of
// a cell in display units, the text a cell shows, a range's display rectangle and the step to
// the worksheet of a range's first sheet. The effective format code of a cell is the format
// layer's (SHCellFormatCode, sheet/model/shformatlayer.h).
#pragma once

#include "cellengine/cedoc.h"
#include "core/formula/fmcellvalue.h"
#include "platform/gfx/gfxtypes.h"
#include "platform/gfx/wsm.h"

#include <cstdint>

class SHcMVDS;
class TDcRange;

inline constexpr uint32_t kSHDisplayTextRoom = 1540;  // the longest shown text with its NUL

// SHGetGraphicsPort (ordinal 1235): the style manager of the worksheet's display data.
WSMHANDLE SHGetGraphicsPort(SHcMVDS* ws);
// SHCellOffset (ordinal 1488): x and y of the cell's far corner (before: its near corner) on
// the worksheet's sheet in the context's units (null: the worksheet's own context).
void SHCellOffset(SHcMVDS* ws, int32_t* x, int32_t* y, uint16_t column, uint16_t row, uint32_t before,
                  WGLHCTX context);
// SHFindCellInRow (ordinal 1227): from (column, row, sheet) of the document's file the nearest
// cell with contents to the left (limit left of column) or to the right up to limit, its
// contents in *out (when given); its column, or 0xFFFF when there is none.
uint16_t SHFindCellInRow(const CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet, uint16_t limit,
                         CECellValue* out);
// SHCellDisplayText (ordinal 1751): the text the cell shows with its value record, cut to the
// buffer (always NUL-terminated); the length written. SHCellDisplayTextAt reads the value first.
uint32_t SHCellDisplayText(TDcRange* range, uint16_t sheet, uint16_t column, uint16_t row,
                           const CECellValue* value, char* buffer, uint32_t size);
uint32_t SHCellDisplayTextAt(TDcRange* range, uint16_t sheet, uint16_t column, uint16_t row, char* buffer,
                             uint32_t size);
// GetViewRect: the range's rectangle on the worksheet, from its first cell's near corner to its
// last cell's far corner.
void SHRangeViewRect(TDcRange* range, SHcMVDS* ws, WGLRECT* out);
// SHStepToRangeSheet: the worksheet of the range's first sheet reached from ws through its
// book; ws itself when the range has no first sheet or ws no own range; null for null.
SHcMVDS* SHStepToRangeSheet(TDcRange* range, SHcMVDS* ws);

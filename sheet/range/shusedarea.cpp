// The used area of a worksheet range: the cell engine's answer, widened on a sheet by labels
// whose text runs over into the columns to their right.
#include "sheet/range/shusedarea.h"

#include "cellengine/cecellvalue.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kAlignRight = 2;
constexpr uint32_t kMapLogToGru = 6;

// The column where the label of a cell ends on the sheet of ws: a right-aligned label ends in
// its own column, any other one its text's width further on.
uint32_t LabelEnd(SHcMVDS* ws, WGLHCTX context, const char* text, uint16_t column, uint16_t row,
                  uint16_t sheet)
{
    WSMHANDLE port = SHGetGraphicsPort(ws);
    auto* cell = static_cast<SHcCadbStyleEntry*>(SHCadbCellAt(ws->cadb->styleLayer, sheet, column, row));
    WSMTEXTATTRS attrs{};
    WSMApplyTextID(port, cell ? cell->Style() : WSM_DEFAULT, &attrs);
    int32_t width = 0, height = 0, lineHeight = 0;
    WGLGetTextDimensions(context, text, int32_t(std::strlen(text)), 0, &width, &height, &lineHeight);
    width = WGLMapGRULogRel(context, width, kMapLogToGru);
    int32_t x = 0, y = 0;
    SHCellOffset(ws, &x, &y, column, row, 1, context);
    int32_t end = attrs.align == kAlignRight ? x : x + width;
    uint32_t at = 0;
    int32_t remainder = 0, columnWidth = 0;
    SHDistanceToColumn(ws, end, &at, &remainder, &columnWidth, true);
    return at;
}

// Kind 12 over rows first..last of sheet: the last column that a used cell or an overflowing
// label reaches, at least column.
uint32_t ShownColumnEnd(TDcRange* range, uint16_t first, uint16_t last, uint16_t sheet, uint32_t column)
{
    SHcMVDS* owner = SHRangeOwnerSheet(range);
    SHcMVDS* ws = SHWorksheetOfSheet(range->Record(), sheet);
    if (!ws) ws = owner;
    if (!ws || !ws->hasOwnRange) return column;
    WGLHCTX context = SHWorksheetContext(ws);
    if (!context) context = WGLGetSysContext(SHGetGraphicsPort(ws));
    const uint16_t lastColumn = uint16_t(ws->ownRange.lastColumn);
    for (uint32_t r = first; r <= last; ++r) {
        const uint16_t row = uint16_t(r);
        CECellValue value{};
        CEGetCellValueRecord(range->Record(), row, lastColumn, sheet, nullptr, &value, 0);
        if (value.kind != kCEValueBlank) return lastColumn;
        uint16_t end[3] = {};
        if (CERangeUsedArea(range, row, 0, sheet, kCEUsedRowEnd, end) != 0) continue;
        CEGetCellValueRecord(range->Record(), row, end[0], sheet, nullptr, &value, 0);
        if (value.kind != kCEValueString || !value.payload.text) continue;  // labels only, not formula texts
        column = std::max(column, LabelEnd(ws, context, value.payload.text, end[0], row, sheet));
    }
    return column;
}

}  // namespace

uint32_t TDcRange::UsedArea(uint16_t start, uint16_t a, uint16_t b, uint16_t kind, uint16_t out[3])
{
    if (kind != kSHUsedSheetDrawn && kind != kSHUsedSheetShown)
        return CERangeUsedArea(this, start, a, b, kind, out);
    if (uint32_t code = CERangeUsedArea(this, start, a, b, kCEUsedSheet, out)) return code;
    if (kind == kSHUsedSheetShown && out[1] >= start)
        out[0] = uint16_t(ShownColumnEnd(this, start, out[1], b, out[0]));
    return 0;
}

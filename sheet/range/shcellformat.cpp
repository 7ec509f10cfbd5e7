// A worksheet's graphics port, cell positions, the text a cell shows, a range's rectangle and
// the step to the worksheet of its first sheet.
#include "sheet/range/shcellformat.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformulactx.h"
#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmpacked.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns cells into what a view needs: positions, rectangles and shown text. SHCellDisplayText
// picks its path from the cell's format code and the kind of its value, and writes through
// CopyCut, so the result is cut to the caller's buffer; SHCellDisplayTextAt reads the value first
// and hands it on. SHRangeViewRect is built from two SHCellOffset calls, which sum the column and
// row sizes of the worksheet's current sheet.
constexpr uint32_t kFormatHidden = 0x2000;
constexpr uint32_t kFormatText = 0x75;  // a formula shows its own text

// One byte is kept for the NUL: "12345" into a buffer of 4 gives "123" and returns 3. A size of 0
// writes nothing, which also keeps size - 1 from wrapping.
uint32_t CopyCut(char* buffer, uint32_t size, const char* text, uint32_t length)
{
    if (size == 0) return 0;
    uint32_t n = std::min(length, size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return n;
}

// The formula of the cell written back as text.
uint32_t FormulaText(TDcRange* range, uint16_t sheet, uint16_t column, uint16_t row, char* buffer,
                     uint32_t size)
{
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    const uint16_t triple[3] = {column, row, sheet};
    uint32_t length = 0;
    if (CEFormulaCtxLoadCell(&ctx, range->Record(), triple) == 0) {
        char text[kSHDisplayTextRoom];
        int32_t n = CEFormulaCtxText(&ctx, text, sizeof text, 0, nullptr);
        // The count from CEFormulaCtxText is taken to include the NUL, hence n - 1; zero or a
        // negative count gives length 0.
        length = n > 0 ? CopyCut(buffer, size, text, uint32_t(n - 1)) : 0;
    }
    CEFormulaCtxDestroy(&ctx, 0);
    return length;
}

}  // namespace

WSMHANDLE SHGetGraphicsPort(SHcMVDS* ws) { return ws && ws->cadb ? ws->cadb->manager : 0; }

void SHCellOffset(SHcMVDS* ws, int32_t* x, int32_t* y, uint16_t column, uint16_t row, uint32_t before,
                  WGLHCTX context)
{
    if (!context) context = SHWorksheetContext(ws);
    uint32_t sheet = ws->CurrentSheet();
    // These count the columns and rows to sum. For column 2 the near corner sums columns 0 to 1
    // and the far corner 0 to 2. A count of 0 must skip the sum, because columns - 1 would wrap.
    uint32_t columns = uint32_t(column) + (before ? 0 : 1), rows = uint32_t(row) + (before ? 0 : 1);
    *x = columns ? SHSumDimensions(ws->columnList, sheet, 0, columns - 1, nullptr, 0) : 0;
    *y = rows ? SHSumDimensions(ws->rowList, sheet, 0, rows - 1, nullptr, context) : 0;
}

uint16_t SHFindCellInRow(const CEDocument* doc, uint16_t row, uint16_t column, uint16_t sheet, uint16_t limit,
                         CECellValue* out)
{
    const uint16_t triple[3] = {column, row, sheet};
    CEFileCellAddr cell;
    CEAddrFromTriple(doc, triple, &cell);
    CMCellAddr cursor = 0;
    if (CEAddrToGlobal(cell, &cursor) != 0) return kSHInvalidWord;
    void* record = nullptr;
    // A limit left of the column only selects the leftward search and does not bound it, so the
    // cell found may lie beyond the limit. A limit equal to or right of the column does bound the
    // rightward search.
    uint8_t found =
        limit < column ? CMPrevUsedInRow(&cursor, &record) : CMNextUsedInRow(&cursor, limit, &record);
    if (!found) return kSHInvalidWord;
    uint16_t at = uint16_t(CMAddrColumn(cursor));
    if (out) CEGetCellValue(doc, row, at, sheet, out);
    return at;
}

uint32_t SHCellDisplayText(TDcRange* range, uint16_t sheet, uint16_t column, uint16_t row,
                           const CECellValue* value, char* buffer, uint32_t size)
{
    // Terminated before the first early return, so a caller with room gets an empty string when
    // nothing is shown.
    if (size) buffer[0] = '\0';
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws || size == 0) return 0;
    SHcCADB* cadb = ws->cadb;
    auto* cell = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb->formatLayer, sheet, column, row));
    uint32_t code = SHCellFormatCode(cadb->formatLayer, cell, sheet);
    // Hidden cells show nothing while the display database hides them.
    if ((code & kFormatHidden) && !cadb->rowList->showHidden) return 0;
    // Only the low seven bits name the format, so 0xF5 matches 0x75 as well; a catalogue code,
    // with its top bit set, never takes this path.
    if ((value->kind & kCEValueFromFormula) && !(code & 0x80000000u) && (code & 0x7F) == kFormatText)
        return FormulaText(range, sheet, column, row, buffer, size);
    char work[kSHDisplayTextRoom];
    uint32_t length = 0;
    switch (value->kind & ~kCEValueFromFormula) {
    case kCEValueNumber:
    case kCEValuePacked: {
        // A null ZeroText means zeros are shown blank; without a renderer they show as "0".
        const char* zero = ws->renderer ? ws->renderer->ZeroText() : "0";
        double x = value->kind & kCEValuePacked ? FMUnpack32(value->payload.packed) : value->payload.number;
        // Only an exact zero counts: 0.001 goes through the number format even if that rounds it
        // to 0.
        bool isZero = x == 0;
        if (isZero && !zero) return 0;
        length = CEFormatValueText(work, kCETextRoom, value, code, isZero ? zero : nullptr);
        break;
    }
    case kCEValueString:
        return CopyCut(buffer, size, value->payload.text, uint32_t(std::strlen(value->payload.text)));
    case kCEValueErr:
    case kCEValueNA:
        length = CESpecialValueText(work, value->kind & ~kCEValueFromFormula);
        break;
    default:
        return 0;
    }
    return CopyCut(buffer, size, work, length);
}

uint32_t SHCellDisplayTextAt(TDcRange* range, uint16_t sheet, uint16_t column, uint16_t row, char* buffer,
                             uint32_t size)
{
    CECellValue value{};
    CEGetCellValueRecord(range->Record(), row, column, sheet, nullptr, &value, kCEReadRecalc);
    return SHCellDisplayText(range, sheet, column, row, &value, buffer, size);
}

void SHRangeViewRect(TDcRange* range, SHcMVDS* ws, WGLRECT* out)
{
    uint16_t e[6];
    SHGetRangeExtent(range, e);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The flag 1 asks for the near corner of the first cell, 0 for the far corner of the last.
    SHCellOffset(ws, &x1, &y1, e[0], e[1], 1, 0);
    SHCellOffset(ws, &x2, &y2, e[3], e[4], 0, 0);
    WGLSetRect(out, x1, y1, x2, y2);
}

SHcMVDS* SHStepToRangeSheet(TDcRange* range, SHcMVDS* ws)
{
    if (!ws) return nullptr;
    uint16_t e[6];
    SHGetRangeExtent(range, e);
    uint32_t target = e[2];
    // Stepping needs a real target sheet. From sheet 0 to target 2 the loop steps to higher
    // sheets; if the siblings run out first, the result is null.
    if (target == kSHInvalidWord || !ws->hasOwnRange) return ws;
    while (ws && ws->CurrentSheet() != target) ws = SHSiblingSheet(ws, ws->CurrentSheet() < target);
    return ws;
}

// The width in characters that the widest display text of one column of a range needs.
#include "cellengine/cecellvalue.h"
#include "cellengine/ceformat.h"
#include "cellengine/ceformulactx.h"
#include "core/cellmgr/cellmgr.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxtext.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shcellformat.h"
#include "sheet/range/shfit.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"

#include <algorithm>
#include <cstring>

namespace {

// Compared with the low seven bits of a code whose top bit is clear. A formula cell in this format
// is measured by its formula's text, not by its result.
constexpr uint32_t kTextFormat = 0x75;
constexpr uint32_t kEntryRoom = 513;

// The text of a numeric or formula cell as the column fitting measures it.
uint32_t NumberText(TDcRange* range, const SHcMVDS* ws, const CECellValue& value, const uint16_t cell[3],
                    char* text)
{
    auto* entry =
        static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(ws->cadb->formatLayer, cell[2], cell[0], cell[1]));
    uint32_t code = SHCellFormatCode(ws->cadb->formatLayer, entry, cell[2]);
    if ((value.kind & kCEValueFromFormula) && !(code & 0x80000000u) && (code & 0x7F) == kTextFormat) {
        CEFormulaContext ctx;
        CEFormulaCtxReset(&ctx);
        int32_t n = 0;
        // A formula that does not load leaves n at 0, so the length is 0 and the cell is not
        // measured.
        if (CEFormulaCtxLoadCell(&ctx, range->Record(), cell) == 0)
            n = CEFormulaCtxText(&ctx, text, kEntryRoom, 0, nullptr);
        CEFormulaCtxDestroy(&ctx, 0);
        return n > 0 ? uint32_t(n - 1) : 0;
    }
    CECellValue plain = value;
    plain.kind &= uint8_t(~kCEValueFromFormula);
    // A count above 511 is cut to 511, so the added 9 lands at index 511 and the terminator at
    // 512, inside the caller's 515 bytes. A text 12.50 is measured as 12.509.
    uint32_t n = std::min(CEFormatValueCounted(text, kCETextRoom, &plain, code, nullptr), kEntryRoom - 2);
    // Room for the digit a closing parenthesis takes.
    if (n > 0 && text[0] != '(') text[n++] = '9';
    text[n] = '\0';
    return n;
}

// The named style of a cell's text (0x5001 for a default cell).
WSMID CellStyle(SHcCadbStyleLayer* layer, uint16_t sheet, uint16_t column, uint16_t row)
{
    auto* cell = static_cast<SHcCadbStyleEntry*>(SHCadbCellAt(layer, sheet, column, row));
    return cell ? cell->Style() : WSM_DEFAULT;
}

// The next used row of the column from row on, false past the last.
bool NextUsedRow(const CEDocument* doc, uint16_t column, uint16_t sheet, uint32_t* row)
{
    // The triple becomes a file address and then a global cursor, which moves to the next used
    // cell; the caller's row changes only when one is found.
    CEFileCellAddr cell;
    const uint16_t triple[3] = {column, uint16_t(*row), sheet};
    CEAddrFromTriple(doc, triple, &cell);
    CMCellAddr cursor = 0;
    if (CEAddrToGlobal(cell, &cursor) != 0) return false;
    void* record = nullptr;
    if (!CMCursorNextUsed(&cursor, &record, 0)) return false;
    *row = CMAddrRow(cursor);
    return true;
}

}  // namespace

// Walks the used cells of the column between the range's first and last row, measures each text in
// the cell's named style, adds one unit m and turns the largest sum into whole units. Returns 0
// without an owner sheet, with a unit that is not positive, or when no text was counted.
int32_t SHRangeColumnTextWidth(TDcRange* range, WGLHCTX context, uint16_t column, uint16_t sheet,
                               uint32_t withLabels)
{
    SHcMVDS* ws = SHRangeOwnerSheet(range);
    if (!ws) return 0;
    SHcMVDS* sheetWs = SHWorksheetOfSheet(range->Record(), sheet);
    if (!sheetWs) sheetWs = ws;
    WSMHANDLE port = SHGetGraphicsPort(ws);
    int32_t w0 = SHColumnWidth(sheetWs, context, column);
    int32_t m = SHMapStdUnit(ws, context);
    if (m <= 0) return 0;
    uint16_t e[6];
    SHGetRangeExtent(range, e);
    int32_t widest = 0;
    bool allCounted = true;
    uint32_t r = e[1];
    // The row is tested again after the search because the next used row may lie below the range.
    while (r <= e[4] && NextUsedRow(range->Record(), column, sheet, &r) && r <= e[4]) {
        const uint16_t cell[3] = {column, uint16_t(r), sheet};
        CECellValue value{};
        CEGetCellValueRecord(range->Record(), uint16_t(r), column, sheet, nullptr, &value, 0);
        char text[kEntryRoom + 2] = "";
        uint32_t length = 0;
        uint8_t kind = value.kind & ~kCEValueFromFormula;
        // Blank cells, and strings when withLabels is 0, keep length 0 and are passed over below.
        if (kind == kCEValueNumber || kind == kCEValuePacked)
            length = NumberText(range, ws, value, cell, text);
        else if (kind == kCEValueString && withLabels)
            length = uint32_t(std::strlen(std::strncpy(text, value.payload.text, kEntryRoom)));
        else if (kind == kCEValueErr || kind == kCEValueNA)
            length = CESpecialValueText(text, kind);
        if (length > 0) {
            WSMTEXTATTRS attrs{};
            WSMApplyTextID(port, CellStyle(ws->cadb->styleLayer, sheet, column, uint16_t(r)), &attrs);
            int32_t w = 0, h = 0, lh = 0;
            uint32_t lines =
                WGLGetTextDimensions(WGLGetSysContext(port), text, int32_t(length), 0, &w, &h, &lh);
            // A wrapped text that breaks into lines, or has alignment 3 or 4, is left out of the
            // maximum; allCounted remembers that this happened.
            if (attrs.wrap == 1 && (lines >= 2 || attrs.align == 3 || attrs.align == 4))
                allCounted = false;
            else
                widest = std::max(widest, w + m);
        }
        if (r == kSHLastRow) break;
        ++r;
    }
    if (widest < 1) return 0;
    // Rounded up to whole units: 45 with m 7 gives 51 / 7 = 7. If a wrapped text was left out and
    // the widest counted one fits the present width, that width stays, rounded down: w0 70 gives
    // 10.
    if (allCounted || widest > w0) return (widest + m - 1) / m;
    return w0 / m;
}

// A cell pane's row of texts: the row kept in one layout and drawn again from it, one cell laid
// out in its box less the margins, the markers, and the kinds of cells read from the row cache
// (the cell renderer's band) with the nearest cells with contents beside it.
#include "sheet/views/shcelltext.h"

#include "cellengine/cecellvalue.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmattach.h"
#include "platform/gfx/gfx.h"
#include "sheet/model/shrenderer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/sheetrange.h"
#include "sheet/views/shcellpane.h"

#include <algorithm>

namespace {

constexpr uint32_t kFormatAcross = 0x1000;
constexpr uint32_t kFormatCatalogue = 0x80000000u;
constexpr uint32_t kFormatText = 0x75;  // a formula measured and shown by its text
constexpr intptr_t kMayCross = 6;
constexpr uint32_t kAlignGeneral = 4;
constexpr uint32_t kMarkerMode = 2;
constexpr uint32_t kFormulaMarkerStyle = 8194;

// Strings spill whatever their format; any other value does so only as a formula result in the
// text format. Code 0x1075 counts, since its low seven bits are 0x75, but not with the top bit set
// as well.
bool Spills(uint8_t kind, uint32_t code)
{
    if (kind == kCEValueString) return true;
    return (kind & kCEValueFromFormula) && !(code & kFormatCatalogue) && (code & 0x7F) == kFormatText;
}

// The row's band unless the renderer holds that row of the sheet already (the visible columns).
SHCellRenderer* Band(SHcCellPane* pane, uint32_t row)
{
    SHCellRenderer* r = pane->worksheet ? pane->worksheet->renderer : nullptr;
    if (!r) return nullptr;
    // The band's columns are not compared here, so callers have to allow for a column outside it.
    if (r->bandValid && r->row == row && r->sheet == pane->worksheet->CurrentSheet()) return r;
    SHPaneCalcLayout(pane);
    SHCellTextLoadBand(pane, row, pane->firstColumn, std::max(pane->firstColumn, pane->lastColumn), false);
    return r;
}

// Without a renderer the element is read from the default style.
intptr_t StyleElement(SHcCellPane* pane, uint32_t column, uint32_t row, uint16_t element)
{
    SHCellRenderer* r = Band(pane, row);
    uint32_t style = WSM_DEFAULT;
    if (r) r->CellDisplayData(column, row, nullptr, &style, nullptr);
    return WSMElemQuery(SHGetGraphicsPort(pane->worksheet), WSMID(style), element);
}

void DrawMarkers(SHcCellPane* pane, WGLHCTX context)
{
    if (!pane->markerBits || pane->markerSize <= 0) return;
    const SHRowLayoutCache& cache = pane->rowLayout;
    SHcMVDS* ws = pane->worksheet;
    int32_t size = pane->markerSize;
    // The columns and the row come from the row cache, so PaintRow must have set it before markers
    // are drawn.
    for (uint32_t c = cache.firstColumn; c <= cache.lastColumn; ++c) {
        WGLBBOX cell{};
        if (!SHPaneCellRect(pane, c, cache.row, &cell) || cell.width <= 0) continue;
        int32_t x = cell.x + pane->margins[0];
        if ((pane->markerBits & kSHMarkFormulas) &&
            (SHCellTextKind(pane, c, cache.row) & kCEValueFromFormula)) {
            // The formula square sits at the cell's bottom and the note square at its top, so one
            // cell can show both. In a cell at y 40 with height 20, a size of 4 puts the formula
            // square at 56 to 60.
            WGLRECT square{x, cell.y + cell.height - size, x + size, cell.y + cell.height};
            WGLRect(context, &square, kMarkerMode, kFormulaMarkerStyle);
        }
        if ((pane->markerBits & kSHMarkNotes) && ws->doc &&
            (CMAttachKinds(CMAddrMake(c, cache.row, ws->CurrentSheet()), uint16_t(ws->doc->fileId)) &
             kCMAttachNote)) {
            int32_t top = cell.y + pane->margins[1];
            WGLRECT square{x, top, x + size, top + size};
            WGLRect(context, &square, kMarkerMode, pane->noteStyle);
        }
    }
}

}  // namespace

void SHCellTextLoadBand(SHcCellPane* pane, uint32_t row, uint32_t c1, uint32_t c2, bool fresh)
{
    SHCellRenderer* r = pane->worksheet ? pane->worksheet->renderer : nullptr;
    if (!r) return;
    uint32_t sheet = pane->worksheet->CurrentSheet();
    // Reuse here asks for exactly the same columns, unlike Band, which accepts any band of the
    // row.
    if (!fresh && r->bandValid && r->row == row && r->sheet == sheet && r->firstColumn == c1 &&
        r->lastColumn == c2)
        return;
    r->PrepareBand(row, c1, c2, sheet);
}

uint8_t SHCellTextKind(SHcCellPane* pane, uint32_t column, uint32_t row)
{
    SHCellRenderer* r = Band(pane, row);
    if (!r) return 0;
    // Kinds come from the band, then from the two cells kept for its left and right sides; any
    // other column is read singly.
    if (column >= r->firstColumn && column <= r->lastColumn) return r->values[column - r->firstColumn].kind;
    if (column == r->leftColumn) return r->leftValue.kind;
    if (column == r->rightColumn) return r->rightValue.kind;
    CECellValue value{};
    r->CellDisplayData(column, row, nullptr, nullptr, &value);
    return value.kind;
}

uint32_t SHCellTextFormat(SHcCellPane* pane, uint32_t column, uint32_t row)
{
    SHCellRenderer* r = Band(pane, row);
    uint32_t code = 0;
    if (r) r->CellDisplayData(column, row, &code, nullptr, nullptr);
    return code;
}

uint32_t SHCellTextAlignment(SHcCellPane* pane, uint32_t column, uint32_t row)
{
    // An alignment of 0 in the style counts as general.
    auto align = uint32_t(StyleElement(pane, column, row, kWsmAlign));
    return align == 0 ? kAlignGeneral : align;
}

bool SHCellTextMayBeCrossed(SHcCellPane* pane, uint32_t column, uint32_t row)
{
    return StyleElement(pane, column, row, kWsmSpill) == kMayCross;
}

// Adds one cell's text to the row's shared layout and gives back the box around its runs. Nothing
// is drawn yet. On false, text is an empty box: contents are not shown, there is no renderer, the
// cell is empty, the margins leave no room or the renderer lays nothing out.
bool SHCellTextLayOut(SHcCellPane* pane, uint32_t column, uint32_t row, const WGLRECT& rect, WGLHCTX context,
                      WGLRECT* text)
{
    *text = WGLRECT{0, 0, 0, 0};
    SHCellRenderer* r = Band(pane, row);
    if (!pane->contentsShown || !r) return false;
    const auto& m = pane->margins;
    WGLRECT box{rect.x1 + m[0], rect.y1 + m[1], rect.x2 - m[2], rect.y2 - m[3]};
    if (box.x2 <= box.x1 || box.y2 <= box.y1 || pane->CellEmpty(column, row)) return false;
    SHRowLayoutCache& cache = pane->rowLayout;
    // The row's first text starts the layout over, which drops the texts of the row before. items
    // grows only after a successful layout, so a failed first cell leaves this step to the next
    // one.
    if (cache.items == 0) {
        // Texts stand by their styles' vertical alignment in the row's box.
        WGLInitLayout(pane->layout, box.y1, box.y2 - box.y1, 0, context);
        cache.layoutX = box.x1;
        cache.layoutY = box.y1;
        pane->layoutTexts = 0;
    }
    if (!r->LayoutCell(column, row, box, pane->layout)) return false;
    bool first = true;
    // layoutTexts counts the runs already seen, so the loop visits just those this cell added.
    // With 3 runs before and 2 new ones it reads indices 3 and 4 and ends at 5.
    for (WGLRUNINFO run{}; WGLGetRunInfo(pane->layout, int32_t(pane->layoutTexts), &run) == kWglOk;
         ++pane->layoutTexts) {
        if (first)
            *text = run.box;
        else
            WGLUnionRect(text, text, &run.box);
        first = false;
    }
    ++cache.items;
    SHWidestText& widest = pane->widest;
    // rowRight covers the current row and is reset by PaintRow; right and row keep the furthest
    // text over all rows and do not shrink here.
    widest.rowRight = std::max(widest.rowRight, text->x2);
    if (widest.rowRight > widest.right) {
        widest.right = widest.rowRight;
        widest.row = row;
    }
    return true;
}

// Kind 0 is also the answer without a renderer, so every cell then counts as empty.
bool SHcCellPane::CellEmpty(uint32_t column, uint32_t row) { return SHCellTextKind(this, column, row) == 0; }

bool SHcCellPane::CellSpills(uint32_t column, uint32_t row)
{
    uint8_t kind = SHCellTextKind(this, column, row);
    return kind && Spills(kind, SHCellTextFormat(this, column, row));
}

// Searches from column itself up to and including limit. The outputs are written only when a cell
// is found.
bool SHcCellPane::NextCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                           uint32_t* outColumn, bool* spills)
{
    SHCellRenderer* r = Band(this, row);
    auto past = [&](uint32_t c) { return direction > 0 ? c > limit : c < limit; };
    auto answer = [&](uint32_t c) {
        if (past(c)) return false;
        *outColumn = c;
        *spills = CellSpills(c, row);
        return true;
    };
    // The step is added unsigned, so a direction of -1 wraps round to a subtraction; the break at
    // column 0 keeps c from wrapping to a huge column.
    for (uint32_t c = column; !past(c) && c <= kSHLastColumn; c += uint32_t(direction)) {
        // Beyond the band the nearest cell on that side is known; outside it the cell is read.
        if (r && direction > 0 && c > r->lastColumn && column <= r->lastColumn)
            return r->rightColumn != kSHNoCell && answer(r->rightColumn);
        if (r && direction < 0 && c < r->firstColumn && column >= r->firstColumn)
            return r->leftColumn != kSHNoCell && answer(r->leftColumn);
        bool inBand = r && c >= r->firstColumn && c <= r->lastColumn;
        if (inBand ? r->values[c - r->firstColumn].kind != 0 : SHCellTextKind(this, c, row) != 0)
            return answer(c);
        if (c == 0 && direction < 0) break;
    }
    return false;
}

// Repeats NextCell past cells in columns of no width and, with skip, past those a text may cross.
// On false outColumn is untouched, but spills may hold the value for a cell passed over.
bool SHcCellPane::NextVisibleCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                                  uint32_t* outColumn, bool* spills, bool skip)
{
    for (uint32_t c = column;;) {
        uint32_t at = 0;
        if (!NextCell(c, row, direction, limit, &at, spills)) return false;
        bool stops =
            SHPaneColumnSpan(this, at) > 0 && !(skip && ((SHCellTextFormat(this, at, row) & kFormatAcross) ||
                                                         SHCellTextMayBeCrossed(this, at, row)));
        if (stops) {
            *outColumn = at;
            return true;
        }
        // Tested before the step, since going on from column 0 would wrap round.
        if (at == limit || (direction < 0 && at == 0) || (direction > 0 && at >= kSHLastColumn)) return false;
        c = at + uint32_t(direction);
    }
}

bool SHcCellPane::NextVisibleCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                                  uint32_t* outColumn, bool* spills)
{
    return NextVisibleCell(column, row, direction, limit, outColumn, spills, false);
}

// Measures the text as displayed, in the cell's own style. Both outputs are cleared first, so an
// early return leaves a width of 0; flags stays 0 throughout.
void SHcCellPane::TextExtent(uint32_t column, uint32_t row, WGLHCTX context, int32_t* width, uint32_t* flags)
{
    *width = 0;
    *flags = 0;
    SHCellRenderer* r = Band(this, row);
    if (!range || !r) return;
    CECellValue value{};
    uint32_t style = WSM_DEFAULT;
    r->CellDisplayData(column, row, nullptr, &style, &value);
    char text[kSHDisplayTextRoom];
    uint32_t length = SHCellDisplayText(range, uint16_t(worksheet->CurrentSheet()), uint16_t(column),
                                        uint16_t(row), &value, text, sizeof text);
    if (length) WGLGetTextExtentPoint(context, text, int32_t(length), style, width, nullptr);
}

void SHcCellPane::BeginBlock(uint32_t, uint32_t, uint32_t, uint32_t, WGLHCTX)
{
    WGLSetLayoutBatchMode(layout, 1);
}

// True means the row was drawn from the kept layout and its cells need no painting. False means
// the cache was reset: PaintCell then has to gather the texts and EndRow to draw them.
bool SHcCellPane::PaintRow(uint32_t row, uint32_t c1, uint32_t c2, int32_t x, int32_t y, WGLHCTX context)
{
    SHRowLayoutCache& cache = rowLayout;
    // Neither the sheet nor the contents are compared, so whatever changes them has to mark the
    // row stale.
    if (!cache.stale && cache.row == row && cache.firstColumn == c1 && cache.lastColumn == c2 &&
        WGLGetLayoutContext(layout) == context) {
        if (cache.items) {
            // The layout moves by the difference from where it last stood: kept at y 100 and
            // wanted at 80, it moves by -20. The new place must be stored, or the next move would
            // start from the old one.
            if (x != cache.x || y != cache.y) WGLRelocateLayout(layout, x - cache.x, y - cache.y);
            cache.x = x;
            cache.y = y;
            SHCellTextLoadBand(this, row, c1, c2, false);
            DrawMarkers(this, context);
            WGLRenderLayout(layout);
        }
        return true;
    }
    // With items back at 0, the next text laid out starts the layout anew.
    cache = SHRowLayoutCache{0, row, c1, c2, 0, x, y, cache.layoutX, cache.layoutY};
    widest.rowRight = 0;
    SHCellTextLoadBand(this, row, c1, c2, true);
    return false;
}

void SHcCellPane::EndRow(WGLHCTX context)
{
    // Markers go first so that the texts, rendered together in one call, lie on top of them.
    DrawMarkers(this, context);
    if (rowLayout.items) WGLRenderLayout(layout);
}

bool SHcCellPane::PaintCell(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context)
{
    WGLRECT text{};
    return SHCellTextLayOut(this, column, row, *rect, context, &text);
}

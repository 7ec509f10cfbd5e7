// A pane's painting: a rectangle in the fixed order, the background of the block and beyond,
// the grid lines with the frame lines, and the cell loop that hands each cell, and each text
// that spills over empty neighbours, to the concrete pane.
#include "sheet/views/shpane.h"

#include "framework/kernel/tkappl.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/gfxtext.h"

#include <algorithm>
#include <vector>

namespace {

// Paints a rectangle of the pane in layers: background, grid lines, cells, overlays, then the
// inverted selection and the cell pointer on top. The rectangle is first turned into a block of
// cells, and all positions come from the edge arrays, which hold the far edge of each visible
// column and row. The cell loop goes row by row and tracks the last column painted, so that text
// spilling in from the left or over empty neighbours and the end of the row fit together. Concrete
// panes supply the content through hooks whose defaults do nothing.
constexpr uint32_t kBeyondStyle = 0x2000;
constexpr uint32_t kFrameLineMode = 8;
constexpr uint32_t kFrameLineStyle = 0xFFFD;
constexpr uint32_t kPrintContext = 1026;
constexpr uint32_t kTextZoneMode = 4;

bool PaintingDeferred()
{
    TKcAppl* app = TKGetApp();
    return app && (app->flags & kTKApplPaintQueued);
}

// The left edge is the far edge of the column before. With first column 3 and edges 50, 120, 200,
// column 5 starts at entry 1, which is 120; the first column starts at 0. The edge array must
// exist for later columns.
int32_t ColumnLeft(SHcPane* pane, uint32_t column)
{
    return column > pane->firstColumn ? pane->columnEdges[column - pane->firstColumn - 1] : 0;
}
int32_t RowTop(SHcPane* pane, uint32_t row)
{
    return row > pane->firstRow ? pane->rowEdges[row - pane->firstRow - 1] : 0;
}

}  // namespace

// Visible columns are measured from the edges, so column 5 in edges 50, 120, 200 from column 3 is
// 80 wide. Columns outside the layout, such as the source of a spill left of the view, use
// ColumnWidth.
int32_t SHPaneColumnSpan(SHcPane* pane, uint32_t column)
{
    if (pane->columnEdges && column >= pane->firstColumn && column <= pane->lastColumn)
        return pane->columnEdges[column - pane->firstColumn] - ColumnLeft(pane, column);
    return pane->ColumnWidth(column);
}

uint32_t SHcPane::OnPaint(TKEventRecord*)
{
    WGLHRGN region = 0;
    WGLHCTX ctx = BeginPaint(&region);
    if (!ctx) return 1;
    WGLRECT bounds{};
    // Without an update region the bounds stay all zero.
    if (region) WGLGetRgnBounds(region, &bounds);
    SHPanePaintRect(this, &bounds, ctx);
    EndPaint(ctx);
    return 1;
}

void SHPanePaintRect(SHcPane* pane, const WGLRECT* rect, WGLHCTX context)
{
    if (!pane->owner || !pane->owner->PrimaryPane()) return;
    SHPaneCalcLayout(pane);
    bool deferred = PaintingDeferred();
    // A deferred paint is not lost: the rectangle is invalidated again. A pane with ownOptions set
    // paints even when inactive or deferred.
    if ((!pane->active || deferred) && !pane->ownOptions) {
        if (deferred) pane->InvalidateRect(rect, 0);
        return;
    }
    WGLSetBrushOrigin(context, pane->brushOrigin[0], pane->brushOrigin[1]);
    uint32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    SHPaneHitTest(pane, rect->x1, rect->y1, &c1, &r1, false);
    SHPaneHitTest(pane, rect->x2, rect->y2, &c2, &r2, false);
    // On a context that is not for printing, a rectangle reaching past the client area gives up
    // its last column or row, but not below the first: columns 2 to 6 become 2 to 5, and 4 to 4
    // stays. The limit column or row is kept.
    if (pane->ownOptions && WGLGetType(context) != kPrintContext) {
        if (rect->x2 > pane->client.x2 && c2 != pane->columnLimit) c2 = c2 > c1 ? c2 - 1 : c1;
        if (rect->y2 > pane->client.y2 && r2 != pane->rowLimit) r2 = r2 > r1 ? r2 - 1 : r1;
    }
    pane->PaintCellBackground(context, rect, c1, r1, c2, r2, 0);
    pane->PaintGridLines(context, rect, c1, r1, c2, r2, 0);
    SHPanePaintCells(pane, context, c1, r1, c2, r2);
    pane->PaintOverlays(rect);
    // Inversion works on the pixels already there, so it has to follow the cells and overlays. It
    // leaves out the pointer's cell, which gets its frame next.
    if (pane->selectionShown) pane->PaintSelection(context, rect, 0, 0);
    if (pane->pointerShown) SHPaneDrawCellPointer(pane, context, false, true);
}

// Repaints lines, cells and overlays straight to the screen, without background, selection or cell
// pointer.
void SHPanePaintAll(SHcPane* pane)
{
    WGLHCTX ctx = pane->GetRenderContext();
    if (!ctx) return;
    SHPaneCalcLayout(pane);
    uint32_t lastColumn = pane->lastColumn, lastRow = pane->lastRow;
    if (lastColumn < pane->firstColumn && lastColumn != pane->columnLimit) lastColumn = pane->firstColumn;
    if (lastRow < pane->firstRow && lastRow != pane->rowLimit) lastRow = pane->firstRow;
    pane->PaintGridLines(ctx, &pane->client, pane->firstColumn, pane->firstRow, lastColumn, lastRow, 0);
    SHPanePaintCells(pane, ctx, pane->firstColumn, pane->firstRow, lastColumn, lastRow);
    pane->PaintOverlays(&pane->client);
    pane->ReleaseRenderContext(ctx);
}

void SHcPane::PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t, uint32_t, uint32_t,
                                  uint32_t, uint32_t mode)
{
    SHPaneCalcLayout(this);
    // Without edges the block is empty and the whole rectangle counts as lying beyond the cells.
    int32_t right = columnEdges ? columnEdges[lastColumn - firstColumn] : 0;
    int32_t bottom = rowEdges ? rowEdges[lastRow - firstRow] : 0;
    mode |= WGL_FILL;
    // When the cells fill the pane there is nothing beyond them, and a single fill is enough.
    if (right >= width && bottom >= height) {
        WGLRect(context, rect, mode, cellStyle);
        return;
    }
    WGLRECT block{0, 0, right, bottom}, part{};
    if (WGLIntersectRect(&part, rect, &block)) WGLRect(context, &part, mode, cellStyle);
    WGLRECT beyondRight{right, rect->y1, rect->x2, rect->y2};
    if (WGLIntersectRect(&part, rect, &beyondRight)) WGLRect(context, &part, mode, kBeyondStyle);
    // The strip below stops at the block's right edge because the right part already covers the
    // full height. With the block ending at 200,100, a rectangle from 150,50 to 300,150 splits
    // into 150 to 200 above 100, 200 to 300 throughout, and 150 to 200 below 100.
    WGLRECT below{rect->x1, bottom, std::min(rect->x2, right), rect->y2};
    if (WGLIntersectRect(&part, rect, &below)) WGLRect(context, &part, mode, kBeyondStyle);
}

void SHcPane::PaintGridLines(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                             uint32_t r2, uint32_t leading)
{
    c2 = std::min(c2, columnLimit);
    r2 = std::min(r2, rowLimit);
    if (!columnEdges || !rowEdges) return;
    c2 = std::min(c2, lastColumn);
    r2 = std::min(r2, lastRow);
    // Lines are held to the area the cells cover, so none run into the space beyond the last
    // column or row.
    WGLRECT extent{0, 0, columnEdges[c2 - firstColumn], rowEdges[r2 - firstRow]}, clip{};
    WGLIntersectRect(&clip, rect, &extent);
    WGLSetStyle(context, gridStyle);
    std::vector<int32_t> xs, ys;
    if (gridMode == kSHGridColumns || gridMode == kSHGridBoth) {
        // The edge before the first column belongs to a column outside the block, so it is drawn
        // only on request and when it lies in the clip.
        if (leading && c1 > firstColumn && ColumnLeft(this, c1) >= clip.x1)
            xs.push_back(ColumnLeft(this, c1));
        for (uint32_t c = c1; c <= c2; ++c) xs.push_back(columnEdges[c - firstColumn]);
        // Only the last column can end past the clip, so checking the final entry is enough.
        if (!xs.empty() && xs.back() > clip.x2) xs.pop_back();
    }
    if (gridMode == kSHGridRows || gridMode == kSHGridBoth) {
        if (leading && r1 > firstRow && RowTop(this, r1) >= clip.y1) ys.push_back(RowTop(this, r1));
        for (uint32_t r = r1; r < r2; ++r) ys.push_back(rowEdges[r - firstRow]);
        if (rowEdges[r2 - firstRow] <= clip.y2) ys.push_back(rowEdges[r2 - firstRow]);
    }
    bool rightDrawn = false, bottomDrawn = false;
    // With no column lines to draw, the right frame line goes out with the grid lines, and
    // rightDrawn keeps it from being drawn again below. The bottom line works the same way.
    if (xs.empty() && frameLines[3]) {
        xs.push_back(width - 1);
        rightDrawn = true;
    }
    if (ys.empty() && frameLines[1]) {
        ys.push_back(height - 1);
        bottomDrawn = true;
    }
    if (!xs.empty() || !ys.empty())
        WGLGridLines(context, &clip, xs.data(), int32_t(xs.size()), ys.data(), int32_t(ys.size()));
    // A frame line is drawn only when the clip touches its side. As the clip ends with the cells,
    // the right and bottom lines come from here only when the cells reach that far.
    if (frameLines[0] && clip.y1 <= 0)
        WGLLine(context, clip.x1, 0, clip.x2, 0, kFrameLineMode, kFrameLineStyle);
    if (frameLines[1] && clip.y2 >= height && !bottomDrawn)
        WGLLine(context, clip.x1, height - 1, clip.x2, height - 1, kFrameLineMode, kFrameLineStyle);
    if (frameLines[2] && clip.x1 <= 0)
        WGLLine(context, 0, clip.y1, 0, clip.y2, kFrameLineMode, kFrameLineStyle);
    if (frameLines[3] && clip.x2 >= width && !rightDrawn)
        WGLLine(context, width - 1, clip.y1, width - 1, clip.y2, kFrameLineMode, kFrameLineStyle);
}

void SHPanePaintCells(SHcPane* pane, WGLHCTX context, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    // Called before the range checks, so a concrete pane hears of the block even when no cell is
    // painted.
    pane->BeginBlock(c1, r1, c2, r2, context);
    if (!pane->columnEdges || !pane->rowEdges || c1 < pane->firstColumn || r1 < pane->firstRow) return;
    c2 = std::min(c2, pane->lastColumn);
    r2 = std::min(r2, pane->lastRow);
    int32_t left = ColumnLeft(pane, c1);
    for (uint32_t row = r1; row <= r2; ++row) {
        int32_t y = RowTop(pane, row), height = pane->rowEdges[row - pane->firstRow] - y;
        if (height <= 0) continue;
        // True means the pane painted the row itself, and FinishRow and EndRow are then skipped
        // for it.
        if (pane->PaintRow(row, c1, c2, left, y, context)) continue;
        uint32_t visible = 0;
        bool spills = false;
        bool found = pane->NextVisibleCell(c1, row, 1, c2, &visible, &spills);
        uint32_t lastPainted = pane->spillStart;
        WGLRECT first{left, y, left + SHPaneColumnSpan(pane, c1), y + height};
        // A spillStart at or after the first column turns off the search for text coming in from
        // the left. Otherwise the result is the last column that text covers, or the column before
        // c1 if there is none.
        if (lastPainted < c1) lastPainted = pane->PaintSpillFromLeft(c1, row, &first, context);
        if (found) {
            int32_t x = left;
            for (uint32_t column = c1; column <= c2; ++column) {
                int32_t w = SHPaneColumnSpan(pane, column);
                WGLRECT cell{x, y, x + w, y + height};
                // Advanced before the width test so that x stays right for the next column.
                x += w;
                if (w <= 0) continue;
                // Columns under a spill are still visited, so lastPainted moves on only when a
                // cell reports that it painted something.
                if (pane->CellSpills(column, row))
                    lastPainted = pane->PaintSpilledText(column, row, lastPainted, &cell, context);
                else if (pane->PaintCell(column, row, &cell, context))
                    lastPainted = column;
            }
        }
        // The rest of the row up to c2 had nothing painted, and the concrete pane may complete it.
        if (lastPainted < c2) {
            int32_t x = ColumnLeft(pane, c2);
            WGLRECT cell{x, y, x + SHPaneColumnSpan(pane, c2), y + height};
            pane->FinishRow(c2, row, lastPainted, &cell, context);
        }
        pane->EndRow(context);
    }
}

uint32_t SHcPane::PaintSpillFromLeft(uint32_t column, uint32_t row, const WGLRECT* rect, WGLHCTX context)
{
    uint32_t none = column - 1;
    uint32_t source = 0;
    bool spills = false;
    // Only the nearest visible cell to the left can reach in, and only if it spills; anything
    // further left is blocked by it.
    if (column <= homeColumn || !NextVisibleCell(column - 1, row, -1, homeColumn, &source, &spills) ||
        !spills)
        return none;
    int32_t text = 0;
    uint32_t flags = 0;
    TextExtent(source, row, context, &text, &flags);
    int32_t before = 0;
    uint32_t c = source;
    while (c < column && text >= before + SHPaneColumnSpan(this, c)) before += SHPaneColumnSpan(this, c++);
    // The text must cover every column between. From column 2 with widths of 50, a text of 130
    // reaches column 4 with before = 100; a text of 90 ends in column 3 and nothing is painted.
    if (c < column) return none;
    uint32_t stop = lastColumn + 1, next = 0;
    bool nextSpills = false;
    if (column < lastColumn && NextVisibleCell(column + 1, row, 1, lastColumn, &next, &nextSpills))
        stop = next;
    // covered starts at -1, so it is one less than the summed widths. With 30 left and columns of
    // 50, one column gives 49 and stops; with exactly 50 left, the next column is taken too.
    int32_t remaining = text - before, covered = -1;
    uint32_t at = column;
    while (remaining >= covered && at < stop) covered += SHPaneColumnSpan(this, at++);
    uint32_t last = at - 1;
    int32_t width = covered + 1;
    if (width > rect->x2 - rect->x1) {
        WGLRECT covered{rect->x1, rect->y1, rect->x1 + width, rect->y2};
        // The background goes over the grid lines between the covered columns, which would
        // otherwise cut through the text.
        PaintCellBackground(context, &covered, column, row, last, row, 0);
    }
    // The box starts at the source cell's own left edge, outside the block, so the text lines up
    // with the part painted earlier.
    WGLRECT box{rect->x1 - before, rect->y1, rect->x1 + width, rect->y2};
    PaintCell(source, row, &box, context);
    return last;
}

uint32_t SHcPane::PaintSpilledText(uint32_t column, uint32_t row, uint32_t, const WGLRECT* rect,
                                   WGLHCTX context)
{
    int32_t text = 0;
    uint32_t flags = 0;
    TextExtent(column, row, context, &text, &flags);
    int32_t cellWidth = rect->x2 - rect->x1, sum = cellWidth;
    uint32_t last = column;
    if (text >= cellWidth) {
        uint32_t stop = lastColumn + 1, next = 0;
        bool nextSpills = false;
        if (column < lastColumn && NextVisibleCell(column + 1, row, 1, lastColumn, &next, &nextSpills))
            stop = next;
        // Empty neighbours are added until the text fits or the next visible cell is met. A text
        // of 120 in a cell of 50 with two free neighbours of 50 gives a box of 150; if the next
        // column is taken, the text stays in its cell.
        for (uint32_t c = column + 1; c < stop && sum <= text; ++c) {
            sum += SHPaneColumnSpan(this, c);
            last = c;
        }
    }
    WGLRECT box = *rect;
    if (sum > cellWidth) {
        box.x2 = box.x1 + sum;
        PaintCellBackground(context, &box, column, row, last, row, 0);
    }
    PaintCell(column, row, &box, context);
    return last;
}

uint32_t SHcPane::FinishRow(uint32_t column, uint32_t, uint32_t, const WGLRECT*, WGLHCTX) { return column; }
void SHcPane::BeginBlock(uint32_t, uint32_t, uint32_t, uint32_t, WGLHCTX) {}
// False sends the row through the cell loop.
bool SHcPane::PaintRow(uint32_t, uint32_t, uint32_t, int32_t, int32_t, WGLHCTX) { return false; }
void SHcPane::EndRow(WGLHCTX) {}
bool SHcPane::CellSpills(uint32_t, uint32_t) { return false; }
void SHcPane::PaintOverlays(const WGLRECT*) {}
WGLHRGN SHcPane::ExclusionRegion(const WGLRECT*) { return 0; }

void SHcPane::TextExtent(uint32_t, uint32_t, WGLHCTX, int32_t* w, uint32_t* flags)
{
    *w = 0;
    *flags = 0;
}

bool SHcPane::NextVisibleCell(uint32_t column, uint32_t row, int32_t direction, uint32_t limit,
                              uint32_t* outColumn, bool* spills)
{
    // The limit itself is still examined: from 7 down to 5 the columns 7, 6 and 5 are tried.
    // Adding the converted -1 wraps to a subtraction, and the test for column 0 stops it before it
    // passes below zero. On false the outputs are left unset.
    for (uint32_t c = column;; c += uint32_t(direction)) {
        if (SHPaneColumnSpan(this, c) > 0) {
            *outColumn = c;
            *spills = CellSpills(c, row);
            return true;
        }
        if (c == limit || (direction < 0 && c == 0) || (direction > 0 && c >= columnLimit)) return false;
    }
}

void SHPaneTextZone(SHcPane* pane, const char* text, int32_t length, const WGLRECT* box, WGLHCTX context)
{
    // The length is checked before the first character is read, so a zero-length text need not be
    // terminated.
    if (!text || length == 0 || !*text) return;
    WGLTextZone(context, text, length, box, 0, 0, kTextZoneMode, pane->textStyle);
}

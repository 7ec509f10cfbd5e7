// What a pane invalidates: ranges and their frames, everything from a changed row or column
// on, the strips a size change uncovers; its active flag and grid-line mode.
#include "sheet/views/shpane.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkperiodicpaint.h"
#include "framework/windows/tkwevent.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxrect.h"

#include <algorithm>

namespace {

// Turns changes of cells, lines, size and state into rectangles to repaint. Range and line changes
// become rectangles in the pane's units, which pass through InvalidateRect to be mapped to device
// points and widened before the base view gets them. Methods that read line edges or visible
// limits refresh the layout first or, for a changed line, recompute the last visible line before
// using its edges. Resizing and activation depend on order: old edges are invalidated before the
// new size is stored, and the active flag is set before the repaint.
void Invalidate(SHcPane* pane, WGLRECT rect) { pane->InvalidateRect(&rect, pane->invalidation); }

// The rectangle from the top left of one clamped corner's cell to the bottom right of the other's.
bool ClampedBlock(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, WGLRECT* rect)
{
    uint32_t ac = 0, ar = 0, bc = 0, br = 0;
    SHPaneClampCell(pane, c1, r1, &ac, &ar);
    SHPaneClampCell(pane, c2, r2, &bc, &br);
    WGLBBOX a{}, b{};
    // A corner cell without a rectangle makes the whole block fail, and rect is then left
    // untouched.
    if (!SHPaneCellRect(pane, ac, ar, &a) || !SHPaneCellRect(pane, bc, br, &b)) return false;
    *rect = WGLRECT{a.x, a.y, b.x + b.width, b.y + b.height};
    return true;
}

}  // namespace

void SHcPane::InvalidateRect(const WGLRECT* rect, uint32_t flags)
{
    // A null rectangle means the whole client area. The one-unit margin is added after mapping, so
    // it is measured in device points whatever the scale.
    WGLRECT device = rect ? *rect : client;
    if (context) WGLMapRectToPts(context, &device);
    WGLInflateRect(&device, 1, 1);
    TKcView::InvalidateRect(&device, flags | kTKInvalidateRaw);
}

void SHPaneInvalidateRange(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    pane->InvalidateRange(c1, r1, c2, r2);
}

void SHcPane::InvalidateRange(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    SHPaneCalcLayout(this);
    WGLRECT rect{};
    if (SHPaneRangeRect(this, &rect, c1, r1, c2, r2)) Invalidate(this, rect);
}

// Only rows decide visibility; columns are clamped into view, not tested. With rows 10 to 30
// shown, rows 5 to 9 give false and rows 5 to 12 give true. Rows must come in ascending order.
bool SHPaneVisibleSpan(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2,
                       uint32_t* firstColumn, uint32_t* lastColumn)
{
    SHPaneCalcLayout(pane);
    if (r2 < pane->firstRow || r1 > pane->lastRow) return false;
    uint32_t row = 0;
    SHPaneClampCell(pane, c1, r1, firstColumn, &row);
    SHPaneClampCell(pane, c2, r2, lastColumn, &row);
    return true;
}

// The default ignores both flags and takes the columns as given.
bool SHcPane::VisibleSpan(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, uint32_t* firstColumn,
                          uint32_t* lastColumn, bool, bool)
{
    return SHPaneVisibleSpan(this, c1, r1, c2, r2, firstColumn, lastColumn);
}

void SHcPane::InvalidateRangeFrame(uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    uint32_t first = 0, last = 0;
    // Every row decides and none is left out: a label that became shorter or blank leaves
    // its old spill to be painted over.
    if (!VisibleSpan(c1, r1, c2, r2, &first, &last, false, true)) return;
    WGLRECT rect{};
    if (!ClampedBlock(this, first, r1, last, r2, &rect)) return;
    // The frame lies around the cells, so the block grows by one unit on each side before it is
    // invalidated.
    WGLInflateRect(&rect, 1, 1);
    Invalidate(this, rect);
}

void SHPaneInvalidateRangeFrame(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    pane->InvalidateRangeFrame(c1, r1, c2, r2);
}

namespace {

// A cell pointer whose line was hidden moves to the nearest shown cell and is drawn again.
void PointerToShown(SHcPane* pane, bool rows)
{
    if (!pane->pointerShown) return;
    if ((rows ? pane->RowHeight(pane->pointerRow) : pane->ColumnWidth(pane->pointerColumn)) != 0) return;
    // Both coordinates are changed in place, so the redraw that follows already uses the new cell.
    SHPaneSnapToShown(pane, &pane->pointerColumn, &pane->pointerRow);
    SHPaneRedrawCellPointer(pane);
}

// Everything from a changed line on: from its leading edge, or all when it lies before the origin.
void InvalidateFrom(SHcPane* pane, bool rows, uint32_t line)
{
    // A line after the last visible one changes nothing on the screen; this test uses the limit
    // from before the change.
    if (line > (rows ? pane->lastRow : pane->lastColumn)) return;
    rows ? SHPaneCalcLastRow(pane) : SHPaneCalcLastCol(pane);
    uint32_t first = rows ? pane->firstRow : pane->firstColumn;
    const int32_t* edges = rows ? pane->rowEdges : pane->columnEdges;
    if (line < first) {
        // The origin is set again to the same cell, since a change before it may affect what
        // depends on the origin.
        pane->SetOrigin(pane->firstColumn, pane->firstRow, 1, 0, 0);
        Invalidate(pane, WGLRECT{1, 1, pane->width, pane->height});
    } else {
        uint32_t at = line - first;
        // edges holds far edges, so a line starts at the entry before its own. With the first row
        // 10, a change to row 12 starts at edges[1], the bottom of row 11; row 10 itself starts at
        // 0.
        int32_t lead = at && edges ? edges[at - 1] : 0;
        Invalidate(pane, rows ? WGLRECT{1, lead, pane->width, pane->height}
                              : WGLRECT{lead, 1, pane->width, pane->height});
    }
    PointerToShown(pane, rows);
}

}  // namespace

void SHPaneInvalidateFromRow(SHcPane* pane, uint32_t row) { InvalidateFrom(pane, true, row); }

void SHPaneInvalidateFromCol(SHcPane* pane, uint32_t column) { InvalidateFrom(pane, false, column); }

void SHPaneRedrawCellPointer(SHcPane* pane)
{
    WGLBBOX box{};
    if (!SHPaneCellRect(pane, pane->pointerColumn, pane->pointerRow, &box)) return;
    WGLHCTX ctx = pane->GetRenderContext();
    if (!ctx) return;
    // No paint pass runs here, so both the frame and the inversion of a selected cell have to be
    // redrawn.
    SHPaneDrawCellPointer(pane, ctx, true, true);
    pane->ReleaseRenderContext(ctx);
}

void SHPaneSizeChanged(SHcPane* pane)
{
    int32_t w = 0, h = 0;
    pane->GetSizeInUnits(&w, &h);
    WGLMAPPING mapping{};
    if (pane->context) WGLGetMapping(pane->context, &mapping, 0);
    pane->width = w;
    pane->height = h;
    int32_t right = pane->cellArea.x2, bottom = pane->cellArea.y2;
    // cellArea still holds the old size here. With a right frame line, width 100 gives x2 = 99:
    // growing to 150 repaints 99 to 100, where the old line stood, and shrinking to 80 repaints 79
    // to 80, where the new one goes.
    Invalidate(pane, right < w ? WGLRECT{right, 0, right + 1, h} : WGLRECT{w - 1, 0, w, h});
    Invalidate(pane, bottom < h ? WGLRECT{0, bottom, w, bottom + 1} : WGLRECT{0, h - 1, w, h});
    pane->client = WGLRECT{0, 0, w, h};
    // Each frame line takes one unit off its side: entries 0 to 3 are top, bottom, left and right.
    pane->cellArea = WGLRECT{pane->frameLines[0] ? 1 : 0, pane->frameLines[2] ? 1 : 0,
                             w - (pane->frameLines[3] ? 1 : 0), h - (pane->frameLines[1] ? 1 : 0)};
    // Without a context the mapping stays zero and both rectangles keep their origin.
    WGLOffsetRect(&pane->client, mapping.logOrgX, mapping.logOrgY);
    WGLOffsetRect(&pane->cellArea, mapping.logOrgX, mapping.logOrgY);
}

uint32_t SHcPane::OnFrameChange(TKEventRecord* event)
{
    if (event->frame.change & kTKChangeSized) SHPaneSizeChanged(this);
    return 0;
}

void SHPaneSetActive(SHcPane* pane, uint32_t on)
{
    pane->active = on;
    if (!on) return;
    TKcAppl* app = TKGetApp();
    bool deferred = app && (app->flags & kTKApplPaintQueued);
    // While the queued flag is set, SHPanePaintRect only invalidates again. Queued painting is
    // flushed and the flag cleared so that UpdateNow really paints, and the flag is put back
    // afterwards.
    if (deferred) {
        TKPeriodicPaintFlush(app->paintTask, 1);
        app->flags &= ~uint32_t(kTKApplPaintQueued);
    }
    pane->InvalidateRect(&pane->client, kTKInvalidateErase);
    pane->UpdateNow();
    if (deferred) app->flags |= kTKApplPaintQueued;
}

void SHPaneSetGridMode(SHcPane* pane, uint8_t mode)
{
    pane->gridMode = mode;
    Invalidate(pane, WGLRECT{0, 0, pane->width, pane->height});
}

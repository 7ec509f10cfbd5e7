// Scrolling the panes of a table view together: by a distance (the picture copied, only the
// uncovered strip painted; the first step of a size through the window's region scroll), to a
// cell (the panes that moved repainted), the layout kept when a pane changes size, the picture
// shifted when lines change size, and the view data's scroll requests.
#include "sheet/views/shtableview.h"

#include "framework/kernel/tkappl.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxpixmap.h"
#include "platform/gfx/gfxrect.h"
#include "platform/gfx/gfxregion.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32window.h"

#include <algorithm>

namespace {

// Moves the panes of a table view together, so that panes following the same axis get the same
// first column or row. ScrollPanesBy converts a distance to device units and gives each axis to
// ScrollPart, which shifts the picture and paints the uncovered strip; ScrollPanesTo sets a first
// cell and can repaint the panes that changed. LinesChanged reuses ScrollPanesBy to shift lines
// after a size change and otherwise invalidates. The view's repaintAll, obscuredChecked, last
// steps and scroll regions carry over between calls and decide how the next picture is moved.
constexpr uint32_t kCopy = 0xCC0020;
constexpr uint32_t kNoRedraw = 2;
constexpr uint32_t kDifference = 4;

// While the application has its paint-queued flag set, pixels are not copied and ScrollPanesBy
// only records the new first cells. Without an application object painting is not held back.
bool Suspended()
{
    TKcAppl* app = TKGetApp();
    return app && (app->flags & kTKApplPaintQueued);
}

int32_t OuterWidth(TKcWindow* w) { return w->bounds.x2 - w->bounds.x1; }
int32_t OuterHeight(TKcWindow* w) { return w->bounds.y2 - w->bounds.y1; }

// Paints the part of a raw strip that lies in a pane, clipped to the strip.
void PaintStrip(SHcPane* pane, const WGLRECT& strip)
{
    WGLRECT part{};
    if (!WGLIntersectRect(&part, &strip, &pane->bounds)) return;
    WGLHCTX ctx = pane->GetRenderContext();
    if (!ctx) return;
    WGLHRGN clip = WGLCreateRgnRaw(ctx, &part, 0);
    // The clip is in raw units, while the pane paints in coordinates relative to its own corner: a
    // strip from x 100 to 110 in a pane starting at 40 becomes 60 to 70.
    WGLSetClipRgn(ctx, clip);
    WGLRECT local{part.x1 - pane->bounds.x1, part.y1 - pane->bounds.y1, part.x2 - pane->bounds.x1,
                  part.y2 - pane->bounds.y1};
    SHPanePaintRect(pane, &local, ctx);
    // The clip is taken off the context before its region is destroyed, so the context never
    // refers to a dead region.
    WGLSetClipRgn(ctx, 0);
    WGLDestroyRgn(clip);
    pane->ReleaseRenderContext(ctx);
}

// A raw rectangle in the window's own coordinates, which its region scroll takes: a view
// away from its host's origin (below a workbook's tab band) would scroll the wrong block.
WGLRECT OwnRect(TKcWindow* w, const WGLRECT& raw)
{
    if (!w->HasOwnContext() || !w->context) return raw;
    WGLPOINT points[2] = {{raw.x1, raw.y1}, {raw.x2, raw.y2}};
    WGLMapWinRawPts(w->context, points, 2, 1);
    // The mapping may reverse an axis, so the corners are sorted again to keep x1 and y1 the
    // smaller edges.
    return WGLRECT{std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y),
                   std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y)};
}

// One axis of a scroll by a distance, in raw device units of the view's host.
struct Part {
    bool vertical;
    int32_t d;  // the distance
    int32_t a0, a1;  // the area's edges along the axis
    int32_t b0, b1;  // the block's extent across the axis
};

void ScrollPart(SHTableView* view, SHcPane* pane, const Part& p, uint32_t column, uint32_t row,
                bool wholeArea)
{
    int32_t& lastStep = p.vertical ? view->lastStepY : view->lastStepX;
    // The sign counts too: a step of -20 after one of 20 is a new step and goes through the region
    // scroll again. The last step is kept per axis, but repaintAll is shared by both.
    if (p.d != lastStep) {
        lastStep = p.d;
        view->repaintAll = 1;
    }
    // With an area from 100 to 500, a step of 30 copies 370 units from 100 to 130 and uncovers 100
    // to 130. A step of -30 copies 370 units from 130 to 100 and uncovers 470 to 500.
    int32_t src = p.d > 0 ? p.a0 : p.a0 - p.d, dst = p.d > 0 ? p.a0 + p.d : p.a0;
    int32_t length = p.a1 - p.a0 - std::abs(p.d);
    WGLRECT strip = p.d > 0 ? WGLRECT{p.a0, p.b0, p.a0 + p.d, p.b1} : WGLRECT{p.a1 + p.d, p.b0, p.a1, p.b1};
    if (p.vertical)
        strip = p.d > 0 ? WGLRECT{p.b0, p.a0, p.b1, p.a0 + p.d} : WGLRECT{p.b0, p.a1 + p.d, p.b1, p.a1};
    bool keep = false;
    WGLHRGN kept = view->scrollRegions[0];
    // A step as long as the area or longer leaves nothing to copy. The strip then covers the whole
    // area, and PaintStrip cuts off what reaches beyond a pane.
    if (pane->active && !Suspended() && length > 0) {
        if (view->repaintAll) {
            WGLRECT block = p.vertical ? WGLRECT{p.b0, p.a0, p.b1, p.a1} : WGLRECT{p.a0, p.b0, p.a1, p.b1};
            WGLRECT got{};
            const WGLRECT own = OwnRect(view, block);
            // The region scroll reports what it uncovered in the kept region. Its bounds are
            // mapped to raw units because the expected strip is raw, and the two are compared edge
            // by edge.
            view->Scroll(&own, &own, p.vertical ? 0 : p.d, p.vertical ? p.d : 0, 0, kept, nullptr);
            WGLGetRgnBounds(kept, &got);
            WGLMapRectToPts(view->context, &got);
            bool exact = got.x1 == strip.x1 && got.y1 == strip.y1 && got.x2 == strip.x2 && got.y2 == strip.y2;
            if (!exact || SHTableIsClipped(view)) {
                // The strip is painted directly further down, so it is subtracted here and only
                // the rest of the uncovered region is left to invalidate. As repaintAll stays set,
                // the next scroll takes this route again.
                WGLResetRgnRaw(view->scrollRegions[1], &strip, 0);
                WGLCombineRgn(kept, kept, view->scrollRegions[1], kDifference);
                keep = true;
                view->obscuredChecked = 1;
            } else {
                // The region scroll uncovered exactly the strip, so further steps of the same
                // distance can use the plain copy until repaintAll is set again.
                view->repaintAll = 0;
            }
        } else if (WGLHCTX ctx = view->GetRenderContext()) {
            if (p.vertical)
                WGLBitBltRaw(ctx, p.b0, dst, p.b1 - p.b0, length, ctx, p.b0, src, kCopy);
            else
                WGLBitBltRaw(ctx, dst, p.b0, length, p.b1 - p.b0, ctx, src, p.b0, kCopy);
            view->ReleaseRenderContext(ctx);
        }
    }
    // The copy brings the line of pixels beside the strip from elsewhere: toward the leading
    // edge a grid line that a fresh paint does not draw before the first line, away from it the
    // first line's pixels where the line before it belongs. That line is painted with the strip.
    WGLRECT beside = strip;
    // For a step of 30 in an area starting at 100 the strip 100 to 130 is widened to 131; for a
    // step of -30 the extra line is 100 to 101, at the opposite end from the strip.
    if (p.d > 0)
        (p.vertical ? beside.y2 : beside.x2) += 1;
    else
        beside = p.vertical ? WGLRECT{p.b0, p.a0, p.b1, p.a0 + 1} : WGLRECT{p.a0, p.b0, p.a0 + 1, p.b1};
    uint32_t follow = p.vertical ? kSHFollowY : kSHFollowX;
    for (uint32_t i = 0; i < view->paneCount; ++i) {
        SHcPane* q = view->panes[i];
        // Panes that do not follow this axis keep their first line and are not painted, though
        // their pixels may lie in the copied block.
        if (!(q->placement & follow)) continue;
        if (p.vertical)
            q->firstRow = row;
        else
            q->firstColumn = column;
        q->SetOrigin(q->firstColumn, q->firstRow, 0, 0, 0);
        // The brush origin travels with the pixels only when the pane's whole area moved, so that
        // a pattern painted in the strip meets the copied one. A partial shift leaves part of the
        // pattern in place.
        if (wholeArea) q->brushOrigin[p.vertical ? 1 : 0] += p.d;
        PaintStrip(q, strip);
        if (length > 0) PaintStrip(q, beside);
    }
    // This waits until the panes have their new first lines, because UpdateNow may paint at once
    // and would otherwise draw the old cells.
    if (keep && view->repaintAll) {
        view->InvalidateRgn(kept, pane->invalidation);
        view->UpdateNow();
    }
}

// The lines-changed operation of one axis.
void LinesChanged(SHTableView* view, bool rows, uint32_t first, uint32_t count, int32_t oldSize,
                  int32_t newSize)
{
    (rows ? view->rowCache : view->columnCache)->valid = 0;
    // The count must be at least 1. First 4 with count 3 gives last 6.
    uint32_t last = first + count - 1;
    // Headings that show the lines are concerned as well as panes that scroll along them.
    uint32_t concerned = rows ? (kSHFollowY | kSHShowsRows) : (kSHFollowX | kSHShowsColumns);
    bool contained = true, tested = false;
    for (uint32_t i = 0; i < view->paneCount && contained && !tested; ++i) {
        SHcPane* q = view->panes[i];
        if (!(q->placement & concerned)) continue;
        SHPaneCalcLayout(q);
        uint32_t from = rows ? q->firstRow : q->firstColumn, to = rows ? q->lastRow : q->lastColumn;
        // The line after the change must still be within the pane's layout, since the shift starts
        // there. In a pane showing rows 10 to 30, a change of row 29 is contained and one of row
        // 30 is not. A single pane that fails this sends all concerned panes to a full repaint.
        if (first < from || last >= to) {
            contained = false;
            continue;
        }
        // What would move: drawn objects and patterned or dashed areas are painted anew instead.
        WGLRECT moved{};
        bool visible = rows ? SHPaneRangeRect(q, &moved, q->firstColumn, first, q->lastColumn, to)
                            : SHPaneRangeRect(q, &moved, first, q->firstRow, to, q->lastRow);
        tested = visible && (q->DrawnObjectIn(&moved) || q->RepaintsWhenMoved(&moved));
    }
    SHcPane* primary = view->primary;
    if (contained && !tested && primary && newSize != oldSize) {
        // Setting repaintAll forces the checked region scroll for this shift, and clearing
        // obscuredChecked makes the clip test look at the screen again.
        view->repaintAll = 1;
        view->obscuredChecked = 0;
        WGLBBOX box{};
        SHPaneCalcLayout(primary);
        if (SHPaneCellRect(primary, rows ? primary->firstColumn : last + 1,
                           rows ? last + 1 : primary->firstRow, &box)) {
            WGLRECT area = rows ? WGLRECT{0, box.y, primary->width, primary->height}
                                : WGLRECT{box.x, 0, primary->width, primary->height};
            // A size going from 20 to 32 pushes the following lines away by 12, and going back
            // pulls them in by 12. The first column and row are passed unchanged, so only pixels
            // move.
            int32_t d = newSize - oldSize;
            view->ScrollPanesBy(primary, &area, rows ? 0 : d, rows ? d : 0, primary->firstColumn,
                                primary->firstRow);
        }
    }
    for (uint32_t i = 0; i < view->paneCount; ++i) {
        SHcPane* q = view->panes[i];
        if (!(q->placement & concerned)) continue;
        uint32_t column = q->firstColumn, row = q->firstRow;
        // The snapped cell stays in local variables and is stored only on the two paths below that
        // repaint instead of shifting.
        SHPaneSnapToShown(q, &column, &row);
        if (!contained) {
            q->firstColumn = column;
            q->firstRow = row;
            q->SetOrigin(column, row, 1, 0, 0);
            q->InvalidateRect(&q->client, q->invalidation);
            continue;
        }
        SHPaneCalcLayout(q);
        uint32_t end = last;
        if (tested) {
            // The lines from the changed ones on, down to (across to) the client area's edge.
            (rows ? q->firstRow : q->firstColumn) = rows ? row : column;
            // Nothing was shifted in this case, so every line from the first changed one to the
            // pane's last is out of place and must be painted. The rectangle is also stretched
            // across to the client edge, past the last cell.
            end = std::max(last, rows ? q->lastRow : q->lastColumn);
            WGLRECT rest{};
            if (rows ? SHPaneRangeRect(q, &rest, q->firstColumn, first, q->lastColumn, end)
                     : SHPaneRangeRect(q, &rest, first, q->firstRow, end, q->lastRow)) {
                (rows ? rest.x2 : rest.y2) = rows ? q->client.x2 : q->client.y2;
                q->InvalidateRect(&rest, q->invalidation);
            }
        }
        // After a shift the other lines already have their pixels, so only the changed lines
        // themselves are invalidated here.
        if (rows)
            SHPaneInvalidateRangeFrame(q, q->firstColumn, first, q->lastColumn, end);
        else
            SHPaneInvalidateRangeFrame(q, first, q->firstRow, end, q->lastRow);
    }
    view->UpdateNow();
}

}  // namespace

bool SHTableIsClipped(SHTableView* view)
{
    // The screen is looked at once; from then on the answer is true until LinesChanged clears
    // obscuredChecked.
    if (view->obscuredChecked) return true;
    view->obscuredChecked = 1;
    TKcWindow* top = view;
    while (top->parent) top = top->parent;
    RECT r{};
    if (!top->nativeWindow || !GetWindowRect(top->nativeWindow, &r)) return false;
    // A window whose right edge is at 1930 on a screen 1920 wide counts as clipped. The metrics
    // describe the primary monitor, so a window on another one counts as clipped too.
    return r.left < 0 || r.top < 0 || r.right > GetSystemMetrics(SM_CXSCREEN) ||
           r.bottom > GetSystemMetrics(SM_CYSCREEN);
}

void SHTableView::ScrollPanesBy(SHcPane* pane, const WGLRECT* area, int32_t dx, int32_t dy, uint32_t column,
                                uint32_t row)
{
    // The distances only tell which axes move here. The new first cells are recorded and the whole
    // view is invalidated, to be drawn when painting resumes.
    if (Suspended()) {
        for (uint32_t i = 0; i < paneCount; ++i) {
            SHcPane* q = panes[i];
            if (dx && (q->placement & kSHFollowX)) q->firstColumn = column;
            if (dy && (q->placement & kSHFollowY)) q->firstRow = row;
        }
        InvalidateRect(nullptr, 0);
        return;
    }
    WGLPOINT step{dx, dy};
    if (pane->context) WGLMapRelPoint(pane->context, &step, 1, WGL_MAP_TO_DEVICE);
    WGLRECT raw = *area;
    if (pane->context) WGLMapRectToPts(pane->context, &raw);
    // Edges that reach the pane's border are taken from its raw bounds instead of the mapped area,
    // so rounding cannot leave a line of pixels out of the scroll.
    if (area->x1 <= 0) raw.x1 = pane->bounds.x1;
    if (area->y1 <= 0) raw.y1 = pane->bounds.y1;
    if (area->x2 >= pane->width) raw.x2 = pane->bounds.x2;
    if (area->y2 >= pane->height) raw.y2 = pane->bounds.y2;
    bool whole = area->x1 <= 0 && area->y1 <= 0 && area->x2 >= pane->width && area->y2 >= pane->height;
    // The test is on the mapped distance, so a step that comes to 0 device units does nothing on
    // its axis. Across the axis the block spans the view's full height, which carries the other
    // panes' pixels along.
    if (step.x)
        ScrollPart(this, pane, {false, step.x, raw.x1, raw.x2, bounds.y1, bounds.y2}, column, row, whole);
    if (step.y) {
        // For the primary pane the vertical block stops at the area's right edge; for another pane
        // it runs to the edge of the view.
        int32_t right = pane == primary ? raw.x2 : bounds.x2;
        ScrollPart(this, pane, {true, step.y, raw.y1, raw.y2, bounds.x1, right}, column, row, whole);
    }
}

void SHTableView::ScrollPanesTo(uint32_t column, uint32_t row, bool repaint)
{
    for (uint32_t i = 0; i < paneCount; ++i) {
        SHcPane* q = panes[i];
        bool changed = false;
        // A pane takes the target only within its own home and limit: with a home column of 3,
        // column 2 leaves it where it is. Both axes are tested separately, and a pane already
        // there is not painted again.
        if ((q->placement & kSHFollowX) && column >= q->homeColumn && column <= q->columnLimit &&
            column != q->firstColumn) {
            q->firstColumn = column;
            changed = true;
        }
        if ((q->placement & kSHFollowY) && row >= q->homeRow && row <= q->rowLimit && row != q->firstRow) {
            q->firstRow = row;
            changed = true;
        }
        if (!changed) continue;
        q->SetOrigin(q->firstColumn, q->firstRow, repaint ? 1 : 0, 0, 0);
        if (!repaint) continue;
        if (WGLHCTX ctx = q->GetRenderContext()) {
            WGLSetClipRgn(ctx, 0);
            WGLRECT all{0, 0, q->width, q->height};
            SHPanePaintRect(q, &all, ctx);
            WGLSetClipRgn(ctx, 0);
            q->ReleaseRenderContext(ctx);
        }
    }
}

void SHTableSyncPanes(SHTableView* view, SHcPane* pane, int32_t dx, int32_t dy, bool redraw)
{
    uint32_t flags = redraw ? 0 : kNoRedraw;
    SHcPane* primary = view->primary;
    // The positions are read before the loop because the primary pane can itself be moved in it,
    // and later comparisons need where it stood.
    int32_t t0 = primary ? primary->y : 0, tP = pane->y, l0 = primary ? primary->x : 0, lP = pane->x;
    int32_t hP = OuterHeight(pane), wP = OuterWidth(pane);
    for (uint32_t i = 0; i < view->paneCount; ++i) {
        SHcPane* q = view->panes[i];
        if (q == pane) continue;
        bool qx = q->placement & kSHFollowX, qy = q->placement & kSHFollowY;
        if (pane->placement & kSHFollowX) {
            int32_t h = OuterHeight(q);
            // A column heading that grows by 10 takes 10 from each pane that follows the rows, and
            // a pane beside it that follows neither axis, such as the corner box, grows by the
            // same 10.
            if (qy)
                q->Resize(OuterWidth(q), h - dy, flags);
            else if (!qx && q->y == tP && (dy != hP || h == 0))
                q->Resize(OuterWidth(q), h + dy, flags);
            if (t0 < tP || pane == primary) {
                bool moves = pane == primary ? q->y > t0 : (q->y > t0 && q->y <= tP);
                if (moves) q->Move(q->x, q->y - dy, flags);
            } else if ((q->y >= t0 && q->y < tP) || (q->y == tP && OuterHeight(q) != 0 && dy == hP)) {
                q->Move(q->x, q->y + dy, flags);
            }
        }
        if (pane->placement & kSHFollowY) {
            int32_t w = OuterWidth(q);
            if (qx)
                q->Resize(w - dx, OuterHeight(q), flags);
            else if (!qy && q->x == lP && (dx != wP || w == 0))
                q->Resize(w + dx, OuterHeight(q), flags);
            if (l0 < lP || pane == primary) {
                bool moves = pane == primary ? q->x > l0 : (q->x > l0 && q->x <= lP);
                if (moves) q->Move(q->x - dx, q->y, flags);
            } else if ((q->x >= l0 && q->x < lP) || (q->x == lP && OuterWidth(q) != 0 && dx == wP)) {
                q->Move(q->x + dx, q->y, flags);
            }
        }
    }
}

void SHTableColumnsChanged(SHTableView* view, uint32_t first, uint32_t count, int32_t oldSize,
                           int32_t newSize, uint32_t)
{
    LinesChanged(view, false, first, count, oldSize, newSize);
}

void SHTableRowsChanged(SHTableView* view, uint32_t first, uint32_t count, int32_t oldSize, int32_t newSize,
                        uint32_t)
{
    LinesChanged(view, true, first, count, oldSize, newSize);
}

void SHTableScrollRequest(SHTableView* view, const SHScrollRequest* r)
{
    SHcPane* primary = view->primary;
    if (!primary) return;
    switch (r->kind) {
    case kSHScrollStep:
        SHPaneScrollStep(primary, r->column, r->row);
        break;
    case kSHScrollTo:
        view->ScrollPanesTo(r->column, r->row, true);
        break;
    case kSHScrollFit:
        SHFitVisibleRange(primary, r->column, r->row);
        break;
    case kSHScrollRevealCell:
    case kSHScrollRevealBlock: {
        SHcPane* shows = nullptr;
        for (uint32_t i = 0; i < view->paneCount && !shows; ++i) {
            SHcPane* q = view->panes[i];
            // The layout is brought up to date first, as the test below depends on the pane's last
            // column and row.
            SHPaneCalcLayout(q);
            if (q->kind == 0 && r->column >= q->firstColumn && r->column <= q->lastColumn &&
                r->row >= q->firstRow && r->row <= q->lastRow)
                shows = q;
        }
        if (!shows) break;
        if (r->kind == kSHScrollRevealCell) {
            WGLBBOX box{};
            // Being within the shown range is not enough, since the last cell may be cut off: a
            // cell starting at 180 and 40 wide ends at 220, past a client edge of 200, and has to
            // be revealed.
            if (!SHPaneCellRect(shows, r->column, r->row, &box) || box.x + box.width > shows->client.x2 ||
                box.y + box.height > shows->client.y2)
                SHPaneRevealCell(shows, r->column, r->row);
            break;
        }
        WGLRECT rect{};
        if (!SHPaneRangeRect(shows, &rect, r->column, r->row, r->lastColumn, r->lastRow)) {
            // The far corner is fitted first and the near corner last, so the near corner has the
            // final say if the block is too large for both.
            SHFitVisibleRange(primary, r->lastColumn, r->lastRow);
            SHFitVisibleRange(primary, r->column, r->row);
        }
        break;
    }
    default:
        break;
    }
}

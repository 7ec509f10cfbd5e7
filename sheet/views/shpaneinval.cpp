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

void Invalidate(SHcPane* pane, WGLRECT rect) { pane->InvalidateRect(&rect, pane->invalidation); }

// The rectangle from the top left of one clamped corner's cell to the bottom right of the other's.
bool ClampedBlock(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2, WGLRECT* rect)
{
    uint32_t ac = 0, ar = 0, bc = 0, br = 0;
    SHPaneClampCell(pane, c1, r1, &ac, &ar);
    SHPaneClampCell(pane, c2, r2, &bc, &br);
    WGLBBOX a{}, b{};
    if (!SHPaneCellRect(pane, ac, ar, &a) || !SHPaneCellRect(pane, bc, br, &b)) return false;
    *rect = WGLRECT{a.x, a.y, b.x + b.width, b.y + b.height};
    return true;
}

}  // namespace

void SHcPane::InvalidateRect(const WGLRECT* rect, uint32_t flags)
{
    WGLRECT device = rect ? *rect : client;
    if (context) WGLMapRectToPts(context, &device);
    WGLInflateRect(&device, 1, 1);
    TKcView::InvalidateRect(&device, flags | kTKInvalidateRaw);
}

void SHPaneInvalidateRange(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    SHPaneCalcLayout(pane);
    WGLRECT rect{};
    if (SHPaneRangeRect(pane, &rect, c1, r1, c2, r2)) Invalidate(pane, rect);
}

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

void SHPaneInvalidateRangeFrame(SHcPane* pane, uint32_t c1, uint32_t r1, uint32_t c2, uint32_t r2)
{
    uint32_t first = 0, last = 0;
    if (!SHPaneVisibleSpan(pane, c1, r1, c2, r2, &first, &last)) return;
    WGLRECT rect{};
    if (!ClampedBlock(pane, c1, r1, c2, r2, &rect)) return;
    WGLInflateRect(&rect, 1, 1);
    Invalidate(pane, rect);
}

void SHPaneInvalidateFromRow(SHcPane* pane, uint32_t row)
{
    if (row > pane->lastRow) return;
    SHPaneCalcLastRow(pane);
    if (row < pane->firstRow) {
        pane->SetOrigin(pane->firstColumn, pane->firstRow, 1, 0, 0);
        Invalidate(pane, WGLRECT{1, 1, pane->width, pane->height});
        return;
    }
    uint32_t r = row - pane->firstRow;
    int32_t top = r && pane->rowEdges ? pane->rowEdges[r - 1] : 0;
    Invalidate(pane, WGLRECT{1, top, pane->width, pane->height});
}

void SHPaneInvalidateFromCol(SHcPane* pane, uint32_t column)
{
    if (column > pane->lastColumn) return;
    SHPaneCalcLastCol(pane);
    if (column < pane->firstColumn) {
        pane->SetOrigin(pane->firstColumn, pane->firstRow, 1, 0, 0);
        Invalidate(pane, WGLRECT{1, 1, pane->width, pane->height});
        return;
    }
    uint32_t c = column - pane->firstColumn;
    int32_t left = c && pane->columnEdges ? pane->columnEdges[c - 1] : 0;
    Invalidate(pane, WGLRECT{left, 1, pane->width, pane->height});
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
    Invalidate(pane, right < w ? WGLRECT{right, 0, right + 1, h} : WGLRECT{w - 1, 0, w, h});
    Invalidate(pane, bottom < h ? WGLRECT{0, bottom, w, bottom + 1} : WGLRECT{0, h - 1, w, h});
    pane->client = WGLRECT{0, 0, w, h};
    pane->cellArea = WGLRECT{pane->frameLines[0] ? 1 : 0, pane->frameLines[2] ? 1 : 0,
                             w - (pane->frameLines[3] ? 1 : 0), h - (pane->frameLines[1] ? 1 : 0)};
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

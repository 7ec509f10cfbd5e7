// Painting a workbook view window: off screen where the device has the colours for it, the
// face of the gaps around the panes and, with a split, the panes' outlines, the current one in
// the active colour.
#include "book/bkcontent.h"
#include "book/bkwindow.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/wsm.h"

namespace {

constexpr int32_t kNumColors = 24;
constexpr uint16_t kOutlineElement = kWsmLineColor;

// A true-colour device answers -1: more colours than any count.
bool ManyColours(WGLHCTX context)
{
    const int32_t colours = WGLGetDeviceCaps(context, kNumColors);
    return colours == -1 || colours > 256;
}

// The gap around a pane takes the face: a split's one-pixel outlines leave most of it, and what
// was drawn there before (the cells before a split, the outlines before a split went) would
// show through.
void FillGap(WGLHCTX context, const int32_t* r)
{
    WGLRECT gap[4];
    BKViewGapRects(r, gap);
    for (const WGLRECT& g : gap)
        if (g.x1 < g.x2 && g.y1 < g.y2) WGLRect(context, &g, WGL_FILL, WGL_STYLE_FACE);
}

}  // namespace

void BKViewGapRects(const int32_t* r, WGLRECT gap[4])
{
    const WGLRECT around{r[0] - kBKPaneGap, r[1] - kBKPaneGap, r[2] + kBKPaneGap, r[3] + kBKPaneGap};
    gap[0] = {around.x1, around.y1, around.x2, r[1]};
    gap[1] = {around.x1, r[3], around.x2, around.y2};
    gap[2] = {around.x1, r[1], r[0], r[3]};
    gap[3] = {r[2], r[1], around.x2, r[3]};
}

void BKViewPaint(BKViewWindow* window)
{
    WGLHCTX render = window->GetRenderContext();
    const bool offScreen = render && ManyColours(render);
    if (offScreen) WGLSetOSR(render, 1);
    WGLHCTX context = window->BeginPaint(nullptr);
    BKViewDrawFrames(window, context);
    window->EndPaint(context);
    if (offScreen) WGLSetOSR(render, 0);
    if (render) window->ReleaseRenderContext(render);
}

void BKViewDrawFrames(BKViewWindow* window, WGLHCTX context)
{
    BKcViewDSet* view = window->View();
    if (!view) return;
    if (view->splitMode == kBKSplitNone) {
        if (context) FillGap(context, view->paneRects[0]);
        return;
    }
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane)
        if (pane != view->currentPane && view->paneFlags[pane])
            BKViewDrawPaneFrame(window, context, pane, false);
    BKViewDrawPaneFrame(window, context, view->currentPane, true);
}

void BKViewDrawPaneFrame(BKViewWindow* window, WGLHCTX context, uint8_t pane, bool active)
{
    BKcViewDSet* view = window->View();
    if (!view || pane >= kBKPaneCount) return;
    const int32_t* r = view->paneRects[pane];
    const WGLRECT rect{r[0] - kBKPaneGap, r[1] - kBKPaneGap, r[2] + kBKPaneGap, r[3] + kBKPaneGap};
    const bool own = !context;
    if (own) context = window->GetRenderContext();
    if (!context) return;
    FillGap(context, r);
    WSMHANDLE styles = BKGetStyleManager(window->book);
    WSMID style = view->frameStyle;
    WSMSubscribe(styles, style, 1);
    WSMElemSet(styles, &style, kOutlineElement, active ? kBKFrameActive : kBKFrameInactive, 1);
    WGLRect(context, &rect, WGL_EDGE, style);
    WSMUnsubscribe(styles, style, 1);
    if (own) window->ReleaseRenderContext(context);
}

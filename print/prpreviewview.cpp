// The preview page view: the page's place, the zoom steps, scrolling and the preview's keys.
#include "print/prpreviewview.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwpaneframe.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32types.h"
#include "print/prpagewindow.h"
#include "print/prpreview.h"
#include "print/prpreviewcommand.h"
#include "print/prpreviewrequest.h"
#include "print/prpreviewzoom.h"

#include <algorithm>

namespace {

// Shows one page window inside a scrollable view and turns keys, bar notices and model notices
// into page turns, scrolls or zoom steps. These paths meet in PRPageViewPlace, which computes the
// page rectangle, limits the scroll, moves the page window and then updates the bars. The page
// rectangle, zoom and scroll live in the view data and the current page in the model, so each path
// changes that state first and places afterwards. A change of page or zoom goes through
// PRPageViewShowPage, which refreshes the page window before it is placed.
constexpr int32_t kLogPixelsX = 88, kLogPixelsY = 90;
constexpr int32_t kLineStep = 70;  // a zoomed line scroll, in device units
// The sides of the scroll frame that carry the bars.
constexpr uint32_t kFrameSideDown = 1, kFrameSideAcross = 2;

struct Dpi {
    int32_t x = 96, y = 96;
};

// Without a render context the answer stays at 96 by 96; one that was obtained is released again
// before returning.
Dpi ViewDpi(PRcPreviewPageView* view)
{
    Dpi dpi;
    if (WGLHCTX ctx = view->GetRenderContext()) {
        dpi = {WGLGetDeviceCaps(ctx, kLogPixelsX), WGLGetDeviceCaps(ctx, kLogPixelsY)};
        view->ReleaseRenderContext(ctx);
    }
    return dpi;
}

// The page's size at 100 % in the view's device units.
void PageSize(PRcPreviewPageView* view, const Dpi& dpi, double* width, double* height)
{
    // Without a page window the size is 0 by 0. Twips are 1440 to the inch, so a width of 12240 at
    // 96 dpi gives 816 device units.
    const PRSize twips =
        view->viewData->pageWindow ? PRPageWindowExtent(view->viewData->pageWindow) : PRSize{};
    *width = twips.width * dpi.x / 1440.0;
    *height = twips.height * dpi.y / 1440.0;
}

// The virtual key of a key event, 0 for a typed character.
uint16_t VirtualKey(const TKEventRecord* e)
{
    // A key that carries a character answers 0 even if it has a code too, so + and - reach OnKey's
    // character switch. Escape is the exception, recognised in either form.
    if ((e->key.flags & kTKKeyHasCode) && !(e->key.flags & kTKKeyHasChar)) return e->key.keyCode;
    return e->key.character == VK_ESCAPE ? VK_ESCAPE : 0;
}

}  // namespace

PRcPreviewPageView::PRcPreviewPageView(PRcViewDSet* view, TKcPaneFrame* frame, int16_t gapTwips)
    : TKcView(0, frame, frame, nullptr, 0, 0, 0, frame->width, frame->height, view, kTKModeBase),
      viewData(view),
      model(view->Model()),
      gap(gapTwips),
      scrollFrame(frame)
{
    classTag = "PRPV";
    view->pageView = this;
    TKFrameSetActivePart(frame, this, 0);
    TKFrameLayout(frame, 0);
    TKConstructed(this, 0);
}

PRcPreviewPageView::~PRcPreviewPageView()
{
    // The mode goes first, while the view data and the model that PRPageViewHoldMode works with
    // are still set.
    PRPageViewHoldMode(this, false);
    // The view data is cleared only if it still names this view; another view recorded there since
    // keeps its entries.
    if (viewData->pageView == this) {
        viewData->pageView = nullptr;
        viewData->pageWindow = nullptr;
    }
}

// Nothing happens until the view data has a page window. The stored pageRect is the unscrolled
// place; the scroll is subtracted only when the window is moved, so the bars can be worked out
// from pageRect at any scroll.
void PRPageViewPlace(PRcPreviewPageView* view)
{
    PRcPageWindow* window = view->viewData->pageWindow;
    if (!window) return;
    const Dpi dpi = ViewDpi(view);
    int32_t w = 0, h = 0;
    view->GetSize(&w, &h);
    double pw = 0, ph = 0;
    PageSize(view, dpi, &pw, &ph);
    const PRZoomState& zoom = view->viewData->zoom;
    const WGLRECT r =
        PRPlacePage(w, h, view->gap * dpi.x / 1440, view->gap * dpi.y / 1440, pw, ph, zoom.zoom);
    view->viewData->pageRect = r;
    // Zoomed, the scroll stays within what of the page the view does not show.
    const PRPreviewPages& pages = view->model->pages;
    // Left and top equal the gaps once the page overflows, so x2 + x1 is the page with both gaps:
    // a page 1200 wide with a gap of 20 lies at 20..1220 and gives 1240. In a view 1000 wide the
    // scroll then runs from 0 to 240.
    const PRScrollBars bars =
        PRPreviewScrollBars(zoom.zoom, pages.firstPage, pages.lastPage, r.x2 + r.x1, r.y2 + r.y1, w, h);
    WGLPOINT& scroll = view->viewData->scroll;
    // A fitted page drops its scroll, so the next zoom starts at the top left corner.
    scroll.x = zoom.zoom ? std::clamp(scroll.x, bars.across.low, bars.across.high) : 0;
    scroll.y = zoom.zoom ? std::clamp(scroll.y, bars.down.low, bars.down.high) : 0;
    window->Move(r.x1 - scroll.x, r.y1 - scroll.y, 0);
    // The page window keeps at least one unit each way, even when the view is too small for the
    // gaps and the page shrinks to nothing.
    window->Resize(std::max(r.x2 - r.x1, 1), std::max(r.y2 - r.y1, 1), 0);
    window->InvalidateRect(nullptr, 0);
    view->InvalidateRect(nullptr, 0);
    view->laidOut = true;
    PRPageViewUpdateBars(view);
}

void PRPageViewUpdateBars(PRcPreviewPageView* view)
{
    TKcPaneFrame* frame = view->scrollFrame;
    const PRcViewDSet* data = view->viewData;
    const PRPreviewPages& pages = view->model->pages;
    const auto bars = [&] {
        const WGLRECT& r = data->pageRect;
        return PRPreviewScrollBars(data->zoom.zoom, pages.firstPage, pages.lastPage, r.x2 + r.x1, r.y2 + r.y1,
                                   view->width, view->height);
    };
    // Showing or hiding a bar resizes the view, which places the page again.
    const PRScrollBars shown = bars();
    TKPaneFrameShowScrollBar(frame, kFrameSideDown, shown.down.shown, GetSystemMetrics(SM_CXVSCROLL));
    TKPaneFrameShowScrollBar(frame, kFrameSideAcross, shown.across.shown, GetSystemMetrics(SM_CYHSCROLL));
    // Worked out again because the two calls above can change the view's width and height, and
    // with them the ranges and thumb sizes.
    const PRScrollBars now = bars();
    const auto set = [](TKcScrollBar* bar, const PRScrollBar& b, int32_t position) {
        if (!bar || !b.shown) return;
        // The scale reaches beyond the last position by the thumb's length less one: positions 0
        // to 240 with a thumb of 1000 give a scale of 0 to 1239, while the range stays 0 to 240.
        TKScrollBarSetScale(bar, uint32_t(b.low), uint32_t(b.high + b.page - 1), uint32_t(b.page));
        TKScrollBarSetRange(bar, uint32_t(b.low), uint32_t(b.high));
        TKScrollBarSetPos(bar, uint32_t(position));
    };
    // The vertical bar changes its meaning with the zoom: its position is a page number when
    // fitted and a device unit offset when zoomed.
    const bool zoomed = data->zoom.zoom != 0;
    set(TKPaneFrameScrollBar(frame, kFrameSideDown), now.down, zoomed ? data->scroll.y : pages.current);
    set(TKPaneFrameScrollBar(frame, kFrameSideAcross), now.across, data->scroll.x);
}

void PRPageViewHoldMode(PRcPreviewPageView* view, bool on)
{
    // Repeated calls with the same state stop here, so each begin of the application's state is
    // matched by one end, however often the view is activated or left.
    if (view->modeHeld == on) return;
    view->modeHeld = on;
    if (on)
        TKAppBeginState(kPRPreviewMode);
    else
        TKAppEndState(kPRPreviewMode);
    PRPreviewSetupCommands(view, on);
    if (TKcAppl* app = TKGetApp()) TKAppSetUpdatePending(app, 1);
}

void PRPageViewShowPage(PRcPreviewPageView* view)
{
    // The page window takes the new page first, because placing it measures that window's extent.
    if (PRcPageWindow* window = view->viewData->pageWindow)
        PRPageWindowRefresh(window, view->model->pages.current);
    PRPageViewPlace(view);
    // Turning pages is no step that Undo takes back.
    TKUndoFlush();
}

void PRPageViewNotice(PRcPreviewPageView* view, uint32_t notice)
{
    // The four page notices are handled alike: the view turns nothing itself but shows the model's
    // current page, which must be set before the notice comes.
    switch (notice) {
    case kPRPreviewShowFirst:
    case kPRPreviewShowPrevious:
    case kPRPreviewShowNext:
    case kPRPreviewShowLast:
        PRPageViewShowPage(view);
        return;
    case kPRPreviewZoomInStep:
        view->viewData->zoom.flags |= kPRViewZoomedIn;
        PRPageViewZoomStep(view, true);
        return;
    case kPRPreviewZoomOutStep:
        view->viewData->zoom.flags &= ~kPRViewZoomedIn;
        PRPageViewZoomStep(view, false);
        return;
    default:
        return;
    }
}

void PRPageViewZoomStep(PRcPreviewPageView* view, bool in)
{
    const PRZoomAction action = PRZoomStep(&view->viewData->zoom, in);
    const auto check = [view](uint32_t id, PRCheck c) {
        // Kept leaves the command's flag alone; a step to the fitted page, for instance, changes
        // none of the three.
        if (c != PRCheck::Kept) TKCmdItemSetFlag(view, id, c == PRCheck::On);
    };
    check(kPRItemPreviewZoomIn, action.zoomIn);
    check(kPRItemPreviewZoomOut, action.zoomOut);
    check(kPRItemPreviewGuides, action.guides);
    // The request runs before the page is shown, so that work it does at once is already in the
    // model when the page window refreshes.
    if (action.request) PRPreviewerTaskRun(view->model, action.request);
    if (action.relayout || action.place) PRPageViewShowPage(view);
}

void PRPageViewScroll(PRcPreviewPageView* view, int32_t bar, uint32_t code, int32_t position)
{
    PRcViewDSet* data = view->viewData;
    PRPreviewPages& pages = view->model->pages;
    // Fitted, only the vertical bar counts, and line and page steps are both one page. The upper
    // bound is raised to firstPage so that the empty range 1..0 becomes 1..1.
    if (data->zoom.zoom == 0) {
        if (bar != 2) return;
        const int32_t page = PRScrollPosition(code, 1, 1, pages.current, pages.firstPage,
                                              std::max(pages.lastPage, pages.firstPage), position);
        if (page < 0 || page == pages.current) return;
        pages.current = page;
        // The new page is stored in the model before this call and the refresh, since both work
        // from the model.
        PRPreviewCurrentPage(view->model);
        PRPageViewShowPage(view);
        return;
    }
    // Zoomed, the page window moves under the view: at most by what of the page lies outside.
    const WGLRECT& r = data->pageRect;
    const PRScrollBars bars = PRPreviewScrollBars(data->zoom.zoom, pages.firstPage, pages.lastPage,
                                                  r.x2 + r.x1, r.y2 + r.y1, view->width, view->height);
    const PRScrollBar& along = bar == 1 ? bars.across : bars.down;
    // A reference into the view data: the assignment below changes the scroll that PRPageViewPlace
    // then reads.
    int32_t& origin = bar == 1 ? data->scroll.x : data->scroll.y;
    // A line is 70 units and a page half of what the view shows: 270 in a view 540 high, so part
    // of the old content stays in sight.
    const int32_t moved =
        PRScrollPosition(code, kLineStep, along.page / 2, origin, along.low, along.high, position);
    if (moved < 0 || moved == origin) return;
    // kPRScrollTo hands its position back as given, so this clamp keeps a dragged thumb within the
    // bar's range.
    origin = std::clamp(moved, along.low, along.high);
    PRPageViewPlace(view);
}

uint32_t PRcPreviewPageView::OnKey(TKEventRecord* event)
{
    const uint16_t key = VirtualKey(event);
    if (key == VK_ESCAPE) {
        // The end is only asked for here; the view is still handling its own key event.
        PRPreviewEndLater(model);
        return 1;
    }
    if (key) {
        const PRKeyScroll scroll = PRPreviewKeyScroll(key, event->modifiers & kTKModCtrl);
        // A virtual key without a scroll is answered with 0, as not handled.
        if (!scroll.bar[0]) return 0;
        // Home and End name both bars. On a fitted page the horizontal scroll is ignored, so only
        // the page changes; on a zoomed one both offsets move.
        for (int i = 0; i < 2; ++i)
            if (scroll.bar[i]) PRPageViewScroll(this, scroll.bar[i], scroll.code[i], 0);
        return 1;
    }
    switch (event->key.character) {
    case '+':
        viewData->zoom.flags |= kPRViewZoomedIn;
        PRPageViewZoomStep(this, true);
        return 1;
    case '-':
        PRPageViewZoomStep(this, false);
        return 1;
    default:
        return 0;
    }
}

uint32_t PRcPreviewPageView::OnMouseDown(TKEventRecord*)
{
    TKSetFocus(this, 0);
    return 1;
}

uint32_t PRcPreviewPageView::OnFrameChange(TKEventRecord* event)
{
    TKcView::OnFrameChange(event);
    PRPageViewPlace(this);
    return 1;
}

uint32_t PRcPreviewPageView::OnNotice(TKEventRecord* event)
{
    const TKcWindow* sender = event->notice.sender;
    // Only scroll notices from this frame's own two bars are handled; the rest go to the base
    // class.
    if (event->notice.value != kTKNoticeScroll || !sender) return TKcView::OnNotice(event);
    const int32_t bar = sender == TKPaneFrameScrollBar(scrollFrame, kFrameSideAcross) ? 1
                        : sender == TKPaneFrameScrollBar(scrollFrame, kFrameSideDown) ? 2
                                                                                      : 0;
    if (!bar) return TKcView::OnNotice(event);
    // The notice carries the scroll code in classBit and the thumb position in data.
    PRPageViewScroll(this, bar, event->notice.classBit, int32_t(event->notice.data));
    return 1;
}

uint32_t PRcPreviewPageView::OnActivate(TKEventRecord* event)
{
    const uint32_t answer = TKcView::OnActivate(event);
    if (event->activate.active) {
        PRPageViewHoldMode(this, true);
    } else {
        TKcWindow* other = event->activate.other;
        // The mode also stays held when no other window is named, not only when a dialog takes
        // over.
        if (other && !other->CastTo(kUIMScDialogId)) PRPageViewHoldMode(this, false);
    }
    return answer;
}

uint32_t PRcPreviewPageView::OnPaint(TKEventRecord*)
{
    WGLHCTX ctx = BeginPaint(nullptr);
    // Without a context there is nothing to end, and the event still counts as handled.
    if (!ctx) return 1;
    const WGLRECT all{0, 0, width, height};
    WGLRect(ctx, &all, WGL_FILL, WGL_STYLE_DARK_FILL);
    EndPaint(ctx);
    return 1;
}

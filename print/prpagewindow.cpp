// The page window: the composed pages of the preview drawn at the window's scale.
#include "print/prpagewindow.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "print/prdevice.h"
#include "print/prguidedrag.h"
#include "print/prmgmt.h"
#include "print/prpagedraw.h"
#include "print/prpreview.h"
#include "print/prpreviewrequest.h"
#include "print/prpreviewview.h"
#include "print/prprintjob.h"
#include "print/prsetobj.h"
#include "resources/printstringids.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kStyle = kTKStyleVisible | kTKStyleLightweight;
constexpr int32_t kLogPixelsY = 90;
constexpr uint32_t kCentred = 5;  // DT_CENTER | DT_VCENTER

// The result is 16.16 fixed point: a scale of 1.0 gives 65536 and 0.5 gives 32768. lround takes
// the nearest step where a plain cast would cut toward zero.
int32_t Fixed(double scale) { return int32_t(std::lround(scale * 65536)); }

// The guides are composed while the manager does not hide them and one page shows.
uint16_t ComposeMode(const PRcPageWindow* window)
{
    const PRcMgmtDSet* manager = window->model->manager;
    const bool onePage = window->view->zoom.across < 2 && window->view->zoom.down < 2;
    return manager && !manager->hideGuides && onePage ? kPRComposeGuides : kPRComposePlain;
}

// The application's unit of measure, inches when the preferences do not say.
uint32_t MeasureUnit()
{
    TKValue unit;
    TKValueInitRecord(&unit);
    uint32_t answer = kPRMeasureInches;
    // Inches stand as the answer without an application object, after a failing property call and
    // for an empty value. TKCatch swallows the failure, so a mouse press can still start its drag.
    TKQuietSection quiet;
    if (TKcObject* app = TKGetApp())
        if (!TKCatch([&] { TKInvokeById(app, 0, kPREFIntlUnitsOfMeasure, &unit, 0); }) &&
            !(unit.flags & kTKValEmpty))
            answer = uint32_t(TKValueLong(&unit));
    TKValueClear(&unit);
    return answer;
}

// The measure in twips that a dragged guide sets.
uint32_t GuideMember(PRDragMode mode)
{
    // OnMouseDown makes no gesture for kPRDragNone, so the default case stands for the right
    // margin.
    switch (mode) {
    case kPRDragHeader:
        return kPRPropHeaderHeight;
    case kPRDragFooter:
        return kPRPropFooterHeight;
    case kPRDragTop:
        return kPRPropTopMargin;
    case kPRDragBottom:
        return kPRPropBottomMargin;
    case kPRDragLeft:
        return kPRPropLeftMargin;
    default:
        return kPRPropRightMargin;
    }
}

bool Vertical(PRDragMode mode) { return mode == kPRDragLeft || mode == kPRDragRight; }

// The event's point in the window's own units.
WGLPOINT PointOf(const TKEventRecord* event) { return {event->mouse.x, event->mouse.y}; }

// Window units per twip of the shown page.
double Scale(const PRcPageWindow* window, bool across)
{
    // A window 612 units wide over a page of 12240 twips has a scale of 0.05. A zero extent gives
    // 0, which GuideTwips tests for before it divides.
    const PRSize size = PRPageWindowExtent(window);
    const int32_t twips = across ? size.width : size.height;
    return twips > 0 ? (across ? window->width : window->height) / double(twips) : 0;
}

PRGuideMeasures Measures(const PRcSetObj* settings)
{
    // The order is left, top, right, bottom, and PRPageWindowGuides reads the margins back by
    // these positions.
    PRGuideMeasures m;
    m.margins[0] = settings->measures[kPRLeftMargin];
    m.margins[1] = settings->measures[kPRTopMargin];
    m.margins[2] = settings->measures[kPRRightMargin];
    m.margins[3] = settings->measures[kPRBottomMargin];
    m.header = settings->headerHeight;
    m.footer = settings->footerHeight;
    return m;
}

// The mouse along the grabbed guide's axis in page twips, and whether it lies inside the page.
double GuideTwips(const PRcPageWindow* window, const TKEventRecord* event, bool* inside)
{
    // Needs a gesture, whose mode picks the axis. The comparisons are strict, so a point on the
    // window's edge counts as outside. At a scale of 0.05, x = 72 is 1440 twips.
    const WGLPOINT at = PointOf(event);
    *inside = at.x > 0 && at.y > 0 && at.x < window->width && at.y < window->height;
    const bool across = Vertical(window->gesture->drag.mode);
    const double scale = Scale(window, across);
    return scale > 0 ? (across ? at.x : at.y) / scale : 0;
}

// The label of a dragged guide: its kind, the value it reached and the unit.
std::string GuideLabel(const PRGuideGesture& gesture)
{
    // The table is indexed by the mode's distance from kPRDragHeader, so its order has to follow
    // the enumeration's.
    const uint32_t kinds[] = {kStrPrintGuideHeader, kStrPrintGuideFooter, kStrPrintGuideTop,
                              kStrPrintGuideBottom, kStrPrintGuideLeft,   kStrPrintGuideRight};
    const std::string kind = PRLoadText(kinds[gesture.drag.mode - kPRDragHeader]);
    const std::string unit = PRLoadText(gesture.unitTwips == 1440 ? kStrPrintInches : kStrPrintCentimetres);
    return PRGuideLabel(kind.c_str(), gesture.drag.value, unit.c_str());
}

}  // namespace

PRcPageWindow::PRcPageWindow(PRcMViewDSet* owner, PRcViewDSet* viewData, TKcWindow* parent)
    : TKcWindow(kStyle, parent, parent, nullptr, 0, 0, 0, 1, 1, kTKModeBase), model(owner), view(viewData)
{
    classTag = "PRPW";
    CreateContext();
    message = PRLoadText(kStrPrintPageTooSmall);
    // PRPreviewMakePageWindow relies on this registration: it drops the result of new and returns
    // view->pageWindow.
    view->pageWindow = this;
    TKConstructed(this, 0);
}

PRcPageWindow::~PRcPageWindow()
{
    // PRPreviewClose clears the pointer before it destroys the frame, so it is reset here just
    // when it still names this window.
    if (view->pageWindow == this) view->pageWindow = nullptr;
}

PRSize PRPageWindowExtent(const PRcPageWindow* window)
{
    if (window->extent.width > 0 && window->extent.height > 0) return window->extent;
    const PRPrintJob* job = window->model->job.get();
    return job ? job->frame.page : PRSize{};
}

void PRPageWindowRefresh(PRcPageWindow* window, int32_t first)
{
    // The job can be null after a failed division. The extent then stays empty and the window is
    // still invalidated, so OnPaint shows a bare page instead of the old one.
    PRPrintJob* job = window->model->job.get();
    window->extent = {};
    window->nothingComposed = false;
    // The pages' text is measured as the printer measures it.
    if (PRcMgmtDSet* manager = window->model->manager)
        if (WGLHDCDATA data = manager->part.PrinterDeviceData(false))
            WGLSetupDCData(window->context, data, 1);
    if (job && window->model->pages.pageCount > 0) {
        PRComposition& c = job->composition;
        c.across = std::max(window->view->zoom.across, 1);
        c.rows = std::max(window->view->zoom.down, 1);
        // With two pages across, one row and first = 3, the last page is 3 + 2 * 1 - 1 = 4, unless
        // the printed range ends sooner.
        const int32_t last = std::min(first + c.across * c.rows - 1, window->model->pages.lastPage);
        // The job's drawing is reused between refreshes, so the old objects have to go before new
        // pages are composed into it.
        job->drawing->Clear();
        c.extent = {};  // the composition grows it
        c.mode = ComposeMode(window);
        c.context = window->model;
        c.hideGuides = window->model->manager && window->model->manager->hideGuides;
        c.fixedZoom = !(window->view->zoom.flags & kPRViewFreeZoom);
        window->nothingComposed = PRComposePages(&c, job->drawing.get(), first, last) == 0;
        window->extent = c.extent;
    }
    window->InvalidateRect(nullptr, 0);
}

uint32_t PRcPageWindow::OnPaint(TKEventRecord*)
{
    WGLHCTX ctx = BeginPaint(nullptr);
    if (!ctx) return 1;
    const WGLRECT all{0, 0, width, height};
    WGLRect(ctx, &all, WGL_FILL, WGL_STYLE_BACKGROUND);
    PRPrintJob* job = model->job.get();
    const PRSize size = PRPageWindowExtent(this);
    if (nothingComposed) {
        WGLRECT box = all;
        WGLDrawText(ctx, message.c_str(), -1, &box, kCentred, WGL_STYLE_TEXT);
    } else if (job && model->pages.pageCount > 0 && size.width > 0 && size.height > 0) {
        // The drawing is in twips, the page views in the screen's dots: both at the window's
        // scale over the pages' extent, and the fit's factors with it.
        const int32_t dpi = WGLGetDeviceCaps(ctx, kLogPixelsY);
        // At 96 dpi a page of 12240 twips is 12240 * 96 / 1440 = 816 dots wide, so a window of 408
        // gives 0.5; a job factor of 0.8 turns that into 0.625. The size tests above keep the
        // page's part of the divisor from being zero.
        const double sx = width / (size.width * dpi / 1440.0) / job->factors.x;
        const double sy = height / (size.height * dpi / 1440.0) / job->factors.y;
        int32_t oldX = 0, oldY = 0;
        // The scale already on the context is multiplied in, not replaced, and put back after the
        // drawing, because the outline and the label below are laid out in plain window units.
        WGLGetGlobalScale(ctx, &oldX, &oldY, 0);
        WGLSetGlobalScale(ctx, Fixed(sx * oldX / 65536.0), Fixed(sy * oldY / 65536.0), nullptr, nullptr, 1);
        PRDrawPage(job->drawing.get(), ctx, dpi);
        WGLSetGlobalScale(ctx, oldX, oldY, nullptr, nullptr, 1);
    }
    WGLRect(ctx, &all, WGL_EDGE | WGL_HAIRLINE, WGL_STYLE_OUTLINE_DARK);
    if (gesture) {
        // The label of the dragged guide, centred in the window.
        WGLRECT label{width / 4, height / 2 - 12, width - width / 4, height / 2 + 12};
        WGLRect(ctx, &label, WGL_FILL, WGL_STYLE_FACE);
        WGLRect(ctx, &label, WGL_EDGE | WGL_HAIRLINE, WGL_STYLE_OUTLINE_DARK);
        const std::string text = GuideLabel(*gesture);
        WGLDrawText(ctx, text.c_str(), -1, &label, kCentred, WGL_STYLE_TEXT);
    }
    EndPaint(ctx);
    return 1;
}

uint32_t PRcPageWindow::OnKey(TKEventRecord* event)
{
    return view->pageView ? view->pageView->OnKey(event) : 0;
}

PRGuideLines PRPageWindowGuides(const PRcPageWindow* window, bool* grabbable)
{
    PRGuideLines lines;
    *grabbable = false;
    const PRcSetObj* settings = PRPreviewSettings(window->model);
    const PRPrintJob* job = window->model->job.get();
    // Without settings, a job or a composed page the lines go back with their defaults and
    // grabbable stays false.
    if (!settings || !job || window->nothingComposed) return lines;
    const double sx = Scale(window, true), sy = Scale(window, false);
    const PRSize page = PRPageWindowExtent(window);
    const PRGuideMeasures m = Measures(settings);
    lines.left = int32_t(m.margins[0] * sx);
    lines.top = int32_t(m.margins[1] * sy);
    lines.right = int32_t((page.width - m.margins[2]) * sx);
    lines.bottom = int32_t((page.height - m.margins[3]) * sy);
    lines.hasHeader = job->frame.header > 0;
    lines.hasFooter = job->frame.footer > 0;
    // The header is measured down from the top margin and the footer up from the bottom one. With
    // a page height of 15840, a bottom margin of 1440, a footer of 720 and a scale of 0.05, the
    // bottom line is at 720 and the footer line at 684.
    lines.header = int32_t((m.margins[1] + m.header) * sy);
    lines.footer = int32_t((page.height - m.margins[3] - m.footer) * sy);
    const PRZoomState& zoom = window->view->zoom;
    *grabbable = ComposeMode(window) == kPRComposeGuides && (zoom.flags & kPRViewFreeZoom);
    return lines;
}

uint32_t PRcPageWindow::OnMouseDown(TKEventRecord* event)
{
    // The focus moves before the guide test, so a press that misses the guides still moves it to
    // the page view.
    if (view->pageView) TKSetFocus(view->pageView, 0);
    bool grabbable = false;
    const PRGuideLines lines = PRPageWindowGuides(this, &grabbable);
    const WGLPOINT at = PointOf(event);
    const PRGuideCursor cursor = PRGuideCursorAt(lines, at, grabbable, view->zoom.zoom);
    const PRDragMode mode = PRGuideGrab(lines, at, cursor);
    const PRcSetObj* settings = PRPreviewSettings(model);
    if (mode == kPRDragNone || !settings) return 1;
    const PRSize page = PRPageWindowExtent(this);
    // From here on the gesture's existence is the drag state: OnMouseMove and OnMouseUp return 0
    // without it, and OnPaint draws the label while it is set. The capture keeps the moves coming
    // once the mouse leaves the window.
    gesture = std::make_unique<PRGuideGesture>();
    gesture->unitTwips = PRDragUnitTwips(MeasureUnit());
    gesture->drag = PRDragStart(mode, Measures(settings), page.width, page.height, gesture->unitTwips);
    TKSetCaptureWindow(this);
    InvalidateRect(nullptr, 0);
    return 1;
}

uint32_t PRcPageWindow::OnMouseMove(TKEventRecord* event)
{
    if (!gesture) return 0;
    // A move without the button ends the drag where it was last.
    if (!(event->mouse.buttons & kTKButtonLeft)) return OnMouseUp(event);
    bool inside = false;
    const double twips = GuideTwips(this, event, &inside);
    if (PRGestureMove(gesture.get(), twips, inside)) InvalidateRect(nullptr, 0);
    return 1;
}

uint32_t PRcPageWindow::OnMouseUp(TKEventRecord* event)
{
    if (!gesture) return 0;
    bool inside = false;
    const double twips = GuideTwips(this, event, &inside);
    const double value = PRGestureRelease(gesture.get(), twips, inside);
    // Mode and unit are copied out because reset frees them. Gesture and capture are gone before
    // the value is stored, so mouse events that arrive during the store or the new division find
    // no drag.
    const uint32_t member = GuideMember(gesture->drag.mode);
    const double unitTwips = gesture->unitTwips;
    gesture.reset();
    if (TKGetCaptureWindow() == this) TKSetCaptureWindow(nullptr);
    // The value is stored in twips, whatever unit the preferences name.
    TKValue stored;
    TKValueInitRecord(&stored);
    // A value of 1.25 inches is stored as 1.25 * 1440 = 1800; lround settles products that are not
    // whole.
    TKValueSet(&stored, uint32_t(std::lround(value * unitTwips)), kTKValLong);
    // A failing store is held back until the value record is cleared and the preview has been run
    // again, and is then thrown on.
    const TKCaught caught = TKCatch([&] { TKSetById(model->document, 0, member, &stored, 0); });
    TKValueClear(&stored);
    PRPreviewerTaskRun(model, kPRRequestPaginate | kPRRequestKeepPage | kPRRequestRepaint);
    if (caught) TKThrow(caught.code);
    return 1;
}

// The drawing's band source.
#include "draw/drprintband.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drproxy.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tknew.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxregion.h"
#include "platform/gfx/wsm.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Cuts a drawing into page bands over repeated requests. DRPrintBand's first request marks the
// objects, joins their widened boxes and leaves a PrintState in the request's jobState; that
// request and the ones after it answer a band at the current corner and step on, right along a row
// and then down. The state goes with the last band, a stop request or a new first request.
// DRPaintBandView works from the band view alone and draws what still carries the mark, so the
// marks outlive the state.
struct PrintState {
    WGLPOINT first, current, last;
    int32_t width, height;
    DRcDrawMViewDSet* model;
};

// Sizes between the request's layout context and drawing units.
constexpr uint32_t kToUnitsX = 6, kToUnitsY = 10, kToLogicalX = 5, kToLogicalY = 9;

DRRect Widened(DRcDrawObject* o, int times)
{
    DRRect r = o->GetTransformedBounds(true);
    for (int i = 0; i < times; ++i) r = o->InflateByLineWidth(0, r);
    return r;
}

}  // namespace

DRcBandView::DRcBandView(DRcDrawMViewDSet* m, const DRRect& a) : TKcViewData(nullptr, 0), model(m), area(a) {}

void DRPaintBandView(const DRcBandView* view, WGLHCTX context, const DRRect& page)
{
    WGLMAPPING saved{};
    WGLGetMapping(context, &saved, 0);
    WGLSetMapMode(context, 1);
    // The clip box takes its corner from the page and its size from the band: a band from 1000 to
    // 4000 at page left 200 clips from 200 to 3200.
    const WGLRECT clip{page.left, page.top, page.left + (view->area.right - view->area.left),
                       page.top + (view->area.bottom - view->area.top)};
    WGLHRGN region = WGLCreateRgn(context, &clip);
    const WGLHRGN before = WGLGetClipRgn(context);
    WGLSetClipRgn(context, region);
    WGLMAPPING shifted{};
    WGLGetMapping(context, &shifted, 0);
    // Shifts the origin after the clip is set, since the clip is in page coordinates. With the
    // band at 1000 and page left 200 the origin grows by 800, so x 1000 lands where 200 did.
    shifted.logOrgX += view->area.left - page.left;
    shifted.logOrgY += view->area.top - page.top;
    WGLSetMapping(context, &shifted, nullptr, 1);
    const WSMHANDLE manager = WGLGetStyleMgr(context);
    WGLSetStyleMgr(context, view->model->StyleManager());
    for (uint32_t i = 0; i < view->model->Count(); ++i)
        if (DRcDrawObject* o = view->model->At(i); o->flags & kDRFlagPrinted) o->Draw(context);
    WGLSetStyleMgr(context, manager);
    // The old clip goes back before the region is destroyed, so the context is not left clipping
    // with a dead handle.
    WGLSetClipRgn(context, before);
    WGLDestroyRgn(region);
    WGLSetMapping(context, &saved, nullptr, 1);
}

void DRClearPrintMarks(DRcDrawMViewDSet* model)
{
    for (uint32_t i = 0; i < model->Count(); ++i) model->At(i)->flags &= ~kDRFlagPrinted;
}

// Bands of an area 5000 by 3000 with room for 2000 by 2000 start at x 0, 2000 and 4000 for y 0,
// then again for y 2000; the third in a row is 1000 wide and the second row 1000 high. The sixth
// comes together with the finished answer, so a caller has to use the band of that answer too.
uint16_t DRPrintBand(DRcDrawMViewDSet* model, DRcDrawObject* const* objects, uint32_t count,
                     PRPageRequest* request, TKcViewData** band, TKcObject** printed)
{
    if (band) *band = nullptr;
    if (printed) *printed = model;
    auto* state = static_cast<PrintState*>(request->jobState);
    if (request->flags & kPRRequestStop) {
        delete state;
        request->jobState = nullptr;
        return kPRResultFinished;
    }
    if (request->flags & kPRRequestFirst) {
        delete state;
        state = nullptr;
        request->jobState = nullptr;
        if (!count) return kPRResultFinished;
        DRClearPrintMarks(model);
        // One object is widened twice by its line width, each member of a set once.
        DRRect area = Widened(objects[0], count == 1 ? 2 : 1);
        for (uint32_t i = 0; i < count; ++i) {
            objects[i]->flags |= kDRFlagPrinted;
            if (i) {
                const DRRect r = Widened(objects[i], 1);
                area = {std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                        std::max(area.bottom, r.bottom)};
            }
        }
        state = new PrintState{{area.left, area.top},
                               {area.left, area.top},
                               {area.right, area.bottom},
                               std::abs(area.right - area.left),
                               std::abs(area.bottom - area.top),
                               model};
        request->jobState = state;
    }
    if (!state) return kPRResultFinished;
    const WGLHCTX layout = request->layoutContext;
    // At least 1, or the steps below would stand still and the job would not end.
    const int32_t roomWidth = std::max(WGLMapGRULogRel(layout, request->available.width, kToUnitsX), 1);
    const int32_t roomHeight = std::max(WGLMapGRULogRel(layout, request->available.height, kToUnitsY), 1);
    const int32_t w = std::min(std::abs(state->current.x - state->last.x), roomWidth);
    const int32_t h = std::min(std::abs(state->current.y - state->last.y), roomHeight);
    // Without a view the used size and the position still move on, so such requests count as
    // bands. A view made here is left to the caller.
    if (band && !(request->flags & kPRRequestNoView))
        *band = new (kTKAllocUnmanaged, kTKGeneralPool) DRcBandView(
            model, {state->current.x, state->current.y, state->current.x + w, state->current.y + h});
    request->used = {WGLMapGRULogRel(layout, w, kToLogicalX), WGLMapGRULogRel(layout, h, kToLogicalY)};
    state->current.x += roomWidth;
    if (state->current.x >= state->last.x) {
        state->current.x = state->first.x;
        state->current.y += roomHeight;
    }
    if (state->current.y >= state->last.y) {
        delete state;
        request->jobState = nullptr;
        return kPRResultFinished;
    }
    return kPRResultAgain | kPRResultPage;
}

uint16_t DRcProxyPrintPart::PrintPage(PRPageRequest* request, TKcViewData** band, TKcObject** printed)
{
    // A proxy without an object passes a count of 0, which ends a first request at once.
    DRcDrawObject* object = proxy_->core.object;
    return DRPrintBand(proxy_->core.model, &object, object ? 1 : 0, request, band, printed);
}

void DRcProxyPrintPart::StartWatching(TKcListenIface* listener) { AddLink(listener, TKNoticeRefresh, 0); }

void DRcProxyPrintPart::StopWatching(TKcListenIface* listener)
{
    RemoveLinksTo(listener, TKNoticeRefresh, 0);
    if (DRcDrawObject* object = proxy_->core.object) object->flags &= ~kDRFlagPrinted;
}

TKcObject* DRcProxyPrintPart::GetNamedObject() { return proxy_; }

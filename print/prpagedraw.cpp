// A composed page drawn on a printer.
#include "print/prpagedraw.h"

#include "draw/drdocframe.h"
#include "draw/drlisting.h"
#include "draw/drmodel.h"
#include "draw/drprintband.h"
#include "draw/drview.h"
#include "framework/kernel/tkviewdata.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxtext.h"
#include "sheet/views/shpageprint.h"

namespace {

int32_t Dots(int32_t twips, int32_t dpi) { return int32_t(int64_t(twips) * dpi / 1440); }

// A band of a listing: each block's text where the listing laid it out, its words wrapped and
// its tabs expanded at the band's width.
void DrawBlocks(const DRcListingPageView* view, WGLHCTX context, int32_t x, int32_t y)
{
    constexpr uint32_t kDown = 9, kAcross = 5, kWrapWords = 0x50;
    const int32_t width = WGLMapGRULogRel(context, view->extent.x, kAcross);
    for (const DRListingBlock& block : view->blocks) {
        WGLRECT box{x, y + WGLMapGRULogRel(context, block.top, kDown), x + width,
                    y + WGLMapGRULogRel(context, block.bottom, kDown)};
        WGLDrawText(context, block.text.c_str(), -1, &box, kWrapWords, block.style);
    }
}

// The member of a frame over a part of the page: the page view that the frame shows.
void DrawMember(DRcDocumentFrame* frame, WGLHCTX printer, int32_t dpi, TKcWindow* host)
{
    auto* view = TKCastTo<TKcViewData>(static_cast<TKcObject*>(frame->Alternate()), kTKcViewDataId);
    if (!view) return;
    if (auto* band = dynamic_cast<DRcBandView*>(view))
        return DRPaintBandView(band, printer, frame->UprightInnerRect());
    const DRRect r = frame->UprightInnerRect();
    // The page view's window stands where its frame shows on the device: at the context's global
    // scale (the fit's, or the preview's) and offset (a preview's place in its host). Its size
    // stays in the part's own dots, which its cells are laid out in and painted at that scale.
    int32_t sx = 65536, sy = 65536, ox = 0, oy = 0;
    WGLGetGlobalScale(printer, &sx, &sy, 0);
    WGLGetGlobalOffset(printer, &ox, &oy);
    const int32_t x = int32_t(int64_t(Dots(r.left, dpi)) * sx / 65536) + ox;
    const int32_t y = int32_t(int64_t(Dots(r.top, dpi)) * sy / 65536) + oy;
    WGLRECT rect{x, y, x + Dots(r.right, dpi) - Dots(r.left, dpi),
                 y + Dots(r.bottom, dpi) - Dots(r.top, dpi)};
    if (auto* band = dynamic_cast<DRcListingPageView*>(view))
        DrawBlocks(band, printer, rect.x1, rect.y1);
    else
        SHPaintPageView(view, frame->Document(), printer, &rect, host);
}

}  // namespace

void PRDrawPage(DRcDrawMViewDSet* drawing, WGLHCTX printer, int32_t dpi, TKcWindow* host)
{
    WGLMAPPING saved{};
    WGLGetMapping(printer, &saved, 0);
    WGLSetMapMode(printer, 1);
    const WSMHANDLE manager = WGLGetStyleMgr(printer);
    WGLSetStyleMgr(printer, drawing->StyleManager());
    DRModelPaint(drawing, printer);
    WGLSetStyleMgr(printer, manager);
    WGLSetMapping(printer, &saved, nullptr, 1);
    for (uint32_t i = 0; i < drawing->Count(); ++i)
        if (auto* frame = dynamic_cast<DRcDocumentFrame*>(drawing->At(i)))
            DrawMember(frame, printer, dpi, host);
}

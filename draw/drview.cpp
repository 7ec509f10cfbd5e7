// The drawing view over a cell pane and the painting of a model.
#include "draw/drview.h"

#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drsheetmodel.h"
#include "framework/kernel/tknew.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpane.h"

namespace {

constexpr uint32_t kViewStyle = kTKStyleVisible | kTKStyleLightweight | kTKStyleTransparent | kTKStyleNoCover;

int32_t Width(SHcCellPane* pane)
{
    int32_t w = 0, h = 0;
    pane->GetSize(&w, &h);
    return w;
}
int32_t Height(SHcCellPane* pane)
{
    int32_t w = 0, h = 0;
    pane->GetSize(&w, &h);
    return h;
}

}  // namespace

DRcDrawView::DRcDrawView(SHcCellPane* pane)
    : TKcWindow(kViewStyle, pane, pane, nullptr, 0, 0, 0, Width(pane), Height(pane), kTKModeBase), pane(pane)
{
    CreateContext();
    TKConstructed(this, 0);
}

uint32_t DRcDrawView::OnPaint(TKEventRecord*)
{
    // Painted with the pane, on what the pane is painting with.
    WGLHCTX ctx = GetRenderContext();
    if (!ctx) return 1;
    const bool shown = pane->worksheet && (SHCurSheetFlags(pane->worksheet) & kSHOptDrawLayer);
    DRcDrawMViewDSet* model = shown ? SHSheetDrawModel(pane->worksheet) : nullptr;
    if (model && model->Count()) {
        // Drawing units from the pane's first cell, as long as the paint lasts.
        WGLMAPPING saved{}, mapping{};
        WGLGetMapping(ctx, &saved, 0);
        WGLSetMapMode(ctx, 1);
        WGLGetMapping(ctx, &mapping, 0);
        mapping.logOrgX = pane->originX;
        mapping.logOrgY = pane->originY;
        WGLSetMapping(ctx, &mapping, nullptr, 2);
        const WSMHANDLE manager = WGLGetStyleMgr(ctx);
        WGLSetStyleMgr(ctx, model->StyleManager());
        DRModelPaint(model, ctx);
        model->selection.PaintHandles(ctx, nullptr);
        WGLSetStyleMgr(ctx, manager);
        WGLSetMapping(ctx, &saved, nullptr, 1);
    }
    ReleaseRenderContext(ctx);
    return 1;
}

TKcWindow* DRMakeDrawView(SHcCellPane* pane)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) DRcDrawView(pane);
}

void DRModelPaint(DRcDrawMViewDSet* model, WGLHCTX ctx)
{
    for (uint32_t i = 0; i < model->Count(); ++i) model->At(i)->Draw(ctx);
}

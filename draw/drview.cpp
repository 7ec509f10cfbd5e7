// The drawing view over a cell pane: painting, the mapping into drawing units, and its events
// fed to the tracker or passed to the pane.
#include "draw/drview.h"

#include "draw/drcreate.h"
#include "draw/drhosting.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drsheetmodel.h"
#include "draw/drtextobject.h"
#include "draw/drtool.h"
#include "draw/drtrackactions.h"
#include "draw/drtrackclicks.h"
#include "draw/drtracker.h"
#include "draw/drtransferclip.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwinput.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxregion.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shviewdata.h"

#include <algorithm>
#include <vector>

namespace {

// The pane paints the view with its overlays, between the cells and the selection.
constexpr uint32_t kViewStyle =
    kTKStyleVisible | kTKStyleLightweight | kTKStyleNoCover | kTKStyleParentPaints;
// The notice that cancels tracking: its flags bit and its code.
constexpr uint16_t kCancelNoticeFlag = 0x40;
constexpr uint16_t kCancelNoticeCode = 1;

std::vector<DRcDrawView*> g_views;
DRcDrawView* g_painting = nullptr;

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

// The virtual key of a key event: its key code, or the control character that Escape, Cancel,
// Backspace and Tab type; 0 for a character.
uint16_t VirtualKey(const TKEventRecord* e)
{
    if ((e->key.flags & kTKKeyHasCode) && !(e->key.flags & kTKKeyHasChar)) return e->key.keyCode;
    const uint16_t c = e->key.character;
    return c == VK_ESCAPE || c == VK_CANCEL || c == VK_BACK || c == VK_TAB ? c : 0;
}

}  // namespace

DRcDrawView::DRcDrawView(SHcCellPane* pane)
    : TKcWindow(kViewStyle, pane, pane, nullptr, 0, 0, 0, Width(pane), Height(pane), kTKModeBase), pane(pane)
{
    CreateContext();
    cursor = DRCursors().system[0];
    g_views.push_back(this);
    TKConstructed(this, 0);
    DRHostAttachView(this);
}

DRcDrawView::~DRcDrawView()
{
    // A gesture of this view holds the mouse; the tool that runs it is alive.
    if (TKGetCaptureWindow() == this) DRTrackCancel(this);
    DRHostDetachView(this);
    g_views.erase(std::remove(g_views.begin(), g_views.end(), this), g_views.end());
}

DRcDrawMViewDSet* DRcDrawView::Model() const
{
    const bool shown = pane->worksheet && (SHCurSheetFlags(pane->worksheet) & kSHOptDrawLayer);
    return shown ? SHSheetDrawModel(pane->worksheet) : nullptr;
}

bool DRcDrawView::CanEdit() const
{
    DRcDrawMViewDSet* model = Model();
    return model && model->stateWord == 0;
}

DRViewContext::DRViewContext(DRcDrawView* view) : view_(view)
{
    ctx = view->GetRenderContext();
    if (!ctx) return;
    // Drawing units from the pane's first cell.
    WGLMAPPING mapping{};
    WGLGetMapping(ctx, &saved_, 0);
    WGLSetMapMode(ctx, 1);
    WGLGetMapping(ctx, &mapping, 0);
    mapping.logOrgX = view->pane->originX;
    mapping.logOrgY = view->pane->originY;
    WGLSetMapping(ctx, &mapping, nullptr, 2);
    manager_ = WGLGetStyleMgr(ctx);
    if (DRcDrawMViewDSet* model = view->Model()) WGLSetStyleMgr(ctx, model->StyleManager());
}

DRViewContext::~DRViewContext()
{
    if (!ctx) return;
    WGLSetStyleMgr(ctx, manager_);
    WGLSetMapping(ctx, &saved_, nullptr, 1);
    view_->ReleaseRenderContext(ctx);
}

WGLPOINT DRcDrawView::ToModel(int32_t px, int32_t py)
{
    WGLPOINT p{px, py};
    DRViewContext view(this);
    if (view.ctx) WGLMapPts(view.ctx, &p, 1, WGL_MAP_WINDOW_TO_LOGICAL);
    return p;
}

WGLPOINT DRcDrawView::ToWindow(WGLPOINT p)
{
    DRViewContext view(this);
    if (!view.ctx) return p;
    WGLMapPts(view.ctx, &p, 1, WGL_MAP_TO_DEVICE);
    int32_t ox = 0, oy = 0;
    WGLGetGlobalOffset(view.ctx, &ox, &oy);
    return {p.x - ox, p.y - oy};
}

SHcViewScrollPart* DRcDrawView::Scroller() const
{
    SHcViewData* data = pane->ViewData();
    return data ? static_cast<SHcViewScrollPart*>(data->CastTo(kSHTraitViewScroll)) : nullptr;
}

uint32_t DRcDrawView::OnPaint(TKEventRecord*)
{
    // Painted with the pane, on what the pane is painting with.
    DRcDrawMViewDSet* model = Model();
    // The first object of a drawing shows its ghost while it is being made.
    if (!model || (!model->Count() && !DRTrackShowsIn(this))) return 1;
    DRViewContext view(this);
    if (!view.ctx) return 1;
    // The pane's damage is the view's while it paints: its members paint within it.
    if (updateRegion && pane->updateRegion) {
        WGLResetRgnRaw(updateRegion, &bounds, 0);
        WGLCombineRgn(updateRegion, updateRegion, pane->updateRegion, 1);
    }
    DRcDrawView* outer = g_painting;
    g_painting = this;
    DRModelPaint(model, view.ctx);
    g_painting = outer;
    if (updateRegion) WGLResetRgnRaw(updateRegion, nullptr, 0);
    if (CanEdit()) model->selection.PaintHandles(view.ctx, nullptr);
    DRTrackRepaintFeedback(this, view.ctx);
    return 1;
}

uint32_t DRcDrawView::FeedTracker(TKEventRecord* event)
{
    DRcDrawTool* tool = Model() ? DRGetTool() : nullptr;
    if (!tool || !tool->machine) return PassOn(event);
    const uint32_t both = kTKButtonLeft | kTKButtonRight;
    if (event->kind == kTKEventMouseDown && (event->mouse.buttons & both) == both) {
        DRTrackCancel(this);
        return 1;
    }
    const uint16_t answer = Dispatch(tool, int32_t(event->kind), event);
    return answer ? answer : PassOn(event);
}

uint16_t DRcDrawView::Dispatch(DRcDrawTool* tool, int32_t code, TKEventRecord* event)
{
    uint16_t answer = 0;
    // An action's error has already taken the machine back to idle; the event counts as used.
    if (TKCatch([&] {
            answer = TKStateMachineDispatch(tool->machine, code, event, nullptr, nullptr, kTKSMCodeIsValue);
        }))
        answer = 1;
    return answer;
}

uint32_t DRcDrawView::OnEvent1024(TKEventRecord* event)
{
    constexpr uint32_t kMemberBits = 0x1FF;
    const bool area = event->command.wParam == uint32_t(kDREventAreaSelect);
    if (((event->command.wParam & ~kMemberBits) != kDRDrawIface && !area) || !CanEdit()) return 0;
    DRcDrawTool* tool = DRGetTool();
    return tool && tool->machine ? Dispatch(tool, area ? kDREventAreaSelect : kDREventViewCommand, event) : 0;
}

uint32_t DRcDrawView::PassOn(TKEventRecord* event)
{
    if (event->kind == kTKEventChar) {
        // The pane hands the focus on to the view whose keys it takes.
        if (TKGetFocus() == this) TKSetFocus(pane, 0);
        TKcWindow* focus = TKGetFocus();
        if (!focus || focus == this) return 0;
        event->target = focus;
        return TKWindowDispatchEvent(focus, event);
    }
    if (event->kind == kTKEventMouseDown) {
        if (TKGetFocus() == this) TKSetFocus(pane, 0);
        // A press the drawing does not take selects cells: the drawn objects leave the selection.
        if (DRcDrawMViewDSet* model = Model()) model->selection.Clear();
    }
    event->target = pane;
    return TKWindowDispatchEvent(pane, event);
}

uint32_t DRcDrawView::OnMouseDown(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnMouseUp(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnMouseMove(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnDoubleClick(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnKeyDown(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnKeyUp(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnDragEnter(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnDragOver(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnDrop(TKEventRecord* event) { return FeedTracker(event); }
uint32_t DRcDrawView::OnDragLeave(TKEventRecord* event) { return FeedTracker(event); }

uint32_t DRcDrawView::OnKey(TKEventRecord* event)
{
    if (!CanEdit()) return PassOn(event);
    const uint16_t key = VirtualKey(event);
    const bool virtualKey = key != 0;
    if (event->modifiers & (kTKModAlt | kTKModCtrl)) {
        if (virtualKey && (key == VK_PRIOR || key == VK_NEXT)) {
            DRTrackCancel(this);
            return PassOn(event);
        }
        TKcWindow* before = TKGetFocus();
        const uint32_t handled = PassOn(event);
        if (before && (TKKeyEventCtrlLetter(event) || !handled)) TKSetFocus(before, 0);
        return handled;
    }
    // A character typed over one selected text begins editing it.
    if (!virtualKey) return DRTextTypeInto(this, event) ? 1 : PassOn(event);
    if (key == VK_BACK || key == VK_TAB || key == VK_SPACE || (key >= VK_PRIOR && key <= VK_DOWN)) {
        DRTrackCancel(this);
        return PassOn(event);
    }
    if (key == VK_CANCEL || key == VK_ESCAPE) {
        DRTrackCancel(this);
        return 1;
    }
    if (key == VK_INSERT) {
        if (DRcDrawMViewDSet* model = Model()) DRClipboardDuplicate(model);
        DRTrackCancel(this);
        return 1;
    }
    if (key == VK_DELETE) {
        if (DRcDrawMViewDSet* model = Model()) DRDeleteSelection(model);
        DRTrackCancel(this);
        return 1;
    }
    if (key >= VK_F1 && key < VK_F1 + 16) {
        TKcWindow* before = TKGetFocus();
        const uint32_t handled = PassOn(event);
        if (before && !handled) TKSetFocus(before, 0);
        return handled;
    }
    return PassOn(event);
}

uint32_t DRcDrawView::OnNotice(TKEventRecord* event)
{
    if (!(event->eventFlags & kCancelNoticeFlag) || event->notice.value != kCancelNoticeCode) return 0;
    DRTrackCancel(this);
    return 1;
}

TKcWindow* DRMakeDrawView(SHcCellPane* pane)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) DRcDrawView(pane);
}

bool DRModelIsShown(const DRcDrawMViewDSet* model)
{
    return std::any_of(g_views.begin(), g_views.end(),
                       [model](DRcDrawView* v) { return v->Model() == model; });
}

void DRForEachView(DRcDrawMViewDSet* model, void (*fn)(DRcDrawView* view, void* argument), void* argument)
{
    const std::vector<DRcDrawView*> views = g_views;  // a call may make or close views
    for (DRcDrawView* view : views)
        if (view->Model() == model) fn(view, argument);
}

DRcDrawView* DRViewBeingPainted() { return g_painting; }

void DRModelPaint(DRcDrawMViewDSet* model, WGLHCTX ctx)
{
    for (uint32_t i = 0; i < model->Count(); ++i) model->At(i)->Draw(ctx);
}

void DRModelInvalidateViews(DRcDrawMViewDSet* model)
{
    for (DRcDrawView* view : g_views)
        if (view->Model() == model) view->pane->InvalidateRect(nullptr, 0);
}

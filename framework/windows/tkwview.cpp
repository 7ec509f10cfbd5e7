// View windows: panes and views with their parts, activation (the frame's current child, the
// main frame's current view data), the undoable close and the command state of the active view.
#include "framework/windows/tkwview.h"

#include "framework/windows/tkwframestate.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkviewiface.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwframe.h"
#include "framework/windows/tkwframestate.h"

namespace {

// Keeps three records of what is current: a frame's currentChild, the application's activeView and
// its counted mainViewData. A view's OnActivate may first update mainViewData, then runs the same
// step as a pane, which moves currentChild. Closing detaches the view's part from its view data
// under undo, then forgets the window as current child, then runs the plain window's undoable
// delete. Command-state queries reach the active view's command part through CastTo.
constexpr uint16_t kPaneClass = 11;

// The frame that holds the view's focus chain, when it is one.
TKcFrame* HolderFrame(TKcWindow* from) { return from ? TKAsFrame(TKFindFocusHolder(from)) : nullptr; }

// The search starts at the parent, so it looks for the frame above the view. The slot is cleared
// just when it still names this view; closing an inactive sibling leaves the active one recorded.
void ForgetAsCurrent(TKcWindow* view)
{
    if (TKcFrame* frame = HolderFrame(view->parent); frame && frame->currentChild == view)
        frame->currentChild = nullptr;
}

}  // namespace

TKcWindowViewPart::TKcWindowViewPart(TKcViewData* viewData, TKcWindow* window, uint16_t mode)
    : TKcViewPart(viewData, mode | kTKModeBase)
{
    served = window;
    TKConstructed(this, mode);
}

void* TKcWindowViewPart::CastTo(TKClassId id)
{
    if (id == kTKcWindowId) return served;
    return TKcViewPart::CastTo(id);
}

void* TKcViewCommandPart::CastTo(TKClassId id) { return id == kTKTraitStatusPart ? this : nullptr; }
uint32_t TKcViewCommandPart::CommandState() { return TKActiveViewCommandState(); }

TKcViewBase::TKcViewBase(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow,
                         TKcWindow* after, uint16_t windowId, int32_t px, int32_t py, int32_t w, int32_t h,
                         uint16_t mode)
    : TKcWindow(windowStyle | kTKStyleLightweight, parentWindow, ownerWindow, after, windowId, px, py, w, h,
                mode | kTKModeBase)
{
    classTag = "Pane";
    state |= kTKStateNativeDc;
    classIndex = kPaneClass;
    CreateContext();
    // Each constructor hands its base the mode with kTKModeBase added and reports itself with the
    // mode it was given, so in a chain only the outermost can report without that bit.
    TKConstructed(this, mode);
}

TKcViewBase::~TKcViewBase()
{
    // Once kTKStateUnlinked is set, the parent is no longer consulted.
    if (!(state & kTKStateUnlinked)) ForgetAsCurrent(this);
}

void TKcViewBase::UndoableDelete() { TKPaneCloseUndoable(this); }

void* TKcViewBase::CastTo(TKClassId id)
{
    return id == kTKcWindowId || id == 0 ? static_cast<TKcObject*>(this) : nullptr;
}

void TKcViewBase::Refresh() { TKSetFocus(this, 0); }

uint32_t TKcViewBase::OnActivate(TKEventRecord* e) { return TKPaneActivated(this, e); }

TKcView::TKcView(uint32_t windowStyle, TKcWindow* parentWindow, TKcWindow* ownerWindow, TKcWindow* after,
                 uint16_t windowId, int32_t px, int32_t py, int32_t w, int32_t h, TKcViewData* viewData,
                 uint16_t mode)
    : TKcViewBase(windowStyle | kTKStyleLightweight, parentWindow, ownerWindow, after, windowId, px, py, w, h,
                  mode | kTKModeBase)
{
    classTag = "View";
    viewPart = new (kTKAllocUnmanaged, kTKGeneralPool) TKcWindowViewPart(viewData, this, kTKAllocUnmanaged);
    TKConstructed(this, mode);
}

// The view owns this part. It goes before the TKcViewBase destructor runs, while the window it
// serves still has its base parts.
TKcView::~TKcView() { delete viewPart; }

void TKcView::UndoableDelete() { TKWindowCloseUndoable(this); }

void* TKcView::CastTo(TKClassId id)
{
    if (id == kTKcViewId || id == kTKcWindowId || id == 0) return static_cast<TKcObject*>(this);
    if (id == kTKTraitViewPart) return viewPart;
    // The command part is a member, so the pointer lives just as long as the view and must not be
    // deleted.
    if (id == kTKTraitStatusPart) return &commandPart;
    return nullptr;
}

uint32_t TKcView::OnActivate(TKEventRecord* e) { return TKViewActivated(this, e); }

uint32_t TKPaneActivated(TKcWindow* view, TKEventRecord* e)
{
    TKcFrame* frame = HolderFrame(view);
    if (!frame) return 0;
    // Events may arrive in either order: if B is activated before A's deactivation comes,
    // currentChild is already B and A's event leaves it alone.
    if (e->activate.active)
        frame->currentChild = view;
    else if (frame->currentChild == view)
        frame->currentChild = nullptr;
    return 0;
}

uint32_t TKViewActivated(TKcView* view, TKEventRecord* e)
{
    TKcObject* active = TKGetActiveView();
    TKcViewData* data = view->viewPart ? view->viewPart->owner : nullptr;
    TKWindowApp* app = TKGetWindowApp();
    TKcObject* owner = data ? data->owner : nullptr;
    TKcViewIface* iface = active ? TKViewIfaceOf(active) : nullptr;
    // The data counts as shown when the active view is its owner, or presents that owner through
    // its view interface. Without view data the owner is null and the test fails. Deactivation
    // leaves mainViewData as it was.
    bool shown = active && owner && (active == owner || (iface && iface->GetShownObject() == owner));
    if (e->activate.active && shown && app) TKPtrAssign(&app->mainViewData, data);
    return TKPaneActivated(view, e);
}

void TKPaneCloseUndoable(TKcWindow* view)
{
    ForgetAsCurrent(view);
    // The qualified call bypasses virtual dispatch; a plain one would come back here through the
    // override without end.
    view->TKcWindow::UndoableDelete();
}

void TKWindowCloseUndoable(TKcView* view)
{
    TKcViewPart* part = view->viewPart;
    // Part numbers count from 1, and 0 means no slot: number 2 empties parts[1]. The slot must be
    // emptied first, because its index is computed from the number that the next step sets to 0.
    if (part && part->partNumber && part->owner) {
        *TKUndoSaveWord(&part->owner->parts[part->partNumber - 1], kTKUndoMode) = nullptr;
        *TKUndoSaveShort(&part->partNumber, kTKUndoMode) = 0;
    }
    TKPaneCloseUndoable(view);
}

uint32_t TKActiveViewCommandState()
{
    TKcObject* active = TKGetActiveView();
    auto* part = active ? static_cast<TKcViewCommandPart*>(active->CastTo(kTKTraitStatusPart)) : nullptr;
    // A view whose part answers with this very routine has no state of its own: asking it
    // again would never end.
    static bool asking = false;
    if (!part || asking) return kTKNoActiveViewState;
    asking = true;
    uint32_t answer = 0;
    // The error is held until the flag is down again; otherwise one throw would make every later
    // call answer kTKNoActiveViewState. With a TKcView active, its own command part calls back
    // here, meets the flag and answers 8197, which becomes the result.
    TKCaught caught = TKCatch([&] { answer = part->CommandState(); });
    asking = false;
    if (caught) TKThrow(caught.code);
    return answer;
}

TKcObject* TKGetActiveView()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->activeView : nullptr;
}

void TKSetActiveView(TKcObject* view)
{
    TKWindowApp* app = TKGetWindowApp();
    if (!app || app->activeView == view) return;
    // Stored before the notification, so that code reading TKGetActiveView during it gets the new
    // view. Setting the same view again notifies nobody.
    app->activeView = view;
    TKStatesActiveViewChanged();
}

TKcSafeObj* TKMainFrameViewData()
{
    TKWindowApp* app = TKGetWindowApp();
    return app ? app->mainViewData.object : nullptr;
}

// The tracker's state table and the operations its actions share: the tracking context, begin
// and end, the inverted feedback, the cursor, cancelling and the move step.
#include "draw/drtracker.h"

#include "draw/drcontextmenu.h"
#include "draw/drcreate.h"
#include "draw/drcreatepoints.h"
#include "draw/drdrag.h"
#include "draw/drgroup.h"
#include "draw/drmodel.h"
#include "draw/drobject.h"
#include "draw/drtool.h"
#include "draw/drtrackactions.h"
#include "draw/drtrackclicks.h"
#include "draw/drview.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxregion.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shviewdata.h"

#include <algorithm>

namespace {

// The actions differ in signature: some take the context and the event, some the event alone,
// DRActCommand the context alone. Instantiating TKSMActionOf for each gives the tables one pointer
// type.
template <auto F>
constexpr TKSMAction Act = &TKSMActionOf<F>;

// A row with kWhole names its target by the full state value, group included; a row without it
// names a state of its own group, which is why the creating tables use the low byte. With kChooses
// the action may put another state in ctx->target, as DRActButtonDown does when it goes from idle
// to kDRStatePressed or kDRStateResizing.
constexpr uint16_t kWhole = kTKSMWholeTarget;
constexpr uint16_t kChooses = kTKSMActionTarget;

// The editing group. Rows whose actions belong to gestures not built (objects that handle the
// mouse themselves) are left out, so those events stay unused and reach the pane, as do the drag
// events of a drag the drawing does not take.
constexpr TKSMTransition kStart[] = {
    {kWhole | kChooses, kDREventError, kDRStateIdle, Act<DRActCommand>, 0},
    {0, kDREventGroupEntered, kDRStateIdle, nullptr, 0},
    {0, kTKSMAny, kDRStateIdle, nullptr, 0},
};
// A press is listed with idle as its target because most of its outcomes stay there;
// DRActButtonDown names the next state itself when a gesture or a menu begins.
constexpr TKSMTransition kIdle[] = {
    {0, kTKEventDoubleClick, kDRStateIdle, Act<DRActDoubleClick>, 0},
    {kWhole | kChooses, kTKEventMouseDown, kDRStateIdle, Act<DRActButtonDown>, 0},
    {0, kTKEventMouseMove, kDRStateIdle, Act<DRActHover>, 0},
    {0, kTKEventKeyUp, kDRStateIdle, Act<DRActKeyState>, 0},
    {0, kTKEventKeyDown, kDRStateIdle, Act<DRActKeyState>, 0},
    {kWhole | kChooses, kDREventViewCommand, kDRStateIdle, Act<DRArmCreation>, 0},
    {0, kDREventAreaSelect, kDRStateAreaArmed, Act<DRActAreaArm>, 0},
    {kChooses, kTKEventDragEnter, kDRStateIdle, Act<DRActDragEnter>, 0},
    {0, kTKSMAny, kDRStateIdle, nullptr, 0},
};
// A button released here has not passed the move threshold. DRActMoveEnd then finds notMoved still
// set, commits nothing and only ends the tracking, so a plain click changes no more than the
// selection.
constexpr TKSMTransition kPressed[] = {
    {kChooses, kTKEventMouseMove, kDRStatePressed, Act<DRActPressedMove>, 0},
    {kChooses, kTKEventMouseUp, kDRStateIdle, Act<DRActMoveEnd>, 0},
    {kChooses, kTKEventDragLeave, kDRStateIdle, Act<DRActDragLeave>, 0},
    {kChooses, kTKEventDrop, kDRStateIdle, Act<DRActDrop>, 0},
    {0, kTKSMAny, kDRStatePressed, nullptr, 0},
};
constexpr TKSMTransition kResizing[] = {
    {0, kTKEventMouseDown, kDRStateResizing, Act<DRActResizeMove>, 0},
    {0, kTKEventMouseMove, kDRStateResizing, Act<DRActResizeMove>, 0},
    {kChooses, kTKEventMouseUp, kDRStateIdle, Act<DRActResizeEnd>, 0},
    {0, kTKSMAny, kDRStateResizing, nullptr, 0},
};
constexpr TKSMTransition kObjectTracking[] = {{0, kTKSMAny, kDRStateObjectTracking, nullptr, 0}};
// The box of an area selection is dragged out as a creation's is; the rows keep their own next
// states.
constexpr TKSMTransition kAreaArmed[] = {
    {kTKSMAgain, kTKEventMouseDown, kDRStateAreaSelecting, nullptr, 0},
    {kWhole | kChooses, kDREventViewCommand, kDRStateIdle, Act<DRArmCreation>, 0},
    {0, kDREventAreaSelect, kDRStateAreaArmed, Act<DRActAreaArm>, 0},
    {0, kTKSMAny, kDRStateAreaArmed, nullptr, 0},
};
// The press that left the armed state is run again in this one through kTKSMAgain, so the first
// row begins the box at the very point that was pressed.
constexpr TKSMTransition kAreaSelecting[] = {
    {0, kTKEventMouseDown, kDRStateAreaSelecting, Act<DRActBoxBegin>, 0},
    {0, kTKEventMouseMove, kDRStateAreaSelecting, Act<DRActBoxMove>, 0},
    {0, kTKEventMouseUp, kDRStateIdle, Act<DRActAreaSelectEnd>, 0},
    {0, kTKSMAny, kDRStateAreaSelecting, nullptr, 0},
};
constexpr TKSMTransition kDragTarget[] = {
    {kChooses, kTKEventDragEnter, kDRStateDragTarget, Act<DRActDragEnter>, 0},
    {0, kTKEventDragOver, kDRStateDragTarget, Act<DRActDragOver>, 0},
    {kChooses, kTKEventDragLeave, kDRStateIdle, Act<DRActDragLeave>, 0},
    {kChooses, kTKEventDrop, kDRStateIdle, Act<DRActDrop>, 0},
    {0, kTKSMAny, kDRStateDragTarget, nullptr, 0},
};
// The move row lets its action choose the target because a pointer over another frame turns the
// move into a drag, whose state comes from DRStartDrag.
constexpr TKSMTransition kMoving[] = {
    {kChooses, kTKEventMouseMove, kDRStateMoving, Act<DRActMoveStep>, 0},
    {0, kTKEventMouseDown, kDRStateMoving, Act<DRActMoveStep>, 0},
    {kChooses, kTKEventMouseUp, kDRStateIdle, Act<DRActMoveEnd>, 0},
    {0, kTKSMAny, kDRStateMoving, nullptr, 0},
};
constexpr TKSMTransition kMenuPending[] = {
    {kChooses, kTKEventMouseUp, kDRStateIdle, Act<DRActMenuUp>, 0},
    {0, kTKSMAny, kDRStateMenuPending, nullptr, 0},
};

// The row count is taken from the array's type, so adding a row needs no other change. The list
// keeps only a pointer to the rows, which therefore must be static tables like those above.
template <size_t N>
constexpr TKSMList List(const TKSMTransition (&rows)[N])
{
    return {uint16_t(N), rows};
}

// A list carries no state number of its own, so its position is what ties it to a state. The order
// here must agree with the low bytes of the kDRState values; a new state inserted in the middle
// would shift all those after it.
const TKSMList kEditing[] = {
    List(kStart),     List(kIdle),          List(kPressed),    List(kResizing), List(kObjectTracking),
    List(kAreaArmed), List(kAreaSelecting), List(kDragTarget), List(kMoving),   List(kMenuPending)};

// The creating group, entered by the first press of a pending creation.
constexpr uint16_t kArmed = kDRStateCreateArmed & 0xFF, kBox = kDRStateCreateBox & 0xFF;
constexpr uint16_t kPoly = kDRStateCreatePoly & 0xFF, kFreehand = kDRStateCreateFreehand & 0xFF;
constexpr TKSMTransition kCreateStart[] = {
    {kWhole | kChooses, kDREventError, kDRStateIdle, Act<DRActCommand>, 0},
    {0, kDREventGroupEntered, kArmed, nullptr, 0},
    {0, kTKSMAny, kArmed, nullptr, 0},
};
constexpr TKSMTransition kCreateArmed[] = {
    {kWhole | kChooses, kTKEventMouseDown, kDRStateCreateBox, Act<DRActCreateStart>, 0},
    {0, kTKEventMouseMove, kArmed, Act<DRActCreateHover>, 0},
    {kWhole | kChooses, kDREventViewCommand, kDRStateIdle, Act<DRArmCreation>, 0},
    {0, kTKSMAny, kArmed, nullptr, 0},
};
constexpr TKSMTransition kCreateBox[] = {
    {kChooses, kTKEventMouseDown, kBox, Act<DRActBoxBegin>, 0},
    {0, kTKEventMouseMove, kBox, Act<DRActBoxMove>, 0},
    {kWhole | kChooses, kTKEventMouseUp, kDRStateIdle, Act<DRActCreateEnd>, 0},
    {0, kTKSMAny, kBox, nullptr, 0},
};
// A release counts as movement here and does not end the gesture: a point list grows over several
// clicks and is finished by a double click. A freehand stroke, below, is finished by the release,
// through the same DRActPolyEnd.
constexpr TKSMTransition kCreatePoly[] = {
    {kChooses, kTKEventMouseDown, kPoly, Act<DRActPolyClick>, 0},
    {0, kTKEventMouseMove, kPoly, Act<DRActPolyMove>, 0},
    {kWhole | kChooses, kTKEventDoubleClick, kDRStateIdle, Act<DRActPolyEnd>, 0},
    {0, kTKEventMouseUp, kPoly, Act<DRActPolyMove>, 0},
    {0, kTKSMAny, kPoly, nullptr, 0},
};
constexpr TKSMTransition kCreateFreehand[] = {
    {kChooses, kTKEventMouseDown, kFreehand, Act<DRActFreehandStep>, 0},
    {kChooses, kTKEventMouseMove, kFreehand, Act<DRActFreehandStep>, 0},
    {kWhole | kChooses, kTKEventMouseUp, kDRStateIdle, Act<DRActPolyEnd>, 0},
    {0, kTKSMAny, kFreehand, nullptr, 0},
};
const TKSMList kCreating[] = {List(kCreateStart), List(kCreateArmed), List(kCreateBox), List(kCreatePoly),
                              List(kCreateFreehand)};

// As with the lists, the position is the group's number: editing first, creating second.
const TKSMGroup kGroups[kDRDrawStateGroupCount] = {
    {0, 0, nullptr, 0, kEditing, &kEditing[0]},
    {0, 0, nullptr, 0, kCreating, &kCreating[0]},
};

constexpr uint8_t kScrollPriority = 127;
constexpr uint32_t kScrollPeriod = 200;  // ms
constexpr uint16_t kScrollFlags = kTKTaskReady;
constexpr int32_t kScrollMargin = 180;  // while dragging and dropping
constexpr int32_t kScrollReach = 360;  // how far beyond the edge the target lies

// While the point stays outside the view, one more move step every period, so that the view
// goes on scrolling with the mouse held still.
class DRcScrollTask final : public TKcTask {
public:
    explicit DRcScrollTask(DRTrackingContext* c)
        : TKcTask("Draw Scroll", nullptr, kScrollPriority, kScrollPeriod, kScrollFlags, kTKModeBase), c_(c)
    {
        TKConstructed(this, 0);
    }
    // The step is made by sending the view a mouse move, so it takes the same path through the
    // state table as a real one. It is sent only while the gesture is active and the point still
    // calls for scrolling.
    void Run() override
    {
        WGLPOINT target{};
        if (c_->active && c_->view && DRTrackScrollTarget(c_, &target)) {
            // The event must hold window coordinates, since DRTrackMouseContext converts them to
            // drawing units again. After a scroll DRTrackAutoScroll has already updated the point,
            // so this gives back the place where the mouse rests.
            const WGLPOINT at = c_->view->ToWindow(c_->point);
            TKEventRecord move(kTKEventMouseMove);
            move.mouse.buttons = kTKButtonPress | kTKButtonLeft;
            move.mouse.x = at.x;
            move.mouse.y = at.y;
            // DRTrackContextFor takes the view from the event's target and gives no context
            // without one.
            move.target = c_->view;
            TKWindowDispatchEvent(c_->view, &move);
        }
        // The step may have ended the gesture, and this task with it.
        if (c_->scrollTask == this) TKTaskActivate(this);
    }

private:
    // The context belongs to the tool and is not owned by the task.
    DRTrackingContext* c_;
};

// DRTrackVisibleArea: the view's window in drawing units.
void VisibleArea(DRTrackingContext* c, WGLPOINT* topLeft, WGLPOINT* bottomRight)
{
    int32_t w = 0, h = 0;
    c->view->GetSize(&w, &h);
    *topLeft = c->view->ToModel(0, 0);
    *bottomRight = c->view->ToModel(w, h);
}

void ReleaseScrollTask(DRTrackingContext* c)
{
    if (!c->scrollTask) return;
    // The pointer is cleared before the task is destroyed. Run compares it with itself after
    // sending its move, and so does not activate a task that was released during that step.
    TKcTask* task = c->scrollTask;
    c->scrollTask = nullptr;
    TKTaskDestroy(task);
}

// Gives null for an event without a target or with a target of another class; the actions then
// answer that the event is not used.
DRcDrawView* ViewOf(TKEventRecord* event) { return dynamic_cast<DRcDrawView*>(event->target); }

// The modifier keys of an event as the trackers read them.
uint16_t Keys(const TKEventRecord* event)
{
    return event->modifiers & (kTKModShift | kTKModAlt | kTKModCtrl);
}

}  // namespace

const TKSMGroup* DRDrawStateGroups() { return kGroups; }

// There is one context, held by the tool and shared by all drawing views; each event points it at
// the view it was sent to. For a view without a model the answer is null, but view, model and
// selection have by then been overwritten, the last two with null.
DRTrackingContext* DRTrackContextFor(TKEventRecord* event)
{
    DRcDrawTool* tool = DRGetTool();
    DRcDrawView* view = ViewOf(event);
    if (!tool || !view) return nullptr;
    DRTrackingContext* c = &tool->tracking;
    c->view = view;
    c->model = view->Model();
    c->tool = tool;
    c->selection = c->model ? &c->model->selection : nullptr;
    c->handleMode = 1;
    return c->model ? c : nullptr;
}

DRTrackingContext* DRTrackMouseContext(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackContextFor(event);
    if (!c) return nullptr;
    c->buttons = event->mouse.buttons;
    c->keys = Keys(event);
    c->point = c->view->ToModel(event->mouse.x, event->mouse.y);
    return c;
}

// Key events carry no position here: point and buttons keep their values from the last mouse
// event, and the cursor is chosen for that point.
DRTrackingContext* DRTrackKeyContext(TKEventRecord* event)
{
    DRTrackingContext* c = DRTrackContextFor(event);
    if (c) c->keys = Keys(event);
    return c;
}

// The caller must have set c->point, which becomes the press point and the start of the first
// delta. For a move or resize, tracked is the real object until the threshold is passed and
// PrepareGhost puts a ghost in its place, keeping the object in subject.
void DRTrackBegin(DRTrackingContext* c, DRcDrawObject* object, uint16_t handle, uint16_t mode)
{
    // Paired with TKModalCount(1) in DRTrackEnd, so every begun gesture has to reach DRTrackEnd
    // once.
    TKModalCount(0);
    c->notMoved = 1;
    c->tracked = object;
    c->subject = mode == kDRTrackCreate ? object : nullptr;
    c->grabOffset = {0, 0};
    c->anchor = c->pressPoint = c->lastPoint = c->point;
    c->firstHandle = c->handle = handle;
    c->mode = mode;
    c->active = 1;
    c->previousCapture = TKSetCaptureWindow(c->view);
    c->captured = 1;
    c->dragStarted = 0;
    // A task left from an earlier gesture goes first, or its pointer would be overwritten and the
    // task lost.
    ReleaseScrollTask(c);
    if (c->view->Scroller()) c->scrollTask = new (kTKAllocUnmanaged, kTKGeneralPool) DRcScrollTask(c);
    DRTrackSetCursor(c);
}

void DRTrackRelease(DRTrackingContext* c)
{
    // The flag lets this be called again without effect: if the capture was given back earlier in
    // a gesture, DRTrackEnd does not restore it a second time.
    if (!c->captured) return;
    TKSetCaptureWindow(c->previousCapture);
    c->captured = 0;
    ReleaseScrollTask(c);
}

// Callers erase visible feedback before calling this, because the ghost needed to draw it is
// deleted here. A tracked object without the ghost flag, such as the one just pressed, is left
// alone.
void DRTrackEnd(DRTrackingContext* c)
{
    // A ghost goes with the operation, whichever mode made it.
    if (c->tracked && (c->tracked->flags & kDRFlagGhost)) delete c->tracked;
    c->tracked = c->subject = nullptr;
    // Mode and activity are reset before the cursor is set below, so that it is chosen by what
    // lies under the pointer and not by the finished gesture.
    c->mode = kDRTrackNone;
    c->active = 0;
    DRTrackRelease(c);
    if (c->model) DRTrackSetCursor(c);
    TKModalCount(1);
}

// Drawing is inverted, so the first call shows the feedback and a second one at the same place
// removes it. Calls must therefore come in pairs, with the ghost unchanged between showing and
// erasing: DRTrackMoveStep erases, moves, then draws.
void DRTrackDrawFeedback(DRTrackingContext* c)
{
    if (!c->tracked || !c->view) return;
    DRViewContext view(c->view);
    if (view.ctx) c->tracked->Draw(view.ctx);
}

bool DRTrackShowsIn(const DRcDrawView* view)
{
    DRcDrawTool* tool = DRGetTool();
    const DRTrackingContext* c = tool ? &tool->tracking : nullptr;
    // While notMoved is set, tracked may still be the real object and no feedback has been drawn,
    // so there is nothing to repaint.
    return c && c->active && !c->notMoved && c->view == view && c->tracked;
}

void DRTrackRepaintFeedback(DRcDrawView* view, WGLHCTX ctx)
{
    if (!DRTrackShowsIn(view)) return;
    DRcDrawTool* tool = DRGetTool();
    const DRTrackingContext* c = &tool->tracking;
    // Only the damage was painted over; outside it the ghost still shows.
    const WGLHRGN damage = view->pane->updateRegion;
    const WGLHRGN before = WGLGetClipRgn(ctx);
    if (damage && !WGLEmptyRgn(damage)) WGLSetClipRgn(ctx, damage);
    c->tracked->Draw(ctx);
    DRRepaintRubberLine(&tool->tracking, ctx);
    WGLSetClipRgn(ctx, before);
}

// Climbs from the object that was hit to the nearest one that can be selected alone, so a hit on a
// member of a group gives the group if the member itself cannot be selected. The climb ends at the
// first parent that is not a group; null means that nothing there can be selected.
DRcDrawObject* DRSelectableAncestor(DRcDrawObject* object)
{
    if (object->IsSelectableAlone()) return object;
    for (DRcDrawObject* up = object->parent; up && (up->flags & kDRFlagGroup); up = up->parent)
        if (up->IsSelectableAlone()) return up;
    return nullptr;
}

// False means that no cursor was chosen; DRActHover and DRActKeyState then report the event as not
// used. Outside a gesture, handles are tested before objects, the same order in which
// DRActButtonDown reads a press, so the cursor announces what the press would grab.
bool DRTrackSetCursor(DRTrackingContext* c)
{
    DRcDrawView* view = c->view;
    if (!view || !view->Visible() || view->Disabled()) return false;
    HCURSOR chosen = 0;
    if (c->creationPending || c->mode == kDRTrackCreate) {
        // With a creation pending the view takes the keys, so that Escape drops it.
        if (c->creationPending) TKSetFocus(view, 0);
        TKWindowSetCursor(view, DRCursors().system[1]);
        return true;
    }
    switch (c->mode) {
    case kDRTrackMove:
        chosen = DRToolCursor(c->keys & kTKModCtrl ? kDRCursorCopy : kDRCursorMove);
        break;
    case kDRTrackResize:
        chosen = DRToolCursor(kDRCursorResize);
        break;
    default: {
        uint32_t handle = 0;
        DRViewContext context(view);
        if (DRcDrawObject* owner = c->selection->HitHandle(c->point, &handle, context.ctx)) {
            chosen = DRToolCursor(owner->flags & kDRFlagPointsEditable ? kDRCursorResize : kDRCursorNoEdit);
            break;
        }
        DRcDrawObject* hit = DRModelHitObject(c->model, c->point, context.ctx);
        // In a view that cannot be edited an object counts as not hit, as it does for a press.
        DRcDrawObject* object = hit && view->CanEdit() ? DRSelectableAncestor(hit) : nullptr;
        if (!object) return false;
        const bool selected = c->selection->Contains(object);
        if (c->keys & (kTKModShift | kTKModCtrl))
            chosen = DRToolCursor(selected ? kDRCursorRemove : kDRCursorAdd);
        else
            chosen = DRToolCursor(selected && !object->IsProtected() ? kDRCursorSelected : kDRCursorNoEdit);
    }
    }
    TKWindowSetCursor(view, chosen);
    return true;
}

void DRTrackCancel(DRcDrawView* view)
{
    DRcDrawTool* tool = DRGetTool();
    if (!tool || !tool->machine) return;
    // Stopping and starting again takes the machine back to its start, whichever group or state it
    // was in.
    TKStateMachineStop(tool->machine, 0, 0);
    TKStateMachineStart(tool->machine, 0, 0, 0);
    DRTrackingContext* c = &tool->tracking;
    if (c->creationPending) {
        c->creationPending = 0;
        DRTrackStatusPrompt(0);
    }
    DRDropCreateArgs(c);
    // An armed creation that has not begun leaves its mode with it.
    if (!c->active) c->mode = kDRTrackNone;
    // The machine and a pending creation are reset for any view, but a running gesture is ended
    // only when it belongs to the given view or has no view.
    if (!c->active || (c->view && c->view != view)) return;
    if (!c->notMoved) DRTrackDrawFeedback(c);
    // A point list's rubber line or freehand stroke goes with the repaint.
    const bool creating = c->mode == kDRTrackCreate;
    // The mode was read into creating beforehand, because DRTrackEnd resets it.
    DRTrackEnd(c);
    if (creating && c->model) DRModelInvalidateViews(c->model);
}

// Tells whether the point calls for scrolling and where to. An axis that needs none keeps the
// point's own coordinate. With the left edge at 1000 and no margin, a point at x 990 gives a
// target at 640.
bool DRTrackScrollTarget(DRTrackingContext* c, WGLPOINT* target)
{
    if (!c->view) return false;
    WGLPOINT topLeft{}, bottomRight{};
    VisibleArea(c, &topLeft, &bottomRight);
    // In a drag the band lies inside the view: with the right edge at 5000, scrolling starts
    // beyond 4820 and the target is 5360. Otherwise the point has to leave the view.
    const int32_t margin = c->dragStarted ? kScrollMargin : 0;
    *target = c->point;
    bool set = false;
    if (c->point.x < topLeft.x + margin) {
        target->x = topLeft.x - kScrollReach;
        set = true;
    }
    if (c->point.y < topLeft.y + margin) {
        target->y = topLeft.y - kScrollReach;
        set = true;
    }
    // In a view narrower than two margins a point can lie in both bands of an axis; returning here
    // keeps the left or top target from being overwritten.
    if (set) return true;
    if (c->point.x > bottomRight.x - margin) {
        target->x = bottomRight.x + kScrollReach;
        set = true;
    }
    if (c->point.y > bottomRight.y - margin) {
        target->y = bottomRight.y + kScrollReach;
        set = true;
    }
    return set;
}

void DRTrackAutoScroll(DRTrackingContext* c, WGLPOINT target)
{
    SHcViewScrollPart* scroller = c->view ? c->view->Scroller() : nullptr;
    if (!scroller) return;
    // The mouse stays at the same place in the window while the drawing moves beneath it. The
    // window position is taken before the scroll and converted back after it, so c->point changes
    // and a delta computed earlier is out of date.
    const WGLPOINT screen = c->view->ToWindow(c->point);
    scroller->ScrollToDistance(target.x, target.y);
    c->point = c->view->ToModel(screen.x, screen.y);
}

uint16_t DRTrackMoveStep(DRTrackingContext* c)
{
    if (!c->active) return 0;
    WGLPOINT delta{c->point.x - c->lastPoint.x, c->point.y - c->lastPoint.y};
    WGLPOINT target{};
    const bool scrolls = DRTrackScrollTarget(c, &target);
    if (scrolls || delta.x || delta.y) {
        // On the first step nothing has been drawn yet, so there is nothing to erase. Later the
        // old feedback must go before the scroll, while it can still be drawn at the place where
        // it shows.
        if (!c->notMoved) DRTrackDrawFeedback(c);
        if (scrolls) {
            DRTrackAutoScroll(c, target);
            delta = {c->point.x - c->lastPoint.x, c->point.y - c->lastPoint.y};
        }
        // Origin and corner may be in either order, so the sides are sorted; std::clamp below
        // needs its lower limit not above its upper one.
        WGLPOINT first = c->tracked->GetOrigin(), second = c->tracked->GetCorner();
        // The point stays inside the moved bounds.
        const int32_t left = std::min(first.x, second.x), right = std::max(first.x, second.x);
        const int32_t top = std::min(first.y, second.y), bottom = std::max(first.y, second.y);
        // With bounds from 100 to 200, the point at 350 and a delta of 100, the limits are 150 and
        // 250; the delta becomes 150 and the bounds 250 to 350. This lets a ghost that was held
        // back at the edge of the extent catch up with the pointer.
        delta.x = std::clamp(delta.x, c->point.x - right, c->point.x - left);
        delta.y = std::clamp(delta.y, c->point.y - bottom, c->point.y - top);
        first = {first.x + delta.x, first.y + delta.y};
        second = {second.x + delta.x, second.y + delta.y};
        c->model->ClampRect(&first, &second);
        // The ghost moves with zone 0, where MoveSelection passes the real object's UndoZone; the
        // undo step is made once, by DRTrackCommitMove.
        c->tracked->MoveTo(first.x, first.y, 0);
        DRTrackDrawFeedback(c);
    }
    // The point is kept even when the ghost was held back by the extent; the clamping of the next
    // delta makes up the difference.
    c->lastPoint = c->point;
    c->notMoved = 0;
    return 1;
}

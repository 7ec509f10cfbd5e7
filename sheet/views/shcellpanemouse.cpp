// The cell pane's mouse machine: its state tables, the press classifier that turns the pane's
// mouse events into machine events, and the cell pane's press and cancelling notice.
#include "sheet/views/shcellpanemouse.h"

#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shsheetview.h"

#include <iterator>

namespace {

constexpr uint16_t kKeyboardExtend = 0x2;  // of the event's flags: the selection extends by keys
constexpr uint16_t kNoticeCancelFlag = 0x40;  // a notice that cancels what the machine does
constexpr uint16_t kNoticeCancelKind = 1;

// The cast is unchecked; it holds because these tables are handed to a state machine only by the
// SHcCellPaneMouse constructor.
SHcCellPaneMouse* Machine(TKSMContext* ctx) { return static_cast<SHcCellPaneMouse*>(ctx->machine); }
TKEventRecord* EventOf(TKSMContext* ctx) { return static_cast<TKEventRecord*>(ctx->record); }

// Rewrites the event code its rule proposed: a mouse down by a title divider comes in as
// kSHMousePress (0) and leaves as kSHMouseOnDivider (8). The state lists see only the rewritten
// value.
uint32_t Classify(TKSMContext* ctx, uintptr_t)
{
    ctx->value = SHClassifyCellPress(Machine(ctx), EventOf(ctx), ctx->value);
    return 1;
}
// The drag events of group 1: their point, pane and effects.
uint32_t PointerUpdate(TKSMContext* ctx, uintptr_t)
{
    ctx->value = SHCellPaneDragPoint(Machine(ctx), EventOf(ctx), ctx->value);
    return 1;
}
// A drag entering while selecting: a range of this application is taken; other objects are
// not (no handler of foreign drops serves the pane).
uint32_t DragInTest(TKSMContext* ctx, uintptr_t)
{
    // Either answer replaces the kTKEventDragEnter code that the rule carries, so no state list
    // needs an entry for that code.
    ctx->value = SHCellPaneDragsRange() ? int32_t(kSHMouseDragIn) : int32_t(kTKSMNotHandled);
    return 1;
}

// --- Actions ---

uint16_t DragStart(SHcCellPaneMouse* m, TKSMContext* ctx, TKEventRecord* e)
{
    // The classified event doubles as the drag's kind: kSHMouseOnBorder for a move or copy,
    // kSHMouseOnHandle for a fill.
    return SHCellPaneDragStart(m, e, ctx->value);
}
uint16_t DragOut(SHcCellPaneMouse* m, TKEventRecord* e)
{
    // The block has to follow the pointer before the range is handed over. Only the second call's
    // answer is returned.
    SHCellPaneDragMove(m, e);
    return SHCellPaneDragOut(m);
}

// --- The tables ---

constexpr TKSMRule kRules0[] = {
    {0, kTKEventMouseDown, kSHMousePress, Classify, 0},
    {0, kTKEventMouseMove, kSHMouseMove, Classify, 0},
    {0, kTKEventMouseUp, kSHMouseRelease, Classify, 0},
    {0, kTKEventDoubleClick, kSHMouseDoubleClick, Classify, 0},
    {0, kTKEventDragEnter, kTKEventDragEnter, DragInTest, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

// The drag service's events get the same codes as the mouse's, so one dragging list serves both a
// drag begun here and a range dragged in.
constexpr TKSMRule kRules1[] = {
    {0, kTKEventMouseDown, kSHMouseOnBorder, Classify, 0},
    {0, kTKEventMouseMove, kSHMouseMove, Classify, 0},
    {0, kTKEventMouseUp, kSHMouseRelease, Classify, 0},
    {0, kTKEventDoubleClick, kSHMouseDoubleClick, Classify, 0},
    {0, kTKEventDragEnter, kSHMouseMove, PointerUpdate, 0},
    {0, kTKEventDragOver, kSHMouseMove, PointerUpdate, 0},
    {0, kTKEventDrop, kSHMouseRelease, PointerUpdate, 0},
    {0, kTKEventDragLeave, kSHMouseDragLeave, nullptr, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

// No test runs here, so the hit cell is not renewed by the classifier. The divider's move looks up
// its own cell and stores only the column or row of its axis.
constexpr TKSMRule kRules2[] = {
    {0, kTKEventMouseDown, kSHMouseOnDivider, nullptr, 0},
    {0, kTKEventMouseMove, kSHMouseMove, nullptr, 0},
    {0, kTKEventMouseUp, kSHMouseRelease, nullptr, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

// Each entry names its target in full, group and state: 0x0102 is state 2 of group 1. The idle
// list depends on this to pass from group 0 into groups 1 and 2.
constexpr TKSMTransition To(int32_t event, uint16_t next, TKSMAction action = nullptr, uint16_t flags = 0,
                            uintptr_t argument = 0)
{
    return {uint16_t(flags | kTKSMWholeTarget), event, next, action, argument};
}
// The event is taken once more in the state just entered. A press on the fill handle thus leaves
// idle without an action, and DragStart runs for it in kSHMouseDragPressed.
constexpr uint16_t kAgain = kTKSMAgain;
constexpr uint16_t kIdle = kSHMouseIdle;

// Every group's state 0: the start and error list (the error event resets, back to 0.1).
constexpr TKSMTransition kStart0[] = {
    To(kTKSMStart, kIdle), To(kTKSMAbort, kIdle, TKSMActionOf<SHCellPaneMouseReset>), To(kTKSMAny, kIdle)};
// The argument is left at 0, so the reset runs in mode 0, which also ends the drag service's drag
// if a range is held.
constexpr TKSMTransition kErrors[] = {To(kTKSMAbort, kIdle, TKSMActionOf<SHCellPaneMouseReset>)};
constexpr TKSMTransition kIdleList[] = {
    To(kSHMousePress, kSHMousePressed, TKSMActionOf<SHCellPaneMousePress>, kTKSMActionFlags),
    To(kSHMouseOnBorder, kSHMouseDragPressed, nullptr, kAgain),
    To(kSHMouseOnHandle, kSHMouseDragPressed, nullptr, kAgain),
    To(kSHMouseDragIn, kSHMouseDragging, TKSMActionOf<SHCellPaneDragEnter>),
    To(kSHMouseOnDivider, kSHMouseDividerStart, nullptr, kAgain),
    To(kSHMouseDoubleClick, kSHMouseDoubleClicked, nullptr, kAgain),
    To(kSHMouseRegion, kIdle, TKSMActionOf<SHCellPaneMouseRegion>),
    To(kSHMouseSecondary, kIdle, TKSMActionOf<SHCellPaneMouseContextMenu>),
};
// A release without a move still runs the extend action first, then is taken again as a release in
// kSHMouseSelecting. For a Ctrl-click on a selected block, the press recorded that cell as the
// highlight's end, so the extend returns early, the mode stays kTKCmdSelectDrop and the release
// takes the block out.
constexpr TKSMTransition kPressedList[] = {
    To(kSHMousePress, kSHMouseSelecting, TKSMActionOf<SHCellPaneMouseExtend>),
    To(kSHMouseMove, kSHMouseSelecting, TKSMActionOf<SHCellPaneMouseExtend>),
    To(kSHMouseRelease, kSHMouseSelecting, TKSMActionOf<SHCellPaneMouseExtend>, kAgain),
};
constexpr TKSMTransition kSelectingList[] = {
    To(kSHMouseMove, kSHMouseSelectingMore, TKSMActionOf<SHCellPaneMouseExtend>),
    To(kSHMouseRelease, kIdle, TKSMActionOf<SHCellPaneMouseRelease>),
};
constexpr TKSMTransition kSelectingMoreList[] = {
    To(kSHMouseMove, kSHMouseSelectingMore, TKSMActionOf<SHCellPaneMouseExtend>),
    To(kSHMouseRelease, kIdle, TKSMActionOf<SHCellPaneMouseRelease>),
};
// A handle press goes straight to kSHMouseDragging, so a fill never runs DragOut. The drop's
// argument 0 marks a release before the block moved; the dragging list passes 1.
constexpr TKSMTransition kDragPressedList[] = {
    To(kTKSMAbort, kIdle, TKSMActionOf<SHCellPaneMouseReset>),
    To(kSHMouseOnBorder, kSHMouseDragPressed, TKSMActionOf<DragStart>),
    To(kSHMouseOnHandle, kSHMouseDragging, TKSMActionOf<DragStart>),
    To(kSHMouseMove, kSHMouseDragging, TKSMActionOf<DragOut>, kTKSMActionTarget),
    To(kSHMouseRelease, kIdle, TKSMActionOf<SHCellPaneDrop>, 0, 0),
};
constexpr TKSMTransition kDraggingList[] = {
    To(kTKSMAbort, kIdle, TKSMActionOf<SHCellPaneMouseReset>),
    To(kSHMouseMove, kSHMouseDragging, TKSMActionOf<SHCellPaneDragMove>),
    To(kSHMouseRelease, kIdle, TKSMActionOf<SHCellPaneDrop>, 0, 1),
    To(kSHMouseDragLeave, kIdle, TKSMActionOf<SHCellPaneDragLeave>),
};
constexpr TKSMTransition kDoubleClickedList[] = {
    To(kSHMouseDoubleClick, kIdle, TKSMActionOf<SHCellPaneMouseDoubleClick>)};
constexpr TKSMTransition kDividerStartList[] = {
    To(kSHMouseOnDivider, kSHMouseDividerMoving, TKSMActionOf<SHCellPaneDividerStart>)};
// The end action makes a last move itself, so the release point counts even when no move event
// came before it.
constexpr TKSMTransition kDividerMovingList[] = {
    To(kSHMouseMove, kSHMouseDividerMoving, TKSMActionOf<SHCellPaneDividerMove>),
    To(kSHMouseRelease, kIdle, TKSMActionOf<SHCellPaneDividerEnd>),
};

template <size_t N>
constexpr TKSMList ListOf(const TKSMTransition (&transitions)[N])
{
    return {uint16_t(N), transitions};
}
// A list's place is the low byte of its state: kSHMouseSelecting (0x0003) finds kSelectingList at
// index 3. Reordering the lists or the state values alone would run the wrong actions.
constexpr TKSMList kStates0[] = {
    ListOf(kStart0),        ListOf(kIdleList),          ListOf(kPressedList),
    ListOf(kSelectingList), ListOf(kSelectingMoreList), ListOf(kDoubleClickedList)};
constexpr TKSMList kStates1[] = {ListOf(kErrors), ListOf(kDragPressedList), ListOf(kDraggingList)};
constexpr TKSMList kStatesErrors[] = {ListOf(kErrors)};
constexpr TKSMList kStates2[] = {ListOf(kErrors), ListOf(kDividerStartList), ListOf(kDividerMovingList)};
// Group 3 (foreign drops) is entered by no transition: the drag-in test takes only ranges.
constexpr TKSMGroup kGroups[] = {
    {0, uint16_t(std::size(kRules0)), kRules0, 0, kStates0, &kStates0[0]},
    {0, uint16_t(std::size(kRules1)), kRules1, 0, kStates1, &kStates1[0]},
    {0, uint16_t(std::size(kRules2)), kRules2, 0, kStates2, &kStates2[0]},
    {0, 0, nullptr, 0, kStatesErrors, &kStatesErrors[0]},
};

}  // namespace

SHcCellPaneMouse::SHcCellPaneMouse(SHcCellPane* owner, uint32_t allowed)
    : TKcStateMachine(uint16_t(std::size(kGroups)), kGroups, kTKModeBase),
      pane(owner),
      dividersAllowed(allowed)
{
    TKConstructed(this, kTKAllocUnmanaged);
}

SHcCellPaneMouse::~SHcCellPaneMouse()
{
    // The capture is dropped only if this pane holds it; another window's capture is left alone.
    if (TKGetCaptureWindow() == pane) TKSetCaptureWindow(nullptr);
}

// Records the hit cell, the inside flag and the keyboard flag in the machine before choosing the
// event, since the actions read them from there. The order of the tests is the priority: secondary
// button, divider, frame, then the mapped code unchanged.
int32_t SHClassifyCellPress(SHcCellPaneMouse* m, TKEventRecord* e, int32_t mapped)
{
    if (mapped == kSHMouseMove && m->current == kSHMouseIdle) return mapped;  // nothing takes it
    SHcCellPane* pane = m->pane;
    int32_t x = 0, y = 0;
    TKEventGetPoint(e, &x, &y);
    // The hit test reads the pane's layout, so that is brought up to date first.
    SHPaneCalcLayout(pane);
    m->inside = SHPaneHitTest(pane, x, y, &m->hitColumn, &m->hitRow, true);
    // Renewed for each classified event, so the release acts on the flag of its own event, not on
    // that of the press.
    m->keyboardMode = (e->eventFlags & kKeyboardExtend) != 0;
    // Tested before the divider and the frame, so a right press there still opens the context
    // menu. Only the idle list takes this event.
    if (mapped == kSHMousePress && (e->mouse.buttons & kTKButtonRight)) return kSHMouseSecondary;
    // Dividers and the frame count only when idle; a second press while kSHMousePressed stays a
    // press and extends the block.
    if (mapped == kSHMousePress && m->current == kSHMouseIdle) {
        // The kind is kept because the divider actions take their axis from it.
        m->dividerKind = SHCellPaneDividerAt(m, e);
        if (m->dividerKind) return kSHMouseOnDivider;
        // With Shift or the keyboard flag, a press on the frame is meant to extend the selection,
        // so it must not start a drag.
        if (!m->keyboardMode && !(e->modifiers & kTKModShift))
            if (int32_t frame = SHCellPaneFrameAt(m, x, y); frame >= 0) return frame;
    }
    if (mapped == kSHMouseDoubleClick && (e->modifiers & kTKModAlt)) return kSHMouseRegion;
    return mapped;
}

// Falls back to the pane's own worksheet view when that has no host view. The result is null when
// the owner is no worksheet view, so callers must test it.
SHWorksheetViewBase* SHCellPaneHostView(SHcCellPane* pane)
{
    SHWorksheetViewBase* view = SHWorksheetViewOf(dynamic_cast<TKcWindow*>(pane->owner));
    if (!view) return nullptr;
    SHWorksheetViewBase* host = SHWorksheetViewOf(SHViewHostView(view));
    return host ? host : view;
}

uint32_t SHcCellPane::OnMouseDown(TKEventRecord* event)
{
    // The focus goes to the owning view, not to the pane, before the base class handles the press.
    if (auto* view = dynamic_cast<TKcWindow*>(owner)) TKSetFocus(view, 0);
    return SHcPane::OnMouseDown(event);
}

uint32_t SHcCellPane::OnNotice(TKEventRecord* event)
{
    // All three conditions must hold: a notice with the cancel flag but a value other than 1 goes
    // to the base class, as does any notice while the pane has no machine.
    if (!machine || !(event->eventFlags & kNoticeCancelFlag) || event->notice.value != kNoticeCancelKind)
        return SHcPane::OnNotice(event);
    // Forced past the rules, the abort reaches the reset from whatever state the machine is in,
    // through the group's error list where the state's own list has no entry for it.
    TKSMEvent cancel{kTKSMForced, kTKSMAbort, 0, 0};
    return TKStateMachineDispatch(machine, kTKSMAbort, &cancel, nullptr, nullptr, kTKSMForced) == 1;
}

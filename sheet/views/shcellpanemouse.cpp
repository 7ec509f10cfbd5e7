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

SHcCellPaneMouse* Machine(TKSMContext* ctx) { return static_cast<SHcCellPaneMouse*>(ctx->machine); }
TKEventRecord* EventOf(TKSMContext* ctx) { return static_cast<TKEventRecord*>(ctx->record); }

uint32_t Classify(TKSMContext* ctx, uintptr_t)
{
    ctx->value = SHClassifyCellPress(Machine(ctx), EventOf(ctx), ctx->value);
    return 1;
}

// --- Actions ---

uint16_t Reset(TKSMContext* ctx, TKcStateMachine*, uintptr_t mode, uintptr_t*)
{
    return SHCellPaneMouseReset(Machine(ctx), uint32_t(mode));
}
uint16_t Press(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneMousePress(Machine(ctx), EventOf(ctx));
}
uint16_t Extend(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneMouseExtend(Machine(ctx));
}
uint16_t Release(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneMouseRelease(Machine(ctx));
}
uint16_t DoubleClick(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneMouseDoubleClick(Machine(ctx), EventOf(ctx));
}
uint16_t Region(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneMouseRegion(Machine(ctx));
}
uint16_t DividerStart(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneDividerStart(Machine(ctx));
}
uint16_t DividerMove(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneDividerMove(Machine(ctx), EventOf(ctx));
}
uint16_t DividerEnd(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneDividerEnd(Machine(ctx), EventOf(ctx));
}
uint16_t ContextMenu(TKSMContext* ctx, TKcStateMachine*, uintptr_t, uintptr_t*)
{
    return SHCellPaneMouseContextMenu(Machine(ctx));
}

// --- The tables ---

constexpr TKSMRule kRules0[] = {
    {0, kTKEventMouseDown, kSHMousePress, Classify, 0},
    {0, kTKEventMouseMove, kSHMouseMove, Classify, 0},
    {0, kTKEventMouseUp, kSHMouseRelease, Classify, 0},
    {0, kTKEventDoubleClick, kSHMouseDoubleClick, Classify, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

constexpr TKSMRule kRules2[] = {
    {0, kTKEventMouseDown, kSHMouseOnDivider, nullptr, 0},
    {0, kTKEventMouseMove, kSHMouseMove, nullptr, 0},
    {0, kTKEventMouseUp, kSHMouseRelease, nullptr, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

constexpr TKSMTransition To(int32_t event, uint16_t next, TKSMAction action = nullptr, uint16_t flags = 0)
{
    return {uint16_t(flags | kTKSMWholeTarget), event, next, action, 0};
}
constexpr uint16_t kAgain = kTKSMAgain;
constexpr uint16_t kIdle = kSHMouseIdle;

// Every group's state 0: the start and error list (the error event resets, back to 0.1).
constexpr TKSMTransition kStart0[] = {To(kTKSMStart, kIdle), To(kTKSMAbort, kIdle, Reset),
                                      To(kTKSMAny, kIdle)};
constexpr TKSMTransition kErrors[] = {To(kTKSMAbort, kIdle, Reset)};
constexpr TKSMTransition kIdleList[] = {
    To(kSHMousePress, kSHMousePressed, Press, kTKSMActionFlags),
    To(kSHMouseOnDivider, kSHMouseDividerStart, nullptr, kAgain),
    To(kSHMouseDoubleClick, kSHMouseDoubleClicked, nullptr, kAgain),
    To(kSHMouseRegion, kIdle, Region),
    To(kSHMouseSecondary, kIdle, ContextMenu),
};
constexpr TKSMTransition kPressedList[] = {
    To(kSHMousePress, kSHMouseSelecting, Extend),
    To(kSHMouseMove, kSHMouseSelecting, Extend),
    To(kSHMouseRelease, kSHMouseSelecting, Extend, kAgain),
};
constexpr TKSMTransition kSelectingList[] = {
    To(kSHMouseMove, kSHMouseSelectingMore, Extend),
    To(kSHMouseRelease, kIdle, Release),
};
constexpr TKSMTransition kSelectingMoreList[] = {
    To(kSHMouseMove, kSHMouseSelectingMore, Extend),
    To(kSHMouseRelease, kIdle, Release),
};
constexpr TKSMTransition kDoubleClickedList[] = {To(kSHMouseDoubleClick, kIdle, DoubleClick)};
constexpr TKSMTransition kDividerStartList[] = {To(kSHMouseOnDivider, kSHMouseDividerMoving, DividerStart)};
constexpr TKSMTransition kDividerMovingList[] = {
    To(kSHMouseMove, kSHMouseDividerMoving, DividerMove),
    To(kSHMouseRelease, kIdle, DividerEnd),
};

template <size_t N>
constexpr TKSMList ListOf(const TKSMTransition (&transitions)[N])
{
    return {uint16_t(N), transitions};
}
constexpr TKSMList kStates0[] = {
    ListOf(kStart0),        ListOf(kIdleList),          ListOf(kPressedList),
    ListOf(kSelectingList), ListOf(kSelectingMoreList), ListOf(kDoubleClickedList)};
constexpr TKSMList kStatesErrors[] = {ListOf(kErrors)};
constexpr TKSMList kStates2[] = {ListOf(kErrors), ListOf(kDividerStartList), ListOf(kDividerMovingList)};
// Groups 1 (dragging a range) and 3 (foreign drops) are entered by no transition yet: the press
// classifier finds no selection border or fill handle, and nothing is dragged in.
constexpr TKSMGroup kGroups[] = {
    {0, uint16_t(std::size(kRules0)), kRules0, 0, kStates0, &kStates0[0]},
    {0, 0, nullptr, 0, kStatesErrors, &kStatesErrors[0]},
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
    if (TKGetCaptureWindow() == pane) TKSetCaptureWindow(nullptr);
}

int32_t SHClassifyCellPress(SHcCellPaneMouse* m, TKEventRecord* e, int32_t mapped)
{
    if (mapped == kSHMouseMove && m->current == kSHMouseIdle) return mapped;  // nothing takes it
    SHcCellPane* pane = m->pane;
    int32_t x = 0, y = 0;
    TKEventGetPoint(e, &x, &y);
    SHPaneCalcLayout(pane);
    m->inside = SHPaneHitTest(pane, x, y, &m->hitColumn, &m->hitRow, true);
    m->keyboardMode = (e->eventFlags & kKeyboardExtend) != 0;
    if (mapped == kSHMousePress && (e->mouse.buttons & kTKButtonRight)) return kSHMouseSecondary;
    if (mapped == kSHMousePress && m->current == kSHMouseIdle) {
        m->dividerKind = SHCellPaneDividerAt(m, e);
        if (m->dividerKind) return kSHMouseOnDivider;
    }
    if (mapped == kSHMouseDoubleClick && (e->modifiers & kTKModAlt)) return kSHMouseRegion;
    return mapped;
}

SHWorksheetViewBase* SHCellPaneHostView(SHcCellPane* pane)
{
    SHWorksheetViewBase* view = SHWorksheetViewOf(dynamic_cast<TKcWindow*>(pane->owner));
    if (!view) return nullptr;
    SHWorksheetViewBase* host = SHWorksheetViewOf(SHViewHostView(view));
    return host ? host : view;
}

uint32_t SHcCellPane::OnMouseDown(TKEventRecord* event)
{
    if (auto* view = dynamic_cast<TKcWindow*>(owner)) TKSetFocus(view, 0);
    return SHcPane::OnMouseDown(event);
}

uint32_t SHcCellPane::OnNotice(TKEventRecord* event)
{
    if (!machine || !(event->eventFlags & kNoticeCancelFlag) || event->notice.value != kNoticeCancelKind)
        return SHcPane::OnNotice(event);
    TKSMEvent cancel{kTKSMForced, kTKSMAbort, 0, 0};
    return TKStateMachineDispatch(machine, kTKSMAbort, &cancel, nullptr, nullptr, kTKSMForced) == 1;
}

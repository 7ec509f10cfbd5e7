// The heading panes' mouse machine: its constant tables, the hit test that finds the line and
// border under the pointer and sets the cursor, and the selection of whole columns, rows or
// the sheet by pressing and dragging.
#include "sheet/views/shheadingmouse.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shrangeshape.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtool.h"

#include <algorithm>
#include <iterator>

namespace {

// Cursors of the tool's table.
enum : size_t {
    // The values are indexes into SHCursorTable(), so they must stay in step with the order of
    // that table.
    kCursorArrow = 0,
    kCursorColumnBorder = 1,
    kCursorRowBorder = 2,
    kCursorUnhideColumn = 9,
    kCursorUnhideRow = 10,
    kCursorPendingMode = 12,
};

SHcHeadingMachine* Machine(TKSMContext* ctx) { return static_cast<SHcHeadingMachine*>(ctx->machine); }
TKEventRecord* EventOf(TKSMContext* ctx) { return static_cast<TKEventRecord*>(ctx->record); }
bool Columns(const SHcHeadingPane* pane) { return pane->kind == kSHHeadingColumns; }
bool Rows(const SHcHeadingPane* pane) { return pane->kind == kSHHeadingRows; }

// The event's point in the pane's units.
void PointOf(TKEventRecord* e, int32_t* x, int32_t* y) { TKEventGetPoint(e, x, y); }

// A missing list or a line without an entry gives 0, which Hidden and Unhidable read as an
// ordinary visible line.
uint32_t DimFlags(SHDimensionList* list, SHcMVDS* ws, uint32_t index)
{
    const SHDimEntry* entry = list ? list->EntryAt(ws->CurrentSheet(), index) : nullptr;
    return entry ? entry->flags : 0;
}
bool Hidden(uint32_t flags) { return flags & kSHDimAnyHidden; }
// A line hidden by an outline does not pass, even if it is hidden in its own right as well.
bool Unhidable(uint32_t flags) { return (flags & kSHDimHidden) && !(flags & kSHDimOutlineHidden); }

// The border test along one axis: the hit line becomes the line whose far border the point is
// on; unhide when that line is hidden but may be shown.
bool BorderTest(SHcHeadingMachine* m, SHcMVDS* ws, bool columns, int32_t nearSide, int32_t farSide)
{
    SHcHeadingPane* pane = m->pane;
    SHDimensionList* list = columns ? ws->columnList : ws->rowList;
    const int32_t reach = columns ? kSHColumnBorderReach : kSHRowBorderReach;
    // A reference into the machine: moving it changes the line that the later selection, resize or
    // fit works on.
    uint32_t& hit = columns ? m->hitColumn : m->hitRow;
    const uint32_t limit = columns ? pane->columnLimit : pane->rowLimit;
    const uint32_t firstVisible = columns ? pane->firstColumn : pane->firstRow;
    const uint32_t sheetFirst = columns ? ws->ownRange.firstColumn : ws->ownRange.firstRow;
    const bool allVisible = list && list->showHidden;
    // Both ends of the reach count. The test against limit keeps the step to the next line from
    // running past the pane's last one.
    if (farSide >= -reach && farSide <= reach) {
        if (farSide < 0 && hit < limit) {
            ++hit;
            m->unhide = Unhidable(DimFlags(list, ws, hit));
        }
        return true;
    }
    // Too far from the near border, or no earlier line in the sheet that could own that border.
    if (nearSide > reach || hit < firstVisible || hit <= sheetFirst) return false;
    while (hit > sheetFirst) {
        --hit;
        const uint32_t flags = DimFlags(list, ws, hit);
        // A visible line must lie within the scrolled view to count, while an unhidable one also
        // counts directly before the first visible line. With showHidden set, hidden lines are on
        // screen and count like visible ones.
        if (hit >= firstVisible && (!Hidden(flags) || allVisible)) return true;
        if (Unhidable(flags)) {
            m->unhide = 1;
            return true;
        }
        if (hit < firstVisible) break;
    }
    return false;
}

void SetCursor(SHcHeadingPane* pane, size_t entry) { TKWindowSetCursor(pane, SHCursorTable()[entry]); }

// The selection: a block of the current sheet made the active range and highlighted; a block
// being added with Ctrl is only highlighted until the release adds it.
void Select(SHcHeadingMachine* m, SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t c1, uint32_t r1,
            uint32_t c2, uint32_t r2)
{
    const uint16_t sheet = uint16_t(ws->CurrentSheet());
    // Low corner, then high corner, each as column, row, sheet. Sorting lets a drag run backwards:
    // anchor 7 and hit 4 give columns 4 to 7.
    const uint16_t extent[6] = {uint16_t(std::min(c1, c2)), uint16_t(std::min(r1, r2)), sheet,
                                uint16_t(std::max(c1, c2)), uint16_t(std::max(r1, r2)), sheet};
    if (m->command == kTKCmdSelectAdd) {
        if (view) SHTableMoveHighlight(view, 1, extent[0], extent[1], extent[3], extent[4]);
        // Kept as first column, first row, last column, last row; EndSelection passes them to
        // SHSelectionAdd in this order.
        m->added = {extent[0], extent[1], extent[3], extent[4]};
        return;
    }
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    // The machine holds one reference to the range in made. The old range is released after the
    // new one has become the active view, so the reference is not dropped while that range is
    // still the active one.
    range->AddRef(0);
    TKSetActiveView(range);
    if (m->made) m->made->Release(0);
    m->made = range;
    if (view) SHTableMoveHighlight(view, 1, extent[0], extent[1], extent[3], extent[4]);
    // The edit consoles and the menu states follow the new selection.
    if (SheetToolBase* tool = SHGetSheetTool()) tool->PostNotice(kSHNoticeConsoleRefresh, 0);
}

// The whole band from the anchor line to the hit line (the whole sheet in the corner box).
void SelectBands(SHcHeadingMachine* m, SHWorksheetViewBase* view, SHcMVDS* ws)
{
    // One direction runs from anchor to hit, the other over the sheet's whole own range: anchor
    // column 3 and hit column 6 select columns 3 to 6 in full height. The anchor may lie after the
    // hit, since Select sorts the ends.
    SHcHeadingPane* pane = m->pane;
    const SHCellRange& own = ws->ownRange;
    if (Columns(pane))
        Select(m, view, ws, m->anchorColumn, own.firstRow, m->hitColumn, own.lastRow);
    else if (Rows(pane))
        Select(m, view, ws, own.firstColumn, m->anchorRow, own.lastColumn, m->hitRow);
    else
        Select(m, view, ws, own.firstColumn, own.firstRow, own.lastColumn, own.lastRow);
}

// The member of a selection of several ranges that holds the hit line as whole bands of the
// pane's kind, searched from the last member back; false for none.
bool BandMemberAt(SHcHeadingMachine* m, SHcMVDS* ws, uint32_t* index)
{
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    if (!members || !SHPaneInSelection(m->pane, m->hitColumn, m->hitRow)) return false;
    // For the corner box this is 0, so the state test below passes for any member with a range,
    // and the cell test alone decides.
    const uint32_t whole = Columns(m->pane) ? kSHStateWholeColumns : Rows(m->pane) ? kSHStateWholeRows : 0;
    // The index is signed so that the loop can end below 0; with no members it starts at -1 and
    // does not run.
    for (int32_t i = members->Count() - 1; i >= 0; --i) {
        TDcRange* member = SHRangeOf(members->At(i));
        if (!member || (SHGetRangeState(member) & whole) != whole) continue;
        // A whole column is tested by its cell in the sheet's first row, a whole row by its cell
        // in the first column, because the hit gives a position in the pane's own direction.
        const uint32_t c = Rows(m->pane) ? ws->ownRange.firstColumn : m->hitColumn;
        const uint32_t r = Columns(m->pane) ? ws->ownRange.firstRow : m->hitRow;
        if (!SHRangeContains(member, uint16_t(ws->CurrentSheet()), uint16_t(c), uint16_t(r))) continue;
        *index = uint32_t(i);
        return true;
    }
    return false;
}

// The cell pointer to the first visible cell of the hit band.
void PointerToBand(SHcHeadingMachine* m, SHcMVDS* ws)
{
    SHcHeadingPane* pane = m->pane;
    uint32_t c = Rows(pane)      ? ws->ownRange.firstColumn
                 : Columns(pane) ? m->hitColumn
                                 : ws->ownRange.firstColumn;
    uint32_t r = Columns(pane) ? ws->ownRange.firstRow : Rows(pane) ? m->hitRow : ws->ownRange.firstRow;
    // Snapping may change both c and r, so it comes before the two calls that must name the same
    // cell.
    SHSnapToVisibleCell(ws, &c, &r);
    SHNotifyViewsCell(ws, c, r, 1, 1);
    SHSetCursorCell(ws, c, r);
}

// --- Classifiers ---

uint32_t ClassifySelect(TKSMContext* ctx, uintptr_t)
{
    // The hit test does more than name the class: it also stores the hit line, unhide, drag and
    // the cursor, which the actions and the resize group then rely on.
    ctx->value = SHHeadingHitTest(Machine(ctx), EventOf(ctx));
    return 1;
}

// No hit test is made here, so hitColumn and hitRow keep the line found at the press and a resize
// stays with that line however far the pointer moves.
uint32_t ClassifyResize(TKSMContext* ctx, uintptr_t)
{
    TKEventRecord* e = EventOf(ctx);
    switch (e->kind) {
    case kTKEventMouseDown:
        // The press was already found to be on a border by the select group, which passes the same
        // event on, so it needs no second test.
        ctx->value = kSHHeadPressBorder;
        break;
    case kTKEventMouseMove:
        ctx->value = kSHHeadMove;
        break;
    case kTKEventMouseUp:
        ctx->value = kSHHeadRelease;
        break;
    default:  // a double click: the feedback goes before the fit
        SHHeadingCancelResize(Machine(ctx));
        ctx->value =
            (e->modifiers & kTKModShift) && Columns(Machine(ctx)->pane) ? kSHHeadFitShift : kSHHeadFit;
        break;
    }
    return 1;
}

// --- Actions ---

uint16_t Reset(SHcHeadingMachine* m)
{
    // Runs on an abort in either group, so it undoes both a resize under way and a selection drag.
    // A range already made active stays selected.
    SHHeadingCancelResize(m);
    if (SHWorksheetViewBase* view = SHHeadingView(m->pane)) SHSetTrackingFlag(view, 0);
    // The capture may by now belong to another window, which must keep it.
    if (TKGetCaptureWindow() == m->pane) TKSetCaptureWindow(nullptr);
    m->target = nullptr;
    m->command = m->unchanged = m->unhide = m->drag = 0;
    return 1;
}

uint16_t StartSelection(SHcHeadingMachine* m, TKEventRecord* e)
{
    SHcHeadingPane* pane = m->pane;
    SHcMVDS* ws = pane->Worksheet();
    SHWorksheetViewBase* view = SHHeadingView(pane);
    if (!ws || !ws->hasOwnRange) return 1;
    // With the capture, moves and the release reach this pane even when the pointer has left it,
    // so a drag can go on past its edges and is still ended.
    TKSetCaptureWindow(pane);
    if (view) SHSetTrackingFlag(view, 1);
    const uint16_t mods = e->modifiers;
    // Shift needs a cell pointer to extend from, Ctrl a view and an active range to add to. If
    // these are lacking the press counts as a plain one; with both keys held, adding wins.
    const bool extend = (mods & kTKModShift) && ws->hasCellPointer;
    const bool add = (mods & kTKModCtrl) && view && SHGetActiveRange(ws, true);
    m->command = add ? kTKCmdSelectAdd : extend ? kSHMethodReshape : kTKCmdSelect;
    // BandMemberAt also stores the member's index in rangeIndex, which EndSelection needs to take
    // that member out.
    if (add && BandMemberAt(m, ws, &m->rangeIndex)) {
        // A band already selected is not added again; the release takes it out.
        m->command = kTKCmdSelectDrop;
        return 1;
    }
    // Adding keeps the blocks selected so far; any other press first ends a selection of several,
    // before the new band is selected.
    if (add) {
        SHSelectionBeginAdd(view, ws);
    } else if (view) {
        SHSelectionEndMultiple(view, ws);
    }
    if (extend && !add) {
        // The cell pointer stays where it is and serves as the anchor: with the pointer in column
        // 2, a Shift press on column 5 selects columns 2 to 5.
        m->anchorColumn = ws->cellPointer.firstColumn;
        m->anchorRow = ws->cellPointer.firstRow;
    } else {
        m->anchorColumn = m->hitColumn;
        m->anchorRow = m->hitRow;
        PointerToBand(m, ws);
        // The band added grows from the cell pointer's cell; the blocks before it stay.
        if (add) {
            const SHCellRange& at = ws->cellPointer;
            SHSelectionMarkHighlight(ws, at.firstColumn, at.firstRow, at.firstColumn, at.firstRow);
        }
    }
    // Records the line now selected, so that ExtendSelection can tell a move within the same line
    // from a move to another.
    m->currentColumn = m->hitColumn;
    m->currentRow = m->hitRow;
    SelectBands(m, view, ws);
    return 1;
}

// Serves moves and also the release after a press. It does nothing without a running command, for
// a band to be dropped, or in the corner box, where the whole sheet is already selected.
uint16_t ExtendSelection(SHcHeadingMachine* m)
{
    SHcHeadingPane* pane = m->pane;
    SHcMVDS* ws = pane->Worksheet();
    if (!ws || !ws->hasOwnRange || !m->command || m->command == kTKCmdSelectDrop ||
        m->pane->kind == kSHHeadingCorner)
        return 1;
    // Both tests are needed: the hit must be the same as at the last event and also be the line
    // last selected. This spares a new range and a redraw for moves within one line.
    if (m->unchanged && m->hitColumn == m->currentColumn && m->hitRow == m->currentRow) return 1;
    // The view scrolls in the pane's own direction; the other one is given its present first line
    // so that it stays put.
    if (Columns(pane))
        SHFitVisibleRange(pane, m->hitColumn, pane->firstRow);
    else
        SHFitVisibleRange(pane, pane->firstColumn, m->hitRow);
    m->currentColumn = m->hitColumn;
    m->currentRow = m->hitRow;
    SelectBands(m, SHHeadingView(pane), ws);
    return 1;
}

uint16_t EndSelection(SHcHeadingMachine* m)
{
    if (TKGetCaptureWindow() == m->pane) TKSetCaptureWindow(nullptr);
    m->target = nullptr;
    SHWorksheetViewBase* view = SHHeadingView(m->pane);
    if (view) SHSetTrackingFlag(view, 0);
    SHcMVDS* ws = m->pane->Worksheet();
    // command still tells how the press began, so it is read here and cleared at the end. A plain
    // or extended selection needs nothing more, as Select has already made it active.
    if (view && ws && m->command == kTKCmdSelectAdd) {
        SHSelectionAdd(view, ws, m->added[0], m->added[1], m->added[2], m->added[3]);
    } else if (view && ws && m->command == kTKCmdSelectDrop) {
        // The member must be made current first, because the removal works on the current one.
        SHSelectionMakeCurrent(view, ws, m->rangeIndex);
        SHSelectionRemoveCurrent(view, ws);
    }
    // From here on SHHeadingHitTest treats moves as free ones again and looks for borders.
    m->command = 0;
    return 1;
}

// A right press: a selection that is not whole bands of the pane's kind holding the hit line
// gives way to the hit band, then the worksheet's context menu for the selection's shape.
uint16_t ContextMenu(SHcHeadingMachine* m)
{
    SHcHeadingPane* pane = m->pane;
    SHcMVDS* ws = pane->Worksheet();
    if (!ws || !ws->hasOwnRange) return 1;
    const uint32_t kind = Columns(pane) ? kSHShapeColumns : Rows(pane) ? kSHShapeRows : kSHShapeSheet;
    uint32_t word = SHRangeShapeFlags(ws, m->hitColumn, m->hitRow, 0, nullptr);
    // The present selection is kept if it has the pane's shape and holds the hit line, so a right
    // press inside three selected columns brings up the menu for all three.
    if (!(word & kind) || !(word & kSHShapeHasCell)) {
        m->anchorColumn = m->hitColumn;
        m->anchorRow = m->hitRow;
        SelectBands(m, SHHeadingView(pane), ws);
        word = kind;
    }
    SHShowContextMenu(ws, word, false);
    return 1;
}

// --- The tables ---

constexpr TKSMRule kSelectRules[] = {
    {0, kTKEventMouseDown, kTKSMNotHandled, ClassifySelect, 0},
    {0, kTKEventMouseUp, kTKSMNotHandled, ClassifySelect, 0},
    {0, kTKEventMouseMove, kTKSMNotHandled, ClassifySelect, 0},
    {0, kTKEventDoubleClick, kTKSMNotHandled, ClassifySelect, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};
constexpr TKSMRule kResizeRules[] = {
    {0, kTKEventMouseDown, kTKSMNotHandled, ClassifyResize, 0},
    {0, kTKEventMouseMove, kTKSMNotHandled, ClassifyResize, 0},
    {0, kTKEventMouseUp, kTKSMNotHandled, ClassifyResize, 0},
    {0, kTKEventDoubleClick, kTKSMNotHandled, ClassifyResize, 0},
    {0, kTKSMAny, kTKSMNotHandled, nullptr, 0},
};

// With this flag the target is a full state including its group, as needed to cross between
// selecting and resizing; without it the target is the low byte within the present group.
constexpr uint16_t kWhole = kTKSMWholeTarget;
constexpr TKSMTransition Do(int32_t cls, uint16_t next, TKSMAction action, uint16_t flags = 0)
{
    return {flags, cls, next, action, 0};
}
constexpr uint16_t kIdle = kSHHeadIdle & 0xFF, kPressed = kSHHeadPressed & 0xFF;
constexpr uint16_t kDragging = kSHHeadDragging & 0xFF, kDraggingOn = kSHHeadDraggingOn & 0xFF;
constexpr uint16_t kArmed = kSHHeadArmed & 0xFF, kResizing = kSHHeadResizing & 0xFF;

constexpr TKSMTransition kSelectStart[] = {
    Do(kTKSMStart, kIdle, nullptr),
    Do(kTKSMAbort, kSHHeadIdle, TKSMActionOf<Reset>, kWhole),
    Do(kTKSMAny, kIdle, nullptr),
};
// A border press crosses to the resize group with the same event: ClassifySelect gives
// kSHHeadPressBorder, the state becomes kSHHeadArmed, ClassifyResize gives the same class again,
// and the armed list then calls SHHeadingStartResize. Free moves fall to the last entry, so they
// change nothing but the cursor and what the hit test stores.
constexpr TKSMTransition kIdleList[] = {
    Do(kSHHeadPressCell, kPressed, TKSMActionOf<StartSelection>, kTKSMActionFlags),
    Do(kSHHeadPressBorder, kSHHeadArmed, nullptr, kWhole | kTKSMAgain | kTKSMSameEvent),
    Do(kSHHeadFit, kIdle, TKSMActionOf<SHHeadingFit>),
    Do(kSHHeadFitShift, kIdle, TKSMActionOf<SHHeadingFit>),
    Do(kSHHeadRightPress, kIdle, TKSMActionOf<ContextMenu>),
    Do(kTKSMAny, kIdle, nullptr),
};
// A release straight after the press is handled twice: ExtendSelection takes in its position, then
// the same event runs again in the dragging state, where EndSelection finishes.
constexpr TKSMTransition kPressedList[] = {
    Do(kSHHeadPressCell, kDragging, TKSMActionOf<ExtendSelection>),
    Do(kSHHeadMove, kDragging, TKSMActionOf<ExtendSelection>),
    Do(kSHHeadRelease, kDragging, TKSMActionOf<ExtendSelection>, kTKSMAgain | kTKSMSameEvent),
    Do(kTKSMAny, kPressed, nullptr),
};
constexpr TKSMTransition kDraggingList[] = {
    Do(kSHHeadMove, kDraggingOn, TKSMActionOf<ExtendSelection>),
    Do(kSHHeadRelease, kIdle, TKSMActionOf<EndSelection>),
    Do(kTKSMAny, kDragging, nullptr),
};
constexpr TKSMTransition kDraggingOnList[] = {
    Do(kSHHeadMove, kDraggingOn, TKSMActionOf<ExtendSelection>),
    Do(kSHHeadRelease, kIdle, TKSMActionOf<EndSelection>),
    Do(kTKSMAny, kDraggingOn, nullptr),
};
constexpr TKSMTransition kResizeStart[] = {
    Do(kTKSMAbort, kSHHeadIdle, TKSMActionOf<Reset>, kWhole),
    Do(kTKSMAny, kArmed, nullptr),
};
// A release before any move cancels, so a mere click on a border changes no size. Leaving for idle
// needs kWhole because idle belongs to the other group.
constexpr TKSMTransition kArmedList[] = {
    Do(kSHHeadPressBorder, kArmed, TKSMActionOf<SHHeadingStartResize>),
    Do(kSHHeadMove, kResizing, TKSMActionOf<SHHeadingTrackResize>),
    Do(kSHHeadRelease, kSHHeadIdle, TKSMActionOf<SHHeadingCancelResize>, kWhole),
    Do(kSHHeadFit, kSHHeadIdle, TKSMActionOf<SHHeadingFit>, kWhole),
    Do(kSHHeadFitShift, kArmed, TKSMActionOf<SHHeadingFit>),
    Do(kTKSMAny, kArmed, nullptr),
};
// Reached by a move, so here the release carries the new size out through SHHeadingEndResize
// instead of cancelling.
constexpr TKSMTransition kResizingList[] = {
    Do(kSHHeadMove, kResizing, TKSMActionOf<SHHeadingTrackResize>),
    Do(kSHHeadRelease, kSHHeadIdle, TKSMActionOf<SHHeadingEndResize>, kWhole),
    Do(kSHHeadFit, kSHHeadIdle, TKSMActionOf<SHHeadingFit>, kWhole),
    Do(kSHHeadFitShift, kArmed, TKSMActionOf<SHHeadingFit>),
    Do(kTKSMAny, kResizing, nullptr),
};
// The length comes from the array's type, so a transition added to a list is counted without
// further change.
template <size_t N>
constexpr TKSMList ListOf(const TKSMTransition (&transitions)[N])
{
    return {uint16_t(N), transitions};
}
constexpr TKSMList kSelectStates[] = {ListOf(kSelectStart), ListOf(kIdleList), ListOf(kPressedList),
                                      ListOf(kDraggingList), ListOf(kDraggingOnList)};
constexpr TKSMList kResizeStates[] = {ListOf(kResizeStart), ListOf(kArmedList), ListOf(kResizingList)};
// The order gives the group numbers: selecting is 0, resizing 1. They must match the high bytes of
// the states used with kWhole.
constexpr TKSMGroup kGroups[] = {
    {0, uint16_t(std::size(kSelectRules)), kSelectRules, 0, kSelectStates, &kSelectStates[0]},
    {0, uint16_t(std::size(kResizeRules)), kResizeRules, 0, kResizeStates, &kResizeStates[0]},
};

}  // namespace

SHcHeadingMachine::SHcHeadingMachine(SHcHeadingPane* headingPane)
    : TKcStateMachine(uint16_t(std::size(kGroups)), kGroups, kTKModeNotNew), pane(headingPane)
{
    // The machine runs from construction on; the pane is set in the initializer list before this
    // start.
    TKStateMachineStart(this, 0, 0, 0);
}

SHcHeadingMachine::~SHcHeadingMachine()
{
    // A range that is still the active view is taken out of that place before the machine gives up
    // its reference.
    if (made) {
        if (TKGetActiveView() == made) TKSetActiveView(nullptr);
        made->Release(0);
    }
}

// Found through the pane's parent; the callers here test the result for null before using it.
SHWorksheetViewBase* SHHeadingView(SHcHeadingPane* pane) { return SHWorksheetViewOf(pane->parent); }

int32_t SHHeadingHitTest(SHcHeadingMachine* m, TKEventRecord* e)
{
    SHcHeadingPane* pane = m->pane;
    SHcMVDS* ws = pane->Worksheet();
    int32_t x = 0, y = 0;
    PointOf(e, &x, &y);
    TKcAppl* app = TKGetApp();
    const bool pending = app && (app->flags & kTKApplPendingMode);
    // The right button is served apart and returns before target, drag, unhide and the cursor are
    // touched. Its moves and releases are not handled.
    if (e->mouse.buttons & kTKButtonRight) {
        if (e->kind != kTKEventMouseDown) return kTKSMNotHandled;
        if (pending) TKAppEndPendingMode(app);
        if (!SHPaneHitTest(pane, x, y, &m->hitColumn, &m->hitRow, false)) return kTKSMNotHandled;
        if (ws) SHSnapToVisibleCell(ws, &m->hitColumn, &m->hitRow);
        return kSHHeadRightPress;
    }
    SHPaneCalcLayout(pane);
    m->target = pane;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // A non-zero command means that a selection begun by a press is still under way. A new press
    // or double click is always tested afresh.
    const bool pressed = e->kind != kTKEventMouseDown && e->kind != kTKEventDoubleClick && m->command;
    if (pressed) {
        // While a selection is dragged the point steps on past the pane's edges.
        const uint32_t c = m->hitColumn, r = m->hitRow;
        SHPaneHitTest(pane, x, y, &m->hitColumn, &m->hitRow, true);
        m->unchanged = c == m->hitColumn && r == m->hitRow;
    } else {
        SHPaneHitTestOffsets(pane, x, y, &m->hitColumn, &m->hitRow, &left, &top, &right, &bottom);
    }
    bool border = false;
    m->unhide = 0;
    SHWorksheetViewBase* view = SHHeadingView(pane);
    const bool tracking = view && view->tracking;
    // Borders are not looked for during a drag, in a read-only document, in the corner box or
    // while the view tracks. The following and cell kinds pass neither test below and so never
    // show a border.
    if (!pressed && ws && !SHDocumentReadOnly(ws) && pane->kind != kSHHeadingCorner && !tracking) {
        if (Columns(pane)) border = BorderTest(m, ws, true, left, right);
        if (Rows(pane)) border = BorderTest(m, ws, false, top, bottom);
    }
    if (!border || tracking) {
        m->drag = 1;
        SetCursor(pane, pending ? kCursorPendingMode : kCursorArrow);
    } else {
        m->drag = 0;
        const bool columns = Columns(pane);
        SetCursor(pane, m->unhide ? (columns ? kCursorUnhideColumn : kCursorUnhideRow)
                                  : (columns ? kCursorColumnBorder : kCursorRowBorder));
    }
    switch (e->kind) {
    case kTKEventMouseDown:
        return border ? kSHHeadPressBorder : kSHHeadPressCell;
    case kTKEventDoubleClick:
        // This class has no entry of its own in the idle list, so such a double click starts no
        // fit.
        if (pane->kind == kSHHeadingCorner || !border) return kSHHeadDoubleClick;
        return (e->modifiers & kTKModShift) && Columns(pane) ? kSHHeadFitShift : kSHHeadFit;
    case kTKEventMouseUp:
        return kSHHeadRelease;
    default:
        return kSHHeadMove;
    }
}

// *first and *last are meaningful only when the result is true, since holds writes them before it
// tests a block.
bool SHHeadingSelectedBand(SHcHeadingPane* pane, uint32_t line, uint32_t* first, uint32_t* last)
{
    SHcMVDS* ws = pane->Worksheet();
    if (!ws || !ws->hasOwnRange) return false;
    const SHCellRange& own = ws->ownRange;
    const bool columns = Columns(pane);
    auto holds = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const uint32_t c1 = std::min(a, c), c2 = std::max(a, c), r1 = std::min(b, d), r2 = std::max(b, d);
        const bool whole =
            columns ? r1 == own.firstRow && r2 == own.lastRow : c1 == own.firstColumn && c2 == own.lastColumn;
        *first = columns ? c1 : r1;
        *last = columns ? c2 : r2;
        return whole && line >= *first && line <= *last;
    };
    // Every block of a selection of several, else the active range.
    uint32_t a = 0, b = 0, c = 0, d = 0;
    for (uint32_t i = 0; SHSelectionBlock(ws, i, &a, &b, &c, &d); ++i)
        if (holds(a, b, c, d)) return true;
    // Also reached when there are several blocks but none holds the line.
    TDcRange* range = SHGetActiveRange(ws, true);
    if (!range) return false;
    uint16_t e[6] = {};
    SHGetRangeExtentEx(range, e);
    // The extent has the same layout as in Select, so e[2] is the sheet; a range on another sheet
    // does not mark a band here.
    return e[2] == ws->CurrentSheet() && holds(e[0], e[1], e[3], e[4]);
}

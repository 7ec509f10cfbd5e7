// The worksheet view's cell-pointer moves and selection commands: the keyboard machine's
// commands by class, the moves of the cell pointer and of the selection's far corner on the
// worksheet, the moved cell or selection made the active range (and told to an entry that
// points at cells), whole bands, and the start of in-cell editing.
#include "sheet/views/shmoves.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwpointing.h"
#include "framework/windows/tkwtabbar.h"
#include "framework/windows/tkwview.h"
#include "platform/win32/w32message.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentry.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shsheetview.h"
#include "sheet/views/shtracking.h"

#include <algorithm>

namespace {

constexpr uint16_t kLockBits = 0x3C;  // bits 2 to 5
constexpr uint16_t kOtherModifiers = uint16_t(~(kTKModShift | kLockBits));

// A block of the current sheet: first and last column and row.
struct Block {
    uint32_t c1, r1, c2, r2;
};

// The worksheet's movement code for a class (End before an arrow: the end of the block), or
// false for a class the worksheet does not move by.
bool MoveCode(int32_t moveClass, bool toEnd, uint32_t* code)
{
    switch (moveClass) {
    case kSHKeyLeft:
    case kSHKeyRight:
    case kSHKeyUp:
    case kSHKeyDown:
        *code = toEnd ? kSHMoveEndLeft + uint32_t(moveClass) : uint32_t(moveClass);
        return true;
    case kSHKeyHome:
        *code = kSHMoveHome;
        return true;
    case kSHKeyFileHome:
        *code = kSHMoveFirstSheet;
        return true;
    case kSHKeyScreenLeft:
    case kSHKeyScreenRight:
    case kSHKeyScreenUp:
    case kSHKeyScreenDown:
        *code = uint32_t(moveClass);  // the page codes share the screen classes' numbers
        return true;
    case kSHKeyFileEnd:
        *code = kSHMoveEndOfFile;
        return true;
    default:
        return false;
    }
}

// The selection the worksheet shows: the active range of its document when the cell pointer
// lies in it, else the cell pointer's cell.
Block SelectionOf(SHcMVDS* ws)
{
    const uint32_t pc = ws->cellPointer.firstColumn, pr = ws->cellPointer.firstRow;
    if (TDcRange* range = SHGetActiveRange(ws, true)) {
        uint16_t e[6] = {};
        SHGetRangeExtentEx(range, e);
        const Block b{std::min(e[0], e[3]), std::min(e[1], e[4]), std::max(e[0], e[3]), std::max(e[1], e[4])};
        if (e[2] == ws->CurrentSheet() && pc >= b.c1 && pc <= b.c2 && pr >= b.r1 && pr <= b.r2) return b;
    }
    return {pc, pr, pc, pr};
}

// The block becomes the active range (the machine holds it) and the view's highlight; an
// entry that points at cells takes it as its reference.
void Select(SHcKeyboardMachine* m, SHWorksheetViewBase* view, SHcMVDS* ws, const Block& b)
{
    const uint16_t sheet = uint16_t(ws->CurrentSheet());
    const uint16_t extent[6] = {uint16_t(b.c1), uint16_t(b.r1), sheet, uint16_t(b.c2), uint16_t(b.r2), sheet};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    SHItemSetPointingMark(range, false);
    range->AddRef(0);
    m->SetMadeRange(range);
    SHTableMoveHighlight(view, 1, b.c1, b.r1, b.c2, b.r2);
    TKPointingFrame* frame = TKAppPointingFrame();
    if (frame && frame->pointer) {
        auto* controller = static_cast<SHcEntryController*>(const_cast<void*>(frame->pointer));
        controller->part.OnNotice(kTKEventActivated);
    }
}

// A move that ends on another sheet of the book (Ctrl+Home from a later sheet): that sheet's
// worksheet takes the cell pointer, and the frame turns to its page as a press on its tab
// does. False when the sheet has no worksheet or no frame turns to it.
bool MoveToOtherSheet(SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t sheet, uint32_t c, uint32_t r)
{
    SHcMVDS* target = SHWorksheetOfSheet(ws->doc, sheet);
    if (!target || !target->hasCellPointer || !target->owner) return false;
    SHSetCursorCell(target, c, r);
    SHNotifyViewsCell(target, c, r, 1, 1);
    TKTabEventData page{target->owner, 0, {}, 0, 0, nullptr};
    TKEventRecord notice(kTKEventNotice);
    TKNoticeFill(view, &notice, view, kTKTabNoticeValue, kTKTabPressed, reinterpret_cast<uintptr_t>(&page));
    return TKWindowNotifyOwner(view, &notice) != 0;
}

// The worksheet pages by what the pane the keys move in shows: that pane's size, in the
// worksheet's units, goes into the view's bounds.
void FollowPane(SHWorksheetViewBase* view, SHcMVDS* ws)
{
    SHcPane* pane = view->focus;
    if (!pane || ws->view != &view->moveBounds) return;
    int32_t width = 0, height = 0;
    pane->GetSize(&width, &height);
    const WGLHCTX own = SHWorksheetContext(ws);
    const int32_t row = view->StdRowIn(pane->context), column = view->StdColumnIn(pane->context);
    view->moveBounds.paneHeight = row > 0 ? int32_t(int64_t(height) * SHDefaultRowHeight(ws, own) / row) : 0;
    view->moveBounds.paneWidth = column > 0 ? int32_t(int64_t(width) * SHMapStdUnit(ws, own) / column) : 0;
}

// The cell pointer moved to a cell of the current sheet shown: in the view's focus pane
// (scrolled to it) and in every view of the worksheet; the sheet no longer counts as scrolled.
void ShowPointer(SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t c, uint32_t r)
{
    SHMarkScrolled(ws, false);
    if (view && view->focus) SHPaneSetCellPointer(view->focus, c, r, true);
    SHNotifyViewsCell(ws, c, r, 1, 1);
}

// The worksheet view of a view data, or null.
SHWorksheetViewBase* ViewOfData(TKcObject* object)
{
    auto* data = dynamic_cast<TKcViewData*>(object);
    if (!data) return nullptr;
    for (TKcViewPart* part : data->parts)
        if (SHWorksheetViewBase* view = SHWorksheetViewOf(TKCastTo<TKcObject>(part, kTKcWindowId)))
            return view;
    return nullptr;
}

// A page move from the cell pointer to {column, row} takes the panes that follow the keys in the
// worksheet's views along by the lines the pointer moves, so the pointer keeps its place in each
// instead of landing on a pane's partly shown edge; panes synchronised with the one the keys
// move in stay with it.
void PageAlong(SHcMVDS* ws, uint32_t code, uint32_t column, uint32_t row)
{
    if (code < kSHMovePageLeft || code > kSHMovePageDown) return;
    const bool rows = code >= kSHMovePageUp;
    const int64_t moved =
        rows ? int64_t(row) - ws->cellPointer.firstRow : int64_t(column) - ws->cellPointer.firstColumn;
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next) {
        SHWorksheetViewBase* view = ViewOfData(static_cast<TKcObject*>(l->object));
        SHcPane* pane = view ? view->focus : nullptr;
        if (!pane) continue;
        uint32_t c = pane->firstColumn, r = pane->firstRow;
        uint32_t& first = rows ? r : c;
        const uint32_t home = rows ? pane->homeRow : pane->homeColumn;
        const uint32_t limit = std::max(home, rows ? pane->rowLimit : pane->columnLimit);
        first = uint32_t(std::clamp<int64_t>(int64_t(first) + moved, home, limit));
        SHPaneSnapToShown(pane, &c, &r);
        if (c != pane->firstColumn || r != pane->firstRow) pane->RequestScrollTo(c, r);
    }
}

// A held key's step, made on the worksheet directly (the key's release makes the whole move a
// command): the cell pointer moved by the code count times and shown; the steps made.
uint32_t MovePointer(SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t code, uint32_t count)
{
    if (!ws->hasCellPointer) return 0;
    uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow, s = ws->CurrentSheet();
    FollowPane(view, ws);
    const uint32_t made = count - SHMoveCell(ws, &c, &r, &s, code, count);
    if (made == 0 || s != ws->CurrentSheet()) return 0;
    PageAlong(ws, code, c, r);
    SHSetCursorCell(ws, c, r);
    ShowPointer(view, ws, c, r);
    return made;
}

// The view that shows a command's move: the source's, else the worksheet's active view, else
// the first view of the worksheet that is a worksheet view.
SHWorksheetViewBase* ShowingView(SHcMVDS* ws, TKcObject* source)
{
    if (SHWorksheetViewBase* view = ViewOfData(source)) return view;
    if (SHWorksheetViewBase* view = SHWorksheetViewOf(ws->activeView)) return view;
    for (TKListLink* l = ws->views.First(); l != &ws->views.sentinel; l = l->next)
        if (SHWorksheetViewBase* view = ViewOfData(static_cast<TKcObject*>(l->object))) return view;
    return nullptr;
}

// Moves the selection's far corner (the cell pointer stays as its anchor); the steps made.
uint32_t Extend(SHcKeyboardMachine* m, SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t code, uint32_t count)
{
    if (!ws->hasCellPointer) return 0;
    const uint32_t pc = ws->cellPointer.firstColumn, pr = ws->cellPointer.firstRow;
    const Block b = SelectionOf(ws);
    uint32_t c = pc == b.c1 ? b.c2 : b.c1, r = pr == b.r1 ? b.r2 : b.r1, s = ws->CurrentSheet();
    FollowPane(view, ws);
    const uint32_t made = count - SHMoveCell(ws, &c, &r, &s, code, count);
    if (made == 0 || s != ws->CurrentSheet()) return 0;
    Select(m, view, ws, {std::min(pc, c), std::min(pr, r), std::max(pc, c), std::max(pr, r)});
    if (view->focus) SHFitVisibleRange(view->focus, c, r);
    return made;
}

bool Shifted(const SHcKeyboardMachine* m) { return m->keyModifiers & kTKModShift; }

// Shift extends the selection, except on Tab and Enter, whose Shift moves backwards.
bool Extends(const SHcKeyboardMachine* m)
{
    return Shifted(m) && m->keyCode != VK_TAB && m->keyCode != VK_RETURN;
}

// The command a held key's steps make, chosen at its first step: the origin scrolls under
// Scroll Lock (a single step, not to the end of a block), Shift reshapes the selection, else
// the cell pointer moves.
uint32_t RepeatCommand(const SHcKeyboardMachine* m)
{
    if (!Shifted(m) && (m->keyModifiers & kTKModScrollLock) && !m->repeat.toEnd) return kSHCmdMoveOrigin;
    return Extends(m) ? kSHMethodReshape : kSHCmdMoveCellPointer;
}

// A move made at once: the selection extended with Shift, else the cell pointer moved by the
// command and made the selection; a refused one beeps.
uint32_t MoveAtOnce(SHcKeyboardMachine* m, SHWorksheetViewBase* view, SHcMVDS* ws, uint32_t code)
{
    if (Extends(m)) {
        if (Extend(m, view, ws, code, 1) == 0) TKBeep();
        return kSHKeyStayReady;
    }
    const uint32_t sheet = ws->CurrentSheet();
    if (ws->hasCellPointer) {
        uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow, s = sheet;
        FollowPane(view, ws);
        if (SHMoveCell(ws, &c, &r, &s, code, 1) == 0 && s == sheet) PageAlong(ws, code, c, r);
    }
    if (SHExecuteMove(view, kSHCmdMoveCellPointer, code, 1) == 0) TKBeep();
    // A move onto another sheet leaves this one's selection: that sheet's view shows its own.
    if (ws->CurrentSheet() != sheet || !ws->hasCellPointer) return kSHKeyStayReady;
    const uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow;
    Select(m, view, ws, {c, r, c, r});
    return kSHKeyStayReady;
}

// A held key's steps made again as one command from where the key was pressed: the cell
// pointer (or the panes' origin) goes back there unrecorded, and the command moves it by the
// steps made, so undo and the recorder see the whole move once.
void ReplayHeldMove(SHWorksheetViewBase* view, SHcMVDS* ws, const SHKeyRepeat& repeat)
{
    if (repeat.steps == 0) return;
    if (repeat.command == kSHCmdMoveCellPointer) {
        const uint32_t s = ws->CurrentSheet();
        const SHCellRange start{repeat.startColumn, repeat.startRow, s,
                                repeat.startColumn, repeat.startRow, s};
        ws->SetCellPointer(&start, 0);
    } else if (repeat.command == kSHCmdMoveOrigin) {
        view->ScrollPanesTo(repeat.startColumn, repeat.startRow, true);
    } else {
        return;
    }
    SHExecuteMove(view, repeat.command, repeat.code, repeat.steps);
}

constexpr uint32_t kTransientStep = 0x404;  // moves join a transient undo step, not one of their own

}  // namespace

uint32_t SHExecuteMove(SHWorksheetViewBase* view, uint32_t command, uint32_t code, uint32_t count)
{
    SHcMVDS* ws = view->worksheet;
    if (!ws || (count == 0 && command != kSHCmdSetOrigin)) return 0;  // a line is any number
    FollowPane(view, ws);
    TKValue args[2], result;
    for (TKValue* v : {&args[0], &args[1], &result}) TKValueInitRecord(v);
    TKValueSet(&args[0], code, kTKValLong);
    TKValueSet(&args[1], count, kTKValLong);
    uint32_t answer = 0;
    const TKCaught caught = TKCatch([&] {
        TKExecuteCommand(ws, &result, command, args, 2, kTransientStep,
                         reinterpret_cast<uintptr_t>(view->ViewData()));
        answer = (result.flags & kTKValEmpty) ? 0 : uint32_t(result.payload);
    });
    for (TKValue* v : {&args[0], &args[1], &result}) TKValueClear(v);
    return caught ? 0 : answer;
}

uint32_t SHViewShowMove(SHcMVDS* ws, TKcObject* source, const SHViewMove& move)
{
    SHWorksheetViewBase* view = ShowingView(ws, source);
    switch (move.command) {
    case kSHCmdMoveCellPointer:
        if (move.sheet != ws->CurrentSheet())
            return view && MoveToOtherSheet(view, ws, move.sheet, move.column, move.row) ? move.count : 0;
        ShowPointer(view, ws, move.column, move.row);
        return move.count;
    case kSHCmdMoveOrigin:
        return view && SHMoveOrigin(view, int32_t(move.code), move.count) ? 1 : 0;
    case kSHCmdSetOrigin:
        if (view) SHSetOrigin(view, move.code == kSHOriginColumns, move.count);
        return view ? 1 : 0;
    default:
        return 0;
    }
}

SHWorksheetViewBase* SHKeyHostView(SHWorksheetViewBase* view)
{
    SHWorksheetViewBase* host = SHWorksheetViewOf(SHViewHostView(view));
    return host ? host : view;
}

void SHSelectCellPointer(SHcKeyboardMachine* m)
{
    SHWorksheetViewBase* view = SHKeyHostView(m->view);
    SHcMVDS* ws = view->worksheet;
    if (!ws || !ws->hasCellPointer) return;
    const uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow;
    Select(m, view, ws, {c, r, c, r});
}

uint32_t SHQueueCellPointerMove(SHcKeyboardMachine* m, int32_t moveClass, TKEventRecord*)
{
    SHWorksheetViewBase* view = SHKeyHostView(m->view);
    SHcMVDS* ws = view->worksheet;
    if (!ws || !ws->hasCellPointer) return kTKErrNotSupported;
    const bool toEnd = m->endPending != 0;
    m->endPending = 0;
    if (moveClass == kSHKeyEnd) {
        m->endPending = 1;
        return kSHKeyStayReady;
    }
    if (moveClass == kSHKeyEndTracking) {
        // Escape: the selection collapses to the cell pointer.
        if (TKcAppl* app = TKGetApp()) TKAppEndPendingMode(app);
        const uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow;
        Select(m, view, ws, {c, r, c, r});
        return kSHKeyStayReady;
    }
    uint32_t code = 0;
    if (!MoveCode(moveClass, toEnd, &code)) return kTKErrNotSupported;
    if (m->keyModifiers & kOtherModifiers) return kTKErrNotSupported;
    const bool held =
        moveClass <= kSHKeyDown || (moveClass >= kSHKeyScreenLeft && moveClass <= kSHKeyScreenDown);
    if (!held) return MoveAtOnce(m, view, ws, code);
    m->repeat.steps = 0;
    m->repeat.toEnd = toEnd;
    m->repeat.command = 0;
    return 0;  // the repeat group makes the move with the same event
}

uint32_t SHRepeatCellPointerMove(SHcKeyboardMachine* m, int32_t moveClass, TKEventRecord*)
{
    SHWorksheetViewBase* view = SHKeyHostView(m->view);
    SHcMVDS* ws = view->worksheet;
    uint32_t code = 0;
    if (!ws || (m->keyModifiers & kOtherModifiers) || !MoveCode(moveClass, m->repeat.toEnd, &code)) return 0;
    if (m->repeat.command == 0) {
        // The first step: where the whole move starts, for the command made on release.
        m->repeat.command = RepeatCommand(m);
        m->repeat.code = code;
        const bool origin = m->repeat.command == kSHCmdMoveOrigin && view->primary;
        m->repeat.startColumn = origin ? view->primary->firstColumn : ws->cellPointer.firstColumn;
        m->repeat.startRow = origin ? view->primary->firstRow : ws->cellPointer.firstRow;
    }
    uint32_t made = 0;
    const bool plain = !(m->keyModifiers & ~kLockBits);
    if (m->repeat.command == kSHCmdMoveCellPointer && plain && !m->repeat.hiddenIn &&
        SHPaneEdgeScroll(view, moveClass, m->repeat.toEnd))
        m->repeat.hiddenIn = view;
    if (m->repeat.command == kSHCmdMoveOrigin)
        made = SHMoveOrigin(view, moveClass, 1) ? 1 : 0;
    else
        made = m->repeat.command == kSHMethodReshape ? Extend(m, view, ws, code, 1)
                                                     : MovePointer(view, ws, code, 1);
    if (made == 0) TKBeep();
    m->repeat.steps += made;
    return 0;
}

uint32_t SHFinishCellPointerMove(SHcKeyboardMachine* m)
{
    SHWorksheetViewBase* view = SHKeyHostView(m->view);
    SHcMVDS* ws = view->worksheet;
    const SHKeyRepeat held = m->repeat;
    const uint32_t command = held.command;
    m->repeat.steps = 0;
    m->repeat.toEnd = 0;
    m->repeat.command = 0;  // the repeat is over before the selection is told
    if (ws && (command != kSHCmdMoveCellPointer || ws->hasCellPointer)) ReplayHeldMove(view, ws, held);
    if (ws && ws->hasCellPointer && command == kSHCmdMoveCellPointer) {
        const uint32_t c = ws->cellPointer.firstColumn, r = ws->cellPointer.firstRow;
        Select(m, view, ws, {c, r, c, r});
    }
    SHShowHiddenCursor(m);
    return 0;
}

uint32_t SHSelectWholeBands(SHcKeyboardMachine* m, int32_t bandsClass)
{
    SHWorksheetViewBase* view = SHKeyHostView(m->view);
    SHcMVDS* ws = view->worksheet;
    if (!ws || !ws->hasCellPointer || !ws->hasOwnRange) return kTKErrNotSupported;
    const SHCellRange& own = ws->ownRange;
    Block b = SelectionOf(ws);
    const bool columns = b.r1 == own.firstRow && b.r2 == own.lastRow;
    const bool rows = b.c1 == own.firstColumn && b.c2 == own.lastColumn;
    if ((columns && rows) || (bandsClass == kSHKeyWholeColumns && columns) ||
        (bandsClass == kSHKeyWholeRows && rows))
        return kTKErrNotSupported;
    if (bandsClass != kSHKeyWholeRows) b.r1 = own.firstRow, b.r2 = own.lastRow;
    if (bandsClass != kSHKeyWholeColumns) b.c1 = own.firstColumn, b.c2 = own.lastColumn;
    Select(m, view, ws, b);
    return 0;
}

uint32_t SHAnchorDot(SHcKeyboardMachine* m)
{
    SHWorksheetViewBase* view = SHKeyHostView(m->view);
    SHcMVDS* ws = view->worksheet;
    if (!ws || !ws->hasCellPointer) return kTKErrNotSupported;
    const Block b = SelectionOf(ws);
    if (b.c1 == b.c2 && b.r1 == b.r2) return 0;
    // The corners in turn, clockwise from the top left; the selection stays.
    const uint32_t pc = ws->cellPointer.firstColumn, pr = ws->cellPointer.firstRow;
    const bool left = pc == b.c1, top = pr == b.r1;
    uint32_t c = top == left ? (left ? b.c2 : b.c1) : pc, r = top == left ? pr : (top ? b.r2 : b.r1);
    if (b.c1 == b.c2 || b.r1 == b.r2) c = left ? b.c2 : b.c1, r = top ? b.r2 : b.r1;  // a line: its other end
    SHSetCursorCell(ws, c, r);
    if (view->focus) SHPaneSetCellPointer(view->focus, c, r, true);
    SHNotifyViewsCell(ws, c, r, 1, 1);
    Select(m, view, ws, b);
    return 0;
}

uint32_t SHStartCellEdit(SHWorksheetViewBase* view, TKEventRecord* event)
{
    auto* pane = dynamic_cast<SHcCellPane*>(view->focus);
    if (!pane || view->dragNotice) return kTKErrNotSupported;
    return SHCellPaneBeginEdit(pane, event, 0);
}

uint32_t SHKeyboardCommand(SHcKeyboardMachine* m, SHKeyCommand command, int32_t eventClass,
                           TKEventRecord* event)
{
    if (command != SHKeyCommand::QueueMove && command != SHKeyCommand::RepeatMove) m->endPending = 0;
    switch (command) {
    case SHKeyCommand::QueueMove:
        return SHQueueCellPointerMove(m, eventClass, event);
    case SHKeyCommand::RepeatMove:
        return SHRepeatCellPointerMove(m, eventClass, event);
    case SHKeyCommand::FinishMove:
        return SHFinishCellPointerMove(m);
    case SHKeyCommand::WholeBands:
        return SHSelectWholeBands(m, eventClass);
    case SHKeyCommand::StartCellEdit:
        return SHStartCellEdit(m->view, event);
    case SHKeyCommand::EndTracking:
        return SHEndTracking(m, eventClass);
    case SHKeyCommand::ScrollBar:
        return SHScrollBarAction(m, eventClass, event);
    case SHKeyCommand::TrackingMove:
        return SHTrackingMove(m, eventClass);
    case SHKeyCommand::AnchorDot:
        return SHAnchorDot(m);
    case SHKeyCommand::ClearSelection:
        return SHClearSelection(eventClass);
    case SHKeyCommand::ClassicMenu:
        return SHClassicMenu(m->view);
    case SHKeyCommand::RunKeyMacro:
        return SHRunKeyMacro(m);
    case SHKeyCommand::AsianChar:
        return SHAsianCharCommand();
    case SHKeyCommand::PointRange:
        return SHPointRange(m->view);
    default:
        // ":" (the anchor fixed) and Shift+F3 (the last entry recalled) are not served yet.
        return kTKErrNotSupported;
    }
}

void SHShowHiddenCursor(SHcKeyboardMachine* m)
{
    if (!m->repeat.hiddenIn) return;
    SHViewShowCursorInPanes(m->repeat.hiddenIn, true);
    m->repeat.hiddenIn = nullptr;
}

// The workbook's command part: each command found by its slot and run on the view of the
// calling item; the insertion, page-walking and pane commands.
#include "book/bkcommands.h"

#include "book/bkdocument.h"
#include "book/bkmenustates.h"
#include "book/bktabs.h"

#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkrename.h"
#include "book/bksplit.h"
#include "book/bkview.h"
#include "book/bkwindow.h"
#include "cellengine/ceitemgroup.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"
#include "shell/vrddocumentlist.h"
#include "shell/vrdframeworktool.h"

#include <algorithm>

namespace {

// Runs the workbook's commands and view properties. Invoke first finds the view that the calling
// item belongs to, then either reads or writes a property on it or picks a command by slot.
// Arguments go through Number, which fills in a default for those left out, and commands that
// yield a page, window or content hand it back through SetObjectResult. Most of the work is done
// by page, split and group functions elsewhere; the insertion checks, the walk across documents
// and the pane cycle are worked out here.
constexpr uint32_t kFirstSlot = 5;
constexpr uint32_t kRead = 16;

// The argument record i of the call, or null when the call has fewer.
TKValue* Arg(const TKMemberCall& call, uint32_t i) { return i < call.count ? &call.args[i] : nullptr; }

// An argument can be present in the call and still be marked empty or missing; both count as not
// given, so the caller's default applies.
bool Given(const TKValue* arg) { return arg && !(arg->flags & (kTKValEmpty | kTKValMissing)); }

int32_t Number(const TKMemberCall& call, uint32_t i, int32_t absent)
{
    const TKValue* arg = Arg(call, i);
    return Given(arg) ? TKValueLong(arg) : absent;
}

// The old value is cleared even for a null object, so a command that found nothing leaves an empty
// result and not a stale one.
void SetObjectResult(TKMemberCall& call, TKcObject* object)
{
    if (!call.value) return;
    TKValueClear(call.value);
    if (object) TKValueSet(call.value, reinterpret_cast<uintptr_t>(object), kTKValObject);
}

// Climbs from the item's window through its parents until a window's view belongs to this
// workbook. The Book() test matters because a window of another workbook also leads to a book
// view, and the climb must pass over it.
BKcViewDSet* ViewOfWindow(BKcMViewDSet* book, TKcObject* item)
{
    for (auto* window = TKCastTo<TKcWindow>(item, kTKcWindowId); window; window = window->parent) {
        auto* view = TKCastTo<TKcView>(window, kTKcViewId);
        TKcViewData* data = view && view->viewPart ? view->viewPart->owner : nullptr;
        auto* bookView = TKCastTo<BKcViewDSet>(data, kBKcViewDSetId);
        if (bookView && bookView->Book() == book) return bookView;
    }
    return nullptr;
}

// Switches the view to the page unless it shows it already; a hidden page is refused.
void GoToPage(BKcViewDSet* view, BKcPage* page, uint32_t reason)
{
    if (!view || !page || page == BookGetCurrentSheet(view)) return;
    // No return follows the report, so refusing a hidden page relies on TKReportError not coming
    // back.
    if (page->flags & kBKPageHidden) TKReportError(kBKErrSheetHidden, nullptr, nullptr, nullptr, 0, 0);
    BKSwitchPage(view, page, reason, kTKUndoMode);
}

// An empty workbook gives null; without the test, pageCount - 1 would wrap round to a huge index.
BKcPage* LastPage(BKcMViewDSet* book)
{
    return book->pageCount ? BKGetPageEntry(book, uint16_t(book->pageCount - 1)) : nullptr;
}

// Slot 6: the worksheet insertion through the workbook's own command, so that it is one call
// of the dispatcher with its undo step and its listeners.
void NewSheetPages(BKcMViewDSet* book, TKMemberCall& call)
{
    TKArgRecord args[5];
    for (TKArgRecord& a : args) TKValueInitRecord(&a);
    TKValueSet(&args[0], kSHcMVDSId, kTKValId);
    TKValueSet(&args[1], uint16_t(Number(call, 0, kBKAfter)), kTKValShort);
    TKValueSet(&args[2], uint16_t(Number(call, 1, 1)), kTKValShort);
    TKValueSet(&args[3], Number(call, 2, 1) ? 1 : 0, kTKValBool);
    TKValue result;
    TKValueInitRecord(&result);
    // A failure is held back until the argument records are cleared, then thrown on with its code;
    // thrown directly it would skip that clean-up.
    TKCaught caught = TKCatch(
        [&] { TKExecuteCommand(book, &result, kBKCmdInsertPages, args, 4, kTKCallQuiet, call.argument); });
    for (TKArgRecord& a : args) TKValueClear(&a);
    if (caught) {
        TKValueClear(&result);
        TKThrow(caught.code);
    }
    SetObjectResult(call,
                    result.type == kTKValObject ? reinterpret_cast<TKcObject*>(result.payload) : nullptr);
    TKValueClear(&result);
}

}  // namespace

// Tries the nearest answer first: the group that holds the item, the item as a view itself, then
// the windows around it. The current view is the fallback and may be null, so commands have to
// test for it.
BKcViewDSet* BKCommandView(BKcMViewDSet* book, TKcObject* item)
{
    if (item) {
        TKcObject* group = CEFindGroupOfItem(book, item);
        if (auto* view = TKCastTo<BKcViewDSet>(group, kBKcViewDSetId)) return view;
        if (auto* view = TKCastTo<BKcViewDSet>(item, kBKcViewDSetId); view && view->Book() == book)
            return view;
        if (BKcViewDSet* view = ViewOfWindow(book, item)) return view;
    }
    return book->currentView;
}

BKcPage* BKCmdInsertPages(BKcMViewDSet* book, BKcViewDSet* view, TKClassId contentClass, uint32_t mode,
                          uint32_t count, bool activate, TKValue* countArg)
{
    auto refuse = [&](uint32_t code) {
        if (countArg) countArg->flags |= kTKValOutOfRange;
        TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    };
    // The checks come before any page is made, so a refused call leaves the workbook as it was.
    // With 250 pages a count of 6 still fits, while 7 would make 257 and is refused.
    if (mode < kBKBefore || mode > kBKAtEnd) TKReportError(kTKErrOutOfBounds, "256", "259", nullptr, 0, 0);
    if (count == 0) refuse(kBKErrZeroCount);
    if (book->pageCount + count > kBKMaxPages) refuse(kBKErrTooManyPages);
    BKcPage* anchor = view ? BookGetCurrentSheet(view) : nullptr;
    return BKInsertPages(book, contentClass ? contentClass : kSHcMVDSId, mode, anchor, view, count, activate);
}

BKcMViewDSet* BKAdjacentWorkbook(BKcMViewDSet* book, uint32_t direction)
{
    VRDcCNVardle* doc = book ? BKWorkbookDocument(book) : nullptr;
    VRDcDocumentList* list = doc ? VRDDocumentListOf(TKGetApp()) : nullptr;
    TKcObject* other = list ? (direction == 1 ? list->NextDocument(doc) : list->PrevDocument(doc)) : nullptr;
    auto* otherDoc = TKCastTo<VRDcCNVardle>(other, kVRDcCNVardleId);
    return otherDoc ? BKDocumentWorkbook(otherDoc) : nullptr;
}

// For a count of 5 with two visible pages left here, the first pass takes 2, selecting the next
// document's first visible page makes 3, and the second pass is asked for the remaining 2. The
// result is below count when no further page was found.
uint32_t BKScrollPagesAcross(BKcMViewDSet* book, BKcViewDSet* view, uint32_t direction, uint32_t count)
{
    uint32_t taken = 0;
    while (view && taken < count) {
        taken += BKScrollPages(view, direction, kBKMsgSwitch, count - taken);
        if (taken >= count) break;
        // The end of the workbook: the walk goes on in the next (or previous) open document.
        BKcMViewDSet* next = BKAdjacentWorkbook(book, direction);
        BKcViewDSet* nextView = next ? next->currentView : nullptr;
        BKcPage* page = nextView
                            ? (direction == 1 ? BKFirstVisiblePage(nextView) : BKLastVisiblePage(nextView))
                            : nullptr;
        if (!page) break;
        TKExecuteCommand(BKWorkbookDocument(next), nullptr, kTKCmdGoto, nullptr, 0, 0, 0);
        TKExecuteCommand(page, nullptr, kTKCmdPageSelect, nullptr, 0, 0, 0);
        ++taken;
        book = next;
        // The view is read again because the two commands above may have changed which one is
        // current.
        view = next->currentView;
    }
    return taken;
}

TKcWindow* BKNextPaneWindow(BKcViewDSet* view)
{
    if (!view->paneSlots[0]) return nullptr;
    // The order in which panes take the focus. From pane 3, at place 2, the steps try panes 2, 0,
    // 1 and last 3 itself, so a lone open pane gets its own window back. The search for the place
    // ends only if currentPane is one of 0 to 3.
    static constexpr uint8_t kCycle[kBKPaneCount] = {0, 1, 3, 2};
    uint8_t at = 0;
    while (kCycle[at] != view->currentPane) ++at;
    for (uint8_t step = 1; step <= kBKPaneCount; ++step) {
        const uint8_t pane = kCycle[(at + step) % kBKPaneCount];
        if (view->paneSlots[pane] && view->shown[pane]) return view->shown[pane]->paneWindow;
    }
    return nullptr;
}

void BKcBookCommands::Invoke(TKMemberCall& call)
{
    auto* item = reinterpret_cast<TKcObject*>(call.argument);
    BKcViewDSet* view = BKCommandView(book, item);
    if (call.reason != kTKCallCommand) {
        // Page lists are answered from the workbook, so they need no view; a call that is not a
        // read leaves them unchanged.
        if (BKIsPageList(call.id)) {
            if (call.reason == kTKCallGet) BKPageList(book, call.id, call.value);
            return;
        }
        if (view) BKViewProperty(view, call.value, call.id, call.reason == kTKCallGet ? kRead : 0);
        return;
    }
    // The low byte of the id is the method number, counted from slot 5: method 0 is InsertPages in
    // case 5, and method 3, ShowHiddenPages, is case 8.
    switch ((call.id & 0xFF) + kFirstSlot) {
    case 5: {
        const bool activate = Number(call, 3, 1) != 0;
        BKcPage* first =
            BKCmdInsertPages(book, view, TKClassId(Number(call, 0, 0)), uint32_t(Number(call, 1, 0)),
                             uint32_t(Number(call, 2, 1)), activate, Arg(call, 2));
        SetObjectResult(call, first);
        break;
    }
    case 6:
        NewSheetPages(book, call);
        break;
    case 8:
        BKShowHiddenPages(book);
        break;
    case 9:
        // Without arguments the group comes from the page selection; otherwise the three numbers
        // are first, last and anchor.
        if (call.count == 0)
            BKGroupSelectedPages(book);
        else
            BKGroupPages(book, Number(call, 0, 0), Number(call, 1, 0), Number(call, 2, 0));
        break;
    case 10:
        BKUngroupPages(book);
        // BKUngroupPages does not send this notice itself, whereas BKGroupPages does, so only this
        // case adds it.
        VRDNotifyPropertyChanged(0);
        break;
    case 11:
    case 12:
        // A negative count is cut to 0 before the cast; as an unsigned number, -1 would ask for
        // over four billion steps.
        BKScrollPagesAcross(book, view, call.id == kBKCmdNextPageAcross ? 1 : 2,
                            uint32_t(std::max(Number(call, 0, 1), 0)));
        break;
    case 13:
    case 14:
        if (view) BKScrollPages(view, call.id == kBKCmdNextPage ? 1 : 2, kBKMsgScrollBack, 1);
        break;
    case 15:
        if (TKcWindow* window = view ? BKNextPaneWindow(view) : nullptr) TKSetFocus(window, 0);
        break;
    case 16:
        GoToPage(view, BKGetPageEntry(book, 0), kBKMsgSwitch);
        break;
    case 17:
        GoToPage(view, LastPage(book), kBKMsgSwitch);
        break;
    case 18:
        // Slots 18 and 19 go to the same pages as 16 and 17 and differ only in the reason handed
        // to the page switch.
        GoToPage(view, BKGetPageEntry(book, 0), kBKMsgScrollBack);
        break;
    case 19:
        GoToPage(view, LastPage(book), kBKMsgScrollBack);
        break;
    case 20:
        SetObjectResult(call, BKCmdNewWindow(book));
        break;
    case 21:
        if (!view) break;
        BKSetSplitMode(view, kBKSplitNone, nullptr, 0, false);
        BKUpdateSplitMenu(book, view);
        break;
    case 23:
        if (view) BKSelectPane(view, uint32_t(Number(call, 0, 0)));
        break;
    case 28:
        SetObjectResult(call, BKFindContentOfClass(book, TKClassId(Number(call, 0, 0))));
        break;
    case 29:
        BKRevealHiddenPages(book, Number(call, 0, 0) != 0);
        break;
    case 30:
        BKRenameCurrentPage(view);
        break;
    default:  // slots 7 and 22 do nothing
        break;
    }
}

// The book window's notice slot: the tab bars' notices (press, extend, toggle, context menu,
// press on an edge, rename) and the child windows' (a child that takes the focus, a key the tab
// bar hands on), each turned into its page or book command.
#include "book/bktabs.h"

#include "book/bkbook.h"
#include "book/bkcommands.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkrename.h"
#include "book/bkselection.h"
#include "book/bksplit.h"
#include "book/bkview.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwmenu.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwtabbar.h"
#include "framework/windows/tkwview.h"

namespace {

constexpr uint16_t kNoticeChild = 1;
constexpr uint32_t kChildKey = 1;
constexpr uint32_t kChildFocus = 4;
constexpr uint32_t kPartQuery = 1, kSplitterMoved = 2;  // the ornament notices' class bits

BKcPage* PageOf(TKcObject* object) { return TKCastTo<BKcPage>(object, kBKcPageId); }

// The main frame's blocked state, in which the tab bar neither drags nor renames.
bool Blocked()
{
    TKWindowApp* app = TKGetWindowApp();
    return app && (app->flags & kTKAppModal);
}

// The pane whose frame holds the tab bar, or -1.
int32_t PaneOfBar(BKViewWindow* window, TKcTabMgr* bar)
{
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane)
        if (bar && BKViewTabBar(window, pane) == bar) return pane;
    return -1;
}

void MakeBarPaneCurrent(BKViewWindow* window, TKcTabMgr* bar)
{
    const int32_t pane = PaneOfBar(window, bar);
    if (pane >= 0) BKViewSetActivePane(window->View(), window->panes[pane], window);
}

// The page selection that is the frame's active view holds the page.
bool SelectionHolds(BKcPage* page)
{
    BKPageSelection* selection = BKActivePageSelection();
    for (int32_t i = 0; selection && i < selection->MemberCount(); ++i)
        if (selection->Member(i) == page) return true;
    return false;
}

// The command has a variant for the count and the target serves it.
bool Served(TKcObject* target, uint32_t id, uint32_t count)
{
    TKQuietSection quiet;
    return !TKCatch([&] { TKLookupCommand(id, count); }) && target->QueryIface(id & ~0x1FFu);
}

// Runs the command on the target with the window as its source (with one short argument when
// given). The view framework's selection commands are not served by every target: a command
// that nothing serves does nothing.
void Run(TKcObject* target, BKViewWindow* window, uint32_t id, const int32_t* argument = nullptr)
{
    const uint32_t count = argument ? 1 : 0;
    if (!Served(target, id, count)) return;
    TKValue arg;
    TKValueInitRecord(&arg);
    if (argument) TKValueSet(&arg, uint32_t(*argument), kTKValShort);
    TKCaught caught = TKCatch(
        [&] { TKExecuteCommand(target, nullptr, id, &arg, count, 0, reinterpret_cast<uintptr_t>(window)); });
    TKValueClear(&arg);
    if (caught) TKThrow(caught.code);
}

// The chosen command: the tab bar's pane becomes current first; the page select command
// switches that pane to the page before it runs on the page.
void RunChosen(BKViewWindow* window, TKTabEventData* record, BKcPage* page, uint32_t id, bool wasCurrent,
               const int32_t* argument = nullptr)
{
    MakeBarPaneCurrent(window, record->bar);
    BKcViewDSet* view = window->View();
    if (id == kTKCmdPageSelect) BKSwitchPage(view, page, kBKMsgActivate, kTKUndoMode);
    Run(page, window, id, argument);
    BKPageSelection* selection = BKActivePageSelection();
    if (id == kTKCmdSelectDrop && wasCurrent && selection && selection->MemberCount())
        BKSwitchPage(view, selection->Member(selection->MemberCount() - 1), kBKMsgShowObject, kTKUndoMode);
}

uint32_t TabNotice(BKViewWindow* window, TKEventRecord* event)
{
    auto* record = reinterpret_cast<TKTabEventData*>(event->notice.data);
    BKcViewDSet* view = window->View();
    if (event->notice.classBit == kTKTabDragStarted) {
        MakeBarPaneCurrent(window, static_cast<TKcTabMgr*>(event->notice.sender));
        return 1;
    }
    BKcPage* page = record ? PageOf(record->page) : nullptr;
    if (!page || !view) return 0;
    const bool current = page == BookGetCurrentSheet(view);
    const bool barCurrent = PaneOfBar(window, record->bar) == int32_t(view->currentPane);
    switch (event->notice.classBit) {
    case kTKTabPressed:
        if (!current || !barCurrent)
            RunChosen(window, record, page, kTKCmdPageSelect, current);
        else if (!Blocked())
            RunChosen(window, record, page, kTKCmdSelect, current);
        break;
    case kTKTabExtend: {
        const int32_t direction = record->afterAnchor;
        RunChosen(window, record, page, kBKCmdPageSelectClick, current, &direction);
        break;
    }
    case kTKTabToggle: {
        if (Blocked()) break;
        TKcObject* active = TKAppActiveObject();
        if (active && active->QueryIface(kTKTraitPage))
            RunChosen(window, record, page, SelectionHolds(page) ? kTKCmdSelectDrop : kTKCmdSelectAdd,
                      current);
        else
            BKSwitchPage(view, page, kBKMsgShowObject, kTKUndoMode);
        break;
    }
    case kTKTabContext:
        if (Blocked()) break;
        if (!SelectionHolds(page)) {
            if (!current) Run(page, window, kTKCmdPageSelect);
            RunChosen(window, record, page, kTKCmdSelect, current);
        }
        TKShowPopupMenu(0, kBKTabMenu, 0);
        break;
    case kTKTabForeignOver:
        if (!current) RunChosen(window, record, page, kTKCmdPageSelect, current);
        break;
    case kTKTabRename:
        BKRenameStart(window, record);
        break;
    default:
        return 0;
    }
    return 1;
}

// The child directly under the book window that holds the window.
TKcWindow* PaneChild(BKViewWindow* window, TKcWindow* child)
{
    while (child && child->parent != window) child = child->parent;
    return child;
}

uint32_t ChildNotice(BKViewWindow* window, TKEventRecord* event)
{
    auto* cause = reinterpret_cast<TKEventRecord*>(event->notice.data);
    if (event->notice.classBit == kChildKey) return cause ? BKViewPageKey(window, cause) : 0;
    if (event->notice.classBit != kChildFocus || !cause || !(cause->focus.code & 1)) return 0;
    if (TKcWindow* child = PaneChild(window, event->notice.sender))
        BKViewSetActivePane(window->View(), child, window);
    return 1;
}

// A split bar dragged from a split box of a pane frame to a point of the frame: the bar moves
// there in the window's units (or a split is made or goes), in one undo step, and the panes
// are built again.
uint32_t SplitterNotice(BKViewWindow* window, TKEventRecord* event)
{
    const auto* drag = reinterpret_cast<const TKSplitterDrag*>(event->notice.data);
    BKcViewDSet* view = window->View();
    TKcWindow* frame = event->notice.sender;
    if (event->notice.classBit != kSplitterMoved || !drag || !view || !frame || frame->parent != window)
        return 0;
    const int32_t x = frame->x + drag->x, y = frame->y + drag->y;
    TKMarkScope scope;
    const bool step = !TKUndoIsSuspended();
    if (step) TKUndoBeginStep(0, kTKStepUndoable, true);
    BKSplitBarDrag(view, x, y, drag->mode);
    TKSendToParts(0, view, kBKMsgPageHideUndone, 0);
    if (step) TKUndoEndStep();
    return 1;
}

// A pane frame asks which scroll bar serves its view on a side: a neighbour's while the
// panes scroll together.
uint32_t PartQuery(BKViewWindow* window, TKEventRecord* event)
{
    auto* query = reinterpret_cast<TKPartQuery*>(event->notice.data);
    if (!query) return 0;
    query->answer = BKViewScrollPart(window, query->index, event->notice.sender);
    return query->answer ? 1 : 0;
}

}  // namespace

uint32_t BKViewOnNotice(BKViewWindow* window, TKEventRecord* event)
{
    switch (event->notice.value) {
    case kTKTabNoticeValue:
        return TabNotice(window, event);
    case kNoticeChild:
        return ChildNotice(window, event);
    case kTKNoticeOrnament:
        return event->notice.classBit == kPartQuery ? PartQuery(window, event)
                                                    : SplitterNotice(window, event);
    default:
        return 0;
    }
}

uint32_t BKViewWindow::OnNotice(TKEventRecord* event) { return BKViewOnNotice(this, event); }

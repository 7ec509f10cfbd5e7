// The workbook view window: its construction for a book view data, its deletion, the split
// questions it answers, and the events it handles or hands to the current pane.
#include "book/bkwindow.h"

#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bkpageview.h"
#include "book/bkrename.h"
#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwtop.h"
#include "platform/gfx/gfxcontext.h"

#include <cstring>

namespace {

// Binds a window to one book view data from construction to deletion. The constructor links the
// view part's messages to bookPart; both ways of removal let the pane frames go and make the page
// views forget their windows; in between, events go to the frame or view of a pane, usually the
// one at view->currentPane. View() leads from window to data and may answer null, so the handlers
// test it. BKViewWindowOf leads back through the view's parts and knows the window by this tag.
// BKViewCreateWindow settles split mode, pane flags and pane sizes, in that order, before the
// window is shown.
constexpr char kClassTag[] = "BKVw";

// The undo record of the window's undoable delete: undoing it gives the page views their
// pane windows back through a rebuild.
struct DeleteRecord {
    BKViewWindow* window;
    // The state word as it was before UndoableDelete set kTKStateClosing in it.
    uint32_t state;
};

void RestoreWindow(void* payload)
{
    const auto& r = *static_cast<DeleteRecord*>(payload);
    // State goes back before the rebuild, so that the panes are built for a window no longer
    // marked as closing. Zone 0 is the value used elsewhere in place of kTKUndoMode while undo is
    // suspended.
    r.window->state = r.state;
    if (BKcViewDSet* view = r.window->View()) BKViewBuildPanes(r.window, view, 0);
}

// The current pane's content window, when it is there to take events.
TKcWindow* CurrentPaneWindow(BKViewWindow* window)
{
    BKcViewDSet* view = window->View();
    BKcPageViewData* shown = view ? view->shown[view->currentPane] : nullptr;
    TKcWindow* target = shown ? shown->paneWindow : nullptr;
    // A hidden or closing content window counts as none: OnFocus then leaves the focus alone and
    // OnEvent1024 falls back to the base class.
    return target && target->Visible() && !target->Closing() ? target : nullptr;
}

}  // namespace

// The view must not be null, since its book is read here. The book is kept in a field because the
// destructor needs it even when View() answers null.
BKViewWindow::BKViewWindow(BKcViewDSet* view, TKcWindow* parentWindow, int32_t px, int32_t py, int32_t w,
                           int32_t h, uint16_t mode)
    : TKcView(0, parentWindow, parentWindow, nullptr, 0, px, py, w, h, view, mode | kTKModeBase),
      book(view->Book())
{
    classTag = kClassTag;
    viewPart->receiver = &bookPart;
    WGLSetStyleMgr(context, BKGetStyleManager(book));
    TKConstructed(this, mode);
}

BKViewWindow::~BKViewWindow()
{
    BKRenameHostDrop(book, this);
    // Before the frames are destroyed, so that no page view is left pointing at a window that went
    // with its frame.
    if (BKcViewDSet* view = View()) BKPaneForgetWindows(view);
    // UndoableDelete leaves these slots null, so a frame already given to undo is not destroyed a
    // second time here.
    for (TKcPaneFrame*& pane : panes) {
        if (pane) TKWindowDestroy(pane, 0);
        pane = nullptr;
    }
}

BKcViewDSet* BKViewWindow::View() const
{
    TKcViewData* data = viewPart ? viewPart->owner : nullptr;
    return TKCastTo<BKcViewDSet>(data, kBKcViewDSetId);
}

void BKViewWindow::UndoableDelete()
{
    BKRenameHostDrop(book, this);
    // Logged first, so that it runs last: by then the panes and views are back.
    if (auto* r =
            static_cast<DeleteRecord*>(TKUndoAlloc(RestoreWindow, nullptr, sizeof(DeleteRecord), true))) {
        *r = {this, state};
        TKUndoCommit();
    }
    for (TKcPaneFrame*& pane : panes) {
        if (!pane) continue;
        // The slot is saved while it still holds the frame; undo then refills it, while the
        // frame's own deletion is undone by what its UndoableDelete logged.
        TKUndoSaveWord(&pane, kTKUndoMode);
        pane->UndoableDelete();
        pane = nullptr;
    }
    if (BKcViewDSet* view = View()) {
        // Each paneWindow must be saved before BKPaneForgetWindows below, or undo would bring back
        // the cleared value. The lists are rings that end at their sentinel, and objects of
        // another class are passed over.
        for (TKcObjList* list : view->paneLists)
            for (TKListLink* l = list->First(); l != &list->sentinel; l = l->next)
                if (auto* entry = TKCastTo<BKcPageViewData>(l->object, kBKcPageViewDataId))
                    TKUndoSaveWord(&entry->paneWindow, kTKUndoMode);
        BKPaneForgetWindows(view);
    }
    TKUndoSaveWord(&state, kTKUndoMode);
    state |= kTKStateClosing;
    TKWindowShowUndoable(this, 0, kTKUndoMode);
    // The base class comes last because the steps above still reach the view data through View().
    TKcView::UndoableDelete();
}

uintptr_t BKViewWindow::AskParent40(uintptr_t mode, uintptr_t rects, uintptr_t flags, uintptr_t position,
                                    uintptr_t)
{
    return BKViewSplitRects(this, uint16_t(mode), reinterpret_cast<int32_t(*)[4]>(rects),
                            reinterpret_cast<uint32_t*>(flags), reinterpret_cast<const int32_t*>(position));
}

uintptr_t BKViewWindow::AskParent41(uintptr_t mode, uintptr_t position)
{
    // Relies on the four modes being consecutive numbers from kBKSplitNone to kBKSplitFour.
    if (mode < kBKSplitNone || mode > kBKSplitFour) return 0;
    const auto* at = reinterpret_cast<const int32_t*>(position);
    // Without a position there is nothing to test, so a known mode is accepted.
    if (mode == kBKSplitNone || !at) return 1;
    // A split lies inside the window.
    const bool across = mode == kBKSplitColumns || mode == kBKSplitFour;
    const bool down = mode == kBKSplitRows || mode == kBKSplitFour;
    // Only the axes the mode divides are tested, and a split on the edge is refused. In a window
    // 800 by 600, {400, 600} fails for four panes, as 600 is not below 600, but passes for
    // columns, which ignore the second value.
    return (!across || (at[0] > 0 && at[0] < width)) && (!down || (at[1] > 0 && at[1] < height));
}

uint32_t BKViewWindow::OnActivate(TKEventRecord* event)
{
    // The workbook's document becomes the engine's active one, and the current pane's view
    // shows its page again.
    BKcViewDSet* view = View();
    if (event->activate.active && view) {
        if (CEDocument* doc = book->folder ? book->folder->record : nullptr) CESetActiveDoc(doc);
        if (BKcPageViewData* shown = view->shown[view->currentPane]) {
            if (TKcViewData* content = shown->ContentView(0))
                TKSendToParts(0, content, kBKMsgSwitch, reinterpret_cast<uintptr_t>(shown->Page()));
        }
    }
    return TKcView::OnActivate(event);
}

uint32_t BKViewWindow::OnFrameChange(TKEventRecord* event)
{
    BKcViewDSet* view = View();
    // A move without a change of size leaves the panes as they are and answers 0.
    if (!view || !(event->frame.change & kTKChangeSized)) return 0;
    int32_t w = 0, h = 0;
    GetSize(&w, &h);
    // Fitting comes first: it may take the split away, and the build then lays out the panes that
    // remain.
    BKViewFitPanes(view, w, h);
    BKViewBuildPanes(this, view, TKUndoIsSuspended() ? 0 : kTKUndoMode);
    return 1;
}

uint32_t BKViewWindow::OnFocus(TKEventRecord* event)
{
    if (event->focus.code != kTKFocusGained) return 0;
    // Gaining focus answers 1 even when no pane window can take it.
    if (TKcWindow* target = CurrentPaneWindow(this)) TKSetFocus(target, 0);
    return 1;
}

uint32_t BKViewWindow::OnEvent1024(TKEventRecord* event)
{
    if (TKcWindow* target = CurrentPaneWindow(this)) return TKWindowDispatchEvent(target, event);
    return TKcView::OnEvent1024(event);
}

uint32_t BKViewWindow::OnPaint(TKEventRecord*)
{
    BKViewPaint(this);
    return 1;
}

uint32_t BKViewWindow::GetEventRect(TKEventRecord* event)
{
    // Panes 0..3 are named 1..4 in the request; a part code with high byte 2 names a part of
    // the pane's frame.
    const uint32_t named = event->rect.request & 0xFF;
    if (named < 1 || named > kBKPaneCount) return 0;
    TKcPaneFrame* frame = panes[named - 1];
    if (!frame) return 0;
    // Request 0x010203, for example: low byte 3 picks panes[2], the next byte 2 asks for a part,
    // and the two bits from bit 16 give part kind 1. With any other second byte the frame itself
    // answers.
    if (((event->rect.request >> 8) & 0xFF) == 2) {
        TKcWindow* part = TKFramePartFind(frame, (event->rect.request >> 16) & 3, 0, 1);
        return part ? part->GetEventRect(event) : 0;
    }
    return frame->GetEventRect(event);
}

uintptr_t BKViewWindow::BookPart::OnViewMessage(uint32_t message, uintptr_t data)
{
    return BKViewOnBookNotice(window, message, data);
}

BKViewWindow* BKViewWindowOf(BKcViewDSet* view)
{
    if (!view) return nullptr;
    for (TKcViewPart* part : view->parts) {
        auto* window = TKCastTo<TKcWindow>(part, kTKcWindowId);
        // Parts that are not windows fail the cast. Four bytes are compared, without the
        // terminator, and the static_cast below rests on no other window class using the same tag.
        if (window && std::memcmp(window->classTag, kClassTag, 4) == 0)
            return static_cast<BKViewWindow*>(window);
    }
    return nullptr;
}

BKViewWindow* BKViewCreateWindow(BKcViewDSet* view, TKcWindow* parent, int32_t x, int32_t y, int32_t width,
                                 int32_t height)
{
    auto* window = new (kTKAllocTracked, kTKGeneralPool)
        BKViewWindow(view, parent, x, y, width, height, kTKAllocTracked);
    // An in-place editing view shows one pane.
    TKcWindow* top = view->splitMode != kBKSplitNone ? TKGetTopLevelWindow(parent) : nullptr;
    if (top && top->CastTo(kBKInPlaceViewDataClass)) {
        // Saved before it is overwritten, and ahead of BKViewPaneFlags, which derives the flags
        // from the mode.
        TKUndoSaveShort(&view->splitMode, kTKUndoMode);
        view->splitMode = kBKSplitNone;
    }
    BKViewPaneFlags(view);
    // A split that does not fit may only be dropped once pane 0 has a window, which the first
    // build provides. The second pass then fits and builds without the split; the limit of two
    // keeps a fit that still answers 1 from looping.
    for (int pass = 0; pass < 2; ++pass) {
        const bool split = BKViewFitPanes(view, width, height);
        BKViewBuildPanes(window, view, kTKUndoMode);
        if (!split) break;
    }
    window->Show(1);
    return window;
}

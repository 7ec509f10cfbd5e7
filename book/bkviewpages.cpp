// A book view's current pane switched and scrolled between pages, and the walks over the
// visible pages. Switching makes the workbook's engine document the active one.
#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkview.h"
#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

namespace {

// Payload of the undo record for a switch. It holds plain pointers and takes no reference, so both
// objects must still exist when the undo runs.
struct SwitchRecord {
    BKcViewDSet* view;
    BKcPage* page;
};

// Undo of a switch: the page's window in the current pane is parked and the view told.
void RestoreSwitch(void* payload)
{
    const auto& r = *static_cast<SwitchRecord*>(payload);
    // The page view is looked up when the undo runs, in the pane that is current then, because the
    // record keeps only the page.
    BKPaneParkWindow(r.view, BKPaneFindPageView(r.view, r.page, kBKCurrentPane), 0);
    TKSendToParts(0, r.view, kBKMsgSwitchUndone, 0);
}

// Callers log before they change the pane, so this record precedes those of the pane changes. The
// payload must be filled before the commit.
void LogSwitch(BKcViewDSet* view, BKcPage* page)
{
    if (TKUndoIsSuspended()) return;
    *static_cast<SwitchRecord*>(TKUndoAlloc(RestoreSwitch, nullptr, sizeof(SwitchRecord), true)) = {view,
                                                                                                    page};
    TKUndoCommit();
}

CEDocument* DocumentOf(BKcViewDSet* view)
{
    CLcFolder* folder = view->Book()->folder;
    return folder ? folder->record : nullptr;
}

// The current pane leaves what it shows for the page; the view and the workbook hear of it.
void ShowInCurrentPane(BKcViewDSet* view, BKcPage* page, uint32_t reason, uint16_t zone)
{
    // Parking reads the entry shown now, so it has to come before BKPaneShowPage replaces it. The
    // engine document is made active before the view's parts and the workbook's listeners are
    // told.
    BKPaneParkWindow(view, view->shown[view->currentPane], zone);
    BKPaneShowPage(view, page, kBKCurrentPane, zone);
    if (CEDocument* doc = DocumentOf(view)) CESetActiveDoc(doc);
    TKSendToParts(0, view, reason, reinterpret_cast<uintptr_t>(page));
    view->Book()->PostNotice(kBKNoticeCurrentPage, reinterpret_cast<uintptr_t>(page));
}

}  // namespace

// Showing the same page again is skipped only if this workbook's document is also the active one;
// after work in another workbook the switch runs in full. kBKMsgActivate bypasses that test and
// goes out as kBKMsgSwitch.
uint32_t BKSwitchPage(BKcViewDSet* view, BKcPage* page, uint32_t reason, uint16_t zone)
{
    if (!page) return 0;
    if (reason == kBKMsgActivate) {
        reason = kBKMsgSwitch;
    } else if (page == BookGetCurrentSheet(view) && CEGetActiveDoc() == DocumentOf(view)) {
        return 0;
    }
    // Raised before anything is logged or changed, so a refused switch leaves no trace.
    if (page->flags & kBKPageHidden) TKReportError(kBKErrSheetHidden, nullptr, nullptr, nullptr, 0, 0);
    if (zone == kTKUndoMode) LogSwitch(view, page);
    ShowInCurrentPane(view, page, reason, zone);
    return 1;
}

uint32_t BKSwitchToPageNumber(BKcViewDSet* view, uint16_t number, uint16_t zone)
{
    return BKSwitchPage(view, BKGetPageEntry(view->Book(), number), kBKMsgSwitch, zone);
}

// Only the final page is shown, with one undo record. With pages 1 to 4, page 3 hidden, starting
// at 1 with direction 1 and count 5, the walk reaches 2 and 4, then stops and returns 2. Any
// direction but 1 goes back.
uint32_t BKScrollPages(BKcViewDSet* view, uint32_t direction, uint32_t reason, uint32_t count)
{
    BKcPage* from = BookGetCurrentSheet(view);
    if (!from) return 0;
    BKcPage* at = from;
    uint32_t steps = 0;
    for (; steps < count; ++steps) {
        BKcPage* next = direction == 1 ? BKNextVisiblePage(view, at) : BKPrevVisiblePage(view, at);
        if (!next) break;
        at = next;
    }
    if (!steps) return 0;
    LogSwitch(view, at);
    ShowInCurrentPane(view, at, reason, kTKUndoMode);
    return steps;
}

BKcPage* BKFirstVisiblePage(BKcViewDSet* view)
{
    BKcMViewDSet* book = view->Book();
    for (uint32_t i = 0; i < book->pageCount; ++i)
        if (!(book->pages[i]->flags & kBKPageHidden)) return book->pages[i];
    return nullptr;
}

BKcPage* BKLastVisiblePage(BKcViewDSet* view)
{
    BKcMViewDSet* book = view->Book();
    // The index is tested before it is decremented, so the unsigned counter is safe at 0: three
    // pages give 2, 1, 0, and an empty workbook skips the loop.
    for (uint32_t i = book->pageCount; i-- > 0;)
        if (!(book->pages[i]->flags & kBKPageHidden)) return book->pages[i];
    return nullptr;
}

// The starting page's own flag is not tested, so the walk also works from a page that has just
// been hidden.
BKcPage* BKNextVisiblePage(BKcViewDSet* view, BKcPage* page)
{
    BKcMViewDSet* book = view->Book();
    for (BKcPage* p = BKNextPage(book, page); p; p = BKNextPage(book, p))
        if (!(p->flags & kBKPageHidden)) return p;
    return nullptr;
}

BKcPage* BKPrevVisiblePage(BKcViewDSet* view, BKcPage* page)
{
    BKcMViewDSet* book = view->Book();
    for (BKcPage* p = BKPrevPage(book, page); p; p = BKPrevPage(book, p))
        if (!(p->flags & kBKPageHidden)) return p;
    return nullptr;
}

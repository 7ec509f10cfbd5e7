// A click on a page's tab that extends the page selection from the workbook's anchor page,
// the run of pages between the anchor and the clicked page, and the page that takes the
// active view after pages were hidden.
#include "book/bkbook.h"
#include "book/bkpage.h"
#include "book/bkpageview.h"
#include "book/bkselection.h"
#include "book/bkview.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwview.h"

namespace {

BKcPage* PageOf(TKcObject* object) { return TKCastTo<BKcPage>(object, kBKcPageId); }

// The first page in the owner chain of the object (the object itself included), or null.
BKcPage* OwnerPage(TKcObject* object)
{
    if (BKcPage* page = PageOf(object)) return page;
    TKcNRoot* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    for (TKcNRoot* at = root ? root->owner : nullptr; at; at = at->owner)
        if (BKcPage* page = PageOf(at)) return page;
    return nullptr;
}

bool IsActive(BKcPage* page) { return page->viewPart.IsActive() != 0; }

// The page joins the frame's selection (its view part has the views mark its tab).
void Add(BKcPage* page) { page->viewPart.ActivateInFrame(0); }

uint16_t Zone() { return TKUndoIsSuspended() ? 0 : kTKUndoMode; }

// The page the workbook's current pane shows when the active view is an object of the
// workbook's document, such as the cell range a page switched to by its tab makes active (it
// leaves no active object in the frame), or null.
BKcPage* ShownInActiveView(BKcMViewDSet* book)
{
    TKcNRoot* active = TKCastTo<TKcNRoot>(TKGetActiveView(), kTKcNRootId);
    for (TKcNRoot* at = active; at && book->folder && book->currentView; at = at->owner)
        if (static_cast<TKcObject*>(at) == static_cast<TKcObject*>(book->folder))
            return BookGetCurrentSheet(book->currentView);
    return nullptr;
}

}  // namespace

void BKPageSpan(BKcMViewDSet* book, BKcPage* anchor, BKcPage* page, uint32_t hint, BKcPage** first,
                BKcPage** last)
{
    for (BKcPage* p = anchor; p; p = hint == 1 ? BKNextPage(book, p) : BKPrevPage(book, p)) {
        if (p != page) continue;
        *first = hint == 1 ? anchor : page;
        *last = hint == 1 ? page : anchor;
        return;
    }
    *first = *last = nullptr;
    for (BKcPage* p = BKGetPageEntry(book, 0); p; p = BKNextPage(book, p)) {
        if (p != anchor && p != page) continue;
        if (!*first) {
            *first = p;
        } else {
            *last = p;
            return;
        }
    }
}

void BKPageSelectClick(BKcPage* page, uint32_t forward)
{
    BKcMViewDSet* book = page->Book();
    book->selecting = 1;
    struct Done {
        BKcMViewDSet* book;
        ~Done() { book->selecting = 0; }
    } done{book};
    BKcPage* anchor = nullptr;
    bool wasSelection = false;
    uint32_t previous = 0;
    TKcObject* active = TKAppActiveObject();
    if (BKPageSelection* selection = BKActivePageSelection(); selection && selection->book == book) {
        anchor = book->anchor;
        previous = book->direction;
        wasSelection = true;
    } else if (BKcPage* single = PageOf(active); single && single->Book() == book) {
        anchor = single;
    } else if (BKcPage* shown = active ? nullptr : ShownInActiveView(book)) {
        anchor = shown;
    }
    if (!anchor) {
        BKPageShowInView(page, kBKMsgScrollBack, Zone());
        return;
    }
    if (page == anchor) {
        page->viewPart.Activate(page, 1, 1);
        BKPageShowInView(page, kBKMsgShowObject, Zone());
        return;
    }
    const uint32_t hint = forward == 1 ? 1 : 0;
    if (!wasSelection) previous = hint;
    BKcPage* first = nullptr;
    BKcPage* last = nullptr;
    BKPageSpan(book, anchor, page, hint, &first, &last);
    if (!first || !last) return;
    const uint32_t direction = first == anchor ? 1 : 0;
    auto step = [&](BKcPage* p) { return direction == 1 ? BKNextPage(book, p) : BKPrevPage(book, p); };
    if (direction == previous && IsActive(page)) {
        for (BKcPage* p = step(page); p && IsActive(p); p = step(p)) p->viewPart.Deselect(1);
    } else if (direction == previous && direction == 1) {
        for (BKcPage* p = anchor; p; p = BKNextPage(book, p)) {
            if (!IsActive(p) && !(p->flags & kBKPageHidden)) Add(p);
            if (p == page) break;
        }
    } else {
        if (TKcAppl* app = TKGetApp(); app && app->frameMgr) TKClearCurrentItem(app->frameMgr, 1, 1);
        for (BKcPage* p = first; p && p != last; p = BKNextPage(book, p))
            if (!(p->flags & kBKPageHidden)) Add(p);
        Add(last);
    }
    // The anchor stays with the selection however it was extended.
    book->anchor = anchor;
    book->direction = direction;
    BKPageShowInView(page, kBKMsgShowObject, Zone());
}

void BKPageFocusOther(BKcPage* page, BKcPageViewData* pageView)
{
    BKcMViewDSet* book = page->Book();
    if (!book->currentView) return;
    TKcObject* view = TKGetActiveView();
    BKcPage* on = OwnerPage(view);
    bool throughFrame = false;
    if (!on || on->Book() != book) {
        view = TKAppActiveObject();
        on = OwnerPage(view);
        throughFrame = true;
    }
    if (!on || !(on->flags & kBKPageHidden) || !pageView) return;
    if (pageView->paneWindow) TKSetFocus(pageView->paneWindow, 0);
    if (throughFrame) pageView->Page()->viewPart.Activate(pageView->Page(), 1, 1);
}

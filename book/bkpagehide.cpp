// Pages hidden and shown: the flags word under undo, the content's sheet hidden with it, and
// the views moved off a hidden page.
#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bkpage.h"
#include "book/bkview.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

namespace {

struct HideRecord {
    BKcMViewDSet* book;
    BKcViewDSet* view;
};

// Undo of a hide: the view that was current is current again, and the views hear of it.
void RestoreHidden(void* payload)
{
    const auto& r = *static_cast<HideRecord*>(payload);
    r.book->currentView = r.view;
    r.book->SendToViews(kBKMsgPageHideUndone, 0);
}

// The views without a window of their own follow the page.
void TellWindowlessViews(BKcMViewDSet* book, BKcPage* page, uint32_t reason)
{
    for (TKListLink* l = book->views.First(); l != &book->views.sentinel; l = l->next) {
        auto* view = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
        if (view && !view->HasWindow()) BKViewDataPageChanged(view, page, reason);
    }
}

}  // namespace

uint32_t BKPageHide(BKcPage* page, bool checkProtection)
{
    BKcMViewDSet* book = page->Book();
    if ((checkProtection && book->IsProtected()) || (page->flags & kBKPageHidden)) return 0;
    bool otherVisible = false;
    for (uint32_t i = 0; i < book->pageCount && !otherVisible; ++i)
        otherVisible = book->pages[i] != page && !(book->pages[i]->flags & kBKPageHidden);
    if (!otherVisible) {
        TKReportError(kBKErrLastVisible, nullptr, nullptr, nullptr, 0, kTKReportReturn);
        return 0;
    }
    book->PostNotice(kBKNoticeHiding, reinterpret_cast<uintptr_t>(page));
    if (!(page->flags & kBKPageRevealed)) {
        if (!TKUndoIsSuspended()) {
            *static_cast<HideRecord*>(TKUndoAlloc(RestoreHidden, nullptr, sizeof(HideRecord), true)) = {
                book, book->currentView};
            TKUndoCommit();
        }
        TKUndoSaveWord(&page->flags, kTKUndoMode);
    }
    page->flags |= kBKPageHidden;
    BKContentSetHidden(page->content, true);
    TellWindowlessViews(book, page, kBKMsgPageHidden);
    book->SendToViews(kBKMsgPageHidden, reinterpret_cast<uintptr_t>(page));
    return 1;
}

void BKPageShow(BKcPage* page)
{
    if (!(page->flags & kBKPageHidden)) return;
    BKcMViewDSet* book = page->Book();
    if (!(page->flags & kBKPageRevealed)) TKUndoSaveWord(&page->flags, kTKUndoMode);
    page->flags &= ~kBKPageHidden;
    BKContentSetHidden(page->content, false);
    TellWindowlessViews(book, page, kBKMsgPageShown);
    book->SendToViews(kBKMsgPageShown, reinterpret_cast<uintptr_t>(page));
    book->PostNotice(kBKNoticeVisibility, 1);
}

void BKPageMarkRevealed(BKcPage* page, bool on)
{
    if (on && (page->flags & kBKPageHidden)) {
        TKUndoSaveWord(&page->flags, kTKUndoMode);
        page->flags |= kBKPageRevealed;
    } else {
        page->flags &= ~kBKPageRevealed;
    }
}

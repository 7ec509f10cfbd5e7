// Pages deleted from a workbook: the successor of the current page chosen, the sheet closed
// in the engine document and the following sheets renumbered, the page out of its index, its
// views and the page table, every step under undo in zone 0x2000; and all pages at once.
#include "book/bkbook.h"
#include "book/bkcontent.h"
#include "book/bknameidx.h"
#include "book/bkpage.h"
#include "book/bkpagetable.h"
#include "book/bkpageview.h"
#include "book/bkview.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>

namespace {

constexpr uint32_t kWaitMode = 12;

struct DeletedRecord {
    BKcMViewDSet* book;
    BKcPage* page;
    uint32_t wasCurrent;
};

// Undo of a deletion: the range objects follow the sheets again and the page is current again.
void RestoreDeleted(void* payload)
{
    const auto& r = *static_cast<DeletedRecord*>(payload);
    BKDocUpdateRanges(r.book, 0);
    if (r.wasCurrent) BKPageShowInView(r.page, kBKMsgActivate, 0);
}

// The visible page that takes the current page's place: the first after it, else the nearest
// before it; null when every other page is hidden.
BKcPage* Successor(BKcMViewDSet* book, uint32_t index)
{
    for (uint32_t i = index + 1; i < book->pageCount; ++i)
        if (!(book->pages[i]->flags & kBKPageHidden)) return book->pages[i];
    for (uint32_t i = index; i-- > 0;)
        if (!(book->pages[i]->flags & kBKPageHidden)) return book->pages[i];
    return nullptr;
}

void RemoveEntry(BKcMViewDSet* book, uint32_t index, uint16_t zone)
{
    BKcPage* page = book->pages[index];
    const uint32_t n = book->pageCount;
    if (zone == kTKUndoMode) {
        const uint32_t after = n - index - 1;
        BKLogPageTable({book, after ? kBKTableMove | kBKTableRestorePage : kBKTableRestorePage, index + 1,
                        index, page, after, n});
    }
    std::copy(book->pages + index + 1, book->pages + n, book->pages + index);
    book->pages[n - 1] = nullptr;
    book->pageCount = n - 1;
}

}  // namespace

uint32_t BKDeletePage(BKcMViewDSet* book, BKcPage* page, uint16_t zone)
{
    if (!page || BKGetPageEntry(book, uint16_t(BKPageIndex(book, page))) != page) return kBKErrNoPage;
    if (book->pageCount == 1) return kBKErrOnlyPage;
    const uint32_t index = BKPageIndex(book, page);
    BKcViewDSet* current = book->currentView;
    const bool wasCurrent = current && BookGetCurrentSheet(current) == page;
    BKcPage* successor = nullptr;
    if (wasCurrent) {
        successor = Successor(book, index);
        if (!successor) return kBKErrNoSuccessor;
    }
    TKMarkScope frame;
    TKModeScope wait(kWaitMode);
    book->PostNotice(kBKNoticeDeleting, reinterpret_cast<uintptr_t>(page));
    if (zone == kTKUndoMode && !TKUndoIsSuspended()) {
        auto* r =
            static_cast<DeletedRecord*>(TKUndoAlloc(RestoreDeleted, nullptr, sizeof(DeletedRecord), true));
        *r = {book, page, wasCurrent ? 1u : 0u};
        TKUndoCommit();
    }
    book->changing = true;
    TKCaught failed = TKCatch([&] {
        // The page's sheet goes; the sheets after it move down with their worksheets.
        BKContentDetach(page->content, zone);
        BKDocDeleteSheet(book, index);
        if (BKcPage* next = BKNextPage(book, page)) BKContentRenumber(next->content, index, zone);
        if (BKcNameIDX* names = book->NameIndex()) names->GetEntry(page, kTKEntryRemove, zone);
        book->SendToViews(kBKMsgPageGone, reinterpret_cast<uintptr_t>(page));
        for (TKListLink* l = book->views.First(); l != &book->views.sentinel; l = l->next) {
            auto* view = TKCastTo<BKcViewDSet>(l->object, kBKcViewDSetId);
            if (view && !view->HasWindow()) BKViewDataPageMessage(view, page, kBKMsgPageGone);
        }
        if (successor) BKPageShowInView(successor, kBKMsgActivate, zone);
        BKDocUpdateRanges(book, zone);
        RemoveEntry(book, index, zone);
        if (index < book->pageCount)
            BKPageRefreshNames(book->pages[book->pageCount - 1], book->pages[index], false);
    });
    book->changing = false;
    if (failed) TKThrow(failed.code);
    BKDocResetSheets(book, 0, book->pageCount - 1);
    book->PostNotice(kBKNoticeDeleted, reinterpret_cast<uintptr_t>(page));
    return 0;
}

void BKDeleteAllPages(BKcMViewDSet* book, uint16_t zone)
{
    book->PostNotice(kBKNoticeDeletingAll, zone);
    for (uint32_t i = 0; i < book->pageCount; ++i) {
        BKcPage* page = book->pages[i];
        if (!page) continue;
        TKUndoSaveWord(&book->pages[i], zone);
        book->pages[i] = nullptr;
        TKObjectDelete(book, page, zone);
    }
}

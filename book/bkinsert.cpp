// Pages inserted into a workbook: the place normalised, the sheets opened in the engine
// document, the page table's entries opened with their undo record, and the new pages made,
// numbered, named and announced.
#include "book/bkbook.h"
#include "book/bkcommands.h"
#include "book/bkcontent.h"
#include "book/bkpage.h"
#include "book/bkpagetable.h"
#include "book/bktool.h"
#include "book/bkview.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>

namespace {

constexpr uint32_t kWaitMode = 12;

// Undo of an insertion: the document's range objects follow its sheets again.
void RestoreRanges(void* payload) { BKDocUpdateRanges(*static_cast<BKcMViewDSet**>(payload), 0); }

void LogRangeUpdate(BKcMViewDSet* book)
{
    if (TKUndoIsSuspended()) return;
    *static_cast<BKcMViewDSet**>(TKUndoAlloc(RestoreRanges, nullptr, sizeof(BKcMViewDSet*), true)) = book;
    TKUndoCommit();
}

// One new page of the class at entry at, linked after the previous page of its class.
BKcPage* NewPage(BKcMViewDSet* book, uint32_t at, TKClassId contentClass, bool before)
{
    TKcObject* made = TKToolCreateObject(book->tool, kBKcPageId, book, nullptr, nullptr, kTKUndoMode, false);
    auto* page = TKCastTo<BKcPage>(made, kBKcPageId);
    if (!page) TKReportError(kTKErrOutOfMemory, nullptr, nullptr, nullptr, 0, 0);
    book->pages[at] = page;
    TKCaught failed = TKCatch([&] {
        TKUndoSavepoint();
        // The content goes with its new page when the page's creation is undone.
        BKPageCreateContent(page, contentClass, 0);
    });
    if (failed) {
        book->pages[at] = nullptr;
        delete page;
        TKThrow(failed.code);
    }
    BKInsertedRecord record{page, BKPrevPageOfClass(book, page), before ? 1u : 0u};
    book->SendToViews(kBKMsgPageInserted, reinterpret_cast<uintptr_t>(&record));
    return page;
}

}  // namespace

BKcPage* BKCreatePageSlots(BKcMViewDSet* book, BKcPage* anchor, uint32_t mode, TKClassId contentClass,
                           uint32_t count)
{
    const uint32_t old = book->pageCount;
    const uint32_t i = anchor ? BKPageIndex(book, anchor) : 0;
    uint32_t gap = old;
    BKPageTableRecord record{book, 0, 0, 0, nullptr, count, old};
    switch (mode) {
    case kBKBefore:
        gap = i;
        record = {book, kBKTableMove, i, i + count, nullptr, old - i, old};
        break;
    case kBKAfter:
        gap = i + 1;
        record = {book, kBKTableMove, i + 1, i + count + 1, nullptr, old - i - 1, old};
        break;
    case kBKAtStart:
        gap = 0;
        record = old ? BKPageTableRecord{book, kBKTableMove, 0, count, nullptr, old, old}
                     : BKPageTableRecord{book, kBKTableGrow, 0, 0, nullptr, count, old};
        break;
    default:
        record = {book, kBKTableGrow, old, old, nullptr, count, old};
        break;
    }
    BKLogPageTable(record);
    std::copy_backward(book->pages + gap, book->pages + old, book->pages + old + count);
    std::fill(book->pages + gap, book->pages + gap + count, nullptr);
    book->pageCount = old + count;

    // Upwards from the gap's first entry after the anchor or at the end, downwards before it.
    const bool upwards = mode == kBKAfter || mode == kBKAtEnd || old == 0;
    BKcPage* show = nullptr;
    for (uint32_t n = 0; n < count && !book->mergedCount; ++n) {
        uint32_t at = upwards ? gap + n : gap + count - 1 - n;
        BKcPage* page = NewPage(book, at, contentClass, !upwards);
        if (upwards ? n == 0 : n + 1 == count) show = page;
    }
    return show;
}

BKcPage* BKInsertPages(BKcMViewDSet* book, TKClassId contentClass, uint32_t mode, BKcPage* anchor,
                       BKcViewDSet* view, uint32_t count, bool activate)
{
    if (book->viewOption || count == 0) return nullptr;
    if (!contentClass) contentClass = kSHcMVDSId;
    BKcPage* show = nullptr;
    BKInsertRecord record{};
    {
        TKMarkScope frame;
        TKModeScope wait(kWaitMode);
        if (book->IsProtected()) TKReportError(kBKErrProtected, nullptr, nullptr, nullptr, 0, 0);
        if (book->pageCount + count > kBKMaxPages)
            TKReportError(kBKErrTooManyPages, nullptr, nullptr, nullptr, 0, 0);
        // The place: before the first page is the start, after the last page the end.
        BKcPage* last = book->pageCount ? book->pages[book->pageCount - 1] : nullptr;
        bool before = mode == kBKBefore;
        if (mode == kBKAtStart || (mode == kBKBefore && (!anchor || anchor == book->pages[0]))) {
            mode = kBKAtStart;
            anchor = book->pageCount ? book->pages[0] : nullptr;
            before = true;
        } else if (mode == kBKAtEnd || (mode == kBKAfter && (!anchor || anchor == last))) {
            mode = kBKAtEnd;
            anchor = last;
            before = false;
        }
        record = {anchor, count, before ? 1u : 0u};
        book->PostNotice(kBKNoticeInserting, reinterpret_cast<uintptr_t>(&record));
        LogRangeUpdate(book);
        book->changing = true;
        const uint32_t at = anchor ? BKPageIndex(book, anchor) : 0;
        TKCaught failed = TKCatch([&] {
            BKDocInsertSheets(book, at, before, count);
            show = BKCreatePageSlots(book, anchor, mode, contentClass, count);
            BKRenumberPages(book, std::min(at, BKPageIndex(book, show)), kTKUndoMode);
        });
        book->changing = false;
        if (failed) TKThrow(failed.code);
        if (BKNextPage(book, show)) BKDocUpdateRanges(book, kTKUndoMode);
    }
    BKDocResetSheets(book, BKPageIndex(book, show), book->pageCount - 1);
    if (view && activate) BKSwitchPage(view, show, kBKMsgSwitch, kTKUndoMode);
    // A second page can be grouped with the first.
    if (book->pageCount == count + 1 && show) BKUpdateGroupMenu(book, kBKGroupSecondPage);
    book->PostNotice(kBKNoticeInserted, reinterpret_cast<uintptr_t>(&record));
    return show;
}

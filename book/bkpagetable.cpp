// The page table's undo record and its restore.
#include "book/bkpagetable.h"

#include "book/bkbook.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>

namespace {

void Restore(void* payload)
{
    const auto& r = *static_cast<BKPageTableRecord*>(payload);
    BKcMViewDSet* book = r.book;
    BKcPage** pages = book->pages;
    // For a page deleted at index 1 of five, source 1, destination 2 and count 3 move entries 1 to
    // 3 back to 2 to 4. The ranges overlap, so the copy direction follows the move, to read each
    // entry before it is overwritten.
    if (r.flags & kBKTableMove) {
        if (r.source + r.count <= kBKMaxPages && r.destination + r.count <= kBKMaxPages) {
            if (r.destination < r.source)
                std::copy(pages + r.source, pages + r.source + r.count, pages + r.destination);
            else
                std::copy_backward(pages + r.source, pages + r.source + r.count,
                                   pages + r.destination + r.count);
        }
        if (!(r.flags & kBKTableRestorePage) && r.oldCount < book->pageCount)
            std::fill(pages + r.oldCount, pages + book->pageCount, nullptr);
    }
    if ((r.flags & kBKTableGrow) && r.source + r.count <= kBKMaxPages)
        std::fill(pages + r.source, pages + r.source + r.count, nullptr);
    // Comes after the move, which still needs the entry at this index.
    if ((r.flags & kBKTableRestorePage) && r.source < kBKMaxPages) pages[r.source] = r.page;
    // Set after the clearing above, which compares with the current count, and before the views
    // are told.
    book->pageCount = r.oldCount;
    if (!(r.flags & kBKTableRestorePage))
        book->SendToViews(kBKMsgPageGone, reinterpret_cast<uintptr_t>(r.page));
}

}  // namespace

void BKLogPageTable(const BKPageTableRecord& record)
{
    if (TKUndoIsSuspended()) return;
    *static_cast<BKPageTableRecord*>(TKUndoAlloc(Restore, nullptr, sizeof(BKPageTableRecord), true)) = record;
    TKUndoCommit();
}

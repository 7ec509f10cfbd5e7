// The book commands over the whole page table: hidden pages shown, shown for a while and
// hidden again, and the first content of a class.
#include "book/bkbook.h"
#include "book/bkcommands.h"
#include "book/bkpage.h"

void BKShowHiddenPages(BKcMViewDSet* book)
{
    for (uint32_t i = 0; i < book->pageCount; ++i)
        if (book->pages[i]->flags & kBKPageHidden) BKPageShowOperation(book->pages[i]);
}

TKcObject* BKFindContentOfClass(BKcMViewDSet* book, TKClassId classId)
{
    for (uint32_t i = 0; i < book->pageCount; ++i) {
        TKcObject* content = book->pages[i]->content;
        if (content && content->GetClassId() == classId) return content;
    }
    return nullptr;
}

void BKRevealHiddenPages(BKcMViewDSet* book, bool on)
{
    for (uint32_t i = 0; i < book->pageCount; ++i) {
        BKcPage* page = book->pages[i];
        if (on && (page->flags & kBKPageHidden)) {
            BKPageMarkRevealed(page, true);
            BKPageShow(page);
        } else if (!on && (page->flags & kBKPageRevealed)) {
            BKPageHide(page, false);
            BKPageMarkRevealed(page, false);
        }
    }
}

// The child walks of workbooks and pages.
#include "book/bkchildren.h"

#include "book/bkbook.h"
#include "book/bkpage.h"

// Walks a workbook's pages and a page's single content for the data set, one child per NextChild
// until null. The factories at the end make the iterators, which hold their owner through a
// pointer cell that the destructor releases; an emptied cell ends the walk.
BKcBookChildIter::BKcBookChildIter(BKcMViewDSet* book, uint16_t f, uint16_t mode) : TKcDSetChildIter(f)
{
    TKPtrAssign(&book_, book);
    TKConstructed(this, mode);
}

BKcBookChildIter::~BKcBookChildIter() { TKPtrHolderDtor(&book_, 0); }

TKcObject* BKcBookChildIter::NextChild()
{
    auto* book = static_cast<BKcMViewDSet*>(book_.object);
    if (!book || index_ >= book->pageCount) return nullptr;
    // The index counts places, not pages: with 2 next, a page inserted at place 0 makes the page
    // last given come again.
    return book->pages[index_++];
}

BKcPageChildIter::BKcPageChildIter(BKcPage* page, uint16_t f, uint16_t mode) : TKcDSetChildIter(f)
{
    TKPtrAssign(&page_, page);
    TKConstructed(this, mode);
}

BKcPageChildIter::~BKcPageChildIter() { TKPtrHolderDtor(&page_, 0); }

TKcObject* BKcPageChildIter::NextChild()
{
    auto* page = static_cast<BKcPage*>(page_.object);
    if (!page || given_) return nullptr;
    given_ = true;
    return page->content;
}

TKcDSetChildIter* BKcMViewDSet::NewChildIterator(uint16_t filter)
{
    return new (kTKAllocTracked, kTKGeneralPool) BKcBookChildIter(this, filter, 0);
}

TKcDSetChildIter* BKcPage::NewChildIterator(uint16_t filter)
{
    return new (kTKAllocTracked, kTKGeneralPool) BKcPageChildIter(this, filter, 0);
}

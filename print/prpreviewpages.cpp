// Page turning and the page-number list of a preview.
#include "print/prpreviewpages.h"

#include "framework/windows/tkwcollection.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// Keeps the shown page within the preview's page range and mirrors the page count into a list of
// numbers. Turning and typed entry write nothing but `current`; the status and the list only read
// the pages. Each list item carries its number as its value, and PRPreviewPageList relies on that
// to find where to grow or cut the list and which item to mark.
void AddNumber(TKCollection* list, int32_t number)
{
    const std::string text = std::to_string(number);
    TKCollectionAdd(list, text.c_str(), number, kTKItemOwnsName, 0);
}

}  // namespace

bool PRPreviewTurn(PRPreviewPages* pages, PRPageTurn turn)
{
    int32_t page = pages->current;
    switch (turn) {
    case PRPageTurn::First:
        page = pages->firstPage;
        break;
    case PRPageTurn::Previous:
        if (page > pages->firstPage) --page;
        break;
    case PRPageTurn::Next:
        if (page < pages->lastPage) ++page;
        break;
    case PRPageTurn::Last:
        page = pages->lastPage;
        break;
    }
    if (page == pages->current) return false;
    pages->current = page;
    return true;
}

void PRPreviewSetPageText(PRPreviewPages* pages, const char* text)
{
    // Digits past the range's reach cannot make a page of it: the number stops growing there.
    int64_t number = 0;
    for (const char* c = text ? text : ""; std::isdigit(static_cast<unsigned char>(*c)); ++c)
        number = std::min<int64_t>(number * 10 + (*c - '0'), INT32_MAX);
    // The upper bound is raised to firstPage because clamp needs low <= high: in the default range
    // 1..0 a typed 5 gives 1.
    pages->current =
        int32_t(std::clamp<int64_t>(number, pages->firstPage, std::max(pages->firstPage, pages->lastPage)));
}

int32_t PRPreviewStatusPage(const PRPreviewPages& pages)
{
    // The page count wins over the replacement of 0 by 1, so an empty preview answers 0.
    return std::min(pages.current == 0 ? 1 : pages.current, pages.pageCount);
}

void PRPreviewPageList(TKCollection* list, const PRPreviewPages& pages)
{
    const int32_t n = std::clamp(pages.pageCount, 0, kPRPageListMax);
    const int32_t count = int32_t(list->Count());
    // A first value of 0 is no page number, so such a list is emptied and filled from 1.
    if (count == 0 || TKCollectionGetValue(list, 0) == 0) {
        if (count) TKCollectionDeleteRange(list, 0, uint32_t(count), 0);
        for (int32_t number = 1; number <= n; ++number) AddNumber(list, number);
    } else {
        const int32_t last = TKCollectionGetValue(list, count - 1);
        for (int32_t number = last + 1; number <= n; ++number) AddNumber(list, number);
        // With ten numbers and n = 7, last is 10, so three items go from index 7 on.
        if (last > n)
            TKCollectionDeleteRange(list, std::max(count - (last - n), 0),
                                    uint32_t(std::min(last - n, count)), 0);
    }
    for (int32_t i = 0; i < int32_t(list->Count()); ++i)
        TKCollectionMarkItem(list, i, TKCollectionGetValue(list, i) == pages.current);
}

// The preview's pages: turning stops at the range's ends, a typed number is clamped, and the
// page-number list follows the page count with the shown page marked.
#include "framework/kernel/tkmemory.h"
#include "framework/windows/tkwcollection.h"
#include "print/prpreviewpages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how a preview moves through its pages and how its list of page numbers is kept. Range
// builds the state for a span of pages, both ends included. The turning and typing tests use pages
// 2 to 5, so a result of 1 would show a mix-up between the first page and page 1. The list tests
// hand such states to a collection and read back its names and marks.
PRPreviewPages Range(int32_t first, int32_t last, int32_t current)
{
    PRPreviewPages pages;
    pages.firstPage = first;
    pages.lastPage = last;
    // Range(2, 5, 3) counts 4 pages, and Range(1, 0, 1) counts 0, which is how the list cases
    // below get an empty document.
    pages.pageCount = last - first + 1;
    pages.current = current;
    return pages;
}

TEST(PreviewPages, TurnsWithinTheRange)
{
    struct Case {
        int32_t current;
        PRPageTurn turn;
        bool changed;
        int32_t shown;
    } const cases[] = {
        {2, PRPageTurn::Next, true, 3},      {5, PRPageTurn::Next, false, 5},  // past the last: nothing
        {2, PRPageTurn::Previous, false, 2}, {4, PRPageTurn::Previous, true, 3},
        {4, PRPageTurn::First, true, 2},     {2, PRPageTurn::First, false, 2},
        {3, PRPageTurn::Last, true, 5},      {5, PRPageTurn::Last, false, 5},
    };
    for (const Case& c : cases) {
        PRPreviewPages pages = Range(2, 5, c.current);
        EXPECT_EQ(PRPreviewTurn(&pages, c.turn), c.changed) << c.current << " " << int(c.turn);
        EXPECT_EQ(pages.current, c.shown) << c.current << " " << int(c.turn);
    }
}

// Text with no leading number, empty or null goes to the first page, 2, and doesn't keep the shown
// 3. A number too large for int32_t still ends at 5, and "4 pages" is read up to its first
// non-digit.
TEST(PreviewPages, TypedNumberIsClamped)
{
    struct Case {
        const char* text;
        int32_t shown;
    } const cases[] = {
        {"3", 3}, {"0", 2}, {"6", 5},     {"99999999999999999999", 5},
        {"", 2},  {"x", 2}, {nullptr, 2}, {"4 pages", 4},
    };
    for (const Case& c : cases) {
        PRPreviewPages pages = Range(2, 5, 3);
        PRPreviewSetPageText(&pages, c.text);
        EXPECT_EQ(pages.current, c.shown) << (c.text ? c.text : "null");
    }
}

class PageList : public ::testing::Test {
protected:
    void SetUp() override { TKMMInit(); }

    // Joins the names with commas and puts a star after a marked one, so three pages with the
    // second shown read "1,2*,3".
    static std::string Names(const TKCollection& list)
    {
        std::string names;
        for (int32_t i = 0; i < int32_t(list.Count()); ++i) {
            names += names.empty() ? "" : ",";
            names += TKCollectionGetName(&list, i);
            if (TKCollectionIsMarked(&list, i)) names += "*";
        }
        return names;
    }
};

TEST_F(PageList, FollowsThePageCount)
{
    struct Case {
        int32_t before, count, current;
        const char* names;
    } const cases[] = {
        {0, 3, 2, "1,2*,3"},  // filled afresh
        {2, 4, 4, "1,2,3,4*"},  // grown from its last number
        {5, 2, 1, "1*,2"},  // cut
        {3, 3, 9, "1,2,3"},  // a shown page the list lacks marks nothing
        {4, 0, 1, ""},
    };
    for (const Case& c : cases) {
        auto list = std::make_unique<TKCollection>(0, 0);
        PRPreviewPages pages = Range(1, c.before, 1);
        // Builds the list the case starts from, with page 1 marked if there is one. The second
        // call then has to move or clear that mark as well as fit the length: 3, 3, 9 ends with no
        // star at all.
        PRPreviewPageList(list.get(), pages);
        pages = Range(1, c.count, c.current);
        PRPreviewPageList(list.get(), pages);
        EXPECT_EQ(Names(*list), c.names) << c.before << " to " << c.count;
    }
}

TEST_F(PageList, HoldsAtMost32765Numbers)
{
    auto list = std::make_unique<TKCollection>(0, 0);
    PRPreviewPageList(list.get(), Range(1, 40000, 40000));
    ASSERT_EQ(list->Count(), uint32_t(kPRPageListMax));
    EXPECT_STREQ(TKCollectionGetName(list.get(), kPRPageListMax - 1), "32765");
    // The shown page, 40000, lies beyond the list, and its mark must not fall on the last entry
    // instead.
    EXPECT_FALSE(TKCollectionIsMarked(list.get(), kPRPageListMax - 1));
}

}  // namespace

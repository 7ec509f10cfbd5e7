// The book window: its pane frame with the tab bar, the views of the pages it shows and their
// windows waiting out of sight, and how it follows its workbook.
#include "book/tests/window_fixture.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Tabs(TKcTabMgr* bar)
{
    std::vector<std::string> names;
    for (int32_t i = 0; bar && i < bar->count; ++i) {
        std::string name = bar->Tab(i)->name;
        if (bar->Tab(i)->tabFlags & kTKTabHidden) name += "(h)";
        if (i == bar->current) name = "[" + name + "]";
        names.push_back(name);
    }
    return names;
}

TEST_F(BookWindowTest, OnePaneShowsTheCurrentPageUnderItsTabBar)
{
    ASSERT_NE(window_->panes[0], nullptr);
    for (uint8_t pane = 1; pane < kBKPaneCount; ++pane) EXPECT_EQ(window_->panes[pane], nullptr);
    EXPECT_TRUE(window_->Visible());
    TKcPaneFrame* frame = window_->panes[0];
    EXPECT_EQ(frame->x, 0);
    EXPECT_EQ(frame->y, 0);
    EXPECT_EQ(frame->width, window_->width);
    EXPECT_EQ(frame->height, window_->height);
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "C"}));

    TKcWindow* shown = WindowOf(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->parent, frame);
    EXPECT_EQ(frame->activePart, shown);
    EXPECT_EQ(SheetOf(shown), 0);
    // The view fills the frame below the tab bar.
    EXPECT_EQ(shown->x, 0);
    EXPECT_EQ(shown->y, Bar()->height);
    EXPECT_EQ(shown->y + shown->height, frame->height - kBKSplitBarWidth) << "the split boxes' strips";
    EXPECT_EQ(shown->x + shown->width, frame->width - kBKSplitBarWidth);
    EXPECT_EQ(Bar()->width, frame->width);
}

TEST_F(BookWindowTest, SwitchingParksTheOldViewAndGoingBackFindsItAgain)
{
    TKcWindow* first = WindowOf(0);
    Command([&] { BKSwitchPage(view_, Page(1), kBKMsgSwitch, kTKUndoMode); });
    TKcWindow* second = WindowOf(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(SheetOf(second), 1);
    EXPECT_TRUE(Parked(first));
    EXPECT_FALSE(Parked(second));
    EXPECT_EQ(window_->panes[0]->activePart, second);
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales", "[B]", "C"}));

    Command([&] { BKSwitchPage(view_, Page(0), kBKMsgSwitch, kTKUndoMode); });
    EXPECT_EQ(WindowOf(0), first) << "the page's view is kept while the pane shows another";
    EXPECT_FALSE(Parked(first));
    EXPECT_TRUE(Parked(second));

    Undo();
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "B");
    EXPECT_EQ(window_->panes[0]->activePart, second);
    EXPECT_FALSE(Parked(second));
    EXPECT_TRUE(Parked(first));
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales", "[B]", "C"}));
}

TEST_F(BookWindowTest, TabsFollowThePages)
{
    Command([&] { BKPageRename(Page(2), "Costs"); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "Costs"}));
    Command([&] { BKInsertPages(book_, 0, kBKAfter, Page(0), view_, 1, false); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "C", "Costs"})) << "the old B took C";
    Undo();
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "Costs"}));
    Command([&] { BKPageHide(Page(0), false); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales(h)", "[B]", "Costs"}));
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 1);
    Command([&] { EXPECT_EQ(BKDeletePage(book_, Page(1), kTKUndoMode), 0u); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales(h)", "[Costs]"}));
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 1);
    Undo();
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales(h)", "[B]", "Costs"}));
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 1);
}

}  // namespace

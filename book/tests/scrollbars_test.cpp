// The scroll bars of the book window's panes, by injected mouse and keys: a click on a bar's
// arrow scrolls the pane's sheet and the bar follows; the cell pointer moved off the screen
// moves the bars with the pane; another page shown in the pane sets the bars to its own
// place; the view's scroll-bar flag hides and shows them; panes that scroll together share a bar.
#include "book/bksplit.h"
#include "book/tests/window_fixture.h"

#include "framework/windows/tkwitems.h"
#include "testsupport/w32ui/w32ui_testkit.h"

namespace {

class ScrollBarsTest : public BookWindowTest {
public:
    SHcPane* Primary()
    {
        BKcPageViewData* shown = view_->shown[0];
        SHWorksheetViewBase* sheet = shown ? SHWorksheetViewOf(shown->paneWindow) : nullptr;
        return sheet ? sheet->PrimaryPane() : nullptr;
    }
    TKcScrollBar* Down() { return TKPaneFrameScrollBar(window_->panes[0], 1); }
    TKcScrollBar* Across() { return TKPaneFrameScrollBar(window_->panes[0], 2); }
    static bool Showing(TKcScrollBar* bar) { return bar && IsWindowVisible(bar->nativeWindow); }
    // A click on the bar's back arrow (at its top or left end) or its forward arrow.
    static void ClickArrow(TKcScrollBar* bar, bool forward)
    {
        const bool vertical = bar->scrollStyle & kTKScrollVertical;
        const int32_t along = vertical ? bar->height : bar->width;
        const int32_t at = forward ? along - 4 : 4;
        W32TestClick(bar->nativeWindow, vertical ? 8 : at, vertical ? at : 8);
    }
};

TEST_F(ScrollBarsTest, AClickOnAnArrowScrollsThePaneAndTheBarFollows)
{
    ASSERT_TRUE(Showing(Down()));
    ASSERT_TRUE(Showing(Across()));
    ASSERT_NE(Primary(), nullptr);
    // The bars lie along the pane's right and bottom edges, clear of the content.
    EXPECT_GE(Down()->x, Primary()->parent->x + Primary()->parent->width);
    const struct {
        bool down, forward;
        uint32_t column, row;
    } clicks[] = {{true, true, 0, 1},
                  {true, true, 0, 2},
                  {false, true, 1, 2},
                  {true, false, 1, 1},
                  {false, false, 0, 1}};
    for (const auto& c : clicks) {
        ClickArrow(c.down ? Down() : Across(), c.forward);
        EXPECT_EQ(Primary()->firstColumn, c.column);
        EXPECT_EQ(Primary()->firstRow, c.row);
        EXPECT_EQ(TKScrollBarGetPos(Across()), c.column);
        EXPECT_EQ(TKScrollBarGetPos(Down()), c.row);
    }
}

TEST_F(ScrollBarsTest, TheCellPointerMovedOffTheScreenMovesTheBars)
{
    SHcPane* pane = Primary();
    ASSERT_NE(pane, nullptr);
    W32TestClick(pane->host->nativeWindow, pane->bounds.x1 + 20, pane->bounds.y1 + 10);
    for (int i = 0; i < 3; ++i) W32TestStroke(VK_NEXT);
    for (int i = 0; i < 12; ++i) W32TestStroke(VK_RIGHT);
    W32TestPump();
    ASSERT_GT(pane->firstRow, 0u);
    ASSERT_GT(pane->firstColumn, 0u);
    EXPECT_EQ(TKScrollBarGetPos(Down()), pane->firstRow);
    EXPECT_EQ(TKScrollBarGetPos(Across()), pane->firstColumn);
    uint32_t low = 1, high = 0;
    TKScrollBarGetRange(Down(), &low, &high);
    EXPECT_EQ(low, 0u);
    EXPECT_GE(high, pane->firstRow) << "the range reaches at least the cell pointer";
    W32TestStroke(VK_HOME);
    W32TestPump();
    EXPECT_EQ(TKScrollBarGetPos(Down()), 0u);
    EXPECT_EQ(TKScrollBarGetPos(Across()), 0u);
}

TEST_F(ScrollBarsTest, AnotherPageShownSetsTheBarsToItsPlaceAndTheFlagHidesThem)
{
    ClickArrow(Down(), true);
    ClickArrow(Down(), true);
    ASSERT_EQ(TKScrollBarGetPos(Down()), 2u);
    Command([&] { BKSwitchPage(view_, Page(1), kBKMsgActivate, kTKUndoMode); });
    EXPECT_EQ(Primary()->firstRow, 0u);
    EXPECT_EQ(TKScrollBarGetPos(Down()), 0u) << "B has not scrolled";
    Command([&] { BKSwitchPage(view_, Page(0), kBKMsgActivate, kTKUndoMode); });
    EXPECT_EQ(TKScrollBarGetPos(Down()), 2u) << "Sales is back where it was";

    const int32_t width = Primary()->parent->width;
    Command([&] { TKSendToParts(0, view_, kBKMsgScrollBarsOff, 0); });
    EXPECT_FALSE(Showing(Down()));
    EXPECT_FALSE(Showing(Across()));
    Command([&] { TKSendToParts(0, view_, kBKMsgScrollBarsOn, 0); });
    EXPECT_TRUE(Showing(Down()));
    EXPECT_TRUE(Showing(Across()));
    EXPECT_EQ(Primary()->parent->width, width);
    EXPECT_EQ(TKScrollBarGetPos(Down()), 2u);
}

TEST_F(ScrollBarsTest, SynchronisedPanesSideBySideShareTheRightPanesVerticalBar)
{
    Split(kBKSplitColumns);
    ASSERT_TRUE(view_->viewFlags & kBKViewSyncScroll);
    EXPECT_FALSE(Showing(TKPaneFrameScrollBar(window_->panes[0], 1)))
        << "the left pane has no own vertical bar";
    TKcScrollBar* shared = TKPaneFrameScrollBar(window_->panes[1], 1);
    ASSERT_TRUE(Showing(shared));
    EXPECT_EQ(BKViewScrollPart(window_, 1, window_->panes[0]), shared);
    EXPECT_EQ(BKViewScrollPart(window_, 2, window_->panes[0]), TKPaneFrameScrollBar(window_->panes[0], 2));
    SHWorksheetViewBase* left = SHWorksheetViewOf(view_->shown[0]->paneWindow);
    ASSERT_NE(left, nullptr);
    Command([&] { left->ScrollPanesTo(0, 3, true); });
    EXPECT_EQ(TKScrollBarGetPos(shared), 3u) << "the left pane's rows show on the right pane's bar";
    // Apart, the left pane has a vertical bar of its own.
    Command([&] { BKSetSyncScroll(view_, false); });
    TKcScrollBar* own = TKPaneFrameScrollBar(window_->panes[0], 1);
    EXPECT_TRUE(Showing(own));
    EXPECT_EQ(BKViewScrollPart(window_, 1, window_->panes[0]), own);
}

}  // namespace

// Split panes of a book view: the pane lists of every change of split mode and their undo,
// the window asked and laying out the panes, the split bars dragged within their minimum room,
// the layout record, synchronised scrolling and the split menu.
#include "book/tests/split_fixture.h"

#include "framework/kernel/tkframe.h"

#include <vector>

namespace {

// Records the view messages the view data's window part hears.
class MessageProbe final : public TKcViewPart {
public:
    explicit MessageProbe(TKcViewData* view) : TKcViewPart(view, kTKModeNotNew), view_(view)
    {
        partNumber = 1;
        view->parts[0] = this;
    }
    ~MessageProbe() override { view_->parts[0] = nullptr; }
    uintptr_t Request(uint32_t message, uintptr_t) override
    {
        messages.push_back(message);
        return 1;
    }
    std::vector<uint32_t> messages;

private:
    TKcViewData* view_;
};

uint32_t SetMode(BKcViewDSet* view, uint16_t mode, const int32_t* at = nullptr)
{
    uint32_t answer = 0;
    Command([&] { answer = BKSetSplitMode(view, mode, at, kTKUndoMode, false); });
    return answer;
}

}  // namespace

TEST_F(SplitTest, EveryChangeOfModeMovesThePaneListsAndUndoesInOneStep)
{
    // Before the change: 257 shows Sales over C, 258 Sales beside B, 259 Sales, B, C, D.
    struct {
        uint16_t from, to;
        uint8_t current;
        const char* after;
    } cases[] = {
        {256, 257, 0, "257 0*:Sales[Sales] 2:Sales[Sales]"},
        {256, 258, 0, "258 0*:Sales[Sales] 1:Sales[Sales]"},
        {256, 259, 0, "259 0*:Sales[Sales] 1:Sales[Sales] 2:Sales[Sales] 3:Sales[Sales]"},
        {257, 256, 2, "256 0*:Sales[Sales]"},
        {257, 258, 2, "258 0:Sales[Sales] 1*:C[SalesC]"},
        {257, 259, 2, "259 0:Sales[Sales] 1:Sales[Sales] 2*:C[SalesC] 3:C[C]"},
        {258, 256, 1, "256 0*:Sales[Sales]"},
        {258, 257, 1, "257 0:Sales[Sales] 2*:B[SalesB]"},
        {258, 259, 1, "259 0:Sales[Sales] 1*:B[SalesB] 2:Sales[Sales] 3:B[B]"},
        {259, 256, 3, "256 0*:Sales[Sales]"},
        {259, 257, 3, "257 0:B[SalesB] 2*:D[SalesCD]"},
        {259, 257, 2, "257 0:Sales[Sales] 2*:C[SalesC]"},
        {259, 258, 3, "258 0:C[SalesC] 1*:D[SalesBD]"},
        {259, 258, 1, "258 0:Sales[Sales] 1*:B[SalesB]"},
    };
    const std::string unsplit = PaneState();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Command([&] {
            ASSERT_EQ(BKSetSplitMode(view_, c.from, nullptr, kTKUndoMode, false), 0u);
            for (uint8_t pane = 1; pane < kBKPaneCount; ++pane) {
                if (!view_->paneSlots[pane]) continue;
                BKSelectPane(view_, c.from == kBKSplitRows ? 1 : pane);
                BKSwitchPage(view_, Page(pane), kBKMsgActivate, kTKUndoMode);
            }
            BKSelectPane(view_, c.from == kBKSplitRows && c.current == 2 ? 1 : c.current);
        });
        EndUndoLog();
        const std::string before = PaneState();
        const std::string rects = Rect(0) + " " + Rect(1) + " " + Rect(2) + " " + Rect(3);
        EXPECT_EQ(SetMode(view_, c.to), 0u);
        EXPECT_EQ(PaneState(), c.after);
        Undo();
        EXPECT_EQ(PaneState(), before);
        EXPECT_EQ(Rect(0) + " " + Rect(1) + " " + Rect(2) + " " + Rect(3), rects);
        // Back to one pane without undo: the closed panes' lists are empty again.
        ASSERT_EQ(BKSetSplitMode(view_, kBKSplitNone, nullptr, 0, false), 0u);
        EXPECT_EQ(PaneState(), unsplit);
        for (uint8_t pane = 1; pane < kBKPaneCount; ++pane)
            EXPECT_TRUE(view_->paneLists[pane]->Empty()) << int(pane);
        EndUndoLog();
    }
}

TEST_F(SplitTest, TheWindowLaysOutThePanesAndMayRefuseASplit)
{
    const int32_t at[2] = {200, 100};
    EXPECT_EQ(SetMode(view_, kBKSplitFour, at), 0u);
    EXPECT_EQ(Rect(0) + " " + Rect(1) + " " + Rect(2) + " " + Rect(3),
              "2,2,200,124 204,2,598,124 2,128,200,398 204,128,598,398");
    EXPECT_EQ(view_->paneFlags[3], 0x100);  // no scroll bars
    // The same mode again: no list changes and no mode record, but the panes are laid out anew.
    const std::string split = PaneState();
    const int layouts = window_->layouts;
    EXPECT_EQ(SetMode(view_, kBKSplitFour), 0u);
    EXPECT_EQ(window_->layouts, layouts + 1);
    EXPECT_EQ(Rect(0), "2,2,298,198");
    EXPECT_EQ(PaneState(), split);
    Undo();
    EXPECT_EQ(view_->splitMode, kBKSplitFour);
    EXPECT_EQ(Rect(0), "2,2,200,124");
    // Undoing a change of mode brings back the rectangles the split had, not the window's halves.
    EXPECT_EQ(SetMode(view_, kBKSplitColumns), 0u);
    EXPECT_EQ(Rect(0), "2,2,298,398");
    Undo();
    EXPECT_EQ(PaneState(), split);
    EXPECT_EQ(Rect(0), "2,2,200,124");
    // A mode the window does not take, or no window for pane 0: refused, nothing changes.
    window_->refused = kBKSplitRows;
    EXPECT_EQ(SetMode(view_, kBKSplitRows), kBKErrSplitRefused);
    EXPECT_EQ(PaneState(), split);
    view_->shown[0]->paneWindow = nullptr;
    EXPECT_EQ(SetMode(view_, kBKSplitNone), kBKErrSplitRefused);
    EXPECT_EQ(SetMode(view_, 260), kBKErrSplitRefused);
    EXPECT_EQ(PaneState(), split);
}

TEST_F(SplitTest, ABarMovesWhileThePanesBesideItKeepTheirRoomElseTheSplitGoes)
{
    // Split at the halves: 257 has pane 0 at 2..198 over pane 2 at 202..398, 258 pane 0 at
    // 2..298 beside pane 1 at 302..598; the pane area starts below the tab band, at 26.
    struct {
        uint16_t mode;
        uint32_t bar;
        int32_t x, y;
        const char* after;  // the mode, then pane 0's rectangle
    } cases[] = {
        {257, kBKBarHorizontal, 300, 60, "256 2,2,598,398"},  // 56 units above
        {257, kBKBarHorizontal, 300, 61, "257 2,2,598,59"},  // 57 units above
        {257, kBKBarCrossing, 300, 326, "256 2,2,598,398"},  // 72 below
        {257, kBKBarCrossing, 300, 325, "257 2,2,598,323"},
        {258, kBKBarVertical, 470, 200, "256 2,2,598,398"},  // 128 units to the right
        {258, kBKBarVertical, 469, 200, "258 2,2,467,398"},  // 129
        {258, kBKBarCrossing, 116, 200, "256 2,2,598,398"},  // 112 to the left
        {258, kBKBarCrossing, 117, 200, "258 2,2,115,398"},
        {256, kBKBarVertical, 302, 226, "258 2,2,300,398"},  // a split at the drag point
        {256, kBKBarHorizontal, 302, 226, "257 2,2,598,224"},
        {256, kBKBarCrossing, 302, 226, "256 2,2,598,398"},
        {257, kBKBarVertical, 302, 226, "259 2,2,300,197"},  // beside, at pane 0's bottom
        {257, kBKBarVertical, 500, 226, "257 2,2,598,198"},  // no room across
        {258, kBKBarHorizontal, 302, 226, "259 2,2,297,224"},
        {259, kBKBarVertical, 400, 226, "259 2,2,398,198"},
        {259, kBKBarVertical, 500, 226, "257 2,2,598,224"},  // no room across: top and bottom
        {259, kBKBarHorizontal, 302, 380, "258 2,2,300,398"},
        {259, kBKBarCrossing, 400, 300, "259 2,2,398,298"},
        {259, kBKBarCrossing, 500, 380, "256 2,2,598,398"},
        {259, kBKBarCrossing, 500, 300, "257 2,2,598,298"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " bar " + std::to_string(c.bar) + " to " + std::to_string(c.x) +
                     "," + std::to_string(c.y));
        ASSERT_EQ(SetMode(view_, c.mode), 0u);
        EndUndoLog();
        Bind();
        const std::string before = std::to_string(view_->splitMode) + " " + Rect(0);
        Command([&] { BKSplitBarDrag(view_, c.x, c.y, c.bar); });
        Bind();
        EXPECT_EQ(std::to_string(view_->splitMode) + " " + Rect(0), c.after);
        Undo();
        EXPECT_EQ(std::to_string(view_->splitMode) + " " + Rect(0), before);
        ASSERT_EQ(BKSetSplitMode(view_, kBKSplitNone, nullptr, 0, false), 0u);
        EndUndoLog();
    }
}

TEST_F(SplitTest, TheLayoutRecordGivesTheBarWidthsThePaneFlagsAllow)
{
    EXPECT_EQ(BKSplitBarWidth(1), 16);
    EXPECT_EQ(BKSplitBarWidth(5), 16);
    EXPECT_EQ(BKSplitBarWidth(2), 0);
    view_->viewFlags |= kBKViewScrollBars | kBKViewSyncScroll;
    EXPECT_EQ(SetMode(view_, kBKSplitFour), 0u);
    EXPECT_EQ(view_->paneFlags[1], 0x150);
    BKSplitLayoutRecord layout;
    BKSplitLayout(view_, kBKSplitFour, &layout);
    const uint16_t four[4][4] = {{2, 2, 0, 0}, {2, 2, 16, 0}, {2, 2, 0, 16}, {2, 2, 16, 16}};
    for (int e = 0; e < 4; ++e)
        for (int w = 0; w < 4; ++w) EXPECT_EQ(layout.entries[e][w], four[e][w]) << e << "," << w;
    BKSplitLayout(view_, kBKSplitRows, &layout);
    EXPECT_EQ(layout.entries[0][0], 2);
    EXPECT_EQ(layout.entries[1][0], 0);  // not a pane of the mode
    BKSplitLayout(view_, kBKSplitNone, &layout);
    EXPECT_EQ(layout.entries[0][0], 0);
}

TEST_F(SplitTest, SynchronisedScrollingFollowsTheView)
{
    MessageProbe probe(view_);
    struct {
        uint16_t mode;
        bool sync;
    } cases[] = {{256, true}, {256, false}, {258, true}, {258, false}, {259, false}};
    for (const auto& c : cases) {
        ASSERT_EQ(SetMode(view_, c.mode), 0u);
        probe.messages.clear();
        Command([&] { BKSetSyncScroll(view_, c.sync); });
        EXPECT_EQ((view_->viewFlags & kBKViewSyncScroll) != 0, c.sync);
        EXPECT_EQ(probe.messages, (c.mode == kBKSplitNone ? std::vector<uint32_t>{}
                                                          : std::vector<uint32_t>{kBKMsgSyncScroll}));
        EndUndoLog();
    }
    Command([&] { BKSetSyncScroll(view_, true); });
    Undo();
    EXPECT_EQ(view_->viewFlags & kBKViewSyncScroll, 0u);
}

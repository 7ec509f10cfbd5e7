// The book window: its pane frame with the tab bar, the views of the pages it shows and their
// windows waiting out of sight, and how it follows its workbook.
#include "book/tests/window_fixture.h"

#include "book/bkrename.h"
#include "platform/win32/w32process.h"

#include <gtest/gtest.h>

namespace {

// Gives the bar's tabs as text in bar order, so that one comparison checks names, order, hidden
// tabs and the current tab together. The brackets go on after the hidden mark, so a current hidden
// tab B would read "[B(h)]". A null bar gives an empty list, since the loop tests it before
// reading the count.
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
    // An assertion rather than an expectation, because the frame of pane 0 is read through right
    // below.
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
    // Positions are relative to the pane frame, so a view that starts where the bar ends has the
    // bar's height as its y.
    EXPECT_EQ(shown->y, Bar()->height);
    EXPECT_EQ(shown->y + shown->height, frame->height - kBKSplitBarWidth) << "the split boxes' strips";
    EXPECT_EQ(shown->x + shown->width, frame->width - kBKSplitBarWidth);
    EXPECT_EQ(Bar()->width, frame->width);
}

// Windows are compared by address here: a page shown again must come back in the same window, not
// in a new one that looks alike. A window out of sight is recognised by its parking position.
TEST_F(BookWindowTest, SwitchingParksTheOldViewAndGoingBackFindsItAgain)
{
    // Taken before the switch and kept to the end, so that the later checks can tell the old
    // window from one made anew.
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

    // Takes back the second switch alone, so B is current again and not the page the test began
    // with. Both windows exist by now and just trade places.
    Undo();
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "B");
    EXPECT_EQ(window_->panes[0]->activePart, second);
    EXPECT_FALSE(Parked(second));
    EXPECT_TRUE(Parked(first));
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales", "[B]", "C"}));
}

// Unlike a switch back, undoing the switch that made a page view takes that view out of the pane's
// list. Page 2 had none before, so the lookup must find nothing afterwards.
TEST_F(BookWindowTest, UndoOfTheFirstSwitchLetsItsPageViewGo)
{
    TKcWindow* first = WindowOf(0);
    Command([&] { BKSwitchPage(view_, Page(2), kBKMsgSwitch, kTKUndoMode); });
    ASSERT_NE(WindowOf(2), nullptr);
    Undo();
    EXPECT_EQ(BKPaneFindPageView(view_, Page(2), kBKCurrentPane), nullptr);
    EXPECT_EQ(window_->panes[0]->activePart, first);
    EXPECT_FALSE(Parked(first));
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "C"}));
    EndUndoLog();  // the page view and its window go for good
    // The former page view can no longer be brought back, so this switch has to make one again.
    // The sheet number shows that the new window is joined to the right content.
    Command([&] { BKSwitchPage(view_, Page(2), kBKMsgSwitch, kTKUndoMode); });
    EXPECT_EQ(SheetOf(WindowOf(2)), 2);
}

// The steps build on one another: each undo returns to the tabs as the last kept change left them,
// so "Costs" stays through the whole test. Unnamed pages carry the letter of their position, while
// given names such as Sales and Costs stay as they are.
TEST_F(BookWindowTest, TabsFollowThePages)
{
    Command([&] { BKPageRename(Page(2), "Costs"); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "Costs"}));
    Command([&] { BKInsertPages(book_, 0, kBKAfter, Page(0), view_, 1, false); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "C", "Costs"})) << "the old B took C";
    Undo();
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "Costs"}));
    // The two new pages take positions 0 and 1 and so the letters A and B. Sales moves to position
    // 2 under its own name, and the old B lands on position 3 and becomes D.
    Command([&] { BKInsertPages(book_, 0, kBKAtStart, nullptr, view_, 2, false); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"A", "B", "[Sales]", "D", "Costs"}))
        << "new pages at the start come first, in order";
    Undo();
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"[Sales]", "B", "Costs"}));
    // Hiding the current page keeps its tab in the bar's list, marked as hidden, and moves the
    // view on to the next visible page.
    Command([&] { BKPageHide(Page(0), false); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales(h)", "[B]", "Costs"}));
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 1);
    // With Sales hidden, Costs is the one page left to show. Its sheet moves down from 2 to 1 when
    // B's sheet goes, so the sheet check reads 1 before the deletion, after it and after the undo,
    // though the page behind the number differs.
    Command([&] { EXPECT_EQ(BKDeletePage(book_, Page(1), kTKUndoMode), 0u); });
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales(h)", "[Costs]"}));
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 1);
    Undo();
    EXPECT_EQ(Tabs(Bar()), (std::vector<std::string>{"Sales(h)", "[B]", "Costs"}));
    EXPECT_EQ(SheetOf(window_->panes[0]->activePart), 1);
}

}  // namespace

namespace {

using Rects = std::vector<int32_t>;

// A pane rectangle holds left, top, right and bottom. The panes keep 2 from the window's edges and
// 2 from each side of the middle: with a width of 600, pane 0 runs from 2 to 298 and pane 3 from
// 302 to 598.
TEST_F(BookWindowTest, FourPanesTakeTheQuartersWithTheirOwnTabBarsAndOutlines)
{
    Split(kBKSplitFour);
    const int32_t w = window_->width, h = window_->height;
    EXPECT_EQ(Rect(0), (Rects{2, 2, w / 2 - 2, h / 2 - 2}));
    EXPECT_EQ(Rect(3), (Rects{w / 2 + 2, h / 2 + 2, w - 2, h - 2}));
    for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
        TKcPaneFrame* frame = window_->panes[pane];
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->x, view_->paneRects[pane][0]);
        EXPECT_EQ(frame->width, view_->paneRects[pane][2] - view_->paneRects[pane][0]);
        ASSERT_NE(Bar(pane), nullptr);
        EXPECT_EQ(Bar(pane)->count, 3);
        ASSERT_NE(view_->shown[pane], nullptr);
        // All four panes start on the same page, so they agree on the sheet; what tells their
        // windows apart is the parent frame.
        EXPECT_EQ(SheetOf(view_->shown[pane]->paneWindow), 0);
        EXPECT_EQ(view_->shown[pane]->paneWindow->parent, frame) << "each pane has a view of its own";
    }
    // Selected before the capture, because the current pane's outline is drawn differently and the
    // reference picture depends on which pane that is.
    Command([&] { BKSelectPane(view_, 3); });
    EXPECT_EQ(ViewsCompareReference(Capture(), "window_four_panes"), "");
}

TEST_F(BookWindowTest, OutlinesOnlyWithSplitsTheCurrentOneActive)
{
    WSMHANDLE styles = BKGetStyleManager(book_);
    // Every call repaints the window and takes a new picture, so a value read after a split or a
    // selection shows the state at that moment.
    auto outline = [&](int32_t x, int32_t y) { return Pixel(Capture(), x, y); };
    const int32_t right = window_->width / 2 + 100;  // on the top edges of the outlines
    // Read while there is still one pane, which has no outline. It is the colour that both
    // outlines must differ from later.
    const uint32_t background = outline(100, 0);
    Split(kBKSplitColumns);
    const uint32_t active = outline(100, 0), inactive = outline(right, 0);
    EXPECT_NE(active, background);
    EXPECT_NE(inactive, background);
    EXPECT_NE(active, inactive);
    // Selecting the other pane must swap the two colours exactly, which shows that the outline
    // follows the current pane and not a fixed side.
    Command([&] { BKSelectPane(view_, 1); });
    EXPECT_EQ(outline(100, 0), inactive);
    EXPECT_EQ(outline(right, 0), active);
    // Counted after several paintings, so a subscription that painting left behind would show up
    // here.
    EXPECT_EQ(WSMSubscriptions(styles, view_->frameStyle), 0u) << "the outline's style is let go";
}

TEST_F(BookWindowTest, SplitGoesWhenTheWindowLeavesLessThan72DownOr128Across)
{
    // Each direction is judged by itself from what remains beyond pane 0 and a gap of 2. At a
    // height of 114, 114 - 40 - 2 = 72 keeps the rows, and 113 leaves 71 and drops them. Four
    // panes lose just the direction that is short: 329 across leaves 127, so the columns go and
    // the rows stay.
    struct Case {
        uint16_t mode;
        int32_t width, height;
        uint16_t after;
    };
    // Pane 0 ends at 40 down and 200 across.
    const Case cases[] = {
        {kBKSplitRows, 600, 40 + 2 + 72, kBKSplitRows},
        {kBKSplitRows, 600, 40 + 2 + 71, kBKSplitNone},
        {kBKSplitRows, 600, 100, kBKSplitNone},
        {kBKSplitColumns, 200 + 2 + 128, 300, kBKSplitColumns},
        {kBKSplitColumns, 200 + 2 + 127, 300, kBKSplitNone},
        {kBKSplitFour, 200 + 2 + 127, 300, kBKSplitRows},
        {kBKSplitFour, 600, 100, kBKSplitColumns},
        {kBKSplitFour, 300, 100, kBKSplitNone},
        {kBKSplitFour, 600, 300, kBKSplitFour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        // Back to full size first, so that the split of this case starts with enough room whatever
        // the case before left behind.
        window_->Resize(600, 400, 0);
        Split(c.mode);
        Command([&] {
            // The divider is placed by writing pane 0's right and bottom edges directly. This has
            // to come before the resize, which decides from these edges whether the split still
            // fits.
            int32_t* r = view_->paneRects[0];
            r[2] = 200, r[3] = 40;
            window_->Resize(c.width, c.height, 0);
        });
        EXPECT_EQ(view_->splitMode, c.after);
        for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
            // Flag, slot and frame must agree on whether a pane is open. The frame of a closed
            // pane may still exist as long as it is parked, so the check asks for a frame that is
            // present and not parked.
            const bool open = view_->paneFlags[pane] != 0;
            EXPECT_EQ(view_->paneSlots[pane] != nullptr, open) << "pane " << int(pane);
            ASSERT_EQ(window_->panes[pane] && !Parked(window_->panes[pane]), open) << "pane " << int(pane);
        }
        // A split that goes may take the current pane with it; the current pane must then be one
        // that is still open.
        EXPECT_TRUE(view_->paneFlags[view_->currentPane]);
        EndUndoLog();
    }
}

TEST_F(BookWindowTest, TabBarsOffAndOnAgainAreTheSameBars)
{
    Split(kBKSplitRows);
    // A split into rows opens panes 0 and 2, one above the other, so these are the two bars to
    // follow.
    TKcTabMgr* top = Bar(0);
    TKcTabMgr* bottom = Bar(2);
    ASSERT_TRUE(top && bottom);
    // Noted while the bar is shown, as the place the view must return to once the bars are back.
    const int32_t below = view_->shown[0]->paneWindow->y;
    Command([&] { TKSendToParts(0, view_, kBKMsgTabsOff, 0); });
    EXPECT_FALSE(top->Visible());
    EXPECT_FALSE(bottom->Visible());
    EXPECT_EQ(view_->shown[0]->paneWindow->y, 0) << "the view takes the bar's room";
    Command([&] { TKSendToParts(0, view_, kBKMsgTabsOn, 0); });
    EXPECT_EQ(Bar(0), top);
    EXPECT_EQ(Bar(2), bottom);
    EXPECT_TRUE(top->Visible());
    EXPECT_EQ(view_->shown[0]->paneWindow->y, below);
    Command([&] { TKSendToParts(0, view_, kBKMsgTabsOff, 0); });
    Undo();
    EXPECT_TRUE(top->Visible()) << "undo shows them again";
    EXPECT_EQ(top->count, 3);
}

}  // namespace

namespace {

// Records the synchronising messages that a content view data's second part is sent.
class SyncProbe final : public TKcViewPart {
public:
    SyncProbe(TKcViewData* view, uint8_t pane) : TKcViewPart(view, kTKAllocUnmanaged), pane(pane)
    {
        // Part numbers count from 1 and the array from 0, so part 2 sits in slot 1.
        partNumber = 2;
        view->parts[1] = this;
    }
    uintptr_t Request(uint32_t message, uintptr_t data) override
    {
        // The data is read as a sync record under this message alone; other messages may carry
        // something else, so they are answered with 0 and left unread.
        if (message == kBKMsgSyncPanes)
            heard->push_back({pane, reinterpret_cast<const BKSyncRecord*>(data)->code});
        return 0;
    }
    uint8_t pane;
    // Must point to a list before a sync message arrives, because Request writes through it
    // without a test. Listen sets it right after construction.
    std::vector<std::pair<int, uint32_t>>* heard = nullptr;
};

// Places a probe in the content view of each open pane and gathers what they hear in one list, as
// pairs of pane and code in order of arrival. Call Listen after Split, since the probes attach to
// the views shown at that moment. Tests clear the list themselves between steps.
class BookWindowSyncTest : public BookWindowTest {
public:
    void Listen()
    {
        Forget();
        for (uint8_t pane = 0; pane < kBKPaneCount; ++pane) {
            if (!view_->paneFlags[pane]) continue;
            probes_.push_back(new (kTKAllocUnmanaged, kTKGeneralPool)
                                  SyncProbe(view_->shown[pane]->ContentView(0), pane));
            probes_.back()->heard = &heard_;
        }
    }
    TKcWindow* PaneWindow(uint8_t pane) { return view_->shown[pane]->paneWindow; }
    void Forget()
    {
        for (SyncProbe* probe : probes_) delete probe;  // each leaves its slot
        probes_.clear();
    }
    // The probes go first, while the views whose part slots they occupy still exist; the base
    // class then takes down the window.
    void TearDown() override
    {
        Forget();
        BookWindowTest::TearDown();
    }
    std::vector<SyncProbe*> probes_;
    std::vector<std::pair<int, uint32_t>> heard_;
};
using Heard = std::vector<std::pair<int, uint32_t>>;

// Panes 0 and 1 lie above 2 and 3. From pane 3, a move across reaches pane 1 above it and a move
// down reaches pane 2 beside it. The third kind goes to the three other panes, and the scrolled
// pane itself is not told.
TEST_F(BookWindowSyncTest, ScrolledPanesTakeTheirNeighboursAlong)
{
    Split(kBKSplitFour);
    Listen();
    BKViewSyncScroll(window_, PaneWindow(3), 0x2, 0);
    EXPECT_EQ(heard_, (Heard{{1, 1}})) << "across: the pane above, code 1";
    heard_.clear();
    BKViewSyncScroll(window_, PaneWindow(3), 0x4, 0);
    EXPECT_EQ(heard_, (Heard{{2, 2}})) << "down: the pane beside, code 2";
    heard_.clear();
    BKViewSyncScroll(window_, window_->panes[0], 0x10, 0);
    EXPECT_EQ(heard_, (Heard{{1, 3}, {2, 3}, {3, 3}})) << "its frame stands for the pane too";
    heard_.clear();
    Command([&] { view_->viewFlags &= ~kBKViewSyncScroll; });
    // Both directions are asked for at once (0x6 is 0x2 and 0x4 together), so silence here covers
    // each of them.
    BKViewSyncScroll(window_, PaneWindow(3), 0x6, 0);
    EXPECT_TRUE(heard_.empty());
}

// With rows alone, pane 2 has a neighbour above and none beside it, so a move down has nobody to
// tell.
TEST_F(BookWindowSyncTest, TopAndBottomPanesFollowAcrossOnly)
{
    Split(kBKSplitRows);
    Listen();
    BKViewSyncScroll(window_, PaneWindow(2), 0x4, 0);
    EXPECT_TRUE(heard_.empty());
    BKViewSyncScroll(window_, PaneWindow(2), 0x2, 0);
    EXPECT_EQ(heard_, (Heard{{0, 1}}));
}

TEST_F(BookWindowSyncTest, ViewPropertiesReadAndWrite)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The last argument chooses the direction: 16 reads the property into the value, 0 writes the
    // value to the view. The value stays filled after a read, so its type can be checked next.
    auto read = [&](uint32_t id) {
        BKViewProperty(view_, &value, id, 16);
        return value.payload;
    };
    // The payload holds the address of the page as a TKcObject. The cast to that base comes first,
    // because a base class part can lie at another address than the whole object.
    EXPECT_EQ(read(kBKPropShownPage), reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(Page(0))));
    EXPECT_EQ(value.type, kTKValObject);
    EXPECT_EQ(read(kBKPropPageCount), 3u);
    EXPECT_EQ(read(kBKPropSplitMode), kBKSplitNone);
    EXPECT_EQ(read(kBKPropSyncScroll), 1u);

    Split(kBKSplitColumns);
    Listen();
    EXPECT_EQ(read(kBKPropColumnSplit), uint32_t(view_->paneRects[0][2]));
    Command([&] {
        TKValueSet(&value, 0, kTKValShort);
        BKViewProperty(view_, &value, kBKPropSyncScroll, 0);
    });
    EXPECT_EQ(read(kBKPropSyncScroll), 0u);
    EXPECT_TRUE(heard_.empty());
    Command([&] {
        TKValueSet(&value, 1, kTKValShort);
        BKViewProperty(view_, &value, kBKPropSyncScroll, 0);
    });
    EXPECT_EQ(heard_, (Heard{{1, 2}})) << "turned on, the other pane takes the current one's place";
    // Takes back the turning on alone, so the property reads 0 as the command before left it, and
    // not the 1 the view started with.
    Undo();
    EXPECT_EQ(read(kBKPropSyncScroll), 0u);

    TKCaught unknown = TKCatch([&] { read(0x01140403); });
    EXPECT_EQ(unknown.code, kBKErrUnknownProperty);
    TKValueSet(&value, 0, kTKValShort);
    EXPECT_FALSE(TKCatch([&] { BKViewProperty(view_, &value, kBKPropShownLocked, 0); })) << "ignored";

    Command([&] {
        TKValueSet(&value, 1, kTKValShort);
        BKViewProperty(view_, &value, kBKPropObjectListKind, 0);
    });
    EXPECT_EQ(read(kBKPropObjectListKind), 1u);
    // The index handed out follows the kind just stored: kind 1 selects the workbook's name index.
    BKObjectListIndex(book_, &value);
    EXPECT_EQ(value.payload, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(book_->NameIndex())));
    // A kind out of range is raised as an error, and the stored kind must still be 1 afterwards.
    TKValueSet(&value, 7, kTKValShort);
    EXPECT_EQ(TKCatch([&] { BKViewProperty(view_, &value, kBKPropObjectListKind, 0); }).code,
              kBKErrUnknownProperty);
    EXPECT_EQ(read(kBKPropObjectListKind), 1u);
    TKValueClear(&value);
}

// The window object outlives its deletion as long as that can be undone, which is why it can still
// be asked whether it is visible. Undo must bring back the same window and the same page window,
// not copies.
TEST_F(BookWindowTest, DeletedWindowLetsItsPaneViewsGoAndUndoBringsItBack)
{
    TKcWindow* shown = WindowOf(0);
    Command([&] { window_->UndoableDelete(); });
    EXPECT_EQ(view_->shown[0]->paneWindow, nullptr);
    EXPECT_FALSE(window_->Visible());
    EXPECT_EQ(BKViewWindowOf(view_), nullptr);
    Undo();
    EXPECT_EQ(BKViewWindowOf(view_), window_);
    EXPECT_TRUE(window_->Visible());
    EXPECT_EQ(window_->panes[0]->activePart, shown);
    EXPECT_EQ(WindowOf(0), shown);
}

}  // namespace

namespace {

TEST_F(BookWindowTest, DeletedSecondViewHandsTheWorkbookBackToTheFirst)
{
    BKcViewDSet* second = nullptr;
    Command([&] { second = BKCloneViewData(view_); });
    ASSERT_NE(second, nullptr);
    // A command of its own, so that the undo further down takes back the deletion and leaves the
    // second view as the workbook's current one.
    Command([&] {
        TKUndoSaveWord(&book_->currentView, kTKUndoMode);
        book_->currentView = second;
    });
    Command([&] { second->UndoableDelete(); });
    EXPECT_EQ(book_->currentView, view_);
    EXPECT_EQ(second->paneSlots[0], nullptr);
    Undo();
    EXPECT_EQ(book_->currentView, second);
    ASSERT_NE(second->paneSlots[0], nullptr);
    EXPECT_EQ(NameOf(BookGetCurrentSheet(second)), "Sales");
}

}  // namespace

namespace {

// The Rename command opens the editor over the current pane's tab of its page; without tab
// bars it beeps and opens none.
TEST_F(BookWindowTest, RenamePageOpensTheEditorOnTheCurrentPanesTabOrBeeps)
{
    Split(kBKSplitColumns);
    Command([&] { BKSelectPane(view_, 1); });
    // Empties the record of beeps, so that the later counts hold just what the Rename command
    // adds.
    W32TakeBeeps();
    auto run = [&] {
        TKValue result;
        TKValueInitRecord(&result);
        const TKCaught caught = TKCatch([&] {
            TKExecuteCommand(book_, &result, kBKCmdRenamePage, nullptr, 0, 0,
                             reinterpret_cast<uintptr_t>(view_));
        });
        // Checked in both runs: without a tab bar the command refuses by a beep and raises no
        // error.
        EXPECT_EQ(caught.code, 0u);
        TKValueClear(&result);
    };
    run();
    ASSERT_NE(book_->renameHost, nullptr);
    EXPECT_EQ(book_->renameHost->parent, Bar(1));
    EXPECT_TRUE(book_->renameHost->Visible());
    // Closing hides the editor's host but leaves it with the workbook, so the second run can still
    // ask it whether it is visible.
    BKRenameClose(book_->renameHost->editor);
    EXPECT_TRUE(W32TakeBeeps().empty());

    Command([&] { TKSendToParts(0, view_, kBKMsgTabsOff, 0); });
    run();
    EXPECT_FALSE(book_->renameHost->Visible());
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
}

TEST_F(BookWindowTest, FocusGoesOnToTheCurrentPanesView)
{
    Split(kBKSplitColumns);
    Command([&] { BKSelectPane(view_, 1); });
    TKSetFocus(window_, 0);
    TKcWindow* focus = TKGetFocus();
    TKcWindow* view = view_->shown[1]->paneWindow;
    bool inside = false;
    // The focus may rest on a child deep inside the view, so the parents are climbed until the
    // view is met or the chain ends.
    for (TKcWindow* w = focus; w && !inside; w = w->parent) inside = w == view;
    EXPECT_TRUE(inside) << "the focus is in the view of pane 1";
}

}  // namespace

namespace {

TEST_F(BookWindowTest, AWindowMadeTooSmallForItsSplitShowsOnePane)
{
    Split(kBKSplitFour);
    BKcViewDSet* copy = nullptr;
    Command([&] { copy = BKCloneViewData(view_); });
    ASSERT_EQ(copy->splitMode, kBKSplitFour);
    BKViewWindow* small = nullptr;
    // The copy brings the split mode along, but 200 x 100 has no room for a second row or column.
    Command([&] { small = BKViewCreateWindow(copy, frame_, 0, 0, 200, 100); });
    EXPECT_EQ(copy->splitMode, kBKSplitNone) << "the split went once pane 0 had a window";
    ASSERT_NE(small->panes[0], nullptr);
    EXPECT_FALSE(Parked(small->panes[0]));
    for (uint8_t pane = 1; pane < kBKPaneCount; ++pane)
        EXPECT_TRUE(!small->panes[pane] || Parked(small->panes[pane])) << "pane " << int(pane);
    EXPECT_EQ(view_->splitMode, kBKSplitFour) << "the other view keeps its own";
    EndUndoLog();
    TKWindowDestroy(small, 0);
}

}  // namespace

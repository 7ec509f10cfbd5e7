// Pages found by name through the page-name index; the page lists of a view's panes in page
// order, following the pages they show when pages move, hide or go, and merged; the book view
// data's page switches, scrolling, panes and duplicates.
#include "book/tests/book_fixture.h"

#include "framework/kernel/tkframe.h"

namespace {

// Gives the code that f raised, or 0 when it raised nothing. The unnamed namespace keeps it apart
// from helpers of the same name in other tests.
uint32_t Raised(const std::function<void()>& f)
{
    TKQuietSection quiet;
    return TKCatch(f).code;
}

// Opens pane n of the view as a split would.
void OpenPane(BKcViewDSet* view, uint8_t pane) { view->paneSlots[pane] = view->paneLists[pane]; }

// Lists the page names of one pane in list order, such as "Sales B C"; a closed pane has a null
// slot and gives an empty text. An entry whose own pane number disagrees with the list it hangs in
// is marked, which catches a move between panes that forgot to update it.
std::string PaneList(BKcViewDSet* view, uint8_t pane)
{
    std::string out;
    TKcObjList* list = view->paneSlots[pane];
    for (TKListLink* l = list ? list->First() : nullptr; l && l != &list->sentinel; l = l->next) {
        auto* entry = static_cast<BKcPageViewData*>(l->object);
        out += (out.empty() ? "" : " ") + BookTest::NameOf(entry->Page());
        if (entry->pane != pane) out += "(pane " + std::to_string(entry->pane) + ")";
    }
    return out;
}

TEST_F(BookTest, TheIndexFindsEveryPageWithLetterCaseIgnored)
{
    BKcNameIDX* index = book_->NameIndex();
    ASSERT_NE(index, nullptr);
    // Asking the host for the index again must find the existing one, not create a second.
    EXPECT_EQ(Page(1)->GetIndexHost()->FindOrCreateIndex(kBKcNameIDXId, kBKPageIndexOrder, 0), index);
    EXPECT_EQ(Page(2)->GetNameIndex(), static_cast<TKcNameIndex*>(index));
    struct {
        const char* name;
        int page;
    } cases[] = {{"Sales", 0}, {"sales", 0}, {"SALES", 0},   {"b", 1},  {"B", 1},
                 {"c", 2},     {"Sale", -1}, {"Sales2", -1}, {"D", -1}, {"", -1}};
    // Each name is looked up both in the index and through the workbook, and the two must agree.
    // "Sale" and "Sales2" show that neither a beginning of a name nor a longer one counts as a
    // match.
    for (const auto& c : cases) {
        TKcNRoot* want = c.page < 0 ? nullptr : Page(uint16_t(c.page));
        EXPECT_EQ(index->Find(c.name), want) << c.name;
        EXPECT_EQ(book_->FindChildByName(c.name), want) << c.name;
    }
    // A name differing only in letter case is already taken, so two pages cannot be told apart by
    // case alone.
    EXPECT_FALSE(index->IsNameFree("sALES"));
    // A name qualified with the index's own name.
    EXPECT_STREQ(index->GetEntryName(0), "Pages");
    EXPECT_STREQ(index->GetEntryName(2), "pages");
    EXPECT_EQ(index->GetEntryName(3), nullptr);
    EXPECT_EQ(index->Find("sales:pages"), Page(0));
    EXPECT_EQ(index->Find("B:Pages"), Page(1));
    const char* rest = nullptr;
    // The match stops at the dot and hands back what follows it, here "A1". The qualifier has to
    // be the index's whole name, so "Sales:Page" fails below.
    EXPECT_TRUE(Page(0)->MatchName("SALES:Pages.A1", &rest));
    EXPECT_STREQ(rest, "A1");
    EXPECT_FALSE(Page(0)->MatchName("Sales:Page", &rest));
    EXPECT_TRUE(index->AcceptsId(0x01007C27));
    EXPECT_FALSE(index->AcceptsId(0x01007C28));
}

TEST_F(BookTest, TheIndexFollowsRenamesAndDeletionsUnderUndo)
{
    BKcNameIDX* index = book_->NameIndex();
    Command([&] { BKPageRename(Page(1), "Costs"); });
    EXPECT_EQ(index->Find("costs"), Page(1));
    EXPECT_EQ(index->Find("B"), nullptr);
    // The pointer is kept because after the deletion Page(1) is another page.
    BKcPage* costs = Page(1);
    Command([&] { book_->DeleteChild(costs, kTKUndoMode); });
    EXPECT_EQ(index->Find("Costs"), nullptr);
    EXPECT_EQ(index->Find("B"), Page(1));  // C took its place and its default name
    EXPECT_EQ(TKNameIndexCount(index), 2u);
    Undo();
    // Undo brings back the same page object under its given name, and the page behind it returns
    // to index 2 and the default name C.
    EXPECT_EQ(index->Find("COSTS"), costs);
    EXPECT_EQ(index->Find("C"), Page(2));
    EXPECT_EQ(TKNameIndexCount(index), 3u);
}

TEST_F(BookTest, APaneKeepsOneEntryPerPageInPageOrder)
{
    // C is visited before B, yet the list reads Sales B C: entries stand in page order, not in the
    // order of visits.
    Command([&] { BKSwitchPage(view_, Page(2), kBKMsgSwitch, kTKUndoMode); });
    Command([&] { BKSwitchPage(view_, Page(1), kBKMsgSwitch, kTKUndoMode); });
    EXPECT_EQ(Panes(), "shows B of Sales B C");
    BKcPageViewData* b = BKPaneFindPageView(view_, Page(1), kBKCurrentPane);
    // Inserting a second entry for B leaves the pane with the one it had, as the lookup of b below
    // confirms. BKPaneAddPageView is stricter and raises for a page already in the pane.
    Command([&] {
        BKPaneInsertPage(view_, BKNewPageViewData(view_, Page(1), kTKUndoMode), 0, false, kTKUndoMode);
    });
    EXPECT_EQ(PaneList(view_, 0), "Sales B C");
    EXPECT_EQ(BKPaneShowPage(view_, Page(1), 0, kTKUndoMode), b);
    EXPECT_EQ(Raised([&] { BKPaneAddPageView(view_, b, 0, false, kTKUndoMode); }), kBKErrPaneHasPage);
}

TEST_F(BookTest, PageViewsFollowTheirPagesWhenPagesMoveOrGo)
{
    Command([&] { BKSwitchPage(view_, Page(2), kBKMsgSwitch, kTKUndoMode); });
    // The entry and its content view are remembered by pointer, so the later checks prove that
    // they are the same objects and not equal replacements.
    BKcPageViewData* c = BKPaneFindPageView(view_, Page(2), 0);
    ASSERT_NE(c, nullptr);
    TKcViewData* kept = c->ContentView(kTKUndoMode);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetClassId(), kSHcViewDataId);
    // New pages before it: its entry stays, in page order, with the content's view.
    Command([&] { BKInsertPages(book_, 0, kBKBefore, Page(1), nullptr, 2, false); });
    // Two pages went in ahead of C, which moves from index 2 to 4 and so takes the default name E;
    // its entry and content view stay.
    EXPECT_EQ(Panes(), "shows E of Sales E");
    EXPECT_EQ(BKPaneFindPageView(view_, Page(4), 0), c);
    EXPECT_EQ(c->ContentView(kTKUndoMode), kept);
    Undo();
    EXPECT_EQ(Panes(), "shows C of Sales C");
    // Moved: the view follows the page to its new place.
    Command([&] {
        // Moving C to the start makes it A at index 0. Sales keeps its given name at index 1, and
        // the old B, now at index 2, is called C.
        BKPageRequest request{kBKAtStart, nullptr, 0};
        BKPageCopyMove(Page(2), false, &request);
    });
    EXPECT_EQ(Pages(), "A:3 Sales:1 C:2");
    // The source's successor (the old B, now C) was shown on the way.
    EXPECT_EQ(Panes(), "shows A of A Sales C");
    Undo();
    EXPECT_EQ(Panes(), "shows C of Sales C");
    // Deleted: the pane shows the next visible page, else the one before; undo puts it back.
    Command([&] { book_->DeleteChild(Page(2), kTKUndoMode); });
    // The deleted page was the last, so there is no next page to show and the pane falls back to
    // B.
    EXPECT_EQ(Panes(), "shows B of Sales B");
    Undo();
    EXPECT_EQ(Panes(), "shows C of Sales C");
    EXPECT_EQ(BKPaneFindPageView(view_, Page(2), 0), c);
    EXPECT_EQ(c->ContentView(kTKUndoMode), kept);
}

TEST_F(BookTest, HidingThePageAPaneShowsMovesThePaneOn)
{
    view_->splitMode = kBKSplitRows;
    // A split into rows uses panes 0 and 2; pane 1 stays closed.
    OpenPane(view_, 2);
    Command([&] { BKPaneShowPage(view_, Page(1), 2, kTKUndoMode); });
    Command([&] { BKPageHide(Page(1), true); });
    // Pane 2 moves on to the next visible page, C.
    EXPECT_EQ(NameOf(view_->shown[2]->Page()), "C");
    EXPECT_EQ(PaneList(view_, 2), "B C");  // hiding keeps the entry
    Undo();
    // C goes first this time, so when B is hidden as well nothing visible follows it and pane 2
    // turns back to Sales.
    Command([&] { BKPageHide(Page(2), true); });
    Command([&] { BKPageHide(Page(1), true); });
    EXPECT_EQ(NameOf(view_->shown[2]->Page()), "Sales");
    Command([&] { BKPageShow(Page(1)); });
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "B");  // a shown page comes to the current pane
}

TEST_F(BookTest, MergedPanesKeepPageOrderAndTheirPageViews)
{
    view_->splitMode = kBKSplitFour;
    OpenPane(view_, 1);
    // The pages are shown out of order on purpose. The list must still come out in page order, and
    // B, shown last, is what the pane displays.
    Command([&] {
        BKPaneShowPage(view_, Page(2), 1, kTKUndoMode);
        BKPaneShowPage(view_, Page(0), 1, kTKUndoMode);
        BKPaneShowPage(view_, Page(1), 1, kTKUndoMode);
    });
    BKcPageViewData* c = BKPaneFindPageView(view_, Page(2), 1);
    BKcPageViewData* sales = BKPaneFindPageView(view_, Page(0), 0);
    // Sales has an entry in both panes. The target keeps its own, while the entries for B and C
    // move over from pane 1, whose slot is then closed.
    Command([&] { BKPaneMerge(view_, 1, 0); });
    EXPECT_EQ(PaneList(view_, 0), "Sales B C");
    EXPECT_EQ(view_->paneSlots[1], nullptr);
    EXPECT_EQ(BKPaneFindPageView(view_, Page(2), 0), c);
    EXPECT_EQ(BKPaneFindPageView(view_, Page(0), 0), sales);  // the target's own entry stays
    EXPECT_EQ(NameOf(view_->shown[0]->Page()), "B");  // what the source pane showed
    Undo();
    EXPECT_EQ(PaneList(view_, 0), "Sales");
    EXPECT_EQ(PaneList(view_, 1), "Sales B C");
}

TEST_F(BookTest, SwitchingToTheCurrentPageChangesNothing)
{
    EXPECT_EQ(BKSwitchPage(view_, Page(0), kBKMsgSwitch, kTKUndoMode), 0u);
    // A switch to the page already shown returns 0 and leaves nothing in the log, so the user gets
    // no empty undo step.
    EXPECT_FALSE(TKUndoCanUndo());
    EXPECT_EQ(BKSwitchPage(view_, nullptr, kBKMsgSwitch, kTKUndoMode), 0u);
    Command([&] { BKPageHide(Page(2), true); });
    EXPECT_EQ(Raised([&] { BKSwitchPage(view_, Page(2), kBKMsgSwitch, kTKUndoMode); }), kBKErrSheetHidden);
    // Page numbers count from 0, so 1 is B. The undo below takes back this switch alone, since the
    // hiding was a command of its own.
    Command([&] { EXPECT_EQ(BKSwitchToPageNumber(view_, 1, kTKUndoMode), 1u); });
    EXPECT_EQ(Panes(), "shows B of Sales B");
    Undo();
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "Sales");
}

TEST_F(BookTest, ScrollingStopsAtTheLastVisiblePage)
{
    Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, nullptr, 2, false); });
    Command([&] { BKPageHide(Page(2), true); });
    EXPECT_EQ(NameOf(BKFirstVisiblePage(view_)), "Sales");
    EXPECT_EQ(NameOf(BKLastVisiblePage(view_)), "E");
    EXPECT_EQ(NameOf(BKNextVisiblePage(view_, Page(1))), "D");
    EXPECT_EQ(NameOf(BKPrevVisiblePage(view_, Page(3))), "B");
    uint32_t steps = 0;
    // The result counts the steps made, not those asked for. With C hidden two steps lead from
    // Sales over B to D; then three are asked for and only the one to E is possible.
    Command([&] { steps = BKScrollPages(view_, 1, kBKMsgSwitch, 2); });
    EXPECT_EQ(steps, 2u);
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "D");  // C is hidden
    Command([&] { steps = BKScrollPages(view_, 1, kBKMsgSwitch, 3); });
    EXPECT_EQ(steps, 1u);
    EXPECT_EQ(BKScrollPages(view_, 1, kBKMsgSwitch, 1), 0u);
    // Direction 2 walks back: E to D, B and Sales makes three steps, and the rest of the nine are
    // dropped.
    Command([&] { steps = BKScrollPages(view_, 2, kBKMsgScrollBack, 9); });
    EXPECT_EQ(steps, 3u);
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "Sales");
}

TEST_F(BookTest, PanesAreWalkedAndSelectedAsTheSplitModeHasThem)
{
    view_->splitMode = kBKSplitRows;
    OpenPane(view_, 2);
    Command([&] { BKPaneShowPage(view_, Page(1), 2, kTKUndoMode); });
    std::vector<std::string> met;
    uint8_t pane = 0, at = 0;
    // The walk keeps its place in pane and reports in at where the entry was found; it skips
    // closed panes and ends with null.
    while (BKcPageViewData* entry = BKNextPaneEntry(view_, &pane, &at))
        met.push_back(std::to_string(at) + ":" + NameOf(entry->Page()));
    EXPECT_EQ(met, (std::vector<std::string>{"0:Sales", "2:B"}));
    // The number counts the open panes, not the slots: 1 is the second open pane, which is slot 2.
    // With two panes open, 2 is already out of bounds.
    Command([&] { BKSelectPane(view_, 1); });
    EXPECT_EQ(view_->currentPane, 2u);
    EXPECT_EQ(NameOf(BookGetCurrentSheet(view_)), "B");
    EXPECT_EQ(Raised([&] { BKSelectPane(view_, 2); }), kTKErrOutOfBounds);
    Undo();
    EXPECT_EQ(view_->currentPane, 0u);
}

TEST_F(BookTest, ADuplicatedViewShowsTheSamePagesInTheSamePanes)
{
    view_->splitMode = kBKSplitColumns;
    OpenPane(view_, 1);
    Command([&] {
        BKPaneShowPage(view_, Page(2), 1, kTKUndoMode);
        BKSwitchPage(view_, Page(1), kBKMsgSwitch, kTKUndoMode);
    });
    // No window lays out the panes here, so their edges are set by hand: pane 0 ends at 300, and
    // pane 1 runs from 300 to 600 across and down to 400.
    view_->paneRects[0][2] = 300;
    view_->paneRects[1][0] = 300;
    view_->paneRects[1][2] = 600;
    view_->paneRects[1][3] = 400;
    BKcViewDSet* copy = nullptr;
    Command([&] { copy = BKCloneViewData(view_); });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PaneList(copy, 0), "Sales B C");
    EXPECT_EQ(NameOf(copy->shown[0]->Page()), "B");
    EXPECT_EQ(PaneList(copy, 1), "C");
    EXPECT_EQ(copy->splitMode, kBKSplitColumns);
    EXPECT_EQ(copy->viewFlags, view_->viewFlags);
    int32_t area[4] = {};
    // The area spans both panes, less the tab band at the top and 16 at the right and bottom, so
    // it ends at 584 and 384.
    BKGetPaneArea(copy, area);
    EXPECT_EQ(std::vector<int32_t>(area, area + 4),
              (std::vector<int32_t>{0, kBKTabBand, 600 - 16, 400 - 16}));
    Undo();
    // Undoing the duplication takes the copy out of the workbook's list of views again.
    EXPECT_EQ(TKListCount(&book_->views), 1u);
}

}  // namespace

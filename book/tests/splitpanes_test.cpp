// Split panes and selected pages in the book window: two pages side by side scroll and select
// apart by injected mouse and keys, the same page in both panes scrolls together while its
// panes are synchronised, the view properties split and move the bars, and the tabs of the
// selected pages are marked.
#include "book/tests/window_fixture.h"

#include "book/bkcommands.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframemgr.h"
#include "testsupport/kernel/appl_fixture.h"

#include "platform/win32/w32input.h"
#include "sheet/views/shcellpointer.h"
#include "testsupport/w32ui/w32ui_testkit.h"

namespace {

class SplitPanesTest : public BookWindowTest {
public:
    SHWorksheetViewBase* SheetView(uint8_t pane)
    {
        BKcPageViewData* shown = view_->shown[pane];
        return shown ? SHWorksheetViewOf(shown->paneWindow) : nullptr;
    }
    // A click at (x, y) of the pane's worksheet view.
    void ClickIn(uint8_t pane, int32_t x, int32_t y)
    {
        SHWorksheetViewBase* sheet = SheetView(pane);
        ASSERT_NE(sheet, nullptr);
        W32TestClick(sheet->host->nativeWindow, sheet->bounds.x1 + x, sheet->bounds.y1 + y);
    }
    void Keys(int key, int times)
    {
        for (int i = 0; i < times; ++i) W32TestStroke(key);
        W32TestPump();
    }
    // The cell pointer of the page's worksheet as "column,row".
    std::string Cursor(uint16_t page)
    {
        SHCellTriple cell{};
        SHGetCursorCell(static_cast<SHcMVDS*>(Page(page)->content), &cell);
        return std::to_string(cell.column) + "," + std::to_string(cell.row);
    }
    uint32_t TopRow(uint8_t pane) { return SheetView(pane)->PrimaryPane()->firstRow; }
};

}  // namespace

TEST_F(SplitPanesTest, TwoPagesSideBySideScrollAndSelectApart)
{
    Command([&] { ASSERT_EQ(BKSetSplitMode(view_, kBKSplitColumns, nullptr, kTKUndoMode, false), 0u); });
    Command([&] {
        BKSelectPane(view_, 1);
        BKSwitchPage(view_, Page(1), kBKMsgActivate, kTKUndoMode);
        BKSetSyncScroll(view_, false);
    });
    ASSERT_NE(SheetView(0), nullptr);
    ASSERT_NE(SheetView(1), nullptr);
    EXPECT_NE(SheetView(0), SheetView(1));
    EXPECT_EQ(NameOf(view_->shown[0]->Page()), "Sales");
    EXPECT_EQ(NameOf(view_->shown[1]->Page()), "B");

    // A cell clicked in the right pane is selected on B only.
    const std::string salesBefore = Cursor(0);
    ClickIn(1, 160, 100);
    const std::string b = Cursor(1);
    EXPECT_EQ(b, "2,4") << "the cell under the pointer, C5";
    EXPECT_EQ(SheetView(1)->PrimaryPane()->firstColumn, 0u);
    EXPECT_EQ(Cursor(0), salesBefore);

    // Clicked and paged down in the left pane, Sales moves and scrolls; B stays where it was.
    ClickIn(0, 100, 80);
    EXPECT_EQ(view_->currentPane, 0) << "the pane clicked in is current and outlined";
    const std::string sales = Cursor(0);
    EXPECT_NE(sales, salesBefore);
    Keys(VK_NEXT, 2);
    EXPECT_GT(TopRow(0), 0u);
    EXPECT_EQ(TopRow(1), 0u);
    EXPECT_NE(Cursor(0), sales);
    EXPECT_EQ(Cursor(1), b);
    EXPECT_EQ(ViewsCompareReference(Capture(), "split_two_pages"), "");
}

TEST_F(SplitPanesTest, SynchronisedPanesSideBySideScrollTheirRowsTogether)
{
    Command([&] { ASSERT_EQ(BKSetSplitMode(view_, kBKSplitColumns, nullptr, kTKUndoMode, false), 0u); });
    ASSERT_NE(view_->viewFlags & kBKViewSyncScroll, 0u);
    ClickIn(0, 100, 80);
    Keys(VK_NEXT, 2);
    EXPECT_GT(TopRow(0), 0u);
    EXPECT_EQ(TopRow(1), TopRow(0));
}

TEST_F(SplitPanesTest, TheViewPropertiesMakeOrRemoveASplitAndMoveItsBar)
{
    TKValue value;
    TKValueInitRecord(&value);
    auto write = [&](uint32_t id, uint32_t number) {
        Command([&] {
            TKValueSet(&value, number, kTKValShort);
            BKViewProperty(view_, &value, id, 0);
        });
    };
    W32TakeBeeps();
    write(kBKPropSplitMode, kBKSplitColumns);
    EXPECT_EQ(view_->splitMode, kBKSplitColumns);
    EXPECT_NE(view_->shown[1], nullptr);
    write(kBKPropSplitMode, kBKSplitRows);  // one split into another: refused with a beep
    EXPECT_EQ(view_->splitMode, kBKSplitColumns);
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    write(kBKPropColumnSplit, 200);
    EXPECT_EQ(Rect(0)[2], 200);
    EXPECT_EQ(Rect(1)[0], 204);
    write(kBKPropRowSplit, 100);  // not a split of rows: nothing
    EXPECT_EQ(Rect(0)[3], window_->height - 2);
    write(kBKPropSplitMode, kBKSplitNone);
    EXPECT_EQ(view_->splitMode, kBKSplitNone);
    EXPECT_EQ(view_->paneSlots[1], nullptr);
    EXPECT_TRUE(W32TakeBeeps().empty());
    // By id, as the window's menu items set it.
    Command([&] {
        TKValueSet(&value, kBKSplitFour, kTKValShort);
        TKSetById(book_, reinterpret_cast<uintptr_t>(window_), kBKPropSplitMode, &value, 0);
    });
    EXPECT_EQ(view_->splitMode, kBKSplitFour);
}

TEST_F(SplitPanesTest, AnUndoneSplitParksThePanesItOpened)
{
    Command([&] { ASSERT_EQ(BKSetSplitMode(view_, kBKSplitFour, nullptr, kTKUndoMode, false), 0u); });
    for (uint8_t pane = 1; pane < kBKPaneCount; ++pane) {
        ASSERT_NE(window_->panes[pane], nullptr);
        EXPECT_FALSE(Parked(window_->panes[pane])) << int(pane);
    }
    Undo();
    EXPECT_EQ(view_->splitMode, kBKSplitNone);
    EXPECT_EQ(Rect(0), (std::vector<int32_t>{0, 0, window_->width, window_->height}));
    for (uint8_t pane = 1; pane < kBKPaneCount; ++pane)
        EXPECT_TRUE(Parked(window_->panes[pane])) << int(pane);
    EXPECT_FALSE(Parked(window_->panes[0]));
}

namespace {

// The book window in an application whose frame manager keeps the active view.
class SelectionTabsTest : public BookWindowTest {
public:
    void SetUp() override
    {
        BookWindowTest::SetUp();
        app_ = NewFrameMgrApp();
    }
    void TearDown() override
    {
        FreeFrameMgrApp(app_);
        BookWindowTest::TearDown();
    }
    // The pages whose tabs are marked in the bar of pane 0.
    std::string Marked()
    {
        std::string out;
        for (int32_t i = 0; i < Bar()->count; ++i)
            if (Bar()->Tab(i)->tabFlags & kTKTabMarked)
                out += std::string(out.empty() ? "" : " ") + Bar()->Tab(i)->name;
        return out;
    }
    TestAppl* app_ = nullptr;
};

}  // namespace

TEST_F(SelectionTabsTest, TheTabsOfTheSelectedPagesAreMarked)
{
    Command([&] { BKInsertPages(book_, 0, kBKAtEnd, nullptr, view_, 2, false); });
    Page(1)->viewPart.Activate(Page(1), 1, 1);
    EXPECT_EQ(Marked(), "B");
    Command([&] { BKPageSelectClick(Page(4), 1); });
    EXPECT_EQ(Marked(), "B C D E");
    Command([&] { BKPageSelectClick(Page(2), 1); });
    EXPECT_EQ(Marked(), "B C");
    Command([&] { BKPageSelectClick(Page(0), 0); });
    EXPECT_EQ(Marked(), "Sales B");
    // The page's select-click command, as a press with Shift on a tab after the anchor runs it.
    Command([&] {
        TKValue forward;
        TKValueInitRecord(&forward);
        TKValueSet(&forward, 1, kTKValShort);
        TKExecuteCommand(Page(3), nullptr, kBKCmdPageSelectClick, &forward, 1, 0, 0);
    });
    EXPECT_EQ(Marked(), "B C D");
    TKClearCurrentItem(app_->frameMgr, 0, 0);
    EXPECT_EQ(Marked(), "");
}

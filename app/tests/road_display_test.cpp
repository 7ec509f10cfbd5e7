// How a workbook is shown, as a person changes it: Sheet > Zoom In shows the cells twice as
// large, Zoom Out halves them again, 100% brings back their actual size, Ctrl+Z takes the last
// zoom back, and the zoom reset by id takes the document's default; the sheet tabs, the scroll
// bars and the default zoom follow the document's display preferences.
#include "road_fixture.h"

#include "book/bkcommands.h"
#include "book/bkwindow.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwpaneframe.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/win32/w32dialog.h"
#include "sheet/views/shpane.h"
#include "sheet/views/shsheetview.h"

namespace {

void ChooseInMenu(char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

// The size of cell B2 on screen, {width, height}; {0, 0} when it cannot be had.
std::pair<int32_t, int32_t> CellSize(BKcMViewDSet* book)
{
    SHWorksheetViewBase* view = SheetView(book);
    SHcPane* cells = view ? view->FindPane(kSHPaneMain) : nullptr;
    WGLBBOX box{};
    if (!cells || !SHPaneCellRect(cells, 1, 1, &box)) return {0, 0};
    return {box.width, box.height};
}

TEST_F(RoadTest, ZoomingInAndOutFromTheSheetMenuGrowsAndShrinksTheCells)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    const auto actual = CellSize(book);
    ASSERT_GT(actual.first, 0);
    ASSERT_GT(actual.second, 0);
    auto near = [](int32_t got, int32_t wanted) { return std::abs(got - wanted) <= 2; };

    // Sheet > Zoom In (Alt+S, Z): twice as wide and twice as high.
    ChooseInMenu('Z');
    Stroke('S', true);
    EXPECT_EQ(book->zoom, 200);
    auto size = CellSize(book);
    EXPECT_TRUE(near(size.first, 2 * actual.first)) << size.first << " for " << actual.first;
    EXPECT_TRUE(near(size.second, 2 * actual.second)) << size.second << " for " << actual.second;
    // What shows is the zoomed sheet, as a fresh paint of the window shows it.
    const std::vector<uint32_t> zoomed = BookPixels();
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    EXPECT_TRUE(zoomed == BookPixels());

    // Sheet > Zoom Out (Alt+S, U): back to the actual size.
    ChooseInMenu('U');
    Stroke('S', true);
    EXPECT_EQ(book->zoom, 100);
    EXPECT_EQ(CellSize(book), actual);

    // Zoom In twice, then Sheet > 100% (Alt+S, 1).
    for (int i = 0; i < 2; ++i) {
        ChooseInMenu('Z');
        Stroke('S', true);
    }
    EXPECT_EQ(book->zoom, 400);
    size = CellSize(book);
    EXPECT_TRUE(near(size.first, 4 * actual.first)) << size.first << " for " << actual.first;
    ChooseInMenu('1');
    Stroke('S', true);
    EXPECT_EQ(book->zoom, 100);
    EXPECT_EQ(CellSize(book), actual);

    // Ctrl+Z takes the 100% back.
    Stroke('Z', false, true);
    EXPECT_EQ(book->zoom, 400);
    size = CellSize(book);
    EXPECT_TRUE(near(size.first, 4 * actual.first)) << size.first << " for " << actual.first;

    // The reset by id: the document's default zoom, the desktop's 100.
    TKExecuteCommand(book, nullptr, kBKCmdZoomReset, nullptr, 0, 0, 0);
    Turn();
    EXPECT_EQ(book->zoom, 100);
    EXPECT_EQ(CellSize(book), actual);
}

// The document's preferences set by id, as its preferences dialog sets them: the tab bar and the
// scroll bars of the workbook's window go and come back.
TEST_F(RoadTest, TheSheetTabsAndScrollBarsFollowTheDocumentsDisplayPreferences)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    VRDcCNVardle* doc = Documents()[0];
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    ASSERT_NE(window, nullptr);
    TKcTabMgr* tabs = BKViewTabBar(window, 0);
    ASSERT_TRUE(tabs && tabs->Visible());
    auto scrollBar = [&] {
        TKcScrollBar* bar = TKPaneFrameScrollBar(window->panes[0], 1);
        return bar && IsWindowVisible(bar->nativeWindow);
    };
    ASSERT_TRUE(scrollBar());
    auto set = [&](uint32_t property, bool on) {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSet(&value, on ? 1 : 0, kTKValBool);
        TKSetById(doc, 0, property, &value, 0);
        TKValueClear(&value);
        Turn();
    };
    set(0x01740600, false);
    EXPECT_FALSE(tabs->Visible());
    set(0x01740601, false);
    EXPECT_FALSE(scrollBar());
    set(0x01740600, true);
    EXPECT_TRUE(tabs->Visible());
    set(0x01740601, true);
    EXPECT_TRUE(scrollBar());

    // A new default zoom of the document is taken at once.
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, 50, kTKValShort);
    TKSetById(doc, 0, 0x01740607, &value, 0);
    TKValueClear(&value);
    Turn();
    EXPECT_EQ(book->zoom, 50);
}

}  // namespace

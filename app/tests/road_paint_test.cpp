// What a person sees after pointing is what a fresh paint of the same state shows: no
// inversion left on the screen.
#include "road_fixture.h"

#include "book/bkwindow.h"

namespace {

// What the main frame shows when everything is painted afresh.
void PaintAfresh(RoadApp& t)
{
    RedrawWindow(t.MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    t.Turn();
}

// A click far from A1 moves the cell pointer and the selection there: A1, never inverted while
// the pointer stood on it, is not inverted by the selection's first move either.
TEST_F(RoadTest, ClicksInTheSheetLeaveNoCellInverted)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 400, 300);
    std::vector<uint32_t> after = BookPixels();
    ASSERT_FALSE(after.empty());
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "after the first click";
    Click(MainWindow(), 250, 200);
    after = BookPixels();
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "after the second click";
}

// A selection stretched right and two pages down with Shift held, then given up by a plain
// Left: the cells it covered, the band the second page scrolled in among them, show as a
// fresh paint does, with no line of its edges left.
TEST_F(RoadTest, ALargeSelectionGivenUpLeavesNoLineBehind)
{
    ASSERT_TRUE(Start());
    W32InputKey(VK_SHIFT, true);
    for (int i = 0; i < 9; ++i) Stroke(VK_RIGHT);
    Stroke(VK_NEXT);
    Stroke(VK_NEXT);
    W32InputKey(VK_SHIFT, false);
    Stroke(VK_LEFT);
    std::vector<uint32_t> after = BookPixels();
    ASSERT_FALSE(after.empty());
    PaintAfresh(*this);
    std::vector<uint32_t> fresh = BookPixels();
    ASSERT_EQ(after.size(), fresh.size());
    // The pane's top line of pixels is the grid line a page scroll copies there, not the
    // selection's.
    BKViewWindow* window = BKViewWindowOf(Workbook()->currentView);
    SHcPane* cells = SheetView(Workbook())->FindPane(kSHPaneMain);
    ASSERT_TRUE(window && cells);
    int32_t x = 0, y = 0;
    TKWindowHostOffset(cells, &x, &y);
    POINT pane{x, y};
    ClientToScreen(cells->host->nativeWindow, &pane);
    RECT own{};
    GetWindowRect(window->nativeWindow, &own);
    const size_t width = size_t(window->bounds.x2 - window->bounds.x1);
    const size_t top = size_t(pane.y - own.top - window->bounds.y1 - kBKTabBand);
    size_t differ = 0;
    for (size_t i = 0; i < after.size(); ++i) differ += i / width != top && after[i] != fresh[i];
    EXPECT_EQ(differ, 0u);
}

}  // namespace

// What a person sees after pointing is what a fresh paint of the same state shows: no
// inversion left on the screen.
#include "road_fixture.h"

#include "book/bkwindow.h"

#include <functional>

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

// The pixels that differ between what the workbook's window shows and a fresh paint of it.
size_t Leftovers(RoadApp& t)
{
    const std::vector<uint32_t> shown = t.BookPixels();
    PaintAfresh(t);
    const std::vector<uint32_t> fresh = t.BookPixels();
    if (shown.empty() || shown.size() != fresh.size()) return size_t(-1);
    size_t differ = 0;
    for (size_t i = 0; i < shown.size(); ++i) differ += shown[i] != fresh[i];
    return differ;
}

// The sheet scrolled by lines with the cell pointer past each edge of the pane and back: the
// lines copied along leave no grid line at the pane's edges that a fresh paint does not show.
TEST_F(RoadTest, ScrollingByLinesLeavesNoGridLineAtThePanesEdges)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHcPane* cells = SheetView(book)->FindPane(kSHPaneMain);
    ASSERT_NE(cells, nullptr);
    SHPaneCalcLayout(cells);
    const uint32_t rows = cells->lastRow - cells->firstRow + 2,
                   columns = cells->lastColumn - cells->firstColumn + 2;
    const struct {
        const char* what;
        int key;
        uint32_t count;
    } steps[] = {{"down past the bottom", VK_DOWN, rows},
                 {"right past the right edge", VK_RIGHT, columns},
                 {"up past the top", VK_UP, rows + 2},
                 {"left past the left edge", VK_LEFT, columns + 2}};
    for (const auto& s : steps) {
        const uint32_t firstRow = cells->firstRow, firstColumn = cells->firstColumn;
        for (uint32_t i = 0; i < s.count; ++i) Stroke(s.key);
        EXPECT_TRUE(cells->firstRow != firstRow || cells->firstColumn != firstColumn)
            << s.what << ": scrolled";
        EXPECT_EQ(Leftovers(*this), 0u) << s.what;
    }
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
    EXPECT_EQ(Leftovers(*this), 0u);
}

// The cell pointer's frame lies on the cell's grid lines and outside them: the text of the cell
// and its margin look the same with the pointer on the cell and away from it, and the grid
// lines around the cell are covered.
TEST_F(RoadTest, TheCellPointerFramesTheCellOutsideItsText)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Stroke(VK_RIGHT);
    Stroke(VK_DOWN);
    Enter("Sales");
    SHcPane* cells = SheetView(book)->FindPane(kSHPaneMain);
    ASSERT_NE(cells, nullptr);
    if (cells->pointerRow != 1) Stroke(VK_UP);
    ASSERT_EQ(cells->pointerRow, 1u);
    WGLBBOX box{};
    ASSERT_TRUE(SHPaneCellRect(cells, 1, 1, &box));
    const POINT middle = CellPoint(book, 1, 1);
    RECT frame{};
    GetWindowRect(MainWindow(), &frame);
    // B2's rectangle on the main frame's surface: its first column and row are its left and top
    // grid lines, the next cell's first its right and bottom ones.
    const int left = middle.x - frame.left - box.width / 2, top = middle.y - frame.top - box.height / 2;
    auto capture = [&] {
        std::vector<uint32_t> all;
        int width = 0, height = 0;
        DisplayCapture(MainWindow(), &all, &width, &height);
        return std::make_pair(all, width);
    };
    const auto [on, width] = capture();
    for (int key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT}) Stroke(key);
    const auto [away, unused] = capture();
    ASSERT_FALSE(on.empty());
    ASSERT_EQ(on.size(), away.size());
    auto at = [&](const std::vector<uint32_t>& p, int x, int y) {
        return p[size_t(y) * size_t(width) + size_t(x)];
    };
    size_t touched = 0;
    for (int y = top + 1; y < top + box.height; ++y)
        for (int x = left + 1; x < left + box.width; ++x) touched += at(on, x, y) != at(away, x, y);
    EXPECT_EQ(touched, 0u) << "pixels of the cell's text or margin under the frame";
    const int midX = left + box.width / 2, midY = top + box.height / 2;
    for (const POINT line :
         {POINT{left, midY}, POINT{left + box.width, midY}, POINT{midX, top}, POINT{midX, top + box.height}})
        EXPECT_NE(at(on, line.x, line.y), at(away, line.x, line.y)) << line.x << "," << line.y;
}

// The cell pointer leaves nothing behind where it was: moved by the keys, scrolled with the
// sheet by pages and lines, and after the view splits.
TEST_F(RoadTest, TheCellPointerLeavesNoFrameBehind)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Enter("Sales");
    const struct {
        const char* what;
        std::function<void()> step;
    } steps[] = {
        {"moved right and down", [&] { Stroke(VK_RIGHT), Stroke(VK_DOWN); }},
        {"moved back", [&] { Stroke(VK_UP), Stroke(VK_LEFT); }},
        {"a page down", [&] { Stroke(VK_NEXT); }},
        {"a line up past the top",
         [&] {
             for (int i = 0; i < 40; ++i) Stroke(VK_UP);
         }},
        {"the view split",
         [&] {
             W32QueueModalAction([](HWND) {
                 W32InputKey('W', true);
                 W32InputKey('W', false);
             });
             Stroke('S', true);
         }},
        {"moved in the split view", [&] { Stroke(VK_RIGHT), Stroke(VK_DOWN), Stroke(VK_RIGHT); }},
        {"an entry being typed", [&] { Type("abc"); }},
        {"the entry given up with Escape", [&] { Stroke(VK_ESCAPE), Stroke(VK_ESCAPE); }},
        {"an entry ended with Enter", [&] { Enter("xyz"); }},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(Leftovers(*this), 0u) << s.what;
    }
    EXPECT_EQ(book->currentView->splitMode, kBKSplitFour);
}

}  // namespace

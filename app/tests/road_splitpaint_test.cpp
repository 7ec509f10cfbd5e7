// The strips between and beside split panes as a person sees them: after a split of a sheet
// that showed its grid there, the gap between the panes shows the face and the panes'
// outlines, and a pane's bottom strip without a scroll bar the face, not the cells that were
// drawn there before; after the split goes, no outline is left around the one pane.
#include "road_fixture.h"

#include "book/bkwindow.h"
#include "framework/windows/tkwpaneframe.h"
#include "platform/win32/w32dialog.h"

#include <set>

namespace {

void ChooseInMenu(char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

// A lightweight window's place in the surface of the top-level window: its bounds are in the
// device coordinates of the native window that hosts it.
RECT InTop(TKcWindow* pane, HWND top)
{
    POINT origin{0, 0};
    ClientToScreen(pane->nativeWindow, &origin);
    RECT t{};
    GetWindowRect(top, &t);
    const LONG x = origin.x - t.left, y = origin.y - t.top;
    return RECT{x + pane->bounds.x1, y + pane->bounds.y1, x + pane->bounds.x2, y + pane->bounds.y2};
}

TEST_F(RoadTest, TheGapBetweenSplitPanesShowsNoCellsDrawnBeforeTheSplit)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    ChooseInMenu('W');
    Stroke('S', true);
    ASSERT_EQ(book->currentView->splitMode, kBKSplitFour);
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->panes[0] && window->panes[1]);
    std::vector<uint32_t> all;
    int width = 0, height = 0;
    ASSERT_TRUE(DisplayCapture(MainWindow(), &all, &width, &height));
    const RECT left = InTop(window->panes[0], MainWindow());
    const RECT right = InTop(window->panes[1], MainWindow());
    ASSERT_LT(left.right, right.left);
    // Down the gap beside the upper panes' cells: the face and two outline colours at most,
    // and none of the cells' white.
    std::set<uint32_t> colours;
    for (LONG y = left.top + kBKTabBand; y < left.bottom; ++y)
        for (LONG x = left.right; x < right.left; ++x)
            colours.insert(all[size_t(y) * size_t(width) + size_t(x)]);
    EXPECT_EQ(colours.count(0xFFFFFFu), 0u);
    EXPECT_LE(colours.size(), 3u);
    // The upper right pane keeps a strip along its bottom for its split box but shows no
    // scroll bar there: the strip is the face, not the cells drawn there before.
    ASSERT_NE(window->panes[1]->activePart, nullptr);
    const RECT content = InTop(window->panes[1]->activePart, MainWindow());
    ASSERT_LT(content.bottom, right.bottom);
    std::set<uint32_t> strip;
    for (LONG y = content.bottom; y < right.bottom; ++y)
        for (LONG x = right.left; x < content.right; ++x)
            strip.insert(all[size_t(y) * size_t(width) + size_t(x)]);
    EXPECT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip.count(0xFFFFFFu), 0u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, NoOutlineIsLeftAroundThePaneOnceTheSplitGoes)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    ChooseInMenu('W');
    Stroke('S', true);
    ChooseInMenu('R');
    Stroke('S', true);
    ASSERT_EQ(book->currentView->splitMode, kBKSplitNone);
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    ASSERT_TRUE(window && window->panes[0]);
    std::vector<uint32_t> all;
    int width = 0, height = 0;
    ASSERT_TRUE(DisplayCapture(MainWindow(), &all, &width, &height));
    // The two pixels between the pane and the window's left and right edges are one colour
    // all the way down.
    const RECT pane = InTop(window->panes[0], MainWindow());
    for (LONG x : {pane.left - 2, pane.left - 1, pane.right, pane.right + 1}) {
        std::set<uint32_t> colours;
        for (LONG y = pane.top; y < pane.bottom; ++y)
            colours.insert(all[size_t(y) * size_t(width) + size_t(x)]);
        EXPECT_EQ(colours.size(), 1u) << "at " << x;
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

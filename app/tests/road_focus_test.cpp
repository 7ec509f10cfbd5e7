// Where the keyboard focus goes on the road: at start it is in the workbook's sheet, and after
// a sheet is deleted from the Sheet menu in the sheet left in its place, without a click.
#include "road_fixture.h"

#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "platform/win32/w32dialog.h"

namespace {

// The key typed inside the menu loop that the next keys open.
void ChooseInMenu(char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

bool Inside(TKcWindow* window, TKcWindow* ancestor)
{
    for (TKcWindow* w = window; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

// The untitled workbook's window opens as the active document window: the keys typed first
// reach its sheet without a click (a move makes the cell pointer's range the selection, so the
// typing after it is stored).
TEST_F(RoadTest, KeysTypedAtStartReachTheSheet)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Inside(TKGetFocus(), window));
    // The first thing typed is an entry, with no move or click before it.
    Enter("3");
    EXPECT_EQ(CellNumber(book, 0, 0), 3);
    Stroke(VK_DOWN);
    Enter("4");
    EXPECT_EQ(CellNumber(book, 0, 1), 4);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, KeysAfterASheetDeletedFromTheMenuReachTheSheetLeft)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);  // the keys go to the sheet
    Stroke(VK_HOME, false, true);
    ChooseInMenu('I');
    Stroke('S', true);
    ASSERT_EQ(book->pageCount, 2u);
    ChooseInMenu('D');
    Stroke('S', true);
    ASSERT_EQ(book->pageCount, 1u);
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Inside(TKGetFocus(), window));
    Enter("7");
    EXPECT_EQ(CellNumber(book, 0, 0), 7);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

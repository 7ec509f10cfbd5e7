// The popup of a cell selection as a person uses it: the context button released over a cell
// makes it the selection and shows Cut, Copy and Paste; Copy from the popup and Paste from the
// popup on another cell copy the cell there.
#include "road_fixture.h"

#include "platform/win32/w32dialog.h"

namespace {

TEST_F(RoadTest, TheCellPopupCopiesAndPastesTheCellUnderTheContextButton)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);  // the keys go to the sheet
    Stroke(VK_HOME, false, true);
    Enter("42");

    // The right button over A1 (the cell pointer stands elsewhere first), then Copy.
    Stroke(VK_DOWN);
    const POINT a1 = CellPoint(book, 0, 0);
    ASSERT_GE(a1.x, 0);
    W32QueueModalAction([](HWND) {
        W32InputKey('C', true);
        W32InputKey('C', false);
    });
    RightClick(a1);

    // The same over C3, then Paste.
    const POINT c3 = CellPoint(book, 2, 2);
    W32QueueModalAction([](HWND) {
        W32InputKey('P', true);
        W32InputKey('P', false);
    });
    RightClick(c3);
    EXPECT_EQ(CellNumber(book, 2, 2), 42);
    EXPECT_EQ(CellNumber(book, 0, 0), 42);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

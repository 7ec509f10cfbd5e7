// A second window onto the workbook, opened from the Window menu and closed from the File menu:
// the first window gets the keyboard back, so what is typed next lands in its sheet, and its
// caption drops the view number again.
#include "road_fixture.h"

#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "platform/win32/w32class.h"

#include <string>

namespace {

HWND ClientOf(HWND frame)
{
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        if (GetClassNameA(c, name, sizeof name) && std::string(name) == "MDICLIENT") return c;
    }
    return 0;
}

std::string Text(HWND window)
{
    char text[300] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

TEST_F(RoadTest, ClosingASecondWindowGivesTheKeysBackToTheFirst)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    HWND client = ClientOf(MainWindow());
    ASSERT_NE(client, 0u);
    HWND first = HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    EXPECT_EQ(Text(first), "FILE");
    Enter("3");
    PickFromMenu('W', 'N');  // Window > New Window
    HWND second = HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    ASSERT_NE(second, first);
    EXPECT_EQ(Text(first), "FILE: View1");
    EXPECT_EQ(Text(second), "FILE: View2");
    PickFromMenu('F', 'C');  // File > Close: the second window only
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)), first);
    EXPECT_EQ(Text(first), "FILE");
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    ASSERT_NE(window, nullptr);
    for (TKcWindow* w = TKGetFocus();; w = w->parent) {
        ASSERT_NE(w, nullptr) << "the focus is outside the first window";
        if (w == window) break;
    }
    Stroke(VK_DOWN);
    Enter("4");
    EXPECT_EQ(CellNumber(book, 0, 0), 3);
    EXPECT_EQ(CellNumber(book, 0, 1), 4);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

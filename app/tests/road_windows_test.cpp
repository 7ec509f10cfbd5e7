// Document windows as a person sees them: a second window onto the workbook, opened in front
// of the first, shows its own content, not the first's painted over it; the captions name the
// document (an untitled one by its new name, a saved one by its file) and, with two windows
// onto it, each its view, as the window list does.
#include "road_fixture.h"

#include "platform/win32/w32class.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32path.h"

#include <string>

namespace {

void ChooseInMenu(char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

// The main frame's MDI client.
HWND ClientOf(HWND frame)
{
    for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char name[16] = {};
        if (GetClassNameA(c, name, sizeof name) && std::string(name) == "MDICLIENT") return c;
    }
    return 0;
}

// The pixels of the frame's surface inside a window's client area.
std::vector<uint32_t> ClientPixels(HWND frame, HWND window)
{
    std::vector<uint32_t> all, cut;
    int width = 0, height = 0;
    if (!DisplayCapture(frame, &all, &width, &height)) return cut;
    RECT client{}, top{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    GetWindowRect(frame, &top);
    for (LONG y = 0; y < client.bottom; ++y)
        for (LONG x = 0; x < client.right; ++x) {
            const LONG fx = origin.x - top.left + x, fy = origin.y - top.top + y;
            if (fx >= 0 && fy >= 0 && fx < width && fy < height)
                cut.push_back(all[size_t(fy) * size_t(width) + size_t(fx)]);
        }
    return cut;
}

TEST_F(RoadTest, ASecondWindowInFrontShowsItsOwnContent)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    ChooseInMenu('C');  // the first window cascaded, not maximised
    Stroke('W', true);
    Enter("5");
    ChooseInMenu('N');
    Stroke('W', true);
    HWND client = ClientOf(MainWindow());
    ASSERT_NE(client, 0u);
    HWND front = HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    HWND behind = GetWindow(front, GW_HWNDNEXT);
    ASSERT_NE(behind, 0u);
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    const std::vector<uint32_t> shown = ClientPixels(MainWindow(), front);
    ASSERT_FALSE(shown.empty());
    // What the front window shows with nothing behind it.
    ShowWindow(behind, SW_HIDE);
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    EXPECT_TRUE(shown == ClientPixels(MainWindow(), front));
    ShowWindow(behind, SW_SHOWNA);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

std::string Text(HWND window)
{
    char text[300] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

TEST_F(RoadTest, CaptionsNameTheDocumentAndWithTwoWindowsTheirViews)
{
    ASSERT_TRUE(Start());
    HWND client = ClientOf(MainWindow());
    ASSERT_NE(client, 0u);
    HWND first = HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    EXPECT_EQ(Text(first), "FILE");
    Click(MainWindow(), 300, 300);
    Enter("5");
    ASSERT_TRUE(SaveAs("budget.vyn"));
    // Away from the working folder, under the default extension: the folder and the title.
    EXPECT_EQ(Text(first), "D:\\budget");
    ChooseInMenu('N');
    Stroke('W', true);
    HWND second = HWND(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
    ASSERT_NE(second, first);
    EXPECT_EQ(Text(first), "D:\\budget: View1");
    EXPECT_EQ(Text(second), "D:\\budget: View2");
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    W32SetDrive('D', {});
}

}  // namespace

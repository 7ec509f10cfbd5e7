// The main frame as a person sizes it: the edit line spans the frame's client at every size,
// and a frame maximised with its own maximise box opens maximised at the next start.
#include "road_fixture.h"

#include <functional>

namespace {

// The screen point in the middle of the main frame's maximise (or restore) box, found as the
// frame's hit test answers it along its caption; -1, -1 without one.
POINT MaximiseBox(HWND frame)
{
    RECT outer{};
    GetWindowRect(frame, &outer);
    const int y = outer.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    int left = -1, right = -1;
    for (int x = outer.left; x < outer.right; ++x) {
        if (SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(x, y)) != HTMAXBUTTON) continue;
        if (left < 0) left = x;
        right = x;
    }
    return left < 0 ? POINT{-1, -1} : POINT{(left + right) / 2, y};
}

// A left click on the main frame's maximise box: false when the frame shows none.
bool ClickMaximiseBox(RoadApp& road)
{
    const POINT at = MaximiseBox(road.MainWindow());
    if (at.x < 0) return false;
    W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
    road.Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
    road.Turn();
    return true;
}

int ClientWidth(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return r.right - r.left;
}

// The right edge of a window in its parent's client coordinates.
int RightEdge(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    POINT p{r.right, r.top};
    ScreenToClient(GetParent(window), &p);
    return p.x;
}

TEST_F(RoadTest, TheEditLineSpansTheFrameAtEverySize)
{
    ASSERT_TRUE(Start());
    SHcEditConsole* console = EditConsole();
    ASSERT_NE(console, nullptr);
    const struct {
        const char* step;
        std::function<bool()> act;
        bool zoomed;
    } cases[] = {
        {"maximised by its box", [&] { return ClickMaximiseBox(*this); }, true},
        {"restored by its box", [&] { return ClickMaximiseBox(*this); }, false},
        {"made narrower", [&] { return bool(MoveWindow(MainWindow(), 10, 10, 700, 500, TRUE)); }, false},
        {"made wider", [&] { return bool(MoveWindow(MainWindow(), 0, 0, 1100, 650, TRUE)); }, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.act()) << c.step;
        Turn();
        ASSERT_EQ(bool(IsZoomed(MainWindow())), c.zoomed) << c.step;
        const int width = ClientWidth(MainWindow());
        EXPECT_EQ(console->width, width) << c.step << ": the edit line";
        EXPECT_EQ(ClientWidth(console->nativeWindow), width) << c.step << ": the edit line's window";
        // The contents box ends at the frame's right edge, less its margin.
        EXPECT_EQ(RightEdge(console->contentsBox->nativeWindow), width - 4) << c.step << ": the contents box";
    }
}

// What the frame was when the application ended is what it is at the next start.
TEST_F(RoadTest, TheFrameOpensAsItWasLeftByItsMaximiseBox)
{
    const struct {
        const char* step;
        int clicks;
        bool zoomed;
    } cases[] = {{"maximised", 1, true}, {"maximised and restored", 2, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Start()) << c.step;
        WINDOWPLACEMENT before{};
        before.length = sizeof before;
        GetWindowPlacement(MainWindow(), &before);
        for (int i = 0; i < c.clicks; ++i) ASSERT_TRUE(ClickMaximiseBox(*this)) << c.step;
        ASSERT_EQ(bool(IsZoomed(MainWindow())), c.zoomed) << c.step;
        Enter("55");  // a change, so that quitting asks about it and is answered No
        Stop();
        ASSERT_TRUE(Start()) << c.step;
        EXPECT_EQ(bool(IsZoomed(MainWindow())), c.zoomed) << c.step << ": the frame at the next start";
        WINDOWPLACEMENT after{};
        after.length = sizeof after;
        GetWindowPlacement(MainWindow(), &after);
        const RECT &was = before.rcNormalPosition, &is = after.rcNormalPosition;
        EXPECT_TRUE(was.left == is.left && was.top == is.top && was.right == is.right &&
                    was.bottom == is.bottom)
            << c.step << ": the restored place " << is.left << "," << is.top << "," << is.right << ","
            << is.bottom << " was " << was.left << "," << was.top << "," << was.right << "," << was.bottom;
        Stop();
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

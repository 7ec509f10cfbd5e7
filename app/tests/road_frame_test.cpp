// The main frame as a person sizes it: the edit line spans the frame's client at every size,
// and a frame maximised with its own maximise box opens maximised at the next start.
#include "road_fixture.h"

#include "platform/win32/w32metrics.h"

#include <algorithm>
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
        if (SendMessageA(frame, WM_NCHITTEST, 0, LPARAM((y << 16) | (x & 0xFFFF))) != HTMAXBUTTON) continue;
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
        {"restored by its box", [&] { return ClickMaximiseBox(*this); }, false},
        {"maximised by its box", [&] { return ClickMaximiseBox(*this); }, true},
        {"restored again", [&] { return ClickMaximiseBox(*this); }, false},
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

// The names and functions buttons of the edit line show their pictures (dark strokes on the
// face), drawn over the face they fill, once a document makes them usable.
TEST_F(RoadTest, TheEditLineButtonsShowTheirPictures)
{
    ASSERT_TRUE(Start());
    SHcEditConsole* console = EditConsole();
    ASSERT_NE(console, nullptr);
    RECT frame{};
    GetWindowRect(MainWindow(), &frame);
    POINT origin{0, 0};
    ClientToScreen(console->nativeWindow, &origin);
    for (uint32_t button : {kSHButtonNames, kSHButtonFunctions}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(console->buttons[button]->Disabled());
        const TKLayoutRect& r = console->buttonRects[button];
        const LONG left = origin.x - frame.left + r.x, top = origin.y - frame.top + r.y;
        const ViewsPicture face = Picture({left, top, left + r.width, top + r.height});
        const auto dark = std::count_if(face.pixels.begin(), face.pixels.end(), [](uint32_t p) {
            return ((p >> 16) & 0xFF) < 64 && ((p >> 8) & 0xFF) < 64 && (p & 0xFF) < 64;
        });
        EXPECT_GT(dark, 10) << "the picture's strokes";
    }
}

// A frame left maximised by its maximise box opens maximised at the next start, its restored
// place kept (the start-maximised preference is on, so a restored frame opens maximised too).
TEST_F(RoadTest, TheFrameOpensAsItsMaximiseBoxLeftIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(IsZoomed(MainWindow())) << "the first start";
    ASSERT_TRUE(ClickMaximiseBox(*this));
    ASSERT_FALSE(IsZoomed(MainWindow())) << "restored by its box";
    RECT restored{};
    GetWindowRect(MainWindow(), &restored);
    for (int run = 0; run < 2; ++run) {
        if (!IsZoomed(MainWindow())) {
            ASSERT_TRUE(ClickMaximiseBox(*this)) << run;
        }
        ASSERT_TRUE(IsZoomed(MainWindow())) << run << ": maximised by its box";
        Enter("55");  // a change, so that quitting asks about it and is answered No
        Stop();
        ASSERT_TRUE(Start()) << run;
        EXPECT_TRUE(IsZoomed(MainWindow())) << run << ": the frame at the next start";
        WINDOWPLACEMENT place{};
        place.length = sizeof place;
        GetWindowPlacement(MainWindow(), &place);
        const RECT& is = place.rcNormalPosition;
        EXPECT_TRUE(is.left == restored.left && is.top == restored.top && is.right == restored.right &&
                    is.bottom == restored.bottom)
            << run << ": the restored place " << is.left << "," << is.top << "," << is.right << ","
            << is.bottom;
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

// Scroll bars: ranges and positions, presses on arrows, shaft and thumb, and the window's
// own bars at the edge of its client area.
#include "testsupport/w32ui/w32ui_testkit.h"

#include <gtest/gtest.h>

namespace {

struct Scroll {
    UINT message;
    WORD code;
    WORD pos;
    bool operator==(const Scroll&) const = default;
};

std::vector<Scroll> Scrolls(W32TestHost& host)
{
    std::vector<Scroll> out;
    for (const W32TestNotice& n : host.Take()) {
        if (n.message == WM_HSCROLL || n.message == WM_VSCROLL)
            out.push_back({n.message, LOWORD(n.wParam), HIWORD(n.wParam)});
    }
    return out;
}

TEST(W32ScrollBar, RangePageAndPositionKeepTheirBounds)
{
    W32TestHost host;
    HWND bar = host.Child("SCROLLBAR", "", SBS_HORZ, 10, 10, 200, 16, 51);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 500, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 90);  // the page leaves room to 90
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, -5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
    EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 42, TRUE), 0);
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 42);
    INT lo = -1, hi = -1;
    SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 99);
    si = SCROLLINFO{sizeof si, SIF_PAGE, 0, 0, 1000, 0, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    GetScrollInfo(bar, SB_CTL, &si);
    EXPECT_EQ(si.nPage, 100u);  // cut to the range
}

TEST(W32ScrollBar, PressesOnItsPartsSendTheirCodesToTheParent)
{
    W32TestHost host;
    HWND bar = host.Child("SCROLLBAR", "", SBS_VERT, 10, 10, 16, 200, 52);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 40, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    host.Take();
    W32TestClick(bar, 8, 3);  // the up arrow
    W32TestClick(bar, 8, 196);  // the down arrow
    W32TestClick(bar, 8, 20);  // the shaft above the thumb
    W32TestPump();
    std::vector<Scroll> want = {{WM_VSCROLL, SB_LINEUP, 0},   {WM_VSCROLL, SB_ENDSCROLL, 0},
                                {WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0},
                                {WM_VSCROLL, SB_PAGEUP, 0},   {WM_VSCROLL, SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(host), want);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);  // the receiver moves the thumb, not the bar
}

TEST(W32ScrollBar, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    W32TestHost host;
    HWND bar = host.Child("SCROLLBAR", "", SBS_HORZ, 10, 10, 216, 16, 53);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 168, 0, 0, 0};  // one pixel a unit
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    host.Take();
    // Shaft 16..200, thumb 16 wide: position p puts it at 16 + p. The press starts the
    // bar's own loop; the move and the release come while it runs.
    POINT from{20, 8}, to{70, 8};
    ClientToScreen(bar, &from);
    ClientToScreen(bar, &to);
    W32QueueModalAction([to](HWND) { W32InputMouseMove(to.x, to.y); });
    W32QueueModalAction([to](HWND) { W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y); });
    W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
    W32TestPump();
    std::vector<Scroll> got = Scrolls(host);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (Scroll{WM_HSCROLL, SB_THUMBTRACK, 50}));
    EXPECT_EQ(got[1], (Scroll{WM_HSCROLL, SB_THUMBPOSITION, 50}));
    EXPECT_EQ(got[2], (Scroll{WM_HSCROLL, SB_ENDSCROLL, 0}));
}

TEST(W32ScrollBar, AFocusedBarScrollsByKeys)
{
    W32TestHost host;
    HWND bar = host.Child("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, 10, 10, 200, 16, 54);
    SetFocus(bar);
    host.Take();
    W32TestStroke(VK_RIGHT);
    W32TestStroke(VK_HOME);
    W32TestPump();
    std::vector<Scroll> want = {{WM_HSCROLL, SB_LINEDOWN, 0},
                                {WM_HSCROLL, SB_ENDSCROLL, 0},
                                {WM_HSCROLL, SB_TOP, 0},
                                {WM_HSCROLL, SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(host), want);
}

std::vector<Scroll> ownScrolls;

LRESULT ScrolledProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
        EXPECT_EQ(lParam, 0);  // a window's own bar
        ownScrolls.push_back({message, LOWORD(wParam), HIWORD(wParam)});
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(W32ScrollBar, AWindowsOwnBarsTakeRoomFromItsClientAreaAndScrollIt)
{
    W32TestHost host;  // for the text backend
    WNDCLASSA wc{};
    wc.lpfnWndProc = ScrolledProc;
    wc.lpszClassName = "VynScrolled";
    RegisterClassA(&wc);
    ownScrolls.clear();
    HWND w = CreateWindowExA(0, "VynScrolled", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 300, 100, 200, 150, 0,
                             0, 0, nullptr);
    RECT c{};
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELONG(495, 110)), HTVSCROLL);
    // The bar's bottom arrow, pressed through the frame.
    W32InputMouseButton(W32_BUTTON_LEFT, true, 492, 245);
    W32InputMouseButton(W32_BUTTON_LEFT, false, 492, 245);
    W32TestPump();
    EXPECT_EQ(ownScrolls, (std::vector<Scroll>{{WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));
    // A range with nothing to scroll hides the bar and gives its room back.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 9, 20, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 200);
    si.nMax = 99;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(w, SB_VERT, FALSE);
    EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL);
    DestroyWindow(w);
}

}  // namespace

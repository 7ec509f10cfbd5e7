// The non-client area of a window: frame, caption with its buttons, menu bar and the
// window's own scroll bars, laid out from the window's styles with the system metrics.
#pragma once

#include "platform/win32/w32gdi_internal.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32window_internal.h"

// The parts take the sizes that GetSystemMetrics gives (SM_CYCAPTION, SM_CYMENU, the frame,
// border, edge and scroll-bar sizes); a proportional thumb is at least this long.
inline constexpr INT W32_THUMB_MIN = 8;

// Where the parts of a window's non-client area lie, in window coordinates (0, 0 is the
// window's top-left corner). A part that the window does not have is an empty rectangle.
struct W32NonClientLayout {
    RECT client;
    RECT caption;
    RECT systemBox;  // the system-menu box at the caption's left
    RECT closeBox, maxBox, minBox;
    RECT menuBar;
    RECT hScroll, vScroll;
    RECT sizeBox;  // the corner between two scroll bars
};

W32NonClientLayout W32LayoutNonClient(const W32Window& w);
// The client rectangle in window coordinates.
RECT W32ClientArea(const W32Window& w);
// The hit-test code (HT*) of a point in window coordinates.
LRESULT W32NonClientHit(const W32Window& w, POINT inWindow);
// Asks for the non-client area to be painted again (WM_NCPAINT at the next BeginPaint).
void W32NonClientInvalidate(HWND hwnd);
// DefWindowProcA's WM_NCPAINT: draws the frame, caption, menu bar and scroll bars.
void W32NonClientPaint(HWND hwnd);
// The non-client parts changed (a menu bar or a scroll bar came or went): the window
// hears the new client size as WM_SIZE and its frame is painted again.
void W32NonClientChanged(HWND hwnd);
// DefWindowProcA's handling of presses on the frame (caption buttons, menu bar, scroll
// bars), of the keys that open menus and of context-menu requests; false for others.
bool W32DefaultInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The screen position of the window's top-left corner and of its client area's.
POINT W32WindowOrigin(const std::shared_ptr<W32Window>& w);
POINT W32ClientOrigin(const std::shared_ptr<W32Window>& w);

inline bool W32InRect(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

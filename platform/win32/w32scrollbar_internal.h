// Scroll bars inside the layer: the state of a scroll-bar control, the parts of a bar
// (arrows, shaft, thumb) for drawing and hit-testing, and tracking a press on a bar.
#pragma once

#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32scrollbar.h"

struct W32ScrollBarControl : W32ControlState {
    W32ScrollState state;
    bool keyScrolled = false;  // a key scrolled; its release ends the scroll
};

// The parts of a bar in its own rectangle.
enum class W32ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct W32ScrollGeometry {
    bool vertical;
    RECT bar;
    RECT lineUp, lineDown;  // the arrows
    RECT thumb;  // empty when there is nothing to scroll
    INT shaftStart, shaftEnd;  // along the bar
};

// The state behind a bar of a window (SB_HORZ, SB_VERT, or SB_CTL of a scroll-bar control);
// null (last error ERROR_INVALID_PARAMETER) when the window has no such bar.
W32ScrollState* W32ScrollStateOf(HWND hwnd, INT bar);
// The largest position the page leaves room for.
INT W32ScrollMaxPos(const W32ScrollState& s);
// Whether the range leaves anything to scroll.
bool W32ScrollNeeded(const W32ScrollState& s);
W32ScrollGeometry W32ScrollLayout(const W32ScrollState& s, RECT bar, bool vertical);
W32ScrollPart W32ScrollPartAt(const W32ScrollGeometry& g, POINT p);
// Where a bar of the window lies, in the coordinates that presses on it arrive in (the
// client's for a control, the window's for its own bars).
RECT W32ScrollBarRect(HWND hwnd, INT bar);

// Follows a press on a bar until the button is released: arrows and shaft scroll at once
// and again while held, the thumb sends SB_THUMBTRACK as it moves and SB_THUMBPOSITION
// at the end, and SB_ENDSCROLL closes every press. `at` is in the bar's coordinates.
void W32ScrollTrack(HWND hwnd, INT bar, POINT at);
// Sends one scroll code of a bar (to the control's parent, or to the window itself).
void W32ScrollSend(HWND hwnd, INT bar, WORD code, INT pos);

// Draws a bar into a device context at its rectangle (w32scrollpaint.cpp).
void W32ScrollDraw(HDC dc, const W32ScrollState& s, RECT bar, bool vertical, bool enabled);
// Paints a scroll-bar control (WM_PAINT).
void W32ScrollPaint(HWND hwnd);

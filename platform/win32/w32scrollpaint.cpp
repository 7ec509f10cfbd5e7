// Painting of scroll bars: the arrows, the shaft and the thumb.
#include "platform/win32/w32scrollbar_internal.h"

#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"

// Draws a bar from the same layout that hit-testing uses, so what is seen matches what a press
// reaches. The shaft colour fills the whole bar first, and the arrows and thumb go on top.
// W32ScrollPaint wraps this in BeginPaint and EndPaint for the control.
void W32ScrollDraw(HDC dc, const W32ScrollState& s, RECT bar, bool vertical, bool enabled)
{
    W32ScrollGeometry g = W32ScrollLayout(s, bar, vertical);
    // A disabled bar looks like one with nothing to scroll: grey arrows and no thumb.
    bool needed = enabled && W32ScrollNeeded(s);
    W32FillColour(dc, bar, GetSysColor(COLOR_SCROLLBAR));
    RECT arrows[2] = {g.lineUp, g.lineDown};
    for (int i = 0; i < 2; ++i) {
        bool off = !needed || (s.disabledArrows & (i == 0 ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN));
        W32FillColour(dc, arrows[i], GetSysColor(COLOR_BTNFACE));
        W32DrawEdge3D(dc, arrows[i], false, true);
        W32DrawArrow(dc, arrows[i], vertical ? i : 2 + i, GetSysColor(off ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    }
    if (needed && !W32RectEmpty(g.thumb)) {
        W32FillColour(dc, g.thumb, GetSysColor(COLOR_BTNFACE));
        W32DrawEdge3D(dc, g.thumb, false, true);
    }
}

void W32ScrollPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const W32ScrollState* s = W32ScrollStateOf(hwnd, SB_CTL);
    // Without a state nothing is drawn, but EndPaint must still match BeginPaint.
    if (s) {
        bool vertical = (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0;
        W32ControlBrush(hwnd, dc, WM_CTLCOLORSCROLLBAR);
        W32ScrollDraw(dc, *s, W32ScrollBarRect(hwnd, SB_CTL), vertical, IsWindowEnabled(hwnd) != FALSE);
    }
    EndPaint(hwnd, &ps);
}

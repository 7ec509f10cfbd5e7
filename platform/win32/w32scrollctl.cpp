// The scroll-bar control ("SCROLLBAR"): its messages, mouse and keys.
#include "platform/win32/w32scrollbar_internal.h"

#include "platform/win32/w32dialog.h"

namespace {

// Runs the scroll-bar control as a thin layer over the shared functions with SB_CTL. WM_NCCREATE
// makes the state that the later messages look up; the SBM_ messages read or change it, and a
// press or key becomes scroll codes for the parent, which sets the new position itself. A
// scrolling key sends its code on each WM_KEYDOWN, and the release closes the run with
// SB_ENDSCROLL.
LRESULT OnKey(HWND hwnd, W32ScrollBarControl& c, WPARAM key)
{
    WORD code;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return 0;
    }
    // Set before the send, since the parent's handler runs inside it and may destroy the control.
    c.keyScrolled = true;
    W32ScrollSend(hwnd, SB_CTL, code, 0);
    return 0;
}

}  // namespace

LRESULT W32ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto c = W32ControlStateMake<W32ScrollBarControl>(hwnd);
        if (!c) return FALSE;
        c->state.max = 0;  // a control starts with nothing to scroll
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    auto c = W32ControlStateOf<W32ScrollBarControl>(hwnd);
    if (!c) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case SBM_SETPOS:
        return SetScrollPos(hwnd, SB_CTL, static_cast<INT>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS:
        return c->state.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read first, as the new range may move the position: from 50, a range of 0..20 without a
        // page leaves 20, and 50 is answered.
        INT old = c->state.pos;
        SetScrollRange(hwnd, SB_CTL, static_cast<INT>(wParam), static_cast<INT>(lParam),
                       message == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        GetScrollRange(hwnd, SB_CTL, reinterpret_cast<INT*>(wParam), reinterpret_cast<INT*>(lParam));
        return 0;
    case SBM_ENABLE_ARROWS:
        return EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam),
                             static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
        POINT p{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
                static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
        // Returns only once the press has ended, so the focus is set before it.
        W32ScrollTrack(hwnd, SB_CTL, p);
        return 0;
    }
    case WM_KEYDOWN:
        return OnKey(hwnd, *c, wParam);
    case WM_KEYUP:
        // Keys that didn't scroll send no end, and a held key that repeats gets just one.
        if (c->keyScrolled) {
            c->keyScrolled = false;
            W32ScrollSend(hwnd, SB_CTL, SB_ENDSCROLL, 0);
        }
        return 0;
    case WM_ENABLE:
    case WM_SIZE:
        W32ControlInvalidate(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_PAINT:
        W32ScrollPaint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done, because W32ScrollDraw fills the whole bar.
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

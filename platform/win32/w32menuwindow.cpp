// The windows that show open popup menus ("#32768").
#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32menu_internal.h"

namespace {

// Keeps the menu handle of a popup menu window in per-window state. The window procedure makes
// that state at WM_NCCREATE from the creation parameter, and W32MenuOfWindow reads it back,
// answering 0 for a window without it.
struct W32MenuWindowState : W32ControlState {
    HMENU menu = 0;
};

}  // namespace

HMENU W32MenuOfWindow(HWND hwnd)
{
    auto s = W32ControlStateOf<W32MenuWindowState>(hwnd);
    return s ? s->menu : 0;
}

LRESULT W32MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        auto s = W32ControlStateMake<W32MenuWindowState>(hwnd);
        if (!s) return FALSE;
        auto cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        s->menu = static_cast<HMENU>(reinterpret_cast<uintptr_t>(cs->lpCreateParams));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;  // an open menu leaves the activation where it is
    case WM_PAINT:
        W32MenuPaintWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased without drawing, so the whole picture comes from
        // WM_PAINT.
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

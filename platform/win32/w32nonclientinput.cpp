// The default handling of presses on a window's frame and of the keys that open menus.
#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32menu_internal.h"
#include "platform/win32/w32queue.h"
#include "platform/win32/w32scrollbar_internal.h"

namespace {

thread_local HWND altPending = 0;  // Alt or F10 went down with no other key since
thread_local LRESULT pressedBox = HTNOWHERE;  // a caption button pressed and not yet released
thread_local HWND pressedWindow = 0;

POINT Screen(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam))),
                 static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)))};
}

// The window whose menu the keys open: the top-level window a child belongs to.
HWND MenuWindow(HWND hwnd)
{
    while (hwnd && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

void KeyMenu(HWND hwnd, LPARAM key)
{
    HWND top = MenuWindow(hwnd);
    if (!top) return;
    W32MenuStart s;
    s.owner = top;
    s.key = static_cast<char>(key);
    bool sysMenu = (GetWindowLongA(top, GWL_STYLE) & WS_SYSMENU) != 0;
    if (key == ' ') {
        if (!sysMenu) return;
        s.system = true;
        s.key = 0;
    } else if (IsMenu(GetMenu(top))) {
        s.bar = true;
    } else if (key == 0 && sysMenu) {
        s.system = true;
    } else {
        return;
    }
    W32MenuTrack(s);
}

void MouseMenu(HWND hwnd, WPARAM command, LPARAM lParam)
{
    W32MenuStart s;
    s.owner = hwnd;
    s.byMouse = true;
    s.at = Screen(lParam);
    if ((command & 0x000F) == HTSYSMENU) {
        s.system = true;
    } else if (IsMenu(GetMenu(hwnd))) {
        s.bar = true;
    } else {
        return;
    }
    W32MenuTrack(s);
}

WPARAM BoxCommand(HWND hwnd, LRESULT hit)
{
    switch (hit) {
    case HTCLOSE:
        return SC_CLOSE;
    case HTMINBUTTON:
        return SC_MINIMIZE;
    case HTMAXBUTTON:
        return IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
    default:
        return 0;
    }
}

}  // namespace

bool W32DefaultInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case WM_NCLBUTTONDOWN: {
        LRESULT hit = static_cast<LRESULT>(wParam);
        if (hit == HTMENU || hit == HTSYSMENU) {
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | static_cast<WPARAM>(hit), lParam);
        } else if (hit == HTHSCROLL || hit == HTVSCROLL) {
            auto w = W32WindowGet(hwnd);
            if (!w) return true;
            POINT o = W32WindowOrigin(w);
            POINT p = Screen(lParam);
            W32ScrollTrack(hwnd, hit == HTHSCROLL ? SB_HORZ : SB_VERT, POINT{p.x - o.x, p.y - o.y});
        } else if (BoxCommand(hwnd, hit)) {
            pressedBox = hit;
            pressedWindow = hwnd;
        }
        return true;
    }
    case WM_NCLBUTTONUP: {
        LRESULT hit = static_cast<LRESULT>(wParam);
        bool same = pressedWindow == hwnd && pressedBox == hit;
        pressedBox = HTNOWHERE;
        pressedWindow = 0;
        if (same) SendMessageA(hwnd, WM_SYSCOMMAND, BoxCommand(hwnd, hit), lParam);
        return true;
    }
    case WM_NCLBUTTONDBLCLK:
        if (wParam == static_cast<WPARAM>(HTSYSMENU)) {
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        } else if (wParam == static_cast<WPARAM>(HTCAPTION) &&
                   (GetWindowLongA(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)) {
            SendMessageA(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        } else {
            return W32DefaultInput(hwnd, WM_NCLBUTTONDOWN, wParam, lParam, result);
        }
        return true;
    case WM_SYSKEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_F4) && (lParam & (1 << 29))) {
            altPending = 0;
            SendMessageA(MenuWindow(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if ((wParam == static_cast<WPARAM>(VK_MENU) || wParam == static_cast<WPARAM>(VK_F10)) &&
                   !(lParam & (1 << 30))) {
            altPending = (wParam == static_cast<WPARAM>(VK_F10) && GetKeyState(VK_SHIFT) < 0) ? 0 : hwnd;
            if (!altPending) SendMessageA(hwnd, WM_CONTEXTMENU, hwnd, -1);
        } else if (wParam != static_cast<WPARAM>(VK_MENU) && wParam != static_cast<WPARAM>(VK_F10)) {
            altPending = 0;
        }
        return true;
    case WM_SYSKEYUP:
        // A key pressed while Alt was held, even one the window took itself, opens no menu.
        if ((wParam == static_cast<WPARAM>(VK_MENU) || wParam == static_cast<WPARAM>(VK_F10)) &&
            altPending == hwnd && W32LastKeyDown() == wParam) {
            altPending = 0;
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return true;
    case WM_SYSCHAR:
        altPending = 0;
        if (wParam == '\t' || wParam == 0x1B) return true;  // Alt+Tab and Alt+Escape belong to the desktop
        SendMessageA(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return true;
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_APPS)) SendMessageA(hwnd, WM_CONTEXTMENU, hwnd, -1);
        return true;
    case WM_RBUTTONUP: {
        POINT p = Screen(lParam);
        ClientToScreen(hwnd, &p);
        SendMessageA(hwnd, WM_CONTEXTMENU, hwnd,
                     static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))));
        return true;
    }
    case WM_CONTEXTMENU:
        // A child passes the request for a context menu to its parent.
        if (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)
            *result = SendMessageA(GetParent(hwnd), message, wParam, lParam);
        return true;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_KEYMENU:
            KeyMenu(hwnd, lParam);
            return true;
        case SC_MOUSEMENU:
            MouseMenu(hwnd, wParam, lParam);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

// A frame window moved through the system: the title-bar highlight of an OS/2 frame, and the
// move that takes along the popup the window owns.
#include "framework/windows/tkwownedmove.h"

#include "framework/windows/tkwsys.h"
#include "platform/win32/w32shim.h"

void TKFrameHiliteTitle(HWND frame, uint32_t on)
{
    if (HWND title = GetDlgItem(frame, 32771)) SendMessageA(title, 483, on, 0);
}

void TKWindowMoveWithOwned(TKcSysWindow* window, int32_t x, int32_t y, uint32_t flags)
{
    HWND native = window->nativeWindow;
    HWND above = native ? GetWindow(native, GW_HWNDPREV) : 0;
    if (above && GetWindow(above, GW_OWNER) == native) {
        RECT r{};
        GetWindowRect(above, &r);
        UINT swp = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (flags & kTKMoveNoRedraw) swp |= SWP_NOREDRAW | SWP_NOOWNERZORDER;
        SetWindowPos(above, 0, r.left + x - window->x, r.top + y - window->y, 0, 0, swp);
    }
    window->TKcSysWindow::Move(x, y, flags);
}

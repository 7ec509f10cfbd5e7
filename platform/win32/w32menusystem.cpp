// The system menu of a window: its standard items and their states.
#include "platform/win32/w32menu_internal.h"

namespace {

// Builds a window's system menu on first request, keeps its handle in the window record and grays
// its items to suit the window. The states are not kept up to date as the window changes; they are
// set anew before the menu is shown.
void AddStandard(HMENU menu)
{
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
}

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return 0;
    if (revert) {
        // Reverting only drops the menu; the next call without revert builds a fresh standard one.
        if (w->systemMenu) DestroyMenu(w->systemMenu);
        w->systemMenu = 0;
        return 0;
    }
    // The handle may have been destroyed elsewhere, so a stale one is replaced too.
    if (!w->systemMenu || !IsMenu(w->systemMenu)) {
        w->systemMenu = CreatePopupMenu();
        AddStandard(w->systemMenu);
    }
    return w->systemMenu;
}

// Before the system menu opens: what the window's state and styles allow.
void W32SystemMenuStates(HWND hwnd, HMENU menu)
{
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    bool normal = !(style & (WS_MINIMIZE | WS_MAXIMIZE));
    auto gray = [&](UINT id, bool off) {
        EnableMenuItem(menu, id, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED));
    };
    gray(SC_RESTORE, normal);
    gray(SC_MOVE, (style & WS_MAXIMIZE) != 0);
    // A maximized window with a thick frame gets Size, Move and Maximize grayed and Restore
    // enabled.
    gray(SC_SIZE, !(style & WS_THICKFRAME) || !normal);
    gray(SC_MINIMIZE, !(style & WS_MINIMIZEBOX) || (style & WS_MINIMIZE));
    gray(SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX) || (style & WS_MAXIMIZE));
}

// Whether a menu holds the input, the focus given unless it does, and whether a part shows.
#include "framework/windows/tkwmenuinput.h"

#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "platform/win32/w32shim.h"

#include <cstring>

uint32_t TKPartIsVisible(TKcObject* object)
{
    auto* w = TKCastTo<TKcWindow>(object, kTKcWindowId);
    return w && w->nativeWindow && IsWindowVisible(w->nativeWindow) ? 1 : 0;
}

bool TKMenuHasInput()
{
    for (HWND w : {GetFocus(), GetCapture()}) {
        char name[16] = {};
        if (w && GetClassNameA(w, name, sizeof name) && std::strcmp(name, W32_MENU_CLASS) == 0) return true;
    }
    return false;
}

TKcWindow* TKFocusUnlessMenu(TKcWindow* window)
{
    char name[16] = {};
    HWND focus = GetFocus();
    bool menu = focus && GetClassNameA(focus, name, sizeof name) && std::strcmp(name, "#32768") == 0;
    if (!menu && window->nativeWindow) TKSetFocusIfActive(window->nativeWindow);
    return window;
}

// The static control ("STATIC"): its text, image and the clicks it passes on.
#include "platform/win32/w32static_internal.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"

namespace {

// Answers the messages of a static control. Creation attaches a state to the window, and later
// messages look it up by handle; until it exists they go to DefWindowProcA. A new text, image or
// enabled state asks for a repaint, and WM_PAINT hands the state to W32StaticPaint. The style is
// read afresh for each message, so a change of SS_NOTIFY takes effect at once.
bool Notifies(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }

bool ShowsImage(DWORD kind) { return kind == SS_ICON || kind == SS_BITMAP; }

}  // namespace

LRESULT W32StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // FALSE from WM_NCCREATE makes the window's creation fail, so a control without its state
        // does not come to life.
        auto s = W32ControlStateMake<W32StaticState>(hwnd);
        if (!s) return FALSE;
        s->hwnd = hwnd;
        auto cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        s->instance = cs->hInstance;
        // An icon or bitmap static names its image by resource id in place of a text.
        if (ShowsImage(static_cast<DWORD>(cs->style) & SS_TYPEMASK) && cs->lpszName &&
            IS_INTRESOURCE(cs->lpszName))
            s->imageId = static_cast<UINT>(reinterpret_cast<uintptr_t>(cs->lpszName));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    auto s = W32ControlStateOf<W32StaticState>(hwnd);
    if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCHITTEST:
        return Notifies(hwnd) ? DefWindowProcA(hwnd, message, wParam, lParam) : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (Notifies(hwnd)) W32NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Notifies(hwnd)) W32NotifyParent(hwnd, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (Notifies(hwnd)) W32NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        W32ControlInvalidate(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
        W32ControlInvalidate(hwnd);
        return r;
    }
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wParam);
        // The low word of lParam is the sender's redraw flag; when it is zero, the new font shows
        // only at the next paint.
        if (LOWORD(static_cast<uintptr_t>(lParam))) W32ControlInvalidate(hwnd);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(s->font);
    case STM_SETICON:
    case STM_SETIMAGE: {
        HANDLE old = s->image;
        // The two messages carry the handle in different places: STM_SETICON in wParam,
        // STM_SETIMAGE in lParam. The old handle is returned, not destroyed here.
        s->image = static_cast<HANDLE>(message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
        // Without this, setting a null image would let the next paint load the template's resource
        // again.
        s->imageId = 0;
        W32ControlInvalidate(hwnd);
        return static_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
        return static_cast<LRESULT>(s->image);
    case WM_PAINT:
        W32StaticPaint(*s);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done: the painting code fills the background itself for the kinds
        // that need one.
        return TRUE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

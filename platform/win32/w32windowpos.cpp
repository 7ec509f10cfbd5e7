// Showing, placing and stacking windows.
#include "platform/win32/w32nonclient_internal.h"

#include "platform/win32/w32paint_internal.h"

#include <algorithm>

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Finds the innermost visible window under a point given in the coordinates of the parent's client
// area, or of the screen for a top-level window. Each level subtracts the window's corner and then
// the client corner: with the window at (100,50) and its client area at (4,24), the point (110,80)
// becomes (10,30) and then (6,6) for the children.
HWND DeepestAt(HWND hwnd, POINT inParent)
{
    auto w = W32WindowGet(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || !W32InRect(w->rect, inParent)) return 0;
    // Children show only inside the client area.
    RECT client = W32ClientArea(*w);
    POINT inWindow{inParent.x - w->rect.left, inParent.y - w->rect.top};
    if (!W32InRect(client, inWindow)) return hwnd;
    POINT inClient{inWindow.x - client.left, inWindow.y - client.top};
    // The first child hit wins, so the list order is the stacking order from the front. A disabled
    // child is passed over, and the point falls to a sibling behind it or to this window.
    for (HWND c : w->children) {
        auto cw = W32WindowGet(c);
        if (!cw || (cw->style & WS_DISABLED)) continue;
        if (HWND hit = DeepestAt(c, inClient)) return hit;
    }
    return hwnd;
}

// Moves the window within its stack: to the top, the bottom or just behind `after`.
void Restack(const std::shared_ptr<W32Window>& w, HWND after)
{
    // A child is stacked among its parent's children, while top-level windows have a stack of
    // their own.
    if (w->parent) {
        auto p = W32WindowGet(w->parent);
        if (!p) return;
        W32StackPlace(p->children, w->hwnd, after);
        return;
    }
    W32TopLevelRestack(w->hwnd, after);
}

// Top-level windows become the active window; a child is told with WM_CHILDACTIVATE
// (an MDI child then asks its client to activate it).
void Activate(const std::shared_ptr<W32Window>& w)
{
    if (w->parent) {
        W32CallWindow(w, WM_CHILDACTIVATE, 0, 0);
    } else if (!(w->style & WS_DISABLED)) {
        SetActiveWindow(w->hwnd);
    }
}

}  // namespace

void W32SendPosChanged(const std::shared_ptr<W32Window>& w, HWND insertAfter, UINT flags)
{
    // The position is read from w->rect, so callers must store the new rectangle and style first.
    // The structure lives on the stack and is valid only during the call.
    WINDOWPOS pos{w->hwnd, insertAfter, w->rect.left, w->rect.top, Width(w->rect), Height(w->rect), flags};
    W32PaintPlacementChanged(*w, flags);
    W32CallWindow(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

BOOL ShowWindow(HWND hwnd, INT command)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    // The result tells whether the window was visible before, not whether the call succeeded.
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        if (!wasVisible) return FALSE;
        W32CallWindow(w, WM_SHOWWINDOW, FALSE, 0);
        w->style &= ~WS_VISIBLE;
        W32SendPosChanged(w, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Done last, when the window is already hidden and has been told, so that activation,
        // focus and capture leave a window that can no longer be used.
        W32FocusForget(hwnd);
        return TRUE;
    }
    DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    // SW_SHOW and SW_SHOWNA keep this value, so a minimised window shown that way stays minimised.
    DWORD want = state;
    bool activate = true;
    switch (command) {
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        want = 0;
        break;
    case SW_SHOWNOACTIVATE:
        want = 0;
        activate = false;
        break;
    case SW_SHOWMINIMIZED:
        want = WS_MINIMIZE;
        break;
    case SW_MINIMIZE:
    // Neither command activates the window, but only SW_MINIMIZE gives up the activation and focus
    // it already has, at the end of the method.
    case SW_SHOWMINNOACTIVE:
        want = WS_MINIMIZE;
        activate = false;
        break;
    case SW_MAXIMIZE:
        want = WS_MAXIMIZE;
        break;
    case SW_SHOW:
        break;
    case SW_SHOWNA:
        activate = false;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!wasVisible) {
        W32CallWindow(w, WM_SHOWWINDOW, TRUE, 0);
        // The handler may have destroyed the window. The shared pointer still keeps the record, so
        // the handle is what must be tested, here and after the later messages.
        if (!IsWindow(hwnd)) return FALSE;
        w->style |= WS_VISIBLE;
    }
    RECT before = w->rect;
    if (want != state) {
        // Saved only when leaving the normal state. Going from normal to maximised to minimised
        // keeps the first rectangle, and a restore returns to it rather than to the maximised one.
        if (state == 0) w->normalRect = w->rect;
        w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | want;
        w->rect = want == WS_MAXIMIZE   ? W32MaximizedRect(w)
                  : want == WS_MINIMIZE ? W32MinimizedRect(w->normalRect)
                                        : w->normalRect;
    }
    bool moved = before.left != w->rect.left || before.top != w->rect.top;
    bool sized = Width(before) != Width(w->rect) || Height(before) != Height(w->rect);
    if (!wasVisible || want != state) {
        // A change of state drops SWP_NOSIZE even when the size is equal, because the default
        // procedure sends WM_SIZE, with its minimised, maximised or restored kind, only without
        // that flag.
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (wasVisible ? 0 : SWP_SHOWWINDOW) |
                     (moved ? 0 : SWP_NOMOVE) | (sized || want != state ? 0 : SWP_NOSIZE);
        W32SendPosChanged(w, 0, flags);
    }
    if (want != state && (w->exStyle & WS_EX_MDICHILD) && IsWindow(hwnd)) W32MdiChildChanged(w);
    if (IsWindow(hwnd) && activate) Activate(w);
    // A window minimised out of the way hands activation and focus on.
    if (IsWindow(hwnd) && command == SW_MINIMIZE) W32FocusForget(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, INT x, INT y, INT cx, INT cy, UINT flags)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    RECT r = w->rect;
    // A move keeps the size: {10,10,110,60} moved to (20,30) becomes {20,30,120,80}. The next line
    // keeps the corner and treats a negative size as 0.
    if (!(flags & SWP_NOMOVE)) r = RECT{x, y, x + Width(r), y + Height(r)};
    if (!(flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + std::max(cx, 0), r.top + std::max(cy, 0)};
    // A move or size that changes nothing is flagged as none, so the default procedure sends no
    // needless WM_MOVE or WM_SIZE.
    if (r.left == w->rect.left && r.top == w->rect.top) flags |= SWP_NOMOVE;
    if (Width(r) == Width(w->rect) && Height(r) == Height(w->rect)) flags |= SWP_NOSIZE;
    w->rect = r;
    // While minimised or maximised, the rectangle to restore must not be overwritten by the
    // current one.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = r;
    if (!(flags & SWP_NOZORDER)) Restack(w, insertAfter);
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    W32SendPosChanged(w, insertAfter, flags);
    // The placing was done even if a handler then destroyed the window, so this still counts as
    // success.
    if (!IsWindow(hwnd)) return TRUE;
    if (flags & SWP_HIDEWINDOW) W32FocusForget(hwnd);
    if (!(flags & SWP_NOACTIVATE) && (w->style & WS_VISIBLE)) Activate(w);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, INT x, INT y, INT width, INT height, BOOL)
{
    return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// SWP_NOACTIVATE is not given, so a visible window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (!rect) return FALSE;
    if (hwnd == GetDesktopWindow()) {
        *rect = W32ScreenRect();
        return TRUE;
    }
    auto w = W32WindowGet(hwnd);
    if (!w) return FALSE;
    // w->rect is relative to the parent for a child, so only its size is used and the screen
    // position comes from the origin.
    POINT o = W32WindowOrigin(w);
    *rect = RECT{o.x, o.y, o.x + Width(w->rect), o.y + Height(w->rect)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    if (!rect) return FALSE;
    if (hwnd == GetDesktopWindow()) return GetWindowRect(hwnd, rect);
    auto w = W32WindowGet(hwnd);
    if (!w) return FALSE;
    // The client area is placed within the window, but callers get it moved to (0,0), so right and
    // bottom are its width and height.
    RECT client = W32ClientArea(*w);
    *rect = RECT{0, 0, Width(client), Height(client)};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    auto w = W32WindowGet(hwnd);
    if (!w || !point) return FALSE;
    POINT o = W32ClientOrigin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    auto w = W32WindowGet(hwnd);
    if (!w || !point) return FALSE;
    POINT o = W32ClientOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

HWND WindowFromPoint(POINT point)
{
    // Top-level windows are tried in stack order, and the first one hit hides those behind it.
    for (HWND top : W32TopLevelWindows()) {
        if (HWND hit = DeepestAt(top, point)) return hit;
    }
    return 0;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    if (!placement) return FALSE;
    auto w = W32WindowGet(hwnd);
    if (!w) return FALSE;
    bool iconic = (w->style & WS_MINIMIZE) != 0;
    bool zoomed = (w->style & WS_MAXIMIZE) != 0;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = iconic ? SW_SHOWMINIMIZED : zoomed ? SW_MAXIMIZE : SW_SHOWNORMAL;
    // A position of -1,-1 stands for a state the window is not in now.
    placement->ptMinPosition = iconic ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    placement->ptMaxPosition = zoomed ? POINT{w->rect.left, w->rect.top} : POINT{-1, -1};
    placement->rcNormalPosition = (iconic || zoomed) ? w->normalRect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    if (!placement) return FALSE;
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    const RECT& n = placement->rcNormalPosition;
    // A right or bottom edge before its opposite gives an empty extent: {50,50,20,80} becomes
    // {50,50,50,80}.
    w->normalRect = RECT{n.left, n.top, std::max(n.left, n.right), std::max(n.top, n.bottom)};
    // A minimised or maximised window only remembers the new rectangle; ShowWindow below applies
    // it if the command restores the window.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        w->rect = w->normalRect;
        W32SendPosChanged(w, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!IsWindow(hwnd)) return TRUE;
    ShowWindow(hwnd, static_cast<INT>(placement->showCmd));
    return TRUE;
}

// Keyboard focus, activation, capture and enabling.
#include "platform/win32/w32window_internal.h"

#include <atomic>

namespace {

// Focus, activation and capture are kept per thread, as each thread has its own windows.
thread_local HWND focusWindow = 0;
thread_local HWND activeWindow = 0;
thread_local HWND captureWindow = 0;
// Shared by all threads, so it is atomic, while the handles above belong to the calling thread.
std::atomic<HWND> foregroundWindow{0};

// True for `top` itself and for its descendants. An empty `hwnd` gives false, so callers can pass
// a focus or capture that may be unset.
bool Within(HWND hwnd, HWND top) { return hwnd && (hwnd == top || IsChild(top, hwnd)); }

// The window that becomes active when `leaving` stops being usable: its owner, else the
// topmost other visible, enabled top-level window of the thread.
HWND NextActive(HWND leaving)
{
    auto w = W32WindowGet(leaving);
    auto usable = [leaving](HWND h) {
        auto c = W32WindowOwn(h);
        return c && h != leaving && !c->destroying && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) &&
               !(c->style & WS_MINIMIZE);
    };
    if (w && w->owner && usable(w->owner)) return w->owner;
    for (HWND h : W32TopLevelWindows()) {
        if (usable(h)) return h;
    }
    return 0;
}

// The low word is the activation state and the high word is 1 for a minimised window, as
// WM_ACTIVATE expects.
WPARAM ActivateWord(WORD state, HWND hwnd) { return MAKELONG(state, IsIconic(hwnd) ? 1 : 0); }

}  // namespace

void W32FocusForget(HWND hwnd)
{
    if (captureWindow && Within(captureWindow, hwnd)) captureWindow = 0;
    // Activation goes first, because the newly active window may take the focus while handling
    // WM_ACTIVATE. The next line then clears only a focus that is still inside `hwnd`.
    if (activeWindow == hwnd) SetActiveWindow(NextActive(hwnd));
    if (focusWindow && Within(focusWindow, hwnd)) SetFocus(0);
}

HWND SetFocus(HWND hwnd)
{
    HWND old = focusWindow;
    if (hwnd != 0) {
        auto w = W32WindowOwn(hwnd);
        if (!w || (w->style & WS_DISABLED)) return 0;
        HWND top = W32TopLevelOf(hwnd);
        // Activation sends WM_ACTIVATE, and the default procedure answers it by calling SetFocus
        // on the top-level window. That nested call can change focusWindow, so it is compared and
        // read again below. For a child, the focus may pass through its top-level window first.
        if (top != activeWindow) SetActiveWindow(top);
        if (focusWindow == hwnd) return old;
        old = focusWindow;
    }
    if (old == hwnd) return old;
    // Stored before the messages go out, so a handler that calls GetFocus sees the new window.
    focusWindow = hwnd;
    if (auto ow = old ? W32WindowGet(old) : nullptr) W32CallWindow(ow, WM_KILLFOCUS, hwnd, 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere; then this window must not be
    // told that it has it.
    if (auto nw = hwnd && focusWindow == hwnd ? W32WindowGet(hwnd) : nullptr)
        W32CallWindow(nw, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() { return focusWindow; }

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = activeWindow;
    if (hwnd != 0) {
        auto w = W32WindowOwn(hwnd);
        // Only top-level windows can be active; a window with a parent is refused.
        if (!w || w->parent) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    if (old == hwnd) return old;
    activeWindow = hwnd;
    // Clearing the thread's active window leaves the shared foreground handle as it was.
    if (hwnd) foregroundWindow.store(hwnd);
    // The caption shows the change first (WM_NCACTIVATE), then the window hears it.
    if (auto ow = old ? W32WindowGet(old) : nullptr) {
        W32CallWindow(ow, WM_NCACTIVATE, FALSE, 0);
        W32CallWindow(ow, WM_ACTIVATE, ActivateWord(WA_INACTIVE, old), static_cast<LPARAM>(hwnd));
    }
    if (auto nw = hwnd && activeWindow == hwnd ? W32WindowGet(hwnd) : nullptr) {
        W32TopLevelRestack(hwnd, HWND_TOP);
        W32CallWindow(nw, WM_NCACTIVATE, TRUE, 0);
        W32CallWindow(nw, WM_ACTIVATE, ActivateWord(WA_ACTIVE, hwnd), static_cast<LPARAM>(old));
    }
    // A focus left outside the active window does not stay there.
    if (focusWindow && !Within(focusWindow, activeWindow)) SetFocus(0);
    return old;
}

HWND GetActiveWindow() { return activeWindow; }

HWND GetForegroundWindow()
{
    HWND h = foregroundWindow.load();
    return IsWindow(h) ? h : 0;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!W32WindowOwn(hwnd)) return FALSE;
    SetActiveWindow(W32TopLevelOf(hwnd));
    // Compared afresh, since handlers run by the activation may have made another window active.
    return GetActiveWindow() == W32TopLevelOf(hwnd) ? TRUE : FALSE;
}

HWND SetCapture(HWND hwnd)
{
    HWND old = captureWindow;
    if (W32WindowOwn(hwnd)) captureWindow = hwnd;
    return old;
}

BOOL ReleaseCapture()
{
    captureWindow = 0;
    return TRUE;
}

HWND GetCapture() { return captureWindow; }

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    auto w = W32WindowOwn(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Already in the wanted state, so no message is sent. The result is the earlier disabled
    // state, not success: disabling a disabled window returns TRUE.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        if (Within(focusWindow, hwnd)) SetFocus(0);
    }
    W32CallWindow(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

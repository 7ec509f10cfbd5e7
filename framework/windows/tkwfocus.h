// The framework's keyboard focus (one window of the application holds it; moving it sends
// focus events to the old and new holder and activation events below their common
// ancestor), focus delegates, the mouse capture and the mouse cursor.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>

class TKcWindow;

// TKSetFocus flag: send no focus events (activation events are still sent).
inline constexpr uint32_t kTKFocusNoEvents = 0x1;

TKcWindow* TKGetFocus();  // the focus window, or null (also while a change runs)
// Moves the focus to a window; answers the previous focus window. A closing, hidden or
// disabled window is refused (nothing changes, nothing is sent).
TKcWindow* TKSetFocus(TKcWindow* window, uint32_t flags);
// From the window up its parents, the first that answers a focus delegate; the window itself
// when none does; null when that window is closing.
TKcWindow* TKFindFocusHolder(TKcWindow* window);
// Gives the focus into a window, following its delegates; answers the previous focus window.
TKcWindow* TKFocusWindow(TKcWindow* window);
// The same, for callers that want an error code or the previous focus window.
TKcWindow* TKGiveFocus(TKcWindow* window);
// The native SetFocus, only when the active native window belongs to this process.
HWND TKSetFocusIfActive(HWND hwnd);
// SetFocus on the window's system handle (a window without one is left alone).
void TKSetWindowFocus(TKcWindow* window);
// A window of the focus chain is hidden, disabled or destroyed: the focus goes to the first
// shown, enabled ancestor, or the focus window is cleared.
void TKPassFocusOn(TKcWindow* window);
// A view (an MDI child frame) is hidden or closed: it stops being its top-level window's
// current child and, when it held the view focus, hands it to the next shown and enabled
// sibling frame (after it, else before it), else to the top-level window's active child.
void TKViewPassFocus(TKcWindow* view);
// A native window is enabled again: disabling it took the native focus from the focus window
// inside it, which gets it back.
void TKFocusBackInside(TKcWindow* window);
// A window is hidden or destroyed: its focus holder and the pending "Focus" task forget it.
void TKReleaseFocusChild(TKcWindow* window);

TKcWindow* TKGetCaptureWindow();
// Makes the window the capture window (null releases it); the first capture raises the
// modal nesting and its release lowers it. Answers the previous capture window.
TKcWindow* TKSetCaptureWindow(TKcWindow* window);
// SetCursor with the given cursor, or with the window's own when none is given.
void TKWindowSetCursor(TKcWindow* window, HCURSOR cursor);

// Test support for windows driven by injected input: a host window that records what its
// children tell it, and a pump that runs the thread's messages until none is left.
#pragma once

#include "platform/win32/w32shim.h"

#include <vector>

// One message that reached the host window.
struct W32TestNotice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A visible top-level window at (100, 100) of the given size (a popup has no frame),
// active, whose procedure records WM_COMMAND, WM_HSCROLL, WM_VSCROLL and the menu
// messages. While it lives, text is measured with the fixed-metric backend.
class W32TestHost {
public:
    explicit W32TestHost(INT width = 400, INT height = 300, DWORD style = WS_POPUP);
    ~W32TestHost();
    HWND hwnd() const { return hwnd_; }
    // The recorded messages since the last call (and forgets them).
    std::vector<W32TestNotice> Take();
    // Only the WM_COMMAND notification codes from one child since the last Take.
    std::vector<WORD> Codes(HWND child);
    // A child of a built-in class.
    HWND Child(LPCSTR className, LPCSTR text, DWORD style, INT x, INT y, INT width, INT height, UINT id);

private:
    HWND hwnd_ = 0;
    W32TextBackend backend_ = W32TextBackend::Pango;
};

// Runs the calling thread's messages (translating keys; dialog keys through
// IsDialogMessageA for the window given) until the queue is empty.
void W32TestPump(HWND dialog = 0);

// Modifier keys held around a key stroke.
inline constexpr UINT kTestShift = 1;
inline constexpr UINT kTestControl = 2;
inline constexpr UINT kTestAlt = 4;
// A key pressed and released with modifiers held around it (through the input routing).
void W32TestStroke(int virtualKey, UINT modifiers = 0);
// A left click at a point in a window's client coordinates: the press is handled (and
// takes the capture) before the release comes, as with a real mouse.
void W32TestClick(HWND hwnd, INT x, INT y);
// The left button pressed at one client point, moved to a second and released there, each
// step handled before the next.
void W32TestDrag(HWND hwnd, POINT from, POINT to);

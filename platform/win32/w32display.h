// Where top-level windows appear. Each top-level window has a backing surface (an RGB24
// cairo image) into which it and all its children paint; a display backend shows these
// surfaces and turns native input into W32Input* calls. Without a backend the surfaces are
// only kept in memory. platform/display provides the backends.
#pragma once

#include "platform/win32/w32gdi.h"

// A display backend: told about the top-level windows of the thread that set it.
class W32DisplayBackend {
public:
    virtual ~W32DisplayBackend() = default;
    // The window was created, shown, hidden, moved, sized or renamed.
    virtual void WindowChanged(HWND top) = 0;
    // The window is going away (its surface still exists during the call).
    virtual void WindowDestroyed(HWND top) = 0;
    // Pixels of the window's surface within dirty (surface pixels) changed.
    virtual void Present(HWND top, const RECT& dirty) = 0;
    // Surface pixels per window pixel for a window (HiDPI scale), asked when its surface is made.
    virtual double Scale(HWND) { return 1.0; }
    // Turns the native input that arrived into messages. Called on the backend's thread before
    // it looks at its queue; answers how long the thread may sleep before the next call
    // (INFINITE: native input wakes the thread by itself or there is none).
    virtual DWORD PollInput() { return INFINITE; }
    // The cursor's shape, visibility or position changed through the layer's API.
    virtual void CursorChanged() {}
};

// Sets the backend for the windows of the calling thread (null: none). Not owned: it must
// stay until it is replaced. Windows that exist are announced to a new backend.
void W32SetDisplayBackend(W32DisplayBackend* backend);
W32DisplayBackend* W32GetDisplayBackend();

// The backing surface of a top-level window, or null (a child, or an unknown window).
// Borrowed: valid until the window is sized, rescaled or destroyed.
cairo_surface_t* W32WindowSurface(HWND top);
// Surface pixels per window pixel of a top-level window (1 without a surface).
double W32WindowScale(HWND top);
// The backend's scale of a window changed: the surface is made again and repainted.
void W32WindowRescale(HWND top);
// Sends WM_PAINT now to every window of the calling thread that needs painting, parents
// first, then presents what changed. For tests and captures.
void W32PaintPending();
// Hands the changed parts of the calling thread's surfaces to the backend. The layer calls it
// before the thread waits for messages, when a peek finds nothing, and after UpdateWindow or
// RedrawWindow painted at once.
void W32PresentPending();

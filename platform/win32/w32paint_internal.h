// The painting state of windows and the hooks by which the window core and the queue take
// part in painting.
#pragma once

#include "platform/win32/w32display.h"
#include "platform/win32/w32gdi_internal.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32window_internal.h"

struct W32PaintState {
    W32Region update;  // client coordinates
    bool erase = false;  // WM_ERASEBKGND at the next BeginPaint
    bool ncPaint = false;  // WM_NCPAINT at the next BeginPaint
    bool internalPaint = false;  // WM_PAINT even without an update region
    // Where the window was last seen on its parent, to repaint what it uncovers.
    RECT placed{};
    HWND placedParent = 0;
    bool placedVisible = false;
    std::shared_ptr<W32Surface> surface;  // top-level windows: the backing store
};

// The painting state of a window, made on first use.
W32PaintState& W32PaintOf(W32Window& w);
// Whether the window needs WM_PAINT.
bool W32PaintNeeded(W32Window& w);
// The first window of a thread that needs WM_PAINT, parents first: the filter window (0: any)
// only. 0 when none. Called on the thread itself.
HWND W32PaintFind(DWORD threadId, HWND filter);
// WM_PAINT taken from the queue: an internal paint request is answered.
void W32PaintTaken(HWND hwnd);
// Adds a region (client coordinates) to a window's update region, and to its children's as
// RedrawWindow's flags say (RDW_ALLCHILDREN, RDW_NOCHILDREN, else by WS_CLIPCHILDREN).
void W32PaintInvalidate(W32Window& w, const W32Region& region, bool erase, UINT flags);
// Removes a region from the update regions the same way.
void W32PaintValidate(W32Window& w, const W32Region& region, UINT flags);
// The window's place, size, visibility, parent or stacking may have changed (the window core
// calls this before WM_WINDOWPOSCHANGED): what it uncovered and where it now is get repainted
// unless SWP_NOREDRAW, and the display hears of top-level windows.
void W32PaintPlacementChanged(W32Window& w, UINT flags);
// The window is being destroyed: what it covered is repainted, the display forgets it.
void W32PaintWindowDestroying(W32Window& w);
// The window's title changed (the display shows it for top-level windows).
void W32PaintTitleChanged(W32Window& w);
// A DC for a window (0: the screen); a paint DC is clipped to its region too.
HDC W32WindowDc(HWND hwnd, const W32Region* paintRegion, bool forPaint);
// The client origin of a window on its top-level window's surface.
POINT W32ClientOriginInTop(const W32Window& w);
// The same for the window's own corner (its frame's).
POINT W32WindowOriginInTop(const W32Window& w);
// The current display backend of the calling thread, or null.
W32DisplayBackend* W32BackendOfThread();
// The backend's wish for the longest wait before its next poll (INFINITE without a backend),
// after polling it.
DWORD W32DisplayPoll();

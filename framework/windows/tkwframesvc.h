// Services on frames and windows that tools and sibling libraries call: a frame's bar
// container, an object as a window, the screen region the icon bars cover, the point test of
// a child-window walk, and closing a window with its links cut.
#pragma once

#include "platform/win32/w32region.h"
#include "platform/win32/w32window.h"

#include <cstdint>

class TKcFrameState;
class TKcObject;
class TKcWindow;

// The bar container of the object's top-level window (its frame state), or null.
TKcFrameState* TKFrameBarContainer(TKcObject* object);
// The object itself asked for the window class: the object as a window, or null.
TKcWindow* TKAsWindow(TKcObject* object);
// The screen region of the icon bars ("ZintIconBar") among the native children of the active
// child window, a child's frame client standing for the child; the starting region (1, 1) to
// (2, 2) when there is none. The caller deletes it.
HRGN TKIconBarRegion();
// A child-window walk's callback over the record below: the point (screen coordinates) in the
// child's client rectangle sets found and stops the walk (FALSE); otherwise it goes on.
struct TKPointInChild {
    const POINT* point;
    BOOL found;
};
BOOL TKPointInChildCallback(HWND child, LPARAM record);
// The window's link part disconnects its records, then the window closes undoably.
void TKWindowDisconnectAndClose(TKcWindow* window);

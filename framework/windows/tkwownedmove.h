// A frame window moved through the system: the title-bar highlight of an OS/2 frame, and the
// move that takes along the popup the window owns.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>

class TKcSysWindow;

// The title-bar highlight of an OS/2 frame (its child 32771); nothing without one.
void TKFrameHiliteTitle(HWND frame, uint32_t on);
// Moves the window by its system window's move; a window just above it in z-order that it
// owns moves by the same offset. (A frame's own Move is this: it must not call that again.)
void TKWindowMoveWithOwned(TKcSysWindow* window, int32_t x, int32_t y, uint32_t flags);

// The window mark: bit 0 of a window's flag byte, and the busy mark (bit 3) that comes with
// it. A marked window listens for the application's window-destroyed notice and counts in the
// application's marked-window count, which is what makes destroyed windows announce
// themselves (TKWindowApp::destroyNotify).
#pragma once

#include "framework/windows/tkwindow.h"

#include <cstdint>

struct TKWindowApp;

// Bits of TKcWindow::flagByte.
enum : uint8_t { kTKWindowFlag0 = 0x1, kTKWindowBusyMark = 0x8 };

// Sets or clears flag 0, then the busy mark with the same value.
void TKWindowSetFlag0(TKcWindow* window, uint32_t on);
// On: once, marks the window, subscribes it to kTKNoticeWindowDestroyed and counts it. Off:
// when marked, clears the mark and drops the window's subscriptions and count.
void TKWindowSetBusyMark(TKcWindow* window, uint32_t on);
// While the count is not 0: the window's subscriptions to the application's notices go (all
// of them) and the count falls by 1.
void TKWindowDropBusyMark(TKWindowApp* app, TKcWindow* window);

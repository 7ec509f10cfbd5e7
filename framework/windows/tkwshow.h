// Showing, enabling, moving and resizing under undo, and closing windows at once or undoably.
#pragma once

#include <cstdint>

class TKcWindow;

// Show and Enable of the system windows, for callers that name them directly.
void TKWindowShow(TKcWindow* window, uint32_t on);
void TKWindowEnable(TKcWindow* window, uint32_t on);
// In zone 0x2000 each first writes an undo record that restores the old state (shown only
// when it changes), then acts.
void TKWindowShowUndoable(TKcWindow* window, uint32_t shown, uint16_t zone);
void TKWindowMoveUndoable(TKcWindow* window, int32_t x, int32_t y, uint16_t zone, uint32_t flags);
void TKWindowSizeUndoable(TKcWindow* window, int32_t width, int32_t height, uint16_t zone, uint32_t flags);
// Mode 0: closing and destroyed, then deleted; any other mode: the same bits under undo and
// the window's undoable delete. A null window answers null.
TKcWindow* TKWindowDestroy(TKcWindow* window, uint16_t mode);

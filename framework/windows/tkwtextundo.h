// A window's text, and an undo record that sets it back.
#pragma once

#include <cstdint>

class TKcWindow;

int32_t TKWindowGetText(TKcWindow* window, int32_t size, char* buffer);
// Writes an undo record that sets the window's present text back.
void TKWindowSaveTextUndo(TKcWindow* window);

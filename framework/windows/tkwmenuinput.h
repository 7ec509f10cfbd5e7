// Whether a menu holds the input, the focus given unless it does, and whether a part shows.
#pragma once

#include <cstdint>

class TKcObject;
class TKcWindow;

// Whether the object's window shows (its native window visible); 0 without one.
uint32_t TKPartIsVisible(TKcObject* object);
// Whether a menu holds the input: the focus or the mouse capture is a menu window.
bool TKMenuHasInput();
// The native focus to the window, unless a menu has it.
TKcWindow* TKFocusUnlessMenu(TKcWindow* window);

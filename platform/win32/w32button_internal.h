// The button control's state and its painting.
#pragma once

#include "platform/win32/w32button.h"
#include "platform/win32/w32control_internal.h"

struct W32ButtonState : W32ControlState {
    HWND hwnd = 0;
    UINT check = BST_UNCHECKED;
    bool pushed = false;  // shown pressed
    bool focused = false;
    bool tracking = false;  // the left button went down on it
    bool spaceDown = false;
    HFONT font = 0;
    HANDLE bitmap = 0;
    HANDLE icon = 0;
};

// Paints the button, or asks its parent to (BS_OWNERDRAW, WM_DRAWITEM).
void W32ButtonPaint(W32ButtonState& b);

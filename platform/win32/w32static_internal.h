// The static control's state and its painting.
#pragma once

#include "platform/win32/w32control_internal.h"
#include "platform/win32/w32static.h"

struct W32StaticState : W32ControlState {
    HWND hwnd = 0;
    HFONT font = 0;
    HANDLE image = 0;  // the icon or bitmap shown
    UINT imageId = 0;  // the module resource a template named for it, until loaded
    HINSTANCE instance = 0;
};

// Paints the control, or asks its parent to (SS_OWNERDRAW, WM_DRAWITEM).
void W32StaticPaint(W32StaticState& s);

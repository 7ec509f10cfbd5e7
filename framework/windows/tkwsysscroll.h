// Scrolling and validating a window through the system, with the rectangles converted.
#pragma once

#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"

#include <cstdint>

// ScrollWindowEx with the rectangles converted; the uncovered part into update and *out.
INT TKWindowScroll(HWND hwnd, int32_t dx, int32_t dy, const WGLRECT* scroll, const WGLRECT* clip, HRGN update,
                   WGLRECT* out, UINT flags);
BOOL TKWindowValidate(HWND hwnd, const WGLRECT* rect);

// Rectangles {x1, y1, x2, y2} (x2 and y2 just outside) and boxes {x, y, width, height}.
#pragma once

#include "platform/gfx/gfxtypes.h"

void WGLSetRect(WGLRECT* rect, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// out = a ∩ b (out may be a or b); non-zero when they meet, else out is all zero.
uint32_t WGLIntersectRect(WGLRECT* out, const WGLRECT* a, const WGLRECT* b);
// out = the smallest rectangle holding both; an empty one does not count.
uint32_t WGLUnionRect(WGLRECT* out, const WGLRECT* a, const WGLRECT* b);
void WGLInflateRect(WGLRECT* rect, int32_t dx, int32_t dy);  // in place, negative shrinks
void WGLOffsetRect(WGLRECT* rect, int32_t dx, int32_t dy);
uint32_t WGLPtInRect(const WGLRECT* rect, int32_t x, int32_t y);  // x1 <= x < x2, y alike
void WGLRectToBBox(const WGLRECT* rect, WGLBBOX* box);
void WGLBBoxToRect(const WGLBBOX* box, WGLRECT* rect);

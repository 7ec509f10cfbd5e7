// Regions and clipping. A region is a set of device pixels; its rectangles are given in
// the logical units of the context it was made for, or raw (device pixels). A context's
// clip region limits all its drawing; the context refers to the region, so a region
// stays the caller's and must outlive its use as a clip.
#pragma once

#include "platform/gfx/gfxtypes.h"

WGLHRGN WGLCreateRgn(WGLHCTX ctx, const WGLRECT* rect);  // logical; null: empty
// Raw: mode 0 or 1 device pixels, 2 window pixels (the context's global offset is added).
WGLHRGN WGLCreateRgnRaw(WGLHCTX ctx, const WGLRECT* rect, uint32_t mode);
// The pixels inside a polygon (mode 1 alternate, 2 winding), logical points.
WGLHRGN WGLCreateFastPolyRgn(WGLHCTX ctx, const WGLPOINTLIST* points, uint32_t mode);
uint32_t WGLDestroyRgn(WGLHRGN rgn);
// Sets a region to a logical rectangle; the edge bits WGL_SIDE_* move a side in by one pixel.
uint32_t WGLResetRgn(WGLHRGN rgn, const WGLRECT* rect, uint32_t edges);
// Sets (mode 0, 1 or 2 as for WGLCreateRgnRaw) or adds to (mode 4) a region raw; null empties.
uint32_t WGLResetRgnRaw(WGLHRGN rgn, const WGLRECT* rect, uint32_t mode);
// dst = a op b: 1 intersection, 2 union, 3 exclusive or, 4 difference, 5 copy of a.
// Answers 1 when dst is not empty.
uint32_t WGLCombineRgn(WGLHRGN dst, WGLHRGN a, WGLHRGN b, uint32_t mode);
uint32_t WGLEmptyRgn(WGLHRGN rgn);  // 1 when empty (also for an unknown region)
uint32_t WGLGetRgnBounds(WGLHRGN rgn, WGLRECT* bounds);  // logical; all zero when empty
uint32_t WGLSetClipRgn(WGLHCTX ctx, WGLHRGN rgn);  // 0 removes the clip
WGLHRGN WGLGetClipRgn(WGLHCTX ctx);  // 0 without one

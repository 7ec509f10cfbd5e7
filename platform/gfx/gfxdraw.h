// Drawing in logical units: the selected style and the fill and edge settings made on top
// of it, rectangles, lines, polygons, grid and border lines, chiselled frames, and the hit
// test of what a memory context drew. Every call takes a mode (WGL_EDGE, WGL_FILL, ...) and
// a style: a named-style id of the context's style manager or a fixed style value.
#pragma once

#include "platform/gfx/gfxtypes.h"

// Style selection; each answers the previous value.
uint32_t WGLSetStyle(WGLHCTX ctx, uint32_t style);  // also drops the fill and edge settings
uint32_t WGLSetTextStyle(WGLHCTX ctx, uint32_t style);
// Fill patterns: 0 hollow, 1 and 2 solid in the foreground colour (2 is what cell styles
// hold), 3..8 hatches (across, down, falling, rising, cross, diagonal cross) and 9..64
// dithers of the foreground over the background (64 a fine checker); colours are colour
// values (element 23 the foreground, 22 the background).
uint32_t WGLSetFillPattern(WGLHCTX ctx, uint32_t pattern);
uint32_t WGLSetFillFGColor(WGLHCTX ctx, uint32_t color);
uint32_t WGLSetFillBGColor(WGLHCTX ctx, uint32_t color);
uint32_t WGLGetFillBGColor(WGLHCTX ctx);
uint32_t WGLSetEdgeFGColor(WGLHCTX ctx, uint32_t color);
uint32_t WGLSetEdgeWidth(WGLHCTX ctx, int32_t width);  // device pixels, 0: no edge
// Dash patterns: 0 solid, 1 dotted, 12 dashed, 13 dash-dot, 18 long dashes, 19 dash-dot-dot,
// 32 sparse dots; others draw solid.
uint32_t WGLSetEdgeDashedStyle(WGLHCTX ctx, uint32_t pattern);
uint32_t WGLSetBrushOrigin(WGLHCTX ctx, int32_t x, int32_t y);  // logical

uint32_t WGLRect(WGLHCTX ctx, const WGLRECT* rect, uint32_t mode, uint32_t style);
// A chiselled frame: frame outlines the rectangle (negative: none), light draws the top and
// left inner lines and dark the bottom and right ones (swapped with mode bit 1, pressed),
// face fills the inside with mode bit 0x100.
uint32_t WGLChiselRect(WGLHCTX ctx, const WGLRECT* rect, uint32_t mode, int32_t frame, int32_t light,
                       int32_t dark, int32_t face);
uint32_t WGLLine(WGLHCTX ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mode, uint32_t style);
uint32_t WGLMoveTo(WGLHCTX ctx, const WGLPOINT* point);
uint32_t WGLLineTo(WGLHCTX ctx, const WGLPOINT* point, uint32_t mode, uint32_t style);
// A polygon from a start point (the first point) and relative steps (the others).
uint32_t WGLPolygon(WGLHCTX ctx, const WGLPOINTLIST* steps, uint32_t mode, uint32_t style);
uint32_t WGLFastPolygon(WGLHCTX ctx, const WGLPOINTLIST* points, uint32_t mode, uint32_t style);
uint32_t WGLFastPolyline(WGLHCTX ctx, const WGLPOINTLIST* points, uint32_t mode, uint32_t style);
// Grid lines one device pixel wide in the selected style's edge colour: vertical lines at
// xs and horizontal lines at ys, each across the clip rectangle.
uint32_t WGLGridLines(WGLHCTX ctx, const WGLRECT* clip, const int32_t* xs, int32_t nx, const int32_t* ys,
                      int32_t ny);
// The same with a mode and style of its own.
uint32_t WGLGridLinesX(WGLHCTX ctx, const WGLRECT* clip, const int32_t* xs, int32_t nx, const int32_t* ys,
                       int32_t ny, uint32_t mode, uint32_t style);
// Border line flags.
inline constexpr uint32_t WGL_BORDER_HORIZONTAL = 0x01;
inline constexpr uint32_t WGL_BORDER_VERTICAL = 0x02;
inline constexpr uint32_t WGL_BORDER_DOUBLE_FIRST = 0x04;
inline constexpr uint32_t WGL_BORDER_DOUBLE_SECOND = 0x10;
inline constexpr uint32_t WGL_BORDER_START_STOPPED = 0x20;
inline constexpr uint32_t WGL_BORDER_START_FULL = 0x40;
inline constexpr uint32_t WGL_BORDER_END_FULL = 0x80;
inline constexpr uint32_t WGL_BORDER_END_STOPPED = 0x100;
// A cell border with the edge settings (colour, width, dash): a full join reaches over the
// crossing line by half the width, a stopped join ends half the width short; the lines of
// a double border lie one width before (first) or after (second) the position.
uint32_t WGLBorderLine(WGLHCTX ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mode,
                       uint32_t style, uint32_t flags);

// Hit tests on a memory context: the distance in device pixels from the pixmap's centre to
// the nearest pixel drawn since the pixmap was cleared, at most 127; 127 when none was.
uint32_t WGLHitTest(WGLHCTX ctx);
// Sets a memory context's pixmap to pixels (0x00RRGGBB, width * height) or, null, clears it.
uint32_t WGLSetMemPixmapBits(WGLHCTX ctx, const uint32_t* pixels);

// Mapping of a context: logical units over raw device units (the device's pixels), the
// map modes, the global scale and offset of a window's context, the zoom mode, and
// conversions of graphic units (1440 to the inch; 120 make one standard character).
//
// Logical to device: the point goes through the context's matrix, then device =
// (p - logical origin) * device extent / logical extent + device origin, times the global
// scale unless the zoom mode is on, plus the global offset. Graphic units always follow the
// scale on the device; with the zoom mode on, logical units stay device pixels and the
// scale goes into the graphic units (WGLMapGRULogRel) and font sizes instead, so cell
// geometry and text grow in whole device pixels.
#pragma once

#include "platform/gfx/gfxtypes.h"

// Map mode 0: one logical unit is one device pixel (origins reset); 1: graphic units.
uint32_t WGLSetMapMode(WGLHCTX ctx, uint32_t mode);
// mode 0 reads the mapping. WGLSetMapping mode 1 sets all of it (a 0 extent keeps the
// current one), mode 2 the two origins only; previous (may be the same record) gets the
// mapping as it was.
uint32_t WGLGetMapping(WGLHCTX ctx, WGLMAPPING* mapping, uint32_t mode);
uint32_t WGLSetMapping(WGLHCTX ctx, const WGLMAPPING* mapping, WGLMAPPING* previous, uint32_t mode);

// Point mapping modes: 1 device to logical, 2 logical to device, 0x8001 window (device
// without the global offset) to logical, 0x8002 logical to screen.
inline constexpr uint32_t WGL_MAP_TO_LOGICAL = 1;
inline constexpr uint32_t WGL_MAP_TO_DEVICE = 2;
inline constexpr uint32_t WGL_MAP_WINDOW_TO_LOGICAL = 0x8001;
inline constexpr uint32_t WGL_MAP_TO_SCREEN = 0x8002;
uint32_t WGLMapPts(WGLHCTX ctx, WGLPOINT* points, int32_t count, uint32_t mode);
uint32_t WGLMapPoint(WGLHCTX ctx, WGLPOINT* point, uint32_t mode);
uint32_t WGLMapRect(WGLHCTX ctx, WGLRECT* rect, uint32_t mode);  // the result ordered
// A logical rectangle to device points (mode 2 of WGLMapRect, with its size kept whole).
uint32_t WGLMapRectToPts(WGLHCTX ctx, WGLRECT* rect);
// Sizes and distances (no origins): mode 1 device to logical, 2 logical to device.
uint32_t WGLMapRelPoint(WGLHCTX ctx, WGLPOINT* points, int32_t count, uint32_t mode);
// Between window units (logical) and raw device points: 2 to raw, 1 back.
uint32_t WGLMapWinRawPts(WGLHCTX ctx, WGLPOINT* points, int32_t count, uint32_t mode);
// Logical points of one context into the logical units of another, through device pixels
// and, between devices of different resolutions, inches.
uint32_t WGLMapLogPt2LogPt(WGLHCTX from, WGLHCTX to, WGLPOINT* point);
uint32_t WGLMapLogPts2LogPts(WGLHCTX from, WGLHCTX to, WGLPOINT* points, int32_t count);

// Graphic units and logical units, relative, rounded half away from zero: mode 5
// horizontal and 9 vertical to logical, 6 and 10 back.
int32_t WGLMapGRULogRel(WGLHCTX ctx, int32_t value, uint32_t mode);

uint32_t WGLSetZoomMode(WGLHCTX ctx, uint32_t on);  // answers the old mode
uint32_t WGLGetZoomMode(WGLHCTX ctx);
// The global scale in 16.16 fixed point (at least 1/64, at most 64); the scale in effect
// comes back in the out words. flags 2: a scale asked for by a parent (applied as is).
uint32_t WGLSetGlobalScale(WGLHCTX ctx, int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t flags);
uint32_t WGLGetGlobalScale(WGLHCTX ctx, int32_t* x, int32_t* y, uint32_t flags);
uint32_t WGLSetGlobalOffset(WGLHCTX ctx, int32_t x, int32_t y);
uint32_t WGLGetGlobalOffset(WGLHCTX ctx, int32_t* x, int32_t* y);

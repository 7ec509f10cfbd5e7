// Pixmaps (images) and raw copies between devices: from resources and the clipboard, drawn
// scaled or at their size with a raster operation and a transparent colour.
#pragma once

#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32gdi.h"

// A bitmap resource (RT_BITMAP) of a module; 0 when it has none.
WGLHPIXMAP WGLLoadResPixmap(uint32_t id, HINSTANCE module, uint32_t flags);
uint32_t WGLDestroyPixmap(WGLHPIXMAP pixmap, uint32_t flags);
struct WGLPIXMAPINFO {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
};
uint32_t WGLGetPixmapInfo(WGLHPIXMAP pixmap, WGLPIXMAPINFO* info);
// Render modes.
inline constexpr uint32_t WGL_PIXMAP_NATURAL = 0x01;  // at its size at the rectangle's top left
inline constexpr uint32_t WGL_PIXMAP_KEYED = 0x04;  // pixels of the key colour are left out
// Draws src of the pixmap (null or empty: all of it) into dst, scaled unless natural, with
// a raster operation (SRCCOPY; 0xFC008A merges with the native DC's brush). alpha: -1
// opaque, else 0..255; key: the colour value left out (-1 none; mode 4).
uint32_t WGLRenderPixmapExt(WGLHCTX ctx, WGLHPIXMAP pixmap, const WGLRECT* dst, const WGLRECT* src,
                            uint32_t rop, int32_t alpha, int32_t key, uint32_t mode);
// Copies device pixels from src to dst through a raster operation (raw device units).
uint32_t WGLBitBltRaw(WGLHCTX dst, int32_t x, int32_t y, int32_t width, int32_t height, WGLHCTX src,
                      int32_t srcX, int32_t srcY, uint32_t rop);
// The clipboard's bitmap (CF_DIB, else CF_BITMAP) as a pixmap; 0 without one. The palette
// flag is accepted for the callers: the display is true colour.
WGLHPIXMAP WGLBMPPixmapFromClipboard(WGLHCTX ctx, uint32_t format, uint32_t palette);

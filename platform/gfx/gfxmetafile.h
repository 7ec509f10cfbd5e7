// Pictures: recorded display lists that play scaled into a rectangle, opened from picture
// files (PNG, BMP, JPEG, GIF, TIFF, ICO), taken from the clipboard, and saved as bytes.
//
// Saved form (little-endian): "VYNMETA1", u32 version 1, i32 width and height in 0.01 mm,
// u32 image count, then per image u32 width, u32 height and width * height 4-byte ARGB
// pixels; every count is checked against what is left.
#pragma once

#include "platform/gfx/gfxtypes.h"

struct WGLPICTUREHEADER {
    int32_t widthHmm;  // 0.01 mm
    int32_t heightHmm;
    int32_t widthPx;
    int32_t heightPx;
};
// A picture file (a DOS path) through the picture loaders. Kinds 0..5: bitmap, PNG, JPEG,
// GIF, TIFF, icon (the file's content decides; the kind only names what is expected). 0
// when the file cannot be read as a picture or is over 16384 pixels a side.
WGLHMETAFILE WGLOpenPictureMetafile(WGLHCTX ctx, const char* path, uint32_t kind, WGLPICTUREHEADER* header);
// The picture's size in 0.01 mm and in pixels; false for a handle that is no picture.
bool WGLGetMetafileHeader(WGLHMETAFILE picture, WGLPICTUREHEADER* header);
uint32_t WGLPlayMetafile(WGLHCTX ctx, WGLHMETAFILE picture, const WGLRECT* rect);
uint32_t WGLDestroyMetafile(WGLHMETAFILE picture);
// Saved bytes: with a null buffer the size needed; else the bytes written (0: too small).
uint32_t WGLGetMetafileBits(WGLHMETAFILE picture, uint32_t size, void* buffer);
// A picture from saved bytes; 0 for bytes that are not a picture of ours.
WGLHMETAFILE WGLSetMetafileBits(uint32_t size, const void* bits);
// The clipboard's picture (our saved form under its registered format, else a bitmap).
WGLHMETAFILE WGLMetafileFromClipboard(uint32_t format);
// The clipboard format of the saved form ("Vyn Picture").
uint32_t WGLPictureClipboardFormat();

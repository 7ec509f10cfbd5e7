// Text in named styles: drawing at a point and in zones and rectangles, measuring, metrics,
// fonts and font lists. Texts are in the system code page; lengths in bytes (-1: up to the
// terminator). A style's face (element 35), size (76), weight and slant (2), colour (14)
// and alignment (12 across, 13 down) make the font; sizes follow the zoom.
#pragma once

#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32text.h"

// Alignment of WGLTextAt: 0 the style's own (left and top when it has none), else the
// style's values in the low nibble (1 left, 2 right, 3 centre) and the next (0 top, 1
// baseline, 2 middle, 4 bottom).
uint32_t WGLTextAt(WGLHCTX ctx, int32_t x, int32_t y, const char* text, int32_t length, uint32_t align,
                   uint32_t style);
uint32_t WGLFastTextAt(WGLHCTX ctx, int32_t x, int32_t y, const char* text, int32_t length);  // text style
// A text placed in a box by its style's alignment, moved by (dx, dy); mode 4 clips it to
// the box, mode bit 0x10 wraps words.
uint32_t WGLTextZone(WGLHCTX ctx, const char* text, int32_t length, const WGLRECT* box, int32_t dx,
                     int32_t dy, uint32_t mode, uint32_t style);
// DrawText formats (DT_*) in logical units; with DT_CALCRECT only measures. The rectangle's
// bottom receives the text's bottom; answers the text's height.
int32_t WGLDrawText(WGLHCTX ctx, const char* text, int32_t length, WGLRECT* rect, uint32_t format,
                    uint32_t style);

// Width and height of a one-line text in the style, logical units (WGL_STYLE_TEXT: the text
// style). The raw form measures on the device without the context's printer data.
uint32_t WGLGetTextExtentPoint(WGLHCTX ctx, const char* text, int32_t length, uint32_t style, int32_t* width,
                               int32_t* height);
uint32_t WGLGetRawTextExtentPoint(WGLHCTX ctx, const char* text, int32_t length, uint32_t style,
                                  int32_t* width, int32_t* height);
// A text in the text style, wrapped at maxWidth when the style wraps (element 72) and
// maxWidth > 0: its width and height, and the height of one line; answers the line count.
uint32_t WGLGetTextDimensions(WGLHCTX ctx, const char* text, int32_t length, int32_t maxWidth, int32_t* width,
                              int32_t* height, int32_t* lineHeight);
// Metrics of a style's font in logical units: {height, ascent, descent, internal leading,
// external leading, average width, maximum width, weight}.
struct WGLTEXTMETRICS {
    int32_t height;
    int32_t ascent;
    int32_t descent;
    int32_t internalLeading;
    int32_t externalLeading;
    int32_t aveCharWidth;
    int32_t maxCharWidth;
    int32_t weight;
};
uint32_t WGLGetTextMetrics(WGLHCTX ctx, uint32_t style, WGLTEXTMETRICS* metrics);
// A Win32 font of the style at the context's size (the caller deletes it).
HFONT WGLGetFontHandle(WGLHCTX ctx, uint32_t style);
// Font names of the device, each NUL-terminated, the list ended by an empty name; answers
// the count. Sizes (points) of a face; both fill at most max entries or bytes.
int32_t WGLGetFontList(WGLHCTX ctx, char* names, int32_t max);
int32_t WGLGetFontSizeList(WGLHCTX ctx, const char* face, int32_t* sizes, int32_t max);

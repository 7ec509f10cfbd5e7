// Text layouts: the texts of a band of cells placed in one style each, kept, moved, cut to
// a side and drawn together, measured in the layout's context.
#pragma once

#include "platform/gfx/gfxtypes.h"

WGLHLAYOUT WGLCreateLayout(WGLHCTX ctx, uint32_t flags);
uint32_t WGLDestroyLayout(WGLHLAYOUT layout);
// Empties the layout for a band: its top, height and text base (the baselines' distance
// from the top; 0: texts are placed by their style's vertical alignment in their
// rectangles), drawing in ctx (0 keeps the one it has).
uint32_t WGLInitLayout(WGLHLAYOUT layout, int32_t top, int32_t height, int32_t base, WGLHCTX ctx);
WGLHCTX WGLGetLayoutContext(WGLHLAYOUT layout);
uint32_t WGLSetLayoutStyle(WGLHLAYOUT layout, uint32_t style);  // the style of texts added next
uint32_t WGLSetLayoutTxtClr(WGLHLAYOUT layout, uint32_t color);  // a colour value over the style's
// Batch mode on: texts wait for WGLRenderLayout; off: each is also drawn as it is added.
uint32_t WGLSetLayoutBatchMode(WGLHLAYOUT layout, uint32_t on);

// Options of WGLPopulateLayout.
// Words wrap at the rectangle's width where the style wraps (element 72); a text of a style
// that does not wrap stays on one line and may reach beyond the rectangle (a label spills).
inline constexpr uint32_t WGL_LAYOUT_WRAP = 0x01;
inline constexpr uint32_t WGL_LAYOUT_ONE_LINE = 0x02;
inline constexpr uint32_t WGL_LAYOUT_SPILL = 0x10;  // may reach beyond the rectangle across
inline constexpr uint32_t WGL_LAYOUT_CLIP_LINES = 0x20;  // lines below the rectangle are left out
inline constexpr uint32_t WGL_LAYOUT_NUMBER = 0x40;  // placed whole or not at all
// Adds a text in the layout style, aligned in the rectangle by the style (12: 1 left, 2
// right, 3 centre, 5 repeated across, 0 and 4 general: numbers right, others left); bbox
// (may be null) gets the placed text's box. Answers the lines placed: 0 for an empty text
// and for a number wider than the rectangle.
uint32_t WGLPopulateLayout(WGLHLAYOUT layout, const char* text, int32_t length, const WGLRECT* rect,
                           uint32_t options, WGLRECT* bbox);
// Cuts the last text to the rectangle on its right (flags 1) or left (2) side, whole
// characters only.
uint32_t WGLTruncateLayout(WGLHLAYOUT layout, const WGLRECT* rect, uint32_t flags);
uint32_t WGLRelocateLayout(WGLHLAYOUT layout, int32_t dx, int32_t dy);
uint32_t WGLRenderLayout(WGLHLAYOUT layout);  // draws every text; the layout keeps them

// The layout style's attributes: 32 words.
struct WGLLAYOUTATTRS {
    int32_t word[32];
};
inline constexpr int WGL_LA_ASCENT = 0;
inline constexpr int WGL_LA_DESCENT = 1;
inline constexpr int WGL_LA_LINE_HEIGHT = 2;
inline constexpr int WGL_LA_AVE_WIDTH = 3;
inline constexpr int WGL_LA_MAX_WIDTH = 4;
inline constexpr int WGL_LA_DIGIT_WIDTH = 5;
inline constexpr int WGL_LA_ALIGN = 6;  // element 12
inline constexpr int WGL_LA_VALIGN = 7;  // element 13
inline constexpr int WGL_LA_WRAP = 8;  // element 72
inline constexpr int WGL_LA_COLOR = 9;  // the text colour value
inline constexpr int WGL_LA_EVEN_DIGITS = 19;  // 1: every digit has one width
uint32_t WGLGetLayoutAttributes(WGLHLAYOUT layout, WGLLAYOUTATTRS* attrs);
// Character widths of the layout style: kind 0 a digit, 1 the average, 2 "*", 3 the widest.
int32_t WGLGetLayoutCharWidth(WGLHLAYOUT layout, uint32_t kind);
// The widths of several texts (separators, signs) in the layout style.
uint32_t WGLGetTextWidthEx2(WGLHLAYOUT layout, const char* const* texts, int32_t count, int32_t* widths);
// The width a text may take in a rectangle.
int32_t WGLCalcAvailableDistance(WGLHLAYOUT layout, const WGLRECT* rect);
// A placed text: the layout's own copy (valid until it changes), its bytes and alignment.
struct WGLRUNINFO {
    const char* text;
    int32_t length;
    int32_t align;
    WGLRECT box;
};
uint32_t WGLGetRunInfo(WGLHLAYOUT layout, int32_t index, WGLRUNINFO* info);  // index -1: the last

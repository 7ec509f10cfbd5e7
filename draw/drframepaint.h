// The designer-frame border painters: sixteen border styles drawn by eight painters into the
// band between an object's bounds and its inner rectangle, with the widths (insets) each style
// gives the band. Painters keep no state; they draw with the graphics library's polygons,
// rectangles, styles and fill patterns in the border colour's style.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

inline constexpr int32_t kDRFrameStyleCount = 16;

// The widths of the band a style gives: top, left, bottom, right.
struct DRFrameInsets {
    int32_t top, left, bottom, right;
};
// The style's row of the border-style table; all 0 for style 0, style 1's for a style above
// 16, which is painted as style 1.
DRFrameInsets DRFrameStyleInsets(int32_t style);
// The bounds of a frame whose inner rectangle is given: grown by the style's widths.
WGLRECT DRFrameOuter(const WGLRECT& inner, int32_t style);

// Draws the frame of the style between the bounds b and the inner rectangle i (both
// normalised) in the colour style c. A style above 16 is drawn as style 1; 0 draws nothing.
void DRFramePaint(WGLHCTX dc, WGLRECT b, WGLRECT i, uint32_t c, int32_t style);

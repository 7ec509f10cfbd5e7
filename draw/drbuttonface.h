// Push-button faces in drawing units: a bevelled face one device pixel wide per strip, an
// optional caption in a text zone (moved for the Chinese and Korean system fonts) and an
// optional picture, as the frames with a title band and buttons paint them; and the tabs of a
// caption or text shown as blanks.
#pragma once

#include "draw/drtypes.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

// The built-in styles of the bevel: highlight, shadow and dark edge.
inline constexpr uint16_t kDRBevelHighlight = WGL_STYLE_BACKGROUND;
inline constexpr uint16_t kDRBevelShadow = WGL_STYLE_DARK_FILL;
inline constexpr uint16_t kDRBevelEdge = WGL_STYLE_FACE;

// Options of DRPaintButtonFace.
enum : uint32_t {
    kDRFaceInnerBevel = 1,  // a second, pressed bevel around the caption
    kDRFaceNoCaptionShift = 2,  // the caption box keeps its height
};

// One device unit thick: (min(x1, x2), y) to (max(x1, x2) + u.x, y + u.y), filled in the style.
void DRFillStripH(WGLHCTX ctx, int32_t x1, int32_t y, int32_t x2, WGLPOINT unit, uint16_t style);
// (x, min(y1, y2)) to (x + u.x, max(y1, y2) + u.y).
void DRFillStripV(WGLHCTX ctx, int32_t x, int32_t y1, int32_t y2, WGLPOINT unit, uint16_t style);
// The face filled in its style, the highlight and shadow strips inside it (swapped when
// pressed) and the dark edge at the bottom and right (top and left when pressed).
void DRPaintBevel(WGLHCTX ctx, const DRRect& r, bool pressed, uint16_t faceStyle);
// The bevel, then the caption (or none) in its style's font, then the picture (or 0) drawn
// whole inside the face.
void DRPaintButtonFace(WGLHCTX ctx, const DRRect& r, uint16_t faceStyle, const char* caption,
                       uint16_t captionStyle, WGLHPIXMAP picture, bool pressed, uint32_t options);
// A copy of the text (general pool, the caller frees it with TKMemFree) with each tab four blanks;
// null when the text is null or holds no tab.
char* DRExpandTabs(const char* text);

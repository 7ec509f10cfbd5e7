// Rectangles and boxes.
#include "platform/gfx/gfxrect.h"

#include <algorithm>

// Does the integer arithmetic on rectangles and converts them to and from boxes that carry a size.
// Null pointers are accepted throughout: nothing is then written, and the calls with a result
// answer 0.
void WGLSetRect(WGLRECT* rect, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (rect) *rect = {x1, y1, x2, y2};
}

uint32_t WGLIntersectRect(WGLRECT* out, const WGLRECT* a, const WGLRECT* b)
{
    if (!out || !a || !b) return 0;
    WGLRECT r{std::max(a->x1, b->x1), std::max(a->y1, b->y1), std::min(a->x2, b->x2), std::min(a->y2, b->y2)};
    // Rectangles that only touch do not meet: 0..10 and 10..20 give x1 = x2 = 10, which is empty.
    if (r.x1 >= r.x2 || r.y1 >= r.y2) {
        *out = {0, 0, 0, 0};
        return 0;
    }
    *out = r;
    return 1;
}

uint32_t WGLUnionRect(WGLRECT* out, const WGLRECT* a, const WGLRECT* b)
{
    if (!out || !a || !b) return 0;
    // Empty inputs are set aside first; otherwise an all-zero rectangle would stretch the union to
    // the origin.
    bool ea = a->x1 >= a->x2 || a->y1 >= a->y2, eb = b->x1 >= b->x2 || b->y1 >= b->y2;
    if (ea && eb) {
        *out = {0, 0, 0, 0};
        return 0;
    }
    if (ea) {
        *out = *b;
    } else if (eb) {
        *out = *a;
    } else {
        *out = {std::min(a->x1, b->x1), std::min(a->y1, b->y1), std::max(a->x2, b->x2),
                std::max(a->y2, b->y2)};
    }
    return 1;
}

void WGLInflateRect(WGLRECT* rect, int32_t dx, int32_t dy)
{
    if (!rect) return;
    // Shrinking may cross the sides: width 4 with dx -3 becomes -2, which the intersection and
    // union treat as empty.
    rect->x1 -= dx;
    rect->y1 -= dy;
    rect->x2 += dx;
    rect->y2 += dy;
}

void WGLOffsetRect(WGLRECT* rect, int32_t dx, int32_t dy)
{
    if (!rect) return;
    rect->x1 += dx;
    rect->x2 += dx;
    rect->y1 += dy;
    rect->y2 += dy;
}

uint32_t WGLPtInRect(const WGLRECT* rect, int32_t x, int32_t y)
{
    return rect && x >= rect->x1 && x < rect->x2 && y >= rect->y1 && y < rect->y2 ? 1 : 0;
}

void WGLRectToBBox(const WGLRECT* rect, WGLBBOX* box)
{
    if (rect && box) *box = {rect->x1, rect->y1, rect->x2 - rect->x1, rect->y2 - rect->y1};
}

void WGLBBoxToRect(const WGLBBOX* box, WGLRECT* rect)
{
    if (rect && box) *rect = {box->x, box->y, box->x + box->width, box->y + box->height};
}

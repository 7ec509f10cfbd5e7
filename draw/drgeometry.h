// Plain geometry of drawn objects: rectangles and points in drawing units, products in 64 bits,
// distances, the quarter-ellipse points of ellipses and arcs, device units, the handles mirrored
// by a resize that crossed an edge, and the hit-distance rule.
#pragma once

#include "draw/drtypes.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

DRRect DRNormalizeRect(const DRRect& r);
void DRUnionRect(const DRRect& a, DRRect* b);  // b grows to take a in; no normalising
bool DRPointInRect(WGLPOINT p, const DRRect& r);  // all edges included
// a x b / c truncated, the product in 64 bits; the result clipped to 32 bits.
int32_t DRMulDiv(int32_t a, int32_t b, int32_t c);
int32_t DRDistance(WGLPOINT p, WGLPOINT q);  // truncated toward zero
// n >= 2 points of the quarter ellipse from p1 and p2 around the centre.
void DRQuarterArcPoints(WGLPOINT p1, WGLPOINT p2, WGLPOINT centre, WGLPOINT* points, int32_t n);
// The size of one device pixel in drawing units; 256 by 256 without a context.
WGLPOINT DRDeviceUnit(WGLHCTX ctx);
// Normalised, then grown (or shrunk) on every side by width device units (0 counting as 1).
DRRect DRInflateRect(WGLHCTX ctx, int32_t width, const DRRect& r);
DRRect DRDeflateRect(WGLHCTX ctx, int32_t width, const DRRect& r);
// The handle a dragged handle becomes after the drag crossed the opposite edge.
uint32_t DRMirrorHandle(uint32_t handle, bool horizontally, bool vertically);
// Whether a hit distance (WGLHitTest's answer, or 0 for a filled object) is within the
// tolerance; *distance gets it saturated at 0x7FFF. Compared whole and unsigned, so that no
// distance wraps into a near one.
bool DRHitAccepts(uint32_t raw, uint32_t tolerance, uint16_t* distance);

// Mapping of contexts: logical units to raw device units and back, map modes, points,
// rectangles and sizes, graphic units, the zoom mode and the global scale and offset.
#include "platform/gfx/gfx_internal.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cmath>

// Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3, and a length has the same size on
// either side of the origin. The clamp comes before the cast, because converting a double outside
// the int32_t range is undefined in C++.
int32_t GfxRound(double v)
{
    double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// Device pixels per logical unit across, the factor that the mapping calls here share. With
// extents 96 over 1440 and a global scale of 0x20000 (2.0) it is 96 / 1440 * 2 = 0.1333; with the
// zoom mode on, the global scale drops out and it is 0.0667. The logical extent is a divisor and
// must not be 0.
double GfxScaleX(const GfxContext& c)
{
    double s = static_cast<double>(c.map.devExtX) / c.map.logExtX;
    return c.zoomMode ? s : s * c.scaleX / 65536.0;
}

double GfxScaleY(const GfxContext& c)
{
    double s = static_cast<double>(c.map.devExtY) / c.map.logExtY;
    return c.zoomMode ? s : s * c.scaleY / 65536.0;
}

// Results stay unrounded so that callers can go on computing and round once at the end.
GfxPointD GfxToDevice(const GfxContext& c, double x, double y)
{
    // The matrix works on logical points, so it comes before origins and extents. tx holds the new
    // x because the y line still needs the old one.
    if (c.transformed) {
        const auto& m = c.matrix.m;
        double tx = x * m[0][0] + y * m[1][0] + m[2][0];
        y = x * m[0][1] + y * m[1][1] + m[2][1];
        x = tx;
    }
    // The factor on the device origin reduces to the global scale, or to 1 in zoom mode, so the
    // origin moves with the zoom while the global offset does not. With extents 1 over 1, device
    // origin 10, offset 5 and scale 2.0, logical x 3 gives 3 * 2 + 10 * 2 + 5 = 31; in zoom mode
    // it gives 3 + 10 + 5 = 18.
    return {(x - c.map.logOrgX) * GfxScaleX(c) +
                c.map.devOrgX * (GfxScaleX(c) * c.map.logExtX / c.map.devExtX) + c.offsetX,
            (y - c.map.logOrgY) * GfxScaleY(c) +
                c.map.devOrgY * (GfxScaleY(c) * c.map.logExtY / c.map.devExtY) + c.offsetY};
}

// Undoes GfxToDevice step by step in reverse order: offset, device origin, scale, logical origin,
// and the matrix last. A change to one of the two functions needs its mirror in the other.
GfxPointD GfxToLogical(const GfxContext& c, double x, double y)
{
    double sx = GfxScaleX(c), sy = GfxScaleY(c);
    double lx = (x - c.offsetX - c.map.devOrgX * (sx * c.map.logExtX / c.map.devExtX)) / sx + c.map.logOrgX;
    double ly = (y - c.offsetY - c.map.devOrgY * (sy * c.map.logExtY / c.map.devExtY)) / sy + c.map.logOrgY;
    if (c.transformed) {
        const auto& m = c.matrix.m;
        double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        // A matrix with determinant 0 flattens the plane and has no inverse; the point then comes
        // back with only the mapping undone.
        if (det != 0) {
            double px = lx - m[2][0], py = ly - m[2][1];
            lx = (px * m[1][1] - py * m[1][0]) / det;
            ly = (py * m[0][0] - px * m[0][1]) / det;
        }
    }
    return {lx, ly};
}

// Maps two opposite corners and orders the result, since a negative extent or a turn can swap
// them.
WGLRECT GfxRectToDevice(const GfxContext& c, const WGLRECT& r)
{
    GfxPointD a = GfxToDevice(c, r.x1, r.y1), b = GfxToDevice(c, r.x2, r.y2);
    return {GfxRound(std::min(a.x, b.x)), GfxRound(std::min(a.y, b.y)), GfxRound(std::max(a.x, b.x)),
            GfxRound(std::max(a.y, b.y))};
}

WGLRECT GfxRectToLogical(const GfxContext& c, const WGLRECT& r)
{
    GfxPointD a = GfxToLogical(c, r.x1, r.y1), b = GfxToLogical(c, r.x2, r.y2);
    return {GfxRound(std::min(a.x, b.x)), GfxRound(std::min(a.y, b.y)), GfxRound(std::max(a.x, b.x)),
            GfxRound(std::max(a.y, b.y))};
}

// Replaces origins and extents together; the global scale, offset, zoom mode and matrix stay as
// they are. In mode 1 at 96 dots per inch, 1440 units cover 96 pixels, so 15 units make one pixel.
uint32_t WGLSetMapMode(WGLHCTX ctx, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (mode > 1) return kWglBadArgument;
    double dx, dy;
    GfxDeviceDpi(*c, &dx, &dy);
    c->mapMode = mode;
    c->map = mode == 0 ? WGLMAPPING{0, 0, 1, 1, 0, 0, 1, 1}
                       : WGLMAPPING{0, 0, 1440, 1440, 0, 0, GfxRound(dx), GfxRound(dy)};
    return kWglOk;
}

uint32_t WGLGetMapping(WGLHCTX ctx, WGLMAPPING* mapping, uint32_t)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!mapping) return kWglBadArgument;
    *mapping = c->map;
    return kWglOk;
}

// The new mapping is copied to m before anything is written and previous is filled last, which is
// what lets both pointers name one record.
uint32_t WGLSetMapping(WGLHCTX ctx, const WGLMAPPING* mapping, WGLMAPPING* previous, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!mapping || (mode != 1 && mode != 2)) return kWglBadArgument;
    WGLMAPPING old = c->map, m = *mapping;
    c->map.logOrgX = m.logOrgX;
    c->map.logOrgY = m.logOrgY;
    c->map.devOrgX = m.devOrgX;
    c->map.devOrgY = m.devOrgY;
    if (mode == 1) {
        // A zero extent is skipped because extents are divisors in both mapping directions.
        if (m.logExtX) c->map.logExtX = m.logExtX;
        if (m.logExtY) c->map.logExtY = m.logExtY;
        if (m.devExtX) c->map.devExtX = m.devExtX;
        if (m.devExtY) c->map.devExtY = m.devExtY;
    }
    if (previous) *previous = old;
    return kWglOk;
}

// Converts the points in place. The mode is looked at inside the loop, so an unknown one fails at
// the first point with nothing changed, and with a count of 0 it is not noticed.
uint32_t WGLMapPts(WGLHCTX ctx, WGLPOINT* points, int32_t count, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if ((!points && count > 0) || count < 0) return kWglBadArgument;
    POINT screen{0, 0};
    if (mode == WGL_MAP_TO_SCREEN) {
        auto d = GfxDevices().Get(c->device);
        // Looked up once for the whole batch. Without a window the origin stays 0, 0 and screen
        // points equal device points.
        if (d && d->window) ClientToScreen(d->window, &screen);
    }
    for (int32_t i = 0; i < count; ++i) {
        WGLPOINT& p = points[i];
        GfxPointD q;
        switch (mode) {
        case WGL_MAP_TO_LOGICAL:
            q = GfxToLogical(*c, p.x, p.y);
            break;
        case WGL_MAP_WINDOW_TO_LOGICAL:
            // GfxToLogical subtracts the global offset, so it is added here first to cancel out
            // for points that never included it.
            q = GfxToLogical(*c, static_cast<double>(p.x) + c->offsetX,
                             static_cast<double>(p.y) + c->offsetY);
            break;
        case WGL_MAP_TO_DEVICE:
            q = GfxToDevice(*c, p.x, p.y);
            break;
        case WGL_MAP_TO_SCREEN:
            q = GfxToDevice(*c, p.x, p.y);
            q.x += screen.x;
            q.y += screen.y;
            break;
        default:
            return kWglBadArgument;
        }
        p = {GfxRound(q.x), GfxRound(q.y)};
    }
    return kWglOk;
}

uint32_t WGLMapPoint(WGLHCTX ctx, WGLPOINT* point, uint32_t mode) { return WGLMapPts(ctx, point, 1, mode); }

// Works on a copy of the corners, so the caller's rectangle is untouched on failure.
uint32_t WGLMapRect(WGLHCTX ctx, WGLRECT* rect, uint32_t mode)
{
    if (!rect) return kWglBadArgument;
    WGLPOINT p[2] = {{rect->x1, rect->y1}, {rect->x2, rect->y2}};
    uint32_t s = WGLMapPts(ctx, p, 2, mode);
    if (s != kWglOk) return s;
    *rect = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
             std::max(p[0].y, p[1].y)};
    return kWglOk;
}

// Rounds the corner and the size apart, so the size does not depend on the position. At 1.5 pixels
// per unit, a width of 1 gives 2 pixels everywhere here, while WGLMapRect gives 2 for 0 to 1 but
// only 1 for 1 to 2 (corners 2 and 3).
uint32_t WGLMapRectToPts(WGLHCTX ctx, WGLRECT* rect)
{
    if (!rect) return kWglBadArgument;
    WGLPOINT corner{rect->x1, rect->y1}, size{rect->x2 - rect->x1, rect->y2 - rect->y1};
    uint32_t s = WGLMapPts(ctx, &corner, 1, WGL_MAP_TO_DEVICE);
    if (s == kWglOk) s = WGLMapRelPoint(ctx, &size, 1, WGL_MAP_TO_DEVICE);
    if (s != kWglOk) return s;
    *rect = {corner.x, corner.y, corner.x + size.x, corner.y + size.y};
    return kWglOk;
}

uint32_t WGLMapRelPoint(WGLHCTX ctx, WGLPOINT* points, int32_t count, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if ((!points && count > 0) || count < 0 || (mode != 1 && mode != 2)) return kWglBadArgument;
    double sx = GfxScaleX(*c), sy = GfxScaleY(*c);
    if (c->transformed) {  // sizes follow the matrix's scale, not its turn or move
        const auto& m = c->matrix.m;
        // A matrix row is the image of one unit axis, so its length is the scale along that axis.
        // A quarter turn followed by a scale of 2 has the first row 0, -2, whose length is 2.
        sx *= std::hypot(m[0][0], m[0][1]);
        sy *= std::hypot(m[1][0], m[1][1]);
    }
    for (int32_t i = 0; i < count; ++i) {
        WGLPOINT& p = points[i];
        p = mode == 1 ? WGLPOINT{GfxRound(p.x / sx), GfxRound(p.y / sy)}
                      : WGLPOINT{GfxRound(p.x * sx), GfxRound(p.y * sy)};
    }
    return kWglOk;
}

uint32_t WGLMapWinRawPts(WGLHCTX ctx, WGLPOINT* points, int32_t count, uint32_t mode)
{
    // Checked here so that the window and screen modes of WGLMapPts cannot pass through.
    if (mode != 1 && mode != 2) return kWglBadArgument;
    return WGLMapPts(ctx, points, count, mode == 2 ? WGL_MAP_TO_DEVICE : WGL_MAP_TO_LOGICAL);
}

uint32_t WGLMapLogPts2LogPts(WGLHCTX from, WGLHCTX to, WGLPOINT* points, int32_t count)
{
    auto a = GfxContexts().Get(from), b = GfxContexts().Get(to);
    if (!a || !b) return kWglBadHandle;
    if ((!points && count > 0) || count < 0) return kWglBadArgument;
    double ax, ay, bx, by;
    GfxDeviceDpi(*a, &ax, &ay);
    GfxDeviceDpi(*b, &bx, &by);
    for (int32_t i = 0; i < count; ++i) {
        GfxPointD d = GfxToDevice(*a, points[i].x, points[i].y);
        // The pixel position is rescaled by the ratio of resolutions, so inches are kept: pixel 96
        // at 96 dots per inch becomes pixel 600 at 600. Rounding waits for the logical result.
        GfxPointD l = GfxToLogical(*b, d.x * bx / ax, d.y * by / ay);
        points[i] = {GfxRound(l.x), GfxRound(l.y)};
    }
    return kWglOk;
}

uint32_t WGLMapLogPt2LogPt(WGLHCTX from, WGLHCTX to, WGLPOINT* point)
{
    return WGLMapLogPts2LogPts(from, to, point, 1);
}

// With extents 1 over 1, 96 dots per inch and scale 2.0, 120 graphic units are 16 device pixels:
// mode 5 answers 8 logical units, or 16 in zoom mode. An unknown context or mode gives the value
// back unchanged, so a caller cannot tell failure from the result.
int32_t WGLMapGRULogRel(WGLHCTX ctx, int32_t value, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return value;
    double dx, dy;
    GfxDeviceDpi(*c, &dx, &dy);
    // Device pixels per graphic unit: the scale always zooms them; it is in the logical units
    // too unless the zoom mode is on, so it cancels there.
    double perGruX = dx / 1440.0 * c->scaleX / 65536.0, perGruY = dy / 1440.0 * c->scaleY / 65536.0;
    switch (mode) {
    case 5:
        return GfxRound(value * perGruX / GfxScaleX(*c));
    case 9:
        return GfxRound(value * perGruY / GfxScaleY(*c));
    case 6:
        return GfxRound(value * GfxScaleX(*c) / perGruX);
    case 10:
        return GfxRound(value * GfxScaleY(*c) / perGruY);
    default:
        return value;
    }
}

// Any nonzero value is stored as 1. An unknown context answers 0, the same as a mode that was off.
uint32_t WGLSetZoomMode(WGLHCTX ctx, uint32_t on)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    uint32_t old = c->zoomMode;
    c->zoomMode = on ? 1 : 0;
    return old;
}

uint32_t WGLGetZoomMode(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    return c ? c->zoomMode : 0;
}

uint32_t WGLSetGlobalScale(WGLHCTX ctx, int32_t x, int32_t y, int32_t* outX, int32_t* outY, uint32_t)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // The lower bound keeps the scale above 0, which matters because GfxToLogical divides by it. A
    // request of 0 becomes 1024, that is 1/64, and the out words report it.
    c->scaleX = std::clamp(x, 0x10000 / 64, 0x10000 * 64);
    c->scaleY = std::clamp(y, 0x10000 / 64, 0x10000 * 64);
    if (outX) *outX = c->scaleX;
    if (outY) *outY = c->scaleY;
    return kWglOk;
}

uint32_t WGLGetGlobalScale(WGLHCTX ctx, int32_t* x, int32_t* y, uint32_t)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (x) *x = c->scaleX;
    if (y) *y = c->scaleY;
    return kWglOk;
}

// The offset is in device pixels and is added after scaling, so a change of the global scale does
// not alter it.
uint32_t WGLSetGlobalOffset(WGLHCTX ctx, int32_t x, int32_t y)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    c->offsetX = x;
    c->offsetY = y;
    return kWglOk;
}

uint32_t WGLGetGlobalOffset(WGLHCTX ctx, int32_t* x, int32_t* y)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (x) *x = c->offsetX;
    if (y) *y = c->offsetY;
    return kWglOk;
}

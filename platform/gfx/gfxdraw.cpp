// Drawing through the native device context in raw device units: rectangles, lines,
// polygons, grid and border lines, chiselled frames, and the hit test of memory contexts.
#include "platform/gfx/gfx_internal.h"
#include "platform/win32/w32paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Takes the native DC in use, else borrows one from the device's window, and sets it up for one
// drawing call. The destructor undoes the same steps, so drawing code holds a GfxPaint on the
// stack, tests Ok() and draws only while it lives.
GfxPaint::GfxPaint(GfxContext& c)
{
    dc_ = GfxNativeDc(c);
    if (!dc_) {
        auto d = GfxDevices().Get(c.device);
        if (d && d->window) {
            window_ = d->window;
            dc_ = released_ = GetDC(window_);
        }
    }
    if (!dc_) return;
    auto clip = GfxRegions().Get(c.clip);
    // A context on its host's device draws only within its own bounds there.
    bool bounded = c.shared && c.bounds.x1 < c.bounds.x2 && c.bounds.y1 < c.bounds.y2;
    // A clip can only be narrowed from here, so undoing it takes a saved state. Without clip or
    // bounds, the two values changed below are kept and put back one by one.
    if (clip || bounded) saved_ = SaveDC(dc_);  // only a clip needs the whole state kept
    // RGN_AND intersects with the clipping the DC already has, so a context's clip never widens
    // what its host allows.
    if (clip) ExtSelectClipRgn(dc_, clip->rgn, RGN_AND);
    if (bounded) IntersectClipRect(dc_, c.bounds.x1, c.bounds.y1, c.bounds.x2, c.bounds.y2);
    bkMode_ = SetBkMode(dc_, TRANSPARENT);
    // Anchors pattern brushes to the context's brush origin, so hatches in neighbouring shapes
    // line up wherever each shape starts.
    GfxPointD origin = GfxToDevice(c, c.brushX, c.brushY);
    SetBrushOrgEx(dc_, GfxRound(origin.x), GfxRound(origin.y), &brushOrigin_);
}

GfxPaint::~GfxPaint()
{
    // Without a DC the constructor changed nothing, so there is nothing to put back.
    if (!dc_) return;
    if (saved_) {
        RestoreDC(dc_, saved_);
    } else {
        SetBkMode(dc_, bkMode_);
        SetBrushOrgEx(dc_, brushOrigin_.x, brushOrigin_.y, nullptr);
    }
    // Comes last because the restoring calls above still need the DC. Only a DC borrowed from the
    // window is released; one set by the caller stays the caller's.
    if (released_) ReleaseDC(window_, released_);
}

namespace {

struct Drawing {
    GfxResolvedStyle style;
    uint32_t mode;
    bool edge;
    bool fill;
};

// Combines style and mode into what is really drawn. A mode with neither WGL_EDGE nor WGL_FILL
// draws the edge, WGL_FILL alone draws no edge, and both bits draw both.
Drawing Prepare(GfxContext& c, uint32_t mode, uint32_t style)
{
    Drawing d{GfxResolve(c, style), mode, (mode & WGL_EDGE) != 0 || !(mode & WGL_FILL),
              (mode & WGL_FILL) != 0};
    if (c.drawMode == 1) {  // hit tests: a silhouette of what is drawn
        d.style.edge = d.style.fillFg = d.style.fillBg = 0;
        // Any pattern becomes solid, so a hatch leaves no white gaps that WGLHitTest would take
        // for undrawn. Pattern 0 stays hollow.
        if (d.style.pattern) d.style.pattern = 1;
    }
    // A style with width 0 has no edge, and a hairline must not give it one.
    if (mode & WGL_HAIRLINE) d.style.edgeWidth = d.style.edgeWidth ? 1 : 0;
    if (mode & WGL_DOTTED) d.style.dash = 1;
    return d;
}

INT PenStyle(int32_t dash)
{
    switch (dash) {
    case 0:
        return PS_SOLID;
    case 1:
    case 32:
        return PS_DOT;
    case 12:
    case 18:
        return PS_DASH;
    case 13:
        return PS_DASHDOT;
    case 19:
        return PS_DASHDOTDOT;
    default:
        return PS_SOLID;
    }
}

HPEN MakePen(const Drawing& d)
{
    // A null pen lets Polygon fill a shape without outlining it.
    if (!d.edge || d.style.edgeWidth <= 0) return CreatePen(PS_NULL, 0, 0);
    // GDI draws a dashed CreatePen pen wider than one pixel as solid, so a dash forces width 0,
    // which means one pixel.
    int32_t w = d.style.dash ? 0 : (d.style.edgeWidth <= 1 ? 0 : d.style.edgeWidth);
    return CreatePen(PenStyle(d.style.dash), w, d.style.edge);
}

// Answers 0 for a hollow pattern. Otherwise the caller owns the brush and must delete it after
// deselecting it.
HBRUSH MakeBrush(const GfxResolvedStyle& s)
{
    int32_t p = s.pattern;
    if (p <= 0) return 0;
    if (p == 1 || p == 2) return CreateSolidBrush(s.fillFg);
    // 3..8 hatches and 9..64 dithers, as 8x8 pattern bitmaps of the two colours.
    static const uint8_t bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    // A COLORREF has red in its low byte, while the bitmap's 32-bit pixels have blue there. Pure
    // red 0x0000FF becomes 0xFF0000.
    uint32_t fg = (GetRValue(s.fillFg) << 16) | (GetGValue(s.fillFg) << 8) | GetBValue(s.fillFg);
    uint32_t bg = (GetRValue(s.fillBg) << 16) | (GetGValue(s.fillBg) << 8) | GetBValue(s.fillBg);
    uint32_t bits[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on;
            switch (p) {
            case 3:
                on = y == 0;
                break;
            case 4:
                on = x == 0;
                break;
            case 5:
                on = x == y;
                break;
            case 6:
                on = x == 7 - y;
                break;
            case 7:
                on = x == 0 || y == 0;
                break;
            case 8:
                on = x == y || x == 7 - y;
                break;
            default:
                // Pattern 9 gives the threshold 1 * 64 / 56 = 1, a single foreground cell of 64.
                // Pattern 36 gives 28 * 64 / 56 = 32, half of them.
                on = bayer[y][x] < (std::min(p, 64) - 8) * 64 / 56;  // past 64 (a damaged style): solid
                break;
            }
            bits[y * 8 + x] = on ? fg : bg;
        }
    // At 64 the threshold above has set every cell to the foreground, so the checker overwrites
    // them all.
    if (p == 64)
        for (int i = 0; i < 64; ++i) bits[i] = ((i / 8 + i % 8) & 1) ? bg : fg;
    HBITMAP bm = CreateBitmap(8, 8, 1, 32, bits);
    HBRUSH b = CreatePatternBrush(bm);
    // A pattern brush does not depend on its bitmap once it is made, so the bitmap can go at once.
    DeleteObject(bm);
    return b;
}

bool Inverting(uint32_t mode) { return (mode & (WGL_XOR | WGL_INVERT)) != 0; }

// Draws a shape given as device points with the pen and brush of a drawing.
template <typename F>
uint32_t WithTools(GfxContext& c, const Drawing& d, F draw)
{
    GfxPaint paint(c);
    // Having nothing to draw on counts as success, so callers need not check for a DC first.
    if (!paint.Ok()) return kWglOk;
    HDC dc = paint.Dc();
    HPEN pen = MakePen(d);
    HBRUSH brush = d.fill ? MakeBrush(d.style) : 0;
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Without a fill the null brush must be selected, or Polygon would fill with whatever brush
    // the DC held.
    HGDIOBJ oldBrush = SelectObject(dc, brush ? brush : GetStockObject(NULL_BRUSH));
    // R2_NOT flips the pixels under the pen, so drawing the same line again removes it. SetROP2
    // answers the previous mode, which is never 0 on success, so 0 can mean that nothing was
    // changed.
    INT rop = Inverting(d.mode) ? SetROP2(dc, R2_NOT) : 0;
    draw(dc, brush);
    if (rop) SetROP2(dc, rop);
    // The old tools go back before the deletes, since GDI objects must not be deleted while a DC
    // has them selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    if (brush) DeleteObject(brush);
    return kWglOk;
}

// Maps a point list to device pixels. Relative steps (10,10), (5,0), (0,5) become the logical
// points (10,10), (15,10), (15,15). A list that is null, empty or longer than a million points
// gives no points.
std::vector<POINT> DevicePoints(const GfxContext& c, const WGLPOINTLIST* list, bool relative)
{
    std::vector<POINT> pts;
    if (!list || list->count <= 0 || list->count > 1000000) return pts;
    pts.reserve(static_cast<size_t>(list->count));
    double x = 0, y = 0;
    for (int32_t i = 0; i < list->count; ++i) {
        if (relative && i > 0) {
            x += list->points[i].x;
            y += list->points[i].y;
        } else {
            x = list->points[i].x;
            y = list->points[i].y;
        }
        // The sum is kept in logical units and rounded only after mapping, so rounding errors do
        // not pile up along a long polygon.
        GfxPointD d = GfxToDevice(c, x, y);
        pts.push_back({GfxRound(d.x), GfxRound(d.y)});
    }
    return pts;
}

// Fills up to but not including x2 and y2. Inverting needs no brush, and an empty or reversed
// rectangle draws nothing.
void FillDevice(HDC dc, const WGLRECT& r, HBRUSH brush, bool invert)
{
    if (r.x1 >= r.x2 || r.y1 >= r.y2) return;
    RECT rr{r.x1, r.y1, r.x2, r.y2};
    if (invert)
        InvertRect(dc, &rr);
    else if (brush)
        FillRect(dc, &rr, brush);
}

// Outlines the outermost pixels inside the rectangle, so an edge covers the same area as a fill of
// it. The last corner is at x2 - 1, y2 - 1.
void Frame(HDC dc, const WGLRECT& r)
{
    if (r.x1 >= r.x2 || r.y1 >= r.y2) return;
    POINT pts[5] = {{r.x1, r.y1}, {r.x2 - 1, r.y1}, {r.x2 - 1, r.y2 - 1}, {r.x1, r.y2 - 1}, {r.x1, r.y1}};
    // A rectangle one pixel thick is a single line. LineTo leaves out its end pixel, so the end
    // moves one further along the long side: 5 by 1 at (0,0) runs to (5,0) and covers x 0 to 4.
    if (r.x2 - r.x1 == 1 || r.y2 - r.y1 == 1) {
        MoveToEx(dc, r.x1, r.y1, nullptr);
        LineTo(dc, r.x2 - 1 + (r.y2 - r.y1 == 1), r.y2 - 1 + (r.x2 - r.x1 == 1 && r.y2 - r.y1 != 1));
        return;
    }
    Polyline(dc, pts, 5);
}

}  // namespace

uint32_t WGLRect(WGLHCTX ctx, const WGLRECT* rect, uint32_t mode, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!rect) return kWglBadArgument;
    Drawing d = Prepare(*c, mode, style);
    WGLRECT r = GfxSided(GfxRectToDevice(*c, *rect), mode);
    return WithTools(*c, d, [&](HDC dc, HBRUSH brush) {
        if (d.fill) FillDevice(dc, r, brush, (mode & WGL_INVERT) != 0);
        // Frame is called last so that the outline lies on top of the fill.
        if (d.edge && d.style.edgeWidth > 0) Frame(dc, r);
    });
}

uint32_t WGLChiselRect(WGLHCTX ctx, const WGLRECT* rect, uint32_t mode, int32_t frame, int32_t light,
                       int32_t dark, int32_t face)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!rect) return kWglBadArgument;
    WGLRECT r = *rect;
    WGLPOINT one{1, 1};
    WGLMapRelPoint(ctx, &one, 1, 1);  // one device pixel in logical units
    // When a logical unit is larger than a pixel, the mapped size can come out as 0, and the inner
    // lines would then fall on the frame.
    one = {std::max(1, one.x), std::max(1, one.y)};
    // The face goes first because it covers the whole rectangle; the frame and the chisel lines
    // are drawn over it.
    if ((mode & 0x100) && face >= 0) WGLRect(ctx, &r, WGL_FILL, static_cast<uint32_t>(face));
    if (frame >= 0) {
        WGLRect(ctx, &r, WGL_EDGE | WGL_HAIRLINE, static_cast<uint32_t>(frame));
        // The light and dark lines lie one pixel inside the frame. Without a frame they take the
        // outer edge themselves.
        WGLInflateRect(&r, -one.x, -one.y);
    }
    if (mode & 1) std::swap(light, dark);
    if (light >= 0) {
        // With LineTo leaving out end pixels, a 10 by 10 rectangle gets light pixels 0 to 8 along
        // the top and left. The dark lines take column 9 and all of row 9, so no corner is missed.
        WGLLine(ctx, r.x1, r.y1, r.x2 - one.x, r.y1, WGL_HAIRLINE, static_cast<uint32_t>(light));
        WGLLine(ctx, r.x1, r.y1, r.x1, r.y2 - one.y, WGL_HAIRLINE, static_cast<uint32_t>(light));
    }
    if (dark >= 0) {
        WGLLine(ctx, r.x1, r.y2 - one.y, r.x2, r.y2 - one.y, WGL_HAIRLINE, static_cast<uint32_t>(dark));
        WGLLine(ctx, r.x2 - one.x, r.y1, r.x2 - one.x, r.y2 - one.y, WGL_HAIRLINE,
                static_cast<uint32_t>(dark));
    }
    return kWglOk;
}

uint32_t WGLLine(WGLHCTX ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mode, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // A line is nothing but an edge, so the edge is forced on and any fill in the mode is dropped.
    Drawing d = Prepare(*c, mode | WGL_EDGE, style);
    d.fill = false;
    GfxPointD a = GfxToDevice(*c, x1, y1), b = GfxToDevice(*c, x2, y2);
    // The end point becomes the current point even when there is no DC to draw on, so a chain of
    // WGLLineTo calls keeps its place.
    c->current = {x2, y2};
    return WithTools(*c, d, [&](HDC dc, HBRUSH) {
        MoveToEx(dc, GfxRound(a.x), GfxRound(a.y), nullptr);
        LineTo(dc, GfxRound(b.x), GfxRound(b.y));
    });
}

uint32_t WGLMoveTo(WGLHCTX ctx, const WGLPOINT* point)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!point) return kWglBadArgument;
    c->current = *point;
    return kWglOk;
}

uint32_t WGLLineTo(WGLHCTX ctx, const WGLPOINT* point, uint32_t mode, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!point) return kWglBadArgument;
    // WGLLine moves the current point to the new end. WGLMoveTo (0,0), then WGLLineTo (10,0) and
    // (10,5), thus draws two joined segments.
    WGLPOINT from = c->current;
    return WGLLine(ctx, from.x, from.y, point->x, point->y, mode, style);
}

namespace {

// Common path of the polygon and polyline calls: map the points, resolve the style, then draw with
// pen and brush selected. Polygon joins the last point to the first itself, so lists need not
// repeat it.
uint32_t PolyShape(WGLHCTX ctx, const WGLPOINTLIST* list, uint32_t mode, uint32_t style, bool relative,
                   bool closed)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!list) return kWglBadArgument;
    std::vector<POINT> pts = DevicePoints(*c, list, relative);
    if (pts.size() < 2) return kWglOk;
    Drawing d = Prepare(*c, closed ? mode : (mode | WGL_EDGE), style);
    if (!closed) d.fill = false;
    return WithTools(*c, d, [&](HDC dc, HBRUSH) {
        if (closed)
            Polygon(dc, pts.data(), static_cast<INT>(pts.size()));
        else
            Polyline(dc, pts.data(), static_cast<INT>(pts.size()));
    });
}

}  // namespace

uint32_t WGLPolygon(WGLHCTX ctx, const WGLPOINTLIST* steps, uint32_t mode, uint32_t style)
{
    return PolyShape(ctx, steps, mode, style, true, true);
}

uint32_t WGLFastPolygon(WGLHCTX ctx, const WGLPOINTLIST* points, uint32_t mode, uint32_t style)
{
    return PolyShape(ctx, points, mode, style, false, true);
}

uint32_t WGLFastPolyline(WGLHCTX ctx, const WGLPOINTLIST* points, uint32_t mode, uint32_t style)
{
    return PolyShape(ctx, points, mode, style, false, false);
}

uint32_t WGLGridLinesX(WGLHCTX ctx, const WGLRECT* clip, const int32_t* xs, int32_t nx, const int32_t* ys,
                       int32_t ny, uint32_t mode, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // An array may be null when its count is zero, so a caller can draw lines in one direction
    // only.
    if (!clip || (nx > 0 && !xs) || (ny > 0 && !ys)) return kWglBadArgument;
    Drawing d = Prepare(*c, mode, style);
    // The style's width only decides whether lines are drawn at all; each is one pixel wide
    // whatever the width.
    if (d.style.edgeWidth <= 0) return kWglOk;
    WGLRECT r = GfxRectToDevice(*c, *clip);
    // One GfxPaint serves all the lines, which saves setting up the DC for each.
    GfxPaint paint(*c);
    if (!paint.Ok()) return kWglOk;
    HDC dc = paint.Dc();
    HBRUSH brush = CreateSolidBrush(d.style.edge);
    bool invert = Inverting(mode);
    for (int32_t i = 0; i < nx; ++i) {
        // Only this coordinate is mapped; the line's ends come from the clip rectangle. A
        // one-pixel band is filled instead of using a pen, so dashes play no part.
        int32_t x = GfxRound(GfxToDevice(*c, xs[i], 0).x);
        FillDevice(dc, {x, r.y1, x + 1, r.y2}, brush, invert);
    }
    for (int32_t i = 0; i < ny; ++i) {
        int32_t y = GfxRound(GfxToDevice(*c, 0, ys[i]).y);
        FillDevice(dc, {r.x1, y, r.x2, y + 1}, brush, invert);
    }
    DeleteObject(brush);
    return kWglOk;
}

uint32_t WGLGridLines(WGLHCTX ctx, const WGLRECT* clip, const int32_t* xs, int32_t nx, const int32_t* ys,
                      int32_t ny)
{
    return WGLGridLinesX(ctx, clip, xs, nx, ys, ny, WGL_HAIRLINE, WGL_STYLE_CURRENT);
}

uint32_t WGLBorderLine(WGLHCTX ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t mode,
                       uint32_t style, uint32_t flags)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // The hairline bit is removed because Prepare would cut the width to 1, and the joins below
    // need the real width.
    Drawing d = Prepare(*c, (mode & ~WGL_HAIRLINE) | WGL_EDGE, style);
    int32_t w = std::max(0, d.style.edgeWidth);
    if (w == 0) return kWglOk;
    GfxPointD a = GfxToDevice(*c, x1, y1), b = GfxToDevice(*c, x2, y2);
    // The flag gives the direction, not the points. The start is the upper or left end in whatever
    // order the points come, and the position across is taken from the first point.
    bool vertical = (flags & WGL_BORDER_VERTICAL) != 0;
    double start = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
    double end = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
    double across = vertical ? a.x : a.y;
    double half = w / 2.0;
    // With width 4 and a start at 10, a full join begins at 8 and a stopped one at 12.
    if (flags & WGL_BORDER_START_FULL) start -= half;
    if (flags & WGL_BORDER_START_STOPPED) start += half;
    if (flags & WGL_BORDER_END_FULL) end += half;
    if (flags & WGL_BORDER_END_STOPPED) end -= half;
    if (flags & WGL_BORDER_DOUBLE_FIRST) across -= w;
    if (flags & WGL_BORDER_DOUBLE_SECOND) across += w;
    // Centres the band on the position, with the spare pixel of an even width before it: at 20,
    // width 3 covers 19 to 21 and width 4 covers 18 to 21.
    int32_t lo = GfxRound(across - std::floor(half)), s = GfxRound(start), e = GfxRound(end);
    // Stopped joins can use up a short line, which still keeps one pixel.
    if (e <= s) e = s + 1;
    WGLRECT band = vertical ? WGLRECT{lo, s, lo + w, e} : WGLRECT{s, lo, e, lo + w};
    if (d.style.dash == 0) {
        GfxPaint paint(*c);
        if (!paint.Ok()) return kWglOk;
        HBRUSH brush = CreateSolidBrush(d.style.edge);
        FillDevice(paint.Dc(), band, brush, Inverting(mode));
        DeleteObject(brush);
        return kWglOk;
    }
    d.style.edgeWidth = 1;
    return WithTools(*c, d, [&](HDC dc, HBRUSH) {
        // A wide pen cannot show dashes, so the band is built from w one-pixel dashed lines side
        // by side.
        for (int32_t k = 0; k < w; ++k) {
            if (vertical) {
                MoveToEx(dc, band.x1 + k, band.y1, nullptr);
                LineTo(dc, band.x1 + k, band.y2);
            } else {
                MoveToEx(dc, band.x1, band.y1 + k, nullptr);
                LineTo(dc, band.x2, band.y1 + k);
            }
        }
    });
}

uint32_t WGLSetMemPixmapBits(WGLHCTX ctx, const uint32_t* pixels)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    auto d = GfxDevices().Get(c->device);
    // Only memory devices have pixels that can be reached directly; window and screen contexts are
    // refused.
    if (!d || !d->memBits) return kWglBadArgument;
    cairo_surface_t* s = W32BitmapSurface(d->memBitmap);
    // Cairo may still hold drawing back, which would land on top of the new pixels later. After
    // the direct write it must be told that the memory changed.
    if (s) cairo_surface_flush(s);
    size_t n = static_cast<size_t>(d->width) * static_cast<size_t>(d->height);
    // The caller's array must hold width * height entries. Clearing writes white, the value
    // WGLHitTest reads as undrawn.
    for (size_t i = 0; i < n; ++i) d->memBits[i] = pixels ? (pixels[i] & 0xFFFFFF) : 0xFFFFFF;
    if (s) cairo_surface_mark_dirty(s);
    return kWglOk;
}

uint32_t WGLHitTest(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    // 127 doubles as the answer for an unknown context, so a failed test reads as a miss.
    if (!c) return 127;
    auto d = GfxDevices().Get(c->device);
    if (!d || !d->memBits) return 127;
    cairo_surface_t* s = W32BitmapSurface(d->memBitmap);
    if (s) cairo_surface_flush(s);
    int32_t cx = d->width / 2, cy = d->height / 2;
    int64_t best = -1;
    for (int32_t y = 0; y < d->height; ++y)
        for (int32_t x = 0; x < d->width; ++x) {
            // The top byte is ignored. Anything not pure white counts as drawn, which is why draw
            // mode 1 turns all colours black.
            if ((d->memBits[static_cast<size_t>(y) * d->width + x] & 0xFFFFFF) == 0xFFFFFF) continue;
            // Squared distances are enough for comparing, so the root is taken once at the end. A
            // nearest pixel 3 across and 4 down has 25, which answers 5.
            int64_t dd = static_cast<int64_t>(x - cx) * (x - cx) + static_cast<int64_t>(y - cy) * (y - cy);
            if (best < 0 || dd < best) best = dd;
        }
    if (best < 0) return 127;
    return static_cast<uint32_t>(std::min<int64_t>(127, GfxRound(std::sqrt(static_cast<double>(best)))));
}

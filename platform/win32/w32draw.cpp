// Lines and shapes: pen positions, lines, polygons, rectangles and ellipses, rectangle fills,
// frames and inversions, and single pixels. Geometry is mapped to device units first and
// drawn without antialiasing, so a one-pixel pen lights exactly the pixels GDI lights.
#include "platform/win32/w32gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The DC's pen in device units.
struct Pen {
    // True until a real pen is found, so that an early return from PenOf means that nothing is
    // drawn.
    bool none = true;
    double width = 1;  // device units
    // Picks the exact pixel path, the square line ends and the dashes in DrawStroke.
    bool cosmetic = true;  // one device pixel wide
    INT style = PS_SOLID;
    COLORREF color = 0;
};

// Turns the selected pen into device units. A missing pen and PS_NULL both come back as none,
// which callers must check before stroking.
Pen PenOf(const W32Dc& dc)
{
    Pen p;
    const W32Pen* pen = dc.state.penObject.get();
    if (!pen || pen->style == PS_NULL) return p;
    p.none = false;
    p.style = pen->style;
    p.color = W32ResolveColor(dc, pen->dcPen ? dc.state.dcPenColor : pen->color);
    // Width 0 means one device pixel at any scale. Other widths are scaled, rounded and kept at 1
    // or more: 3 at scale 1.5 gives 4.5, so 5, and 1 at scale 0.25 still gives 1.
    double w =
        pen->width == 0 ? 1.0 : std::max(1.0, std::round(pen->width * std::abs(W32DcScaleX(dc.state))));
    p.width = w;
    p.cosmetic = w <= 1.0;
    return p;
}

// A stroke along device points.
struct Stroke {
    // Borrowed: the points must outlive the W32DrawShape call that is given the stroke.
    const std::vector<POINT>* points;
    bool closed;
    Pen pen;
    bool dashed;  // draw the pen's dashes (else solid: the opaque gaps)
};

// Lengths alternate between drawn and left out, in device pixels. Other styles leave the context's
// dash setting as it is.
void DashesOf(cairo_t* cr, INT style)
{
    static const double dash[] = {18, 6};
    static const double dot[] = {3, 3};
    static const double dashDot[] = {9, 6, 3, 6};
    static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        cairo_set_dash(cr, dash, 2, 0);
        break;
    case PS_DOT:
        cairo_set_dash(cr, dot, 2, 0);
        break;
    case PS_DASHDOT:
        cairo_set_dash(cr, dashDot, 4, 0);
        break;
    case PS_DASHDOTDOT:
        cairo_set_dash(cr, dashDotDot, 6, 0);
        break;
    default:
        break;
    }
}

// True when each step changes only x or only y. AddPixelSegment depends on this, because it treats
// whatever is not horizontal as vertical and would flatten a slanted line.
bool AxisAligned(const std::vector<POINT>& pts)
{
    for (size_t i = 1; i < pts.size(); ++i) {
        if (pts[i].x != pts[i - 1].x && pts[i].y != pts[i - 1].y) return false;
    }
    return true;
}

// The pixels of a one-pixel segment from a to b, leaving out b.
void AddPixelSegment(cairo_t* cr, POINT a, POINT b)
{
    if (a.y == b.y) {
        // Going right from 2 to 6 covers pixels 2 to 5; going left from 6 to 2 covers 3 to 6. The
        // start is lit and the end is not, whichever way the line runs. Equal points give an empty
        // span and draw nothing.
        LONG x0 = b.x > a.x ? a.x : b.x + 1;
        LONG x1 = b.x > a.x ? b.x : a.x + 1;
        if (x1 > x0) cairo_rectangle(cr, x0, a.y, x1 - x0, 1);
    } else {
        LONG y0 = b.y > a.y ? a.y : b.y + 1;
        LONG y1 = b.y > a.y ? b.y : a.y + 1;
        if (y1 > y0) cairo_rectangle(cr, a.x, y0, 1, y1 - y0);
    }
}

// Called through W32DrawShape, with a Stroke as the context. One-pixel solid lines along the axes
// become filled rectangles; everything else becomes a cairo stroke.
void DrawStroke(cairo_t* cr, const void* context)
{
    const Stroke& s = *static_cast<const Stroke*>(context);
    const std::vector<POINT>& pts = *s.points;
    // Only one-pixel pens show dashes; a wider pen with a dash style is drawn solid.
    bool styled = s.dashed && s.pen.style >= PS_DASH && s.pen.style <= PS_DASHDOTDOT && s.pen.cosmetic;
    if (s.pen.cosmetic && !styled && AxisAligned(pts)) {
        // Each segment leaves out its end pixel, which the next one starts with, so corners are
        // covered once and an open line lacks its last pixel.
        for (size_t i = 1; i < pts.size(); ++i) AddPixelSegment(cr, pts[i - 1], pts[i]);
        if (s.closed && pts.size() > 2) AddPixelSegment(cr, pts.back(), pts.front());
        cairo_fill(cr);
        return;
    }
    // Odd widths run through pixel centres: width 1 at y 10 covers 10 to 11 and not 9.5 to 10.5.
    // PenOf has rounded the width, so the comparison with 1.0 is exact.
    double offset = std::fmod(s.pen.width, 2.0) == 1.0 ? 0.5 : 0.0;
    cairo_move_to(cr, pts[0].x + offset, pts[0].y + offset);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + offset, pts[i].y + offset);
    if (s.closed) cairo_close_path(cr);
    cairo_set_line_width(cr, s.pen.width);
    cairo_set_line_cap(cr, s.pen.cosmetic ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, s.pen.cosmetic ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    if (styled) DashesOf(cr, s.pen.style);
    cairo_stroke(cr);
}

// Needs at least one point, as it starts from the first.
RECT BoundsOf(const std::vector<POINT>& pts, double grow)
{
    RECT r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const POINT& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    // Grows by the full width where half would reach, plus one because the right and bottom edges
    // are exclusive: x from 10 to 20 with width 3 gives 6 to 24.
    LONG g = static_cast<LONG>(std::ceil(grow)) + 1;
    return RECT{r.left - g, r.top - g, r.right + g, r.bottom + g};
}

void StrokePoints(W32Dc& dc, const std::vector<POINT>& pts, bool closed)
{
    Pen pen = PenOf(dc);
    // Nothing to draw is no error; the callers still answer TRUE.
    if (pen.none || pts.size() < 2) return;
    RECT bounds = BoundsOf(pts, pen.width);
    bool styled = pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT && pen.cosmetic;
    if (styled && dc.state.bkMode == OPAQUE) {
        // In OPAQUE mode the gaps show the background colour: the whole line is drawn solid in it
        // first, then the dashes on top. The other order would cover the dashes.
        Stroke gaps{&pts, closed, pen, false};
        W32DrawShape(dc, bounds, DrawStroke, &gaps, dc.state.bkColor);
    }
    Stroke line{&pts, closed, pen, true};
    W32DrawShape(dc, bounds, DrawStroke, &line, pen.color);
}

// A filled area: a polygon set, an ellipse box or a rounded rectangle.
struct Area {
    // When set, the area is a set of polygons, counts must be set too, and the box is ignored.
    // Both are borrowed for the length of the drawing call.
    const std::vector<POINT>* points = nullptr;
    const std::vector<INT>* counts = nullptr;
    bool winding = false;
    RECT box{};  // ellipse or round rectangle in device units
    double cornerW = -1;  // < 0: an ellipse filling the box; else rounded corners
    double cornerH = 0;
};

// The scale applies only while the path is built. Restoring the matrix before the caller strokes
// keeps the pen equally wide all round.
void AddEllipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // Scaling by zero would put the cairo context into an error state, so a flat ellipse adds
    // nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path the arc would be joined by a line to the point before it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void AddRoundRect(cairo_t* cr, double l, double t, double r, double b, double rx, double ry)
{
    // Corners without a radius make a plain rectangle, which also avoids scaling by zero.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, l, t, r - l, b - t);
        return;
    }
    // Each call adds a quarter turn. With y growing downwards the angles run clockwise, from the
    // top right corner round to the top left, and cairo_arc itself adds the straight side from the
    // previous corner.
    auto corner = [&](double cx, double cy, double a0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(r - rx, t + ry, -M_PI / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, M_PI / 2);
    corner(l + rx, t + ry, M_PI);
    cairo_close_path(cr);
}

// The inset moves only the box shapes inwards; polygon points ignore it.
void AddArea(cairo_t* cr, const Area& a, double inset)
{
    if (a.points) {
        size_t at = 0;
        // The polygons lie one after another in points: with counts 3 and 4, the second starts at
        // index 3.
        for (INT n : *a.counts) {
            for (INT i = 0; i < n; ++i) {
                const POINT& p = (*a.points)[at + static_cast<size_t>(i)];
                if (i == 0) {
                    // Corners sit at pixel centres, so that a pen of odd width covers whole
                    // pixels.
                    cairo_move_to(cr, p.x + 0.5, p.y + 0.5);
                } else {
                    cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
                }
            }
            cairo_close_path(cr);
            at += static_cast<size_t>(n);
        }
        return;
    }
    // An inset of 0.5 turns a box from 0 to 10 into a path from 0.5 to 9.5, whose one-pixel stroke
    // reaches exactly from 0 to 10.
    double l = a.box.left + inset, t = a.box.top + inset;
    double r = a.box.right - inset, b = a.box.bottom - inset;
    if (a.cornerW < 0) {
        AddEllipse(cr, (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2);
    } else {
        // The corner sizes are full widths and heights, so they are halved into radii and held to
        // half the side: a corner of 30 in a side of 20 gives 10, not 15, and opposite corners
        // never cross.
        AddRoundRect(cr, l, t, r, b, std::min(a.cornerW / 2, (r - l) / 2),
                     std::min(a.cornerH / 2, (b - t) / 2));
    }
}

void FillArea(cairo_t* cr, const void* context)
{
    const Area& a = *static_cast<const Area*>(context);
    AddArea(cr, a, 0.5);
    // Matters where polygons overlap: even-odd leaves a doubly covered part empty, while winding
    // fills it if both run the same way round.
    cairo_set_fill_rule(cr, a.winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

struct AreaStroke {
    const Area* area;
    Pen pen;
};

void StrokeArea(cairo_t* cr, const void* context)
{
    const AreaStroke& s = *static_cast<const AreaStroke*>(context);
    // PS_INSIDEFRAME moves the path in by half the pen, so a width of 6 stays wholly within the
    // box. Other styles centre the stroke near the edge and may reach outside.
    double inset = s.pen.style == PS_INSIDEFRAME ? s.pen.width / 2 : 0.5;
    AddArea(cr, *s.area, inset);
    cairo_set_line_width(cr, s.pen.width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Fills an area with the brush (through the ROP2 with its colour when it mixes) and outlines
// it with the pen.
void DrawArea(W32Dc& dc, const Area& area, const RECT& bounds)
{
    const W32Brush* brush = dc.state.brushObject.get();
    if (brush && brush->style != BS_NULL) {
        // Plain copying can use the brush as a cairo source; the other ROP2 modes go through
        // W32DrawShape, which is given a single colour.
        if (dc.state.rop2 == R2_COPYPEN) {
            cairo_t* cr = nullptr;
            if (W32DcBegin(dc, &cr)) {
                if (W32SetBrushSource(dc, cr, *brush)) FillArea(cr, &area);
                // Ends what W32DcBegin began even when the brush gave no source and nothing was
                // filled.
                W32DcEnd(dc, bounds);
            }
        } else {
            W32DrawShape(dc, bounds, FillArea, &area, brush->dcBrush ? dc.state.dcBrushColor : brush->color);
        }
    }
    Pen pen = PenOf(dc);
    if (pen.none) return;
    // Drawn after the fill, so that the outline lies on top of it.
    AreaStroke stroke{&area, pen};
    W32DrawShape(dc, bounds, StrokeArea, &stroke, pen.color);
}

// The count must not be negative, since it becomes the vector's size; the callers check or fix it.
std::vector<POINT> ToDevice(const W32Dc& dc, const POINT* points, INT count)
{
    std::vector<POINT> out(static_cast<size_t>(count));
    for (INT i = 0; i < count; ++i) out[static_cast<size_t>(i)] = W32LpToDp(dc.state, points[i]);
    return out;
}

// Fills device rectangles with a brush, as PatBlt with PATCOPY does (the ROP2 plays no part).
void FillDevice(W32Dc& dc, const std::vector<RECT>& rects, const W32Brush& brush)
{
    if (brush.style == BS_NULL) return;
    cairo_t* cr = nullptr;
    if (!W32DcBegin(dc, &cr)) return;
    // Collects the area of the rectangles really added, to be handed to W32DcEnd; empty ones are
    // skipped and do not stretch it.
    RECT bounds{};
    for (const RECT& r : rects) {
        if (W32RectEmpty(r)) continue;
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        bounds = W32RectUnion(bounds, r);
    }
    if (W32SetBrushSource(dc, cr, brush)) cairo_fill(cr);
    W32DcEnd(dc, bounds);
}

}  // namespace

// Takes device units, unlike FillRect, which maps its rectangle first.
void W32FillDeviceRect(W32Dc& dc, const RECT& rect, COLORREF color)
{
    W32Brush solid;
    solid.color = color;
    FillDevice(dc, {rect}, solid);
}

BOOL MoveToEx(HDC handle, INT x, INT y, POINT* old)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    if (old) *old = dc->state.position;
    // Kept in logical units and mapped only when a line uses it, so a change of mapping in between
    // moves the line's start.
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, POINT* position)
{
    auto dc = W32DcGet(handle);
    if (!dc || !position) return FALSE;
    *position = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC handle, INT x, INT y)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    POINT pts[2] = {dc->state.position, POINT{x, y}};
    StrokePoints(*dc, ToDevice(*dc, pts, 2), false);
    // Moves even when the DC has a null pen and nothing was drawn.
    dc->state.position = POINT{x, y};
    return TRUE;
}

// Neither starts from the current position nor moves it, unlike PolylineTo.
BOOL Polyline(HDC handle, const POINT* points, INT count)
{
    auto dc = W32DcGet(handle);
    if (!dc || !points || count < 2) return FALSE;
    StrokePoints(*dc, ToDevice(*dc, points, count), false);
    return TRUE;
}

BOOL PolylineTo(HDC handle, const POINT* points, INT count)
{
    auto dc = W32DcGet(handle);
    if (!dc || !points || count < 1) return FALSE;
    // The current position comes first, which is why a single point is enough here.
    std::vector<POINT> all{dc->state.position};
    all.insert(all.end(), points, points + count);
    StrokePoints(*dc, ToDevice(*dc, all.data(), static_cast<INT>(all.size())), false);
    dc->state.position = points[count - 1];
    return TRUE;
}

BOOL PolyPolygon(HDC handle, const POINT* points, const INT* counts, INT polygons)
{
    auto dc = W32DcGet(handle);
    if (!dc || !points || !counts || polygons <= 0) return FALSE;
    INT total = 0;
    for (INT i = 0; i < polygons; ++i) {
        // All counts are checked before anything is drawn, so a bad one leaves no part of the
        // figure behind.
        if (counts[i] < 2) return FALSE;
        total += counts[i];
    }
    std::vector<POINT> device = ToDevice(*dc, points, total);
    std::vector<INT> n(counts, counts + polygons);
    Area area;
    area.points = &device;
    area.counts = &n;
    area.winding = dc->state.polyFillMode == WINDING;
    Pen pen = PenOf(*dc);
    // The pen is fetched here only to size the bounds; DrawArea fetches it again to stroke.
    // Without a pen the width is the default 1.
    DrawArea(*dc, area, BoundsOf(device, pen.width));
    return TRUE;
}

// The address of the count serves as an array with one entry.
BOOL Polygon(HDC handle, const POINT* points, INT count) { return PolyPolygon(handle, points, &count, 1); }

BOOL Rectangle(HDC handle, INT left, INT top, INT right, INT bottom)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    RECT r = W32LpToDpRect(dc->state, RECT{left, top, right, bottom});
    // Less than two device pixels either way draws nothing, yet counts as success.
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return TRUE;
    Pen pen = PenOf(*dc);
    const W32Brush* brush = dc->state.brushObject.get();
    if (brush && brush->style != BS_NULL) {
        // The interior: without a pen the fill takes its place, one pixel short at the right
        // and bottom as GDI's rectangles are.
        LONG in = pen.none ? 0 : 1;
        // From 10 to 20 with a pen, the fill runs from 11 to 19 and leaves columns 10 and 19 to
        // the frame; without one it runs from 10 to 19.
        RECT inner{r.left + in, r.top + in, r.right - 1, r.bottom - 1};
        // FillDevice ignores the ROP2, so it serves only for plain copying.
        if (dc->state.rop2 == R2_COPYPEN) {
            FillDevice(*dc, {inner}, *brush);
        } else {
            Area area;
            area.box = inner;
            // Zero asks AddArea for square corners; the default of -1 would fill an ellipse.
            area.cornerW = 0;
            W32DrawShape(*dc, inner, FillArea, &area, brush->dcBrush ? dc->state.dcBrushColor : brush->color);
        }
    }
    if (pen.none) return TRUE;
    // A one-pixel inside frame goes on to the ordinary outline below, which already lies within
    // the rectangle.
    if (pen.style == PS_INSIDEFRAME && !pen.cosmetic) {
        // A wide inside frame: four bands within the rectangle.
        LONG w = static_cast<LONG>(pen.width);
        auto solid = std::make_shared<W32Brush>();
        solid->color = pen.color;
        // From 10 to 20 with width 3, the left band covers 10 to 13 and the right one 17 to 20.
        FillDevice(*dc,
                   {RECT{r.left, r.top, r.right, r.top + w}, RECT{r.left, r.bottom - w, r.right, r.bottom},
                    RECT{r.left, r.top, r.left + w, r.bottom}, RECT{r.right - w, r.top, r.right, r.bottom}},
                   *solid);
        return TRUE;
    }
    // Right and bottom are exclusive, so the frame runs through the last pixels inside them.
    std::vector<POINT> frame{
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    StrokePoints(*dc, frame, true);
    return TRUE;
}

BOOL RoundRect(HDC handle, INT left, INT top, INT right, INT bottom, INT width, INT height)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    RECT r = W32LpToDpRect(dc->state, RECT{left, top, right, bottom});
    Area area;
    area.box = RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    // A mirrored mapping has a negative scale, and a negative corner width would turn the shape
    // into an ellipse.
    area.cornerW = std::abs(width * W32DcScaleX(dc->state));
    area.cornerH = std::abs(height * W32DcScaleY(dc->state));
    Pen pen = PenOf(*dc);
    DrawArea(*dc, area,
             RECT{r.left - 1, r.top - 1, r.right + static_cast<LONG>(pen.width),
                  r.bottom + static_cast<LONG>(pen.width)});
    return TRUE;
}

BOOL Ellipse(HDC handle, INT left, INT top, INT right, INT bottom)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    RECT r = W32LpToDpRect(dc->state, RECT{left, top, right, bottom});
    Area area;
    // The corner width stays at its default of -1, which is what makes AddArea draw an ellipse.
    area.box = RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    Pen pen = PenOf(*dc);
    DrawArea(*dc, area,
             RECT{r.left - 1, r.top - 1, r.right + static_cast<LONG>(pen.width),
                  r.bottom + static_cast<LONG>(pen.width)});
    return TRUE;
}

BOOL FillRect(HDC handle, const RECT* rect, HBRUSH hbrush)
{
    auto dc = W32DcGet(handle);
    auto brush = W32BrushOf(hbrush);
    if (!dc || !rect || !brush) return FALSE;
    // Uses the brush passed in, not the one selected into the DC. An empty rectangle paints
    // nothing and still succeeds.
    FillDevice(*dc, {W32LpToDpRect(dc->state, *rect)}, *brush);
    return TRUE;
}

BOOL FrameRect(HDC handle, const RECT* rect, HBRUSH hbrush)
{
    auto dc = W32DcGet(handle);
    auto brush = W32BrushOf(hbrush);
    if (!dc || !rect || !brush) return FALSE;
    const RECT& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top) return TRUE;
    const W32DcState& s = dc->state;
    // The sides are one logical unit thick before mapping, so a mapping that doubles sizes makes
    // them two device pixels.
    std::vector<RECT> sides{W32LpToDpRect(s, RECT{r.left, r.top, r.right, r.top + 1}),
                            W32LpToDpRect(s, RECT{r.left, r.bottom - 1, r.right, r.bottom}),
                            W32LpToDpRect(s, RECT{r.left, r.top, r.left + 1, r.bottom}),
                            W32LpToDpRect(s, RECT{r.right - 1, r.top, r.right, r.bottom})};
    FillDevice(*dc, sides, *brush);
    return TRUE;
}

BOOL InvertRect(HDC handle, const RECT* rect)
{
    auto dc = W32DcGet(handle);
    if (!dc || !rect) return FALSE;
    W32RopFill(*dc, W32LpToDpRect(dc->state, *rect), 0x55);
    return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect)
{
    auto dc = W32DcGet(handle);
    if (!dc || !rect || !dc->surface || !dc->surface->image) return FALSE;
    RECT r = W32LpToDpRect(dc->state, *rect);
    if (W32RectEmpty(r)) return TRUE;
    double scale = dc->surface->scale;
    // The mask is sized in surface pixels and rounded up, so a part of a pixel still fits: 21 at
    // scale 1.5 needs 32.
    int mw = static_cast<int>(std::ceil((r.right - r.left) * scale));
    int mh = static_cast<int>(std::ceil((r.bottom - r.top) * scale));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
    cairo_t* cr = cairo_create(mask);
    cairo_scale(cr, scale, scale);
    // Every other pixel of the frame, starting at the corner.
    for (LONG x = 0; x < r.right - r.left; x += 2) {
        cairo_rectangle(cr, x, 0, 1, 1);
        cairo_rectangle(cr, x, r.bottom - r.top - 1, 1, 1);
    }
    // Starts at 2 because the top row has already drawn the corner at 0, and stops before the
    // bottom row, which draws its own pixels.
    for (LONG y = 2; y < r.bottom - r.top - 1; y += 2) {
        cairo_rectangle(cr, 0, y, 1, 1);
        cairo_rectangle(cr, r.right - r.left - 1, y, 1, 1);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // R2_NOT inverts the masked pixels, so drawing the same rectangle again restores what was
    // there. The mask remains this function's to destroy.
    W32RopMask(*dc, r, mask, 0, R2_NOT);
    cairo_surface_destroy(mask);
    return TRUE;
}

COLORREF SetPixel(HDC handle, INT x, INT y, COLORREF color)
{
    auto dc = W32DcGet(handle);
    if (!dc) return CLR_INVALID;
    POINT p = W32LpToDp(dc->state, POINT{x, y});
    // A pixel outside the drawable region is reported as invalid and nothing is painted.
    if (!W32DcDrawable(*dc).Contains(p.x, p.y)) return CLR_INVALID;
    auto solid = std::make_shared<W32Brush>();
    solid->color = W32ResolveColor(*dc, color);
    FillDevice(*dc, {RECT{p.x, p.y, p.x + 1, p.y + 1}}, *solid);
    // A monochrome surface may not hold the colour asked for, so the pixel is read back to answer
    // what is really there.
    return dc->surface->monochrome ? GetPixel(handle, x, y) : solid->color;
}

COLORREF GetPixel(HDC handle, INT x, INT y)
{
    auto dc = W32DcGet(handle);
    if (!dc || !dc->surface || !dc->surface->image) return CLR_INVALID;
    POINT p = W32LpToDp(dc->state, POINT{x, y});
    if (!W32DcDrawable(*dc).Contains(p.x, p.y)) return CLR_INVALID;
    cairo_surface_t* s = dc->surface->surface;
    // Cairo may hold back drawing; its pixels may be read directly only after a flush.
    cairo_surface_flush(s);
    // The origin is added before scaling: x 10 with origin 5 at scale 1.5 gives 22.5, and so pixel
    // 22.
    int px = static_cast<int>((p.x + dc->origin.x) * dc->surface->scale);
    int py = static_cast<int>((p.y + dc->origin.y) * dc->surface->scale);
    if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(s) || py >= cairo_image_surface_get_height(s))
        return CLR_INVALID;
    // The stride counts bytes and may include padding, so the row is found in bytes before it is
    // read as 32-bit pixels.
    const unsigned char* row = cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[px];
    // The pixel holds red in bits 16 to 23, while a COLORREF holds it lowest: 0x112233 comes back
    // as 0x332211.
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

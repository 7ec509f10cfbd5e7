// Region values: sets of rectangles on cairo regions, rectangle helpers and the
// rasterising of polygons and ellipses into regions.
#include "platform/win32/w32gdi_internal.h"

#include <algorithm>
#include <cmath>

namespace {

// Normalises first, so the width and height given to cairo are not negative: (10, 0, 4, 5) becomes
// x 4, width 6.
cairo_rectangle_int_t ToCairo(const RECT& r)
{
    RECT n = W32RectNormal(r);
    return cairo_rectangle_int_t{n.left, n.top, n.right - n.left, n.bottom - n.top};
}

RECT FromCairo(const cairo_rectangle_int_t& r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

// One edge of a polygon for the scanline fill.
struct Edge {
    // Kept with y0 < y1 whichever way the polygon runs, so a row test needs one comparison order;
    // direction keeps the way it ran for the WINDING fill.
    double x0, y0, x1, y1;
    int direction;  // +1 downward, -1 upward
};

}  // namespace

// An inverted rectangle counts as empty here, so callers that accept corners in any order
// normalise before asking.
bool W32RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT W32RectNormal(const RECT& r)
{
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

RECT W32RectIntersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that only touch or lie apart would give zero or negative sizes; they all answer
    // as (0, 0, 0, 0).
    return W32RectEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT W32RectUnion(const RECT& a, const RECT& b)
{
    // An empty rectangle must not stretch the box: (0, 0, 0, 0) with (50, 50, 60, 60) gives the
    // second one, not (0, 0, 60, 60).
    if (W32RectEmpty(a)) return b;
    if (W32RectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool W32RectContains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

W32Region::W32Region() : region_(cairo_region_create()) {}

W32Region::W32Region(const RECT& rect)
{
    cairo_rectangle_int_t r = ToCairo(rect);
    region_ = cairo_region_create_rectangle(&r);
}

W32Region::W32Region(const W32Region& other) : region_(cairo_region_copy(other.region_)) {}

// The moved-from region is left holding null, which the destructor and the copy assignment check
// for.
W32Region::W32Region(W32Region&& other) noexcept : region_(other.region_) { other.region_ = nullptr; }

W32Region& W32Region::operator=(const W32Region& other)
{
    if (this != &other) {
        // The copy is made before the old region is freed; without the self test above, the work
        // would be done for nothing.
        cairo_region_t* copy = cairo_region_copy(other.region_);
        if (region_) cairo_region_destroy(region_);
        region_ = copy;
    }
    return *this;
}

W32Region& W32Region::operator=(W32Region&& other) noexcept
{
    // Swapping frees nothing here: the old region goes to other and is released by its destructor.
    std::swap(region_, other.region_);
    return *this;
}

W32Region::~W32Region()
{
    if (region_) cairo_region_destroy(region_);
}

bool W32Region::Empty() const { return cairo_region_is_empty(region_); }

RECT W32Region::Box() const
{
    if (Empty()) return RECT{0, 0, 0, 0};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(region_, &r);
    return FromCairo(r);
}

INT W32Region::Type() const
{
    // Counts the rectangles cairo splits the region into, so an L shape, which needs two, is
    // COMPLEXREGION.
    int n = cairo_region_num_rectangles(region_);
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int W32Region::Count() const { return cairo_region_num_rectangles(region_); }

RECT W32Region::Rect(int i) const
{
    // i must lie in 0 to Count() - 1; it is not checked here.
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region_, i, &r);
    return FromCairo(r);
}

bool W32Region::Contains(INT x, INT y) const { return cairo_region_contains_point(region_, x, y); }

bool W32Region::Overlaps(const RECT& rect) const
{
    if (W32RectEmpty(W32RectNormal(rect))) return false;
    cairo_rectangle_int_t r = ToCairo(rect);
    // Both a partly and a wholly covered rectangle count as overlapping.
    return cairo_region_contains_rectangle(region_, &r) != CAIRO_REGION_OVERLAP_OUT;
}

bool W32Region::operator==(const W32Region& other) const
{
    return cairo_region_equal(region_, other.region_);
}

void W32Region::Unite(const W32Region& other) { cairo_region_union(region_, other.region_); }

void W32Region::Unite(const RECT& rect)
{
    // Tested after normalising, so a rectangle with swapped corners is still added and only one
    // without area is skipped.
    if (W32RectEmpty(W32RectNormal(rect))) return;
    cairo_rectangle_int_t r = ToCairo(rect);
    cairo_region_union_rectangle(region_, &r);
}

void W32Region::Intersect(const W32Region& other) { cairo_region_intersect(region_, other.region_); }

void W32Region::Intersect(const RECT& rect)
{
    // No early return for an empty rectangle, unlike Unite and Subtract: intersecting with nothing
    // must leave nothing, not the region as it was.
    cairo_rectangle_int_t r = ToCairo(rect);
    cairo_region_intersect_rectangle(region_, &r);
}

void W32Region::Subtract(const W32Region& other) { cairo_region_subtract(region_, other.region_); }

void W32Region::Subtract(const RECT& rect)
{
    if (W32RectEmpty(W32RectNormal(rect))) return;
    cairo_rectangle_int_t r = ToCairo(rect);
    cairo_region_subtract_rectangle(region_, &r);
}

void W32Region::Xor(const W32Region& other) { cairo_region_xor(region_, other.region_); }

void W32Region::Offset(INT dx, INT dy) { cairo_region_translate(region_, dx, dy); }

void W32Region::Scale(double sx, double sy)
{
    // Built apart, since Count and Rect go on reading the old region during the loop.
    cairo_region_t* scaled = cairo_region_create();
    for (int i = 0; i < Count(); ++i) {
        RECT r = Rect(i);
        // Rounds edges, not widths, so rectangles that shared an edge still do: 0..3 and 3..5 by
        // 0.5 become 0..2 and 2..3.
        RECT s{static_cast<LONG>(std::lround(r.left * sx)), static_cast<LONG>(std::lround(r.top * sy)),
               static_cast<LONG>(std::lround(r.right * sx)), static_cast<LONG>(std::lround(r.bottom * sy))};
        // A negative factor mirrors the rectangle and swaps its edges.
        s = W32RectNormal(s);
        if (W32RectEmpty(s)) continue;
        cairo_rectangle_int_t c = ToCairo(s);
        cairo_region_union_rectangle(scaled, &c);
    }
    cairo_region_destroy(region_);
    region_ = scaled;
}

// Edges of all polygons go into one list, so overlapping polygons act on each other by the fill
// mode. Each row is then cut into spans between sorted crossings.
W32Region W32PolygonRegion(const POINT* points, const INT* counts, INT polygons, INT fillMode)
{
    W32Region out;
    std::vector<Edge> edges;
    // With no points top stays above bottom, no row is visited and the region is empty.
    LONG top = 0x7FFFFFFF, bottom = -0x7FFFFFFF;
    const POINT* p = points;
    for (INT k = 0; k < polygons; ++k) {
        INT n = counts[k];
        for (INT i = 0; i < n; ++i) {
            POINT a = p[i];
            // The modulo joins the last point to the first, so callers need not repeat it.
            POINT b = p[(i + 1) % n];
            top = std::min(top, a.y);
            bottom = std::max(bottom, a.y);
            // A horizontal edge crosses no row centre, and its zero height would be a divisor
            // below.
            if (a.y == b.y) continue;
            if (a.y < b.y) {
                edges.push_back(Edge{double(a.x), double(a.y), double(b.x), double(b.y), 1});
            } else {
                edges.push_back(Edge{double(b.x), double(b.y), double(a.x), double(a.y), -1});
            }
        }
        p += n;
    }
    // A pixel row y is set where its centre (x + 0.5, y + 0.5) lies inside.
    std::vector<std::pair<double, int>> crossings;
    for (LONG y = top; y < bottom; ++y) {
        double cy = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            if (cy < e.y0 || cy >= e.y1) continue;
            // The edge (0, 0) to (4, 8) meets row 3 (cy 3.5) at x = 1.75.
            double x = e.x0 + (cy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            crossings.emplace_back(x, e.direction);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Two nested squares drawn the same way give windings 1, 2, 1, so WINDING fills the
            // inner one; counting crossings gives 1, 2, 3 and ALTERNATE leaves it out.
            winding += fillMode == WINDING ? crossings[i].second : 1;
            bool inside = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
            if (!inside) continue;
            // The first pixel whose centre is at or right of the crossing: 1.75 gives 2. The end
            // rounds alike but is exclusive, so neighbouring spans share no pixel.
            LONG x0 = static_cast<LONG>(std::ceil(crossings[i].first - 0.5));
            LONG x1 = static_cast<LONG>(std::ceil(crossings[i + 1].first - 0.5));
            if (x1 > x0) out.Unite(RECT{x0, y, x1, y + 1});
        }
    }
    return out;
}

// Corners as large as the box give a full ellipse, smaller ones a rounded rectangle, and a zero
// width or height a plain rectangle.
W32Region W32EllipseRegion(const RECT& box, INT cornerWidth, INT cornerHeight)
{
    RECT b = W32RectNormal(box);
    W32Region out;
    LONG w = b.right - b.left, h = b.bottom - b.top;
    if (w <= 0 || h <= 0) return out;
    // Corner sizes lose their sign and are cut to the box, so opposite corners cannot overlap.
    double rx = std::min<double>(std::abs(cornerWidth), w) / 2.0;
    double ry = std::min<double>(std::abs(cornerHeight), h) / 2.0;
    for (LONG y = 0; y < h; ++y) {
        double cy = y + 0.5;
        double inset = 0;
        // Only rows in the top or bottom corner band are inset; those between run the full width.
        if (ry > 0 && (cy < ry || cy > h - ry)) {
            double dy = cy < ry ? ry - cy : cy - (h - ry);
            double t = 1.0 - (dy * dy) / (ry * ry);
            // From the ellipse equation: in a 10 by 10 circle row 0 has dy 4.5 and t 0.19, so the
            // inset is about 2.82 and pixels 3 to 6 are set.
            inset = rx - (t > 0 ? rx * std::sqrt(t) : 0);
        }
        LONG x0 = static_cast<LONG>(std::ceil(inset - 0.5));
        LONG x1 = static_cast<LONG>(std::ceil(w - inset - 0.5));
        if (x1 > x0) out.Unite(RECT{b.left + x0, b.top + y, b.left + x1, b.top + y + 1});
    }
    return out;
}

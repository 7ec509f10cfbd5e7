// Region handles: making, combining, testing and painting regions.
#include "platform/win32/w32gdi_internal.h"

namespace {

// Keeps regions as shared objects behind GDI handles and does the set operations on their
// W32Region values. The handle functions look objects up through RegionOf, which sets the last
// error for a bad handle, and new regions get their handle from Make. Coordinates stay logical
// until painting: the painting functions turn a region into device rectangles with ToDevice, then
// fill them through cairo or, for inverting, through the raster operations.
std::shared_ptr<W32RegionObject> RegionOf(HRGN h)
{
    auto r = W32GdiGetAs<W32RegionObject>(h, OBJ_REGION);
    if (!r) SetLastError(ERROR_INVALID_HANDLE);
    return r;
}

HRGN Make(W32Region region)
{
    auto o = std::make_shared<W32RegionObject>();
    o->region = std::move(region);
    return W32GdiAdd(o);
}

// The region mapped from logical to device units of a DC.
W32Region ToDevice(const W32Dc& dc, const W32Region& logical)
{
    W32Region out;
    for (int i = 0; i < logical.Count(); ++i) out.Unite(W32LpToDpRect(dc.state, logical.Rect(i)));
    return out;
}

}  // namespace

HRGN CreateRectRgn(INT left, INT top, INT right, INT bottom)
{
    return Make(W32Region(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(INT left, INT top, INT right, INT bottom)
{
    // An ellipse is a rounded rectangle whose corner ellipse is as large as the rectangle itself:
    // 10 by 6 for the box 0, 0, 10, 6.
    return Make(W32EllipseRegion(RECT{left, top, right, bottom}, right - left, bottom - top));
}

HRGN CreateRoundRectRgn(INT left, INT top, INT right, INT bottom, INT width, INT height)
{
    return Make(W32EllipseRegion(RECT{left, top, right, bottom}, width, height));
}

HRGN CreatePolygonRgn(const POINT* points, INT count, INT fillMode)
{
    // The address of the single count serves as an array of one, and the checks for null points,
    // fill mode and count happen there.
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, INT polygons, INT fillMode)
{
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    for (INT i = 0; i < polygons; ++i) {
        if (counts[i] < 2) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    return Make(W32PolygonRegion(points, counts, polygons, fillMode));
}

BOOL SetRectRgn(HRGN region, INT left, INT top, INT right, INT bottom)
{
    auto r = RegionOf(region);
    if (!r) return FALSE;
    // Replaces the contents inside the object, so the handle stays the same.
    r->region = W32Region(RECT{left, top, right, bottom});
    return TRUE;
}

INT CombineRgn(HRGN dst, HRGN a, HRGN b, INT mode)
{
    auto d = RegionOf(dst);
    auto ra = RegionOf(a);
    // RGN_COPY does not look at b, so it may be 0 without setting an error.
    auto rb = mode == RGN_COPY ? ra : RegionOf(b);
    if (!d || !ra || !rb) return ERROR;
    // Works on a copy and stores it last, so dst may be the same handle as a or b, and an unknown
    // mode leaves dst unchanged. RGN_DIFF is a less b, so the order of the two matters there.
    W32Region result = ra->region;
    switch (mode) {
    case RGN_AND:
        result.Intersect(rb->region);
        break;
    case RGN_OR:
        result.Unite(rb->region);
        break;
    case RGN_XOR:
        result.Xor(rb->region);
        break;
    case RGN_DIFF:
        result.Subtract(rb->region);
        break;
    case RGN_COPY:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    d->region = std::move(result);
    return d->region.Type();
}

INT OffsetRgn(HRGN region, INT dx, INT dy)
{
    auto r = RegionOf(region);
    if (!r) return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Type();
}

INT GetRgnBox(HRGN region, LPRECT box)
{
    auto r = RegionOf(region);
    if (!r || !box) return ERROR;
    *box = r->region.Box();
    return r->region.Type();
}

BOOL PtInRegion(HRGN region, INT x, INT y)
{
    auto r = RegionOf(region);
    return r && r->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    auto r = RegionOf(region);
    return r && rect && r->region.Overlaps(*rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto ra = RegionOf(a);
    auto rb = RegionOf(b);
    return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

namespace {

// Fills the device rectangles of a region with a brush.
struct RegionPath {
    const W32Region* region;
};

// Adds rectangles to the current path without filling; context must point to a RegionPath.
void AddRegion(cairo_t* cr, const void* context)
{
    const W32Region& r = *static_cast<const RegionPath*>(context)->region;
    for (int i = 0; i < r.Count(); ++i) {
        RECT x = r.Rect(i);
        cairo_rectangle(cr, x.left, x.top, x.right - x.left, x.bottom - x.top);
    }
}

BOOL FillDeviceRegion(W32Dc& dc, const W32Region& device, const W32Brush& brush)
{
    if (brush.style == BS_NULL || device.Empty()) return TRUE;
    cairo_t* cr = nullptr;
    // A DC that cannot be drawn on now counts as success, as an empty region does.
    if (!W32DcBegin(dc, &cr)) return TRUE;
    RegionPath path{&device};
    AddRegion(cr, &path);
    if (W32SetBrushSource(dc, cr, brush)) cairo_fill(cr);
    // Runs even when the brush gave no source, to close what W32DcBegin opened.
    W32DcEnd(dc, device.Box());
    return TRUE;
}

}  // namespace

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH hbrush)
{
    auto dc = W32DcGet(hdc);
    auto r = RegionOf(region);
    auto brush = W32BrushOf(hbrush);
    if (!dc || !r || !brush) return FALSE;
    return FillDeviceRegion(*dc, ToDevice(*dc, r->region), *brush);
}

BOOL PaintRgn(HDC hdc, HRGN region)
{
    auto dc = W32DcGet(hdc);
    if (!dc) return FALSE;
    // Passes the DC's selected brush by handle; FillRgn checks the region and the brush.
    return FillRgn(hdc, region, dc->state.brush);
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH hbrush, INT width, INT height)
{
    auto dc = W32DcGet(hdc);
    auto r = RegionOf(region);
    auto brush = W32BrushOf(hbrush);
    if (!dc || !r || !brush) return FALSE;
    // The frame is what of the region is left when it is shrunk by the width and height.
    W32Region inner = r->region;
    W32Region moved = r->region;
    // A point stays in inner when the points width to its left and right and height above and
    // below are in the region too. For a square 0 to 10 with width 2 and height 1, inner is 2 to 8
    // across and 1 to 9 down. Each shift starts again from the full region.
    for (INT dx : {-width, width}) {
        moved = r->region;
        moved.Offset(dx, 0);
        inner.Intersect(moved);
    }
    for (INT dy : {-height, height}) {
        moved = r->region;
        moved.Offset(0, dy);
        inner.Intersect(moved);
    }
    W32Region frame = r->region;
    frame.Subtract(inner);
    // The frame is cut in logical units and mapped afterwards, so its thickness scales with the
    // DC's mapping.
    return FillDeviceRegion(*dc, ToDevice(*dc, frame), *brush);
}

BOOL InvertRgn(HDC hdc, HRGN region)
{
    auto dc = W32DcGet(hdc);
    auto r = RegionOf(region);
    if (!dc || !r) return FALSE;
    W32Region device = ToDevice(*dc, r->region);
    // Index 0x55 inverts the destination. Inverting twice restores a pixel, so this counts on the
    // rectangles of a region not overlapping.
    for (int i = 0; i < device.Count(); ++i) W32RopFill(*dc, device.Rect(i), 0x55);
    return TRUE;
}

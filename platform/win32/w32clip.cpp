// Clip regions of DCs: selecting, combining, offsetting and testing against them.
#include "platform/win32/w32gdi_internal.h"

namespace {

// The type of what the DC may draw on after a change of its clip region.
INT DrawableType(const W32Dc& dc) { return W32DcDrawable(dc).Type(); }

// The whole device area of a DC, the stand-in for "no clip region" in combinations.
W32Region WholeDevice(const W32Dc& dc) { return dc.visible; }

}  // namespace

// Combines a region with the DC's clip region and answers the type of the area the DC can still
// draw on, not the type of the clip itself. The region's coordinates are taken as device units,
// unlike the rectangles of IntersectClipRect, which go through the mapping first.
INT ExtSelectClipRgn(HDC handle, HRGN region, INT mode)
{
    auto dc = W32DcGet(handle);
    if (!dc) return ERROR;
    if (!region) {
        // A null region has a meaning only for RGN_COPY, where it removes the clip. No clip
        // differs from an empty clip region, which lets nothing be drawn.
        if (mode != RGN_COPY) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return ERROR;
        }
        dc->state.clip.reset();
        return DrawableType(*dc);
    }
    auto r = W32GdiGetAs<W32RegionObject>(region, OBJ_REGION);
    if (!r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return ERROR;
    }
    // The work is done on a copy, so an unknown mode returns with the DC's clip unchanged. Without
    // a clip the device area is the start: on a 100 by 100 device, RGN_DIFF with the left half
    // leaves the right half.
    W32Region current = dc->state.clip ? *dc->state.clip : WholeDevice(*dc);
    switch (mode) {
    case RGN_COPY:
        current = r->region;
        break;
    case RGN_AND:
        current.Intersect(r->region);
        break;
    case RGN_OR:
        current.Unite(r->region);
        break;
    case RGN_XOR:
        current.Xor(r->region);
        break;
    case RGN_DIFF:
        current.Subtract(r->region);
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    dc->state.clip = std::move(current);
    return DrawableType(*dc);
}

INT SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

INT IntersectClipRect(HDC handle, INT left, INT top, INT right, INT bottom)
{
    auto dc = W32DcGet(handle);
    if (!dc) return ERROR;
    W32Region current = dc->state.clip ? *dc->state.clip : WholeDevice(*dc);
    current.Intersect(W32LpToDpRect(dc->state, RECT{left, top, right, bottom}));
    dc->state.clip = std::move(current);
    return DrawableType(*dc);
}

INT ExcludeClipRect(HDC handle, INT left, INT top, INT right, INT bottom)
{
    auto dc = W32DcGet(handle);
    if (!dc) return ERROR;
    W32Region current = dc->state.clip ? *dc->state.clip : WholeDevice(*dc);
    current.Subtract(W32LpToDpRect(dc->state, RECT{left, top, right, bottom}));
    dc->state.clip = std::move(current);
    return DrawableType(*dc);
}

INT OffsetClipRgn(HDC handle, INT dx, INT dy)
{
    auto dc = W32DcGet(handle);
    if (!dc) return ERROR;
    if (dc->state.clip) {
        // The offset is a distance, so the mapped origin is taken off the mapped point. With a
        // mapping that doubles and then adds 10, dx 5 maps to 20 and the origin to 10, which moves
        // the clip by 10 device units.
        POINT o = W32LpToDp(dc->state, POINT{0, 0});
        POINT d = W32LpToDp(dc->state, POINT{dx, dy});
        dc->state.clip->Offset(d.x - o.x, d.y - o.y);
    }
    return DrawableType(*dc);
}

INT GetClipBox(HDC handle, LPRECT box)
{
    auto dc = W32DcGet(handle);
    if (!dc || !box) return ERROR;
    W32Region drawable = W32DcDrawable(*dc);
    RECT d = drawable.Box();
    // The corners are mapped back one by one. A mapping with a flipped axis swaps them, hence the
    // normalising afterwards.
    POINT a = W32DpToLp(dc->state, POINT{d.left, d.top});
    POINT b = W32DpToLp(dc->state, POINT{d.right, d.bottom});
    *box = W32RectNormal(RECT{a.x, a.y, b.x, b.y});
    return drawable.Type();
}

// Answers 1 after copying the clip into the caller's region object, 0 when the DC has no clip (the
// region is then left as it was) and -1 for a bad handle.
INT GetClipRgn(HDC handle, HRGN region)
{
    auto dc = W32DcGet(handle);
    auto r = W32GdiGetAs<W32RegionObject>(region, OBJ_REGION);
    if (!dc || !r) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (!dc->state.clip) return 0;
    r->region = *dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC handle, INT x, INT y)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    POINT p = W32LpToDp(dc->state, POINT{x, y});
    return W32DcDrawable(*dc).Contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC handle, const RECT* rect)
{
    auto dc = W32DcGet(handle);
    if (!dc || !rect) return FALSE;
    return W32DcDrawable(*dc).Overlaps(W32LpToDpRect(dc->state, *rect)) ? TRUE : FALSE;
}

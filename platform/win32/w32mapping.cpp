// Mapping modes of a DC: origins and extents, and the conversion between logical and device
// units.
#include "platform/win32/w32gdi_internal.h"

#include <cmath>
#include <cstdlib>

namespace {

// Halves go towards positive infinity on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2. A
// plain cast would cut towards zero and make the cells around the origin uneven.
LONG Round(double v) { return static_cast<LONG>(std::floor(v + 0.5)); }

// Logical units per inch of the fixed modes (y grows upward in all of them).
INT UnitsPerInch(INT mode)
{
    switch (mode) {
    case MM_LOMETRIC:
        return 254;
    case MM_HIMETRIC:
        return 2540;
    case MM_LOENGLISH:
        return 100;
    case MM_HIENGLISH:
        return 1000;
    case MM_TWIPS:
        return 1440;
    default:
        // 0 marks a mode without a fixed scale; W32DcFixMapping relies on it to leave the extents
        // of such modes alone.
        return 0;
    }
}

// In the isotropic mode a unit is as long in x as in y: the viewport extent that would
// stretch more in one direction is cut back to the other's scale.
void KeepIsotropic(W32DcState& s)
{
    // The zero checks protect the divisions below.
    if (s.mapMode != MM_ISOTROPIC || s.windowExt.cx == 0 || s.windowExt.cy == 0) return;
    double sx = std::abs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    double sy = std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy);
    // The smaller scale wins, and only the other axis is rewritten, keeping its sign. A window
    // extent of 100 by 100 with a viewport of 200 by -50 gives scales 2 and 0.5, so the viewport
    // becomes 50 by -50. The cut value replaces the requested one, so a later change of the window
    // extent starts from 50, not 200.
    double scale = sx < sy ? sx : sy;
    if (sx > scale)
        s.viewportExt.cx = Round((s.viewportExt.cx < 0 ? -1 : 1) * std::abs(s.windowExt.cx) * scale);
    if (sy > scale)
        s.viewportExt.cy = Round((s.viewportExt.cy < 0 ? -1 : 1) * std::abs(s.windowExt.cy) * scale);
}

bool Scalable(INT mode) { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

// The origin or extent field of a DC, set or offset through a member pointer.
template <typename T>
BOOL Change(HDC handle, T W32DcState::*field, T value, T* old, bool extent)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    // Filled in before the mode check, so the caller gets the current value even when the new one
    // is ignored.
    if (old) *old = dc->state.*field;
    // Fixed modes own their extents: the request is dropped but still reported as a success.
    if (extent && !Scalable(dc->state.mapMode)) return TRUE;
    dc->state.*field = value;
    // Either extent can upset the equal scales, so both setters end up here.
    if (extent) KeepIsotropic(dc->state);
    return TRUE;
}

template <typename T>
BOOL Read(HDC handle, T W32DcState::*field, T* out)
{
    auto dc = W32DcGet(handle);
    if (!dc || !out) return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

}  // namespace

// Device units per logical unit, with its sign: a negative result flips the axis. A zero window
// extent counts as scale 1.
double W32DcScaleX(const W32DcState& s)
{
    return s.windowExt.cx ? static_cast<double>(s.viewportExt.cx) / s.windowExt.cx : 1.0;
}

double W32DcScaleY(const W32DcState& s)
{
    return s.windowExt.cy ? static_cast<double>(s.viewportExt.cy) / s.windowExt.cy : 1.0;
}

POINT W32LpToDp(const W32DcState& s, POINT p)
{
    // MM_TEXT maps one to one, so integer shifts are enough and no rounding is involved.
    if (s.mapMode == MM_TEXT)
        return POINT{p.x - s.windowOrg.x + s.viewportOrg.x, p.y - s.windowOrg.y + s.viewportOrg.y};
    // The window origin is taken off before scaling and the viewport origin added after it, so the
    // first is in logical and the second in device units. In MM_LOENGLISH at 96 pixels per inch
    // with both origins 0, (50, 100) becomes (48, -96).
    return POINT{Round((p.x - s.windowOrg.x) * W32DcScaleX(s)) + s.viewportOrg.x,
                 Round((p.y - s.windowOrg.y) * W32DcScaleY(s)) + s.viewportOrg.y};
}

POINT W32DpToLp(const W32DcState& s, POINT p)
{
    if (s.mapMode == MM_TEXT)
        return POINT{p.x - s.viewportOrg.x + s.windowOrg.x, p.y - s.viewportOrg.y + s.windowOrg.y};
    // The inverse of W32LpToDp, up to rounding. A scale of 0, possible when a viewport extent has
    // been rounded down to nothing, is replaced by 1 to avoid dividing by zero.
    double sx = W32DcScaleX(s), sy = W32DcScaleY(s);
    return POINT{Round((p.x - s.viewportOrg.x) / (sx ? sx : 1.0)) + s.windowOrg.x,
                 Round((p.y - s.viewportOrg.y) / (sy ? sy : 1.0)) + s.windowOrg.y};
}

RECT W32LpToDpRect(const W32DcState& s, const RECT& r)
{
    POINT a = W32LpToDp(s, POINT{r.left, r.top});
    POINT b = W32LpToDp(s, POINT{r.right, r.bottom});
    // A negative scale swaps the edges, as with top and bottom in the modes where y grows upward,
    // hence the normalising.
    return W32RectNormal(RECT{a.x, a.y, b.x, b.y});
}

void W32DcFixMapping(W32Dc& dc)
{
    INT perInch = UnitsPerInch(dc.state.mapMode);
    if (dc.state.mapMode == MM_TEXT) {
        dc.state.windowExt = SIZE{1, 1};
        dc.state.viewportExt = SIZE{1, 1};
    } else if (perInch) {
        dc.state.windowExt = SIZE{perInch, perInch};
        // One inch of logical units spans one inch of device pixels; the minus sign turns y
        // upward. The two scalable modes match neither branch and keep the extents they had.
        dc.state.viewportExt = SIZE{dc.info.logPixelsX, -dc.info.logPixelsY};
    }
}

INT SetMapMode(HDC handle, INT mode)
{
    auto dc = W32DcGet(handle);
    if (!dc) return 0;
    // Relies on the mode constants being consecutive from MM_TEXT to MM_ANISOTROPIC.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    INT old = dc->state.mapMode;
    dc->state.mapMode = mode;
    // The new mode must be stored first, since both this call and KeepIsotropic read it from the
    // state.
    W32DcFixMapping(*dc);
    KeepIsotropic(dc->state);
    return old;
}

INT GetMapMode(HDC handle)
{
    auto dc = W32DcGet(handle);
    // 0 is no valid mode, so it can stand for a bad handle.
    return dc ? dc->state.mapMode : 0;
}

BOOL SetWindowOrgEx(HDC dc, INT x, INT y, POINT* old)
{
    return Change(dc, &W32DcState::windowOrg, POINT{x, y}, old, false);
}
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return Read(dc, &W32DcState::windowOrg, origin); }
BOOL SetViewportOrgEx(HDC dc, INT x, INT y, POINT* old)
{
    return Change(dc, &W32DcState::viewportOrg, POINT{x, y}, old, false);
}
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return Read(dc, &W32DcState::viewportOrg, origin); }

BOOL OffsetWindowOrgEx(HDC handle, INT dx, INT dy, POINT* old)
{
    POINT o{};
    if (!GetWindowOrgEx(handle, &o)) return FALSE;
    // The setter reports the origin from before the shift through old, which may be null.
    return SetWindowOrgEx(handle, o.x + dx, o.y + dy, old);
}

BOOL OffsetViewportOrgEx(HDC handle, INT dx, INT dy, POINT* old)
{
    POINT o{};
    if (!GetViewportOrgEx(handle, &o)) return FALSE;
    return SetViewportOrgEx(handle, o.x + dx, o.y + dy, old);
}

BOOL SetWindowExtEx(HDC dc, INT x, INT y, SIZE* old)
{
    // Checked before the mode, so a zero extent fails even in a fixed mode, where any other value
    // would be ignored with TRUE.
    if (x == 0 || y == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Change(dc, &W32DcState::windowExt, SIZE{x, y}, old, true);
}
BOOL GetWindowExtEx(HDC dc, SIZE* extent) { return Read(dc, &W32DcState::windowExt, extent); }
BOOL SetViewportExtEx(HDC dc, INT x, INT y, SIZE* old)
{
    if (x == 0 || y == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Change(dc, &W32DcState::viewportExt, SIZE{x, y}, old, true);
}
BOOL GetViewportExtEx(HDC dc, SIZE* extent) { return Read(dc, &W32DcState::viewportExt, extent); }

BOOL LPtoDP(HDC handle, POINT* points, INT count)
{
    auto dc = W32DcGet(handle);
    // A null array is accepted when there is nothing to convert. The points are converted in
    // place.
    if (!dc || (!points && count > 0)) return FALSE;
    for (INT i = 0; i < count; ++i) points[i] = W32LpToDp(dc->state, points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC handle, POINT* points, INT count)
{
    auto dc = W32DcGet(handle);
    if (!dc || (!points && count > 0)) return FALSE;
    for (INT i = 0; i < count; ++i) points[i] = W32DpToLp(dc->state, points[i]);
    return TRUE;
}

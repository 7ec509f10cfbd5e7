// Regions of the Win32 layer: sets of pixels made of rectangles, in the coordinates they were
// made in; the clip region of a DC is in its device units. Included by w32gdi.h.
#pragma once

#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

using HRGN = HANDLE;
using HBRUSH = HANDLE;

// Region types (answers of the functions below).
inline constexpr INT ERROR = 0;
inline constexpr INT NULLREGION = 1;
inline constexpr INT SIMPLEREGION = 2;
inline constexpr INT COMPLEXREGION = 3;
inline constexpr INT RGN_ERROR = ERROR;

// CombineRgn modes.
inline constexpr INT RGN_AND = 1;
inline constexpr INT RGN_OR = 2;
inline constexpr INT RGN_XOR = 3;
inline constexpr INT RGN_DIFF = 4;
inline constexpr INT RGN_COPY = 5;

HRGN CreateRectRgn(INT left, INT top, INT right, INT bottom);  // right and bottom left out
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(INT left, INT top, INT right, INT bottom);
HRGN CreateRoundRectRgn(INT left, INT top, INT right, INT bottom, INT width, INT height);
// The pixels inside a polygon by the fill mode (ALTERNATE or WINDING).
HRGN CreatePolygonRgn(const POINT* points, INT count, INT fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, INT polygons, INT fillMode);
BOOL SetRectRgn(HRGN region, INT left, INT top, INT right, INT bottom);
// dst := a op b (b is ignored for RGN_COPY); dst may be a or b. Answers the type of dst.
INT CombineRgn(HRGN dst, HRGN a, HRGN b, INT mode);
INT OffsetRgn(HRGN region, INT dx, INT dy);
INT GetRgnBox(HRGN region, LPRECT box);  // (0, 0, 0, 0) for an empty region
BOOL PtInRegion(HRGN region, INT x, INT y);
BOOL RectInRegion(HRGN region, const RECT* rect);  // any pixel of the rectangle inside
BOOL EqualRgn(HRGN a, HRGN b);
// Fills, frames (width by height strokes inside the edge) or inverts a region of logical
// coordinates on a DC.
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, INT width, INT height);
BOOL PaintRgn(HDC dc, HRGN region);  // with the selected brush
BOOL InvertRgn(HDC dc, HRGN region);

// Clipping of a DC (device units). A null region removes the clip region.
INT SelectClipRgn(HDC dc, HRGN region);
INT ExtSelectClipRgn(HDC dc, HRGN region, INT mode);  // combines with the current clip
INT IntersectClipRect(HDC dc, INT left, INT top, INT right, INT bottom);  // logical
INT ExcludeClipRect(HDC dc, INT left, INT top, INT right, INT bottom);  // logical
INT OffsetClipRgn(HDC dc, INT dx, INT dy);  // logical
// The box of what the DC may draw on (visible area and clip region), in logical units.
INT GetClipBox(HDC dc, LPRECT box);
// Copies the DC's clip region into region: 1 when it has one, 0 without, -1 on failure.
INT GetClipRgn(HDC dc, HRGN region);
BOOL PtVisible(HDC dc, INT x, INT y);  // logical
BOOL RectVisible(HDC dc, const RECT* rect);  // logical

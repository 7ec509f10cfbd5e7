// Device contexts and drawing of the Win32 layer (GDI): colours, pens, brushes, bitmaps,
// palettes, device contexts with their state and mapping, lines and shapes, bit blits with
// raster operations, and device capabilities. Regions are in w32region.h, fonts and text in
// w32text.h, window painting in w32paint.h; this header brings them all.
// Every device context draws on a cairo surface: a window's top-level backing store, a
// bitmap, or a surface that its maker gives (a PDF page of a printer). Use a context from
// the thread that made it.
#pragma once

#include "platform/win32/w32types.h"
#include "platform/win32/w32window.h"

#include <cairo.h>

using COLORREF = DWORD;  // 0x00bbggrr; 0x01 in the high byte: a palette index, 0x02: palette-relative
using HGDIOBJ = HANDLE;
using HPEN = HANDLE;
using HBRUSH = HANDLE;
using HFONT = HANDLE;
using HBITMAP = HANDLE;
using HRGN = HANDLE;
using HPALETTE = HANDLE;

inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
inline constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
inline constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct SIZE {
    LONG cx;
    LONG cy;
};
using LPSIZE = SIZE*;

// Object types (GetObjectType).
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

// Stock objects (GetStockObject).
inline constexpr INT WHITE_BRUSH = 0;
inline constexpr INT LTGRAY_BRUSH = 1;
inline constexpr INT GRAY_BRUSH = 2;
inline constexpr INT DKGRAY_BRUSH = 3;
inline constexpr INT BLACK_BRUSH = 4;
inline constexpr INT NULL_BRUSH = 5;
inline constexpr INT HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr INT WHITE_PEN = 6;
inline constexpr INT BLACK_PEN = 7;
inline constexpr INT NULL_PEN = 8;
inline constexpr INT OEM_FIXED_FONT = 10;
inline constexpr INT ANSI_FIXED_FONT = 11;
inline constexpr INT ANSI_VAR_FONT = 12;
inline constexpr INT SYSTEM_FONT = 13;
inline constexpr INT DEVICE_DEFAULT_FONT = 14;
inline constexpr INT DEFAULT_PALETTE = 15;
inline constexpr INT SYSTEM_FIXED_FONT = 16;
inline constexpr INT DEFAULT_GUI_FONT = 17;
inline constexpr INT DC_BRUSH = 18;
inline constexpr INT DC_PEN = 19;

// Pen styles.
inline constexpr INT PS_SOLID = 0;
inline constexpr INT PS_DASH = 1;
inline constexpr INT PS_DOT = 2;
inline constexpr INT PS_DASHDOT = 3;
inline constexpr INT PS_DASHDOTDOT = 4;
inline constexpr INT PS_NULL = 5;
inline constexpr INT PS_INSIDEFRAME = 6;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr INT HS_HORIZONTAL = 0;
inline constexpr INT HS_VERTICAL = 1;
inline constexpr INT HS_FDIAGONAL = 2;
inline constexpr INT HS_BDIAGONAL = 3;
inline constexpr INT HS_CROSS = 4;
inline constexpr INT HS_DIAGCROSS = 5;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    UINT_PTR lbHatch;  // the hatch style, or the pattern bitmap
};

// The record GetObjectA gives for a bitmap.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;  // the pixels of a DIB section, else null
};

// Device-independent bitmaps: the header, colour table entries and the record of both.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: bottom-up rows, negative: top-down
    WORD biPlanes;
    WORD biBitCount;  // 1, 4, 8, 24 or 32
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;  // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// Raster operations of bit blits (the Parts use copy, and, or, not-copy and the pattern
// merge 0xFC008A; the others complete the set).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Mixing of pens and brushes with the pixels below (SetROP2).
inline constexpr INT R2_BLACK = 1;
inline constexpr INT R2_NOTMERGEPEN = 2;
inline constexpr INT R2_MASKNOTPEN = 3;
inline constexpr INT R2_NOTCOPYPEN = 4;
inline constexpr INT R2_MASKPENNOT = 5;
inline constexpr INT R2_NOT = 6;
inline constexpr INT R2_XORPEN = 7;
inline constexpr INT R2_NOTMASKPEN = 8;
inline constexpr INT R2_MASKPEN = 9;
inline constexpr INT R2_NOTXORPEN = 10;
inline constexpr INT R2_NOP = 11;
inline constexpr INT R2_MERGENOTPEN = 12;
inline constexpr INT R2_COPYPEN = 13;
inline constexpr INT R2_MERGEPENNOT = 14;
inline constexpr INT R2_MERGEPEN = 15;
inline constexpr INT R2_WHITE = 16;

// Background modes, polygon fill modes, stretch modes.
inline constexpr INT TRANSPARENT = 1;
inline constexpr INT OPAQUE = 2;
inline constexpr INT ALTERNATE = 1;
inline constexpr INT WINDING = 2;
inline constexpr INT BLACKONWHITE = 1;
inline constexpr INT WHITEONBLACK = 2;
inline constexpr INT COLORONCOLOR = 3;
inline constexpr INT HALFTONE = 4;

// Mapping modes.
inline constexpr INT MM_TEXT = 1;
inline constexpr INT MM_LOMETRIC = 2;
inline constexpr INT MM_HIMETRIC = 3;
inline constexpr INT MM_LOENGLISH = 4;
inline constexpr INT MM_HIENGLISH = 5;
inline constexpr INT MM_TWIPS = 6;
inline constexpr INT MM_ISOTROPIC = 7;
inline constexpr INT MM_ANISOTROPIC = 8;

// GetDeviceCaps indices and answers.
inline constexpr INT DRIVERVERSION = 0;
inline constexpr INT TECHNOLOGY = 2;
inline constexpr INT HORZSIZE = 4;  // millimetres
inline constexpr INT VERTSIZE = 6;
inline constexpr INT HORZRES = 8;  // pixels
inline constexpr INT VERTRES = 10;
inline constexpr INT BITSPIXEL = 12;
inline constexpr INT PLANES = 14;
inline constexpr INT NUMBRUSHES = 16;
inline constexpr INT NUMPENS = 18;
inline constexpr INT NUMFONTS = 22;
inline constexpr INT NUMCOLORS = 24;
inline constexpr INT CURVECAPS = 28;
inline constexpr INT LINECAPS = 30;
inline constexpr INT POLYGONALCAPS = 32;
inline constexpr INT TEXTCAPS = 34;
inline constexpr INT CLIPCAPS = 36;
inline constexpr INT RASTERCAPS = 38;
inline constexpr INT ASPECTX = 40;
inline constexpr INT ASPECTY = 42;
inline constexpr INT ASPECTXY = 44;
inline constexpr INT LOGPIXELSX = 88;
inline constexpr INT LOGPIXELSY = 90;
inline constexpr INT SIZEPALETTE = 104;
inline constexpr INT NUMRESERVED = 106;
inline constexpr INT COLORRES = 108;
inline constexpr INT PHYSICALWIDTH = 110;  // device units
inline constexpr INT PHYSICALHEIGHT = 111;
inline constexpr INT PHYSICALOFFSETX = 112;
inline constexpr INT PHYSICALOFFSETY = 113;
inline constexpr INT DT_PLOTTER = 0;
inline constexpr INT DT_RASDISPLAY = 1;
inline constexpr INT DT_RASPRINTER = 2;
inline constexpr INT DT_METAFILE = 5;
inline constexpr INT RC_BITBLT = 0x0001;
inline constexpr INT RC_BITMAP64 = 0x0008;
inline constexpr INT RC_DI_BITMAP = 0x0080;
inline constexpr INT RC_PALETTE = 0x0100;
inline constexpr INT RC_DIBTODEV = 0x0200;
inline constexpr INT RC_STRETCHBLT = 0x0800;
inline constexpr INT RC_STRETCHDIB = 0x2000;

inline constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

// --- Objects -------------------------------------------------------------------------

HPEN CreatePen(INT style, INT width, COLORREF color);  // width 0: one device pixel
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(INT hatch, COLORREF color);  // hatch in the DC's text colour on its background
HBRUSH CreatePatternBrush(HBITMAP bitmap);  // copies the bitmap; a monochrome one takes the DC's colours
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// Bitmaps: planes * bitsPerPixel of 1 makes a monochrome bitmap, anything else a colour one.
// bits: rows of 16-bit aligned bytes (1, 4, 8, 16, 24 or 32 bits a pixel), or null (black).
HBITMAP CreateBitmap(INT width, INT height, UINT planes, UINT bitsPerPixel, LPCVOID bits);
// A bitmap in the format of the DC's surface: colour, or monochrome for a memory DC that has
// only its first 1x1 monochrome bitmap.
HBITMAP CreateCompatibleBitmap(HDC dc, INT width, INT height);
// A 32-bit top-down bitmap (negative biHeight, DIB_RGB_COLORS) whose BGRX rows the caller
// reaches at *bits (rows of 4-byte pixels, stride 4 * width); DCs draw straight from it.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, LPVOID* bits, HANDLE section,
                         DWORD offset);
// A bitmap resource (RT_BITMAP: a DIB without its file header) of a module.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

HGDIOBJ GetStockObject(INT index);  // stock objects are never destroyed
BOOL DeleteObject(HGDIOBJ object);  // FALSE while it is selected into a DC; stock objects stay
DWORD GetObjectType(HGDIOBJ object);  // OBJ_*, 0 for an unknown handle
// The record of an object: LOGPEN, LOGBRUSH, LOGFONTA, BITMAP or the palette's entry count
// (a WORD). With a null buffer answers the size needed; else the bytes copied, 0 on failure.
INT GetObjectA(HGDIOBJ object, INT size, LPVOID buffer);

// --- Device contexts -----------------------------------------------------------------

// A memory DC compatible with dc (0: the screen) with a 1x1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory, surface or information DC; window DCs go back with ReleaseDC.
BOOL DeleteDC(HDC dc);
// Selects a pen, brush, font or bitmap (memory DCs only) and answers the one it replaces;
// a region is copied as the clip region and the answer is its type (NULLREGION..).
// 0 (HGDI_ERROR for a region) on failure; a bitmap selected into another DC fails.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
inline constexpr HGDIOBJ HGDI_ERROR = 0xFFFFFFFFu;
HGDIOBJ GetCurrentObject(HDC dc, UINT type);  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// The display is true-colour: nothing needs mapping; answers 0 entries changed.
UINT RealizePalette(HDC dc);

// Pushes the DC's state (objects, colours, modes, mapping, clip region, pen position);
// answers the new depth, or 0.
INT SaveDC(HDC dc);
// Pops to depth level (>0), or level states up (<0: -1 is the last pushed one).
BOOL RestoreDC(HDC dc, INT level);

COLORREF SetTextColor(HDC dc, COLORREF color);  // answers the old one
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
INT SetBkMode(HDC dc, INT mode);  // TRANSPARENT or OPAQUE
INT GetBkMode(HDC dc);
INT SetROP2(HDC dc, INT mode);  // R2_*
INT GetROP2(HDC dc);
INT SetPolyFillMode(HDC dc, INT mode);
INT GetPolyFillMode(HDC dc);
INT SetStretchBltMode(HDC dc, INT mode);
INT GetStretchBltMode(HDC dc);
BOOL SetBrushOrgEx(HDC dc, INT x, INT y, POINT* old);  // device units
BOOL GetBrushOrgEx(HDC dc, POINT* origin);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);  // the colour of the DC_BRUSH stock object
COLORREF SetDCPenColor(HDC dc, COLORREF color);

// Mapping: device = (logical - window origin) * viewport extent / window extent + viewport
// origin. MM_TEXT is one to one; the metric and English modes have y upward; MM_ISOTROPIC
// keeps one unit the same length both ways.
INT SetMapMode(HDC dc, INT mode);
INT GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, INT x, INT y, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
BOOL SetViewportOrgEx(HDC dc, INT x, INT y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetWindowOrgEx(HDC dc, INT dx, INT dy, POINT* old);
BOOL OffsetViewportOrgEx(HDC dc, INT dx, INT dy, POINT* old);
BOOL SetWindowExtEx(HDC dc, INT x, INT y, SIZE* old);  // only in the isotropic and anisotropic modes
BOOL GetWindowExtEx(HDC dc, SIZE* extent);
BOOL SetViewportExtEx(HDC dc, INT x, INT y, SIZE* old);
BOOL GetViewportExtEx(HDC dc, SIZE* extent);
BOOL LPtoDP(HDC dc, POINT* points, INT count);  // logical to device, in place, rounded
BOOL DPtoLP(HDC dc, POINT* points, INT count);

INT GetDeviceCaps(HDC dc, INT index);  // 0 for an unknown index

// --- Drawing (logical coordinates) ---------------------------------------------------

BOOL MoveToEx(HDC dc, INT x, INT y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
BOOL LineTo(HDC dc, INT x, INT y);  // with the pen, leaving out the end point
BOOL Polyline(HDC dc, const POINT* points, INT count);
BOOL PolylineTo(HDC dc, const POINT* points, INT count);  // from and moving the current position
BOOL Polygon(HDC dc, const POINT* points, INT count);  // filled with the brush, outlined with the pen
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, INT polygons);
BOOL Rectangle(HDC dc, INT left, INT top, INT right, INT bottom);  // right and bottom left out
BOOL RoundRect(HDC dc, INT left, INT top, INT right, INT bottom, INT width, INT height);
BOOL Ellipse(HDC dc, INT left, INT top, INT right, INT bottom);
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush);  // brush 1..31: system colour index + 1
BOOL FrameRect(HDC dc, const RECT* rect, HBRUSH brush);  // a one-unit frame with the brush
BOOL InvertRect(HDC dc, const RECT* rect);  // inverts the pixels (an involution)
BOOL DrawFocusRect(HDC dc, const RECT* rect);  // a dotted frame drawn by inversion
COLORREF SetPixel(HDC dc, INT x, INT y, COLORREF color);  // answers the colour set, or CLR_INVALID
COLORREF GetPixel(HDC dc, INT x, INT y);  // CLR_INVALID outside the clip or on a surface without pixels

// --- Bit blits -----------------------------------------------------------------------

// Copies from the source DC to the destination through a raster operation (a ternary
// function of pattern = the destination's brush, source and destination). Between colour and
// monochrome: a colour pixel equal to the source's background colour becomes white (1), the
// others black (0); a monochrome 0 becomes the destination's text colour and 1 its background
// colour. src may be 0 for an operation without source.
BOOL BitBlt(HDC dst, INT x, INT y, INT width, INT height, HDC src, INT srcX, INT srcY, DWORD rop);
BOOL StretchBlt(HDC dst, INT x, INT y, INT width, INT height, HDC src, INT srcX, INT srcY, INT srcWidth,
                INT srcHeight, DWORD rop);  // negative sizes mirror
BOOL PatBlt(HDC dc, INT x, INT y, INT width, INT height, DWORD rop);  // pattern and destination only
// DIB pixels onto a DC: StretchDIBits answers the lines drawn, 0 on failure.
INT StretchDIBits(HDC dc, INT x, INT y, INT width, INT height, INT srcX, INT srcY, INT srcWidth,
                  INT srcHeight, LPCVOID bits, const BITMAPINFO* info, UINT usage, DWORD rop);
INT SetDIBitsToDevice(HDC dc, INT x, INT y, DWORD width, DWORD height, INT srcX, INT srcY, UINT startScan,
                      UINT scanLines, LPCVOID bits, const BITMAPINFO* info, UINT usage);
// Reads lines of a bitmap (not selected into a DC) as 32- or 24-bit DIB rows; with null bits
// fills in the header's size fields. Answers the lines copied.
INT GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);

// --- The cairo surface behind a DC (for the graphics library and printing) -----------

// What a device tells through GetDeviceCaps; a DC made over a surface keeps a copy.
struct W32DeviceInfo {
    INT technology = DT_RASDISPLAY;
    INT horzRes = 0;  // printable width and height in device units
    INT vertRes = 0;
    INT horzSizeMm = 0;  // the same in millimetres
    INT vertSizeMm = 0;
    INT logPixelsX = 96;
    INT logPixelsY = 96;
    INT bitsPixel = 32;
    INT physicalWidth = 0;  // the whole page in device units (printers), else 0
    INT physicalHeight = 0;
    INT physicalOffsetX = 0;  // where the printable area starts on the page
    INT physicalOffsetY = 0;
};
// A DC that draws on a surface of the caller's (a PDF or PostScript page, a recording):
// one device unit is 1 / logPixels inch, mapped onto the surface's own units by
// surfaceUnitsPerDevice (72 / dpi for a PDF surface in points). The DC adds a reference to
// the surface; DeleteDC releases it. 0 for a null or failed surface.
HDC W32CreateSurfaceDC(cairo_surface_t* surface, double surfaceUnitsPerDevice, const W32DeviceInfo* info);
// The surface a DC draws on (the selected bitmap's for a memory DC), or null. Borrowed.
cairo_surface_t* W32DcSurface(HDC dc);
// The pixels of a bitmap as a cairo image surface (RGB24, one pixel a device unit). Borrowed;
// call cairo_surface_flush before and cairo_surface_mark_dirty after touching the data.
cairo_surface_t* W32BitmapSurface(HBITMAP bitmap);
// The DC's cairo context, ready for drawing in the DC's device units: (0, 0) is the DC's
// device origin, the clip is the DC's visible area intersected with its clip region. The
// caller may change the context freely between this call and W32DcCairoDone, which
// restores it and tells the window's display what may have changed. Null for an unknown DC.
cairo_t* W32DcCairo(HDC dc);
void W32DcCairoDone(HDC dc);

#include "platform/win32/w32region.h"
#include "platform/win32/w32text.h"

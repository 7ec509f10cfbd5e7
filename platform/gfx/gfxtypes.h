// The records, handles and constants that every family of the graphics and style library
// shares: rectangles, points and point lists, mapping records, 72-byte matrices, drawing
// modes and the fixed style values, colour values and the library's status codes.
#pragma once

#include <cstdint>

// Handles are small 32-bit values from tables; 0 is "none".
using WGLHDC = uint32_t;  // a device: screen, window, memory pixmap or printer
using WGLHCTX = uint32_t;  // a drawing context on a device
using WGLHRGN = uint32_t;  // a region
using WGLHLAYOUT = uint32_t;  // a text layout
using WGLHPIXMAP = uint32_t;  // an image
using WGLHMETAFILE = uint32_t;  // a picture (a recorded display list)
using WGLHDCDATA = uint32_t;  // the device data of a printer
using WSMHANDLE = uint32_t;  // a named-style pool
using WSMID = uint16_t;  // a named style of a pool

// A rectangle {x1, y1, x2, y2}: x2 and y2 lie just outside.
struct WGLRECT {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
};
// The same area as {x, y, width, height}.
struct WGLBBOX {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
struct WGLPOINT {
    int32_t x;
    int32_t y;
};
// A point list as the drawing calls take it: a count, then the points.
struct WGLPOINTLIST {
    int32_t count;
    WGLPOINT points[1];
};
// Bytes a point list of n points takes.
inline constexpr uint32_t WGLPointListSize(int32_t n)
{
    return static_cast<uint32_t>(sizeof(int32_t) + sizeof(WGLPOINT) * static_cast<uint32_t>(n < 1 ? 1 : n));
}

// A context's mapping: logical = (device - device origin) * logical extent / device extent
// + logical origin, per axis. An extent of 0 in WGLSetMapping keeps the current one.
struct WGLMAPPING {
    int32_t logOrgX;
    int32_t logOrgY;
    int32_t logExtX;
    int32_t logExtY;
    int32_t devOrgX;
    int32_t devOrgY;
    int32_t devExtX;
    int32_t devExtY;
};

// A 2-D affine matrix of doubles, row vectors: (x, y, 1) * m. 72 bytes as stored.
struct WGLMATRIX {
    double m[3][3];
};
static_assert(sizeof(WGLMATRIX) == 72);

// Device types (WGLCreateDC, WGLGetType). The bits 0x900 mark a device with a native
// Win32 device context; 258 and 513 measure and draw for paper.
inline constexpr uint32_t WGL_DEV_SCREEN = 0x101;  // the screen or a window
inline constexpr uint32_t WGL_DEV_PRINTWINDOW = 0x102;  // a window that shows paper
inline constexpr uint32_t WGL_DEV_PRINTER = 0x201;  // a printer's device data
inline constexpr uint32_t WGL_DEV_PRINTING = 0x402;  // a page being printed
inline constexpr uint32_t WGL_DEV_MEMORY = 0x802;  // an off-screen pixmap
inline constexpr uint32_t WGL_DEV_NATIVE = 0x900;

// Drawing modes of WGLRect, WGLLine and the polygon calls.
inline constexpr uint32_t WGL_EDGE = 0x0001;  // outline (also when neither bit is given)
inline constexpr uint32_t WGL_FILL = 0x0002;
inline constexpr uint32_t WGL_HAIRLINE = 0x0008;  // one device pixel wide, whatever the style
inline constexpr uint32_t WGL_DOTTED = 0x0080;  // a dotted outline (feedback ghosts)
inline constexpr uint32_t WGL_SIDE_LEFT = 0x0100;  // the side moves in by one device pixel
inline constexpr uint32_t WGL_SIDE_TOP = 0x0200;
inline constexpr uint32_t WGL_SIDE_RIGHT = 0x0400;
inline constexpr uint32_t WGL_SIDE_BOTTOM = 0x0800;
inline constexpr uint32_t WGL_SIDES = 0x0F00;
inline constexpr uint32_t WGL_XOR = 0x1000;  // outlines invert what lies under them
inline constexpr uint32_t WGL_INVERT = 0x2000;  // everything drawn inverts what lies under it

// Fixed style values accepted wherever a drawing call takes a style.
inline constexpr uint32_t WGL_STYLE_OUTLINE_DARK = 0x1000;  // 4096: a dark one-pixel outline
inline constexpr uint32_t WGL_STYLE_OUTLINE_LIGHT = 0x1001;  // 4097: a light one-pixel outline
inline constexpr uint32_t WGL_STYLE_BACKGROUND = 0x2000;  // 8192: the window background
inline constexpr uint32_t WGL_STYLE_FACE = 0x2001;  // 8193: the button face
inline constexpr uint32_t WGL_STYLE_DARK_FILL = 0x2002;  // 8194: a dark fill
inline constexpr uint32_t WGL_STYLE_TEXT = 0xFFFC;  // the text style last selected
inline constexpr uint32_t WGL_STYLE_CURRENT = 0xFFFD;  // the style last selected, as it stands
inline constexpr uint32_t WGL_STYLE_SELECTED = 0xFFFB;  // the style last selected with the fill and
    // edge settings made since

// Colour values: below 256 an index of the library's palette, 0x02bbggrr a colour itself.
inline constexpr uint32_t WGL_PALETTE_SIZE = 246;  // indices beyond it draw black
inline constexpr uint32_t WGL_COLOR_AUTO = 239;  // the automatic colour (text or window)
inline constexpr uint32_t WGL_COLOR_FACE = 240;  // the six system colours
inline constexpr uint32_t WGL_COLOR_HIGHLIGHT = 241;
inline constexpr uint32_t WGL_COLOR_SHADOW = 242;
inline constexpr uint32_t WGL_COLOR_BUTTONTEXT = 243;
inline constexpr uint32_t WGL_COLOR_WINDOW = 244;
inline constexpr uint32_t WGL_COLOR_WINDOWTEXT = 245;
inline constexpr uint32_t WGL_COLOR_RGB = 0x02000000;

// Status codes of the calls that answer one, X(name, value).
#define WGL_STATUSES(X) \
    X(kWglOk, 0) /* success */ \
    X(kWglBadHandle, 0x8C01) /* an unknown or closed handle */ \
    X(kWglBadArgument, 0x8C02) /* a null record, a count or mode out of range */ \
    X(kWglNoMemory, 0x8C03) /* a surface or table could not be made */ \
    X(kWglBadData, 0x8C04) /* saved bytes that are not a style pool or picture of ours */ \
    X(kWglBadVersion, 0x8C05) /* saved bytes of a later version */ \
    X(kWglReadFailed, 0x8C06) /* the reader callback could not give the bytes asked */ \
    X(kWglWriteFailed, 0x8C07) /* the writer callback refused a block */ \
    X(kWglNotFound, 0x8C08) /* no such resource, file or clipboard format */

enum WglStatus : uint32_t {
#define WGL_STATUS_ENUM(name, value) name = value,
    WGL_STATUSES(WGL_STATUS_ENUM)
#undef WGL_STATUS_ENUM
};

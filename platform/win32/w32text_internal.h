// Realised fonts and text runs: what a logical font becomes at a device size under the text
// backend, and the measuring and drawing of code points with it.
#pragma once

#include "platform/win32/w32gdi_internal.h"

#include <pango/pangocairo.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// A character's glyph: the font that has it (null: none has it), its index and its advance
// in device pixels.
struct W32Glyph {
    PangoFont* font = nullptr;
    unsigned index = 0;
    LONG advance = 0;
};

// A logical font at one device size.
struct W32RealFont {
    ~W32RealFont();
    uint64_t serial = 0;  // tells realised fonts apart for as long as the process runs
    bool fixed = false;  // the fixed-metric backend
    LONG em = 0;  // device pixels
    LONG cellWidth = 0;  // fixed: every character's advance
    LONG ascent = 0;
    LONG descent = 0;
    LONG internalLeading = 0;
    LONG aveWidth = 0;
    LONG maxWidth = 0;
    LONG weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
    BYTE family = FF_DONTCARE;
    BYTE charSet = ANSI_CHARSET;
    double xScale = 1.0;  // horizontal stretch of the glyphs (an asked-for width; fixed cells)
    double escapement = 0;  // radians, counter-clockwise
    std::string face;
    PangoFontset* fontset = nullptr;
    PangoFont* primary = nullptr;
    std::unordered_map<char32_t, W32Glyph> glyphs;  // under W32TextLock
    // Cairo fonts of the glyph fonts, stretched by xScale, for a surface scale (under the lock).
    std::vector<std::pair<std::pair<PangoFont*, double>, cairo_scaled_font_t*>> scaledFonts;

    // The glyph of a code point (under W32TextLock).
    const W32Glyph& Glyph(char32_t cp);
    // The cairo font that draws a glyph font's glyphs on a surface of a scale (under the lock).
    cairo_scaled_font_t* ScaledFont(PangoFont* font, double surfaceScale);
};

// Pango and the code-page library are not for concurrent use: text work holds this lock.
std::mutex& W32TextLock();

// The realised font of a DC's current font at its mapping.
std::shared_ptr<W32RealFont> W32RealFontOf(W32Dc& dc);

// A text decoded into code points, with the index of the first byte (A) or unit (W) of each.
struct W32Chars {
    std::vector<char32_t> cps;
    std::vector<int> unitOf;
    int units = 0;
};
void W32DecodeA(LPCSTR text, int count, W32Chars* out);
void W32DecodeW(const char16_t* text, int count, W32Chars* out);

// Device advances of each character (with the DC's character extra).
std::vector<LONG> W32Advances(const W32Dc& dc, W32RealFont& font, const W32Chars& chars);
// Draws characters with their left edge at x and their baseline at y (device units), each
// at the position that the advances give, in a colour; clip: device rectangle or null.
void W32DrawGlyphs(W32Dc& dc, W32RealFont& font, const W32Chars& chars, const std::vector<LONG>& advances,
                   LONG x, LONG y, COLORREF color, const RECT* clip);

// The text output and measuring of A and W texts, on decoded characters (logical units).
BOOL W32TextOut(HDC dc, INT x, INT y, UINT options, const RECT* rect, const W32Chars& chars,
                const INT* widths);
bool W32TextExtent(HDC dc, const W32Chars& chars, INT maxExtent, INT* fit, INT* extents, SIZE* size);
INT W32DrawText(HDC dc, const W32Chars& chars, LPRECT rect, UINT format);

// Text in named styles: drawing at points, in zones and rectangles, measuring, metrics and
// font lists.
#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/wsm_internal.h"

#include <algorithm>
#include <cstring>

// Draws and measures text in named styles on Win32 device contexts. Exported calls first turn the
// handle into a context and give up early when it is unknown. Drawing then goes through a GfxPaint
// for the device context and a GfxTextScope, which selects the style's font and colour and puts
// the old state back when it ends. Measuring selects the font into a measuring device context, or
// the native one for raw extents, and scales the pixel results back to logical units, rounding
// last.
GfxMeasurer::GfxMeasurer(const GfxContext& c, uint32_t style, bool raw)
{
    dc_ = raw ? (GfxNativeDc(c) ? GfxNativeDc(c) : GfxMeasureDc(c)) : GfxMeasureDc(c);
    old_ = SelectObject(dc_, GfxFont(c, style, !raw));
    GetTextMetricsA(dc_, &tm_);
    // Factors from pixels to logical units. At a raw scale of 2 the factor is 0.5, so 48 device
    // pixels become 24 units.
    lx_ = raw ? 1.0 / GfxScaleX(c) : GfxMeasureToLogicalX(c);
    ly_ = raw ? 1.0 / GfxScaleY(c) : GfxMeasureToLogicalY(c);
    height_ = GfxRound(tm_.tmHeight * ly_);
    ascent_ = GfxRound(tm_.tmAscent * ly_);
}

GfxMeasurer::~GfxMeasurer() { SelectObject(dc_, old_); }

// Each value is rounded by itself, so ascent and descent need not add up to height. At a factor of
// 0.32, 40 and 11 pixels give 13 and 4, while their sum of 51 gives 16. The weight is no length
// and stays unscaled.
WGLTEXTMETRICS GfxMeasurer::LogicalMetrics() const
{
    return {GfxRound(tm_.tmHeight * ly_),          GfxRound(tm_.tmAscent * ly_),
            GfxRound(tm_.tmDescent * ly_),         GfxRound(tm_.tmInternalLeading * ly_),
            GfxRound(tm_.tmExternalLeading * ly_), GfxRound(tm_.tmAveCharWidth * lx_),
            GfxRound(tm_.tmMaxCharWidth * lx_),    tm_.tmWeight};
}

// The whole run is measured before scaling, so rounding errors don't add up per character. A
// length of 0 or less answers 0; -1 has no special meaning here, so callers resolve it first.
int32_t GfxMeasurer::Width(const char* text, int32_t length) const
{
    SIZE sz{0, 0};
    if (length > 0) GetTextExtentPoint32A(dc_, text, length, &sz);
    return GfxRound(sz.cx * lx_);
}

GfxTextScope::GfxTextScope(const GfxContext& c, HDC dc, uint32_t style, int64_t color) : dc_(dc)
{
    const WsmValues& v = GfxStyleValues(c, style == WGL_STYLE_TEXT ? c.textStyle : style);
    old_ = SelectObject(dc, GfxFont(c, style, false));
    // A negative colour means the style's own. The 64-bit parameter leaves room for every 32-bit
    // colour value beside that mark.
    uint32_t value = color >= 0 ? static_cast<uint32_t>(color) : static_cast<uint32_t>(v.v[kWsmTextColor]);
    oldColor_ = SetTextColor(dc, c.drawMode == 1 ? 0 : GfxColor(value, true));
    // Callers work out the top left corner themselves, so an alignment left on the device context
    // would shift the text.
    oldAlign_ = SetTextAlign(dc, TA_LEFT | TA_TOP);
    align = v.v[kWsmAlign];
    valign = v.v[kWsmVAlign];
    wrap = v.v[kWsmWrap] == 1;
}

// Callers declare the scope after their GfxPaint, so it is destroyed first, while the device
// context is still in use by the paint.
GfxTextScope::~GfxTextScope()
{
    SetTextAlign(dc_, oldAlign_);
    SetTextColor(dc_, oldColor_);
    SelectObject(dc_, old_);
}

namespace {

// Null text counts as empty even when a positive length comes with it.
int32_t Length(const char* text, int32_t length)
{
    if (!text) return 0;
    return length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
}

// DrawText honours middle and bottom only for single lines, so wrapped text starts at the top. A
// baseline alignment (1) also falls back to the top. DT_NOPREFIX keeps ampersands as plain
// characters.
UINT Format(int32_t align, int32_t valign, bool wrap)
{
    UINT f = DT_NOPREFIX;
    f |= align == 2 ? DT_RIGHT : align == 3 ? DT_CENTER : DT_LEFT;
    if (wrap) return f | DT_WORDBREAK;
    return f | DT_SINGLELINE | (valign == 2 ? DT_VCENTER : valign == 4 ? DT_BOTTOM : DT_TOP);
}

uint32_t Extent(WGLHCTX ctx, const char* text, int32_t length, uint32_t style, int32_t* width,
                int32_t* height, bool raw)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    GfxMeasurer m(*c, style, raw);
    if (width) *width = m.Width(text ? text : "", Length(text, length));
    // The height is the font's, so empty text has width 0 but a full line's height.
    if (height) *height = m.Height();
    return kWglOk;
}

}  // namespace

uint32_t WGLTextAt(WGLHCTX ctx, int32_t x, int32_t y, const char* text, int32_t length, uint32_t align,
                   uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    int32_t n = Length(text, length);
    if (n == 0) return kWglOk;
    GfxPaint paint(*c);
    if (!paint.Ok()) return kWglOk;
    HDC dc = paint.Dc();
    GfxTextScope scope(*c, dc, style);
    // An align of 0x23 splits into 3 across (centre) and 2 down (middle).
    int32_t h = align ? static_cast<int32_t>(align & 0xF) : scope.align;
    // A style aligned to the bottom is drawn from the top here; only an explicit 4 in align puts
    // the text above the point.
    int32_t v = align ? static_cast<int32_t>((align >> 4) & 0xF) : scope.valign == 4 ? 0 : scope.valign;
    SIZE sz{0, 0};
    GetTextExtentPoint32A(dc, text, n, &sz);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    GfxPointD p = GfxToDevice(*c, x, y);
    // For a point at device x 100 and a text 30 pixels wide, right alignment starts at 70 and
    // centring at 85.
    double px = h == 2 ? p.x - sz.cx : h == 3 ? p.x - sz.cx / 2.0 : p.x;
    double py = v == 1   ? p.y - tm.tmAscent
                : v == 2 ? p.y - tm.tmHeight / 2.0
                : v == 4 ? p.y - tm.tmHeight
                         : p.y;
    TextOutA(dc, GfxRound(px), GfxRound(py), text, n);
    return kWglOk;
}

// The point is the run's top left corner whatever the style's alignment, and length must be a real
// count: 0 or less draws nothing.
void GfxDrawRun(GfxContext& c, int32_t x, int32_t y, const char* text, int32_t length, uint32_t style,
                int64_t color)
{
    GfxPaint paint(c);
    if (!paint.Ok() || length <= 0) return;
    GfxTextScope scope(c, paint.Dc(), style, color);
    GfxPointD p = GfxToDevice(c, x, y);
    TextOutA(paint.Dc(), GfxRound(p.x), GfxRound(p.y), text, length);
}

uint32_t WGLFastTextAt(WGLHCTX ctx, int32_t x, int32_t y, const char* text, int32_t length)
{
    return WGLTextAt(ctx, x, y, text, length, 0, WGL_STYLE_TEXT);
}

uint32_t WGLTextZone(WGLHCTX ctx, const char* text, int32_t length, const WGLRECT* box, int32_t dx,
                     int32_t dy, uint32_t mode, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!box) return kWglBadArgument;
    int32_t n = Length(text, length);
    if (n == 0) return kWglOk;
    GfxPaint paint(*c);
    if (!paint.Ok()) return kWglOk;
    HDC dc = paint.Dc();
    GfxTextScope scope(*c, dc, style);
    // The shift is added in logical units before mapping, so it scales with the box.
    WGLRECT moved{box->x1 + dx, box->y1 + dy, box->x2 + dx, box->y2 + dy};
    WGLRECT r = GfxRectToDevice(*c, moved);
    RECT rr{r.x1, r.y1, r.x2, r.y2};
    UINT f = Format(scope.align, scope.valign, scope.wrap || (mode & 0x10));
    if (!(mode & 4)) f |= DT_NOCLIP;
    DrawTextA(dc, text, n, &rr, f);
    return kWglOk;
}

int32_t WGLDrawText(WGLHCTX ctx, const char* text, int32_t length, WGLRECT* rect, uint32_t format,
                    uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c || !rect) return 0;
    int32_t n = Length(text, length);
    WGLRECT r = GfxRectToDevice(*c, *rect);
    RECT rr{r.x1, r.y1, r.x2, r.y2};
    int32_t h = 0;
    if (format & DT_CALCRECT) {
        HDC dc = GfxMeasureDc(*c);
        HGDIOBJ old = SelectObject(dc, GfxFont(*c, style, true));
        h = GfxRound(DrawTextA(dc, text ? text : "", n, &rr, format) * GfxMeasureToLogicalY(*c));
        SelectObject(dc, old);
    } else {
        GfxPaint paint(*c);
        if (!paint.Ok()) return 0;
        GfxTextScope scope(*c, paint.Dc(), style);
        h = GfxRound(DrawTextA(paint.Dc(), text ? text : "", n, &rr, format) / GfxScaleY(*c));
    }
    // Only the bottom edge is written back, also for DT_CALCRECT, where the width DrawText finds
    // stays in the local copy.
    rect->y2 = rect->y1 + h;
    return h;
}

uint32_t WGLGetTextExtentPoint(WGLHCTX ctx, const char* text, int32_t length, uint32_t style, int32_t* width,
                               int32_t* height)
{
    return Extent(ctx, text, length, style, width, height, false);
}

uint32_t WGLGetRawTextExtentPoint(WGLHCTX ctx, const char* text, int32_t length, uint32_t style,
                                  int32_t* width, int32_t* height)
{
    return Extent(ctx, text, length, style, width, height, true);
}

uint32_t WGLGetTextDimensions(WGLHCTX ctx, const char* text, int32_t length, int32_t maxWidth, int32_t* width,
                              int32_t* height, int32_t* lineHeight)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    int32_t n = Length(text, length);
    HDC dc = GfxMeasureDc(*c);
    HGDIOBJ old = SelectObject(dc, GfxFont(*c, WGL_STYLE_TEXT, true));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    double lx = GfxMeasureToLogicalX(*c), ly = GfxMeasureToLogicalY(*c);
    bool wrap = GfxStyleValues(*c, c->textStyle).v[kWsmWrap] == 1 && maxWidth > 0;
    int32_t w = 0, h = 0;
    uint32_t lines = 0;
    if (n > 0) {
        // DrawText wraps in measuring pixels, so the limit is converted: 64 units at 0.32 are 200
        // pixels. The floor of 1 keeps a tiny limit from becoming an empty width.
        RECT rr{0, 0, wrap ? std::max(1, GfxRound(maxWidth / lx)) : 0x3FFFFFFF, 0};
        h = DrawTextA(dc, text, n, &rr,
                      DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : 0));
        w = rr.right - rr.left;
        // Rounds up to whole lines: 32 pixels at 16 a line give 47 / 16 = 2.
        lines = tm.tmHeight > 0 ? static_cast<uint32_t>((h + tm.tmHeight - 1) / tm.tmHeight) : 1;
    } else {
        h = tm.tmHeight;
    }
    SelectObject(dc, old);
    if (width) *width = GfxRound(w * lx);
    if (height) *height = GfxRound(h * ly);
    if (lineHeight) *lineHeight = GfxRound(tm.tmHeight * ly);
    return lines;
}

uint32_t WGLGetTextMetrics(WGLHCTX ctx, uint32_t style, WGLTEXTMETRICS* m)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!m) return kWglBadArgument;
    *m = GfxMeasurer(*c, style).LogicalMetrics();
    return kWglOk;
}

HFONT WGLGetFontHandle(WGLHCTX ctx, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    LOGFONTA lf{};
    if (!GetObjectA(GfxFont(*c, style, false), sizeof lf, &lf)) return 0;
    // The caller deletes what it gets, so it receives a new font built from the description, not
    // the handle GfxFont answered.
    return CreateFontIndirectA(&lf);
}

int32_t WGLGetFontList(WGLHCTX ctx, char* names, int32_t max)
{
    if (!GfxContexts().Get(ctx)) return 0;
    int32_t count = 0, used = 0;
    for (const std::string& n : GfxFontFamilies()) {
        int32_t need = static_cast<int32_t>(n.size()) + 1;
        // The extra byte is kept for the empty name that ends the list. With max 12, a first name
        // of 5 letters takes 6 bytes, and a second would need 6 + 6 + 1 = 13, so the list stops at
        // one.
        if (!names || used + need + 1 > max) break;
        std::memcpy(names + used, n.c_str(), static_cast<size_t>(need));
        used += need;
        ++count;
    }
    if (names && used < max) names[used] = 0;
    return count;
}

int32_t WGLGetFontSizeList(WGLHCTX ctx, const char*, int32_t* sizes, int32_t max)
{
    if (!GfxContexts().Get(ctx) || !sizes) return 0;
    // Every face is scalable: the sizes a user is offered.
    static const int32_t standard[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    // A max of 2 gives 6 and 7; a negative max is raised to 0 below before it is used as a count.
    int32_t n = std::min<int32_t>(max, static_cast<int32_t>(std::size(standard)));
    std::copy_n(standard, std::max(0, n), sizes);
    return std::max(0, n);
}

// Styles on contexts: resolving style ids and fixed values into pens, fills and fonts, the
// selected style and the settings made on top of it, and the fonts of text styles.
#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/wsm_internal.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <set>
#include <unordered_map>

// Turns numbered styles into the colours, widths, patterns and fonts that drawing uses. Values
// come from the context's style pool; GfxResolve converts them, and WGLSetStyle keeps the result
// in the context as the selected style. The single setters then change that resolved copy and
// leave the pool alone, so the next WGLSetStyle with a real style discards their changes. Fonts
// are built from the style values directly and shared through a cache.
const WsmValues& GfxStyleValues(const GfxContext& c, uint32_t style)
{
    // The empty pool stands in when the context's pool is not found; it is static because a
    // reference into it may be returned.
    static const WsmPool none;
    auto pool = WsmGetPool(c.styles);
    return WsmLookup(pool ? *pool : none, static_cast<WSMID>(style));
}

GfxResolvedStyle GfxResolve(GfxContext& c, uint32_t style)
{
    // These two ids mean the style as it now stands, including what the setters changed.
    if (style == WGL_STYLE_SELECTED || style == WGL_STYLE_CURRENT) return c.selected;
    const WsmValues& v = GfxStyleValues(c, style == WGL_STYLE_TEXT ? c.textStyle : style);
    GfxResolvedStyle r;
    r.edge = GfxColor(static_cast<uint32_t>(v.v[kWsmLineColor]), true);
    int32_t w = v.v[kWsmLineWidth];
    // Line kind 1 gets width 0. Otherwise the width less one is scaled, with one pixel as the
    // least: width 5 at scale 2 gives 8.
    r.edgeWidth = v.v[kWsmLineKind] == 1 ? 0 : std::max(1, GfxRound((w > 1 ? w - 1 : 1) * GfxScaleX(c)));
    // Widths up to 1 stay one pixel at any zoom; at scale 3 the line above would have made them 3.
    if (w <= 1 && v.v[kWsmLineKind] != 1) r.edgeWidth = 1;
    r.dash = v.v[kWsmLineDash];
    r.pattern = v.v[kWsmFillPattern];
    r.fillFg = GfxColor(static_cast<uint32_t>(v.v[kWsmFillColor]), false);
    r.fillBg = GfxColor(static_cast<uint32_t>(v.v[kWsmFillBack]), false);
    return r;
}

uint32_t WGLSetStyle(WGLHCTX ctx, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    uint32_t old = c->style;
    // Selecting the selected or current style changes nothing, and the old id is still returned.
    if (style != WGL_STYLE_SELECTED && style != WGL_STYLE_CURRENT) {
        c->style = static_cast<WSMID>(style);
        c->selected = GfxResolve(*c, style);
        // UINT32_MAX marks that no background was set by hand, so WGLGetFillBGColor goes back to
        // the style's value.
        c->fillBgValue = UINT32_MAX;
    }
    return old;
}

uint32_t WGLSetTextStyle(WGLHCTX ctx, uint32_t style)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    uint32_t old = c->textStyle;
    // WGL_STYLE_TEXT is ignored, because the text style would then refer to itself.
    if (style != WGL_STYLE_TEXT) c->textStyle = static_cast<WSMID>(style);
    return old;
}

namespace {

// Runs f on the context and passes its result on. The setters use std::exchange to answer the
// previous value; 0 also stands for an unknown context.
template <typename F>
uint32_t Change(WGLHCTX ctx, F f)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    return f(*c);
}

}  // namespace

uint32_t WGLSetFillPattern(WGLHCTX ctx, uint32_t pattern)
{
    return Change(
        ctx, [&](GfxContext& c) { return std::exchange(c.selected.pattern, static_cast<int32_t>(pattern)); });
}

uint32_t WGLSetFillFGColor(WGLHCTX ctx, uint32_t color)
{
    return Change(ctx,
                  [&](GfxContext& c) { return std::exchange(c.selected.fillFg, GfxColor(color, false)); });
}

uint32_t WGLSetFillBGColor(WGLHCTX ctx, uint32_t color)
{
    return Change(ctx, [&](GfxContext& c) {
        // The colour is kept as the caller gave it, beside the converted one, so that it can be
        // read back unchanged.
        c.fillBgValue = color;
        return std::exchange(c.selected.fillBg, GfxColor(color, false));
    });
}

uint32_t WGLGetFillBGColor(WGLHCTX ctx)
{
    return Change(ctx, [&](GfxContext& c) {
        if (c.fillBgValue != UINT32_MAX) return c.fillBgValue;
        return static_cast<uint32_t>(GfxStyleValues(c, c.style).v[kWsmFillBack]);
    });
}

uint32_t WGLSetEdgeFGColor(WGLHCTX ctx, uint32_t color)
{
    return Change(ctx, [&](GfxContext& c) { return std::exchange(c.selected.edge, GfxColor(color, true)); });
}

uint32_t WGLSetEdgeWidth(WGLHCTX ctx, int32_t width)
{
    // The width is stored unscaled, in the device pixels that GfxResolve also produces; negative
    // widths become 0.
    return Change(ctx, [&](GfxContext& c) {
        return static_cast<uint32_t>(std::exchange(c.selected.edgeWidth, std::max(0, width)));
    });
}

uint32_t WGLSetEdgeDashedStyle(WGLHCTX ctx, uint32_t pattern)
{
    return Change(ctx, [&](GfxContext& c) {
        return static_cast<uint32_t>(std::exchange(c.selected.dash, static_cast<int32_t>(pattern)));
    });
}

uint32_t WGLSetBrushOrigin(WGLHCTX ctx, int32_t x, int32_t y)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    c->brushX = x;
    c->brushY = y;
    return kWglOk;
}

namespace {

// Pixels per inch of the measuring DC, kept for the DC last seen.
void MeasureDpi(const GfxContext& c, double* x, double* y)
{
    HDC dc = GfxMeasureDc(c);
    // The device is asked again only when the measuring DC changes.
    if (dc != c.measureDpiDc) {
        c.measureDpiDc = dc;
        c.measureDpiX = GetDeviceCaps(dc, LOGPIXELSX);
        c.measureDpiY = GetDeviceCaps(dc, LOGPIXELSY);
    }
    *x = c.measureDpiX;
    *y = c.measureDpiY;
}

}  // namespace

double GfxMeasureToLogicalX(const GfxContext& c)
{
    double dx, dy, mx, my;
    GfxDeviceDpi(c, &dx, &dy);
    MeasureDpi(c, &mx, &my);
    // Converts measured pixels to device pixels by the ratio of resolutions, then to logical units
    // by the scale: 600 dpi over 96 dpi at scale 2 gives 6.25 / 2 = 3.125. An unknown measuring
    // resolution counts as equal.
    return (mx > 0 ? dx / mx : 1.0) / GfxScaleX(c);
}

double GfxMeasureToLogicalY(const GfxContext& c)
{
    double dx, dy, mx, my;
    GfxDeviceDpi(c, &dx, &dy);
    MeasureDpi(c, &mx, &my);
    return (my > 0 ? dy / my : 1.0) / GfxScaleY(c);
}

// The font belongs to the cache below: callers must not delete it, and it lasts only until a later
// call empties the full cache.
HFONT GfxFont(const GfxContext& c, uint32_t style, bool measuring)
{
    const WsmValues& v = GfxStyleValues(c, style == WGL_STYLE_TEXT ? c.textStyle : style);
    HDC dc = measuring ? GfxMeasureDc(c) : GfxNativeDc(c);
    double dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dpi <= 0) dpi = 96;
    // Sizes are in device pixels of the DC, so the zoom goes in: the global scale and what
    // the mapping's extents zoom beyond the map mode's own ratio.
    double deviceX, deviceY;
    GfxDeviceDpi(c, &deviceX, &deviceY);
    // In map mode 1 a unit is 1/1440 inch, so 96 dpi naturally gives 96 / 1440 pixels per unit.
    // Dividing by it leaves only the real zoom: with extents of 96 to 1440 and scaleY 131072, that
    // is 2.
    double natural = c.mapMode == 1 ? deviceY / 1440.0 : 1.0;
    double zoom = c.scaleY / 65536.0 * (static_cast<double>(c.map.devExtY) / c.map.logExtY) / natural;
    double points = v.v[kWsmSize] / 26.56;
    // A size of 266 is about 10 points, which at 96 dpi is 13 pixels, or 27 at zoom 2. The minimum
    // of 1 avoids height 0, which GDI takes as a default size.
    LONG em = std::max<LONG>(1, GfxRound(points * dpi / 72.0 * zoom));
    int32_t bits = v.v[kWsmFontStyle];
    LOGFONTA lf{};
    // A negative height asks for the em size; a positive one would mean the whole character cell.
    lf.lfHeight = -em;
    lf.lfWeight = (bits & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (bits & 2) ? 1 : 0;
    lf.lfUnderline = (bits & 4) ? 1 : 0;
    lf.lfStrikeOut = (bits & 8) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Turned text: 1 reads upwards, 2 downwards.
    int32_t turn = v.v[kWsmOrientation];
    // Angles are in tenths of a degree, counterclockwise.
    lf.lfEscapement = lf.lfOrientation = turn == 1 ? 900 : turn == 2 ? 2700 : 0;
    // One byte is left over for the terminating zero already in the cleared structure.
    size_t n = std::min<size_t>(v.face.size(), LF_FACESIZE - 1);
    std::copy_n(v.face.data(), n, lf.lfFaceName);
    // The structure's raw bytes are the key, which works because it was zeroed first, including
    // the unused end of the face name.
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    static std::unordered_map<std::string, HFONT> fonts;
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    // The whole cache is dropped at 512 fonts, which bounds the GDI handles in use.
    if (fonts.size() >= 512) {
        for (auto& [k, f] : fonts) DeleteObject(f);
        fonts.clear();
    }
    HFONT f = CreateFontIndirectA(&lf);
    fonts.emplace(std::move(key), f);
    return f;
}

std::vector<std::string> GfxFontFamilies()
{
    // The set sorts the names and drops repeats, as several fonts can share a family.
    std::set<std::string> names{"Arial"};  // what styles name by default always resolves
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // The string belongs to the font set; it is copied into names before the set is destroyed.
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            names.insert(reinterpret_cast<const char*>(family));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return {names.begin(), names.end()};
}

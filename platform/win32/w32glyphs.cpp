// Glyph runs: the advances of characters, and drawing them. Runs drawn upright on colour
// image surfaces are kept as coverage masks, so a text drawn again is one blend; the others
// go through cairo.
#include "platform/win32/w32blend_internal.h"
#include "platform/win32/w32text_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t kMaskLimit = 8192;

// A glyph of a run: which font, which glyph, where on the pen line (device units).
struct Placed {
    PangoFont* font;
    unsigned index;
    LONG pen;
};

// A run's coverage at a surface scale: an A8 image whose pixel (0, 0) lies at (left, top)
// device units from the run's origin on the baseline; ink is where it has coverage (device
// units of the same origin, empty for a run without ink).
struct Mask {
    cairo_surface_t* coverage = nullptr;
    LONG left = 0;
    LONG top = 0;
    RECT ink{};
    ~Mask()
    {
        if (coverage) cairo_surface_destroy(coverage);
    }
};

// Masks by realised font, scale and placed glyphs (under the text lock).
std::unordered_map<std::string, std::unique_ptr<Mask>>& Masks()
{
    static std::unordered_map<std::string, std::unique_ptr<Mask>> masks;
    return masks;
}

// The glyphs of a run, into a buffer kept under the text lock, so that a text drawn again
// allocates nothing.
const std::vector<Placed>& Place(W32RealFont& font, const W32Chars& chars, const std::vector<LONG>& advances)
{
    static std::vector<Placed> out;
    out.clear();
    LONG pen = 0;
    for (size_t i = 0; i < chars.cps.size(); ++i) {
        const W32Glyph& g = font.Glyph(chars.cps[i]);
        if (chars.cps[i] >= 0x20 && g.font) out.push_back(Placed{g.font, g.index, pen});
        pen += advances[i];
    }
    return out;
}

// Shows placed glyphs at the current point of a cairo context, font by font.
void Show(cairo_t* cr, W32RealFont& font, const std::vector<Placed>& glyphs, double scale)
{
    std::vector<cairo_glyph_t> run;
    PangoFont* runFont = nullptr;
    auto flush = [&] {
        if (run.empty()) return;
        if (cairo_scaled_font_t* scaled = font.ScaledFont(runFont, scale)) {
            cairo_set_scaled_font(cr, scaled);
            cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
        }
        run.clear();
    };
    for (const Placed& p : glyphs) {
        if (p.font != runFont) {
            flush();
            runFont = p.font;
        }
        run.push_back(cairo_glyph_t{p.index, static_cast<double>(p.pen), 0});
    }
    flush();
}

const Mask& MaskOf(W32RealFont& font, const std::vector<Placed>& glyphs, LONG width, int scale)
{
    static std::string key;  // under the text lock
    key.assign(reinterpret_cast<const char*>(&font.serial), sizeof font.serial);
    key.append(reinterpret_cast<const char*>(&scale), sizeof scale);
    key.append(reinterpret_cast<const char*>(glyphs.data()), glyphs.size() * sizeof(Placed));
    auto& masks = Masks();
    auto it = masks.find(key);
    if (it != masks.end()) return *it->second;
    if (masks.size() >= kMaskLimit) masks.clear();
    // Room around the advances for glyphs that reach past them.
    LONG reach = font.em / 2 + 1;
    auto m = std::make_unique<Mask>();
    m->left = -reach;
    m->top = -font.ascent - reach;
    int w = static_cast<int>((width + 2 * reach) * scale);
    int h = static_cast<int>((font.ascent + font.descent + 2 * reach) * scale);
    m->coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(w, 1), std::max(h, 1));
    cairo_t* cr = cairo_create(m->coverage);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -m->left, -m->top);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    Show(cr, font, glyphs, scale);
    cairo_destroy(cr);
    cairo_surface_flush(m->coverage);
    // Only the inked part is blended.
    const unsigned char* data = cairo_image_surface_get_data(m->coverage);
    int stride = cairo_image_surface_get_stride(m->coverage);
    int x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            if (!data[py * stride + px]) continue;
            x0 = std::min(x0, px);
            x1 = std::max(x1, px + 1);
            y0 = std::min(y0, py);
            y1 = std::max(y1, py + 1);
        }
    }
    if (x1 > x0) {
        m->ink = RECT{m->left + x0 / scale, m->top + y0 / scale, m->left + (x1 + scale - 1) / scale,
                      m->top + (y1 + scale - 1) / scale};
    }
    return *masks.emplace(key, std::move(m)).first->second;
}

// Blends a colour through a mask onto the surface pixels of the DC within a device
// rectangle, clipped to what the DC may draw on.
void Blend(W32Dc& dc, const Mask& mask, LONG x, LONG y, COLORREF rgb, const RECT* clip)
{
    W32Surface& s = *dc.surface;
    int scale = static_cast<int>(s.scale);
    if (W32RectEmpty(mask.ink)) return;
    RECT ink{x + mask.ink.left, y + mask.ink.top, x + mask.ink.right, y + mask.ink.bottom};
    RECT area{x + mask.left, y + mask.top, 0, 0};  // where the mask's first pixel lands
    W32Region drawable = W32DcDrawable(dc);
    drawable.Intersect(clip ? W32RectIntersect(ink, *clip) : ink);
    if (drawable.Empty()) return;
    cairo_surface_flush(s.surface);
    unsigned char* data = cairo_image_surface_get_data(s.surface);
    int stride = cairo_image_surface_get_stride(s.surface);
    const unsigned char* coverage = cairo_image_surface_get_data(mask.coverage);
    int coverageStride = cairo_image_surface_get_stride(mask.coverage);
    uint32_t color = (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) | GetBValue(rgb);
    LONG mx0 = (area.left + dc.origin.x) * scale;
    LONG my0 = (area.top + dc.origin.y) * scale;
    for (int i = 0; i < drawable.Count(); ++i) {
        RECT d = drawable.Rect(i);
        LONG px0 = (d.left + dc.origin.x) * scale;
        LONG px1 = (d.right + dc.origin.x) * scale;
        for (LONG py = (d.top + dc.origin.y) * scale; py < (d.bottom + dc.origin.y) * scale; ++py) {
            auto* row = reinterpret_cast<uint32_t*>(data + py * stride);
            W32BlendRow(row + px0, coverage + (py - my0) * coverageStride + (px0 - mx0), size_t(px1 - px0),
                        color);
        }
    }
    cairo_surface_mark_dirty(s.surface);
    RECT box = drawable.Box();
    s.Touch(RECT{box.left + dc.origin.x, box.top + dc.origin.y, box.right + dc.origin.x,
                 box.bottom + dc.origin.y});
}

// Underline and strike-out bars of a run at its origin.
void Bars(cairo_t* cr, const W32RealFont& font, LONG width)
{
    LONG thickness = std::max<LONG>(1, font.em / 14);
    if (font.underline) cairo_rectangle(cr, 0, std::max<LONG>(1, font.descent / 2), width, thickness);
    if (font.strikeOut) cairo_rectangle(cr, 0, -font.ascent / 3 - thickness / 2, width, thickness);
    cairo_fill(cr);
}

}  // namespace

std::vector<LONG> W32Advances(const W32Dc& dc, W32RealFont& font, const W32Chars& chars)
{
    std::vector<LONG> out(chars.cps.size());
    LONG extra = std::lround(dc.state.charExtra * std::abs(W32DcScaleX(dc.state)));
    std::lock_guard<std::mutex> lock(W32TextLock());
    for (size_t i = 0; i < chars.cps.size(); ++i) out[i] = font.Glyph(chars.cps[i]).advance + extra;
    return out;
}

void W32DrawGlyphs(W32Dc& dc, W32RealFont& font, const W32Chars& chars, const std::vector<LONG>& advances,
                   LONG x, LONG y, COLORREF color, const RECT* clip)
{
    if (!dc.surface) return;
    LONG width = 0;
    for (LONG a : advances) width += a;
    COLORREF rgb = W32ResolveColor(dc, color);
    double scale = dc.surface->scale;
    bool blend =
        dc.surface->image && !dc.surface->monochrome && font.escapement == 0 && scale == std::floor(scale);
    if (blend) {
        {
            std::lock_guard<std::mutex> lock(W32TextLock());
            Blend(dc, MaskOf(font, Place(font, chars, advances), width, static_cast<int>(scale)), x, y, rgb,
                  clip);
        }
        if (!font.underline && !font.strikeOut) return;
    }
    cairo_t* cr = nullptr;
    if (!W32DcBegin(dc, &cr)) return;
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    W32SetColorSource(cr, rgb);
    cairo_translate(cr, x, y);
    if (font.escapement != 0) cairo_rotate(cr, -font.escapement);
    if (!blend) {
        std::lock_guard<std::mutex> lock(W32TextLock());
        Show(cr, font, Place(font, chars, advances), scale);
    }
    Bars(cr, font, width);
    RECT touched = font.escapement != 0
                       ? W32DcDrawable(dc).Box()
                       : RECT{x - 1, y - font.ascent - 1, x + width + font.maxWidth, y + font.descent + 1};
    W32DcEnd(dc, touched);
}

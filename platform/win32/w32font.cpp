// Logical fonts and their realisation under the text backends: pango fonts found through
// fontconfig, or the fixed-metric cells drawn with DejaVu Sans Mono.
#include "platform/win32/w32text_internal.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

#include <hb.h>

namespace {

// Turns logical fonts into realised ones with metrics in device pixels. W32RealFontOf tries the
// font remembered in the device context, then the shared cache under W32TextLock, and only then
// Realise, which loads the pango fonts and works out the metrics. Glyph and ScaledFont fill
// further caches inside the realised font as characters are asked for. CreateFontA and
// CreateFontIndirectA merely store the LOGFONTA, so fonts are loaded when a device context first
// needs them.
constexpr LONG kDefaultEm = 13;  // a 10-point font on the 96-dpi screen
constexpr size_t kCacheLimit = 256;
constexpr double kReferenceEm = 1024;
constexpr const char* kFixedFace = "DejaVu Sans Mono";

std::atomic<W32TextBackend> backend{W32TextBackend::Pango};
std::atomic<uint64_t> nextSerial{1};

struct Pango {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    PangoLanguage* language = nullptr;

    Pango()
    {
        map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // Without hinting, advances and heights grow in proportion to the size. The ratios
        // measured at kReferenceEm depend on that when they are applied to small sizes.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        language = pango_language_from_string("en");
    }
};

Pango& PangoState()
{
    static Pango state;
    return state;
}

// Realised fonts by logical font, device size and backend.
std::map<std::string, std::shared_ptr<W32RealFont>>& Cache()
{
    static std::map<std::string, std::shared_ptr<W32RealFont>> cache;
    return cache;
}

std::string FamilyList(const LOGFONTA& lf, bool fixed)
{
    if (fixed) return kFixedFace;
    std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    bool fixedPitch = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || family == FF_MODERN;
    const char* generic = fixedPitch ? "monospace" : family == FF_ROMAN ? "serif" : "sans-serif";
    // The generic family after the face is the fallback when the face is not installed: "Abc" with
    // FF_ROMAN gives "Abc,serif".
    return face.empty() ? generic : face + "," + generic;
}

PangoFontDescription* DescriptionOf(const LOGFONTA& lf, bool fixed, double em)
{
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, FamilyList(lf, fixed).c_str());
    LONG weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(lf.lfWeight, 100, 1000);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is in device units, not points, so no screen resolution enters into it.
    pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
    return d;
}

double PangoPixels(int units) { return static_cast<double>(units) / PANGO_SCALE; }

// The advance of a code point in a font, in device pixels (fractional).
double NaturalAdvance(PangoFont* font, char32_t cp)
{
    hb_codepoint_t g = 0;
    // A font without the character answers 0, which the callers treat as "no measure" before they
    // divide by it.
    if (!hb_font_get_nominal_glyph(pango_font_get_hb_font(font), cp, &g)) return 0;
    PangoRectangle logical;
    pango_font_get_glyph_extents(font, g, nullptr, &logical);
    return PangoPixels(logical.width);
}

// Ascent plus descent of a face per unit of em, to turn a cell height into an em height.
double CellPerEm(const LOGFONTA& lf, bool fixed)
{
    Pango& p = PangoState();
    PangoFontDescription* d = DescriptionOf(lf, fixed, kReferenceEm);
    PangoFont* font = pango_font_map_load_font(p.map, p.context, d);
    pango_font_description_free(d);
    if (!font) return 1.2;
    PangoFontMetrics* m = pango_font_get_metrics(font, p.language);
    double ratio =
        PangoPixels(pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m)) / kReferenceEm;
    pango_font_metrics_unref(m);
    g_object_unref(font);
    return ratio > 0 ? ratio : 1.2;
}

// The record goes in byte by byte, so two fonts share an entry only when all its bytes agree. The
// device height and width are added because one logical font is realised separately for different
// scales.
std::string KeyOf(const LOGFONTA& lf, bool fixed, LONG height, LONG width)
{
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    key += fixed ? 'F' : 'P';
    key.append(reinterpret_cast<const char*>(&height), sizeof height);
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    return key;
}

// A negative lfHeight asks for an em height, a positive one for a cell height, and 0 takes the
// default em. At scale 2, -13 gives an em of 26. The pango objects loaded here belong to the
// result, whose destructor releases them.
std::shared_ptr<W32RealFont> Realise(const LOGFONTA& lf, bool fixed, double scaleX, double scaleY)
{
    Pango& p = PangoState();
    auto f = std::make_shared<W32RealFont>();
    f->serial = nextSerial.fetch_add(1);
    f->fixed = fixed;
    f->weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    f->italic = lf.lfItalic != 0;
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;
    f->charSet = lf.lfCharSet;
    // Tenths of a degree become radians: 900 gives a quarter turn, pi / 2.
    f->escapement = lf.lfEscapement * M_PI / 1800.0;
    double sy = std::abs(scaleY), sx = std::abs(scaleX);
    LONG cellDevice = 0;
    double em = kDefaultEm;
    if (lf.lfHeight < 0) {
        em = std::max(1.0, std::round(-lf.lfHeight * sy));
    } else if (lf.lfHeight > 0) {
        cellDevice = std::max<LONG>(1, std::lround(lf.lfHeight * sy));
        // The cell is divided by the face's own ratio: a cell of 20 with 1.25 cell per em gives an
        // em of 16.
        em = fixed ? cellDevice * 5.0 / 6.0 : std::max(1.0, std::round(cellDevice / CellPerEm(lf, false)));
    }
    LONG askedWidth = lf.lfWidth ? std::max<LONG>(1, std::lround(std::abs(lf.lfWidth) * sx)) : 0;
    if (fixed) {
        // The width decides the whole cell, which is always twice as high as wide, and an asked
        // width overrules the height. A height of 24 gives w 12, h 24, em 20, ascent 20, descent 4
        // and internal leading 4. An odd height is rounded up: 15 gives w 8 and h 16.
        LONG w = askedWidth   ? askedWidth
                 : cellDevice ? std::max<LONG>(1, (cellDevice + 1) / 2)
                              : std::max<LONG>(1, std::lround(em * 3.0 / 5.0));
        LONG h = 2 * w;
        f->cellWidth = w;
        f->em = std::max<LONG>(1, std::lround(h * 5.0 / 6.0));
        f->ascent = h - h / 5;
        f->descent = h - f->ascent;
        f->internalLeading = h - f->em;
        f->aveWidth = w;
        f->maxWidth = w;
        f->fixedPitch = true;
        f->family = FF_MODERN;
        f->face = kFixedFace;
        // Glyphs are drawn at the size whose natural advance is the cell, then stretched to it.
        PangoFontDescription* probe = DescriptionOf(lf, true, kReferenceEm);
        PangoFont* reference = pango_font_map_load_font(p.map, p.context, probe);
        pango_font_description_free(probe);
        double ratio = reference ? NaturalAdvance(reference, 'M') / kReferenceEm : 0.6;
        if (reference) g_object_unref(reference);
        if (ratio <= 0) ratio = 0.6;
        // With a ratio of 0.6 and w 12 the size is the smaller of 20 and 21.6, so 20. The cap of
        // nine tenths of the cell height takes over for faces with a ratio below about 0.56, and
        // xScale then makes up the missing width.
        double drawEm = std::min(w / ratio, h * 0.9);
        PangoFontDescription* d = DescriptionOf(lf, true, drawEm);
        f->primary = pango_font_map_load_font(p.map, p.context, d);
        f->fontset = pango_font_map_load_fontset(p.map, p.context, d, p.language);
        pango_font_description_free(d);
        // Without a primary font the cell width stands in, which makes xScale 1.
        double natural = f->primary ? NaturalAdvance(f->primary, 'M') : w;
        f->xScale = natural > 0 ? w / natural : 1.0;
        return f;
    }
    PangoFontDescription* d = DescriptionOf(lf, false, em);
    f->em = static_cast<LONG>(em);
    f->primary = pango_font_map_load_font(p.map, p.context, d);
    f->fontset = pango_font_map_load_fontset(p.map, p.context, d, p.language);
    pango_font_description_free(d);
    if (f->primary) {
        PangoFontMetrics* m = pango_font_get_metrics(f->primary, p.language);
        // Both parts are rounded up, so the whole-pixel cell is no smaller than the fractional
        // metrics.
        f->ascent = static_cast<LONG>(std::ceil(PangoPixels(pango_font_metrics_get_ascent(m))));
        f->descent = static_cast<LONG>(std::ceil(PangoPixels(pango_font_metrics_get_descent(m))));
        pango_font_metrics_unref(m);
        PangoFontDescription* actual = pango_font_describe(f->primary);
        const char* family = pango_font_description_get_family(actual);
        f->face = family ? family : "";
        pango_font_description_free(actual);
    }
    // The difference is shared out, with the odd pixel going to the ascent. Asked for 20 with 14 +
    // 3, extra is 3: the ascent becomes 16 and the descent 4. A negative difference shrinks both
    // in the same way.
    if (cellDevice && f->ascent + f->descent != cellDevice) {
        // A cell height asked for is the height the font reports.
        LONG extra = cellDevice - (f->ascent + f->descent);
        f->ascent += extra - extra / 2;
        f->descent += extra / 2;
    }
    f->internalLeading = std::max<LONG>(0, f->ascent + f->descent - f->em);
    double x = f->primary ? NaturalAdvance(f->primary, 'x') : em / 2;
    // The width of 'x' is the yardstick for lfWidth: 8 asked and 6.4 natural give a stretch of
    // 1.25, and aveWidth comes out as 8.
    if (askedWidth && x > 0) f->xScale = askedWidth / x;
    f->aveWidth = std::max<LONG>(1, std::lround(x * f->xScale));
    double widest = 0;
    // The widest printable ASCII character stands for the whole font; without a primary font the
    // loop does not run and maxWidth falls back to aveWidth.
    for (char32_t c = 0x20; c < 0x7F && f->primary; ++c)
        widest = std::max(widest, NaturalAdvance(f->primary, c));
    f->maxWidth = std::max<LONG>(f->aveWidth, std::lround(widest * f->xScale));
    BYTE pitch = lf.lfPitchAndFamily;
    f->fixedPitch = (pitch & 0x3) == FIXED_PITCH || (pitch & 0xF0) == FF_MODERN;
    f->family = static_cast<BYTE>(pitch & 0xF0);
    return f;
}

}  // namespace

W32RealFont::~W32RealFont()
{
    if (primary) g_object_unref(primary);
    if (fontset) g_object_unref(fontset);
    // Each glyph holds a reference of its own, even when its font is the primary one, so this does
    // not release anything twice.
    for (auto& [cp, g] : glyphs) {
        if (g.font) g_object_unref(g.font);
    }
    for (auto& [key, scaled] : scaledFonts) cairo_scaled_font_destroy(scaled);
}

// Answers a cairo font for a pango font at a surface scale, made once per pair and kept until the
// destructor. The caller borrows it and must not destroy it. Null means that pango has no cairo
// font to start from.
cairo_scaled_font_t* W32RealFont::ScaledFont(PangoFont* font, double surfaceScale)
{
    for (auto& [key, scaled] : scaledFonts) {
        if (key.first == font && key.second == surfaceScale) return scaled;
    }
    cairo_scaled_font_t* base = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!base) return nullptr;
    cairo_matrix_t m;
    cairo_scaled_font_get_font_matrix(base, &m);
    // Cairo computes x as xx * x + xy * y, so scaling both stretches the glyph sideways, slant
    // included, and leaves its height alone.
    m.xx *= xScale;
    m.xy *= xScale;
    cairo_matrix_t ctm;
    cairo_matrix_init_scale(&ctm, surfaceScale, surfaceScale);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(base, options);
    cairo_scaled_font_t* scaled =
        cairo_scaled_font_create(cairo_scaled_font_get_font_face(base), &m, &ctm, options);
    cairo_font_options_destroy(options);
    scaledFonts.emplace_back(std::make_pair(font, surfaceScale), scaled);
    return scaled;
}

// Finds a character in the primary font first, then in the fontset, and last takes the
// missing-glyph box. The result is remembered, so the search runs once per character.
const W32Glyph& W32RealFont::Glyph(char32_t cp)
{
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    W32Glyph g;
    PangoFont* font = nullptr;
    hb_codepoint_t index = 0;
    if (primary && hb_font_get_nominal_glyph(pango_font_get_hb_font(primary), cp, &index)) {
        // The extra reference matches the one that pango_fontset_get_font hands over below, so the
        // destructor can treat all glyph fonts alike.
        font = PANGO_FONT(g_object_ref(primary));
    } else if (fontset) {
        font = pango_fontset_get_font(fontset, cp);
        if (font && !hb_font_get_nominal_glyph(pango_font_get_hb_font(font), cp, &index)) {
            g_object_unref(font);
            font = nullptr;
        }
    }
    if (font) {
        g.font = font;
        g.index = index;
        PangoRectangle logical;
        pango_font_get_glyph_extents(font, index, nullptr, &logical);
        g.advance = std::lround(PangoPixels(logical.width) * xScale);
    } else if (primary) {
        // No font has it: the primary font's missing-glyph box stands for it.
        g.font = PANGO_FONT(g_object_ref(primary));
        g.index = 0;
        PangoRectangle logical;
        pango_font_get_glyph_extents(primary, 0, nullptr, &logical);
        g.advance = std::lround(PangoPixels(logical.width) * xScale);
    }
    // In cell mode a glyph from a fallback font still takes exactly one cell, whatever its natural
    // width.
    if (fixed) g.advance = cellWidth;
    if (cp < 0x20 && !fixed) g.advance = 0;
    return glyphs.emplace(cp, g).first->second;
}

std::mutex& W32TextLock()
{
    static std::mutex lock;
    return lock;
}

void W32SetTextBackend(W32TextBackend b) { backend.store(b); }

W32TextBackend W32GetTextBackend() { return backend.load(); }

std::shared_ptr<W32RealFont> W32RealFontOf(W32Dc& dc)
{
    // The backend is read once, so the comparison, the key and the realisation agree even if
    // W32SetTextBackend runs meanwhile.
    int kind = static_cast<int>(backend.load());
    double sx = W32DcScaleX(dc.state);
    double sy = W32DcScaleY(dc.state);
    // The remembered font is good only while handle, both scales and backend are unchanged; a
    // difference in one of them leads to the cache.
    if (dc.realFont && dc.realFontHandle == dc.state.font && dc.realScaleX == sx && dc.realScaleY == sy &&
        dc.realBackend == kind)
        return dc.realFont;
    // Without a font object the record is all zeros, which Realise turns into the default em,
    // normal weight and a sans-serif family.
    LOGFONTA lf = dc.state.fontObject ? dc.state.fontObject->logFont : LOGFONTA{};
    bool fixed = kind == static_cast<int>(W32TextBackend::FixedMetric);
    LONG height = std::lround(std::abs(lf.lfHeight * sy));
    LONG width = std::lround(std::abs(lf.lfWidth * sx));
    std::string key = KeyOf(lf, fixed, height, width);
    std::shared_ptr<W32RealFont> f;
    {
        // The lock is kept during Realise, so two threads cannot realise the same font at once.
        std::lock_guard<std::mutex> lock(W32TextLock());
        auto& cache = Cache();
        auto it = cache.find(key);
        if (it != cache.end()) {
            f = it->second;
        } else {
            // A full cache is dropped whole. Fonts in use live on, because device contexts hold
            // shared pointers to them.
            if (cache.size() >= kCacheLimit) cache.clear();
            f = Realise(lf, fixed, sx, sy);
            cache.emplace(key, f);
        }
    }
    dc.realFont = f;
    dc.realFontHandle = dc.state.font;
    dc.realScaleX = sx;
    dc.realScaleY = sy;
    dc.realBackend = kind;
    return f;
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto f = std::make_shared<W32Font>();
    f->logFont = *font;
    // A name that fills the whole array has no closing null, so its last character gives way to
    // one.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return W32GdiAdd(f);
}

HFONT CreateFontA(INT height, INT width, INT escapement, INT orientation, INT weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A small integer in place of a pointer must not be read as text; the face then stays empty
    // and FamilyList answers the generic family alone. The copy leaves the last byte of the zeroed
    // record as the closing null, and strncpy pads the rest with zeros, so equal calls give equal
    // cache keys.
    if (faceName && !IS_INTRESOURCE(faceName)) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Raster operations: bit blits with ternary raster operations, pattern blits, and the
// binary mixes of pens and brushes, done on the pixels of image surfaces (cairo has no XOR).
#include "platform/win32/w32gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Mixes source, pattern and destination pixels under a raster operation index. The blit functions
// meet in Blit, which maps both rectangles to device points, sends a plain copy between surfaces
// of one colour form through cairo and gives the rest to the pixel loop in Apply. A surface
// without pixels goes through ApplyOnPaper, which runs that loop on a temporary image and copies
// the result over. Shapes whose binary mix reads the destination are drawn into a mask by
// W32DrawShape, and W32RopMask applies the mix where the mask is set. The values being mixed are
// 0x00RRGGBB.
constexpr uint32_t kRgb = 0x00FFFFFF;

// A COLORREF holds red in its low byte and the image pixels hold blue there, so the two are
// swapped: 0x00030201 becomes 0x00010203.
uint32_t Pixel(COLORREF rgb)
{
    return (static_cast<uint32_t>(GetRValue(rgb)) << 16) | (static_cast<uint32_t>(GetGValue(rgb)) << 8) |
           GetBValue(rgb);
}

// The ternary raster operation of an index byte on 24-bit pixels: bit k of the index gives
// the result where pattern, source and destination bits are (k & 4, k & 2, k & 1).
uint32_t Rop3(BYTE rop, uint32_t p, uint32_t s, uint32_t d)
{
    // The cases are shortcuts for common indexes and give what the loop below would; 0xCC has bits
    // 2, 3, 6 and 7 set, the values of k with the source bit on, so the result is s.
    switch (rop) {
    case 0x00:
        return 0;
    case 0xFF:
        return kRgb;
    case 0xCC:
        return s;
    case 0x33:
        return ~s & kRgb;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x55:
        return ~d & kRgb;
    case 0x5A:
        return p ^ d;
    case 0xF0:
        return p;
    case 0xC0:
        return p & s;
    case 0xFC:
        return p | s;
    default:
        break;
    }
    uint32_t out = 0;
    for (int k = 0; k < 8; ++k) {
        if (!(rop & (1 << k))) continue;
        // The term has a 1 at the bit positions where pattern, source and destination are exactly
        // the combination k, so one pass handles 24 bits at once. The inverted operands also set
        // the top byte, which the mask on return clears.
        uint32_t term = ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
        out |= term;
    }
    return out & kRgb;
}

// An operand matters when flipping its bit of k can change the result, so the two halves of the
// index are compared. For 0xCC both sides are 0x33 and 0, so the source is used; for 0x5A both are
// 0x12, so it is not.
bool UsesSource(BYTE rop) { return ((rop >> 2) & 0x33) != (rop & 0x33); }
bool UsesPattern(BYTE rop) { return ((rop >> 4) & 0x0F) != (rop & 0x0F); }
bool UsesDestination(BYTE rop) { return ((rop >> 1) & 0x55) != (rop & 0x55); }

// The ternary index of a binary mix: the result of (pen, destination) for every source bit.
BYTE Rop2AsRop3(INT rop2)
{
    // The mix codes start at 1, so the code less one is the truth table. R2_XORPEN is 7, giving
    // table 6: set for pen without destination and for destination without pen, which spreads to
    // the ternary index 0x5A.
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;  // bit (p * 2 + d)
    BYTE out = 0;
    for (int k = 0; k < 8; ++k) {
        int p = (k >> 2) & 1, d = k & 1;
        if (table & (1u << (p * 2 + d))) out = static_cast<BYTE>(out | (1 << k));
    }
    return out;
}

// The pixels of an image surface.
struct Pixels {
    uint32_t* data = nullptr;
    int stride = 0;  // in pixels
    int width = 0;  // surface pixels
    int height = 0;
    double scale = 1;
    POINT origin{0, 0};
    bool mono = false;

    // There is no bounds check; callers clamp, wrap or test the coordinates first.
    uint32_t& At(int x, int y) { return data[static_cast<ptrdiff_t>(y) * stride + x]; }
};

Pixels PixelsOf(const W32Surface& s, POINT origin)
{
    // Cairo may hold drawing back, so it is flushed before the memory is read or written directly.
    cairo_surface_flush(s.surface);
    Pixels p;
    p.data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s.surface));
    // Cairo gives the stride in bytes; a pixel here is four bytes.
    p.stride = cairo_image_surface_get_stride(s.surface) / 4;
    p.width = cairo_image_surface_get_width(s.surface);
    p.height = cairo_image_surface_get_height(s.surface);
    p.scale = s.scale;
    p.origin = origin;
    p.mono = s.monochrome;
    return p;
}

// The pattern of a DC's brush at a device point.
class PatternSource {
public:
    explicit PatternSource(const W32Dc& dc)
    {
        const W32Brush* b = dc.state.brushObject.get();
        // Without a brush the pattern stays at solid_ = 0, and At then answers 0 for each point.
        if (!b || b->style == BS_NULL) return;
        if (b->style == BS_SOLID) {
            solid_ = Pixel(W32ResolveColor(dc, b->dcBrush ? dc.state.dcBrushColor : b->color));
            return;
        }
        // A plain pointer into the brush that the DC state holds, so that state must keep its
        // brush for as long as this object is used.
        surface_ = b->pattern.get();
        origin_ = dc.state.brushOrg;
        bool hatch = b->style == BS_HATCHED;
        // Hatches and monochrome patterns carry no colours of their own: white pixels take the
        // background colour, the others the hatch colour or the DC's text colour. They are
        // resolved once here instead of per pixel.
        if (hatch || surface_->monochrome) {
            mono_ = true;
            black_ = Pixel(W32ResolveColor(dc, hatch ? b->color : dc.state.textColor));
            white_ = Pixel(W32ResolveColor(dc, dc.state.bkColor));
        }
        view_ = PixelsOf(*surface_, POINT{0, 0});
    }

    uint32_t At(LONG x, LONG y)
    {
        if (!surface_) return solid_;
        // The remainder of a negative number is negative in C++, so the width is added and the
        // remainder taken again: -3 with a width of 8 gives -3, then 5, and the tiling continues
        // left of and above the brush origin.
        int px = static_cast<int>(((x - origin_.x) % view_.width + view_.width) % view_.width);
        int py = static_cast<int>(((y - origin_.y) % view_.height + view_.height) % view_.height);
        uint32_t p = view_.At(px, py) & kRgb;
        if (mono_) return p == kRgb ? white_ : black_;
        return p;
    }

private:
    uint32_t solid_ = 0;
    const W32Surface* surface_ = nullptr;
    Pixels view_;
    POINT origin_{0, 0};
    bool mono_ = false;
    uint32_t black_ = 0, white_ = 0;
};

// On a monochrome surface pure white stays white and any other result turns black.
uint32_t ToMono(uint32_t p) { return p == kRgb ? kRgb : 0; }

// Applies a raster operation to the destination pixels of the device rectangle (clipped to
// what the DC may draw on). source(u, v) gives the source pixel at a device point of the
// destination, in the destination's colour form.
template <typename Source>
void Apply(W32Dc& dc, const RECT& deviceRect, BYTE rop, Source source)
{
    if (!dc.surface || !dc.surface->image) return;
    W32Region drawable = W32DcDrawable(dc);
    drawable.Intersect(W32RectNormal(deviceRect));
    if (drawable.Empty()) return;
    Pixels dst = PixelsOf(*dc.surface, dc.origin);
    PatternSource pattern(dc);
    bool needPattern = UsesPattern(rop);
    for (int i = 0; i < drawable.Count(); ++i) {
        RECT r = drawable.Rect(i);
        // Edges are rounded outward to whole pixels and clamped to the surface: at scale 1.5 and
        // origin 0, device columns 1 to 3 cover pixels 1 up to but not including 5.
        int x0 = std::max(0, static_cast<int>(std::floor((r.left + dst.origin.x) * dst.scale)));
        int x1 = std::min(dst.width, static_cast<int>(std::ceil((r.right + dst.origin.x) * dst.scale)));
        int y0 = std::max(0, static_cast<int>(std::floor((r.top + dst.origin.y) * dst.scale)));
        int y1 = std::min(dst.height, static_cast<int>(std::ceil((r.bottom + dst.origin.y) * dst.scale)));
        for (int y = y0; y < y1; ++y) {
            // The centre of the pixel is mapped back to device units, which keeps the sample off
            // the pixel edges, where rounding could pick the neighbour. At scale 2 and origin 0,
            // pixel 5 samples 2.75.
            double v = (y + 0.5) / dst.scale - dst.origin.y;
            for (int x = x0; x < x1; ++x) {
                double u = (x + 0.5) / dst.scale - dst.origin.x;
                uint32_t s = 0;
                // A source that answers false leaves the destination pixel as it was; masks and
                // the bounds of a source bitmap rely on this.
                if (!source(u, v, &s)) continue;
                uint32_t p = needPattern ? pattern.At(static_cast<LONG>(std::floor(u)),
                                                      static_cast<LONG>(std::floor(v)))
                                         : 0;
                uint32_t& d = dst.At(x, y);
                uint32_t out = Rop3(rop, p, s, d & kRgb);
                // The operation works on 24 bits, so the top byte is written as opaque.
                d = 0xFF000000u | (dst.mono ? ToMono(out) : out);
            }
        }
    }
    // Tells cairo that the pixels were changed behind its back; it could otherwise go on using
    // cached contents.
    cairo_surface_mark_dirty(dc.surface->surface);
    RECT box = drawable.Box();
    // Touch is given the bounding box in surface coordinates, that is, device points shifted by
    // the DC origin but not scaled.
    dc.surface->Touch(RECT{box.left + dc.origin.x, box.top + dc.origin.y, box.right + dc.origin.x,
                           box.bottom + dc.origin.y});
}

// A copy of part of a surface (when a blit reads and writes the same one).
std::shared_ptr<W32Surface> Snapshot(const W32Surface& s)
{
    auto copy = W32MakeImageSurface(s.width, s.height, s.scale, s.monochrome, false);
    cairo_t* cr = cairo_create(copy->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s.surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

// The linear map from destination device points to source device points.
struct BlitMap {
    double kx, ky, x0, y0;
    double X(double u) const { return x0 + u * kx; }
    double Y(double v) const { return y0 + v * ky; }
};

// Takes opposite corners in matching order, not normalized, so a reversed side gives a negative
// factor and mirrors. Destination 10 to 30 from source 0 to 10 gives kx 0.5 and x0 -5, so the
// point 10.5 reads 0.25. Equal destination corners use factor 1 to avoid dividing by zero.
BlitMap MapOf(POINT dstA, POINT dstB, POINT srcA, POINT srcB)
{
    BlitMap m{};
    m.kx = dstB.x != dstA.x ? static_cast<double>(srcB.x - srcA.x) / (dstB.x - dstA.x) : 1.0;
    m.ky = dstB.y != dstA.y ? static_cast<double>(srcB.y - srcA.y) / (dstB.y - dstA.y) : 1.0;
    m.x0 = srcA.x - dstA.x * m.kx;
    m.y0 = srcA.y - dstA.y * m.ky;
    return m;
}

// SRCCOPY between surfaces of one colour form, through cairo (any destination surface).
void CopyThroughCairo(W32Dc& dst, const RECT& dstRect, const W32Surface& src, POINT srcOrigin,
                      const BlitMap& m)
{
    cairo_t* cr = nullptr;
    if (!W32DcBegin(dst, &cr)) return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src.surface);
    cairo_matrix_t matrix;
    // A cairo pattern matrix runs from the drawing space to the pattern, so this is the blit map
    // followed by the source DC's origin and scale, ending in source pixels.
    cairo_matrix_init(&matrix, m.kx * src.scale, 0, 0, m.ky * src.scale, (m.x0 + srcOrigin.x) * src.scale,
                      (m.y0 + srcOrigin.y) * src.scale);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Nearest keeps stretched pixels in their exact colours; a smoothing filter would blend
    // neighbours.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so ours can go already.
    cairo_pattern_destroy(pattern);
    cairo_rectangle(cr, dstRect.left, dstRect.top, dstRect.right - dstRect.left,
                    dstRect.bottom - dstRect.top);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_fill(cr);
    W32DcEnd(dst, dstRect);
}

// Draws the result of a raster operation for a surface without pixels (a printer page): the
// destination counts as white paper.
template <typename Source>
void ApplyOnPaper(W32Dc& dc, const RECT& rect, BYTE rop, Source source)
{
    RECT r = W32RectIntersect(W32RectNormal(rect), W32DcDrawable(dc).Box());
    if (W32RectEmpty(r)) return;
    auto paper = W32MakeImageSurface(r.right - r.left, r.bottom - r.top, 1.0, false, true);
    W32Dc temp;
    temp.kind = W32DcKind::Memory;
    temp.surface = paper;
    // Shifts device points so that r.left, r.top lands on pixel 0, 0 of the paper. The operation
    // then runs with unchanged device coordinates, and the brush pattern keeps its alignment.
    temp.origin = POINT{-r.left, -r.top};
    temp.visible = W32Region(r);
    temp.state = dc.state;
    temp.state.clip.reset();
    Apply(temp, r, rop, source);
    // Device points match one to one; the origin passed with it does the shift, so with r.left at
    // 100 the point 100.5 reads paper column 0.5.
    BlitMap identity{1, 1, 0, 0};
    CopyThroughCairo(dc, r, *paper, POINT{-r.left, -r.top}, identity);
}

BOOL Blit(HDC hdst, INT x, INT y, INT w, INT h, HDC hsrc, INT sx, INT sy, INT sw, INT sh, DWORD rop)
{
    auto dst = W32DcGet(hdst);
    if (!dst) return FALSE;
    // The operation index sits in bits 16 to 23 of the code: SRCCOPY, 0x00CC0020, gives 0xCC.
    BYTE index = static_cast<BYTE>((rop >> 16) & 0xFF);
    POINT dstA = W32LpToDp(dst->state, POINT{x, y});
    // Both corners are mapped, instead of the size, so scaling and flipped axes of the DC come
    // through. dstRect is normalized for drawing, while dstA and dstB keep their order for the
    // mirroring in MapOf.
    POINT dstB = W32LpToDp(dst->state, POINT{x + w, y + h});
    RECT dstRect = W32RectNormal(RECT{dstA.x, dstA.y, dstB.x, dstB.y});
    if (W32RectEmpty(dstRect)) return TRUE;
    // Handled before the source DC is looked up, so PatBlt can pass 0 for it.
    if (!UsesSource(index)) {
        auto none = [](double, double, uint32_t* s) {
            *s = 0;
            return true;
        };
        if (dst->surface && dst->surface->image) {
            Apply(*dst, dstRect, index, none);
        } else {
            ApplyOnPaper(*dst, dstRect, index, none);
        }
        return TRUE;
    }
    auto src = W32DcGet(hsrc);
    if (!src || !src->surface) return FALSE;
    POINT srcA = W32LpToDp(src->state, POINT{sx, sy});
    POINT srcB = W32LpToDp(src->state, POINT{sx + sw, sy + sh});
    BlitMap m = MapOf(dstA, dstB, srcA, srcB);
    std::shared_ptr<W32Surface> source = src->surface;
    if (source == dst->surface) source = Snapshot(*source);
    // Copying between monochrome and colour has to translate pixels, which the cairo path does not
    // do.
    bool sameForm = source->monochrome == dst->surface->monochrome;
    if (index == 0xCC && sameForm) {
        CopyThroughCairo(*dst, dstRect, *source, src->origin, m);
        return TRUE;
    }
    if (!source->image) return FALSE;
    Pixels sp = PixelsOf(*source, src->origin);
    uint32_t srcBk = Pixel(W32ResolveColor(*src, src->state.bkColor));
    uint32_t dstText = Pixel(W32ResolveColor(*dst, dst->state.textColor));
    uint32_t dstBk = Pixel(W32ResolveColor(*dst, dst->state.bkColor));
    bool monoToColour = sp.mono && !dst->surface->monochrome;
    bool colourToMono = !sp.mono && dst->surface->monochrome;
    RECT srcBounds{0, 0, sp.width, sp.height};
    auto read = [&](double u, double v, uint32_t* s) {
        double su = m.X(u), sv = m.Y(v);
        int px = static_cast<int>(std::floor((su + sp.origin.x) * sp.scale));
        int py = static_cast<int>(std::floor((sv + sp.origin.y) * sp.scale));
        // Source points outside the surface leave the destination alone. The test must come before
        // At, which would read outside the pixel memory.
        if (px < srcBounds.left || py < srcBounds.top || px >= srcBounds.right || py >= srcBounds.bottom)
            return false;
        uint32_t p = sp.At(px, py) & kRgb;
        // From monochrome to colour, white becomes the destination's background colour and black
        // its text colour. The other way, pixels equal to the source's background colour become
        // white and the rest black.
        if (monoToColour) p = p == kRgb ? dstBk : dstText;
        if (colourToMono) p = p == srcBk ? kRgb : 0;
        *s = p;
        return true;
    };
    if (dst->surface->image) {
        Apply(*dst, dstRect, index, read);
    } else {
        ApplyOnPaper(*dst, dstRect, index, read);
    }
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, INT x, INT y, INT width, INT height, HDC src, INT srcX, INT srcY, DWORD rop)
{
    return Blit(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

BOOL StretchBlt(HDC dst, INT x, INT y, INT width, INT height, HDC src, INT srcX, INT srcY, INT srcWidth,
                INT srcHeight, DWORD rop)
{
    return Blit(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
}

BOOL PatBlt(HDC dc, INT x, INT y, INT width, INT height, DWORD rop)
{
    BYTE index = static_cast<BYTE>((rop >> 16) & 0xFF);
    // Blit would look for a source DC that PatBlt does not have, so such codes are refused with an
    // error first.
    if (UsesSource(index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Blit(dc, x, y, width, height, 0, 0, 0, 0, 0, rop);
}

// The rectangle is in device units. The source reads as 0, so the index should be one that does
// not depend on it, such as 0x55 to invert.
void W32RopFill(W32Dc& dc, const RECT& rect, BYTE rop3)
{
    auto none = [](double, double, uint32_t* s) {
        *s = 0;
        return true;
    };
    if (dc.surface && dc.surface->image) {
        Apply(dc, rect, rop3, none);
    } else if (dc.surface) {
        ApplyOnPaper(dc, rect, rop3, none);
    }
}

// The mask has one byte per pixel, with its first pixel at the top left of rect, so rect must be
// normalized. The caller keeps ownership of the mask.
void W32RopMask(W32Dc& dc, const RECT& rect, cairo_surface_t* mask, COLORREF color, INT rop2)
{
    if (!dc.surface || !dc.surface->image) return;
    cairo_surface_flush(mask);
    const unsigned char* bits = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask);
    int mw = cairo_image_surface_get_width(mask);
    int mh = cairo_image_surface_get_height(mask);
    double scale = dc.surface->scale;
    // The mask covers rect at the surface's scale; its set pixels take the mix with the colour
    // as a solid pattern.
    W32DcState saved = dc.state;
    auto brush = std::make_shared<W32Brush>();
    brush->color = color;
    dc.state.brushObject = brush;
    BYTE rop3 = Rop2AsRop3(rop2);
    auto inMask = [&](double u, double v, uint32_t* s) {
        // Subtracts the corner of rect, then scales: at scale 2 with rect.left 10, the point 10.75
        // falls in mask column 1.
        int mx = static_cast<int>(std::floor((u - rect.left) * scale));
        int my = static_cast<int>(std::floor((v - rect.top) * scale));
        if (mx < 0 || my < 0 || mx >= mw || my >= mh) return false;
        *s = 0;
        return bits[static_cast<ptrdiff_t>(my) * stride + mx] >= 128;
    };
    Apply(dc, rect, rop3, inMask);
    dc.state = std::move(saved);
}

void W32DrawShape(W32Dc& dc, const RECT& bounds, W32ShapeFunction draw, const void* context, COLORREF color)
{
    INT rop2 = dc.state.rop2;
    if (rop2 == R2_NOP) return;
    COLORREF rgb = W32ResolveColor(dc, color);
    bool readsDestination = UsesDestination(Rop2AsRop3(rop2));
    if (!readsDestination || !dc.surface || !dc.surface->image) {
        BYTE result = Rop2AsRop3(rop2);  // without the destination: pen, its inverse, black or white
        // A mix that ignores the destination has index 0xF0, 0x0F, 0x00 or 0xFF, and drawing the
        // shape in one colour is enough. The inverse keeps the top byte of the COLORREF clear: red
        // 0x000000FF becomes 0x00FFFF00.
        COLORREF drawn = result == 0xF0 ? rgb : result == 0x0F ? (~rgb & kRgb) : result == 0x00 ? 0 : kRgb;
        cairo_t* cr = nullptr;
        if (!W32DcBegin(dc, &cr)) return;
        W32SetColorSource(cr, drawn);
        draw(cr, context);
        W32DcEnd(dc, bounds);
        return;
    }
    // Limits the mask to the box of what can be drawn on, so a huge shape does not need a huge
    // mask; Apply still clips to the exact region.
    RECT b = W32RectIntersect(W32RectNormal(bounds), W32DcDrawable(dc).Box());
    if (W32RectEmpty(b)) return;
    double scale = dc.surface->scale;
    int mw = static_cast<int>(std::ceil((b.right - b.left) * scale));
    int mh = static_cast<int>(std::ceil((b.bottom - b.top) * scale));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
    cairo_t* cr = cairo_create(mask);
    cairo_scale(cr, scale, scale);
    // Called after the scale, so the shift is in device units and b.left, b.top lands on mask
    // pixel 0, 0.
    cairo_translate(cr, -b.left, -b.top);
    // A pixel either takes the mix or does not, so the edges must not have partial coverage.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    draw(cr, context);
    cairo_destroy(cr);
    W32RopMask(dc, b, mask, rgb, rop2);
    cairo_surface_destroy(mask);
}

// The GDI handle table, stock objects, pens, brushes and palettes, and the queries on objects.
#include "platform/win32/w32gdi_internal.h"

#include "platform/win32/w32handles.h"
#include "platform/win32/w32metrics.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr int kStockCount = 20;
constexpr int kSysColorCount = 31;

// The one table behind GDI handles in this program. The members come before the constructor's work
// because MakeStock already fills objects and both arrays. dcsMutex guards only dcs; stock and
// sysColorBrushes are written during construction and just read afterwards, so lookups in them
// take no lock.
struct Table {
    W32HandleTable<W32GdiObject> objects{0x00600000, 4};
    // The DCs among them: a deleted object is looked for in each, and they are few.
    std::mutex dcsMutex;
    std::vector<HGDIOBJ> dcs;
    // Indexed by the stock object number. Number 9 has no object, so its slot stays 0 and
    // GetStockObject refuses it.
    std::array<HGDIOBJ, kStockCount> stock{};
    std::array<HBRUSH, kSysColorCount> sysColorBrushes{};

    Table() { MakeStock(); }

    // Adds to objects directly instead of through W32GdiAdd: this runs inside the Table
    // constructor, and W32GdiAdd would call Objects() again while its static is still being built.
    // The stock flag is set first because the pointer is moved away on the next line; the flag is
    // what makes DeleteObject leave the record alone.
    HGDIOBJ AddStock(std::shared_ptr<W32GdiObject> o)
    {
        o->stock = true;
        return objects.Add(std::move(o));
    }

    HGDIOBJ Pen(INT style, COLORREF color, bool dc = false)
    {
        auto p = std::make_shared<W32Pen>();
        p->style = style;
        p->color = color;
        p->dcPen = dc;
        return AddStock(p);
    }

    // With dc set, the colour given here is only what GetObjectA reports; W32SetBrushSource paints
    // with the DC's own dcBrushColor instead.
    HGDIOBJ Brush(UINT style, COLORREF color, bool dc = false)
    {
        auto b = std::make_shared<W32Brush>();
        b->style = style;
        b->color = color;
        b->dcBrush = dc;
        return AddStock(b);
    }

    HGDIOBJ Font(LONG height, LONG weight, BYTE pitch, const char* face)
    {
        auto f = std::make_shared<W32Font>();
        f->logFont.lfHeight = height;
        f->logFont.lfWeight = weight;
        f->logFont.lfPitchAndFamily = pitch;
        // logFont starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the last
        // byte stays 0 and a long name is cut but still terminated.
        std::strncpy(f->logFont.lfFaceName, face, LF_FACESIZE - 1);
        return AddStock(f);
    }

    void MakeStock()
    {
        stock[WHITE_BRUSH] = Brush(BS_SOLID, RGB(255, 255, 255));
        stock[LTGRAY_BRUSH] = Brush(BS_SOLID, RGB(192, 192, 192));
        stock[GRAY_BRUSH] = Brush(BS_SOLID, RGB(128, 128, 128));
        stock[DKGRAY_BRUSH] = Brush(BS_SOLID, RGB(64, 64, 64));
        stock[BLACK_BRUSH] = Brush(BS_SOLID, RGB(0, 0, 0));
        stock[NULL_BRUSH] = Brush(BS_NULL, 0);
        stock[WHITE_PEN] = Pen(PS_SOLID, RGB(255, 255, 255));
        stock[BLACK_PEN] = Pen(PS_SOLID, RGB(0, 0, 0));
        stock[NULL_PEN] = Pen(PS_NULL, 0);
        stock[OEM_FIXED_FONT] = Font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
        stock[ANSI_FIXED_FONT] = Font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
        stock[ANSI_VAR_FONT] = Font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        stock[SYSTEM_FONT] = Font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        stock[DEVICE_DEFAULT_FONT] = Font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
        auto palette = std::make_shared<W32Palette>();
        // The default palette is the first 20 system colours in index order, so palette index i
        // and system colour i match for those entries.
        for (int i = 0; i < kSysColorCount && i < 20; ++i) {
            COLORREF c = GetSysColor(i);
            palette->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
        }
        stock[DEFAULT_PALETTE] = AddStock(palette);
        stock[SYSTEM_FIXED_FONT] = Font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
        stock[DEFAULT_GUI_FONT] = Font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        stock[DC_BRUSH] = Brush(BS_SOLID, RGB(255, 255, 255), true);
        stock[DC_PEN] = Pen(PS_SOLID, 0, true);
        // The colours are read once, while the table is being built. These brushes carry the stock
        // flag too, so DeleteObject on one succeeds without removing it.
        for (int i = 0; i < kSysColorCount; ++i) sysColorBrushes[i] = Brush(BS_SOLID, GetSysColor(i));
    }
};

// Built on first use, and the language makes concurrent first calls wait for it. Nothing called
// from the Table constructor, GetSysColor included, may come back here, since re-entering the
// initialisation of a static is undefined.
Table& Objects()
{
    static Table table;
    return table;
}

// The pixels of a hatch: rows of 8 bits, bit 7 the leftmost pixel.
constexpr BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

// Turns a COLORREF, which has red in its low byte, into cairo's 32-bit pixel with blue in the low
// byte and full alpha. RGB(255, 128, 0) is 0x000080FF and becomes 0xFFFF8000.
uint32_t Pixel(COLORREF rgb)
{
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(rgb)) << 16) |
           (static_cast<uint32_t>(GetGValue(rgb)) << 8) | GetBValue(rgb);
}

// A repeating source from an image surface, colouring a monochrome one with fg (black) and
// bg (white) and leaving out pixels when transparentBg.
cairo_pattern_t* PatternFrom(const W32Surface& s, bool colourise, COLORREF fg, COLORREF bg,
                             bool transparentBg)
{
    cairo_surface_t* src = s.surface;
    cairo_surface_t* tinted = nullptr;
    // With neither option the pattern refers to the surface itself and no pixels are copied.
    // Otherwise a recoloured ARGB32 copy is built, since RGB24 has no alpha to leave pixels out
    // with, and the source stays as it was for the next use with other colours.
    if (colourise || transparentBg) {
        cairo_surface_flush(src);
        tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
        const unsigned char* in = cairo_image_surface_get_data(src);
        int inStride = cairo_image_surface_get_stride(src);
        unsigned char* out = cairo_image_surface_get_data(tinted);
        int outStride = cairo_image_surface_get_stride(tinted);
        for (int y = 0; y < s.height; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(in + y * inStride);
            auto* dst = reinterpret_cast<uint32_t*>(out + y * outStride);
            for (int x = 0; x < s.width; ++x) {
                // The top byte of an RGB24 pixel is undefined, so it is masked off for the test
                // and forced to full alpha in the result. Only exact white counts as background:
                // when colourising, 0xFEFEFE would take fg.
                bool white = (row[x] & 0xFFFFFF) == 0xFFFFFF;
                uint32_t p = row[x] | 0xFF000000u;
                if (colourise) p = white ? Pixel(bg) : Pixel(fg);
                // ARGB32 is premultiplied, so a left-out pixel has to be 0 in all channels. The
                // other pixels are fully opaque and need no scaling.
                dst[x] = (white && transparentBg) ? 0 : p;
            }
        }
        cairo_surface_mark_dirty(tinted);
        src = tinted;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src);
    // The pattern holds its own reference to the surface, so the copy lives exactly as long as the
    // pattern does.
    if (tinted) cairo_surface_destroy(tinted);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return pattern;
}

// Draws the hatch in black on white, which PatternFrom later swaps for the brush and background
// colours. The index goes straight into kHatches, so the caller must have checked that it is in
// range, as CreateHatchBrush does.
std::shared_ptr<W32Surface> HatchSurface(INT hatch)
{
    auto s = W32MakeImageSurface(8, 8, 1.0, true, true);
    unsigned char* data = cairo_image_surface_get_data(s->surface);
    int stride = cairo_image_surface_get_stride(s->surface);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        // Bit 7 is column 0: a row of 0x08 matches 0x80 >> x only at x = 4, giving one black pixel
        // in the fifth column.
        for (int x = 0; x < 8; ++x) row[x] = (kHatches[hatch][y] & (0x80 >> x)) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    cairo_surface_mark_dirty(s->surface);
    return s;
}

}  // namespace

std::shared_ptr<W32GdiObject> W32GdiGet(HGDIOBJ handle) { return Objects().objects.Get(handle); }

HGDIOBJ W32GdiAdd(std::shared_ptr<W32GdiObject> object)
{
    Table& t = Objects();
    // Read before the move below, which leaves object null.
    const bool dc = object->type == OBJ_DC;
    // Listed under its lock before the handle is out, so a search never misses a DC.
    std::lock_guard<std::mutex> lock(t.dcsMutex);
    HGDIOBJ handle = t.objects.Add(std::move(object));
    if (dc) t.dcs.push_back(handle);
    return handle;
}

// Unlists and removes under the one lock, so a search sees a DC either in both places or in
// neither. A handle that is not a DC is simply not found in the list. Records are shared, so one
// still held elsewhere outlives its handle.
bool W32GdiRemove(HGDIOBJ handle)
{
    Table& t = Objects();
    std::lock_guard<std::mutex> lock(t.dcsMutex);
    if (auto at = std::find(t.dcs.begin(), t.dcs.end(), handle); at != t.dcs.end()) t.dcs.erase(at);
    return t.objects.Remove(handle);
}

// Collects the DCs under the lock but calls f after releasing it. The mutex is not recursive, so
// an f that adds or removes a GDI object would otherwise deadlock. The collected pointers keep
// each record alive, which means f may still be given a DC whose handle was removed in the
// meantime.
void W32GdiForEachDc(void (*f)(const std::shared_ptr<W32Dc>& dc, void* context), void* context)
{
    Table& t = Objects();
    std::vector<std::shared_ptr<W32Dc>> dcs;
    {
        std::lock_guard<std::mutex> lock(t.dcsMutex);
        dcs.reserve(t.dcs.size());
        for (HGDIOBJ handle : t.dcs)
            if (auto dc = W32GdiGetAs<W32Dc>(handle, OBJ_DC)) dcs.push_back(std::move(dc));
    }
    for (const auto& dc : dcs) f(dc, context);
}

HGDIOBJ GetStockObject(INT index)
{
    if (index < 0 || index >= kStockCount || index == 9) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Objects().stock[static_cast<size_t>(index)];
}

// Unlike GetStockObject, an index out of range gives 0 without setting the last error.
HBRUSH GetSysColorBrush(INT index)
{
    if (index < 0 || index >= kSysColorCount) return 0;
    return Objects().sysColorBrushes[static_cast<size_t>(index)];
}

std::shared_ptr<W32Brush> W32BrushOf(HBRUSH brush)
{
    // Values 1 to 31 are a system colour index plus one, as window classes pass them: 6 means
    // COLOR_WINDOW (5). They are turned into the real handle before the lookup.
    if (brush >= 1 && brush <= kSysColorCount) brush = GetSysColorBrush(static_cast<INT>(brush) - 1);
    auto b = W32GdiGetAs<W32Brush>(brush, OBJ_BRUSH);
    if (!b) SetLastError(ERROR_INVALID_HANDLE);
    return b;
}

HPEN CreatePen(INT style, INT width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto p = std::make_shared<W32Pen>();
    p->style = style;
    // A negative width is taken as 0, which stands for one device pixel.
    p->width = width < 0 ? 0 : width;
    p->color = color;
    return W32GdiAdd(p);
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Only the x of lopnWidth carries the width; y is ignored, and GetObjectA reports it as 0.
    return CreatePen(static_cast<INT>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_shared<W32Brush>();
    b->color = color;
    return W32GdiAdd(b);
}

HBRUSH CreateHatchBrush(INT hatch, COLORREF color)
{
    // This check also keeps the index within the six rows of kHatches.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto b = std::make_shared<W32Brush>();
    b->style = BS_HATCHED;
    b->color = color;
    b->hatch = hatch;
    // Only the shape is fixed here. W32SetBrushSource applies the colours at each use, so the gaps
    // follow the DC's background colour and mode at that moment.
    b->pattern = HatchSurface(hatch);
    return W32GdiAdd(b);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto bm = W32GdiGetAs<W32Bitmap>(bitmap, OBJ_BITMAP);
    if (!bm) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The brush gets its own copy of the pixels, so drawing on the bitmap or deleting it later
    // does not change the brush. The monochrome flag goes along because W32SetBrushSource uses it
    // to decide whether to recolour.
    const W32Surface& from = *bm->surface;
    auto copy = W32MakeImageSurface(from.width, from.height, 1.0, from.monochrome, false);
    cairo_t* cr = cairo_create(copy->surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from.surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto b = std::make_shared<W32Brush>();
    b->style = BS_PATTERN;
    b->pattern = copy;
    return W32GdiAdd(b);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        // Gives the shared stock handle instead of a new object; the caller may still pass it to
        // DeleteObject, which does nothing to it and returns TRUE.
        return GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<INT>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
        // For this style lbHatch holds a bitmap handle, not a hatch number.
        return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto p = std::make_shared<W32Palette>();
    // palPalEntry is declared as the start of a variable-length array, so the caller's memory must
    // really hold palNumEntries entries.
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return W32GdiAdd(p);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto p = W32GdiGetAs<W32Palette>(palette, OBJ_PAL);
    if (!p) return 0;
    // Without a buffer the answer is the palette's size, whatever start and count are.
    if (!entries) return static_cast<UINT>(p->entries.size());
    UINT n = 0;
    // Stops at the end of the palette: with 20 entries, start 18 and count 5 copy two and return
    // 2. A start past the end returns 0.
    for (; n < count && start + n < p->entries.size(); ++n) entries[n] = p->entries[start + n];
    return n;
}

COLORREF W32ResolveColor(const W32Dc& dc, COLORREF color)
{
    // A top byte of 1 marks a palette index in the low 16 bits: 0x01000003 is entry 3. Without a
    // palette, or with an index past its end, the colour is black. Other top bytes are dropped and
    // the low 24 bits used as plain RGB.
    if ((color >> 24) == 0x01) {
        const auto& pal = dc.state.paletteObject;
        WORD i = static_cast<WORD>(color & 0xFFFF);
        if (pal && i < pal->entries.size()) {
            const PALETTEENTRY& e = pal->entries[i];
            return RGB(e.peRed, e.peGreen, e.peBlue);
        }
        return 0;
    }
    return color & 0x00FFFFFF;
}

void W32SetColorSource(cairo_t* cr, COLORREF rgb)
{
    cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

// When this returns false the context's source is unchanged, so the caller must skip the fill or
// it would paint with whatever source was set before.
bool W32SetBrushSource(const W32Dc& dc, cairo_t* cr, const W32Brush& brush)
{
    if (brush.style == BS_NULL) return false;
    if (brush.style == BS_SOLID) {
        W32SetColorSource(cr, W32ResolveColor(dc, brush.dcBrush ? dc.state.dcBrushColor : brush.color));
        return true;
    }
    if (!brush.pattern) return false;
    cairo_pattern_t* pattern;
    if (brush.style == BS_HATCHED) {
        COLORREF fg = W32ResolveColor(dc, brush.color);
        COLORREF bg = W32ResolveColor(dc, dc.state.bkColor);
        // The hatch lines take the brush colour and the gaps the background colour; in TRANSPARENT
        // mode the gaps are left out, so what is already there shows through.
        pattern = PatternFrom(*brush.pattern, true, fg, bg, dc.state.bkMode == TRANSPARENT);
    } else {
        bool mono = brush.pattern->monochrome;
        // A monochrome pattern takes the text colour for black and the background colour for the
        // rest, whatever the background mode. A coloured one is used as it is.
        pattern = PatternFrom(*brush.pattern, mono, W32ResolveColor(dc, dc.state.textColor),
                              W32ResolveColor(dc, dc.state.bkColor), false);
    }
    // Patterns repeat from the brush origin (device units of the DC's surface).
    cairo_matrix_t m;
    // A pattern matrix maps from user space to the pattern, hence the minus signs: with brushOrg.x
    // = 3, device x = 3 reads pattern column 0.
    cairo_matrix_init_translate(&m, -dc.state.brushOrg.x, -dc.state.brushOrg.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr, pattern);
    // The context has taken its own reference, so this only gives up ours.
    cairo_pattern_destroy(pattern);
    return true;
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto o = W32GdiGet(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Memory DCs are stored as OBJ_DC, so lookups need just one type; the difference is made only
    // in this answer.
    if (o->type == OBJ_DC && static_cast<W32Dc&>(*o).kind == W32DcKind::Memory) return OBJ_MEMDC;
    return o->type;
}

namespace {

struct SelectedSearch {
    HGDIOBJ handle;
    bool found;
};

// Callback for W32GdiForEachDc. It only ever sets found, so a match in one DC survives the visits
// to the others.
void FindSelected(const std::shared_ptr<W32Dc>& dc, void* context)
{
    auto* s = static_cast<SelectedSearch*>(context);
    const W32DcState& st = dc->state;
    if (st.pen == s->handle || st.brush == s->handle || st.font == s->handle || st.bitmap == s->handle ||
        st.palette == s->handle)
        s->found = true;
}

// Shared ending of GetObjectA: a null buffer asks for the size needed, a short one gets just the
// first size bytes, and a size of zero or less copies nothing and returns 0.
INT Copy(LPVOID buffer, INT size, const void* record, INT recordSize)
{
    if (!buffer) return recordSize;
    INT n = size < recordSize ? size : recordSize;
    if (n <= 0) return 0;
    std::memcpy(buffer, record, static_cast<size_t>(n));
    return n;
}

}  // namespace

// DCs are refused as invalid handles here. A stock object reports success and stays, while an
// object selected into a DC stays and gives FALSE without setting the last error.
BOOL DeleteObject(HGDIOBJ object)
{
    auto o = W32GdiGet(object);
    if (!o || o->type == OBJ_DC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (o->stock) return TRUE;
    SelectedSearch search{object, false};
    W32GdiForEachDc(FindSelected, &search);
    if (search.found) return FALSE;
    return W32GdiRemove(object) ? TRUE : FALSE;
}

INT GetObjectA(HGDIOBJ object, INT size, LPVOID buffer)
{
    auto o = W32GdiGet(object);
    if (!o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (o->type) {
    case OBJ_PEN: {
        auto& p = static_cast<W32Pen&>(*o);
        LOGPEN lp{static_cast<UINT>(p.style), POINT{p.width, 0}, p.color};
        return Copy(buffer, size, &lp, sizeof lp);
    }
    case OBJ_BRUSH: {
        auto& b = static_cast<W32Brush&>(*o);
        // A pattern brush reports 0 for lbHatch, because it keeps the copied pixels and not the
        // handle of the bitmap it came from.
        LOGBRUSH lb{b.style, b.color, static_cast<UINT_PTR>(b.style == BS_HATCHED ? b.hatch : 0)};
        return Copy(buffer, size, &lb, sizeof lb);
    }
    case OBJ_FONT: {
        auto& f = static_cast<W32Font&>(*o);
        return Copy(buffer, size, &f.logFont, sizeof f.logFont);
    }
    case OBJ_BITMAP: {
        auto& b = static_cast<W32Bitmap&>(*o);
        const W32Surface& s = *b.surface;
        BITMAP bm{};
        bm.bmWidth = s.width;
        bm.bmHeight = s.height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = s.monochrome ? 1 : 32;
        // Describes rows padded to 16 bits for one-bit bitmaps: a width of 17 gives (32 / 16) * 2
        // = 4 bytes. At 32 bits per pixel the same width gives 68.
        bm.bmWidthBytes = s.monochrome ? ((s.width + 15) / 16) * 2 : s.width * 4;
        // The pointer leads straight into the surface's memory, so it is valid only while the
        // bitmap's surface lives.
        bm.bmBits = b.dibSection ? cairo_image_surface_get_data(s.surface) : nullptr;
        return Copy(buffer, size, &bm, sizeof bm);
    }
    case OBJ_PAL: {
        // For a palette the record is just its entry count as a WORD; the colours themselves come
        // from GetPaletteEntries.
        WORD n = static_cast<WORD>(static_cast<W32Palette&>(*o).entries.size());
        return Copy(buffer, size, &n, sizeof n);
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}

// Device contexts: surfaces, memory and surface DCs, selecting objects, saved states, the
// attributes of a DC, its cairo context and its device capabilities.
#include "platform/win32/w32gdi_internal.h"

#include "platform/win32/w32metrics.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32window_internal.h"

#include <algorithm>
#include <cmath>

namespace {

// The first bitmap of every memory DC: 1 x 1 monochrome, shared and never destroyed.
HBITMAP DefaultBitmap()
{
    // Made on first use. Being marked stock, it is left out of the selectedInto bookkeeping, which
    // is what lets many DCs hold it at the same time.
    static HBITMAP handle = [] {
        auto b = std::make_shared<W32Bitmap>();
        b->stock = true;
        b->surface = W32MakeImageSurface(1, 1, 1.0, true, false);
        return W32GdiAdd(b);
    }();
    return handle;
}

W32DeviceInfo ScreenInfo()
{
    W32DeviceInfo info;
    RECT screen = W32ScreenRect();
    info.horzRes = screen.right;
    info.vertRes = screen.bottom;
    // Pixels to millimetres at 25.4 mm an inch: 1920 pixels at 96 per inch give 508 mm.
    info.horzSizeMm = static_cast<INT>(std::lround(info.horzRes * 25.4 / info.logPixelsX));
    info.vertSizeMm = static_cast<INT>(std::lround(info.vertRes * 25.4 / info.logPixelsY));
    return info;
}

// A cairo context is tied to the surface it was made for, so it has to go whenever the DC changes
// surface; W32DcContext makes the next one. Clearing the depth turns a W32DcCairoDone still to
// come into a no-op, as the saved state it would restore went with the context.
void DropCairo(W32Dc& dc)
{
    if (dc.cairo) cairo_destroy(dc.cairo);
    dc.cairo = nullptr;
    dc.cairoDepth = 0;
}

// Makes a bitmap the DC's: its surface becomes the DC's and what it may touch.
void UseBitmap(W32Dc& dc, HBITMAP handle, const std::shared_ptr<W32Bitmap>& bitmap)
{
    // The old bitmap is released before the new one is claimed. In the other order, selecting the
    // bitmap already in the DC would end with it marked as free.
    if (dc.state.bitmapObject && !dc.state.bitmapObject->stock) dc.state.bitmapObject->selectedInto = 0;
    dc.state.bitmap = handle;
    dc.state.bitmapObject = bitmap;
    if (!bitmap->stock) bitmap->selectedInto = dc.handle;
    if (dc.surface != bitmap->surface) DropCairo(dc);
    dc.surface = bitmap->surface;
    dc.visible = W32Region(RECT{0, 0, bitmap->surface->width, bitmap->surface->height});
}

// Brings a restored state's bitmap into force.
void ApplyBitmap(W32Dc& dc, const W32DcState& restored)
{
    // Only memory DCs change bitmaps, and an unchanged bitmap needs no work.
    if (dc.kind != W32DcKind::Memory || restored.bitmap == dc.state.bitmap) return;
    auto bm = restored.bitmapObject;
    // Since the state was saved, the bitmap may have been selected into another DC. It is then
    // left there, and this DC keeps the bitmap it has.
    if (bm && (bm->stock || bm->selectedInto == 0 || bm->selectedInto == dc.handle)) {
        UseBitmap(dc, restored.bitmap, bm);
    }
}

// Turns the pixels of r to pure black or white by their brightness, which is how a monochrome
// surface stays two-coloured although it is stored as RGB24. r is in surface units and is scaled
// to pixels here. Green 0x00FF00 weighs 255 * 59 / 100 = 150 and becomes white; red 0xFF0000
// weighs 76 and becomes black.
void Threshold(W32Surface& s, const RECT& r)
{
    // Cairo must finish pending drawing before its pixels are touched directly, and must be told
    // afterwards that they changed; the mark_dirty call at the end does that.
    cairo_surface_flush(s.surface);
    unsigned char* data = cairo_image_surface_get_data(s.surface);
    int stride = cairo_image_surface_get_stride(s.surface);
    int scale = static_cast<int>(s.scale);
    RECT px = W32RectIntersect(RECT{r.left * scale, r.top * scale, r.right * scale, r.bottom * scale},
                               RECT{0, 0, s.width * scale, s.height * scale});
    for (LONG y = px.top; y < px.bottom; ++y) {
        // The stride counts bytes and may exceed the width of a row, so it is added before the
        // cast to 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (LONG x = px.left; x < px.right; ++x) {
            uint32_t p = row[x];
            unsigned lum = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
            row[x] = lum >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    cairo_surface_mark_dirty(s.surface);
}

}  // namespace

W32Surface::~W32Surface()
{
    if (surface) cairo_surface_destroy(surface);
}

// Grows the dirty rectangle to take in rect, cut to the surface so that the dirty area never
// reaches outside it.
void W32Surface::Touch(const RECT& rect)
{
    RECT r = W32RectIntersect(rect, RECT{0, 0, width, height});
    dirty = W32RectUnion(dirty, r);
}

std::shared_ptr<W32Surface> W32MakeImageSurface(INT width, INT height, double scale, bool monochrome,
                                                bool white)
{
    auto s = std::make_shared<W32Surface>();
    // Sizes of zero or less become 1, so there is a pixel to draw on.
    s->width = std::max(width, 1);
    s->height = std::max(height, 1);
    s->scale = scale;
    s->image = true;
    s->monochrome = monochrome;
    // Rounded up so that a fractional scale still covers the last unit: width 3 at scale 1.5 needs
    // 5 pixels, not 4.
    int pw = static_cast<int>(std::ceil(s->width * scale));
    int ph = static_cast<int>(std::ceil(s->height * scale));
    s->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
    cairo_t* cr = cairo_create(s->surface);
    cairo_set_source_rgb(cr, white ? 1 : 0, white ? 1 : 0, white ? 1 : 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

W32Dc::~W32Dc()
{
    if (cairo) cairo_destroy(cairo);
}

// Selects the stock pen, brush, font and palette. Each is stored twice, as the handle that callers
// get back and as a shared pointer that keeps the object alive while it is selected. The bitmap is
// not set here; a memory DC gets its own from UseBitmap.
void W32DcInitState(W32Dc& dc)
{
    W32DcState& s = dc.state;
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(SYSTEM_FONT);
    s.palette = GetStockObject(DEFAULT_PALETTE);
    s.penObject = W32GdiGetAs<W32Pen>(s.pen, OBJ_PEN);
    s.brushObject = W32GdiGetAs<W32Brush>(s.brush, OBJ_BRUSH);
    s.fontObject = W32GdiGetAs<W32Font>(s.font, OBJ_FONT);
    s.paletteObject = W32GdiGetAs<W32Palette>(s.palette, OBJ_PAL);
}

// Records the calling thread as the DC's and stores the new handle in the DC itself, where
// UseBitmap later reads it to mark a bitmap as taken.
HDC W32DcAdd(const std::shared_ptr<W32Dc>& dc)
{
    dc->threadId = GetCurrentThreadId();
    dc->handle = W32GdiAdd(dc);
    return dc->handle;
}

// Looks up a DC and, for a window DC, brings its surface, origin and visible region up to date
// first. Handle-based functions should get their DC here rather than from W32GdiGetAs, or they may
// draw where the window used to be. An unknown handle gives null with ERROR_INVALID_HANDLE.
std::shared_ptr<W32Dc> W32DcGet(HDC handle)
{
    auto dc = W32GdiGetAs<W32Dc>(handle, OBJ_DC);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Windows that move, resize or restack need not look for their DCs: the region is worked out
    // again at the first use after the layout generation changes.
    if (dc->kind == W32DcKind::Window && dc->visibleGeneration != W32WindowLayoutGeneration()) {
        dc->visibleGeneration = W32WindowLayoutGeneration();
        POINT origin{0, 0};
        auto surface = IsWindow(dc->hwnd) ? W32WindowSurfaceOf(dc->hwnd, &origin, dc->whole) : nullptr;
        if (surface != dc->surface) DropCairo(*dc);
        // When the window is gone the old surface pointer stays, but the visible region becomes
        // empty, which makes W32DcBegin refuse to draw.
        if (surface) dc->surface = surface;
        dc->origin = origin;
        dc->visible = surface ? W32WindowVisibleRegion(dc->hwnd, dc->whole) : W32Region();
        // A DC made for painting stays limited to the area being painted, even after the region is
        // worked out anew.
        if (dc->paintRegion) dc->visible.Intersect(*dc->paintRegion);
    }
    return dc;
}

cairo_t* W32DcContext(W32Dc& dc)
{
    // Created on first need and kept for later calls; a DC without a surface gives null.
    if (!dc.cairo && dc.surface) dc.cairo = cairo_create(dc.surface->surface);
    return dc.cairo;
}

// Where drawing may land, in the DC's own coordinates: the visible region, cut by the clip region
// if one is selected.
W32Region W32DcDrawable(const W32Dc& dc)
{
    W32Region r = dc.visible;
    if (dc.state.clip) r.Intersect(*dc.state.clip);
    return r;
}

// Prepares the cairo context for one drawing operation. After true the caller must call W32DcEnd,
// which undoes the cairo_save made here; after false nothing was saved and W32DcEnd must not be
// called.
bool W32DcBegin(W32Dc& dc, cairo_t** out)
{
    cairo_t* cr = W32DcContext(dc);
    if (!cr) return false;
    W32Region drawable = W32DcDrawable(dc);
    if (drawable.Empty()) return false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Cairo applies the transform added last first, so the origin is added before scaling: with
    // origin 10 and scale 2, x = 5 lands on pixel 30.
    cairo_scale(cr, dc.surface->scale, dc.surface->scale);
    cairo_translate(cr, dc.origin.x, dc.origin.y);
    cairo_new_path(cr);
    // The rectangles form one path and are clipped together. Clipping them one at a time would
    // leave only their intersection.
    for (int i = 0; i < drawable.Count(); ++i) {
        RECT r = drawable.Rect(i);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);
    // Shapes get hard pixel edges, with no blended colours along them.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    *out = cr;
    return true;
}

void W32DcEnd(W32Dc& dc, const RECT& touched)
{
    // Comes before the early return, so the save made at the start is undone even when nothing
    // visible was touched.
    cairo_restore(dc.cairo);
    RECT r = W32RectIntersect(W32RectNormal(touched), W32DcDrawable(dc).Box());
    if (W32RectEmpty(r)) return;
    // touched is in DC coordinates, while the surface keeps its dirty area in its own, so the
    // origin is added after clipping.
    r.left += dc.origin.x;
    r.right += dc.origin.x;
    r.top += dc.origin.y;
    r.bottom += dc.origin.y;
    // Drawing may have left colours between black and white, so the touched area is reduced again
    // before it is reported as dirty.
    if (dc.surface->monochrome) Threshold(*dc.surface, r);
    dc.surface->Touch(r);
}

HDC CreateCompatibleDC(HDC like)
{
    std::shared_ptr<W32Dc> model = like ? W32DcGet(like) : nullptr;
    // A handle of 0 asks for a DC like the screen, but a bad handle is an error and does not fall
    // back on the screen.
    if (like && !model) return 0;
    auto dc = std::make_shared<W32Dc>();
    dc->kind = W32DcKind::Memory;
    dc->info = model ? model->info : ScreenInfo();
    // A memory DC made from a printer DC takes the screen's measures and resolution instead of the
    // printer's.
    if (dc->info.technology == DT_RASPRINTER) dc->info = ScreenInfo();
    W32DcInitState(*dc);
    HDC h = W32DcAdd(dc);
    HBITMAP first = DefaultBitmap();
    UseBitmap(*dc, first, W32GdiGetAs<W32Bitmap>(first, OBJ_BITMAP));
    return h;
}

// Wraps a cairo surface from the caller in a DC, with the measures in info. The DC takes its own
// reference, so the caller keeps and must still release the one it had.
HDC W32CreateSurfaceDC(cairo_surface_t* surface, double surfaceUnitsPerDevice, const W32DeviceInfo* info)
{
    if (!surface || !info || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        surfaceUnitsPerDevice <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto s = std::make_shared<W32Surface>();
    s->surface = cairo_surface_reference(surface);
    s->scale = surfaceUnitsPerDevice;
    // Only RGB24 image surfaces count as images, the format that W32MakeImageSurface also uses.
    s->image = cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
               cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    // The surface spans the whole sheet when a physical size is given, otherwise just the drawable
    // size.
    s->width = info->physicalWidth > 0 ? info->physicalWidth : info->horzRes;
    s->height = info->physicalHeight > 0 ? info->physicalHeight : info->vertRes;
    auto dc = std::make_shared<W32Dc>();
    dc->kind = W32DcKind::Surface;
    dc->surface = s;
    dc->info = *info;
    // Shifts drawing by the unprintable margin, so (0, 0) is the corner of the printable area, and
    // the visible region ends with that area.
    dc->origin = POINT{info->physicalOffsetX, info->physicalOffsetY};
    dc->visible = W32Region(RECT{0, 0, info->horzRes, info->vertRes});
    W32DcInitState(*dc);
    return W32DcAdd(dc);
}

BOOL DeleteDC(HDC handle)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    // Window DCs are given back through ReleaseDC and do not reach the removal below.
    if (dc->kind == W32DcKind::Window) return ReleaseDC(dc->hwnd, handle) ? TRUE : FALSE;
    // Without this the bitmap would still name the deleted DC as its holder, and SelectObject
    // would refuse it for any other.
    if (dc->state.bitmapObject && !dc->state.bitmapObject->stock) dc->state.bitmapObject->selectedInto = 0;
    W32GdiRemove(handle);
    return TRUE;
}

cairo_surface_t* W32DcSurface(HDC handle)
{
    auto dc = W32DcGet(handle);
    // The pointer is borrowed: no reference is added, so the caller must not destroy it.
    return dc && dc->surface ? dc->surface->surface : nullptr;
}

cairo_surface_t* W32BitmapSurface(HBITMAP bitmap)
{
    auto b = W32GdiGetAs<W32Bitmap>(bitmap, OBJ_BITMAP);
    return b ? b->surface->surface : nullptr;
}

// Lends the DC's cairo context to code that draws with cairo itself, set up in DC coordinates and
// clipped to the drawable area. A non-null result must be matched by one W32DcCairoDone. Unlike
// W32DcBegin, it leaves antialiasing as it is and does not refuse an empty region; the clip then
// lets nothing through.
cairo_t* W32DcCairo(HDC handle)
{
    auto dc = W32DcGet(handle);
    if (!dc) return nullptr;
    cairo_t* cr = W32DcContext(*dc);
    if (!cr) return nullptr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_scale(cr, dc->surface->scale, dc->surface->scale);
    cairo_translate(cr, dc->origin.x, dc->origin.y);
    W32Region drawable = W32DcDrawable(*dc);
    cairo_new_path(cr);
    for (int i = 0; i < drawable.Count(); ++i) {
        RECT r = drawable.Rect(i);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    cairo_clip(cr);
    // Counts open loans, so nested calls are restored one by one and a surplus W32DcCairoDone is
    // ignored.
    ++dc->cairoDepth;
    return cr;
}

void W32DcCairoDone(HDC handle)
{
    auto dc = W32DcGet(handle);
    if (!dc || !dc->cairo || dc->cairoDepth == 0) return;
    --dc->cairoDepth;
    // What the borrower drew is not known, so the whole drawable box is counted as touched.
    W32DcEnd(*dc, W32DcDrawable(*dc).Box());  // restores what W32DcCairo saved
}

// Puts an object into the DC slot that its type calls for and answers the one it replaces, so
// callers can select it back later. Handle and shared object are changed together. Palettes are
// refused here and go through SelectPalette.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object)
{
    auto dc = W32DcGet(handle);
    auto o = W32GdiGet(object);
    if (!dc || !o) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    W32DcState& s = dc->state;
    HGDIOBJ old = 0;
    switch (o->type) {
    case OBJ_PEN:
        old = s.pen;
        s.pen = object;
        s.penObject = std::static_pointer_cast<W32Pen>(o);
        return old;
    case OBJ_BRUSH:
        old = s.brush;
        s.brush = object;
        s.brushObject = std::static_pointer_cast<W32Brush>(o);
        return old;
    case OBJ_FONT:
        old = s.font;
        s.font = object;
        s.fontObject = std::static_pointer_cast<W32Font>(o);
        return old;
    case OBJ_BITMAP: {
        auto bm = std::static_pointer_cast<W32Bitmap>(o);
        // Bitmaps go only into memory DCs, and a bitmap that is not stock only into one at a time.
        // Selecting it again into the DC that already holds it is allowed.
        if (dc->kind != W32DcKind::Memory || (!bm->stock && bm->selectedInto && bm->selectedInto != handle)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = s.bitmap;
        UseBitmap(*dc, object, bm);
        return old;
    }
    case OBJ_REGION: {
        // A region becomes the clip region, and the answer is the kind of region that results, not
        // a previous object to select back.
        INT type = SelectClipRgn(handle, object);
        return type == ERROR ? HGDI_ERROR : static_cast<HGDIOBJ>(type);
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    auto dc = W32DcGet(handle);
    if (!dc) return 0;
    switch (type) {
    case OBJ_PEN:
        return dc->state.pen;
    case OBJ_BRUSH:
        return dc->state.brush;
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    case OBJ_PAL:
        return dc->state.palette;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// The last parameter, whether to force the palette into the background, has no effect.
HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL)
{
    auto dc = W32DcGet(handle);
    auto p = W32GdiGetAs<W32Palette>(palette, OBJ_PAL);
    if (!dc || !p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    HPALETTE old = dc->state.palette;
    dc->state.palette = palette;
    dc->state.paletteObject = p;
    return old;
}

// No palette entries are ever remapped, so a known DC gets 0.
UINT RealizePalette(HDC handle) { return W32DcGet(handle) ? 0 : GDI_ERROR; }

INT SaveDC(HDC handle)
{
    auto dc = W32DcGet(handle);
    if (!dc) return 0;
    // Saves the attributes and shared pointers, not the pixels. The level returned counts from 1,
    // so the first save answers 1.
    dc->saved.push_back(dc->state);
    return static_cast<INT>(dc->saved.size());
}

BOOL RestoreDC(HDC handle, INT level)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    INT depth = static_cast<INT>(dc->saved.size());
    // A negative level counts back from the newest save. With three saves, -1 gives 3 and -3 gives
    // 1, while -4 gives 0 and is refused below.
    INT target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Copied out first, because the resize drops this save along with the later ones.
    W32DcState restored = dc->saved[static_cast<size_t>(target - 1)];
    dc->saved.resize(static_cast<size_t>(target - 1));
    ApplyBitmap(*dc, restored);
    // ApplyBitmap may have declined to switch, so the bitmap now in force is carried over the
    // restored state. Otherwise the state could name a bitmap other than the one whose surface the
    // DC draws on.
    HBITMAP bitmap = dc->state.bitmap;
    auto bitmapObject = dc->state.bitmapObject;
    dc->state = std::move(restored);
    dc->state.bitmap = bitmap;
    dc->state.bitmapObject = bitmapObject;
    return TRUE;
}

// Attributes: each setter answers the old value (the error value for an unknown DC).
#define VYN_DC_ATTRIBUTE(Set, Get, Type, field, failure) \
    Type Set(HDC handle, Type value) \
    { \
        auto dc = W32DcGet(handle); \
        if (!dc) return failure; \
        Type old = dc->state.field; \
        dc->state.field = value; \
        return old; \
    } \
    Type Get(HDC handle) \
    { \
        auto dc = W32DcGet(handle); \
        return dc ? dc->state.field : failure; \
    }

// These setters take a value as it comes, without a range check. Their failure values are not 0,
// because 0 is a real value here: black, for one.
VYN_DC_ATTRIBUTE(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
VYN_DC_ATTRIBUTE(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
VYN_DC_ATTRIBUTE(SetTextAlign, GetTextAlign, UINT, textAlign, GDI_ERROR)
VYN_DC_ATTRIBUTE(SetTextCharacterExtra, GetTextCharacterExtra, INT, charExtra, static_cast<INT>(0x80000000))
#undef VYN_DC_ATTRIBUTE

namespace {

// A mode setter that checks the range of its value.
INT SetMode(HDC handle, INT W32DcState::*field, INT value, INT low, INT high)
{
    auto dc = W32DcGet(handle);
    if (!dc) return 0;
    // A refused value leaves the mode as it was. The ranges passed in below start at 1, so the 0
    // answered here cannot be mistaken for an old mode.
    if (value < low || value > high) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    INT old = dc->state.*field;
    dc->state.*field = value;
    return old;
}

INT GetMode(HDC handle, INT W32DcState::*field)
{
    auto dc = W32DcGet(handle);
    return dc ? dc->state.*field : 0;
}

}  // namespace

INT SetBkMode(HDC dc, INT mode) { return SetMode(dc, &W32DcState::bkMode, mode, TRANSPARENT, OPAQUE); }
INT GetBkMode(HDC dc) { return GetMode(dc, &W32DcState::bkMode); }
INT SetROP2(HDC dc, INT mode) { return SetMode(dc, &W32DcState::rop2, mode, R2_BLACK, R2_WHITE); }
INT GetROP2(HDC dc) { return GetMode(dc, &W32DcState::rop2); }
INT SetPolyFillMode(HDC dc, INT mode)
{
    return SetMode(dc, &W32DcState::polyFillMode, mode, ALTERNATE, WINDING);
}
INT GetPolyFillMode(HDC dc) { return GetMode(dc, &W32DcState::polyFillMode); }
INT SetStretchBltMode(HDC dc, INT mode)
{
    return SetMode(dc, &W32DcState::stretchMode, mode, BLACKONWHITE, HALFTONE);
}
INT GetStretchBltMode(HDC dc) { return GetMode(dc, &W32DcState::stretchMode); }

BOOL SetBrushOrgEx(HDC handle, INT x, INT y, POINT* old)
{
    auto dc = W32DcGet(handle);
    if (!dc) return FALSE;
    // Handed out before the new origin is stored; callers that don't need it pass null.
    if (old) *old = dc->state.brushOrg;
    dc->state.brushOrg = POINT{x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC handle, POINT* origin)
{
    auto dc = W32DcGet(handle);
    if (!dc || !origin) return FALSE;
    *origin = dc->state.brushOrg;
    return TRUE;
}

COLORREF SetDCBrushColor(HDC handle, COLORREF color)
{
    auto dc = W32DcGet(handle);
    if (!dc) return CLR_INVALID;
    // Part of the saved state, so SaveDC and RestoreDC carry this colour along with the selected
    // objects.
    COLORREF old = dc->state.dcBrushColor;
    dc->state.dcBrushColor = color;
    return old;
}

COLORREF SetDCPenColor(HDC handle, COLORREF color)
{
    auto dc = W32DcGet(handle);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.dcPenColor;
    dc->state.dcPenColor = color;
    return old;
}

INT GetDeviceCaps(HDC handle, INT index)
{
    auto dc = handle ? W32DcGet(handle) : nullptr;
    // Handle 0 and an unknown handle are both answered for the screen.
    W32DeviceInfo info = dc ? dc->info : ScreenInfo();
    // A window or memory DC of the display takes the screen's current measures, not those from
    // when it was made. A surface DC keeps the measures it was given.
    if (dc && dc->kind != W32DcKind::Surface && dc->info.technology == DT_RASDISPLAY) info = ScreenInfo();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return info.technology;
    case HORZSIZE:
        return info.horzSizeMm;
    case VERTSIZE:
        return info.vertSizeMm;
    case HORZRES:
        return info.horzRes;
    case VERTRES:
        return info.vertRes;
    case BITSPIXEL:
        // Follows the selected bitmap: a new memory DC answers 1, because its first bitmap is
        // monochrome, until a colour one is selected.
        return dc && dc->kind == W32DcKind::Memory && dc->surface->monochrome ? 1 : info.bitsPixel;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case CURVECAPS:
        return 0x1FF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7807;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the 36 x 36 aspect above: the square root of 2592 is about 50.9, rounded
        // to 51.
        return 51;
    case LOGPIXELSX:
        return info.logPixelsX;
    case LOGPIXELSY:
        return info.logPixelsY;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
        return info.physicalWidth;
    case PHYSICALHEIGHT:
        return info.physicalHeight;
    case PHYSICALOFFSETX:
        return info.physicalOffsetX;
    case PHYSICALOFFSETY:
        return info.physicalOffsetY;
    default:
        // An unknown index gives 0 without setting an error, so it looks the same as a capability
        // that is absent.
        return 0;
    }
}

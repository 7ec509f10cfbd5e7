// The layer's own records behind GDI handles: regions, surfaces, objects and device
// contexts, and the helpers the drawing files share.
#pragma once

#include "platform/win32/w32gdi.h"

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

// A set of pixels made of rectangles (a value; copies are independent).
class W32Region {
public:
    W32Region();
    explicit W32Region(const RECT& rect);
    W32Region(const W32Region& other);
    W32Region(W32Region&& other) noexcept;
    W32Region& operator=(const W32Region& other);
    W32Region& operator=(W32Region&& other) noexcept;
    ~W32Region();

    bool Empty() const;
    RECT Box() const;  // all zero when empty
    INT Type() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    int Count() const;
    RECT Rect(int i) const;
    bool Contains(INT x, INT y) const;
    bool Overlaps(const RECT& rect) const;
    bool operator==(const W32Region& other) const;

    void Unite(const W32Region& other);
    void Unite(const RECT& rect);
    void Intersect(const W32Region& other);
    void Intersect(const RECT& rect);
    void Subtract(const W32Region& other);
    void Subtract(const RECT& rect);
    void Xor(const W32Region& other);
    void Offset(INT dx, INT dy);
    // Scales about the origin (each rectangle's corners rounded), for mapped clip rectangles.
    void Scale(double sx, double sy);

    cairo_region_t* Raw() const { return region_; }

private:
    cairo_region_t* region_;
};

bool W32RectEmpty(const RECT& r);
RECT W32RectNormal(const RECT& r);  // left <= right, top <= bottom
RECT W32RectIntersect(const RECT& a, const RECT& b);
RECT W32RectUnion(const RECT& a, const RECT& b);  // an empty one does not count
bool W32RectContains(const RECT& outer, const RECT& inner);

// Rasterises polygons into a region by the fill mode (pixel centres inside are set).
W32Region W32PolygonRegion(const POINT* points, const INT* counts, INT polygons, INT fillMode);
// An ellipse, or a rectangle with rounded corners, into a region.
W32Region W32EllipseRegion(const RECT& box, INT cornerWidth, INT cornerHeight);

// Pixels a DC draws on. Image surfaces (RGB24) allow the pixel operations.
struct W32Surface {
    cairo_surface_t* surface = nullptr;  // one reference, dropped with the record
    INT width = 0;  // device units
    INT height = 0;
    double scale = 1.0;  // surface units per device unit
    bool image = false;  // an RGB24 image surface whose pixels the layer reads and writes
    bool monochrome = false;  // only black and white pixels
    HWND top = 0;  // the top-level window whose backing store this is
    RECT dirty{};  // device units changed since the display was last told

    W32Surface() = default;
    W32Surface(const W32Surface&) = delete;
    W32Surface& operator=(const W32Surface&) = delete;
    ~W32Surface();
    // Marks device units as changed.
    void Touch(const RECT& rect);
};
// A new RGB24 image surface of a size (at least 1 x 1), filled black or white.
std::shared_ptr<W32Surface> W32MakeImageSurface(INT width, INT height, double scale, bool monochrome,
                                                bool white);

// GDI objects.
struct W32GdiObject {
    explicit W32GdiObject(DWORD t) : type(t) {}
    virtual ~W32GdiObject() = default;
    DWORD type;
    bool stock = false;
};

struct W32Pen : W32GdiObject {
    W32Pen() : W32GdiObject(OBJ_PEN) {}
    INT style = PS_SOLID;
    INT width = 0;  // logical units; 0 is one device pixel
    COLORREF color = 0;
    bool dcPen = false;  // the DC_PEN stock object: the DC's pen colour
};

struct W32Bitmap;

struct W32Brush : W32GdiObject {
    W32Brush() : W32GdiObject(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    INT hatch = 0;
    std::shared_ptr<W32Surface> pattern;  // BS_PATTERN: a copy of the bitmap's pixels
    bool dcBrush = false;  // the DC_BRUSH stock object: the DC's brush colour
};

struct W32Font : W32GdiObject {
    W32Font() : W32GdiObject(OBJ_FONT) {}
    LOGFONTA logFont{};
};

struct W32Bitmap : W32GdiObject {
    W32Bitmap() : W32GdiObject(OBJ_BITMAP) {}
    std::shared_ptr<W32Surface> surface;
    HDC selectedInto = 0;
    bool dibSection = false;  // bits point at the surface's data
};

struct W32Palette : W32GdiObject {
    W32Palette() : W32GdiObject(OBJ_PAL) {}
    std::vector<PALETTEENTRY> entries;
};

struct W32RegionObject : W32GdiObject {
    W32RegionObject() : W32GdiObject(OBJ_REGION) {}
    W32Region region;
};

// What SaveDC keeps.
struct W32DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;
    HPALETTE palette = 0;
    std::shared_ptr<W32Pen> penObject;
    std::shared_ptr<W32Brush> brushObject;
    std::shared_ptr<W32Font> fontObject;
    std::shared_ptr<W32Bitmap> bitmapObject;
    std::shared_ptr<W32Palette> paletteObject;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    INT bkMode = OPAQUE;
    INT rop2 = R2_COPYPEN;
    INT polyFillMode = ALTERNATE;
    INT stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    INT charExtra = 0;
    INT mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT position{0, 0};
    POINT brushOrg{0, 0};
    std::optional<W32Region> clip;  // device units
};

enum class W32DcKind { Window, Memory, Surface, Screen };

struct W32RealFont;
struct W32PrintDevice;

struct W32Dc : W32GdiObject {
    W32Dc() : W32GdiObject(OBJ_DC) {}
    ~W32Dc() override;
    W32DcKind kind = W32DcKind::Window;
    HDC handle = 0;
    DWORD threadId = 0;
    HWND hwnd = 0;
    bool paint = false;  // made by BeginPaint
    bool whole = false;  // made by GetWindowDC: the window's frame is in it too
    std::shared_ptr<W32Surface> surface;
    POINT origin{0, 0};  // the DC's device (0, 0) on the surface
    W32Region visible;  // what of the surface the DC may touch, in DC device units
    unsigned long long visibleGeneration = 0;  // the window layout it was computed for
    std::optional<W32Region> paintRegion;  // BeginPaint's update region (client units)
    W32DcState state;
    std::vector<W32DcState> saved;
    W32DeviceInfo info;
    cairo_t* cairo = nullptr;
    int cairoDepth = 0;  // W32DcCairo calls not yet done
    // The realised font last used, with what it was realised for.
    std::shared_ptr<W32RealFont> realFont;
    HFONT realFontHandle = 0;
    double realScaleX = 0;
    double realScaleY = 0;
    int realBackend = -1;
    std::shared_ptr<W32PrintDevice> printer;  // a printer DC's printer, device mode and job
};

// The record of a handle of a kind (OBJ_DC also finds memory DCs), or null.
std::shared_ptr<W32GdiObject> W32GdiGet(HGDIOBJ handle);
template <typename T>
std::shared_ptr<T> W32GdiGetAs(HGDIOBJ handle, DWORD type)
{
    auto o = W32GdiGet(handle);
    if (!o || o->type != type) return nullptr;
    return std::static_pointer_cast<T>(std::move(o));  // no second count taken and given back
}
HGDIOBJ W32GdiAdd(std::shared_ptr<W32GdiObject> object);
bool W32GdiRemove(HGDIOBJ handle);
// Calls f for every DC record.
void W32GdiForEachDc(void (*f)(const std::shared_ptr<W32Dc>& dc, void* context), void* context);

// The DC of a handle for the calling thread, with its visible area brought up to date, or null
// (last error ERROR_INVALID_HANDLE).
std::shared_ptr<W32Dc> W32DcGet(HDC dc);
// Sets the first state of a new DC (stock pen, brush, font; the default palette).
void W32DcInitState(W32Dc& dc);
// Makes the DC's handle and registers it.
HDC W32DcAdd(const std::shared_ptr<W32Dc>& dc);
// The DC's cairo context on its surface, made on first use.
cairo_t* W32DcContext(W32Dc& dc);
// What the DC may draw on in its device units: the visible area and the clip region.
W32Region W32DcDrawable(const W32Dc& dc);
// Saves the cairo context and sets it up for device units of the DC clipped to what it may
// draw on; false when nothing is drawable (then nothing was saved).
bool W32DcBegin(W32Dc& dc, cairo_t** cr);
// Restores the context and marks the device rectangle (clipped) as changed; a monochrome
// surface is brought back to black and white there.
void W32DcEnd(W32Dc& dc, const RECT& touched);

// Mapping of a DC between logical and device units.
POINT W32LpToDp(const W32DcState& s, POINT p);
POINT W32DpToLp(const W32DcState& s, POINT p);
RECT W32LpToDpRect(const W32DcState& s, const RECT& r);  // normalised
double W32DcScaleX(const W32DcState& s);  // device units per logical unit
double W32DcScaleY(const W32DcState& s);
// Recomputes the extents of the fixed mapping modes from the device's resolution.
void W32DcFixMapping(W32Dc& dc);

// Colours: the RGB of a COLORREF in the DC (palette indices through its palette).
COLORREF W32ResolveColor(const W32Dc& dc, COLORREF color);
// The brush of a handle, system colour brushes (1..31) included, or null.
std::shared_ptr<W32Brush> W32BrushOf(HBRUSH brush);
// Sets the cairo source to a brush in the DC (pattern and hatch brushes repeat from the
// brush origin); false for a null brush.
bool W32SetBrushSource(const W32Dc& dc, cairo_t* cr, const W32Brush& brush);
void W32SetColorSource(cairo_t* cr, COLORREF rgb);

// Pixel operations on image surfaces (device units of the DC, clipped to what it may draw).
// The pattern is the DC's brush; rop3 is the raster operation's index byte.
void W32RopFill(W32Dc& dc, const RECT& rect, BYTE rop3);
// Applies a binary mix (R2_*) of a colour with the pixels where the mask is set; the mask is
// an A8 surface covering rect.
void W32RopMask(W32Dc& dc, const RECT& rect, cairo_surface_t* mask, COLORREF color, INT rop2);

// Drawing helpers shared by shapes and text.
// Runs draw(cr, context), which builds a path in the DC's device units and fills or strokes it
// with the source set to the colour, honouring the DC's ROP2: directly for the mixes that do
// not read the destination, through a mask otherwise. bounds: device units it may touch.
using W32ShapeFunction = void (*)(cairo_t* cr, const void* context);
void W32DrawShape(W32Dc& dc, const RECT& bounds, W32ShapeFunction draw, const void* context, COLORREF color);
// Fills a device rectangle with a colour (the ROP2 plays no part).
void W32FillDeviceRect(W32Dc& dc, const RECT& rect, COLORREF color);

// Window DCs: the visible area of a window in its client units, and the layout generation.
W32Region W32WindowVisibleRegion(HWND hwnd, bool whole = false);
unsigned long long W32WindowLayoutGeneration();
void W32WindowLayoutChanged();
// The backing surface of the window's top-level window (made when missing) and the window's
// client origin on it.
std::shared_ptr<W32Surface> W32WindowSurfaceOf(HWND hwnd, POINT* origin, bool whole = false);
// The caret hides while a DC of its window paints (BeginPaint to EndPaint).
void W32CaretHideForPaint(HWND hwnd);
void W32CaretShowAfterPaint(HWND hwnd);

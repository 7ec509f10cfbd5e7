// The library's own records behind its handles (devices, contexts, regions, layouts,
// pixmaps, pictures) and the helpers that the drawing files share.
#pragma once

#include "platform/gfx/gfx.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32handles.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

struct GfxDcData;

struct GfxDevice {
    ~GfxDevice();
    uint32_t type = WGL_DEV_SCREEN;
    HWND window = 0;  // the window a window device draws on
    HDC given = 0;  // a native device context its maker handed over (not ours to free)
    HDC memDc = 0;  // a memory device's own DC and pixmap
    HBITMAP memBitmap = 0;
    HGDIOBJ memOldBitmap = 0;
    uint32_t* memBits = nullptr;  // BGRX pixels of the memory pixmap, top down
    int32_t width = 0;
    int32_t height = 0;
    WGLHDCDATA ownData = 0;  // the device's own device data, made when first asked for
};

struct GfxDcData {
    ~GfxDcData();
    cairo_surface_t* surface = nullptr;  // the measuring surface of the paper
    HDC dc = 0;
    int refs = 0;  // counted references (WGLReferenceDCData)
};

// What a drawing call takes from a style: the pen, the fill and the text.
struct GfxResolvedStyle {
    COLORREF edge = 0;
    int32_t edgeWidth = 1;  // device pixels; 0: no edge
    int32_t dash = 0;  // 0 solid, else a pattern number
    int32_t pattern = 1;  // fill pattern (0 hollow)
    COLORREF fillFg = 0xFFFFFF;
    COLORREF fillBg = 0xFFFFFF;
};

struct GfxContext {
    WGLHDC device = 0;
    bool shared = false;  // made on another context's device (a lightweight child)
    uint32_t options = 0;
    uint32_t drawMode = 0;
    uint32_t osr = 0;
    // Native device contexts set from outside, innermost last.
    std::vector<HDC> natives;
    int renders = 0;
    WGLMAPPING map{0, 0, 1, 1, 0, 0, 1, 1};
    uint32_t mapMode = 0;
    uint32_t zoomMode = 0;
    int32_t scaleX = 0x10000;  // 16.16
    int32_t scaleY = 0x10000;
    int32_t offsetX = 0;  // where the context's (0, 0) lies on its device
    int32_t offsetY = 0;
    WGLRECT bounds{0, 0, 0, 0};
    WGLHRGN clip = 0;
    WSMHANDLE styles = 0;
    WSMID style = 0x4000;  // the style last selected
    WSMID textStyle = 0;  // the text style last selected
    GfxResolvedStyle selected;  // the selected style with the settings made since
    uint32_t fillBgValue = UINT32_MAX;  // the fill background colour value set, if any
    int32_t brushX = 0;
    int32_t brushY = 0;
    WGLPOINT current{0, 0};
    WGLMATRIX matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    bool transformed = false;
    std::shared_ptr<GfxDcData> measure;  // printer data to measure text with
    WGLHDCDATA measureHandle = 0;
    HDC osrTarget = 0;  // off-screen rendering: the DC the frame goes to at the end
    HBITMAP osrBitmap = 0;
    POINT osrSize{0, 0};
    mutable HDC dpiDc = 0;  // the resolution of the DC last measured
    mutable double dpiX = 96;
    mutable double dpiY = 96;
    mutable HDC measureDpiDc = 0;  // the same for the measuring DC
    mutable double measureDpiX = 96;
    mutable double measureDpiY = 96;
};

struct GfxRegion {
    HRGN rgn = 0;  // raw device units
    WGLHCTX context = 0;  // whose logical units its rectangles use
    ~GfxRegion();
};

struct GfxPixmap {
    ~GfxPixmap();
    cairo_surface_t* image = nullptr;  // ARGB32
    int32_t width = 0;
    int32_t height = 0;
};

struct GfxMetafile {
    ~GfxMetafile();
    cairo_surface_t* recording = nullptr;
    int32_t widthHmm = 0;  // the picture's size in 0.01 mm
    int32_t heightHmm = 0;
    std::vector<cairo_surface_t*> images;  // what the recording draws, as saved
};

W32HandleTable<GfxDevice>& GfxDevices();
W32HandleTable<GfxContext>& GfxContexts();
W32HandleTable<GfxRegion>& GfxRegions();
W32HandleTable<GfxPixmap>& GfxPixmaps();
W32HandleTable<GfxMetafile>& GfxMetafiles();

// The native DC a context draws and measures on now (0: none): the innermost one set from
// outside, else its device's own.
HDC GfxNativeDc(const GfxContext& c);
// The DC text is measured on: the printer's of device data set up, else the native one,
// else the screen's.
HDC GfxMeasureDc(const GfxContext& c);
// The device's resolution in pixels per inch.
void GfxDeviceDpi(const GfxContext& c, double* x, double* y);

// Mapping between logical units and raw device units (the device's pixels).
struct GfxPointD {
    double x;
    double y;
};
GfxPointD GfxToDevice(const GfxContext& c, double x, double y);  // with the matrix
GfxPointD GfxToLogical(const GfxContext& c, double x, double y);
double GfxScaleX(const GfxContext& c);  // device pixels per logical unit, lengths
double GfxScaleY(const GfxContext& c);
int32_t GfxRound(double v);  // half away from zero
WGLRECT GfxRectToDevice(const GfxContext& c, const WGLRECT& r);  // ordered
WGLRECT GfxRectToLogical(const GfxContext& c, const WGLRECT& r);
// A device rectangle with the sides named by WGL_SIDE_* bits moved in by one pixel: regions
// and rectangles drawn with the same bits cover the same pixels.
WGLRECT GfxSided(WGLRECT r, uint32_t sides);

// Colours and styles.
COLORREF GfxColor(uint32_t value, bool text);  // a colour value as a COLORREF
GfxResolvedStyle GfxResolve(GfxContext& c, uint32_t style);
// The values of a style id in the context's manager (fixed values without one).
const struct WsmValues& GfxStyleValues(const GfxContext& c, uint32_t style);
// The font of a text style at the context's size, on the measuring DC or the device
// (borrowed: fonts are kept by their values).
HFONT GfxFont(const GfxContext& c, uint32_t style, bool measuring);
// Logical units per pixel of the measuring DC, across and down.
double GfxMeasureToLogicalX(const GfxContext& c);
double GfxMeasureToLogicalY(const GfxContext& c);
// Measuring in one text style: its font stays selected into the measuring DC while the
// measurer lives; results are in the context's logical units.
class GfxMeasurer {
public:
    GfxMeasurer(const GfxContext& c, uint32_t style, bool raw = false);
    ~GfxMeasurer();
    GfxMeasurer(const GfxMeasurer&) = delete;
    GfxMeasurer& operator=(const GfxMeasurer&) = delete;
    int32_t Width(const char* text, int32_t length) const;
    int32_t Height() const { return height_; }
    int32_t Ascent() const { return ascent_; }
    const TEXTMETRICA& Metrics() const { return tm_; }  // measuring DC pixels
    WGLTEXTMETRICS LogicalMetrics() const;
    HDC Dc() const { return dc_; }
    double ToLogicalX() const { return lx_; }
    double ToLogicalY() const { return ly_; }

private:
    HDC dc_;
    HGDIOBJ old_;
    TEXTMETRICA tm_{};
    double lx_, ly_;
    int32_t height_, ascent_;
};
// A style's font and colour selected into a DC for drawing (inside a GfxPaint, which makes
// the background transparent), while the scope lives.
class GfxTextScope {
public:
    GfxTextScope(const GfxContext& c, HDC dc, uint32_t style, int64_t color = -1);
    ~GfxTextScope();
    GfxTextScope(const GfxTextScope&) = delete;
    GfxTextScope& operator=(const GfxTextScope&) = delete;
    int32_t align, valign;
    bool wrap;

private:
    HDC dc_;
    HGDIOBJ old_;
    COLORREF oldColor_;
    UINT oldAlign_;
};
// Draws a one-line text with its top left at a logical point in a style; color -1: the
// style's own, else a colour value.
void GfxDrawRun(GfxContext& c, int32_t x, int32_t y, const char* text, int32_t length, uint32_t style,
                int64_t color);
// The clipboard's bitmap (CF_DIB, else CF_BITMAP) as a pixmap, or 0.
WGLHPIXMAP GfxPixmapFromClipboard();
// The face names fontconfig knows, sorted, with "Arial".
std::vector<std::string> GfxFontFamilies();

// Drawing on a context's native DC in raw device units: the DC's clip is narrowed to the
// context's clip region while the scope lives. Ok() is false when there is nothing to draw on.
class GfxPaint {
public:
    explicit GfxPaint(GfxContext& c);
    ~GfxPaint();
    GfxPaint(const GfxPaint&) = delete;
    GfxPaint& operator=(const GfxPaint&) = delete;
    bool Ok() const { return dc_ != 0; }
    HDC Dc() const { return dc_; }

private:
    HDC dc_ = 0;
    HDC released_ = 0;
    HWND window_ = 0;
    int saved_ = 0;
    INT bkMode_ = 0;
    POINT brushOrigin_{0, 0};
};

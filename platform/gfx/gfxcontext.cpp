// Devices and contexts: the handle tables, the library's start and end, devices on windows,
// memory pixmaps and printers, contexts on them, rendering with native device contexts,
// style managers, device data, device capabilities and colours.
#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/wsm_internal.h"
#include "platform/win32/w32shim.h"

#include <cairo.h>

#include <cstring>

W32HandleTable<GfxDevice>& GfxDevices()
{
    static W32HandleTable<GfxDevice> t(0x1000);
    return t;
}
W32HandleTable<GfxContext>& GfxContexts()
{
    static W32HandleTable<GfxContext> t(0x2000);
    return t;
}
W32HandleTable<GfxRegion>& GfxRegions()
{
    static W32HandleTable<GfxRegion> t(0x3000);
    return t;
}
W32HandleTable<GfxPixmap>& GfxPixmaps()
{
    static W32HandleTable<GfxPixmap> t(0x7000);
    return t;
}
W32HandleTable<GfxMetafile>& GfxMetafiles()
{
    static W32HandleTable<GfxMetafile> t(0x8000);
    return t;
}

namespace {

W32HandleTable<GfxDcData>& DcDatas()
{
    static W32HandleTable<GfxDcData> t(0x9000);
    return t;
}

WGLCONFIG config{};
std::string configTexts[2];

// Measures on the screen when a context has nothing of its own to measure on.
HDC ScreenDc()
{
    // Made on first use and kept for the life of the process; callers borrow it and must not
    // delete it.
    static HDC dc = CreateCompatibleDC(0);
    return dc;
}

}  // namespace

GfxDevice::~GfxDevice()
{
    // Drops the one reference that WGLGetDCData counted for the device. Data that someone else has
    // referenced stays in the table.
    if (auto own = DcDatas().Get(ownData))
        if (--own->refs <= 0) DcDatas().Remove(ownData);
    if (memDc) {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first. The window and the given DC belong to others and are left alone.
        SelectObject(memDc, memOldBitmap);
        DeleteDC(memDc);
    }
    if (memBitmap) DeleteObject(memBitmap);
}

GfxDcData::~GfxDcData()
{
    // The DC draws on the surface, so it goes first.
    if (dc) DeleteDC(dc);
    if (surface) cairo_surface_destroy(surface);
}

uint32_t WGLInit() { return kWglOk; }

uint32_t WGLConfigure(const WGLCONFIG* c)
{
    if (!c) return kWglBadArgument;
    config = *c;
    // The struct copy above still points at the caller's strings. They are copied here and the
    // pointers redirected, so the caller may free its own; null becomes an empty string.
    configTexts[0] = c->componentsPath ? c->componentsPath : "";
    configTexts[1] = c->filtersKey ? c->filtersKey : "";
    config.componentsPath = configTexts[0].c_str();
    config.filtersKey = configTexts[1].c_str();
    return kWglOk;
}

uint32_t WGLTerminate()
{
    GfxContexts().ForEach([](HANDLE h, const auto&) { GfxContexts().Remove(h); });
    GfxRegions().ForEach([](HANDLE h, const auto&) { GfxRegions().Remove(h); });
    // Devices go before the device data, because ~GfxDevice looks up its own data in that table to
    // release it.
    GfxDevices().ForEach([](HANDLE h, const auto&) { GfxDevices().Remove(h); });
    GfxPixmaps().ForEach([](HANDLE h, const auto&) { GfxPixmaps().Remove(h); });
    GfxMetafiles().ForEach([](HANDLE h, const auto&) { GfxMetafiles().Remove(h); });
    DcDatas().ForEach([](HANDLE h, const auto&) { DcDatas().Remove(h); });
    return kWglOk;
}

// Makes one of three kinds: with a size, a memory pixmap with its own DC; with a description, a
// device on a window or a handed-over DC; with neither, a bare device that has no native DC and
// measures on the screen's.
WGLHDC WGLCreateDC(const WGLDEVSIZE* size, uint32_t, uint32_t type, HDC parent, const WGLDEVICEDESC* desc,
                   uint32_t)
{
    auto d = std::make_shared<GfxDevice>();
    d->type = type ? type : WGL_DEV_SCREEN;
    if (size) {
        // The limit keeps the pixmap at or below 16384 * 16384 * 4 bytes, which is 1 GiB.
        if (size->width <= 0 || size->height <= 0 || size->width > 16384 || size->height > 16384) return 0;
        d->memDc = CreateCompatibleDC(parent);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = size->width;
        // A negative height asks for rows from the top down, so memBits starts at the top left
        // pixel.
        bi.bmiHeader.biHeight = -size->height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        d->memBitmap = CreateDIBSection(d->memDc, &bi, DIB_RGB_COLORS, &bits, 0, 0);
        // Whatever was made by then is freed by ~GfxDevice as d goes out of scope.
        if (!d->memDc || !d->memBitmap) return 0;
        d->memBits = static_cast<uint32_t*>(bits);
        d->memOldBitmap = SelectObject(d->memDc, d->memBitmap);
        d->width = size->width;
        d->height = size->height;
        PatBlt(d->memDc, 0, 0, d->width, d->height, WHITENESS);
    } else if (desc) {
        d->window = desc->window;
        if (desc->flags & 8) d->given = desc->dc;
    }
    return GfxDevices().Add(d);
}

// Contexts still on the device are not told. Their handle stops resolving, so without a native DC
// set from outside GfxNativeDc gives 0 and measuring falls back to the screen.
uint32_t WGLDestroyDC(WGLHDC dc) { return GfxDevices().Remove(dc) ? kWglOk : kWglBadHandle; }

WGLHCTX WGLCreateContext(WGLHDC dc, uint32_t shared, uint32_t options)
{
    if (!GfxDevices().Get(dc)) return 0;
    auto c = std::make_shared<GfxContext>();
    c->device = dc;
    c->shared = shared & 1;
    c->options = options;
    return GfxContexts().Add(c);
}

uint32_t WGLDestroyContext(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // Removed before the search below, so that the context does not count itself as a user of the
    // device; c keeps the record alive until the return.
    GfxContexts().Remove(ctx);
    if (c->shared) return kWglOk;
    bool used = false;
    GfxContexts().ForEach(
        [&](HANDLE, const std::shared_ptr<GfxContext>& o) { used |= o->device == c->device; });
    // Two unshared contexts on one device: destroying the first finds the second and keeps the
    // device, destroying the second removes it. A shared context returns above and never removes a
    // device.
    if (!used) GfxDevices().Remove(c->device);
    return kWglOk;
}

uint32_t WGLInheritContext(WGLHCTX parent, WGLHCTX ctx, uint32_t flags)
{
    auto p = GfxContexts().Get(parent), c = GfxContexts().Get(ctx);
    if (!p || !c) return kWglBadHandle;
    // The values are copied once: later changes of the parent's zoom or manager do not reach the
    // child.
    c->styles = p->styles;
    c->scaleX = p->scaleX;
    c->scaleY = p->scaleY;
    c->zoomMode = p->zoomMode;
    if (flags & 1) {
        c->style = p->style;
        c->textStyle = p->textStyle;
        // The resolved style travels with the ids, so settings the parent made after selecting it
        // come along.
        c->selected = p->selected;
    }
    return kWglOk;
}

uint32_t WGLAssociateDC(WGLHCTX ctx, WGLHDC dc)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    if (!GfxDevices().Get(dc)) return kWglBadHandle;
    c->device = dc;
    // From now on the context counts as a borrower: destroying it leaves the device in place, and
    // WGLGetType hides the WGL_DEV_NATIVE bit.
    c->shared = true;
    return kWglOk;
}

WGLHDC WGLGetDC(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    return c ? c->device : 0;
}

uint32_t WGLGetType(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    auto d = GfxDevices().Get(c->device);
    uint32_t type = d ? d->type : 0;
    return c->shared ? type & ~WGL_DEV_NATIVE : type;
}

uint32_t WGLSetContextOptions(WGLHCTX ctx, uint32_t options)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    uint32_t old = c->options;
    c->options = options;
    return old;
}

uint32_t WGLGetContextOptions(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    return c ? c->options : 0;
}

uint32_t WGLSetDrawMode(WGLHCTX ctx, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    uint32_t old = c->drawMode;
    c->drawMode = mode;
    return old;
}

uint32_t WGLSetOSR(WGLHCTX ctx, uint32_t on)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    uint32_t old = c->osr;
    // Read only when the outermost WGLBeginRender starts. A change in the middle of a render waits
    // for the next one, since WGLEndRender goes by osrBitmap instead.
    c->osr = on;
    return old;
}

uint32_t WGLSetWinBounds(WGLHCTX ctx, const WGLRECT* bounds)
{
    auto c = GfxContexts().Get(ctx);
    if (!c || !bounds) return kWglBadArgument;
    c->bounds = *bounds;
    return kWglOk;
}

HDC GfxNativeDc(const GfxContext& c)
{
    // The innermost DC wins over the device's own, which is how off-screen rendering redirects
    // drawing without touching the device.
    if (!c.natives.empty()) return c.natives.back();
    auto d = GfxDevices().Get(c.device);
    if (!d) return 0;
    if (d->given) return d->given;
    // This is 0 for a window device without a given DC: it has nothing to draw on until a native
    // DC is set.
    return d->memDc;
}

HDC GfxMeasureDc(const GfxContext& c)
{
    if (c.measure && c.measure->dc) return c.measure->dc;
    HDC dc = GfxNativeDc(c);
    return dc ? dc : ScreenDc();
}

void GfxDeviceDpi(const GfxContext& c, double* x, double* y)
{
    HDC dc = GfxNativeDc(c);
    if (!dc) dc = ScreenDc();
    if (dc != c.dpiDc) {  // asked on every mapping: kept for the DC last seen
        c.dpiDc = dc;
        c.dpiX = GetDeviceCaps(dc, LOGPIXELSX);
        c.dpiY = GetDeviceCaps(dc, LOGPIXELSY);
        // Keeps the resolution positive even if the DC reports none.
        if (c.dpiX <= 0) c.dpiX = 96;
        if (c.dpiY <= 0) c.dpiY = 96;
    }
    *x = c.dpiX;
    *y = c.dpiY;
}

uint32_t WGLBeginRender(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // Calls nest, and only the outermost one sets up the copy; renders is counted with off-screen
    // rendering off as well, so that the ends pair up.
    if (c->renders++ == 0 && c->osr) {
        // Off-screen: drawing goes to a copy of what the DC shows, put back at the end.
        HDC dc = GfxNativeDc(*c);
        auto d = GfxDevices().Get(c->device);
        RECT r{0, 0, 0, 0};
        // The size comes from the window alone. A memory device leaves r empty and is drawn on
        // directly.
        if (d && d->window) GetClientRect(d->window, &r);
        if (dc && r.right > 0 && r.bottom > 0) {
            HDC mem = CreateCompatibleDC(dc);
            HBITMAP bm = CreateCompatibleBitmap(dc, r.right, r.bottom);
            SelectObject(mem, bm);
            // Copies the present picture first, so that parts nobody repaints come back unchanged
            // at the end.
            BitBlt(mem, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
            // WGLEndRender takes the innermost DC to be this one, so any DC pushed during the
            // render must be popped before the matching end.
            c->natives.push_back(mem);
            c->osrTarget = dc;
            c->osrBitmap = bm;
            c->osrSize = {r.right, r.bottom};
        }
    }
    return kWglOk;
}

uint32_t WGLEndRender(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // Two nested renders count 1, 2, 1, 0, and only the last end copies back. An end without a
    // begin changes nothing.
    if (c->renders > 0 && --c->renders == 0 && c->osrBitmap) {
        HDC mem = c->natives.back();
        c->natives.pop_back();
        BitBlt(c->osrTarget, 0, 0, c->osrSize.x, c->osrSize.y, mem, 0, 0, SRCCOPY);
        // The DC goes first because the bitmap is still selected into it.
        DeleteDC(mem);
        DeleteObject(c->osrBitmap);
        // Zero marks that no off-screen render is open; otherwise a later plain render would pop a
        // DC that is not its own.
        c->osrBitmap = 0;
        c->osrTarget = 0;
    }
    return kWglOk;
}

uint32_t WGLSetNativeContext(WGLHCTX ctx, HDC dc)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // Works as a stack: a DC pushes, 0 pops, and a pop too many is ignored. The DCs stay the
    // caller's.
    if (dc)
        c->natives.push_back(dc);
    else if (!c->natives.empty())
        c->natives.pop_back();
    return kWglOk;
}

HDC WGLGetNativeContext(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    HDC dc = GfxNativeDc(*c);
    // Falls back to the screen's DC, so a result other than 0 does not prove that the context has
    // something to draw on.
    return dc ? dc : ScreenDc();
}

HDC WGLSetCurrentDC(WGLHCTX ctx, HDC dc)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    // Replaces the innermost DC instead of stacking, and passing the result back undoes the call:
    // on an empty stack, setting A returns 0, and setting 0 then pops A.
    HDC old = c->natives.empty() ? 0 : c->natives.back();
    if (c->natives.empty())
        c->natives.push_back(dc);
    else if (dc)
        c->natives.back() = dc;
    else
        c->natives.pop_back();
    return old;
}

WGLHCTX WGLGetSysContext(WSMHANDLE manager)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return 0;
    // The handle is looked up again because WGLDestroyContext or WGLTerminate may have removed the
    // context since it was made.
    if (!pool->sysContext || !GfxContexts().Get(pool->sysContext)) {
        WGLHDC dc = WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, nullptr, 0);
        pool->sysContext = WGLCreateContext(dc, 0, 0);
        WGLSetStyleMgr(pool->sysContext, manager);
    }
    return pool->sysContext;
}

uint32_t WGLSetStyleMgr(WGLHCTX ctx, WSMHANDLE manager)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    c->styles = manager;
    return kWglOk;
}

WSMHANDLE WGLGetStyleMgr(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    return c ? c->styles : 0;
}

WGLHDCDATA WGLCreateDCData(const WGLDCDATADESC* desc, uint32_t)
{
    if (!desc) return 0;
    auto data = std::make_shared<GfxDcData>();
    // The paper: A4 at 300 dots per inch, the resolution text is measured at for printing.
    W32DeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.logPixelsX = info.logPixelsY = 300;
    // A4 is 210 x 297 mm: 210 / 25.4 * 300 is about 2480 dots and 297 / 25.4 * 300 about 3508. The
    // printable area equals the sheet, without margins.
    info.horzRes = info.physicalWidth = 2480;
    info.vertRes = info.physicalHeight = 3508;
    info.horzSizeMm = 210;
    info.vertSizeMm = 297;
    cairo_rectangle_t extents{0, 0, 2480, 3508};
    // A recording surface stores drawing operations, not pixels, so the page needs no bitmap of
    // some 35 MB.
    data->surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    data->dc = W32CreateSurfaceDC(data->surface, 1.0, &info);
    if (!data->dc) return 0;
    // The count starts at 0; a holder takes its reference through WGLReferenceDCData.
    return DcDatas().Add(data);
}

// Makes the cell hold data and moves the counts. With A (count 1) in the cell and B passed in, B
// goes from 0 to 1, and A drops to 0 and is removed. Passing 0 only releases. The cell must start
// as 0 or a held handle.
uint32_t WGLReferenceDCData(WGLHDCDATA* cell, WGLHDCDATA data)
{
    if (!cell) return kWglBadArgument;
    // Without this, setting the same handle again would count up and down for nothing.
    if (data == *cell) return kWglOk;
    if (auto d = DcDatas().Get(data)) ++d->refs;
    if (auto old = DcDatas().Get(*cell))
        if (--old->refs <= 0) DcDatas().Remove(*cell);
    *cell = data;
    return kWglOk;
}

uint32_t WGLSetupDCData(WGLHCTX ctx, WGLHDCDATA data, uint32_t)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return kWglBadHandle;
    // The context shares the record without adding to refs, so it can go on measuring after the
    // handle is removed. An unknown handle clears the setting, and measuring returns to the native
    // DC.
    c->measure = DcDatas().Get(data);
    c->measureHandle = c->measure ? data : 0;
    return kWglOk;
}

WGLHDCDATA WGLGetDCData(WGLHCTX ctx)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    if (c->measureHandle) return c->measureHandle;
    auto d = GfxDevices().Get(c->device);
    if (!d) return 0;
    // Also makes the data anew when the stored handle no longer resolves.
    if (!DcDatas().Get(d->ownData)) {
        // The device's own: a DC that measures as the device does, held by the device.
        auto data = std::make_shared<GfxDcData>();
        data->dc = CreateCompatibleDC(GfxNativeDc(*c));
        // This count is the device's own, given up in ~GfxDevice.
        data->refs = 1;
        d->ownData = DcDatas().Add(data);
    }
    return d->ownData;
}

HDC WGLDCDataGetNativeContext(WGLHDCDATA data)
{
    auto d = DcDatas().Get(data);
    return d ? d->dc : 0;
}

int32_t WGLGetDeviceCaps(WGLHCTX ctx, int32_t index)
{
    auto c = GfxContexts().Get(ctx);
    if (!c) return 0;
    // Asks the drawing DC, whereas WGLGetDCUnits asks the measuring one: with printer data set up
    // the latter gives 300 while this still reports the device's own resolution.
    HDC dc = GfxNativeDc(*c);
    return GetDeviceCaps(dc ? dc : ScreenDc(), index);
}

uint32_t WGLGetDCUnits(WGLHCTX ctx, int32_t units[2])
{
    auto c = GfxContexts().Get(ctx);
    if (!c || !units) return kWglBadArgument;
    HDC dc = GfxMeasureDc(*c);
    units[0] = GetDeviceCaps(dc, LOGPIXELSX);
    units[1] = GetDeviceCaps(dc, LOGPIXELSY);
    return kWglOk;
}

HPALETTE WGLGetPalette(WGLHDC) { return GetStockObject(DEFAULT_PALETTE); }

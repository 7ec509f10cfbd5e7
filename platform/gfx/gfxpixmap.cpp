// Pixmaps: images from resources, the clipboard or pixels, drawn with raster operations,
// a transparent key colour or an alpha, and raw copies between devices.
#include "platform/gfx/gfx_internal.h"
#include "platform/win32/w32shim.h"

#include <algorithm>
#include <cstring>

// Keeps images as 32-bit cairo surfaces behind handles and draws them into contexts. Bitmaps from
// resources and the clipboard go through FromBitmap, which copies their pixels with CopyOf and
// lets Adopt turn the copy into a handle, so the source bitmap is no longer needed afterwards.
// Rendering clips the source part to the image, maps the target to device pixels and then takes
// one of two paths: GDI for plain raster operations, cairo when a key colour or an alpha is given.
GfxPixmap::~GfxPixmap()
{
    if (image) cairo_surface_destroy(image);
}

namespace {

// Takes over the surface in every case: the new pixmap's destructor releases it, or it is
// destroyed here on an error. Cairo reports a failed creation as a surface with an error status,
// so a null test alone would not catch it.
WGLHPIXMAP Adopt(cairo_surface_t* image)
{
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        if (image) cairo_surface_destroy(image);
        return 0;
    }
    auto p = std::make_shared<GfxPixmap>();
    p->image = image;
    p->width = cairo_image_surface_get_width(image);
    p->height = cairo_image_surface_get_height(image);
    return GfxPixmaps().Add(p);
}

cairo_surface_t* CopyOf(cairo_surface_t* from)
{
    int w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
    cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(to);
    cairo_set_source_surface(cr, from, 0, 0);
    // SOURCE writes colour and alpha as they are instead of blending them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return to;
}

// The bitmap stays the caller's, who still has to delete it where it owns it.
WGLHPIXMAP FromBitmap(HBITMAP bm)
{
    cairo_surface_t* s = W32BitmapSurface(bm);
    if (!s) return 0;
    cairo_surface_flush(s);
    return Adopt(CopyOf(s));
}

// A DIB (header, colours, rows) of a global block as a bitmap; 0 for one that does not fit.
HBITMAP FromDib(const uint8_t* bytes, size_t size)
{
    if (size < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes, sizeof h);
    // Headers longer than BITMAPINFOHEADER pass, because the colour table is found through biSize.
    // A negative height means rows stored top down, so both signs are allowed; the limits keep the
    // size products below small.
    if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biWidth > 16384 || h.biHeight == 0 ||
        h.biHeight < -16384 || h.biHeight > 16384 || h.biPlanes != 1 || h.biCompression != BI_RGB)
        return 0;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 &&
        h.biBitCount != 32)
        return 0;
    // A zero biClrUsed stands for the full table: 16 colours at 4 bits, 256 at 8.
    size_t colors = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    if (colors > 256) return 0;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes rather than 15.
    size_t stride = ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    size_t rows = static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    size_t offset = h.biSize + colors * 4;
    // The offset is tested first, so that size - offset cannot wrap around.
    if (offset > size || stride * rows > size - offset) return 0;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = h.biWidth;
    bi.bmiHeader.biHeight = -static_cast<LONG>(rows);
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(0);
    HBITMAP bm = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, 0, 0);
    if (!bm) {
        DeleteDC(mem);
        return 0;
    }
    HGDIOBJ old = SelectObject(mem, bm);
    // The source header with its colour table, in a block of its own so that it is aligned.
    std::vector<uint8_t> info(h.biSize + colors * 4 + sizeof(RGBQUAD));
    // The spare RGBQUAD in the block covers the one colour that BITMAPINFO declares even when the
    // image has no table.
    std::memcpy(info.data(), bytes, h.biSize + colors * 4);
    // GDI converts the source depth to 32 bits here, looking up palette colours in the copied
    // table.
    SetDIBitsToDevice(mem, 0, 0, static_cast<DWORD>(h.biWidth), static_cast<DWORD>(rows), 0, 0, 0,
                      static_cast<UINT>(rows), bytes + offset,
                      reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    // The bitmap must leave the DC before it is returned, since the caller selects or deletes it
    // on its own.
    SelectObject(mem, old);
    DeleteDC(mem);
    return bm;
}

}  // namespace

WGLHPIXMAP WGLLoadResPixmap(uint32_t id, HINSTANCE module, uint32_t)
{
    HBITMAP bm = LoadBitmapA(module, MAKEINTRESOURCEA(id));
    if (!bm) return 0;
    WGLHPIXMAP p = FromBitmap(bm);
    // The pixmap holds its own copy, so the resource bitmap goes whether or not that copy
    // succeeded.
    DeleteObject(bm);
    return p;
}

uint32_t WGLDestroyPixmap(WGLHPIXMAP pixmap, uint32_t)
{
    return GfxPixmaps().Remove(pixmap) ? kWglOk : kWglBadHandle;
}

uint32_t WGLGetPixmapInfo(WGLHPIXMAP pixmap, WGLPIXMAPINFO* info)
{
    auto p = GfxPixmaps().Get(pixmap);
    if (!p || !info) return kWglBadArgument;
    *info = {p->width, p->height, 32};
    return kWglOk;
}

uint32_t WGLRenderPixmapExt(WGLHCTX ctx, WGLHPIXMAP pixmap, const WGLRECT* dst, const WGLRECT* src,
                            uint32_t rop, int32_t alpha, int32_t key, uint32_t mode)
{
    auto c = GfxContexts().Get(ctx);
    auto p = GfxPixmaps().Get(pixmap);
    if (!c || !p) return kWglBadHandle;
    if (!dst) return kWglBadArgument;
    // A missing, empty or reversed source means the whole image; what remains is then cut to the
    // image, and a part wholly outside it draws nothing and still succeeds.
    WGLRECT s = src && src->x2 > src->x1 && src->y2 > src->y1 ? *src : WGLRECT{0, 0, p->width, p->height};
    s = {std::max(0, s.x1), std::max(0, s.y1), std::min(p->width, s.x2), std::min(p->height, s.y2)};
    if (s.x1 >= s.x2 || s.y1 >= s.y2) return kWglOk;
    WGLRECT d = GfxRectToDevice(*c, *dst);
    // One image pixel becomes one device pixel: a source from 10 to 42 drawn at device x 100 ends
    // at 132, whatever the target's width.
    if (mode & WGL_PIXMAP_NATURAL) d = {d.x1, d.y1, d.x1 + (s.x2 - s.x1), d.y1 + (s.y2 - s.y1)};
    GfxPaint paint(*c);
    if (!paint.Ok()) return kWglOk;
    HDC dc = paint.Dc();
    bool keyed = (mode & WGL_PIXMAP_KEYED) && key >= 0;
    if (!keyed && alpha < 0) {
        // Through GDI, so that the raster operation meets the DC's brush.
        BITMAPINFO bi{};
        // The negative height declares the rows top down, as cairo stores them. Cairo's 32-bit
        // rows are exactly width * 4 bytes, which is also the stride GDI assumes.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), p->width, -p->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        // Cairo may hold back drawing, so it is flushed before GDI reads the pixels directly.
        cairo_surface_flush(p->image);
        StretchDIBits(dc, d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1, s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1,
                      cairo_image_surface_get_data(p->image), &bi, DIB_RGB_COLORS, rop);
        return kWglOk;
    }
    // Keying overwrites pixels, so it works on a copy and the stored pixmap can be drawn again
    // with another key.
    cairo_surface_t* img = CopyOf(p->image);
    if (keyed) {
        COLORREF k = GfxColor(static_cast<uint32_t>(key), false);
        // COLORREF has red in the low byte, the surface has it in bits 16 to 23. Pure red is
        // 0x0000FF in the first and 0xFF0000 in the second.
        uint32_t want = (GetRValue(k) << 16) | (GetGValue(k) << 8) | GetBValue(k);
        unsigned char* data = cairo_image_surface_get_data(img);
        int stride = cairo_image_surface_get_stride(img);
        for (int32_t y = 0; y < p->height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            // Alpha is masked out of the comparison; a matching pixel becomes fully transparent.
            for (int32_t x = 0; x < p->width; ++x)
                if ((row[x] & 0xFFFFFF) == want) row[x] = 0;
        }
        // Cairo has to be told of pixels changed behind its back before it draws from them.
        cairo_surface_mark_dirty(img);
    }
    cairo_t* cr = W32DcCairo(dc);
    if (cr) {
        // The clip is set in device pixels, so it must come before the translation and scaling.
        cairo_rectangle(cr, d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1);
        cairo_clip(cr);
        cairo_translate(cr, d.x1, d.y1);
        cairo_scale(cr, static_cast<double>(d.x2 - d.x1) / (s.x2 - s.x1),
                    static_cast<double>(d.y2 - d.y1) / (s.y2 - s.y1));
        // After the shift the source's corner lies on the target's corner; a 32 pixel source in a
        // 64 pixel target is scaled by 2.
        cairo_set_source_surface(cr, img, -s.x1, -s.y1);
        // Padding repeats the border pixels, so that filtering a scaled image does not fade its
        // edges into transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        if (alpha >= 0)
            cairo_paint_with_alpha(cr, std::clamp(alpha, 0, 255) / 255.0);
        else
            cairo_paint(cr);
        W32DcCairoDone(dc);
    }
    cairo_surface_destroy(img);
    return kWglOk;
}

uint32_t WGLBitBltRaw(WGLHCTX dst, int32_t x, int32_t y, int32_t width, int32_t height, WGLHCTX src,
                      int32_t srcX, int32_t srcY, uint32_t rop)
{
    auto d = GfxContexts().Get(dst), s = GfxContexts().Get(src);
    if (!d || !s) return kWglBadHandle;
    GfxPaint paint(*d);
    HDC from = GfxNativeDc(*s);
    if (!paint.Ok()) return kWglOk;
    // Without a native DC for the source, the copy is made within the destination itself.
    BitBlt(paint.Dc(), x, y, width, height, from ? from : paint.Dc(), srcX, srcY, rop);
    return kWglOk;
}

WGLHPIXMAP GfxPixmapFromClipboard()
{
    if (!OpenClipboard(0)) return 0;
    WGLHPIXMAP result = 0;
    if (HANDLE dib = GetClipboardData(CF_DIB)) {
        const void* bytes = GlobalLock(dib);
        if (bytes) {
            // FromDib makes a bitmap of its own, so the block can be unlocked right after it.
            HBITMAP bm = FromDib(static_cast<const uint8_t*>(bytes), GlobalSize(dib));
            GlobalUnlock(dib);
            if (bm) {
                result = FromBitmap(bm);
                DeleteObject(bm);
            }
        }
    } else if (HANDLE bm = GetClipboardData(CF_BITMAP)) {
        // This handle belongs to the clipboard and is not deleted, unlike the bitmap built from
        // the DIB above.
        result = FromBitmap(bm);
    }
    CloseClipboard();
    return result;
}

WGLHPIXMAP WGLBMPPixmapFromClipboard(WGLHCTX, uint32_t, uint32_t) { return GfxPixmapFromClipboard(); }

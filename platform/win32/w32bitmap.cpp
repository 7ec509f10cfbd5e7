// Bitmaps: device bitmaps, DIB sections, bitmap resources, and device-independent pixels
// drawn onto and read from DCs.
#include "platform/win32/w32gdi_internal.h"

#include "platform/win32/w32resource.h"

#include <cstring>

namespace {

// Creates bitmaps and moves pixels between DIB layouts and cairo image surfaces, whose pixels are
// 32-bit words with blue in the lowest byte. AddBitmap wraps a surface and registers it for a
// handle. DecodeDib turns a DIB into a surface for both LoadBitmapA and StretchDIBits; the latter
// passes it to BlitDib, which draws it through a temporary memory DC. GetDIBits goes the other
// way, from surface to caller's buffer. Code that touches pixels directly flushes the surface
// first and marks it dirty after writing, so that cairo sees the change.
constexpr LONG kMaxSide = 32767;

uint32_t* Row(cairo_surface_t* s, int y)
{
    // The stride is in bytes, so the offset is added before the cast to pixels.
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       y * cairo_image_surface_get_stride(s));
}

HBITMAP AddBitmap(std::shared_ptr<W32Surface> surface, bool dibSection = false)
{
    auto b = std::make_shared<W32Bitmap>();
    b->surface = std::move(surface);
    b->dibSection = dibSection;
    return W32GdiAdd(b);
}

uint32_t Opaque(const RGBQUAD& q)
{
    // The quad's reserved byte is ignored and the top byte is always 0xFF: red 0x30, green 0x20,
    // blue 0x10 gives 0xFF302010.
    return 0xFF000000u | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

// The pixels of a DIB as a surface, or null for a form it cannot read. size: the bytes
// available after the header and colour table when known (0: trusted).
std::shared_ptr<W32Surface> DecodeDib(const BITMAPINFO* info, const void* bits, size_t size,
                                      bool monoIfOneBit)
{
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // The lower bound on biHeight also keeps its negation below from overflowing.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 ||
        h.biHeight > kMaxSide || h.biHeight < -kMaxSide || h.biCompression != BI_RGB)
        return nullptr;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    int width = h.biWidth;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // DIB rows are padded to four bytes: 5 pixels at 24 bits are 15 bytes, stored as 16.
    size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    if (size && stride * static_cast<size_t>(height) > size) return nullptr;
    const RGBQUAD* colours = info->bmiColors;
    // A biClrUsed of 0 means a full table, such as 16 entries at 4 bits. Pixels with an index past
    // the table turn black.
    size_t colourCount = bpp <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bpp)) : 0;
    // Only a caller that asks for it gets a monochrome surface; StretchDIBits does not, so its
    // one-bit DIBs keep their two table colours.
    auto s = W32MakeImageSurface(width, height, 1.0, bpp == 1 && monoIfOneBit, false);
    cairo_surface_flush(s->surface);
    const auto* in = static_cast<const unsigned char*>(bits);
    for (int y = 0; y < height; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, surface row 0 reads
        // stored row 2.
        const unsigned char* src = in + stride * static_cast<size_t>(h.biHeight < 0 ? y : height - 1 - y);
        uint32_t* dst = Row(s->surface, y);
        for (int x = 0; x < width; ++x) {
            uint32_t p = 0xFF000000u;
            if (bpp <= 8) {
                // The leftmost pixel sits in the highest bits: at 4 bits, byte 0xA3 holds index
                // 10, then 3.
                unsigned index = bpp == 8   ? src[x]
                                 : bpp == 4 ? (src[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF
                                            : (src[x / 8] >> (7 - (x & 7))) & 1;
                p = index < colourCount ? Opaque(colours[index]) : 0xFF000000u;
                if (s->monochrome) {
                    // A monochrome surface holds only black and white, so table colours are split
                    // by brightness: pure red gives 76 and turns black, pure green gives 150 and
                    // turns white.
                    unsigned lum = (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
                    p = lum >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
                }
            } else if (bpp == 16) {
                // Five bits per channel, low byte first, with the top bit unused. Repeating each
                // channel's high bits below it stretches it to the full range: 31 becomes 255 and
                // 16 becomes 132.
                unsigned v = src[x * 2] | (src[x * 2 + 1] << 8);
                unsigned r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
                p |= ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
            } else {
                // Bytes run blue, green, red; the fourth byte of a 32-bit pixel is skipped.
                const unsigned char* q = src + x * (bpp / 8);
                p |= (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
            }
            dst[x] = p;
        }
    }
    cairo_surface_mark_dirty(s->surface);
    return s;
}

size_t ColourTableBytes(const BITMAPINFOHEADER& h)
{
    if (h.biBitCount > 8) return 0;
    return (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) * sizeof(RGBQUAD);
}

// Draws a decoded DIB onto a DC through a memory DC, as a blit would.
INT BlitDib(HDC dc, INT x, INT y, INT width, INT height, INT srcX, INT srcY, INT srcWidth, INT srcHeight,
            const std::shared_ptr<W32Surface>& pixels, DWORD rop)
{
    HBITMAP bitmap = AddBitmap(pixels);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BOOL ok = StretchBlt(dc, x, y, width, height, memory, srcX, srcY, srcWidth, srcHeight, rop);
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a DC.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    // Success answers the height of the whole DIB, not the number of rows drawn.
    return ok ? pixels->height : 0;
}

}  // namespace

HBITMAP CreateBitmap(INT width, INT height, UINT planes, UINT bitsPerPixel, LPCVOID bits)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UINT bpp = planes * bitsPerPixel;
    bool mono = bpp == 1;
    auto s = W32MakeImageSurface(width, height, 1.0, mono, false);
    if (bits && width > 0 && height > 0) {
        // The depth is checked only when there are bits to read; without them, any depth but 1
        // gives a colour surface.
        if (bpp != 1 && bpp != 16 && bpp != 24 && bpp != 32) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Rows here are padded to two bytes, not four as in a DIB: 3 pixels at 24 bits take 10
        // bytes instead of 12. They run from the top down.
        size_t stride = ((static_cast<size_t>(width) * bpp + 15) / 16) * 2;
        const auto* in = static_cast<const unsigned char*>(bits);
        cairo_surface_flush(s->surface);
        for (int y = 0; y < height; ++y) {
            const unsigned char* src = in + stride * static_cast<size_t>(y);
            uint32_t* dst = Row(s->surface, y);
            for (int x = 0; x < width; ++x) {
                if (bpp == 1) {
                    // There is no colour table, so a set bit is white and a clear one black.
                    dst[x] = ((src[x / 8] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
                } else if (bpp == 16) {
                    unsigned v = src[x * 2] | (src[x * 2 + 1] << 8);
                    unsigned r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
                    dst[x] = 0xFF000000u | ((r << 3) << 16) | ((g << 3) << 8) | (b << 3);
                } else {
                    const unsigned char* q = src + x * (bpp / 8);
                    dst[x] = 0xFF000000u | (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
                }
            }
        }
        cairo_surface_mark_dirty(s->surface);
    }
    return AddBitmap(s);
}

HBITMAP CreateCompatibleBitmap(HDC handle, INT width, INT height)
{
    auto dc = W32DcGet(handle);
    if (!dc) return 0;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The new bitmap is monochrome only for a memory DC whose current surface is monochrome.
    bool mono = dc->kind == W32DcKind::Memory && dc->surface && dc->surface->monochrome;
    return AddBitmap(W32MakeImageSurface(width, height, 1.0, mono, false));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, LPVOID* bits, HANDLE, DWORD)
{
    // The caller writes straight into the surface with no conversion step, so only the one layout
    // that matches its memory is accepted.
    if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biBitCount != 32 ||
        info->bmiHeader.biHeight >= 0 || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biWidth > kMaxSide ||
        info->bmiHeader.biHeight < -kMaxSide || info->bmiHeader.biCompression != BI_RGB) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A top-down 32-bit DIB has the rows of an RGB24 image: the caller writes the surface.
    auto s = W32MakeImageSurface(info->bmiHeader.biWidth, -info->bmiHeader.biHeight, 1.0, false, false);
    // This memory belongs to the surface: the caller must not free it, and it ends with the
    // surface.
    if (bits) *bits = cairo_image_surface_get_data(s->surface);
    return AddBitmap(s, true);
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    HRSRC found = FindResourceA(instance, name, MAKEINTRESOURCEA(RT_BITMAP));
    if (!found) return 0;
    DWORD size = SizeofResource(instance, found);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    if (!data || size < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_BAD_FORMAT);
        return 0;
    }
    BITMAPINFOHEADER header;
    // The header is copied out because resource data need not be aligned for the struct.
    std::memcpy(&header, data, sizeof header);
    size_t table = ColourTableBytes(header);
    // Header and colour table must fit in the resource, since the pixel pointer and remaining size
    // below are worked out from them.
    if (header.biSize < sizeof header || header.biSize + table > size) {
        SetLastError(ERROR_BAD_FORMAT);
        return 0;
    }
    // DecodeDib expects the colours right after a 40-byte header, but a resource may have a longer
    // one. With a biSize of 108, the colours move from offset 108 to 40. The spare RGBQUAD keeps
    // the buffer as large as a BITMAPINFO when there is no table.
    std::vector<BYTE> infoCopy(sizeof(BITMAPINFOHEADER) + table + sizeof(RGBQUAD));
    std::memcpy(infoCopy.data(), &header, sizeof header);
    std::memcpy(infoCopy.data() + sizeof header, data + header.biSize, table);
    const BYTE* pixels = data + header.biSize + table;
    auto s = DecodeDib(reinterpret_cast<const BITMAPINFO*>(infoCopy.data()), pixels,
                       size - header.biSize - table, true);
    if (!s) {
        SetLastError(ERROR_BAD_FORMAT);
        return 0;
    }
    return AddBitmap(s);
}

INT StretchDIBits(HDC dc, INT x, INT y, INT width, INT height, INT srcX, INT srcY, INT srcWidth,
                  INT srcHeight, LPCVOID bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (!bits || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto pixels = DecodeDib(info, bits, 0, false);
    if (!pixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Source coordinates of a bottom-up DIB count from its bottom row.
    INT top = info->bmiHeader.biHeight > 0 ? pixels->height - srcY - srcHeight : srcY;
    // For example, in a bottom-up DIB 100 rows high, srcY 10 with srcHeight 20 starts at surface
    // row 70.
    return BlitDib(dc, x, y, width, height, srcX, top, srcWidth, srcHeight, pixels, rop);
}

INT SetDIBitsToDevice(HDC dc, INT x, INT y, DWORD width, DWORD height, INT srcX, INT srcY, UINT startScan,
                      UINT scanLines, LPCVOID bits, const BITMAPINFO* info, UINT usage)
{
    if (!info || startScan != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER h = info->bmiHeader;
    // The whole image must be supplied, because StretchDIBits decodes every row the header
    // declares.
    if (scanLines < static_cast<UINT>(h.biHeight < 0 ? -h.biHeight : h.biHeight)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return StretchDIBits(dc, x, y, static_cast<INT>(width), static_cast<INT>(height), srcX, srcY,
                         static_cast<INT>(width), static_cast<INT>(height), bits, info, usage, SRCCOPY);
}

INT GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage)
{
    auto b = W32GdiGetAs<W32Bitmap>(bitmap, OBJ_BITMAP);
    if (!b || !info || usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const W32Surface& s = *b->surface;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // Without a buffer this is a query: it fills in the header, so the caller can allocate
    // biSizeImage bytes and call again. A depth of 24 is kept; any other becomes 32.
    if (!bits) {
        h.biWidth = s.width;
        h.biHeight = s.height;
        h.biPlanes = 1;
        if (h.biBitCount != 24) h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(((s.width * h.biBitCount + 31) / 32) * 4 * s.height);
        return s.height;
    }
    // The width must match the bitmap exactly, while only the sign of biHeight is used, to choose
    // the row order.
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth != s.width) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool topDown = h.biHeight < 0;
    int bytes = h.biBitCount / 8;
    size_t stride = ((static_cast<size_t>(s.width) * h.biBitCount + 31) / 32) * 4;
    auto* out = static_cast<unsigned char*>(bits);
    cairo_surface_flush(s.surface);
    UINT copied = 0;
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(s.height); ++i, ++copied) {
        // Scan line n counts from the bottom of a bottom-up DIB.
        int y = topDown ? static_cast<int>(start + i) : s.height - 1 - static_cast<int>(start + i);
        const uint32_t* src = Row(s.surface, y);
        // The first requested line goes to the start of the buffer, whatever start is.
        unsigned char* dst = out + stride * i;
        for (int x = 0; x < s.width; ++x) {
            dst[x * bytes] = static_cast<unsigned char>(src[x]);
            dst[x * bytes + 1] = static_cast<unsigned char>(src[x] >> 8);
            dst[x * bytes + 2] = static_cast<unsigned char>(src[x] >> 16);
            // The reserved byte is cleared; padding after 24-bit rows is left unwritten.
            if (bytes == 4) dst[x * bytes + 3] = 0;
        }
    }
    return static_cast<INT>(copied);
}

// Pictures: display lists recorded on cairo recording surfaces, from picture files, saved
// bytes and the clipboard, played scaled into rectangles.
#include "platform/gfx/gfx_internal.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32shim.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstring>

// The picture owns one reference to its recording and one to each image, and gives them up here.
GfxMetafile::~GfxMetafile()
{
    if (recording) cairo_surface_destroy(recording);
    for (cairo_surface_t* s : images) cairo_surface_destroy(s);
}

namespace {

// Exactly eight characters with no terminating zero, so sizeof is the length to write and compare.
constexpr char kMagic[8] = {'V', 'Y', 'N', 'M', 'E', 'T', 'A', '1'};
constexpr uint32_t kVersion = 1;
// Longest side in pixels accepted from picture files and saved bytes. It also keeps the size
// computation in FromImage within an int: 16384 * 2540 is 41615360.
constexpr int32_t kMaxSide = 16384;

// A picture of one image, its size in 0.01 mm at the screen's 96 pixels to the inch unless given.
WGLHMETAFILE FromImage(cairo_surface_t* image, int32_t widthHmm, int32_t heightHmm)
{
    int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
    auto m = std::make_shared<GfxMetafile>();
    cairo_rectangle_t extents{0, 0, static_cast<double>(w), static_cast<double>(h)};
    // Giving extents makes the recording bounded. cairo answers false when asked for the extents
    // of an unbounded one, and both the header and playing depend on them.
    m->recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(m->recording);
    // Padded inside its own area, so that the image's edges do not fade when played scaled up.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, image, 0, 0);
    // The extend mode belongs to the source pattern, which cairo_set_source_surface creates anew,
    // so it has to be set after that call.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The caller's reference to the image passes to the picture here; callers must not destroy it
    // afterwards. Save reads the pixels from this list, not from the recording.
    m->images.push_back(image);
    // An inch is 2540 hundredths of a millimetre, so 96 pixels give 2540 and 48 give 1270.
    m->widthHmm = widthHmm > 0 ? widthHmm : w * 2540 / 96;
    m->heightHmm = heightHmm > 0 ? heightHmm : h * 2540 / 96;
    return GfxMetafiles().Add(m);
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
// Get32 must read the same order.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// With fewer than four bytes left it answers false and leaves both the position and the value
// alone.
bool Get32(const uint8_t*& p, const uint8_t* end, uint32_t* v)
{
    if (end - p < 4) return false;
    *v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    p += 4;
    return true;
}

// Writes magic, version, width and height in 0.01 mm and the image count, then for each image its
// pixel size and its pixels by rows. A picture of a single pixel takes 8 + 16 + 8 + 4 = 36 bytes.
// WGLSetMetafileBits reads this layout, so the two change together, along with kVersion.
std::vector<uint8_t> Save(const GfxMetafile& m)
{
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    Put32(out, kVersion);
    Put32(out, static_cast<uint32_t>(m.widthHmm));
    Put32(out, static_cast<uint32_t>(m.heightHmm));
    Put32(out, static_cast<uint32_t>(m.images.size()));
    for (cairo_surface_t* s : m.images) {
        // cairo may hold back drawing; the flush makes the pixel memory current before it is read.
        cairo_surface_flush(s);
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        Put32(out, static_cast<uint32_t>(w));
        Put32(out, static_cast<uint32_t>(h));
        for (int y = 0; y < h; ++y) {
            // Rows are found by the stride, which may be longer than the pixels; the padding is
            // not saved.
            const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x) Put32(out, row[x]);
        }
    }
    return out;
}

// A picture file as a premultiplied image, through the picture loaders; null when it is
// not a picture or larger than the library draws.
cairo_surface_t* LoadPicture(const std::string& path)
{
    gint w = 0, h = 0;
    // Asks for the size first, so that an oversized picture is refused before its pixels are
    // decoded.
    if (!gdk_pixbuf_get_file_info(path.c_str(), &w, &h) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return nullptr;
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
    if (error) g_error_free(error);
    if (!pixbuf) return nullptr;
    // The decoded picture's own size counts from here on and is checked again below.
    w = gdk_pixbuf_get_width(pixbuf);
    h = gdk_pixbuf_get_height(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf), rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    cairo_surface_t* image = nullptr;
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
        channels >= (alpha ? 4 : 3)) {
        image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        const guchar* src = gdk_pixbuf_read_pixels(pixbuf);
        unsigned char* data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < h; ++y) {
            const guchar* in = src + static_cast<size_t>(y) * rowstride;
            auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < w; ++x, in += channels) {
                uint32_t a = alpha ? in[3] : 255;
                // cairo's ARGB32 wants colours already multiplied by alpha, in one native 32-bit
                // word. A red of 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
                out[x] = (a << 24) | ((in[0] * a / 255) << 16) | ((in[1] * a / 255) << 8) | (in[2] * a / 255);
            }
        }
        // Tells cairo that the pixels were written directly, so it does not use stale cached
        // contents.
        cairo_surface_mark_dirty(image);
    }
    g_object_unref(pixbuf);
    return image;
}

}  // namespace

// The path is a DOS one and is translated first. Answers 0 when the translation or the loading
// fails, and then leaves the header unwritten.
WGLHMETAFILE WGLOpenPictureMetafile(WGLHCTX, const char* path, uint32_t, WGLPICTUREHEADER* header)
{
    std::string file;
    if (!path || !W32DosToLinux(path, file)) return 0;
    cairo_surface_t* image = LoadPicture(file);
    if (!image) return 0;
    WGLHMETAFILE m = FromImage(image, 0, 0);
    if (header) {
        // The image can still be read here although FromImage took it over, because the picture
        // holds it.
        auto mf = GfxMetafiles().Get(m);
        *header = {mf->widthHmm, mf->heightHmm, cairo_image_surface_get_width(image),
                   cairo_image_surface_get_height(image)};
    }
    return m;
}

bool WGLGetMetafileHeader(WGLHMETAFILE picture, WGLPICTUREHEADER* header)
{
    auto m = GfxMetafiles().Get(picture);
    cairo_rectangle_t ext{};
    if (!m || !header || !cairo_recording_surface_get_extents(m->recording, &ext)) return false;
    *header = {m->widthHmm, m->heightHmm, static_cast<int32_t>(ext.width), static_cast<int32_t>(ext.height)};
    return true;
}

// Stretches the whole picture over the rectangle, without keeping its proportions. An empty
// picture or rectangle, or nothing to paint on, counts as success with nothing drawn.
uint32_t WGLPlayMetafile(WGLHCTX ctx, WGLHMETAFILE picture, const WGLRECT* rect)
{
    auto c = GfxContexts().Get(ctx);
    auto m = GfxMetafiles().Get(picture);
    if (!c || !m) return kWglBadHandle;
    if (!rect) return kWglBadArgument;
    cairo_rectangle_t ext;
    if (!cairo_recording_surface_get_extents(m->recording, &ext) || ext.width <= 0 || ext.height <= 0)
        return kWglOk;
    WGLRECT d = GfxRectToDevice(*c, *rect);
    if (d.x1 >= d.x2 || d.y1 >= d.y2) return kWglOk;
    GfxPaint paint(*c);
    if (!paint.Ok()) return kWglOk;
    cairo_t* cr = W32DcCairo(paint.Dc());
    if (!cr) return kWglOk;
    cairo_rectangle(cr, d.x1, d.y1, d.x2 - d.x1, d.y2 - d.y1);
    cairo_clip(cr);
    // The move comes before the scale, so it is in device pixels. A picture 100 wide in a
    // rectangle of 250 pixels is then drawn at 2.5.
    cairo_translate(cr, d.x1, d.y1);
    cairo_scale(cr, (d.x2 - d.x1) / ext.width, (d.y2 - d.y1) / ext.height);
    cairo_set_source_surface(cr, m->recording, -ext.x, -ext.y);
    cairo_paint(cr);
    W32DcCairoDone(paint.Dc());
    return kWglOk;
}

uint32_t WGLDestroyMetafile(WGLHMETAFILE picture)
{
    return GfxMetafiles().Remove(picture) ? kWglOk : kWglBadHandle;
}

// Called without a buffer it answers the size needed; with one that is too small it answers 0 and
// writes nothing.
uint32_t WGLGetMetafileBits(WGLHMETAFILE picture, uint32_t size, void* buffer)
{
    auto m = GfxMetafiles().Get(picture);
    if (!m) return 0;
    std::vector<uint8_t> bytes = Save(*m);
    if (!buffer) return static_cast<uint32_t>(bytes.size());
    if (size < bytes.size()) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<uint32_t>(bytes.size());
}

WGLHMETAFILE WGLSetMetafileBits(uint32_t size, const void* bits)
{
    // The 16 bytes after the magic are the version, the two sizes and the image count.
    if (!bits || size < sizeof kMagic + 16 || std::memcmp(bits, kMagic, sizeof kMagic) != 0) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(bits) + sizeof kMagic;
    const uint8_t* end = static_cast<const uint8_t*>(bits) + size;
    uint32_t version, wh, hh, count;
    if (!Get32(p, end, &version) || version != kVersion || !Get32(p, end, &wh) || !Get32(p, end, &hh) ||
        !Get32(p, end, &count) || count != 1)
        return 0;
    uint32_t w, h;
    if (!Get32(p, end, &w) || !Get32(p, end, &h) || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return 0;
    // The rest must be exactly the pixels: missing and surplus bytes are both refused. That is why
    // the result of Get32 in the loop below needs no check.
    if (static_cast<uint64_t>(end - p) != static_cast<uint64_t>(w) * h * 4) return 0;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    // cairo reports a failed creation through the status of the surface it returns, not with a
    // null pointer.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return 0;
    }
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (uint32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t v = 0;
            Get32(p, end, &v);
            // Colour channels never above alpha: the pixels stay premultiplied as cairo needs.
            uint32_t a = v >> 24, r = std::min((v >> 16) & 0xFF, a), g = std::min((v >> 8) & 0xFF, a),
                     b = std::min(v & 0xFF, a);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(image);
    // A stored size that is 0, or negative once cast, makes FromImage work it out from the pixels.
    return FromImage(image, static_cast<int32_t>(wh), static_cast<int32_t>(hh));
}

// Registering the same name again gives the same number, so this can be called every time.
uint32_t WGLPictureClipboardFormat() { return RegisterClipboardFormatA("Vyn Picture"); }

// Tries the library's own format first, which keeps the stored physical size, and falls back to a
// pixmap, whose size comes from its pixels.
WGLHMETAFILE WGLMetafileFromClipboard(uint32_t)
{
    UINT own = WGLPictureClipboardFormat();
    if (OpenClipboard(0)) {
        WGLHMETAFILE m = 0;
        // The handle still belongs to the clipboard: it is locked and unlocked but not freed, and
        // the bytes are copied into a new image before the clipboard is closed.
        if (HANDLE h = GetClipboardData(own)) {
            const void* bytes = GlobalLock(h);
            if (bytes)
                m = WGLSetMetafileBits(static_cast<uint32_t>(std::min<size_t>(GlobalSize(h), UINT32_MAX)),
                                       bytes);
            GlobalUnlock(h);
        }
        CloseClipboard();
        if (m) return m;
    }
    WGLHPIXMAP p = GfxPixmapFromClipboard();
    auto pm = GfxPixmaps().Get(p);
    if (!pm) return 0;
    cairo_surface_t* image = pm->image;
    // The pixmap lets go of its image before it is removed, which leaves the new picture as the
    // image's owner.
    pm->image = nullptr;
    GfxPixmaps().Remove(p);
    return FromImage(image, 0, 0);
}

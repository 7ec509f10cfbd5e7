// Memory contexts, hit tests, regions with edge masks, pixmaps with key colours and
// pictures saved and read back.
#include "platform/gfx/gfx.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32shim.h"
#include "testsupport/scratchfolder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Puts pixels (0x00RRGGBB rows, top down) on the clipboard as a 32-bit DIB.
void PutDib(int32_t width, int32_t height, const uint32_t* pixels)
{
    // Widened before multiplying, so the product is not computed in 32-bit signed arithmetic.
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + bytes);
    // The negative height marks the rows as top down, so the first pixel is the top left one. At
    // 32 bits with BI_RGB there is no colour table, and the pixels follow the header directly.
    BITMAPINFOHEADER h{sizeof h, width, -height, 1, 32, BI_RGB, static_cast<DWORD>(bytes), 0, 0, 0, 0};
    std::memcpy(dib.data(), &h, sizeof h);
    std::memcpy(dib.data() + sizeof h, pixels, bytes);
    HGLOBAL g = GlobalAlloc(0, dib.size());
    std::memcpy(GlobalLock(g), dib.data(), dib.size());
    GlobalUnlock(g);
    // A failed assertion here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // The clipboard owns the memory after this call succeeds, so it is not freed here.
    SetClipboardData(CF_DIB, g);
    CloseClipboard();
}

// A fresh 7 by 7 pixmap for each test. Its centre is pixel (3, 3), from which WGLHitTest measures,
// and the expected distances below rest on that size. Tests that compare colours switch the draw
// mode back to 0.
class Memory : public ::testing::Test {
protected:
    void SetUp() override
    {
        WGLDEVSIZE size{7, 7, 1};
        dc = WGLCreateDC(&size, 0, WGL_DEV_MEMORY, 0, nullptr, 2);
        ctx = WGLCreateContext(dc, 0, 2);
        WGLSetDrawMode(ctx, 1);
    }
    void TearDown() override { WGLDestroyContext(ctx); }
    WGLHDC dc = 0;
    WGLHCTX ctx = 0;
};

TEST_F(Memory, HitTestsMeasureFromTheCentre)
{
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(WGLGetType(ctx), WGL_DEV_MEMORY);
    WGLSetMemPixmapBits(ctx, nullptr);
    EXPECT_EQ(WGLHitTest(ctx), 127u);  // nothing drawn: far
    WGLBeginRender(ctx);
    // The line runs along row 0 and passes (3, 0), three pixels straight above the centre.
    WGLLine(ctx, 0, 0, 6, 0, WGL_EDGE, WSM_PLAIN);
    EXPECT_EQ(WGLHitTest(ctx), 3u);
    WGLSetMemPixmapBits(ctx, nullptr);
    // The pick point is moved under the centre by the mapping, as the hit context does.
    WGLMAPPING m{};
    WGLGetMapping(ctx, &m, 0);
    // With the origin at (97, 47), device pixel (3, 3) stands for logical (100, 50).
    m.logOrgX = 100 - 3;
    m.logOrgY = 50 - 3;
    WGLSetMapping(ctx, &m, nullptr, 1);
    // The right and bottom edges lie outside, so the last pixel filled is (100, 50), exactly the
    // one under the centre. An edge one smaller would miss it.
    WGLRECT r{90, 40, 101, 51};
    WGLRect(ctx, &r, WGL_FILL, WSM_PLAIN);
    EXPECT_EQ(WGLHitTest(ctx), 0u);
    WGLEndRender(ctx);
}

TEST_F(Memory, DrawingLeavesTheNativeContextsStateAsItWas)
{
    HDC native = WGLGetNativeContext(ctx);
    // The values set here differ from what drawing needs; text, for one, is drawn with TA_TOP, so
    // TA_BASELINE survives only if it is put back.
    SetBkMode(native, OPAQUE);
    SetTextAlign(native, TA_BASELINE);
    SetROP2(native, R2_COPYPEN);
    SetTextColor(native, RGB(1, 2, 3));
    WGLRECT r{0, 0, 5, 5};
    WGLRect(ctx, &r, WGL_FILL | WGL_EDGE | WGL_XOR, WSM_PLAIN);
    WGLTextAt(ctx, 0, 0, "x", 1, 0, WSM_PLAIN);
    WGLHRGN clip = WGLCreateRgn(ctx, &r);
    WGLSetClipRgn(ctx, clip);
    WGLLine(ctx, 0, 0, 6, 6, WGL_EDGE, WSM_PLAIN);
    WGLSetClipRgn(ctx, 0);
    WGLDestroyRgn(clip);
    EXPECT_EQ(GetBkMode(native), OPAQUE);
    EXPECT_EQ(GetTextAlign(native), TA_BASELINE);
    EXPECT_EQ(GetROP2(native), R2_COPYPEN);
    EXPECT_EQ(GetTextColor(native), RGB(1, 2, 3));
    RECT box;
    // A clip left behind would end at 5, the right edge of the region; 7 is the full pixmap.
    EXPECT_EQ(GetClipBox(native, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 7);
}

TEST_F(Memory, ASharedContextDrawsAtItsOffsetWithinItsBounds)
{
    WGLHCTX child = WGLCreateContext(dc, 1, 0);
    // Clearing the native bits 0x900 from 0x802 leaves 0x002: the shared context draws on a device
    // context that belongs to its host.
    EXPECT_EQ(WGLGetType(child), WGL_DEV_MEMORY & ~WGL_DEV_NATIVE);
    WGLSetDrawMode(child, 1);
    WGLSetGlobalOffset(child, 4, 4);
    WGLRECT bounds{4, 4, 7, 7};
    WGLSetWinBounds(child, &bounds);
    WGLSetMemPixmapBits(ctx, nullptr);
    // Moved by the offset, this rectangle spans -6 to 14 and would cover the centre. Only the
    // bounds hold it to pixels 4 to 6, so a distance of 0 below would mean they were ignored.
    WGLRECT big{-10, -10, 10, 10};
    WGLRect(child, &big, WGL_FILL, WSM_PLAIN);
    EXPECT_EQ(WGLHitTest(ctx), 1u);  // (4, 4) is the nearest pixel drawn
    WGLDestroyContext(child);
    EXPECT_EQ(WGLGetDC(ctx), dc);  // the host's device stays
}

TEST_F(Memory, RegionEdgeMasksMoveSidesInAndCombine)
{
    WGLRECT cell{1, 1, 6, 6};
    WGLHRGN a = WGLCreateRgn(ctx, nullptr), b = WGLCreateRgn(ctx, &cell), out = WGLCreateRgn(ctx, nullptr);
    EXPECT_EQ(WGLEmptyRgn(a), 1u);
    // The left and top sides move from 1 to 2, while right and bottom stay at 6.
    WGLResetRgn(a, &cell, WGL_SIDE_LEFT | WGL_SIDE_TOP);
    WGLRECT bounds{};
    WGLGetRgnBounds(a, &bounds);
    EXPECT_EQ(bounds.x1, 2);
    EXPECT_EQ(bounds.y1, 2);
    EXPECT_EQ(bounds.x2, 6);
    // Mode 4 takes the second region away from the first. The full cell minus the reduced one
    // leaves row 1 and column 1; the other way round nothing is left, and the answer is 0.
    EXPECT_EQ(WGLCombineRgn(out, b, a, 4), 1u);  // the left and top edges remain
    EXPECT_EQ(WGLCombineRgn(out, a, b, 4), 0u);
    // Mode 3 keeps what lies in just one of the two, which is again the row and column at the
    // edge.
    EXPECT_EQ(WGLCombineRgn(out, a, b, 3), 1u);
    WGLResetRgnRaw(out, nullptr, 0);
    EXPECT_EQ(WGLEmptyRgn(out), 1u);
    WGLRECT strip{0, 0, 7, 1};
    WGLResetRgnRaw(out, &strip, 4);
    WGLResetRgnRaw(out, &cell, 4);
    WGLGetRgnBounds(out, &bounds);
    // The strip alone ends at 1, so a bottom of 6 shows that the cell was taken in.
    EXPECT_EQ(bounds.y2, 6);
    // Drawing clipped to a region leaves what lies outside it.
    WGLSetDrawMode(ctx, 0);
    WGLSetMemPixmapBits(ctx, nullptr);
    WGLSetClipRgn(ctx, a);
    EXPECT_EQ(WGLGetClipRgn(ctx), a);
    WGLRECT all{0, 0, 7, 7};
    WGLSetDrawMode(ctx, 1);
    WGLRect(ctx, &all, WGL_FILL, WSM_PLAIN);
    WGLSetClipRgn(ctx, 0);
    // The region covers pixels 2 to 5 both ways, so the centre is drawn even through the clip.
    EXPECT_EQ(WGLHitTest(ctx), 0u);
    WGLSetMemPixmapBits(ctx, nullptr);
    WGLRECT corner{0, 0, 1, 1};
    WGLHRGN c = WGLCreateRgn(ctx, &corner);
    WGLSetClipRgn(ctx, c);
    WGLRect(ctx, &all, WGL_FILL, WSM_PLAIN);
    // The distance is the straight one: the root of 3 * 3 + 3 * 3 is about 4.24, answered as 4.
    EXPECT_EQ(WGLHitTest(ctx), 4u);  // (0, 0) to the centre (3, 3)
    for (WGLHRGN r : {a, b, c, out}) WGLDestroyRgn(r);
}

// Fills the same cell in two ways, directly with an edge mask and as a full fill clipped to a
// region with that mask, and compares every pixel. A difference of one pixel between the two would
// leave gaps or overlaps where clipped and plain fills meet.
TEST_F(Memory, RegionsAndRectanglesWithTheSameEdgesCoverTheSamePixels)
{
    WGLSetDrawMode(ctx, 1);
    HDC native = WGLGetNativeContext(ctx);
    auto pixels = [&] {
        std::vector<COLORREF> out;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) out.push_back(GetPixel(native, x, y));
        return out;
    };
    // The cell is 5 wide and 4 high, so mixing up the axes would show.
    WGLRECT cell{1, 1, 6, 5}, all{0, 0, 7, 7};
    // The masks are none, left and top, right and bottom, all four, and left and right. With all
    // four, the cell shrinks to 3 by 2 pixels.
    for (uint32_t edges : {0x000u, 0x300u, 0xC00u, 0xF00u, 0x500u}) {
        WGLSetMemPixmapBits(ctx, nullptr);
        WGLRect(ctx, &cell, WGL_FILL | edges, WSM_PLAIN);
        std::vector<COLORREF> drawn = pixels();
        WGLSetMemPixmapBits(ctx, nullptr);
        WGLHRGN r = WGLCreateRgn(ctx, nullptr);
        WGLResetRgn(r, &cell, edges);
        WGLSetClipRgn(ctx, r);
        WGLRect(ctx, &all, WGL_FILL, WSM_PLAIN);
        WGLSetClipRgn(ctx, 0);
        WGLDestroyRgn(r);
        EXPECT_EQ(pixels(), drawn) << edges;
    }
}

TEST_F(Memory, PixmapsDrawScaledAndLeaveOutTheirKeyColour)
{
    WGLSetDrawMode(ctx, 0);
    WGLSetMemPixmapBits(ctx, nullptr);
    // These are 0x00RRGGBB, while GetPixel and RGB use the opposite byte order, so the checks
    // below name colours through RGB.
    const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    PutDib(2, 2, pixels);
    WGLHPIXMAP p = WGLBMPPixmapFromClipboard(ctx, CF_DIB, 0);
    ASSERT_NE(p, 0u);
    WGLPIXMAPINFO info{};
    WGLGetPixmapInfo(p, &info);
    EXPECT_EQ(info.width, 2);
    WGLRECT dst{0, 0, 4, 4};
    // Scaling 2 by 2 up to 4 by 4 gives each source pixel a 2 by 2 block: (1, 1) is still red, (2,
    // 0) is green and (3, 3) white.
    WGLRenderPixmapExt(ctx, p, &dst, nullptr, SRCCOPY, -1, -1, 0);
    HDC native = WGLGetNativeContext(ctx);
    EXPECT_EQ(GetPixel(native, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(native, 3, 3), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(native, 2, 0), RGB(0, 255, 0));
    // Keyed: the red pixel is left out at its natural size.
    WGLSetMemPixmapBits(ctx, nullptr);
    // The target is 3 by 3, but at natural size the pixmap covers only pixels 4 and 5 each way, so
    // (6, 6) keeps the cleared white.
    WGLRECT at{4, 4, 7, 7};
    WGLRenderPixmapExt(ctx, p, &at, nullptr, SRCCOPY, -1,
                       static_cast<int32_t>(WGL_COLOR_RGB | RGB(255, 0, 0)),
                       WGL_PIXMAP_NATURAL | WGL_PIXMAP_KEYED);
    // White here is the background showing through where the red key pixel was skipped.
    EXPECT_EQ(GetPixel(native, 4, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(native, 5, 4), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(native, 6, 6), RGB(255, 255, 255));
    WGLDestroyPixmap(p, 1);
    EXPECT_EQ(WGLGetPixmapInfo(p, &info), kWglBadArgument);
}

TEST_F(Memory, PicturesReadBackFromTheirBytesAndRefuseOthers)
{
    WGLSetDrawMode(ctx, 0);
    // A bitmap on the clipboard becomes a picture.
    const uint32_t pixel = 0xABCDEF;
    PutDib(1, 1, &pixel);
    WGLHMETAFILE m = WGLMetafileFromClipboard(0);
    ASSERT_NE(m, 0u);
    // A null buffer asks for the size only; the next calls show that a buffer one byte short gets
    // 0.
    uint32_t size = WGLGetMetafileBits(m, 0, nullptr);
    std::vector<uint8_t> bytes(size);
    EXPECT_EQ(WGLGetMetafileBits(m, size, bytes.data()), size);
    EXPECT_EQ(WGLGetMetafileBits(m, size - 1, bytes.data()), 0u);
    WGLHMETAFILE back = WGLSetMetafileBits(size, bytes.data());
    ASSERT_NE(back, 0u);
    WGLRECT all{0, 0, 7, 7};
    WGLSetMemPixmapBits(ctx, nullptr);
    WGLPlayMetafile(ctx, back, &all);
    // The picture is one pixel, stretched over the whole pixmap, so the centre carries its colour.
    EXPECT_EQ(GetPixel(WGLGetNativeContext(ctx), 3, 3), RGB(0xAB, 0xCD, 0xEF));
    // Cuts the data to nothing, within its start and just before its last byte; each must be
    // refused. This runs before the next step changes the bytes, so length is the only reason for
    // refusal.
    for (uint32_t cut : {0u, 8u, 20u, size - 1}) EXPECT_EQ(WGLSetMetafileBits(cut, bytes.data()), 0u) << cut;
    bytes[8] = 2;  // a later version
    EXPECT_EQ(WGLSetMetafileBits(size, bytes.data()), 0u);
    WGLDestroyMetafile(m);
    WGLDestroyMetafile(back);
    EXPECT_EQ(WGLOpenPictureMetafile(ctx, "/nonexistent/picture.png", 1, nullptr), 0u);
}

TEST_F(Memory, PictureFilesOpenByTheirDosPaths)
{
    WGLSetDrawMode(ctx, 0);
    ScratchFolder pictures("pictures");
    const std::string dir = pictures.Path();
    // A PNG of 2 by 1 pixels: red, then blue.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 1);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    px[0] = 0xFF0000;
    px[1] = 0x0000FF;
    // Cairo must be told about pixels written behind its back before it reads the surface again.
    cairo_surface_mark_dirty(s);
    std::string png = dir + "/two.png";
    cairo_surface_write_to_png(s, png.c_str());
    cairo_surface_destroy(s);
    // A bitmap file of one green pixel.
    std::string bmp = dir + "/one.bmp";
    const uint8_t bytes[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0,   0, 0, 1, 0,
                             0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,  0,   0, 0, 0, 0,
                             0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  255, 0, 0};
    FILE* f = std::fopen(bmp.c_str(), "wb");
    std::fwrite(bytes, 1, sizeof bytes, f);
    // Closing writes out buffered bytes, so the file is complete when it is opened as a picture.
    std::fclose(f);
    std::string bad = dir + "/text.png";
    f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);

    WGLPICTUREHEADER header{};
    WGLHMETAFILE m = WGLOpenPictureMetafile(ctx, W32LinuxToDos(png).c_str(), 1, &header);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(header.widthPx, 2);
    // At 96 pixels an inch, 2 pixels are 5080 / 96 = 52 hundredths of a millimetre, the fraction
    // dropped.
    EXPECT_EQ(header.widthHmm, 2 * 2540 / 96);
    // Six columns for two pixels give each colour three, so column 0 is red and column 5 blue.
    WGLRECT all{0, 0, 6, 7};
    WGLSetMemPixmapBits(ctx, nullptr);
    WGLPlayMetafile(ctx, m, &all);
    HDC native = WGLGetNativeContext(ctx);
    EXPECT_EQ(GetPixel(native, 0, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(native, 5, 3), RGB(0, 0, 255));
    WGLDestroyMetafile(m);
    m = WGLOpenPictureMetafile(ctx, W32LinuxToDos(bmp).c_str(), 0, &header);
    ASSERT_NE(m, 0u);
    WGLPlayMetafile(ctx, m, &all);
    EXPECT_EQ(GetPixel(native, 3, 3), RGB(0, 255, 0));
    WGLDestroyMetafile(m);
    // The name ends in .png but the content is plain text, so the extension alone must not be
    // enough.
    EXPECT_EQ(WGLOpenPictureMetafile(ctx, W32LinuxToDos(bad).c_str(), 1, &header), 0u);
}

}  // namespace

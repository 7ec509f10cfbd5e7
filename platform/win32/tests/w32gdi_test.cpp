// Regions, raster operations, shapes, mapping, clipping and objects of the GDI stand-in,
// checked pixel by pixel on memory DCs.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A memory DC with a colour bitmap of its own, white to start with.
class Canvas {
public:
    Canvas(INT width, INT height, bool mono = false)
    {
        dc = CreateCompatibleDC(0);
        // CreateCompatibleBitmap takes its format from the DC it is given. In GDI a fresh memory
        // DC holds a 1 x 1 monochrome bitmap, so the bitmap is made from the screen DC to have
        // colours.
        HDC screen = GetDC(0);
        bitmap =
            mono ? CreateBitmap(width, height, 1, 1, nullptr) : CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(0, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas()
    {
        // The old bitmap goes back first, because a bitmap that is still selected cannot be
        // deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void Fill(const RECT& r, COLORREF c)
    {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // GetPixel takes logical coordinates, so a test that changes the mapping has to go back to
    // MM_TEXT before it reads pixels.
    COLORREF At(INT x, INT y) const { return GetPixel(dc, x, y); }
    // The number of pixels of a colour in a rectangle.
    int Count(const RECT& r, COLORREF c) const
    {
        int n = 0;
        // Right and bottom are left out as FillRect leaves them out, so a filled rectangle counts
        // exactly width times height and an empty one gives 0.
        for (INT y = r.top; y < r.bottom; ++y)
            for (INT x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }
    HDC dc;
    HBITMAP bitmap;
    // What the DC held before the bitmap. The destructor puts it back, and a test may select it to
    // take the bitmap out of the DC for a while.
    HGDIOBJ old;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(W32Region, CombiningGivesTheTypesAndBoxesOfEachMode)
{
    // Region a below is 0..10 and b is 5..15 in both directions. Their overlap 5..10 is one
    // rectangle; the union, the exclusive or and the difference are not, hence COMPLEXREGION. The
    // difference loses a corner of a, yet its box is still that of a.
    struct Case {
        INT mode;
        INT type;
        RECT box;
        const char* id;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, "and"},   {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, "or"},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, "xor"},  {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, "diff"},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, "copy"},
    };
    for (const Case& c : cases) {
        HRGN a = CreateRectRgn(0, 0, 10, 10);
        HRGN b = CreateRectRgn(5, 5, 15, 15);
        // CombineRgn writes into a region that exists already, so d is created first; its empty
        // contents are replaced.
        HRGN d = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.type) << c.id;
        RECT box{};
        GetRgnBox(d, &box);
        EXPECT_EQ(box.left, c.box.left) << c.id;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.id;
        EXPECT_EQ(box.right, c.box.right) << c.id;
        for (HRGN r : {a, b, d}) DeleteObject(r);
    }
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    // One region is both sources and the destination here, so the sources must be read before the
    // result is stored. A region minus itself is empty, and a mode other than the five above gives
    // ERROR.
    EXPECT_EQ(CombineRgn(a, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(a, a, a, 9), ERROR);
    DeleteObject(a);
}

TEST(W32Region, EdgesTestsAndOffsets)
{
    HRGN r = CreateRectRgn(10, 10, 20, 20);
    EXPECT_TRUE(PtInRegion(r, 10, 10));
    EXPECT_TRUE(PtInRegion(r, 19, 19));
    EXPECT_FALSE(PtInRegion(r, 20, 10));  // right and bottom are left out
    // This one starts at x = 20, the first column outside r, and shares no pixel with it. The next
    // one shares just the pixel (19, 19).
    RECT touching{20, 10, 30, 20};
    RECT overlapping{19, 19, 30, 30};
    EXPECT_FALSE(RectInRegion(r, &touching));
    EXPECT_TRUE(RectInRegion(r, &overlapping));
    // The region becomes 0..10 by 15..25, so (0, 15) is its top left pixel and (0, 14) lies one
    // row above it.
    EXPECT_EQ(OffsetRgn(r, -10, 5), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 0, 15));
    EXPECT_FALSE(PtInRegion(r, 0, 14));
    DeleteObject(r);
    EXPECT_FALSE(PtInRegion(r, 0, 15));  // a deleted handle is no region
    EXPECT_EQ(GetObjectType(r), 0u);
}

TEST(W32Region, PolygonsFollowTheirFillMode)
{
    // Two overlapping squares drawn the same way round: the overlap is inside only by winding.
    POINT pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
    INT counts[] = {4, 4};
    HRGN alternate = CreatePolyPolygonRgn(pts, counts, 2, ALTERNATE);
    HRGN winding = CreatePolyPolygonRgn(pts, counts, 2, WINDING);
    // A ray from (7, 7) to the right crosses two edges, x = 10 and x = 15. An even number means
    // outside for ALTERNATE; both squares turn the same way, so the winding number is 2 and
    // WINDING counts the point as inside.
    EXPECT_FALSE(PtInRegion(alternate, 7, 7));
    EXPECT_TRUE(PtInRegion(winding, 7, 7));
    EXPECT_TRUE(PtInRegion(alternate, 2, 2));
    POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    HRGN t = CreatePolygonRgn(triangle, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 0, 0));
    // The slanted edge is x + y = 10: (4, 4) adds up to 8 and is inside, (6, 6) to 12 and is
    // outside.
    EXPECT_TRUE(PtInRegion(t, 4, 4));
    EXPECT_FALSE(PtInRegion(t, 6, 6));
    HRGN e = CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(PtInRegion(e, 10, 5));
    // The corners of the bounding box lie outside the ellipse, whose centre is (10, 5).
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    EXPECT_FALSE(PtInRegion(e, 19, 9));
    for (HRGN r : {alternate, winding, t, e}) DeleteObject(r);
    // A single point encloses no area, so no region is made and there is no handle to delete.
    EXPECT_EQ(CreatePolygonRgn(triangle, 1, ALTERNATE), 0u);
}

// A raster operation on one pixel: pattern red brush, source and destination colours.
struct RopCase {
    DWORD rop;
    COLORREF src;
    COLORREF dst;
    COLORREF expected;
    const char* id;
};

TEST(W32Raster, BlitsCombinePatternSourceAndDestination)
{
    // Each colour channel is worked out by itself. For SRCAND, 0xF0 & 0x3C = 0x30, 0x0F & 0xFF =
    // 0x0F and 0xFF & 0x00 = 0x00. For PATINVERT the red brush gives 0xFF ^ 0x0F = 0xF0 in red and
    // 0x00 ^ 0x0F = 0x0F in the other two.
    const RopCase cases[] = {
        {SRCCOPY, RGB(10, 20, 30), kWhite, RGB(10, 20, 30), "copy"},
        {SRCAND, RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0xFF, 0x00), RGB(0x30, 0x0F, 0x00), "and"},
        {SRCPAINT, RGB(0xF0, 0x0F, 0x00), RGB(0x0C, 0x30, 0x00), RGB(0xFC, 0x3F, 0x00), "or"},
        {SRCINVERT, RGB(0xFF, 0x00, 0x0F), RGB(0x0F, 0x0F, 0x0F), RGB(0xF0, 0x0F, 0x00), "xor"},
        {NOTSRCCOPY, RGB(0xFF, 0x00, 0x0F), kWhite, RGB(0x00, 0xFF, 0xF0), "not source"},
        {DSTINVERT, kBlack, RGB(0x12, 0x34, 0x56), RGB(0xED, 0xCB, 0xA9), "not destination"},
        {PATINVERT, kBlack, RGB(0x0F, 0x0F, 0x0F), RGB(0xF0, 0x0F, 0x0F), "pattern xor"},
        {PATCOPY, kBlack, kWhite, kRed, "pattern"},
        {BLACKNESS, kWhite, kWhite, kBlack, "black"},
        {WHITENESS, kBlack, kBlack, kWhite, "white"},
        {0x00FC008A, RGB(0x00, 0x0F, 0x00), kWhite, RGB(0xFF, 0x0F, 0x00), "pattern or source"},
    };
    for (const RopCase& c : cases) {
        Canvas src(4, 4), dst(4, 4);
        src.Fill(RECT{0, 0, 4, 4}, c.src);
        dst.Fill(RECT{0, 0, 4, 4}, c.dst);
        HBRUSH red = CreateSolidBrush(kRed);
        // The pattern of a blit is the brush selected in the destination DC, so the red brush has
        // to be selected there before the call.
        HGDIOBJ old = SelectObject(dst.dc, red);
        // The 2 x 2 blit starts at (1, 1) of a 4 x 4 bitmap, which leaves a border of one pixel to
        // show whether anything is written outside it.
        EXPECT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop)) << c.id;
        EXPECT_EQ(dst.At(1, 1), c.expected) << c.id;
        EXPECT_EQ(dst.At(0, 0), c.dst) << c.id;  // outside the blit
        SelectObject(dst.dc, old);
        DeleteObject(red);
    }
}

TEST(W32Raster, MonochromeConversionUsesTheColoursOfTheDCs)
{
    // Colour to monochrome: the source's background colour becomes white, the rest black.
    Canvas colour(4, 1), mono(4, 1, true);
    colour.Fill(RECT{0, 0, 2, 1}, RGB(0, 255, 0));
    colour.Fill(RECT{2, 0, 4, 1}, kRed);
    SetBkColor(colour.dc, RGB(0, 255, 0));
    BitBlt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mono.At(0, 0), kWhite);
    EXPECT_EQ(mono.At(3, 0), kBlack);
    // Monochrome to colour: 0 takes the text colour, 1 the background colour.
    Canvas out(4, 1);
    SetTextColor(out.dc, RGB(0, 0, 200));
    SetBkColor(out.dc, RGB(200, 200, 0));
    // The first blit left the bits 1, 1, 0, 0 in the monochrome bitmap, so the left half takes the
    // background colour and the right half the text colour.
    BitBlt(out.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(out.At(0, 0), RGB(200, 200, 0));
    EXPECT_EQ(out.At(3, 0), RGB(0, 0, 200));
    // A monochrome DC turns drawn colours into black or white.
    mono.Fill(RECT{0, 0, 4, 1}, RGB(200, 200, 200));
    EXPECT_EQ(mono.At(1, 0), kWhite);
}

TEST(W32Raster, InversionIsAnInvolutionAndStretchingMirrors)
{
    Canvas c(10, 10);
    c.Fill(RECT{2, 2, 6, 6}, RGB(12, 200, 99));
    RECT r{0, 0, 8, 8};
    InvertRect(c.dc, &r);
    // Each channel becomes 255 minus itself: 255 - 12 = 243, 255 - 200 = 55, 255 - 99 = 156. The
    // pixel (9, 9) lies outside the rectangle 0..8 and stays white.
    EXPECT_EQ(c.At(3, 3), RGB(243, 55, 156));
    EXPECT_EQ(c.At(9, 9), kWhite);
    InvertRect(c.dc, &r);
    EXPECT_EQ(c.At(3, 3), RGB(12, 200, 99));
    EXPECT_EQ(c.At(0, 0), kWhite);
    Canvas src(2, 1), dst(4, 1);
    src.Fill(RECT{0, 0, 1, 1}, kRed);
    src.Fill(RECT{1, 0, 2, 1}, kBlack);
    // A negative width runs leftwards from x = 4. Source pixel 0, red, lands on 3 and 2; source
    // pixel 1, black, lands on 1 and 0.
    StretchBlt(dst.dc, 4, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY);  // doubled and mirrored
    EXPECT_EQ(dst.At(0, 0), kBlack);
    EXPECT_EQ(dst.At(1, 0), kBlack);
    EXPECT_EQ(dst.At(2, 0), kRed);
    EXPECT_EQ(dst.At(3, 0), kRed);
}

TEST(W32Raster, XorPensDrawTwiceToNothing)
{
    Canvas c(20, 20);
    c.Fill(RECT{0, 0, 20, 10}, RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
    SelectObject(c.dc, pen);
    // XOR with a white pen flips each bit: blue (0, 0, 255) turns into (255, 255, 0) and white
    // into black. Drawing the same frame again flips them back, so the loop must run an even
    // number of times.
    SetROP2(c.dc, R2_XORPEN);
    // The hollow brush keeps Rectangle to its frame, so the pen alone changes pixels.
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    for (int i = 0; i < 2; ++i) {
        Rectangle(c.dc, 2, 2, 18, 18);
        if (i == 0) {
            EXPECT_EQ(c.At(2, 5), RGB(255, 255, 0));
            EXPECT_EQ(c.At(2, 15), kBlack);
        }
    }
    EXPECT_EQ(c.At(2, 5), RGB(0, 0, 255));
    EXPECT_EQ(c.At(2, 15), kWhite);
    // The pen that was selected first was not kept, so a stock pen takes the place of this one;
    // DeleteObject would refuse it while it is selected.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(W32Draw, OnePixelPensLightGdiPixels)
{
    Canvas c(20, 20);
    MoveToEx(c.dc, 2, 5, nullptr);
    LineTo(c.dc, 10, 5);  // the end point is left out
    // The lit pixels are x = 2 to 9, which makes 8. The current position still moves on to 10, the
    // end point that is not drawn.
    EXPECT_EQ(c.Count(RECT{0, 5, 20, 6}, kBlack), 8);
    EXPECT_EQ(c.At(10, 5), kWhite);
    POINT p{};
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 10);
    // A rectangle's frame is at left..right-1 and top..bottom-1, the brush inside it.
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(c.dc, red);
    Rectangle(c.dc, 10, 10, 15, 14);
    EXPECT_EQ(c.At(10, 10), kBlack);
    EXPECT_EQ(c.At(14, 13), kBlack);
    EXPECT_EQ(c.At(15, 13), kWhite);
    EXPECT_EQ(c.At(12, 12), kRed);
    // The frame takes the columns 10 and 14 and the rows 10 and 13, which leaves 11..13 by 11..12
    // for the brush.
    EXPECT_EQ(c.Count(RECT{10, 10, 15, 14}, kRed), 3 * 2);
    SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    RECT frame{0, 15, 5, 20};
    FrameRect(c.dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A frame one pixel wide in a 5 x 5 square: 25 pixels less the 3 x 3 inside gives 16.
    EXPECT_EQ(c.Count(frame, kBlack), 16);
    RECT fill{16, 16, 18, 18};
    // FillRect also takes a system colour index plus one in place of a brush handle; the one is
    // added so that index 0 is not taken for a null handle.
    FillRect(c.dc, &fill, COLOR_HIGHLIGHT + 1);
    EXPECT_EQ(c.Count(RECT{15, 15, 20, 20}, GetSysColor(COLOR_HIGHLIGHT)), 4);
}

TEST(W32Mapping, ModesMapBothWays)
{
    Canvas c(100, 100);
    // The mode has to be set before the extents, because MM_TEXT has fixed ones and ignores
    // attempts to change them.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    SetViewportExtEx(c.dc, 250, 200, nullptr);
    SetWindowOrgEx(c.dc, 10, 10, nullptr);
    SetViewportOrgEx(c.dc, 5, 0, nullptr);
    POINT p[2] = {{10, 10}, {30, 20}};
    // The scale is 250 / 100 = 2.5 across and 200 / 100 = 2 down. A point is taken relative to the
    // window origin, scaled and moved by the viewport origin: x = (30 - 10) * 2.5 + 5 = 55 and y =
    // (20 - 10) * 2 + 0 = 20.
    LPtoDP(c.dc, p, 2);
    EXPECT_EQ(p[0].x, 5);
    EXPECT_EQ(p[1].x, 55);
    EXPECT_EQ(p[1].y, 20);
    DPtoLP(c.dc, p, 2);
    EXPECT_EQ(p[1].x, 30);
    EXPECT_EQ(p[1].y, 20);
    // A zoomed rectangle covers its mapped pixels.
    SetWindowOrgEx(c.dc, 0, 0, nullptr);
    SetViewportOrgEx(c.dc, 0, 0, nullptr);
    // The edges 4 and 8 map to 10 and 20 across and to 8 and 16 down, so 10 x 8 pixels are filled.
    RECT r{4, 4, 8, 8};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Back to one unit per pixel, as Count would otherwise look up scaled positions.
    SetMapMode(c.dc, MM_TEXT);
    EXPECT_EQ(c.Count(RECT{0, 0, 100, 100}, kBlack), 10 * 8);
    // Isotropic: the smaller scale wins in both directions; the metric modes have y upward.
    SetMapMode(c.dc, MM_ISOTROPIC);
    // In MM_ISOTROPIC the window extent must be set before the viewport extent, since setting the
    // latter makes the adjustment. The scales asked for are 40 / 10 = 4 and 20 / 10 = 2; with 2
    // for both, the viewport becomes 20 x 20.
    SetWindowExtEx(c.dc, 10, 10, nullptr);
    SetViewportExtEx(c.dc, 40, 20, nullptr);
    SIZE v{};
    GetViewportExtEx(c.dc, &v);
    EXPECT_EQ(v.cx, 20);
    EXPECT_EQ(v.cy, 20);
    SetMapMode(c.dc, MM_LOENGLISH);
    // MM_LOENGLISH units are hundredths of an inch, so 100 of them are one inch, or 96 pixels at
    // 96 pixels per inch. The y value changes its sign because device rows count downward.
    POINT inch{100, 100};
    LPtoDP(c.dc, &inch, 1);
    EXPECT_EQ(inch.x, 96);
    EXPECT_EQ(inch.y, -96);
}

TEST(W32Clip, ClipRegionsLimitDrawingAndSaveDcRestoresThem)
{
    Canvas c(20, 20);
    HRGN clip = CreateRectRgn(5, 5, 10, 10);
    // The DC works with a copy of the region, so the handle stays with the test, which uses it
    // again below and deletes it at the end.
    EXPECT_EQ(SelectClipRgn(c.dc, clip), SIMPLEREGION);
    INT saved = SaveDC(c.dc);
    EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 7, 20), SIMPLEREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 7);
    RECT all{0, 0, 20, 20};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The clip is now 5..7 by 5..10, so 2 x 5 pixels turn black although the whole canvas is
    // filled.
    EXPECT_EQ(c.Count(all, kBlack), 2 * 5);
    EXPECT_TRUE(RestoreDC(c.dc, saved));
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(c.Count(all, kBlack), 5 * 5);
    EXPECT_FALSE(PtVisible(c.dc, 4, 4));
    // Taking the top row off the square 5..10 leaves 5..10 by 6..10, which is still one rectangle.
    EXPECT_EQ(ExcludeClipRect(c.dc, 5, 5, 10, 6), SIMPLEREGION);
    SelectClipRgn(c.dc, 0);
    // The result 0 says that the DC has no clip region, which differs from having an empty one.
    EXPECT_EQ(GetClipRgn(c.dc, clip), 0);
    EXPECT_FALSE(RestoreDC(c.dc, 1));  // nothing saved is left
    DeleteObject(clip);
}

// An object is held by the DCs it is selected in while they live, each DC its own.
TEST(W32Objects, AnObjectIsFreeToDeleteOnceTheDcsHoldingItAreGone)
{
    HDC first = CreateCompatibleDC(0), second = CreateCompatibleDC(0);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    SelectObject(first, pen);
    SelectObject(second, pen);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_FALSE(DeleteObject(pen));  // the second DC still holds it
    // A DC made after the first one is gone must neither end the hold of the second nor add one of
    // its own. The pen is not selected here, so it can be deleted below while this DC still lives.
    HDC later = CreateCompatibleDC(0);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_TRUE(DeleteDC(later));
}

TEST(W32Objects, SelectionRulesAndStockObjects)
{
    Canvas a(2, 2), b(2, 2);
    // The format follows the bitmap selected in a.dc, which is a colour one, so this bitmap has 32
    // bits per pixel as well.
    HBITMAP extra = CreateCompatibleBitmap(a.dc, 3, 3);
    EXPECT_EQ(SelectObject(b.dc, a.bitmap), 0u);  // a bitmap is in one DC at a time
    EXPECT_FALSE(DeleteObject(a.bitmap));  // nor deleted while selected
    HPEN pen = CreatePen(PS_DASH, 0, kRed);
    HGDIOBJ old = SelectObject(a.dc, pen);
    // A new DC starts with the stock black pen, and SelectObject hands back what it replaces.
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(a.dc, OBJ_PEN), pen);
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(a.dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    // Deleting a stock object reports success but does nothing: the next line still finds a brush.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    EXPECT_EQ(GetObjectType(a.dc), OBJ_MEMDC);
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(extra, sizeof bm, &bm), static_cast<INT>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    LOGPEN lp{};
    GetObjectA(GetStockObject(NULL_PEN), sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_NULL));
    EXPECT_TRUE(DeleteObject(extra));
    EXPECT_EQ(GetDeviceCaps(a.dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(a.dc, TECHNOLOGY), DT_RASDISPLAY);
}

TEST(W32Bitmap, DeviceIndependentPixelsRoundTrip)
{
    // A 1-bit bitmap: set bits are white.
    const BYTE bits[] = {0xA0, 0x00, 0x40, 0x00};  // rows of 16-bit aligned bytes
    // Rows are padded to 16 bits, so a row of 3 pixels takes two bytes and the second row starts
    // at the third byte. The leftmost pixel is the highest bit of its byte.
    HBITMAP mono = CreateBitmap(3, 2, 1, 1, bits);
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(dc, 1, 0), kBlack);
    EXPECT_EQ(GetPixel(dc, 1, 1), kWhite);
    SelectObject(dc, old);
    // A bottom-up 24-bit DIB: its first row is the bottom one.
    struct {
        BITMAPINFOHEADER h;
        // Brings the struct to the size of a BITMAPINFO, a header followed by one colour entry,
        // because its address is cast to that type.
        RGBQUAD pad;
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 1;
    info.h.biHeight = 2;
    info.h.biPlanes = 1;
    info.h.biBitCount = 24;
    // The bytes of a pixel are in the order blue, green, red. A row of one pixel takes 3 bytes and
    // is padded to 4, so the green row starts at index 4.
    const BYTE dib[] = {0, 0, 255, 0, 0, 255, 0, 0};  // red row, then green row
    Canvas c(1, 2);
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 1, 2, 0, 0, 1, 2, dib, reinterpret_cast<BITMAPINFO*>(&info),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(c.At(0, 1), kRed);
    EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
    // GetDIBits requires that the bitmap is not selected in a DC, so it is taken out first and
    // selected again afterwards.
    SelectObject(c.dc, c.old);
    BYTE out[8] = {};
    info.h.biBitCount = 32;
    EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, out, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS), 2);
    EXPECT_EQ(out[2], 255);  // bottom row first: red
    SelectObject(c.dc, c.bitmap);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(W32SurfaceDc, DrawsOnTheCallersSurfaceInDeviceUnits)
{
    // A page of 200 x 100 device units on a surface of half that many pixels.
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 50);
    // A new image surface starts out black, so it is painted white for the black fill to show.
    cairo_t* paper = cairo_create(page);
    cairo_set_source_rgb(paper, 1, 1, 1);
    cairo_paint(paper);
    cairo_destroy(paper);
    W32DeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.horzRes = 180;
    info.vertRes = 80;
    info.physicalWidth = 200;
    info.physicalHeight = 100;
    info.physicalOffsetX = 10;
    info.physicalOffsetY = 10;
    info.logPixelsX = info.logPixelsY = 300;
    // The factor is pixels per device unit: 200 x 100 units of paper at 0.5 cover the 100 x 50
    // pixels of the page.
    HDC dc = W32CreateSurfaceDC(page, 0.5, &info);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(W32DcSurface(dc), page);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 180);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 10);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    RECT all{-50, -50, 500, 500};
    // The printable area is 180 x 80 units, moved by 10 each way. Its right edge is (180 + 10) *
    // 0.5 = 95 and its bottom edge (80 + 10) * 0.5 = 45, so (94, 44) is the last black pixel.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // only the printable area
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(page);
    // The stride is in bytes, so the row is added to the byte pointer before the cast to 32-bit
    // pixels. The mask drops the top byte, which RGB24 leaves unused.
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(page) +
                                           y * cairo_image_surface_get_stride(page))[x] &
               0xFFFFFF;
    };
    EXPECT_EQ(pixel(5, 5), 0u);  // device (0, 0) sits at the offset (10, 10): pixel (5, 5)
    EXPECT_EQ(pixel(94, 44), 0u);
    EXPECT_EQ(pixel(4, 4), 0xFFFFFFu);
    EXPECT_EQ(pixel(95, 45), 0xFFFFFFu);
    EXPECT_EQ(W32CreateSurfaceDC(nullptr, 1.0, &info), 0u);
    EXPECT_TRUE(DeleteDC(dc));
    // On a surface without pixels to read (a recording, a PDF page) the destination of a
    // raster operation is white paper: white XOR white is black.
    cairo_rectangle_t extents{0, 0, 100, 50};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    dc = W32CreateSurfaceDC(recording, 0.5, &info);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The 20 x 20 units cover the pixels 5..15 of the surface in both directions, so (10, 10) is
    // black after the replay and (20, 20) stays white.
    EXPECT_TRUE(PatBlt(dc, 0, 0, 20, 20, PATINVERT));
    DeleteDC(dc);
    cairo_t* replay = cairo_create(page);
    // The page still holds the black fill from above and is painted white before the recording is
    // laid over it.
    cairo_set_source_rgb(replay, 1, 1, 1);
    cairo_paint(replay);
    cairo_set_source_surface(replay, recording, 0, 0);
    cairo_paint(replay);
    cairo_destroy(replay);
    cairo_surface_flush(page);
    EXPECT_EQ(pixel(10, 10), 0u);
    EXPECT_EQ(pixel(20, 20), 0xFFFFFFu);
    cairo_surface_destroy(recording);
    cairo_surface_destroy(page);  // the DC let its reference go
}

// Text with the fixed-metric backend, which tests select and restore.
class W32FixedText : public ::testing::Test {
protected:
    // The backend is shared by the whole process, so TearDown must set it back for the tests that
    // follow. With fixed metrics the expected numbers do not depend on the fonts installed.
    void SetUp() override { W32SetTextBackend(W32TextBackend::FixedMetric); }
    void TearDown() override { W32SetTextBackend(W32TextBackend::Pango); }
};

TEST_F(W32FixedText, MetricsComeFromTheFontSize)
{
    Canvas c(200, 50);
    struct Case {
        // A negative height is that of the characters and a positive one that of the cell, so -13
        // and 16 both give a cell of 16. A width other than 0 is used as it is, and the cell
        // height follows it: 5 gives 10. In each row the cell is twice as high as it is wide.
        INT height;
        INT width;
        LONG aveWidth;
        LONG cellHeight;
    } cases[] = {{-13, 0, 8, 16}, {-11, 0, 7, 14}, {16, 0, 8, 16}, {-13, 5, 5, 10}, {-20, 0, 12, 24}};
    for (const Case& k : cases) {
        HFONT f = CreateFontA(k.height, k.width, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(c.dc, f);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(c.dc, &tm));
        EXPECT_EQ(tm.tmAveCharWidth, k.aveWidth) << k.height;
        EXPECT_EQ(tm.tmHeight, k.cellHeight) << k.height;
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        SIZE s{};
        GetTextExtentPoint32A(c.dc, "Wil.", 4, &s);
        EXPECT_EQ(s.cx, 4 * k.aveWidth) << k.height;
        SelectObject(c.dc, old);
        DeleteObject(f);
    }
}

TEST_F(W32FixedText, ExtentsFitsAndZoomedMappings)
{
    Canvas c(200, 50);
    HFONT f = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(c.dc, f);
    INT fit = 0;
    INT extents[5] = {};
    SIZE s{};
    EXPECT_TRUE(GetTextExtentExPointA(c.dc, "abcde", 5, 20, &fit, extents, &s));
    // At 8 per character two take 16 and three would take 24, more than the limit of 20. The
    // extents are still filled in for the whole string, up to 5 * 8 = 40.
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(extents[4], 40);
    SetTextCharacterExtra(c.dc, 2);
    GetTextExtentPoint32A(c.dc, "ab", 2, &s);
    // The extra space is added after the last character too: 2 * (8 + 2) = 20.
    EXPECT_EQ(s.cx, 20);
    SetTextCharacterExtra(c.dc, 0);
    // At a 2x zoom the font is realised twice as large, so logical widths stay.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 1, 1, nullptr);
    SetViewportExtEx(c.dc, 2, 2, nullptr);
    GetTextExtentPoint32A(c.dc, "abc", 3, &s);
    EXPECT_EQ(s.cx, 24);
    EXPECT_EQ(s.cy, 16);
    SetMapMode(c.dc, MM_TEXT);
    // UTF-16 text measures by characters: a surrogate pair is one.
    const char16_t wide[] = {u'a', 0xD83D, 0xDE00, u'b'};
    GetTextExtentPoint32W(c.dc, wide, 4, &s);
    // Four code units make three characters, and 3 * 8 = 24.
    EXPECT_EQ(s.cx, 24);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(W32FixedText, DrawTextBreaksAlignsAndMeasures)
{
    Canvas c(200, 100);
    HFONT f = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(c.dc, f);
    RECT r{0, 0, 72, 0};
    // The width of 72 holds 9 characters. "one two" has 7, and adding "three" would make 13;
    // "three four" has 10 and breaks as well. That gives three lines of 16, or 48. DT_CALCRECT
    // draws nothing and writes the size into the rectangle.
    EXPECT_EQ(DrawTextA(c.dc, "one two three four", -1, &r, DT_WORDBREAK | DT_CALCRECT), 48);
    EXPECT_EQ(r.right, 56);  // "one two", "three", "four": the widest line is 7 characters
    EXPECT_EQ(r.bottom, 48);
    RECT single{0, 0, 0, 0};
    DrawTextA(c.dc, "&File", -1, &single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.right, 32);  // the prefix mark takes no room
    RECT noPrefix{0, 0, 0, 0};
    DrawTextA(c.dc, "&File", -1, &noPrefix, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(noPrefix.right, 40);
    // Drawn right-aligned and centred vertically: the ink lies in the right cells.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, kRed);
    RECT box{0, 0, 100, 40};
    // The result is the distance from the top of the box to the bottom of the text: (40 - 16) / 2
    // = 12, and 12 + 16 = 28.
    EXPECT_EQ(DrawTextA(c.dc, "ab", 2, &box, DT_SINGLELINE | DT_RIGHT | DT_VCENTER), 28);
    EXPECT_EQ(c.At(84, 12), kRed);  // the background of "ab" is the cell box 84..100 x 12..28
    EXPECT_EQ(c.At(83, 12), kWhite);
    EXPECT_EQ(c.At(99, 27), kRed);
    EXPECT_EQ(c.At(99, 28), kWhite);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(W32FixedText, ExtTextOutAlignsFillsAndAdvances)
{
    Canvas c(200, 60);
    HFONT f = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(c.dc, f);
    RECT opaque{10, 30, 60, 50};
    SetBkColor(c.dc, RGB(0, 0, 255));
    // With no characters to draw, ETO_OPAQUE still fills the rectangle with the background colour.
    EXPECT_TRUE(ExtTextOutA(c.dc, 10, 30, ETO_OPAQUE | ETO_CLIPPED, &opaque, "", 0, nullptr));
    EXPECT_EQ(c.Count(opaque, RGB(0, 0, 255)), 50 * 20);
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, 5, 0, nullptr);
    SetBkMode(c.dc, TRANSPARENT);
    // Under TA_UPDATECP the text starts at the current position and the coordinates given are
    // ignored. Three characters move x from 5 to 5 + 3 * 8 = 29.
    TextOutA(c.dc, 0, 0, "abc", 3);
    POINT p{};
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 29);
    SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE);
    EXPECT_EQ(GetTextAlign(c.dc), TA_RIGHT | TA_BASELINE);
    // These advances replace the font's own width of 8, so the two characters take 40 and not 16.
    const INT widths[] = {20, 20};
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 255, 0));
    ExtTextOutA(c.dc, 100, 20, 0, nullptr, "xy", 2, widths);
    EXPECT_EQ(c.Count(RECT{0, 0, 200, 30}, RGB(0, 255, 0)) > 0, true);
    EXPECT_EQ(c.At(60, 10), RGB(0, 255, 0));  // the box runs from 100 - 40 to 100
    EXPECT_EQ(c.At(59, 10), kWhite);
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

}  // namespace

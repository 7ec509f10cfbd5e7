// A scene drawn through the graphics library into a headless window (lines, rectangles,
// fills, text, a clipped region, a zoomed mapping, inversion) matches its reference PNG
// with the fixed-metric text backend; inverting twice gives the pixels back.
#include "platform/display/display.h"
#include "platform/gfx/gfx.h"
#include "testsupport/scene/displaytest.h"

#include <gtest/gtest.h>

namespace {

// Kept outside the fixture because SceneProc is a plain callback with no pointer to the test.
// SetUp fills it before the window is shown.
struct Scene {
    WSMHANDLE styles = 0;
    WGLHCTX ctx = 0;
};
Scene scene;

// Copies the values to add the WSM_END entry that ends the list. The id goes in as WSM_PLAIN and
// comes back as the style with these values set.
WSMID Style(std::initializer_list<WSMELEMVALUE> values)
{
    std::vector<WSMELEMVALUE> list(values);
    list.push_back({WSM_END, 0});
    WSMID id = WSM_PLAIN;
    WSMElemSetMulti(scene.styles, &id, list.data(), 1);
    return id;
}

void Draw(WGLHCTX ctx)
{
    // The style value carries the address of the name as a number. A static array keeps that
    // address valid after Draw returns.
    static const char face[] = "DejaVu Sans";
    const intptr_t f = reinterpret_cast<intptr_t>(face);
    WGLRECT all{0, 0, 320, 240};
    WGLRect(ctx, &all, WGL_FILL, WGL_STYLE_BACKGROUND);

    // Grid lines over the top half.
    WSMID grid = Style({{kWsmLineColor, 95}});
    WGLSetStyle(ctx, grid);
    int32_t xs[9], ys[7];
    // Both edges are included: nine lines from 0 to 8 * 40 = 320, and seven from 0 to 6 * 20 =
    // 120.
    for (int i = 0; i < 9; ++i) xs[i] = i * 40;
    for (int i = 0; i < 7; ++i) ys[i] = i * 20;
    WGLRECT top{0, 0, 320, 120};
    WGLGridLines(ctx, &top, xs, 9, ys, 7);

    // Lines, a hatched rectangle, a filled triangle.
    WGLLine(ctx, 10, 230, 150, 150, WGL_EDGE, Style({{kWsmLineColor, 152}, {kWsmLineWidth, 3}}));
    WGLRECT hatched{170, 10, 230, 60};
    WGLRect(ctx, &hatched, WGL_EDGE | WGL_FILL,
            Style({{kWsmFillPattern, 8}, {kWsmFillColor, 132}, {kWsmFillBack, 0}, {kWsmLineColor, 239}}));
    // The list has a variable length, so its size is computed for three points. The caller owns
    // the memory and frees it after the polygon is drawn.
    WGLPOINTLIST* tri = static_cast<WGLPOINTLIST*>(std::malloc(WGLPointListSize(3)));
    tri->count = 3;
    tri->points[0] = {250, 60};
    tri->points[1] = {280, 10};
    tri->points[2] = {310, 60};
    WGLFastPolygon(ctx, tri, WGL_EDGE | WGL_FILL, Style({{kWsmFillColor, 129}, {kWsmLineColor, 174}}));
    std::free(tri);

    // Border lines: a thick one with full joins and a double one.
    WGLSetStyle(ctx, WSM_PLAIN);
    // The setters change the current style, which WGL_STYLE_CURRENT then draws with. Starting from
    // WSM_PLAIN drops what the grid style left, and the width returns to 1 before the double line.
    WGLSetEdgeFGColor(ctx, 170);
    WGLSetEdgeWidth(ctx, 3);
    WGLBorderLine(ctx, 10, 215, 150, 215, 8, WGL_STYLE_CURRENT,
                  WGL_BORDER_HORIZONTAL | WGL_BORDER_START_FULL | WGL_BORDER_END_FULL);
    WGLSetEdgeWidth(ctx, 1);
    // The double line takes two calls with the same end points, one for its first line and one for
    // its second.
    WGLBorderLine(ctx, 160, 130, 160, 230, 8, WGL_STYLE_CURRENT,
                  WGL_BORDER_VERTICAL | WGL_BORDER_DOUBLE_FIRST);
    WGLBorderLine(ctx, 160, 130, 160, 230, 8, WGL_STYLE_CURRENT,
                  WGL_BORDER_VERTICAL | WGL_BORDER_DOUBLE_SECOND);

    // Text: centred in a framed zone, and at a point.
    WSMID centred =
        Style({{kWsmFace, f}, {kWsmPoints, 10}, {kWsmTextColor, 239}, {kWsmAlign, 3}, {kWsmVAlign, 2}});
    WGLRECT zone{170, 70, 310, 100};
    WGLRect(ctx, &zone, WGL_EDGE | WGL_HAIRLINE, WGL_STYLE_OUTLINE_DARK);
    WGLTextZone(ctx, "Zone text", -1, &zone, 0, 0, 4, centred);
    WGLTextAt(ctx, 20, 125, "Hello, WGL", -1, 0x01,
              Style({{kWsmFace, f}, {kWsmPoints, 10}, {kWsmTextColor, 170}}));

    // A ring: a big fill clipped to a rectangle less an inner one.
    WGLRECT outer{170, 110, 310, 170}, inner{200, 125, 280, 155};
    WGLHRGN ring = WGLCreateRgn(ctx, &outer), hole = WGLCreateRgn(ctx, &inner);
    // The result replaces ring. What remains is a band 30 pixels wide at the left and right and 15
    // high at the top and bottom, so the fill of the whole window shows there alone.
    WGLCombineRgn(ring, ring, hole, 4);
    WGLSetClipRgn(ctx, ring);
    WGLRect(ctx, &all, WGL_FILL, Style({{kWsmFillColor, 98}}));
    // The clip is lifted before the regions are destroyed, so the context is not left with a
    // destroyed region. Otherwise the later drawing would also stay clipped to the ring.
    WGLSetClipRgn(ctx, 0);
    WGLDestroyRgn(ring);
    WGLDestroyRgn(hole);

    // A zoomed mapping: twice the size, moved.
    WGLSetGlobalScale(ctx, 0x20000, 0x20000, nullptr, nullptr, 1);
    WGLSetGlobalOffset(ctx, 170, 180);
    WGLRECT small{0, 0, 20, 10};
    WGLRect(ctx, &small, WGL_EDGE | WGL_FILL, Style({{kWsmFillColor, 50}, {kWsmLineColor, 239}}));
    WGLTextAt(ctx, 24, 0, "x2", -1, 0x01, centred);
    WGLSetGlobalScale(ctx, 0x10000, 0x10000, nullptr, nullptr, 1);
    WGLSetGlobalOffset(ctx, 0, 0);

    // A chiselled face and an inverted band.
    WGLRECT button{80, 140, 150, 165};
    WGLChiselRect(ctx, &button, 0x100, WGL_STYLE_OUTLINE_DARK, 0x1001, 0x1000, WGL_STYLE_FACE);
    WGLRECT band{10, 100, 60, 118};
    WGLSetStyle(ctx, WSM_PLAIN);
    WGLRect(ctx, &band, WGL_FILL | WGL_INVERT | 0x08, WGL_STYLE_CURRENT);
}

LRESULT SceneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // The paint DC is valid only between BeginPaint and EndPaint. The context borrows it for the
    // render and gives it up before EndPaint.
    WGLSetNativeContext(scene.ctx, dc);
    WGLBeginRender(scene.ctx);
    Draw(scene.ctx);
    WGLEndRender(scene.ctx);
    WGLSetNativeContext(scene.ctx, 0);
    EndPaint(hwnd, &ps);
    return 0;
}

class WglScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        W32SetTextBackend(W32TextBackend::FixedMetric);
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
        WNDCLASSA wc{};
        wc.lpfnWndProc = SceneProc;
        wc.lpszClassName = "VynWglScene";
        RegisterClassA(&wc);
        scene.styles = WSMInit(1);
        window = CreateWindowExA(0, "VynWglScene", "wgl", WS_OVERLAPPED, 0, 0, 320, 240, 0, 0, 0, nullptr);
        WGLDEVICEDESC desc{window, 0, 0, 0};
        scene.ctx = WGLCreateContext(WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, &desc, 0), 0, 0);
        WGLSetStyleMgr(scene.ctx, scene.styles);
        // Showing comes last because painting runs SceneProc, which needs the context and its
        // style manager. The window itself has to exist earlier, since its handle goes into the
        // device description.
        ShowWindow(window, SW_SHOW);
    }
    void TearDown() override
    {
        // The window goes first so that no paint can reach a destroyed context, and the context
        // goes before the style manager it uses. The class can be unregistered once its window is
        // gone.
        DestroyWindow(window);
        WGLDestroyContext(scene.ctx);
        WSMTerm(scene.styles);
        UnregisterClassA("VynWglScene", 0);
        DisplayStop();
        W32SetTextBackend(W32TextBackend::Pango);
    }
    std::vector<uint32_t> Capture()
    {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        // EXPECT rather than ASSERT, since a googletest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(DisplayCapture(window, &pixels, &w, &h));
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 240);
        return pixels;
    }
    HWND window = 0;
};

TEST_F(WglScene, MatchesTheReference)
{
    std::vector<uint32_t> pixels = Capture();
    EXPECT_EQ(CompareWithReference(pixels, 320, 240, "wglscene"), "");
}

TEST_F(WglScene, InvertingTwiceGivesThePixelsBack)
{
    std::vector<uint32_t> before = Capture();
    // Outside painting the context draws through the window's own DC.
    WGLRECT r{5, 5, 200, 100};
    WGLRect(scene.ctx, &r, WGL_FILL | WGL_INVERT, WGL_STYLE_CURRENT);
    std::vector<uint32_t> once = Capture();
    // Pixels are stored by rows, so (x, y) is at y * 320 + x. Point (10, 10) lies inside the
    // rectangle and has its three colour bytes flipped; (250, 150) lies outside and must not
    // change.
    EXPECT_EQ(once[10 * 320 + 10], before[10 * 320 + 10] ^ 0xFFFFFF);
    EXPECT_EQ(once[150 * 320 + 250], before[150 * 320 + 250]);
    WGLRect(scene.ctx, &r, WGL_FILL | WGL_INVERT, WGL_STYLE_CURRENT);
    // The line and the frame are each drawn twice with the same arguments, so each pair must
    // cancel out. Comparing the whole picture at the end catches a single pixel left behind.
    WGLLine(scene.ctx, 0, 50, 320, 60, 0x1088, WGL_STYLE_CURRENT);
    WGLLine(scene.ctx, 0, 50, 320, 60, 0x1088, WGL_STYLE_CURRENT);
    WGLRECT frame{30, 30, 250, 200};
    for (int i = 0; i < 2; ++i) WGLRect(scene.ctx, &frame, 0x1C00, WGL_STYLE_CURRENT);  // a tracking frame
    EXPECT_EQ(Capture(), before);
}

TEST_F(WglScene, OffScreenRenderingShowsTheFrameAtTheEnd)
{
    std::vector<uint32_t> before = Capture();
    HDC dc = GetDC(window);
    WGLSetNativeContext(scene.ctx, dc);
    // Off-screen rendering is switched on before the render begins and off after it ends. The
    // context also lets go of the DC before ReleaseDC, after which the DC must not be used.
    WGLSetOSR(scene.ctx, 1);
    WGLBeginRender(scene.ctx);
    WGLRECT r{0, 0, 320, 240};
    WGLRect(scene.ctx, &r, WGL_FILL, WGL_STYLE_DARK_FILL);
    EXPECT_EQ(Capture(), before);  // nothing shows while the frame is drawn
    WGLEndRender(scene.ctx);
    std::vector<uint32_t> after = Capture();
    EXPECT_EQ(after[120 * 320 + 160], 0x808080u);
    WGLSetOSR(scene.ctx, 0);
    WGLSetNativeContext(scene.ctx, 0);
    ReleaseDC(window, dc);
}

}  // namespace

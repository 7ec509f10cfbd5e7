// Zoom scales on screen and paper contexts with the fixed-metric text backend: the
// horizontal scale in graphic units against 120, the vertical one against the height of "0".
#include "framework/windows/tkwzoom.h"
#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

namespace {

class Zoom : public ::testing::Test {
protected:
    void SetUp() override { W32SetTextBackend(W32TextBackend::FixedMetric); }
    void TearDown() override { W32SetTextBackend(W32TextBackend::Pango); }
    static WGLHCTX Context(uint32_t type)
    {
        return WGLCreateContext(WGLCreateDC(nullptr, 0, type, 0, nullptr, 0), 0, 0);
    }
};

struct ZoomCase {
    uint32_t type;
    int32_t zoom;
    double x;
    double y;
};

TEST_F(Zoom, ScalesOfTheTable)
{
    // At 96 dots an inch 144 graphic units are 10 pixels and 120 are 8; "0" is 16 high.
    // Screens: y = ((16 z + 64) / 87) / 16; paper (type 258): y = z / 91.
    const ZoomCase cases[] = {
        {WGL_DEV_SCREEN, 100, 1.25, 1.1875},         {WGL_DEV_SCREEN, 50, 0.625, 0.5625},
        {WGL_DEV_SCREEN, 200, 2.375, 2.3125},        {WGL_DEV_PRINTWINDOW, 100, 1.25, 100 / 91.0},
        {WGL_DEV_PRINTWINDOW, 75, 0.875, 75 / 91.0},
    };
    for (const ZoomCase& c : cases) {
        WGLHCTX ctx = Context(c.type);
        ASSERT_NE(ctx, 0u);
        double x = 0, y = 0;
        CEMeasureScales(ctx, c.zoom, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.type << " " << c.zoom;
        EXPECT_DOUBLE_EQ(y, c.y) << c.type << " " << c.zoom;
        WGLDestroyContext(ctx);
    }
}

}  // namespace

// Mapping of contexts: graphic units to logical units and back in whole numbers for the
// standard units, the zoom mode, map modes, global scale and offset, and rectangles.
#include "platform/gfx/gfx.h"

#include <gtest/gtest.h>

namespace {

// Checks how a context converts lengths, points and rectangles between graphic, logical and device
// units, against values worked out by hand for 96 pixels to the inch, where 15 graphic units make
// one pixel. Each Screen test runs on a screen context of its own, made in SetUp and destroyed in
// TearDown. Scale, offset, zoom mode and map mode stay set on that context, so later checks in a
// test depend on the calls before them. The rectangle test works on plain values and needs no
// context.
class Screen : public ::testing::Test {
protected:
    void SetUp() override
    {
        dc = WGLCreateDC(nullptr, 0, WGL_DEV_SCREEN, 0, nullptr, 0);
        ctx = WGLCreateContext(dc, 0, 0);
    }
    void TearDown() override { WGLDestroyContext(ctx); }
    WGLHDC dc = 0;
    WGLHCTX ctx = 0;
};

// With the zoom mode on, logical is gru / 15 x scale / 0x10000 as a whole number: 120 at 0x18000
// is 8 x 1.5 = 12.
struct GruCase {
    int32_t gru;
    int32_t scale;  // 16.16, with the zoom mode on
    int32_t logical;
};

TEST_F(Screen, StandardUnitsMapToWholeLogicalUnitsBothWays)
{
    // 96 pixels to the inch: 120 graphic units (a standard character) are 8 pixels.
    const GruCase cases[] = {{120, 0x10000, 8},  {240, 0x10000, 16},  {1440, 0x10000, 96},
                             {170, 0x10000, 11}, {120, 0x20000, 16},  {120, 0x18000, 12},
                             {1440, 0x8000, 48}, {-120, 0x10000, -8}, {0, 0x10000, 0}};
    WGLSetZoomMode(ctx, 1);
    for (const GruCase& c : cases) {
        WGLSetGlobalScale(ctx, c.scale, c.scale, nullptr, nullptr, 1);
        EXPECT_EQ(WGLMapGRULogRel(ctx, c.gru, 5), c.logical) << c.gru << " at " << c.scale;
        EXPECT_EQ(WGLMapGRULogRel(ctx, c.gru, 9), c.logical) << c.gru << " at " << c.scale;
        // Lengths that are not whole pixels cannot come back: 170 maps to 11, and 11 x 15 is 165.
        if (c.gru % 120 == 0) {
            EXPECT_EQ(WGLMapGRULogRel(ctx, c.logical, 6), c.gru) << c.logical;
            EXPECT_EQ(WGLMapGRULogRel(ctx, c.logical, 10), c.gru) << c.logical;
        }
    }
    // Mode 9 then 10 snaps a size to whole device pixels: 17 graphic units are one pixel.
    WGLSetGlobalScale(ctx, 0x10000, 0x10000, nullptr, nullptr, 1);
    // 17 / 15 is 1.13, which the inner call makes 1, and the outer call turns that pixel into 15
    // graphic units.
    EXPECT_EQ(WGLMapGRULogRel(ctx, WGLMapGRULogRel(ctx, 17, 9), 10), 15);
}

TEST_F(Screen, WithoutTheZoomModeTheScaleZoomsTheMapping)
{
    int32_t x = 0, y = 0;
    WGLSetGlobalScale(ctx, 0x20000, 0x18000, &x, &y, 1);
    EXPECT_EQ(x, 0x20000);
    EXPECT_EQ(y, 0x18000);
    EXPECT_EQ(WGLMapGRULogRel(ctx, 120, 5), 8);  // 16 device pixels: the logical units are zoomed
    EXPECT_EQ(WGLMapGRULogRel(ctx, 120, 9), 8);
    // The offset is added after scaling: x is 10 x 2 + 5 = 25 and y is 10 x 1.5 + 7 = 22. It stays
    // set for the rectangle below.
    WGLSetGlobalOffset(ctx, 5, 7);
    WGLPOINT p{10, 10};
    WGLMapPoint(ctx, &p, WGL_MAP_TO_DEVICE);
    EXPECT_EQ(p.x, 25);
    EXPECT_EQ(p.y, 22);
    WGLMapPoint(ctx, &p, WGL_MAP_TO_LOGICAL);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    WGLPOINT w{20, 15};  // window pixels leave out the offset
    WGLMapPoint(ctx, &w, WGL_MAP_WINDOW_TO_LOGICAL);
    EXPECT_EQ(w.x, 10);
    EXPECT_EQ(w.y, 10);
    // A size has no position, so the offset must stay out of it: 100 / 2 = 50 and 90 / 1.5 = 60.
    WGLPOINT size{100, 90};
    WGLMapRelPoint(ctx, &size, 1, 1);
    EXPECT_EQ(size.x, 50);
    EXPECT_EQ(size.y, 60);
    // Corners are positions and do take the offset: x2 is 4 x 2 + 5 and y2 is 4 x 1.5 + 7, both
    // 13.
    WGLRECT r{0, 0, 4, 4};
    WGLMapRect(ctx, &r, WGL_MAP_TO_DEVICE);
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.x2, 13);
    EXPECT_EQ(r.y2, 13);
    // Extreme scales are held within 1/64..64.
    WGLSetGlobalScale(ctx, 1, 0x7FFFFFFF, &x, &y, 1);
    EXPECT_EQ(x, 0x10000 / 64);
    EXPECT_EQ(y, 0x10000 * 64);
}

TEST_F(Screen, MapModeOneCountsInGraphicUnitsAndMappingsKeepZeroExtents)
{
    ASSERT_EQ(WGLSetMapMode(ctx, 1), kWglOk);
    EXPECT_EQ(WGLMapGRULogRel(ctx, 120, 5), 120);
    WGLPOINT p{1440, 720};
    WGLMapPoint(ctx, &p, WGL_MAP_TO_DEVICE);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 48);
    WGLMAPPING m{};
    WGLGetMapping(ctx, &m, 0);
    WGLMAPPING moved = m;
    moved.logOrgX = 1440;
    // Zero extents mean no change, so only the origin moves and logical 1440 lands on device 0.
    moved.logExtX = moved.logExtY = 0;  // kept
    WGLMAPPING old{};
    WGLSetMapping(ctx, &moved, &old, 1);
    EXPECT_EQ(old.logOrgX, 0);
    WGLPOINT q{1440, 0};
    WGLMapPoint(ctx, &q, WGL_MAP_TO_DEVICE);
    EXPECT_EQ(q.x, 0);
    WGLGetMapping(ctx, &m, 0);
    EXPECT_EQ(m.logExtX, 1440);
    EXPECT_EQ(WGLSetMapMode(ctx, 7), kWglBadArgument);
}

TEST_F(Screen, PointsMapBetweenContextsOfDifferentResolutions)
{
    WGLDCDATADESC desc{};
    WGLHDCDATA data = WGLCreateDCData(&desc, 0x201);
    ASSERT_NE(data, 0u);
    WGLHDCDATA cell = 0;
    WGLReferenceDCData(&cell, data);
    // A context on the printer's device data: 300 pixels to the inch.
    WGLHDC pdc = WGLCreateDC(nullptr, 0, WGL_DEV_PRINTER, 0, nullptr, 0);
    WGLHCTX printer = WGLCreateContext(pdc, 0, 0);
    // The resolution comes from the device data's context, so one inch, 96 units on the screen,
    // becomes 300 here.
    WGLSetCurrentDC(printer, WGLDCDataGetNativeContext(data));
    WGLPOINT p{96, 48};
    WGLMapLogPt2LogPt(ctx, printer, &p);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 150);
    int32_t units[2];
    WGLGetDCUnits(printer, units);
    EXPECT_EQ(units[0], 300);
    WGLDestroyContext(printer);
    // Storing 0 gives up the cell's reference, after which the data answers no context.
    WGLReferenceDCData(&cell, 0);
    EXPECT_EQ(WGLDCDataGetNativeContext(data), 0u);
}

TEST(Rects, IntersectUnionInflateAndBoxes)
{
    WGLRECT a{0, 0, 10, 10}, b{5, 5, 20, 8}, out{};
    EXPECT_EQ(WGLIntersectRect(&out, &a, &b), 1u);
    EXPECT_EQ(out.x1, 5);
    EXPECT_EQ(out.y2, 8);
    WGLRECT far{30, 30, 40, 40};
    EXPECT_EQ(WGLIntersectRect(&out, &a, &far), 0u);
    EXPECT_EQ(out.x2, 0);
    WGLRECT empty{3, 3, 3, 9};
    WGLUnionRect(&out, &a, &empty);
    EXPECT_EQ(out.x2, 10);
    WGLUnionRect(&out, &a, &far);
    EXPECT_EQ(out.x2, 40);
    // Negative amounts shrink the rectangle on both sides, from 0..10 to 2..8. The left edge
    // counts as inside and the right edge does not, so the width is 8 - 2 = 6.
    WGLInflateRect(&a, -2, -2);
    EXPECT_EQ(a.x1, 2);
    EXPECT_EQ(a.x2, 8);
    EXPECT_EQ(WGLPtInRect(&a, 2, 2), 1u);
    EXPECT_EQ(WGLPtInRect(&a, 8, 2), 0u);
    WGLBBOX box{};
    WGLRectToBBox(&a, &box);
    EXPECT_EQ(box.width, 6);
    WGLRECT back{};
    WGLBBoxToRect(&box, &back);
    EXPECT_EQ(back.x2, 8);
}

}  // namespace

// A line with an arrowhead, a polygon, an ellipse and an arc painted into a memory context, one
// pixel ten drawing units, against their reference picture.
#include "draw/tests/draw_fixture.h"

#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/wsm.h"
#include "testsupport/png/views_png.h"

#include <gtest/gtest.h>

namespace {

// Paints four shapes into a memory context and checks the pixels, first against the stored picture
// and then at a few chosen points. Shape and Add put objects into the model, Paint renders the
// model and copies the pixels out, and the test reads them by pixel position. The picture is 240
// by 160 pixels at ten units each, so shapes must stay within 2400 by 1600 units to be seen whole.
constexpr int32_t kWidth = 240, kHeight = 160;

class ShapesPictureTest : public DrawModelTest {
protected:
    void SetUp() override
    {
        DrawModelTest::SetUp();
        const WGLDEVSIZE size{kWidth, kHeight, 1};
        ctx_ = WGLCreateContext(WGLCreateDC(&size, 0, WGL_DEV_MEMORY, 0, nullptr, 2), 0, 2);
        // A fatal failure here ends SetUp, and googletest then skips the test body, so nothing is
        // painted without a context.
        ASSERT_NE(ctx_, 0u);
        WGLSetStyleMgr(ctx_, model_->StyleManager());
        // Ten drawing units map to one pixel both ways: the line's end at (1000, 300) falls on
        // pixel (100, 30).
        WGLMAPPING m{0, 0, 10, 10, 0, 0, 1, 1};
        WGLSetMapping(ctx_, &m, nullptr, 1);
    }
    void TearDown() override
    {
        // The context was given the model's style manager, so it goes before the base class's
        // teardown.
        WGLDestroyContext(ctx_);
        DrawModelTest::TearDown();
    }
    template <typename T>
    T* Add(T* o)
    {
        model_->AddObject(o, 0);
        return o;
    }
    DRcLineShape* Shape(TKClassId kind, std::initializer_list<WGLPOINT> points)
    {
        auto* o = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kind, 0, kDRStyleDefault, 0));
        for (WGLPOINT p : points) o->Append(p, false);
        return o;
    }
    ViewsPicture Paint()
    {
        WGLSetMemPixmapBits(ctx_, nullptr);
        WGLBeginRender(ctx_);
        DRModelPaint(model_, ctx_);
        WGLEndRender(ctx_);
        HDC native = WGLGetNativeContext(ctx_);
        ViewsPicture p;
        p.width = kWidth;
        p.height = kHeight;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const COLORREF c = GetPixel(native, x, y);
                // A COLORREF keeps red in its low byte; the picture wants red in the high one, so
                // pure red 0x0000FF becomes 0xFF0000. Pixels are pushed row by row, which the
                // index y * kWidth + x relies on.
                p.pixels.push_back(uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c));
            }
        return p;
    }

    WGLHCTX ctx_ = 0;
};

TEST_F(ShapesPictureTest, LineArrowPolygonEllipseAndArc)
{
    DRcLineShape* line = Shape(kDRLineKind, {{200, 300}, {1000, 300}});
    line->SetStyleProperty(kDRElemLineWidth, 1);
    line->SetStyleProperty(kDRElemArrowheads, kDRArrowLast);
    DRcLineShape* polygon = Shape(kDRPolygonKind, {{1300, 150}, {2200, 200}, {1700, 700}});
    polygon->SetStyleProperty(kDRElemFill, 1);
    polygon->SetStyleProperty(kWsmFillColor, 12);
    auto* ellipse = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({200, 800, 1000, 1400}, 0));
    ellipse->SetStyleProperty(kDRElemFill, 1);
    ellipse->SetStyleProperty(kWsmFillColor, 5);
    auto* arc = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({1300, 850, 2200, 1450}, 0));
    arc->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth);
    const ViewsPicture picture = Paint();
    EXPECT_EQ(ViewsCompareReference(picture, "shapes"), "");
    // The arrowhead's apex lies past the line's end; its base across the line.
    auto at = [&](int x, int y) { return picture.pixels[size_t(y) * kWidth + size_t(x)]; };
    const uint32_t paper = at(1, 1);
    // The line ends at pixel 100, so colour at 108 can only be the arrowhead, and paper at 115
    // bounds its reach.
    EXPECT_NE(at(108, 30), paper) << "the apex";
    EXPECT_NE(at(90, 25), paper) << "the base";
    EXPECT_EQ(at(115, 30), paper);
    // The ellipse covers pixels 20 to 100 by 80 to 140, which puts its centre at (60, 110).
    EXPECT_NE(at(60, 110), paper) << "inside the filled ellipse";
    EXPECT_EQ(at(140, 100), paper) << "outside the open arc";
}

}  // namespace

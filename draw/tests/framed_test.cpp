// Framed objects: the band's widths move the bounds around a fixed inner rectangle, the border
// values, labels; rectangles square and rounded; designer frames hit and selected only on
// their band.
#include "draw/draw.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"

#include <gtest/gtest.h>

namespace {

class FramedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
        model_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
        hit_ = DRGetHitTestContext(tool_, 0);
        WGLSetStyleMgr(hit_, model_->StyleManager());
    }
    void TearDown() override
    {
        delete model_;
        delete tool_;
        TKUndoTerminate();
    }
    DRcRectangle* Rectangle(DRRect r, bool rounded)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, rounded, 0);
        o->SetJournaling(false);
        model_->AddObject(o, 0);
        return o;
    }
    // Whether the object draws a pixel within two of the point (a drawing unit is a pixel here).
    bool Painted(DRcDrawObject* o, WGLPOINT p)
    {
        WGLMAPPING m{};
        WGLGetMapping(hit_, &m, 0);
        m.logOrgX = p.x - 3;
        m.logOrgY = p.y - 3;
        WGLSetMapping(hit_, &m, nullptr, 2);
        WGLSetMemPixmapBits(hit_, nullptr);
        WGLBeginRender(hit_);
        o->Draw(hit_);
        WGLEndRender(hit_);
        return WGLHitTest(hit_) <= 2;
    }

    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    WGLHCTX hit_ = 0;
};

bool Same(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(FramedTest, TheBorderMovesTheBoundsAroundTheInnerRectangle)
{
    DRcRectangle* r = Rectangle({0, 0, 100, 100}, false);
    EXPECT_EQ(r->Value(kDRValueFrameShown), 0);
    EXPECT_TRUE(Same(r->GetInnerRect(), r->bounds));
    r->SetValue(kDRValueFrameShown, 1, 0);
    EXPECT_EQ(r->Value(kDRValueFrameStyle), 1);
    EXPECT_EQ(r->Value(kDRValueFrameColour), 239);
    EXPECT_TRUE(Same(r->bounds, {0, 0, 145, 145}));
    EXPECT_TRUE(Same(r->GetInnerRect(), {0, 0, 100, 100}));
    DRRect band{};
    EXPECT_FALSE(r->GetBand(0, &band)) << "style 1 has no top band";
    ASSERT_TRUE(r->GetBand(3, &band));
    EXPECT_TRUE(Same(band, {100, 0, 145, 100}));
    r->SetValue(kDRValueFrameStyle, 3, 0);
    EXPECT_TRUE(Same(r->bounds, {-135, -135, 280, 280}));
    r->SetValue(kDRValueFrameStyle, 0, 0);
    EXPECT_TRUE(Same(r->GetInnerRect(), r->bounds));
    r->SetValue(kDRValueFrameStyle, 3, 0);
    r->SetValue(kDRValueFrameShown, 0, 0);
    EXPECT_TRUE(Same(r->bounds, {0, 0, 100, 100})) << "hidden again, the bounds are the inner rectangle";
    TKQuietSection quiet;
    EXPECT_EQ(TKCatch([&] { r->SetValue(kDRValueFrameStyle, 17, 0); }).code, kTKErrOutOfBounds)
        << "a style without a painter";
}

TEST_F(FramedTest, ACellsRectangleWithInsetsKeepsItAsTheInnerOne)
{
    const DRFrameInsets widths{10, 20, 30, 40};
    DRcFramedObject framed(kDRVersionFrameKind, {100, 100, 200, 200}, &widths, kDRStyleDefault,
                           kTKModeNotNew);
    EXPECT_TRUE(Same(framed.GetInnerRect(), {100, 100, 200, 200}));
    EXPECT_TRUE(Same(framed.bounds, {80, 90, 240, 230}));
    framed.SetLabel("");
    EXPECT_EQ(framed.GetLabel(), nullptr) << "an empty label stores none";
    framed.SetLabel("Totals");
    EXPECT_STREQ(framed.GetLabel(), "Totals");
    DRcDrawObject* copy = framed.Clone();
    EXPECT_STREQ(static_cast<DRcFramedObject*>(copy)->GetLabel(), "Totals");
    delete copy;
}

TEST_F(FramedTest, RoundedCornersAreAnEighthOfTheShorterSide)
{
    struct {
        DRRect r;
        int32_t corner;
    } cases[] = {{{0, 0, 800, 160}, 20}, {{0, 0, 7, 7}, 0}, {{100, 100, 900, 900}, 100}};
    for (const auto& c : cases) {
        WGLPOINT p[kDRRoundedPoints];
        DRRoundedOutline(c.r, p);
        const int32_t g = c.corner;
        EXPECT_EQ(p[0].x, c.r.left) << g;
        EXPECT_NEAR(p[0].y, c.r.top + g, 1) << g;
        EXPECT_EQ(p[24].x, c.r.left + g) << g;
        EXPECT_EQ(p[24].y, c.r.top) << g;
        EXPECT_EQ(p[25].x, c.r.right - g) << "the top side runs on to the second corner, " << g;
        EXPECT_EQ(p[49].x, c.r.right) << g;
        EXPECT_EQ(p[74].y, c.r.bottom) << g;
        EXPECT_EQ(p[99].x, c.r.left) << g;
        EXPECT_NEAR(p[99].y, c.r.bottom - g, 1) << g;
    }
}

TEST_F(FramedTest, ARoundedRectangleLeavesItsCornersAndTurnsSquareWithABorder)
{
    DRcRectangle* r = Rectangle({1000, 1000, 1800, 1160}, true);
    EXPECT_TRUE(Painted(r, {1400, 1000})) << "its top edge";
    EXPECT_FALSE(Painted(r, {1000, 1000})) << "the corner is cut";
    r->SetValue(kDRValueFrameShown, 1, 0);
    EXPECT_EQ(r->rounded, 0);
    EXPECT_TRUE(r->flags & kDRFlagHitsInside);
    EXPECT_TRUE(Painted(r, {1000, 1000})) << "square again";
    EXPECT_TRUE(Painted(r, {1820, 1100})) << "with the style-1 shadow";
}

TEST_F(FramedTest, ADesignerFrameIsHitAndSelectedOnlyOnItsBand)
{
    DRcDrawObject* frame = DRNewDesignerFrame({1000, 1000, 3000, 2000});
    model_->AddObject(frame, 0);
    EXPECT_TRUE(Same(static_cast<DRcFramedObject*>(frame)->GetInnerRect(), {1000, 1000, 3000, 2000}));
    EXPECT_TRUE(Same(frame->bounds, {1000, 1000, 3045, 2045}));
    uint16_t distance = 99;
    EXPECT_EQ(frame->HitTest({2000, 1500}, &distance, hit_, hit_), nullptr) << "the cells inside";
    EXPECT_EQ(frame->HitTest({3020, 1500}, &distance, hit_, hit_), frame) << "its band";
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(frame->HitTest({3100, 1500}, &distance, hit_, hit_), frame) << "within three points";
    EXPECT_EQ(frame->HitTest({3200, 1500}, &distance, hit_, hit_), nullptr);
    EXPECT_FALSE(frame->InRect(hit_, {1500, 1200, 2500, 1800}, true, true)) << "a band inside the cells";
    EXPECT_TRUE(frame->InRect(hit_, {900, 1200, 2500, 1800}, true, true)) << "one crossing the band";
    model_->SetDisplayFlags(4, false);
    EXPECT_EQ(frame->HitTest({3020, 1500}, &distance, hit_, hit_), nullptr) << "designer frames hidden";
}

}  // namespace

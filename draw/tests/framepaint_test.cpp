// Designer frames painted in their border styles: the band outside the cells' rectangle is
// drawn, the cells inside it never; the widths of each style.
#include "draw/draw.h"
#include "draw/drframepaint.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxdraw.h"
#include "platform/gfx/gfxmapping.h"

#include <gtest/gtest.h>

namespace {

class FramePaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
        model_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
        hit_ = DRGetHitTestContext(tool_, 0);
        WGLSetStyleMgr(hit_, model_->StyleManager());
        frame_ = DRNewDesignerFrame(kInner);
        model_->AddObject(frame_, 0);
    }
    void TearDown() override
    {
        delete model_;
        delete tool_;
        TKUndoTerminate();
    }
    // The distance in pixels from the point to the nearest pixel the frame draws (one drawing
    // unit is one pixel here).
    uint32_t Distance(WGLPOINT p)
    {
        WGLMAPPING m{};
        WGLGetMapping(hit_, &m, 0);
        m.logOrgX = p.x - 3;
        m.logOrgY = p.y - 3;
        WGLSetMapping(hit_, &m, nullptr, 2);
        WGLSetMemPixmapBits(hit_, nullptr);
        WGLBeginRender(hit_);
        frame_->Draw(hit_);
        WGLEndRender(hit_);
        return WGLHitTest(hit_);
    }
    bool Painted(WGLPOINT p) { return Distance(p) <= 2; }

    static constexpr DRRect kInner{1000, 1000, 3000, 2000};
    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    WGLHCTX hit_ = 0;
    DRcDrawObject* frame_ = nullptr;
};

TEST(FrameStyles, EachStyleGivesTheBandItsWidths)
{
    struct {
        int32_t style;
        DRFrameInsets want;
    } cases[] = {
        {0, {0, 0, 0, 0}},          {1, {0, 0, 45, 45}},       {2, {1, 1, 45, 45}},
        {3, {135, 135, 180, 180}},  {4, {180, 180, 225, 225}}, {12, {90, 90, 135, 135}},
        {16, {135, 135, 135, 135}}, {17, {0, 0, 45, 45}},  // painted as style 1
    };
    for (const auto& c : cases) {
        const DRFrameInsets got = DRFrameStyleInsets(c.style);
        EXPECT_EQ(got.top, c.want.top) << c.style;
        EXPECT_EQ(got.left, c.want.left) << c.style;
        EXPECT_EQ(got.bottom, c.want.bottom) << c.style;
        EXPECT_EQ(got.right, c.want.right) << c.style;
    }
    const WGLRECT outer = DRFrameOuter({10, 20, 30, 40}, 3);
    EXPECT_EQ(outer.x1, 10 - 135);
    EXPECT_EQ(outer.y1, 20 - 135);
    EXPECT_EQ(outer.x2, 30 + 180);
    EXPECT_EQ(outer.y2, 40 + 180);
}

TEST_F(FramePaintTest, TheShadowStyleDrawsOnlyBelowAndRightOfTheCells)
{
    EXPECT_EQ(frame_->Value(kDRValueFrameStyle), 1);
    EXPECT_TRUE(Painted({3020, 1500})) << "the shadow's right side";
    EXPECT_TRUE(Painted({2000, 2020})) << "its bottom";
    EXPECT_FALSE(Painted({980, 1500})) << "style 1 has no left band";
    EXPECT_FALSE(Painted({2000, 1500})) << "the cells inside stay clear";
    frame_->SetValue(kDRValueFrameStyle, 0, 0);
    EXPECT_FALSE(Painted({3020, 1500})) << "style 0 draws nothing";
}

TEST_F(FramePaintTest, EveryStyleDrawsItsBandAndLeavesTheCellsClear)
{
    for (int32_t style = 1; style <= kDRFrameStyleCount; ++style) {
        frame_->SetValue(kDRValueFrameStyle, style, 0);
        const WGLRECT outer = DRFrameOuter({kInner.left, kInner.top, kInner.right, kInner.bottom}, style);
        EXPECT_TRUE(Painted({2000, outer.y2}) || Painted({2000, outer.y2 - 22})) << style;
        EXPECT_FALSE(Painted({2000, 1500})) << style;
        EXPECT_FALSE(Painted({2000, outer.y2 + 40})) << "nothing beyond the band, style " << style;
    }
}

TEST_F(FramePaintTest, AWideBandIsDrawnOnEverySideItHas)
{
    frame_->SetValue(kDRValueFrameStyle, 3, 0);  // 135, 135, 180, 180
    EXPECT_TRUE(Painted({1000 - 60, 1500})) << "left";
    EXPECT_TRUE(Painted({2000, 1000 - 60})) << "top";
    EXPECT_FALSE(Painted({1000 - 200, 1500})) << "beyond the left band";
    model_->SetDisplayFlags(4, false);
    EXPECT_FALSE(Painted({1000 - 60, 1500})) << "designer frames hidden by their display class";
}

}  // namespace

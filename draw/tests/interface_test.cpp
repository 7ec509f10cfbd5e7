// The drawing interface's operations: insertions from an argument vector with the proxy
// written after the inputs, a small text block taking its default size, a point outside the
// extent refused, selecting what lies wholly inside a rectangle, the text style of the top
// collection's text blocks, and clamping points into the extent.
#include "draw/draw.h"
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

namespace {

class DrawInterface : public DrawModelTest {
protected:
    void SetUp() override
    {
        DrawModelTest::SetUp();
        for (TKValue& v : args_) TKValueInitRecord(&v);
    }
    void TearDown() override
    {
        for (TKValue& v : args_) TKValueClear(&v);
        DrawModelTest::TearDown();
    }
    TKValue* Args(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        const int32_t values[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) TKValueSet(&args_[i], uint32_t(values[i]), kTKValLong);
        return args_;
    }
    template <typename Insert>
    uint32_t Try(Insert insert)
    {
        TKQuietSection quiet;
        return TKCatch(insert).code;
    }

    TKValue args_[5];
};

TEST_F(DrawInterface, AnInsertionWritesTheNewObjectsProxyAfterItsInputs)
{
    DRcDrawObject* box = DRInsertRectangle(model_, Args(100, 100, 400, 300));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, kDRRectangleKind);
    EXPECT_EQ(reinterpret_cast<TKcObject*>(args_[4].payload), static_cast<TKcObject*>(DRGetProxy(box)));
    EXPECT_EQ(box->GetBounds(true).right, 400);

    DRcDrawObject* text = DRInsertTextBlock(model_, Args(500, 500, 501, 501));
    const DRRect r = text->GetBounds(true);
    EXPECT_EQ(r.right - r.left, 2160) << "a click's text block takes its default size";
    EXPECT_EQ(r.bottom - r.top, 2160);

    model_->SetExtent({0, 0, 1000, 1000}, 0);
    EXPECT_EQ(Try([&] { DRInsertLine(model_, Args(10, 10, 5000, 10)); }), 0x803FC12Eu);
    EXPECT_EQ(model_->Count(), 2u);
}

TEST_F(DrawInterface, SelectingInARectangleTakesWhatLiesWhollyInsideAndMaySelectAlone)
{
    DRcDrawObject* inside = DRInsertEllipse(model_, Args(100, 100, 200, 200));
    DRcDrawObject* across = DRInsertEllipse(model_, Args(150, 150, 900, 900));
    DRcDrawObject* also = DRInsertRectangle(model_, Args(300, 100, 400, 200));
    DRcDrawObject* unselectable = DRInsertRectangle(model_, Args(450, 100, 480, 200));
    unselectable->flags &= ~kDRFlagSelectable;
    model_->selection.Select(across, false);
    DRSelectInRect(model_, Args(500, 500, 50, 50));  // corners in any order
    EXPECT_EQ(model_->selection.Count(), 2u) << "the earlier selection is replaced";
    EXPECT_TRUE(model_->selection.Contains(inside));
    EXPECT_TRUE(model_->selection.Contains(also));
}

TEST_F(DrawInterface, TheTopCollectionsTextBlocksTakeTheTextStyle)
{
    auto* first = static_cast<DRcTextObject*>(DRInsertTextBlock(model_, Args(0, 0, 500, 500)));
    DRInsertRectangle(model_, Args(0, 0, 500, 500));
    auto* second = static_cast<DRcTextObject*>(DRInsertTextBlock(model_, Args(600, 0, 1100, 500)));
    DRForEachTextBlock(model_, 7);
    EXPECT_EQ(first->BearingStyle(), 7);
    EXPECT_EQ(second->BearingStyle(), 7);
    SetTextStyle(first, 9);
    EXPECT_EQ(first->BearingStyle(), 9);
    first->SetLabel("Totals");
    EXPECT_STREQ(GetLabel(first), "Totals");
    EXPECT_EQ(GetLabel(model_->At(1)), nullptr) << "a rectangle's label is none";
}

TEST_F(DrawInterface, PointsAreClampedIntoTheExtent)
{
    model_->SetExtent({100, 200, 1000, 2000}, 0);
    const struct {
        WGLPOINT in, out;
    } rows[] = {
        {{50, 50}, {100, 200}},
        {{500, 500}, {500, 500}},
        {{5000, 5000}, {1000, 2000}},
        {{1000, 100}, {1000, 200}},
    };
    for (const auto& row : rows) {
        const WGLPOINT p = DRModelClampPoint(model_, row.in);
        EXPECT_EQ(p.x, row.out.x);
        EXPECT_EQ(p.y, row.out.y);
        EXPECT_EQ(row.in.x == row.out.x && row.in.y == row.out.y,
                  Try([&] { DRCheckPointInExtent(model_, row.in); }) == 0);
    }
}

}  // namespace

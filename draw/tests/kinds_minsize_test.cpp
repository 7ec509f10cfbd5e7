// Each framed kind, made by its kind and resized below its smallest size by a handle or by its
// far corner, snaps to that size: text objects and buttons 18 units a side, document frames 32,
// rectangles and pictures none of their own.
#include "draw/tests/draw_fixture.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    const char* name;
    TKClassId kind;
    int32_t least;  // the smallest width and height
};

const SizeCase kSizes[] = {
    {"rectangle", kDRRectangleKind, 0},
    {"picture", kDRPictureKind, 0},
    {"text object", kDRTextKind, 18},
    {"page text", kDRPageTextKind, 18},
    {"button", kDRButtonKind, 18},
    {"map frame", kDRMapKind, 32},
    {"chart frame", kDRChartKind, 32},
    {"embedded object frame", kDREmbedKind, 32},
    {"linked object frame", kDREmbedLinkKind, 32},
};

class KindsMinSizeTest : public DrawModelTest {
protected:
    // An object of the kind over (1000, 1000)-(2000, 1600), in the model.
    DRcDrawObject* Make(TKClassId kind)
    {
        DRcDrawObject* o = DRMakeObject(kind);
        if (!o) return nullptr;
        o->SetJournaling(false);
        model_->AddObject(o, 0);
        o->MoveTo(1000, 1000, 0);
        o->SetCorner(2000, 1600, 0);
        return o;
    }
};

TEST_F(KindsMinSizeTest, TheFarCornerPutInsideTheSmallestSizeSnapsToIt)
{
    for (const SizeCase& c : kSizes) {
        DRcDrawObject* o = Make(c.kind);
        ASSERT_NE(o, nullptr) << c.name;
        ASSERT_EQ(o->bounds.right - o->bounds.left, 1000) << c.name;
        o->SetCorner(1005, 1003, 0);
        EXPECT_EQ(o->bounds.left, 1000) << c.name;
        EXPECT_EQ(o->bounds.top, 1000) << c.name;
        EXPECT_EQ(o->bounds.right - o->bounds.left, std::max(5, c.least)) << c.name;
        EXPECT_EQ(o->bounds.bottom - o->bounds.top, std::max(3, c.least)) << c.name;
    }
}

TEST_F(KindsMinSizeTest, ALeftEdgeDraggedPastTheSmallestSizeStaysWhereItWasPut)
{
    for (const SizeCase& c : kSizes) {
        DRcDrawObject* o = Make(c.kind);
        ASSERT_NE(o, nullptr) << c.name;
        o->MoveHandle(6, {1998, 1300}, 0);  // the left edge's handle to 2 units short of the right
        EXPECT_EQ(o->bounds.left, 1998) << c.name;
        EXPECT_EQ(o->bounds.right, 1998 + std::max(2, c.least)) << c.name;
        EXPECT_EQ(o->bounds.bottom - o->bounds.top, 600) << c.name << ": the height is kept";
    }
}

}  // namespace

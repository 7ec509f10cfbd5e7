// Ellipses and arcs: their outlines from the bounds, the arc's quarter from the order of its
// corners, what is hit inside them, and their boxes once transformed.
#include "draw/tests/draw_fixture.h"

#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool Same(WGLPOINT a, WGLPOINT b) { return a.x == b.x && a.y == b.y; }
// Within the unit that truncating toward zero may take off.
bool Near(WGLPOINT a, WGLPOINT b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

TEST(EllipseOutline, FourMirroredQuartersClockwiseFromTheLeft)
{
    WGLPOINT p[kDREllipsePoints];
    DREllipseOutline({100, 50, 0, 0}, p);  // read normalised
    // Each point truncated toward zero: the left end of the first quarter lies just above the
    // centre line, and its mirrors just above and below it.
    struct {
        int index;
        WGLPOINT at;
    } cases[] = {{0, {0, 24}},    {24, {50, 0}},  {25, {50, 0}},  {49, {100, 24}},
                 {50, {100, 26}}, {74, {50, 50}}, {75, {50, 50}}, {99, {0, 26}}};
    for (const auto& c : cases)
        EXPECT_TRUE(Same(p[c.index], c.at)) << c.index << ": " << p[c.index].x << "," << p[c.index].y;
    for (const WGLPOINT& q : p) {
        EXPECT_GE(q.x, 0);
        EXPECT_LE(q.x, 100);
        EXPECT_GE(q.y, 0);
        EXPECT_LE(q.y, 50);
    }
    // No width: a vertical line of 100 points.
    DREllipseOutline({300, 0, 300, 1000}, p);
    int32_t top = 1000, bottom = 0;
    for (const WGLPOINT& q : p) {
        EXPECT_EQ(q.x, 300);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, 1000);
}

TEST(ArcOutline, TheQuarterRunsBetweenTheStoredCornersAroundX1Y2)
{
    struct {
        const char* what;
        DRRect bounds;
        WGLPOINT first, last, centre;
    } cases[] = {
        {"corners in order", {0, 0, 1000, 500}, {0, 0}, {1000, 500}, {0, 500}},
        {"second corner left of the first", {1000, 0, 0, 500}, {0, 500}, {1000, 0}, {1000, 500}},
        {"second corner above the first", {0, 500, 1000, 0}, {0, 500}, {1000, 0}, {0, 0}},
        {"both swapped", {1000, 500, 0, 0}, {0, 0}, {1000, 500}, {1000, 0}},
    };
    for (const auto& c : cases) {
        WGLPOINT p[kDRArcCurvePoints + 1];
        DRArcOutline(c.bounds, p);
        EXPECT_TRUE(Near(p[0], c.first)) << c.what << ": " << p[0].x << "," << p[0].y;
        const WGLPOINT last = p[kDRArcCurvePoints - 1];
        EXPECT_TRUE(Near(last, c.last)) << c.what << ": " << last.x << "," << last.y;
        EXPECT_TRUE(Same(p[kDRArcCurvePoints], c.centre)) << c.what;
        // Every curve point lies on the ellipse around the centre.
        const double rx = std::abs(c.bounds.right - c.bounds.left),
                     ry = std::abs(c.bounds.bottom - c.bounds.top);
        for (int i = 0; i < kDRArcCurvePoints; ++i) {
            const double dx = (p[i].x - c.centre.x) / rx, dy = (p[i].y - c.centre.y) / ry;
            EXPECT_NEAR(dx * dx + dy * dy, 1.0, 0.01) << c.what << " " << i;
        }
    }
}

class CurveTest : public DrawModelTest {
protected:
    template <typename T>
    T* Add(T* o)
    {
        model_->AddObject(o, 0);
        return o;
    }
};

TEST_F(CurveTest, AFilledEllipseIsHitInsideAnOutlineOnlyOnItsEdge)
{
    auto* e = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({0, 0, 1000, 500}, 0));
    EXPECT_FALSE(Hits(e, {500, 250})) << "not filled";
    EXPECT_TRUE(Hits(e, {0, 250}));
    EXPECT_FALSE(Hits(e, {40, 40})) << "the corner of its box lies outside it";
    e->SetStyleProperty(kDRElemFill, 1);
    ASSERT_TRUE(e->flags & kDRFlagFilled);
    uint16_t distance = 99;
    EXPECT_TRUE(Hits(e, {500, 250}, &distance));
    EXPECT_EQ(distance, 0);
    EXPECT_FALSE(Hits(e, {40, 40}));
}

TEST_F(CurveTest, TheOutlineFollowsTheBounds)
{
    auto* e = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({0, 0, 100, 50}, 0));
    const WGLPOINTLIST* outline = e->Outline();
    ASSERT_EQ(outline->count, kDREllipsePoints);
    EXPECT_TRUE(Same(outline->points[49], {100, 24}));
    e->MoveTo(1000, 0, 0);
    EXPECT_EQ(e->Outline(), outline) << "kept in the object";
    EXPECT_TRUE(Same(e->Outline()->points[49], {1100, 24}));
}

TEST_F(CurveTest, AFilledArcIsAPieWedgeThroughItsCentre)
{
    auto* a = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({0, 0, 1000, 500}, 0));
    const WGLPOINTLIST* wedge = a->Wedge();
    ASSERT_EQ(wedge->count, kDRArcCurvePoints + 1);
    EXPECT_TRUE(Same(wedge->points[kDRArcCurvePoints], {0, 500}));
    EXPECT_TRUE(Hits(a, {1000, 500}));
    EXPECT_FALSE(Hits(a, {100, 400})) << "an open curve";
    EXPECT_FALSE(Hits(a, {500, 500})) << "the wedge's sides are not drawn";
    a->SetStyleProperty(kDRElemFill, 1);
    EXPECT_TRUE(Hits(a, {100, 400}));
    EXPECT_TRUE(Hits(a, {500, 495}));
    EXPECT_FALSE(Hits(a, {960, 40})) << "outside the quarter";
}

TEST_F(CurveTest, DraggingAnArcsHandlePastTheOppositeEdgeDrawsTheOtherQuarter)
{
    auto* a = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({0, 0, 1000, 500}, 0));
    EXPECT_EQ(a->MoveHandle(2, {-1000, 250}, 0), 6u);
    EXPECT_EQ(a->bounds.right, -1000);
    const WGLPOINTLIST* w = a->Wedge();
    EXPECT_TRUE(Near(w->points[0], {-1000, 500}));
    EXPECT_TRUE(Near(w->points[kDRArcCurvePoints - 1], {0, 0}));
    EXPECT_TRUE(Same(w->points[kDRArcCurvePoints], {0, 500}));
    EXPECT_TRUE(Hits(a, {-1000, 500}));
    EXPECT_FALSE(Hits(a, {1000, 500}));
}

TEST_F(CurveTest, TurnedCurvesAreBoxedByTheirPointsNotTheirBoxesCorners)
{
    auto* e = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({0, 0, 1000, 500}, 0));
    e->Rotate(450);
    // The turned box of an ellipse 1000 by 500 at 45 degrees: about 790 each way, where the
    // box of its turned corners is 1060.
    const DRRect box = e->GetTransformedBounds(true);
    EXPECT_NEAR(box.right - box.left, 790, 10);
    EXPECT_NEAR(box.bottom - box.top, 790, 10);
    EXPECT_EQ(e->TransformRect(e->bounds, true).right - e->TransformRect(e->bounds, true).left, 1060);
    // A quarter turned by 90 degrees about its box's centre lies where its wedge went.
    auto* a = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({0, 0, 1000, 500}, 0));
    a->Rotate(900);
    const DRRect turned = a->GetTransformedBounds(true);
    EXPECT_NEAR(turned.right - turned.left, 500, 1);
    EXPECT_NEAR(turned.bottom - turned.top, 1000, 1);
    // A tracking copy answers its stored corners as they are.
    auto* flat = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({1000, 0, 0, 500}, 0));
    DRcDrawObject* ghost = flat->MakeGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetTransformedBounds(true).left, 1000);
    EXPECT_EQ(flat->GetTransformedBounds(true).left, 0);
    delete ghost;
}

}  // namespace

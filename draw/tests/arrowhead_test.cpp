// Arrowheads of lines and arcs: the triangle's points, its size from the line width and the
// model's unit, the setting through element 83, painting and the bounds that take them in.
#include "draw/tests/draw_fixture.h"

#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/wsm.h"
#include "testsupport/kernel/undo_command.h"

#include <gtest/gtest.h>

namespace {

// Checks arrowhead geometry from the bare triangle function up to painted lines and arcs. Same
// compares points exactly, so the expected triangles are in whole drawing units. The first test
// calls DRArrowheadTriangle directly; the fixture's tests put shapes in a model, ask them for
// ArrowheadPolygon (true for the last point's head, false for the first's) and then probe bounds
// and hits. Whether heads are drawn is a style setting, and the polygon can be asked for even
// while that setting is 0.
bool Same(WGLPOINT a, WGLPOINT b) { return a.x == b.x && a.y == b.y; }

// With d the unit vector from neighbour to tip and h half the size, the apex is tip + h*d and the
// base corners lie h to either side of tip - h*d. For tip (1000, 0), neighbour (0, 0) and size
// 220, h is 110: apex x 1110, base x 890, corners at y -110 and 110. The first corner is the one
// offset by h*(d.y, -d.x), so the order of the corners turns with the line.
TEST(Arrowheads, TheTriangleIsCentredOnTheTipWithItsApexBeyondIt)
{
    struct {
        const char* what;
        WGLPOINT tip, neighbour;
        int32_t size;
        WGLPOINT a, b, c;
    } cases[] = {
        {"at the end of a line to the right", {1000, 0}, {0, 0}, 220, {1110, 0}, {890, -110}, {890, 110}},
        {"at its start", {0, 0}, {1000, 0}, 220, {-110, 0}, {110, 110}, {110, -110}},
        {"at the end of a line down", {0, 1000}, {0, 0}, 220, {0, 1110}, {110, 890}, {-110, 890}},
        {"two points on one another", {5, 5}, {5, 5}, 220, {5, 5}, {5, 5}, {5, 5}},
    };
    for (const auto& c : cases) {
        // When tip and neighbour coincide there is no direction to follow: all three points fall
        // on the tip, but the count is still 3.
        const DRArrowhead h = DRArrowheadTriangle(c.tip, c.neighbour, c.size);
        EXPECT_EQ(h.count, 3) << c.what;
        EXPECT_TRUE(Same(h.points[0], c.a)) << c.what << " " << h.points[0].x << "," << h.points[0].y;
        EXPECT_TRUE(Same(h.points[1], c.b)) << c.what << " " << h.points[1].x << "," << h.points[1].y;
        EXPECT_TRUE(Same(h.points[2], c.c)) << c.what << " " << h.points[2].x << "," << h.points[2].y;
    }
}

class ArrowheadTest : public DrawModelTest {
protected:
    // The order of the two Append calls matters: it makes `to` the last point, whose head
    // ArrowheadPolygon(true) returns.
    DRcLineShape* Line(WGLPOINT from, WGLPOINT to)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kDRLineKind, 0, kDRStyleDefault, 0);
        model_->AddObject(o, 0);
        o->Append(from, false);
        o->Append(to, false);
        return o;
    }
};

TEST_F(ArrowheadTest, AHeadOfALineOfWidthOneIs220UnitsLongAndWide)
{
    DRcLineShape* o = Line({0, 0}, {1000, 0});
    // The size depends on the width, so it is set explicitly; the arc further down, whose width is
    // left alone, gets 180.
    o->SetStyleProperty(kDRElemLineWidth, 1);
    ASSERT_EQ(o->GetStyleProperty(kDRElemLineWidth), 1);
    EXPECT_EQ(DRArrowheadSize(o), 220);
    const DRArrowhead end = o->ArrowheadPolygon(true);
    EXPECT_TRUE(Same(end.points[0], {1110, 0}));
    EXPECT_TRUE(Same(end.points[1], {890, -110}));
    EXPECT_TRUE(Same(end.points[2], {890, 110}));
    const DRArrowhead start = o->ArrowheadPolygon(false);
    EXPECT_TRUE(Same(start.points[0], {-110, 0}));
    // Moved, the heads are where the line is drawn.
    o->MoveTo(0, 1000, 0);
    EXPECT_TRUE(Same(o->ArrowheadPolygon(true).points[0], {1110, 1000}));
    // Without a model the unit is 20 and the thinnest line 0 wide.
    auto* loose = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kDRLineKind, 2, kDRStyleDefault, 0);
    EXPECT_EQ(DRArrowheadSize(loose), 180);
    // This line was never added to a model, so the test deletes it itself.
    delete loose;
}

TEST_F(ArrowheadTest, TheSettingIsElement83AndALockedLineKeepsIt)
{
    DRcLineShape* o = Line({0, 0}, {1000, 0});
    EXPECT_EQ(o->GetStyleProperty(kDRElemArrowheads), 0);
    // SetStyleProperty returns the value in force before the call: 0 here, kDRArrowLast further
    // down. Command wraps the change in an undo step, which TKUndoPerform then takes back.
    TKUndoStep* step = Command([&] { EXPECT_EQ(o->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth), 0); });
    EXPECT_EQ(o->arrowheads, kDRArrowBoth);
    EXPECT_EQ(o->GetStyleProperty(kDRElemArrowheads), kDRArrowBoth);
    TKUndoPerform(step);
    EXPECT_EQ(o->arrowheads, 0);
    EXPECT_EQ(o->SetStyleProperty(kDRElemArrowheads, kDRArrowLast), 0);
    EXPECT_EQ(o->SetStyleProperty(kDRElemArrowheads, kDRArrowFirst), kDRArrowLast);
    o->Lock(true);
    // A refused change returns 0 as well, so the result alone does not tell a refusal from a
    // former setting of none; the field shows that nothing changed.
    EXPECT_EQ(o->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth), 0);
    EXPECT_EQ(o->arrowheads, kDRArrowFirst);
}

TEST_F(ArrowheadTest, HeadsWidenTheBoundsAndArePaintedUnlessTheDashIs32)
{
    DRcLineShape* o = Line({0, 0}, {1000, 0});
    o->SetStyleProperty(kDRElemLineWidth, 1);
    WGLHCTX hit = DRGetHitTestContext(tool_, 0);
    // Measured before a head is set: the stroke alone must stay short of 1110, or the later check
    // of the right edge would prove nothing.
    const DRRect plain = o->InflateByLineWidth(hit, o->GetTransformedBounds(true));
    EXPECT_LT(plain.right, 1110);
    EXPECT_FALSE(Hits(o, {1100, 0})) << "beyond the line's end";

    o->SetStyleProperty(kDRElemArrowheads, kDRArrowLast);
    DRRect r = o->InflateByLineWidth(hit, o->GetTransformedBounds(true));
    EXPECT_GE(r.right, 1110);
    EXPECT_LE(r.top, -110);
    EXPECT_GE(r.bottom, 110);
    EXPECT_GT(r.left, -110) << "no head at the first point";
    // The head narrows from 110 either side of the line at x 890 to nothing at 1110. At x 1100 it
    // still reaches 5 either way, at x 900 it reaches 105, so (900, 100) is just inside.
    EXPECT_TRUE(Hits(o, {1100, 0}));
    EXPECT_TRUE(Hits(o, {900, 100})) << "the head's base";
    EXPECT_FALSE(Hits(o, {-100, 0}));

    o->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth);
    r = o->InflateByLineWidth(hit, o->GetTransformedBounds(true));
    EXPECT_LE(r.left, -110);
    EXPECT_TRUE(Hits(o, {-100, 0}));

    // The arrowhead setting stays at kDRArrowBoth; the dash alone keeps both heads from being
    // painted.
    o->SetStyleProperty(kWsmLineDash, 32);
    EXPECT_FALSE(Hits(o, {1100, 0})) << "this dash draws no heads";
    EXPECT_FALSE(Hits(o, {-100, 0}));
}

// The arc's ends are (0, 0) and (1000, 500), and half the size of 180 is 90. The second head
// points along +y: apex at 500 + 90 = 590, base at y 410 from x 910 to 1090. The first points
// along -x: apex at x -90, base at x 90.
TEST_F(ArrowheadTest, AnArcsHeadsLieOnItsCornersAlongItsTangents)
{
    auto* arc = new (kTKAllocUnmanaged, kTKObjectsPool) DRcArc({0, 0, 1000, 500}, 0);
    model_->AddObject(arc, 0);
    ASSERT_EQ(DRArrowheadSize(arc), 180);
    const DRArrowhead second = arc->ArrowheadPolygon(true);
    EXPECT_TRUE(Same(second.points[0], {1000, 590})) << "pointing away from the top right corner";
    EXPECT_TRUE(Same(second.points[1], {1090, 410}));
    EXPECT_TRUE(Same(second.points[2], {910, 410}));
    const DRArrowhead first = arc->ArrowheadPolygon(false);
    EXPECT_TRUE(Same(first.points[0], {-90, 0}));
    EXPECT_TRUE(Same(first.points[1], {90, 90}));
    EXPECT_TRUE(Same(first.points[2], {90, -90}));

    WGLHCTX hit = DRGetHitTestContext(tool_, 0);
    EXPECT_LT(arc->InflateByLineWidth(hit, arc->GetTransformedBounds(true)).bottom, 590);
    EXPECT_EQ(arc->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth), 0);
    const DRRect r = arc->InflateByLineWidth(hit, arc->GetTransformedBounds(true));
    // Each side is pushed out by a different part: the bottom by the second head's apex, the right
    // by its base, the left by the first head's apex and the top by its base.
    EXPECT_GE(r.bottom, 590);
    EXPECT_GE(r.right, 1090);
    EXPECT_LE(r.left, -90);
    EXPECT_LE(r.top, -90);
    EXPECT_TRUE(Hits(arc, {1000, 570}));
    EXPECT_TRUE(Hits(arc, {-80, 0}));
    // A tracking copy draws its heads as outlines only.
    const WGLPOINT insideHead{1000, 450}, onItsBase{1000, 410};
    // At y 450 the filled head spans x 930 to 1070, so this point is well within it, while y 410
    // is the base edge itself.
    EXPECT_TRUE(Hits(arc, insideHead));
    DRcDrawObject* ghost = arc->MakeGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(Hits(ghost, insideHead));
    EXPECT_TRUE(Hits(ghost, onItsBase));
    // MakeGhost hands the copy to its caller, who deletes it.
    delete ghost;
    arc->Lock(true);
    EXPECT_EQ(arc->SetStyleProperty(kDRElemArrowheads, 0), 0);
    EXPECT_EQ(arc->GetStyleProperty(kDRElemArrowheads), kDRArrowBoth);
}

}  // namespace

// Point-list shapes: their points grow and come back by undo, scripts' points are checked
// against the extent, handles are points or the box, moving and resizing change the transform
// and never the points, and what each kind draws is what is hit.
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "testsupport/kernel/undo_command.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The first argument picks the overload, so a braced second argument such as {0, 0} or {0, 0, 490,
// 6} becomes a point or a rectangle to match it.
bool Same(WGLPOINT a, WGLPOINT b) { return a.x == b.x && a.y == b.y; }
bool Same(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class PointLineTest : public DrawModelTest {
protected:
    // The shape starts with no points and joins the model before its points are appended, so each
    // append already runs on an object of the model. The tests do not delete what this returns;
    // they delete only clones and ghosts, which they have not added to a model.
    DRcLineShape* Shape(TKClassId kind, std::initializer_list<WGLPOINT> points)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kind, 0, kDRStyleDefault, 0);
        model_->AddObject(o, 0);
        for (WGLPOINT p : points) o->Append(p, false);
        return o;
    }
    // Copies the points as they are stored, before the transform, while PointAt answers after it:
    // at scale 2 a stored {300, 50} reads as {600, 100} through PointAt. Being a copy, the result
    // can be compared later even when the shape has changed its array.
    std::vector<WGLPOINT> Stored(const DRcPointLine* o)
    {
        const WGLPOINTLIST* l = o->Points();
        return {l->points, l->points + l->count};
    }
};

TEST_F(PointLineTest, ANewShapeIsTransformedWithItsPointsAtTheOrigin)
{
    auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kDRLineKind, 3, kDRStyleDefault, 0);
    model_->AddObject(o, 0);
    EXPECT_TRUE(o->IsTransformed());
    EXPECT_EQ(o->PointCount(), 3u);
    EXPECT_EQ(o->Capacity(), 3u);
    for (WGLPOINT p : Stored(o)) EXPECT_TRUE(Same(p, {0, 0}));
    EXPECT_TRUE(Same(o->bounds, {0, 0, 0, 0}));
    EXPECT_EQ(o->arrowheads, 0);
    EXPECT_FALSE(o->EditPoints());
    // The cast matters: the point part is a base of the shape and may lie at another address than
    // the shape itself, so the answer is compared with the converted pointer.
    EXPECT_EQ(o->QueryIface(kDRPointEditIface), static_cast<DRPointEdit*>(o));
    EXPECT_EQ(o->QueryIface(kDRAnchorFollowerIface), nullptr) << "only its point part";
    EXPECT_NE(o->CastTo(kDRAnchorFollowerIface), nullptr);
}

TEST_F(PointLineTest, TheFiftyFirstPointGrowsTheArrayAndUndoGivesItBack)
{
    auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcLineShape(kDRFreehandKind, 50, kDRStyleDefault, 0);
    model_->AddObject(o, 0);
    // The shape was made with 50 points at the origin, so they are moved rather than added. x runs
    // from 0 to 490 and y, being i % 7, from 0 to 6, which gives the box checked below.
    for (uint32_t i = 0; i < 50; ++i) o->MovePointTo(i, {int32_t(i) * 10, int32_t(i % 7)});
    const std::vector<WGLPOINT> before = Stored(o);
    // Kept to compare the address after undo. The 51st point needs a larger array (50 places
    // become 100), and undo must put back this very array, so growing must not free or overwrite
    // it while the step can still be undone.
    const WGLPOINTLIST* array = o->Points();
    const DRRect box = o->bounds;
    EXPECT_TRUE(Same(box, {0, 0, 490, 6}));

    TKUndoStep* step = Command([&] { o->AddPoint({2000, 30}); });
    EXPECT_EQ(o->PointCount(), 51u);
    EXPECT_EQ(o->Capacity(), 100u);
    EXPECT_TRUE(Same(o->PointAt(50), {2000, 30}));
    EXPECT_TRUE(Same(o->bounds, {0, 0, 2000, 30}));

    TKUndoPerform(step);
    EXPECT_EQ(o->PointCount(), 50u);
    EXPECT_EQ(o->Capacity(), 50u);
    EXPECT_EQ(o->Points(), array);
    const std::vector<WGLPOINT> after = Stored(o);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(Same(after[i], before[i])) << i;
    EXPECT_TRUE(Same(o->bounds, box));
}

TEST_F(PointLineTest, ScriptPointsOutsideTheExtentAreRefusedAndChangeNothing)
{
    DRcLineShape* o = Shape(kDRPolylineKind, {{10, 10}, {500, 20}});
    // The extent is set after the two starting points, which lie within it. From here x and y may
    // run from 0 to 1000, both included.
    model_->SetExtent({0, 0, 1000, 1000}, 0);
    // The lambdas capture nothing, so each converts to a plain function pointer and takes the
    // shape as its argument.
    struct {
        const char* what;
        void (*edit)(DRcLineShape*);
    } cases[] = {
        {"added beyond the right",
         [](DRcLineShape* s) {
             s->AddPoint({1001, 5});
         }},
        {"added above the top",
         [](DRcLineShape* s) {
             s->AddPoint({5, -1});
         }},
        {"moved beyond the bottom",
         [](DRcLineShape* s) {
             s->MovePoint(0, {5, 1001});
         }},
        {"moved past the last point",
         [](DRcLineShape* s) {
             s->MovePoint(2, {5, 5});
         }},
        {"read past the last point", [](DRcLineShape* s) { s->PointAt(2); }},
    };
    // All cases share one shape. That works because each must leave the count and the first point
    // as they were, which is checked before the next case runs.
    for (const auto& c : cases) {
        EXPECT_EQ(TKCatch([&] { c.edit(o); }).code, kTKErrListPosition) << c.what;
        EXPECT_EQ(o->PointCount(), 2u) << c.what;
        EXPECT_TRUE(Same(o->PointAt(0), {10, 10})) << c.what;
    }
    o->AddPoint({1000, 1000});  // the edges belong to the extent
    EXPECT_EQ(o->PointCount(), 3u);
    // Protection refuses quietly where the extent raises an error: these calls run without
    // TKCatch, and the refusal shows in the unchanged count, the 0 returned and the point left in
    // place.
    o->Lock(true);
    o->AddPoint({20, 20});
    EXPECT_EQ(o->PointCount(), 3u) << "a locked shape keeps its points";
    EXPECT_EQ(o->MovePointTo(0, {30, 30}), 0u);
    EXPECT_TRUE(Same(o->PointAt(0), {10, 10}));
}

TEST_F(PointLineTest, EditedPointsAreItsHandlesOtherwiseTheEightOfItsBox)
{
    DRcLineShape* o = Shape(kDRPolylineKind, {{0, 0}, {400, 200}, {100, 300}});
    EXPECT_EQ(o->GetHandleCount(), 8u);
    WGLPOINT box[8];
    ASSERT_EQ(o->GetHandlePoints(box, true), 8u);
    // The box of the three points is {0, 0, 400, 300}. Its handles begin at the middle of the top
    // side and go clockwise, so 1 is the top right corner, 2 the right side, 3 the bottom right
    // corner, 6 the left side and 7 the top left corner. Other tests pass these numbers to
    // MoveHandle.
    const WGLPOINT want[8] = {{200, 0},   {400, 0}, {400, 150}, {400, 300},
                              {200, 300}, {0, 300}, {0, 150},   {0, 0}};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Same(box[i], want[i])) << i;

    o->SetEditPoints(true);
    EXPECT_EQ(o->editPoints, 1);
    EXPECT_EQ(o->GetHandleCount(), 3u);
    WGLPOINT points[3];
    ASSERT_EQ(o->GetHandlePoints(points, true), 3u);
    EXPECT_TRUE(Same(points[1], {400, 200}));
    EXPECT_EQ(o->HandleOfIndex(2), 2u);

    // A handle is its point: it moves alone, given after the transform.
    o->Scale(2.0, 2.0);
    // With a scale of 2 the target {600, 100} is divided back to {300, 50} for storing. Point 2
    // was not dragged: it is still stored as {100, 300} and reads as {200, 600}.
    EXPECT_EQ(o->MoveHandle(1, {600, 100}, 0), 1u);
    EXPECT_TRUE(Same(o->PointAt(1), {600, 100}));
    EXPECT_TRUE(Same(Stored(o)[1], {300, 50})) << "stored before the transform";
    EXPECT_TRUE(Same(o->PointAt(2), {200, 600}));
    ASSERT_EQ(o->GetHandlePoints(points, true), 3u);
    EXPECT_TRUE(Same(points[1], {600, 100}));
    // The bounds cover the stored points {0, 0}, {300, 50} and {100, 300}, so the scale does not
    // show in them.
    EXPECT_TRUE(Same(o->bounds, {0, 0, 300, 300}));

    o->Lock(true);
    o->SetEditPoints(false);
    EXPECT_EQ(o->GetHandleCount(), 3u) << "a locked shape keeps its mode";
}

TEST_F(PointLineTest, MovingResizingAndRotatingChangeTheTransformNotThePoints)
{
    DRcLineShape* o = Shape(kDRLineKind, {{0, 0}, {1000, 500}});
    const std::vector<WGLPOINT> points = Stored(o);
    // Compares with the copy taken before the first change, so a small drift over several steps
    // would show as well.
    auto unchanged = [&] {
        const std::vector<WGLPOINT> now = Stored(o);
        return now.size() == 2 && Same(now[0], points[0]) && Same(now[1], points[1]);
    };
    // Handle 3 is the bottom right corner. Dragging it from {1000, 500} to {2000, 1500} with the
    // top left fixed gives the scales 2000 / 1000 = 2 and 1500 / 500 = 3.
    EXPECT_EQ(o->MoveHandle(3, {2000, 1500}, 0), 3u);
    EXPECT_TRUE(unchanged());
    EXPECT_DOUBLE_EQ(o->scaleX, 2.0);
    EXPECT_DOUBLE_EQ(o->scaleY, 3.0);
    EXPECT_TRUE(Same(o->GetTransformedBounds(true), {0, 0, 2000, 1500}));

    o->MoveTo(100, 200, 0);
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(Same(o->GetTransformedBounds(true), {100, 200, 2100, 1700}));

    // Dragged across its left edge it flips.
    EXPECT_EQ(o->MoveHandle(2, {-900, 0}, 0), 6u);
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(o->flipBits, 1u);
    EXPECT_TRUE(Same(o->GetTransformedBounds(true), {-900, 200, 100, 1700}));
    EXPECT_TRUE(Same(o->PointAt(0), {100, 200})) << "the first point went to the right";

    DRcLineShape* r = Shape(kDRLineKind, {{0, 0}, {1000, 0}});
    // Rotation is in tenths of a degree, so 900 is a quarter turn and the level line stands
    // upright. The checks allow one unit for rounding.
    r->Rotate(900);
    EXPECT_TRUE(Same(Stored(r)[1], {1000, 0}));
    const DRRect turned = r->GetTransformedBounds(true);
    EXPECT_LE(turned.right - turned.left, 1) << "the box of its points, not of its box's corners";
    EXPECT_NEAR(turned.bottom - turned.top, 1000, 1);
}

TEST_F(PointLineTest, ALineIsHitNearItAndMissedPastTheTolerance)
{
    DRcLineShape* o = Shape(kDRLineKind, {{0, 0}, {1000, 0}});
    uint16_t distance = 0;
    // The distances lie well to either side of the tolerance: 2 units off the line is a hit, 62
    // beside it and 70 past its end are misses.
    EXPECT_TRUE(Hits(o, {500, 2}, &distance));
    EXPECT_LE(distance, 2);
    EXPECT_FALSE(Hits(o, {500, 62}, &distance));
    EXPECT_FALSE(Hits(o, {1070, 0}, &distance));
    // Moved by its transform, it is hit where it is drawn.
    o->MoveTo(0, 3000, 0);
    EXPECT_TRUE(Hits(o, {500, 3001}, &distance));
    EXPECT_FALSE(Hits(o, {500, 1}, &distance));
}

TEST_F(PointLineTest, APolygonIsClosedAPolylineOpenAndFilledWhenItsStyleFills)
{
    // A right triangle whose third side, from {1000, 1000} back to {0, 0}, is not among the given
    // points' own sides. {500, 500} lies on that closing side, and {800, 200} lies inside, 200
    // from the nearest drawn side, so a hit there can come only from a fill.
    const std::initializer_list<WGLPOINT> corner{{0, 0}, {1000, 0}, {1000, 1000}};
    DRcLineShape* polygon = Shape(kDRPolygonKind, corner);
    DRcLineShape* polyline = Shape(kDRPolylineKind, corner);
    DRcLineShape* line = Shape(kDRLineKind, corner);
    uint16_t distance = 0;
    const WGLPOINT closing{500, 500}, inside{800, 200};
    EXPECT_TRUE(Hits(polygon, closing, &distance)) << "its closing side is drawn";
    EXPECT_FALSE(Hits(polyline, closing, &distance));
    EXPECT_FALSE(Hits(polyline, inside, &distance)) << "not filled";
    EXPECT_FALSE(Hits(line, closing, &distance));

    polyline->SetStyleProperty(kDRElemFill, 1);
    ASSERT_TRUE(polyline->flags & kDRFlagFilled);
    EXPECT_TRUE(Hits(polyline, inside, &distance));
    EXPECT_EQ(distance, 0);
    // A tracking copy draws its outline only.
    DRcDrawObject* ghost = polyline->MakeGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(Hits(ghost, inside, &distance));
    EXPECT_TRUE(Hits(ghost, {1000, 500}, &distance));
    delete ghost;
}

TEST_F(PointLineTest, ACloneHasItsOwnPoints)
{
    DRcLineShape* o = Shape(kDRFreehandKind, {{1, 2}, {3, 4}, {5, 6}});
    // Edit mode and arrowheads are set away from a new shape's values before cloning, so finding
    // them in the copy shows that they were carried over.
    o->SetEditPoints(true);
    o->SetStyleProperty(kDRElemArrowheads, kDRArrowBoth);
    auto* copy = static_cast<DRcLineShape*>(o->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kDRFreehandKind);
    EXPECT_NE(copy->Points(), o->Points());
    EXPECT_EQ(copy->PointCount(), 3u);
    EXPECT_TRUE(Same(copy->PointAt(2), {5, 6}));
    EXPECT_EQ(copy->editPoints, 1);
    EXPECT_EQ(copy->arrowheads, kDRArrowBoth);
    EXPECT_TRUE(Same(copy->bounds, {1, 2, 5, 6}));
    // Moving a point of the original afterwards shows that the two shapes do not share one array.
    o->MovePointTo(2, {50, 60});
    EXPECT_TRUE(Same(copy->PointAt(2), {5, 6}));
    delete copy;
}

}  // namespace

// Drawn objects at their root and bounded levels: new flags, styles and the cached line width,
// names, the transform as a matrix, transformed bounds, handles and resizing, hit tests.
#include "draw/draw.h"
#include "draw/tests/draw_fixture.h"

#include "draw/drerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfxcontext.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/gfx/gfxmatrix.h"
#include "platform/gfx/wsm.h"
#include "platform/services/svcframe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The fixture runs each test against the model that DrawModelTest supplies as model_. Make builds
// a rectangle and usually hands it to that model, while Raised turns a refused call into a number
// that can be compared. The tests then change the object through its methods or by writing its
// fields directly, and read the result back. An object made outside the model is deleted by its
// test unless it is added to the model later; an object in the model is not deleted by the tests.
class DrawObjectTest : public DrawModelTest {
protected:
    DRcDrawObject* Make(DRRect r, bool inModel = true)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
        // Journaling is off from the start, so a test that wants its changes undone has to turn it
        // on itself, as the rename test does.
        o->SetJournaling(false);
        if (inModel) model_->AddObject(o, 0);
        return o;
    }
    // Runs f and returns the code of the SvcRaise it throws, or 0 when it returns normally, so 0
    // cannot stand for an error here. Other exception types pass through, and whatever f changed
    // before raising stays changed.
    static uint32_t Raised(const std::function<void()>& f)
    {
        TKQuietSection quiet;
        try {
            f();
        } catch (const SvcRaise& raise) {
            return raise.code;
        }
        return 0;
    }
};

// Compares edge by edge without normalising, so {0, 0, -20, 50} and {-20, 0, 0, 50} differ. The
// resizing test relies on this to see edges that have crossed.
bool Same(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(DrawObjectTest, ANewObjectHasTheNewFlagsScalesAndRenderBits)
{
    DRcDrawObject o(kDRRectangleKind, {0, 0, 10, 10}, kTKModeNotNew);
    // The comparison is exact: the two parts share no bit and together make 0x946D41, so adding or
    // dropping a single default flag fails here.
    EXPECT_EQ(o.flags, 0x942D41u | 0x4000u);
    EXPECT_EQ(o.renderBits, 3);
    EXPECT_EQ(o.scaleX, 1.0);
    EXPECT_EQ(o.scaleY, 1.0);
    // 255 sets bits 0 to 7, one for each of the eight handles that a plain object reports.
    EXPECT_EQ(o.handleMask, 255u);
    EXPECT_EQ(o.UndoZone(), 0x2000);
    EXPECT_EQ(o.CastTo(kDRDrawObjectClass), static_cast<TKcObject*>(&o));
    EXPECT_NE(o.CastTo(kDRAnchorFollowerIface), nullptr);
    EXPECT_EQ(o.GetClassId(), 0u);
}

// An object starts with the placeholder kDRStyleDefault, which only a model can resolve. Without a
// model GetStyleId answers kDRStyleNone; once the object has been added, the model's shapeStyle is
// both returned and kept in the style field.
TEST_F(DrawObjectTest, TheDefaultStyleComesFromTheModelAndIsStored)
{
    DRcDrawObject* loose = Make({0, 0, 10, 10}, false);
    EXPECT_EQ(loose->GetStyleId(), kDRStyleNone) << "no model: no style";
    delete loose;
    DRcDrawObject* o = Make({0, 0, 10, 10}, false);
    EXPECT_EQ(o->style, kDRStyleDefault);
    model_->AddObject(o, 0);
    EXPECT_EQ(o->GetStyleId(), model_->shapeStyle);
    EXPECT_EQ(o->style, model_->shapeStyle);
    EXPECT_EQ(o->lineWidth, 1) << "a width of 0 becomes 1 in a model";
    EXPECT_FALSE(o->flags & kDRFlagFilled) << "the shape style has no fill";
}

// Setting a width of 3 stores 4, and reading subtracts the one again. The style element and the
// lineWidth cache hold the stored 4, while GetStyleProperty answers 3, so code that reads the
// cache must not add one again.
TEST_F(DrawObjectTest, TheLineWidthIsStoredPlusOne)
{
    DRcDrawObject* o = Make({0, 0, 10, 10});
    // The setter returns the value that held before the call, as the property reads and not as it
    // is stored.
    EXPECT_EQ(o->SetStyleProperty(kDRElemLineWidth, 3), 1) << "0 stored reads as 1 before";
    EXPECT_EQ(WSMElemQuery(model_->StyleManager(), o->style, kDRElemLineWidth), 4);
    EXPECT_EQ(o->GetStyleProperty(kDRElemLineWidth), 3);
    EXPECT_EQ(o->lineWidth, 4) << "the cache keeps the stored value";
    EXPECT_EQ(o->SetStyleProperty(kDRElemFill, 1), 0);
    EXPECT_TRUE(o->flags & kDRFlagFilled);
    o->Lock(true);
    // The 0 marks a refusal and is not the previous width, which is still 3 as the next check
    // shows.
    EXPECT_EQ(o->SetStyleProperty(kDRElemLineWidth, 9), 0) << "a locked object keeps its style";
    EXPECT_EQ(o->GetStyleProperty(kDRElemLineWidth), 3);
}

TEST_F(DrawObjectTest, NamesAreMadeCopiedAndRefusedWithoutLosingTheOldOne)
{
    DRcDrawObject* a = Make({0, 0, 10, 10});
    DRcDrawObject* b = Make({0, 0, 10, 10});
    // Neither object was given a name, so asking for it makes one that ends in a number counted
    // per kind.
    std::string first = a->GetName(), second = b->GetName();
    EXPECT_EQ(first.substr(first.size() - 2), " 1");
    EXPECT_EQ(second.substr(second.size() - 2), " 2") << "the next number of the kind";
    // With the persistent flag cleared, an object without a name answers the fixed text "Unknown"
    // and no numbered name is made for it.
    a->flags &= ~kDRFlagPersistent;
    a->SetName(nullptr, false);
    EXPECT_STREQ(a->GetName(), "Unknown");
    char buffer[8] = "xxxxxxx";
    // The size passed to CopyName counts the terminator. A size of 5 therefore leaves four
    // characters, "Unkn", a size of 1 leaves only the terminator, and a size of 0 must not touch
    // the buffer at all.
    a->CopyName(buffer, 0);
    EXPECT_STREQ(buffer, "xxxxxxx") << "no room: nothing written";
    a->CopyName(buffer, 1);
    EXPECT_STREQ(buffer, "");
    a->CopyName(buffer, 5);
    EXPECT_STREQ(buffer, "Unkn");
    a->SetName("Logo", false);
    // A name given by the caller carries no number, which is recorded as -1.
    EXPECT_EQ(a->nameNumber, -1);
    EXPECT_EQ(Raised([&] { a->SetName("", false); }), uint32_t(kDRErrNameEmpty));
    // The two strings sit on either side of the limit: 849 characters are accepted and 850 are
    // refused.
    std::string longest(849, 'n'), tooLong(850, 'n');
    EXPECT_EQ(Raised([&] { a->SetName(tooLong.c_str(), false); }), uint32_t(kDRErrNameTooLong));
    EXPECT_STREQ(a->GetName(), "Logo") << "a refused name keeps the old one";
    a->SetName(longest.c_str(), false);
    EXPECT_EQ(std::strlen(a->GetName()), 849u);
}

// "Before" is set while journaling is off, so the step holds only the change to "After".
// Journaling has to be on before the rename, and the step has to be closed before the undo is
// performed.
TEST_F(DrawObjectTest, AnUndoneRenameBringsTheOldNameBack)
{
    DRcDrawObject* o = Make({0, 0, 10, 10});
    o->SetName("Before", false);
    o->SetJournaling(true);
    TKUndoBeginStep(uintptr_t("rename"), kTKStepUndoable, true);
    o->SetName("After", false);
    TKUndoEndStep();
    EXPECT_STREQ(o->GetName(), "After");
    TKUndoPerform(nullptr);
    EXPECT_STREQ(o->GetName(), "Before");
}

// Three conditions are switched off and back on one at a time, so each is shown to hide the object
// by itself. The lock comes last because a locked object ignores Show.
TEST_F(DrawObjectTest, VisibilityNeedsShownDisplayableAndAnchors)
{
    DRcDrawObject* o = Make({0, 0, 10, 10});
    EXPECT_TRUE(o->IsVisible());
    o->Show(false);
    EXPECT_FALSE(o->IsVisible());
    o->Show(true);
    o->SetDisplayable(false);
    EXPECT_FALSE(o->IsVisible());
    o->SetDisplayable(true);
    o->flags |= kDRFlagAnchorsLost;
    EXPECT_FALSE(o->IsVisible());
    o->flags &= ~kDRFlagAnchorsLost;
    o->Lock(true);
    EXPECT_EQ(o->flags & (kDRFlagEditable | kDRFlagLockPair), 0u);
    o->Show(false);
    EXPECT_TRUE(o->IsVisible()) << "a locked object does not hide";
    EXPECT_TRUE(o->IsProtected());
}

TEST(DrawGeometry, PlainRoutines)
{
    EXPECT_EQ(DRDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(DRDistance({0, 0}, {1, 1}), 1);
    // The product is taken in 64 bits: 2^31 / 128 twips and more still scale.
    EXPECT_EQ(DRMulDiv(20000000, 128, 10), 256000000);
    EXPECT_EQ(DRMulDiv(-1000, 128, 10), -12800);
    // The true result is 2147483647 * 4 / 2 = 4294967294, which does not fit in 32 bits, so the
    // largest int32_t comes back.
    EXPECT_EQ(DRMulDiv(0x7FFFFFFF, 4, 2), 0x7FFFFFFF) << "clipped, not wrapped";
    EXPECT_TRUE(Same(DRNormalizeRect({10, 20, 0, 5}), {0, 5, 10, 20}));
    EXPECT_TRUE(DRPointInRect({10, 20}, {0, 0, 10, 20})) << "edges included";
    EXPECT_FALSE(DRPointInRect({11, 20}, {0, 0, 10, 20}));
    // Handles count clockwise from the middle of the top edge: 0 top, 1 top right, 2 right, 3
    // bottom right, 4 bottom, 5 bottom left, 6 left, 7 top left. Mirroring 7 across gives 1, up
    // and down gives 5, and both give 3. A number that is no handle, such as 9, comes back
    // unchanged.
    struct {
        uint32_t handle;
        bool across, upDown;
        uint32_t want;
    } mirrors[] = {{7, true, false, 1}, {7, false, true, 5}, {7, true, true, 3},
                   {0, true, true, 4},  {2, true, false, 6}, {9, true, true, 9}};
    for (const auto& c : mirrors)
        EXPECT_EQ(DRMirrorHandle(c.handle, c.across, c.upDown), c.want) << c.handle << c.across << c.upDown;
    WGLPOINT arc[25];
    // The curve runs from the second point given to the first, and both ends are met exactly. The
    // array must have room for the count that is passed.
    DRQuarterArcPoints({100, 0}, {0, 50}, {0, 0}, arc, 25);
    EXPECT_EQ(arc[0].x, 0);
    EXPECT_EQ(arc[0].y, 50);
    EXPECT_EQ(arc[24].x, 100);
    EXPECT_EQ(arc[24].y, 0);
    EXPECT_EQ(DRDeviceUnit(0).x, 256) << "no context: 256 by 256";
}

TEST(DrawGeometry, ADistanceAboveTheToleranceIsNoHitHoweverLarge)
{
    // The tolerance of 60 is itself a hit. The raw value has to be judged at its full width:
    // 0x10005 cut to 16 bits would be 5 and look near, so it is reported as the cap 0x7FFF
    // instead.
    struct {
        uint32_t raw;
        bool hit;
        uint16_t distance;
    } cases[] = {
        {0, true, 0},      {1, true, 1},
        {60, true, 60},    {61, false, 61},
        {127, false, 127},  // nothing drawn
        {261, false, 261},  // its low byte, 5, would be near
        {128, false, 128}, {0x10005, false, 0x7FFF},
    };
    for (const auto& c : cases) {
        // The start value matches no expected distance, so a call that fails to write its output
        // is caught, on a miss as well as on a hit.
        uint16_t distance = 0xAAAA;
        EXPECT_EQ(DRHitAccepts(c.raw, 60, &distance), c.hit) << c.raw;
        EXPECT_EQ(distance, c.distance) << c.raw;
    }
}

TEST_F(DrawObjectTest, TheMatrixRotatesAndFlipsAboutTheCentreThenScalesThenTranslates)
{
    DRcDrawObject* o = Make({0, 0, 100, 50});
    // Angles are in tenths of a degree, so 900 is a quarter turn.
    o->rotation = 900;
    o->rotationCentre = {50, 25};
    o->scaleX = 2.0;
    o->scaleY = 1.0;
    o->scaleOrigin = {0, 0};
    o->translation = {1000, 2000};
    // The transform fields are written directly here, so the flag that marks the object as
    // transformed is set by hand as well.
    o->flags |= kDRFlagTransformed;
    // The same steps by hand, in their fixed order.
    WGLMATRIX want;
    matClear(&want);
    matTranslate(&want, -50, -25);
    matRotate(&want, 900);
    matTranslate(&want, 50, 25);
    // The scale is wrapped in a move from and back to its origin. The origin is {0, 0} here, so
    // both moves do nothing and only keep the list of steps complete.
    matTranslate(&want, 0, 0);
    matScale(&want, 2.0, 1.0);
    matTranslate(&want, 0, 0);
    matTranslate(&want, 1000, 2000);
    WGLMATRIX got;
    matClear(&got);
    o->BuildMatrix(&got, true);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(got.m[i][j], want.m[i][j]) << i << j;
    // Golden points: a quarter turn counter-clockwise on the page (y down), then x doubled.
    struct {
        WGLPOINT in, out;
    } points[] = {{{0, 0}, {1050, 2075}},
                  {{100, 0}, {1050, 1975}},
                  {{100, 50}, {1150, 1975}},
                  {{50, 25}, {1100, 2025}}};
    for (const auto& p : points) {
        WGLPOINT t = o->TransformPoint(p.in, true);
        EXPECT_EQ(t.x, p.out.x) << p.in.x << "," << p.in.y;
        EXPECT_EQ(t.y, p.out.y) << p.in.x << "," << p.in.y;
        WGLPOINT back = o->InverseTransformPoint(t, true);
        EXPECT_EQ(back.x, p.in.x);
        EXPECT_EQ(back.y, p.in.y);
    }
    // The corner missing from the table, {0, 50}, goes to (1150, 2075), so the four turned corners
    // span exactly this box.
    EXPECT_TRUE(Same(o->GetTransformedBounds(true), {1050, 1975, 1150, 2075}));
    // The turned point (25, 75) is mirrored about x = 50 to (75, 75), then doubled and moved to
    // (1150, 2075). Flipping before the turn would end at (1050, 1975), so this point tells the
    // two orders apart.
    o->flipBits = 1;
    WGLPOINT flipped = o->TransformPoint({0, 0}, true);
    EXPECT_EQ(flipped.x, 1150) << "the flip mirrors about the centre after the turn";
    EXPECT_EQ(flipped.y, 2075);
}

TEST_F(DrawObjectTest, AnUntransformedObjectAddsNothingToTheMatrix)
{
    DRcDrawObject* o = Make({30, 40, 10, 20});
    WGLMATRIX m, identity;
    matClear(&m);
    matClear(&identity);
    o->BuildMatrix(&m, true);
    // The comparison is by bytes, so even a -0.0 in place of 0.0 would count as a change to the
    // matrix.
    EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0);
    EXPECT_TRUE(Same(o->GetTransformedBounds(true), {10, 20, 30, 40})) << "normalised";
}

TEST_F(DrawObjectTest, RotatingKeepsTheCentreAndScalingKeepsTheOrigin)
{
    // Odd sides put the true centre at (50.5, 25.5), which is stored as (51, 26).
    DRcDrawObject* o = Make({0, 0, 101, 51});
    o->SetRotationCentre();
    EXPECT_EQ(o->rotationCentre.x, 51);
    EXPECT_EQ(o->rotationCentre.y, 26);
    DRRect before = o->GetTransformedBounds(true);
    o->Rotate(900);
    DRRect after = o->GetTransformedBounds(true);
    EXPECT_TRUE(o->IsTransformed());
    // The turn goes about the rounded centre, so the middle may shift by a unit. Here the box
    // becomes {25, -24, 76, 77}, and its middle moves from (50, 25) to (50, 26) in whole numbers.
    EXPECT_NEAR((after.left + after.right) / 2, (before.left + before.right) / 2, 1);
    EXPECT_NEAR((after.top + after.bottom) / 2, (before.top + before.bottom) / 2, 1);
    EXPECT_EQ(after.right - after.left, 51) << "a quarter turn swaps the sides";
    DRcDrawObject* s = Make({100, 200, 300, 400});
    s->Scale(2.0, 0.5);
    DRRect scaled = s->GetTransformedBounds(true);
    // The top left corner stays put: the right edge is 100 + 200 * 2 = 500 and the bottom is 200 +
    // 200 * 0.5 = 300.
    EXPECT_TRUE(Same(scaled, {100, 200, 500, 300}));
    WGLPOINT origin = s->GetOrigin();
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 200);
    s->ResetTransform();
    EXPECT_FALSE(s->IsTransformed());
    EXPECT_TRUE(Same(s->GetTransformedBounds(true), {100, 200, 300, 400}));
    o->Lock(true);
    o->Rotate(450);
    EXPECT_EQ(o->rotation, 900) << "a locked object keeps its rotation";
}

TEST_F(DrawObjectTest, HandlesFollowTheMaskAndResizingAcrossAnEdgeMirrorsThem)
{
    DRcDrawObject* o = Make({0, 0, 100, 50});
    WGLPOINT points[9] = {};
    EXPECT_EQ(o->GetHandleCount(), 8u);
    ASSERT_EQ(o->GetHandlePoints(points, true), 8u);
    EXPECT_EQ(points[0].x, 50);
    EXPECT_EQ(points[0].y, 0);
    EXPECT_EQ(points[3].x, 100);
    EXPECT_EQ(points[3].y, 50);
    EXPECT_EQ(o->GetHandlePoint(9).x, 50) << "another handle: the centre";
    EXPECT_EQ(o->GetHandlePoint(9).y, 25);
    // A ninth bit raises the count and the returned number to 9, yet only eight points are filled
    // in. A caller at this level has to give the ninth entry a value itself.
    o->handleMask = 0x1FF;
    points[8] = {-7, -7};
    EXPECT_EQ(o->GetHandleCount(), 9u);
    EXPECT_EQ(o->GetHandlePoints(points, true), 9u);
    EXPECT_EQ(points[8].x, -7) << "this level leaves the ninth entry unwritten";
    // Bits 1 and 3 are set, so index 0 is handle 1 and index 1 is handle 3. An index past the last
    // set bit answers 9, which is not one of the eight handles.
    o->handleMask = 0x0A;
    EXPECT_EQ(o->HandleOfIndex(0), 1u);
    EXPECT_EQ(o->HandleOfIndex(1), 3u);
    EXPECT_EQ(o->HandleOfIndex(2), 9u);
    // Handle 1 moves the right and top edges. Dragged to {-20, 80} it leaves the bounds as {0, 80,
    // -20, 50}, with both pairs crossed and not put back in order, and the corner is now handle 5.
    // The return value tells the caller which handle the drag goes on with.
    struct {
        WGLPOINT to;
        uint32_t want;
        DRRect bounds;
    } drags[] = {
        {{-20, 0}, 7, {0, 0, -20, 50}},  // past the left edge
        {{100, 80}, 3, {0, 80, 100, 50}},  // past the bottom
        {{-20, 80}, 5, {0, 80, -20, 50}},  // past both
        {{150, -10}, 1, {0, -10, 150, 50}},
    };
    for (const auto& d : drags) {
        o->bounds = {0, 0, 100, 50};
        EXPECT_EQ(o->MoveHandle(1, d.to, 0), d.want) << d.to.x << "," << d.to.y;
        EXPECT_TRUE(Same(o->bounds, d.bounds)) << d.to.x << "," << d.to.y;
    }
    o->bounds = {0, 0, 100, 50};
    // Without this flag a handle drag changes nothing and returns the handle it was given. Moving
    // the whole object does not depend on the flag, as the MoveTo below shows.
    o->flags &= ~kDRFlagPointsEditable;
    EXPECT_EQ(o->MoveHandle(1, {-20, 0}, 0), 1u);
    EXPECT_TRUE(Same(o->bounds, {0, 0, 100, 50}));
    o->MoveTo(10, 10, 0);
    EXPECT_TRUE(Same(o->bounds, {10, 10, 110, 60}));
}

TEST_F(DrawObjectTest, AFilledObjectIsHitAtZeroAndNothingDrawnIsNoHit)
{
    WGLHCTX hit = DRGetHitTestContext(tool_, 0);  // one device pixel is one unit: no zoom
    DRcDrawObject* filled = Make({0, 0, 100, 100});
    filled->SetStyleProperty(kDRElemFill, 1);
    filled->flags |= kDRFlagHitsInside;
    uint16_t distance = 0xAAAA;
    // Widened by the line width (one unit) and 60: an outside corner of the bounds still hits.
    EXPECT_EQ(filled->HitTest({-61, -61}, &distance, hit, hit), filled);
    EXPECT_EQ(distance, 0);
    // The reach is 1 for the line plus 60, so x = -61 is the last hit and -62 the first miss. The
    // distance is written for a miss too.
    EXPECT_EQ(filled->HitTest({-62, 50}, &distance, hit, hit), nullptr);
    EXPECT_EQ(distance, 61);
    // An object without a class of its kind draws nothing, so nothing is hit.
    auto* outline = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawObject(0x29130014, {0, 0, 100, 100}, 0);
    model_->AddObject(outline, 0);
    EXPECT_EQ(outline->HitTest({50, 50}, &distance, hit, hit), nullptr) << "nothing is drawn";
    // 127 is the reading when nothing was drawn. It lies above the tolerance of 60, so it counts
    // as a miss.
    EXPECT_EQ(distance, 127);
    filled->Show(false);
    EXPECT_EQ(filled->HitTest({50, 50}, &distance, hit, hit), nullptr) << "a hidden object is never hit";
    // Without a model the tolerance is 60 too.
    DRcDrawObject* loose = Make({0, 0, 100, 100}, false);
    // The flags are set directly, as this object has no model to take a filled style from.
    loose->flags |= kDRFlagFilled | kDRFlagHitsInside;
    EXPECT_EQ(loose->HitTest({-61, 50}, &distance, hit, hit), loose);
    delete loose;
}

TEST_F(DrawObjectTest, TheLineWidthWidensInDevicePixelsTheToleranceInDrawingUnits)
{
    // A view in graphic units: one device pixel is several drawing units.
    const WGLDEVSIZE size{64, 64, 1};
    WGLHCTX view = WGLCreateContext(WGLCreateDC(&size, 0, 0x802, 0, nullptr, 2), 0, 2);
    ASSERT_NE(view, 0u);
    WGLSetMapMode(view, 1);
    const int32_t unit = DRDeviceUnit(view).x;
    // With a unit of 1 the line width would measure the same in pixels and in drawing units, and
    // the checks below could not tell which is used.
    ASSERT_GT(unit, 1);
    DRcDrawObject* o = Make({0, 0, 1000, 1000});
    o->SetStyleProperty(kDRElemLineWidth, 2);  // stored as 3
    o->SetStyleProperty(kDRElemFill, 1);
    o->flags |= kDRFlagHitsInside;
    WGLHCTX hit = DRGetHitTestContext(tool_, 0);
    uint16_t distance = 0;
    // Only the width is multiplied by the unit. If one pixel were 20 units, the reach would be 3 *
    // 20 + 60 = 120.
    const int32_t reach = 3 * unit + 60;
    EXPECT_EQ(o->HitTest({-reach, 500}, &distance, hit, view), o) << unit;
    EXPECT_EQ(o->HitTest({-reach - 1, 500}, &distance, hit, view), nullptr) << unit;
    // The view was created by this test and is destroyed here. The hit context is left alone
    // because the tool keeps it and hands it out again.
    WGLDestroyContext(view);
}

TEST_F(DrawObjectTest, RectangleTestsTakeTheWidenedBounds)
{
    WGLHCTX view = DRGetHitTestContext(tool_, 0);
    DRcDrawObject* o = Make({100, 100, 200, 200});
    // The line width of 1 widens 100..200 to 99..201, which just fits. The first flag accepts an
    // overlap in place of full containment, and the second takes an object even when it is not
    // selectable.
    EXPECT_TRUE(o->InRect(view, {99, 99, 201, 201}, false, false));
    EXPECT_FALSE(o->InRect(view, {100, 100, 200, 200}, false, false)) << "the line width widens it";
    EXPECT_TRUE(o->InRect(view, {150, 150, 400, 400}, true, false));
    EXPECT_FALSE(o->InRect(view, {300, 300, 400, 400}, true, false));
    o->flags &= ~kDRFlagSelectable;
    EXPECT_FALSE(o->InRect(view, {0, 0, 400, 400}, false, false));
    EXPECT_TRUE(o->InRect(view, {0, 0, 400, 400}, false, true)) << "forced";
    o->flags |= kDRFlagSelectable;
    // The anchoring decides what has to lie in the cells: the corner (100, 100) alone for
    // kDRMoveOnly, the far corner (200, 200) as well for kDRMoveAndSize. A free object does not
    // count even when the cells cover it entirely.
    o->anchoring = kDRMoveOnly;
    EXPECT_TRUE(o->IsInCellRect({0, 0, 150, 150})) << "moving with its first cell, only that corner counts";
    o->anchoring = kDRMoveAndSize;
    EXPECT_FALSE(o->IsInCellRect({0, 0, 150, 150}));
    o->anchoring = kDRFree;
    EXPECT_FALSE(o->IsInCellRect({0, 0, 400, 400}));
}

}  // namespace

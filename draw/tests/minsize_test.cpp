// The minimum-size level under every frame: a resize by a handle or a move of the far corner
// that leaves the bounds smaller than the minimum grows them back from the edge that was put.
#include "draw/tests/draw_fixture.h"

#include <gtest/gtest.h>

namespace {

class MinSizeTest : public DrawModelTest {
protected:
    DRcRectangle* Frame()
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 1000, 600}, false, 0);
        o->SetJournaling(false);
        o->minWidth = 500;
        o->minHeight = 300;
        model_->AddObject(o, 0);
        return o;
    }
};

TEST_F(MinSizeTest, AHandleDraggedPastTheMinimumSnapsKeepingTheDraggedSide)
{
    const struct {
        const char* what;
        uint32_t handle;
        WGLPOINT to;
        DRRect bounds;  // afterwards, as stored
    } cases[] = {
        {"right edge in", 2, {200, 0}, {0, 0, 500, 600}},
        {"left edge in", 6, {800, 0}, {800, 0, 1300, 600}},
        {"right edge across", 2, {-100, 0}, {0, 0, -500, 600}},
        {"bottom edge in", 4, {0, 100}, {0, 0, 1000, 300}},
        {"corner in on both axes", 3, {10, 20}, {0, 0, 500, 300}},
        {"wide enough already", 2, {700, 0}, {0, 0, 700, 600}},
    };
    for (const auto& c : cases) {
        DRcRectangle* o = Frame();
        o->MoveHandle(c.handle, c.to, 0);
        EXPECT_EQ(o->bounds.left, c.bounds.left) << c.what;
        EXPECT_EQ(o->bounds.top, c.bounds.top) << c.what;
        EXPECT_EQ(o->bounds.right, c.bounds.right) << c.what;
        EXPECT_EQ(o->bounds.bottom, c.bounds.bottom) << c.what;
    }
}

TEST_F(MinSizeTest, TheFarCornerKeepsTheMinimumAndALockedFrameStaysAsItIs)
{
    DRcRectangle* o = Frame();
    o->SetCorner(100, 100, 0);
    EXPECT_EQ(o->bounds.right, 500);
    EXPECT_EQ(o->bounds.bottom, 300);

    DRcRectangle* locked = Frame();
    locked->bounds = {0, 0, 100, 100};  // smaller than its minimum, as a file may give it
    locked->Lock(true);
    locked->SetCorner(50, 50, 0);
    EXPECT_EQ(locked->bounds.right, 100);
    EXPECT_EQ(locked->bounds.bottom, 100);
}

TEST_F(MinSizeTest, ACopyKeepsTheMinimum)
{
    DRcRectangle* o = Frame();
    DRcDrawObject* copy = o->Clone();
    auto* framed = static_cast<DRcFramedObject*>(copy);
    EXPECT_EQ(framed->minWidth, 500);
    EXPECT_EQ(framed->minHeight, 300);
    delete copy;
}

}  // namespace

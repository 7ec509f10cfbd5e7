// The selection: growing by 50, selecting with and without adding, handle hits that report the
// object's own handle number, protected and hidden handles, and objects that leave the drawing.
#include "draw/draw.h"
#include "draw/drselection.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the selection of a model made by the DRAW tool, with plain rectangles put in through Add.
// The tests select objects, then read the count, the order and the handle points back from
// model_->selection. Handle points are kept in a record for each selected object, so a change to
// the object shows in hit tests only after Refresh. Hit tests go through ctx_, where one unit is
// one pixel, so the offsets in the tests are pixel distances.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
        model_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
        ctx_ = DRGetHitTestContext(tool_, 0);  // one drawing unit is one device pixel
    }
    void TearDown() override
    {
        delete model_;
        delete tool_;
        TKUndoTerminate();
    }
    DRcDrawObject* Add(DRRect r)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
        o->SetJournaling(false);
        model_->AddObject(o, 0);
        return o;
    }

    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    WGLHCTX ctx_ = 0;
};

TEST_F(SelectionTest, TheArraysGrowByFiftyFromNone)
{
    DRcSelection& s = model_->selection;
    EXPECT_EQ(s.Capacity(), 0u);
    std::vector<DRcDrawObject*> objects;
    for (int i = 0; i < 51; ++i) objects.push_back(Add({i * 10, 0, i * 10 + 5, 5}));
    s.Select(objects[0], true);
    EXPECT_EQ(s.Capacity(), 50u);
    for (int i = 1; i < 50; ++i) s.Select(objects[size_t(i)], true);
    EXPECT_EQ(s.Capacity(), 50u);
    // The arrays hold exactly 50 here, so the 51st object is the first that needs room: capacity
    // goes from 50 to 100, not to 51.
    s.Select(objects[50], true);
    EXPECT_EQ(s.Capacity(), 100u);
    EXPECT_EQ(s.Count(), 51u);
    EXPECT_EQ(s.ObjectAt(50), objects[50]);
    EXPECT_EQ(s.RecordAt(50)->points.size(), 8u);
    // Capacity is 100 by now, but the range check is against the count: index 51 is past the last
    // of 51 objects and gives null.
    EXPECT_EQ(s.ObjectAt(51), nullptr);
}

TEST_F(SelectionTest, SelectingAgainChangesNothingAndWithoutAddReplaces)
{
    DRcSelection& s = model_->selection;
    DRcDrawObject *a = Add({0, 0, 10, 10}), *b = Add({20, 0, 30, 10}), *c = Add({40, 0, 50, 10});
    s.Select(a, false);
    s.Select(b, true);
    // a is already in, so the count stays 2 and a keeps place 0, which leaves b at 1.
    s.Select(a, true);
    ASSERT_EQ(s.Count(), 2u);
    EXPECT_EQ(s.IndexOf(b), 1u);
    s.Select(c, false);
    ASSERT_EQ(s.Count(), 1u);
    EXPECT_EQ(s.ObjectAt(0), c);
    EXPECT_EQ(s.IndexOf(a), 1u) << "the count for an object not selected";
    s.Select(a, true);
    // Taking out the first object closes the gap: a moves from place 1 to place 0.
    s.Deselect(c);
    ASSERT_EQ(s.Count(), 1u);
    EXPECT_EQ(s.ObjectAt(0), a);
}

TEST_F(SelectionTest, AHandleHitGivesTheObjectsHandleNumber)
{
    DRcSelection& s = model_->selection;
    DRcDrawObject* o = Add({100, 100, 200, 150});
    o->handleMask = 0x0A;  // handles 1 (top right) and 3 (bottom right) only
    s.Select(o, false);
    // 99 is no handle's number, so the 3 expected below must have been written by HitHandle.
    uint32_t handle = 99;
    EXPECT_EQ(s.HitHandle({202, 148}, &handle, ctx_), o);
    EXPECT_EQ(handle, 3u) << "the second point is handle 3";
    // Handle 1 sits at (200, 100), so this point is 3 pixels off both ways and still hits; 4
    // pixels, as in the next miss, does not.
    EXPECT_EQ(s.HitHandle({197, 103}, &handle, ctx_), o);
    EXPECT_EQ(handle, 1u);
    EXPECT_EQ(s.HitHandle({204, 150}, &handle, ctx_), nullptr) << "beyond the 3-pixel square";
    EXPECT_EQ(s.HitHandle({100, 100}, &handle, ctx_), nullptr) << "no handle 7 in the mask";

    s.ShowHandles(o, false);
    EXPECT_EQ(s.HitHandle({202, 148}, &handle, ctx_), nullptr) << "hidden handles are never hit";
    s.ShowHandles(o, true);
    EXPECT_EQ(s.HitHandle({202, 148}, &handle, ctx_), o);

    o->Lock(true);
    s.Refresh(o);
    EXPECT_TRUE(s.RecordAt(0)->isProtected);
    EXPECT_EQ(s.HitHandle({202, 148}, &handle, ctx_), nullptr) << "a protected object's handles";
}

TEST_F(SelectionTest, HandlesFollowTheObjectWhenRefreshed)
{
    DRcSelection& s = model_->selection;
    DRcDrawObject* o = Add({0, 0, 100, 100});
    s.Select(o, false);
    // The rectangle now ends at (1100, 1100), but its record still has handle 3 at (100, 100)
    // until Refresh computes the points again.
    o->MoveTo(1000, 1000, 0);
    uint32_t handle = 0;
    EXPECT_EQ(s.HitHandle({1100, 1100}, &handle, ctx_), nullptr) << "the points as last computed";
    s.Refresh(o);
    EXPECT_EQ(s.HitHandle({1100, 1100}, &handle, ctx_), o);
    EXPECT_EQ(handle, 3u);
}

TEST_F(SelectionTest, AnObjectThatLeavesTheDrawingLeavesTheSelection)
{
    DRcSelection& s = model_->selection;
    DRcDrawObject* a = Add({0, 0, 10, 10});
    DRcDrawObject* b = Add({20, 0, 30, 10});
    s.Select(a, false);
    s.Select(b, true);
    TKUndoBeginStep(uintptr_t("delete"), kTKStepUndoable, true);
    a->UndoableDelete();
    TKUndoEndStep();
    ASSERT_EQ(s.Count(), 1u);
    EXPECT_EQ(s.ObjectAt(0), b);
    model_->Clear();
    EXPECT_EQ(s.Count(), 0u);
}

}  // namespace

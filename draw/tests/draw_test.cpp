// Drawn objects on a model whose owner lends an anchor service: anchors by mode, following
// them, designer frames kept first, undoable deletion, and objects carried between rectangles.
#include "draw/draw.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// An owner whose anchor service keeps plain anchors; one released undoably is parked, so that
// undo can hand it back.
class Owner final : public TKcBasicObject, public DRAnchorService {
public:
    Owner() : TKcBasicObject(kTKModeNotNew) {}
    ~Owner() override
    {
        // An anchor is in one list at most, because a release takes it out of both before parking
        // it, so nothing is deleted twice.
        for (TKcAnchor* a : live) delete a;
        for (TKcAnchor* a : parked) delete a;
    }
    void* CastTo(TKClassId id) override
    {
        // The cast matters with two base classes: the caller gets a bare pointer and will use it
        // as the service, whose part of the object need not start where the object does.
        if (id == kDRAnchorServiceIface) return anchoring ? static_cast<DRAnchorService*>(this) : nullptr;
        return TKcBasicObject::CastTo(id);
    }
    TKcAnchor* CreateAnchor(int32_t x, int32_t y, TKClassId kind, TKcObject* object, uint32_t flags,
                            uint16_t) override
    {
        auto* a = new (kTKAllocUnmanaged, kTKGeneralPool) TKcAnchor(x, y, kind, object, flags, 0);
        live.push_back(a);
        return a;
    }
    void ReleaseAnchor(TKcAnchor* anchor, uint16_t zone) override
    {
        // Both lists are searched because an anchor that undo has handed back is still among the
        // parked ones when it is released again.
        std::erase(live, anchor);
        std::erase(parked, anchor);
        // A release in undo mode must keep the anchor alive, since the undo log may give the same
        // pointer back to its object.
        if (zone == kTKUndoMode)
            parked.push_back(anchor);
        else
            delete anchor;
    }
    // Read at every cast, so a test can withdraw the service after the models are made.
    bool anchoring = true;
    // Nothing moves an anchor from parked back to live when undo returns it, so after an undo the
    // tests look at the objects' own pointers and not at these lists.
    std::vector<TKcAnchor*> live, parked;
};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        // Both models share one owner, so anchors made for either are counted in the same live
        // list.
        model_ = new (kTKAllocUnmanaged, kTKObjectsPool)
            DRcDrawMViewDSet(nullptr, &owner_, DRModelVariant::Layer, 0);
        other_ = new (kTKAllocUnmanaged, kTKObjectsPool)
            DRcDrawMViewDSet(nullptr, &owner_, DRModelVariant::Layer, 0);
    }
    void TearDown() override
    {
        // The models go first, while their owner can still take back anchors, then the undo log.
        // The owner is a member of the fixture and so outlives both, together with its parked
        // anchors.
        delete model_;
        delete other_;
        TKUndoTerminate();
    }
    DRcDrawObject* Add(DRRect r, uint32_t mode = kDRMoveAndSize, DRcDrawMViewDSet* m = nullptr)
    {
        m = m ? m : model_;
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
        // The mode is set before UpdateAnchors, which decides from it how many anchors to make.
        o->anchoring = mode;
        m->AddObject(o, 0);
        o->UpdateAnchors(0);
        return o;
    }

    Owner owner_;
    DRcDrawMViewDSet* model_ = nullptr;
    DRcDrawMViewDSet* other_ = nullptr;
};

bool Same(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(DrawTest, TheModeDecidesWhichCornersAreAnchored)
{
    DRcDrawObject* both = Add({10, 20, 110, 220}, kDRMoveAndSize);
    ASSERT_TRUE(both->first && both->second);
    EXPECT_EQ(both->first->flags, kDRAnchorFirstMoveSize);
    EXPECT_EQ(both->second->flags, kDRAnchorSecond);
    EXPECT_EQ(both->second->x, 110);
    EXPECT_EQ(both->second->y, 220);
    EXPECT_EQ(both->first->classId, kDRRectangleKind);
    DRcDrawObject* moving = Add({0, 0, 5, 5}, kDRMoveOnly);
    ASSERT_TRUE(moving->first);
    EXPECT_EQ(moving->first->flags, kDRAnchorFirstMove);
    EXPECT_EQ(moving->second, nullptr);
    DRcDrawObject* free = Add({0, 0, 5, 5}, kDRFree);
    EXPECT_EQ(free->first, nullptr);
    // Two anchors for the first object, one for the second and none for the free one make three.
    EXPECT_EQ(owner_.live.size(), 3u);
}

TEST_F(DrawTest, ChangingThePlacementRemakesTheAnchors)
{
    DRcDrawObject* o = Add({10, 20, 110, 220});
    o->SetJournaling(false);
    struct {
        uint32_t placement;
        size_t anchors;
    } cases[] = {{kDRMoveOnly, 1}, {kDRFree, 0}, {kDRMoveAndSize, 2}};
    // The object starts with two anchors and goes to one, to none and back to two, so the cases
    // cover both giving anchors up and making them anew. As live holds every anchor in use, one
    // left behind would show in the count.
    for (const auto& c : cases) {
        o->SetCellPlacement(c.placement);
        EXPECT_EQ(owner_.live.size(), c.anchors) << c.placement;
        EXPECT_EQ(o->first != nullptr, c.anchors > 0) << c.placement;
        EXPECT_EQ(o->second != nullptr, c.anchors > 1) << c.placement;
    }
    // A ghost never holds anchors of its own.
    DRcDrawObject* ghost = o->MakeGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->flags & kDRFlagGhost);
    EXPECT_FALSE(ghost->flags & (kDRFlagDrawn | kDRFlagJournals));
    ghost->UpdateAnchors(0);
    EXPECT_EQ(ghost->first, nullptr);
    // The two are still those of the original from the last case; the ghost added none.
    EXPECT_EQ(owner_.live.size(), 2u);
    delete ghost;
}

TEST_F(DrawTest, ClearingTheModelIsOneUndoableStep)
{
    Add({0, 0, 5, 5});
    Add({10, 10, 20, 20});
    TKUndoBeginStep(uintptr_t("clear"), kTKStepUndoable, true);
    model_->Clear();
    // The step has to be closed before it can be undone.
    TKUndoEndStep();
    EXPECT_EQ(model_->Count(), 0u);
    EXPECT_TRUE(owner_.live.empty());
    TKUndoPerform(nullptr);
    ASSERT_EQ(model_->Count(), 2u);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_TRUE(model_->At(i)->first && model_->At(i)->second) << "its anchors are its own again";
}

TEST_F(DrawTest, AnOwnerWithoutAnchoringLeavesObjectsFree)
{
    // The models already exist here, so the object stays free only because the service is asked
    // for again when anchors are made.
    owner_.anchoring = false;
    DRcDrawObject* o = Add({0, 0, 5, 5});
    EXPECT_EQ(o->first, nullptr);
    EXPECT_EQ(o->second, nullptr);
}

TEST_F(DrawTest, AnObjectFollowsItsAnchorsAndHidesWhenBothAreLost)
{
    DRcDrawObject* o = Add({10, 20, 110, 220});
    o->first->x = 30;
    o->first->y = 25;
    o->second->x = 200;
    o->second->y = 300;
    o->AnchorsMoved(0);
    EXPECT_TRUE(Same(o->bounds, {30, 25, 200, 300}));
    // Bits 0x20 here and 0x10 below each mark an anchor as lost, and the object is hidden only
    // once both anchors carry one of them.
    o->first->flags |= 0x20;
    o->AnchorsMoved(0);
    EXPECT_TRUE(o->IsShown()) << "one anchor left keeps it shown";
    o->second->flags |= 0x10;
    // Moving an anchor while both are lost leaves the bounds alone, but the new place is kept and
    // used later.
    o->second->x = 999;
    o->AnchorsMoved(0);
    EXPECT_FALSE(o->IsShown());
    EXPECT_TRUE(Same(o->bounds, {30, 25, 200, 300})) << "it stays where it was";
    // Assigning the flags drops the lost mark from the first anchor only. The second is still
    // lost, yet its x of 999 becomes the right edge, so one good anchor is enough for both
    // positions to count again.
    o->first->flags = kDRAnchorFirstMoveSize;
    o->AnchorsMoved(0);
    EXPECT_TRUE(o->IsShown());
    EXPECT_EQ(o->bounds.right, 999);
}

TEST_F(DrawTest, DesignerFramesStayTogetherAtTheStart)
{
    DRcDrawObject* a = Add({0, 0, 5, 5});
    DRcDrawObject* f1 = DRNewDesignerFrame({0, 0, 9, 9});
    model_->AddObject(f1, 0);
    DRcDrawObject* b = Add({0, 0, 5, 5});
    DRcDrawObject* f2 = DRNewDesignerFrame({0, 0, 9, 9});
    // Added in the order a, f1, b, f2, the objects must end as f1, f2, a, b: a new frame goes
    // behind the frames already there and ahead of the rest, and each group keeps its own order.
    model_->AddObject(f2, 0);
    ASSERT_EQ(model_->Count(), 4u);
    EXPECT_EQ(model_->At(0), f1);
    EXPECT_EQ(model_->At(1), f2);
    EXPECT_EQ(model_->At(2), a);
    EXPECT_EQ(model_->At(3), b);
    EXPECT_EQ(f1->Value(kDRValueFrameStyle), 1);
    EXPECT_EQ(f1->Value(kDRValueFrameColour), int32_t(kDRDefaultColour));
}

TEST_F(DrawTest, AnUndoneDeletionPutsTheObjectBackWithItsAnchors)
{
    DRcDrawObject* o = Add({10, 20, 110, 220});
    TKUndoBeginStep(uintptr_t("delete"), kTKStepUndoable, true);
    o->UndoableDelete();
    TKUndoEndStep();
    EXPECT_EQ(model_->Count(), 0u);
    EXPECT_TRUE(owner_.live.empty());
    TKUndoPerform(nullptr);
    ASSERT_EQ(model_->Count(), 1u);
    // The very same object returns, so an undoable deletion only detaches it and pointers to it
    // stay good through the undo.
    EXPECT_EQ(model_->At(0), o);
    EXPECT_EQ(o->model, model_);
    EXPECT_TRUE(o->first && o->second) << "its anchors are its own again";
}

TEST_F(DrawTest, CarriedObjectsAreScaledIntoTheTargetRectangle)
{
    DRcDrawObject* inside = Add({100, 100, 150, 200});
    DRcDrawObject* outside = Add({500, 500, 600, 600});
    DRcDrawObject* frame = DRNewDesignerFrame({100, 100, 200, 200});
    model_->AddObject(frame, 0);
    // Copied into a rectangle twice as wide: the copy stretches, the source stays.
    DRMoveAnchoredObjects(other_, model_, {100, 100, 200, 300}, {1000, 0, 1200, 200}, false);
    ASSERT_EQ(other_->Count(), 1u) << "only the object within; the frame is the sheet's";
    // The source is 100 wide and 200 high, the target 200 by 200, so x doubles and y keeps its
    // scale: the left edge 100 goes to 1000, the right edge 150 to 1000 + 50 * 2 = 1100, and the
    // height stays 100.
    EXPECT_TRUE(Same(other_->At(0)->bounds, {1000, 0, 1100, 100}));
    EXPECT_TRUE(other_->At(0)->first) << "anchored where it landed";
    EXPECT_TRUE(Same(inside->bounds, {100, 100, 150, 200}));
    // Moved into another model: it leaves this one.
    DRMoveAnchoredObjects(other_, model_, {100, 100, 200, 300}, {0, 0, 100, 200}, true);
    EXPECT_EQ(inside->model, other_);
    // Here both rectangles are 100 by 200, so the object is only shifted, by 100 to the left and
    // 100 up.
    EXPECT_TRUE(Same(inside->bounds, {0, 0, 50, 100}));
    // The object outside the source and the designer frame stay behind, although the frame lies
    // wholly within it.
    EXPECT_EQ(model_->Count(), 2u);
    EXPECT_EQ(outside->model, model_);
    // An empty source axis keeps the scale 1.
    DRMoveAnchoredObjects(model_, model_, {500, 500, 500, 700}, {0, 0, 40, 400}, true);
    // The source ends at x 500 and the object at 600, so it is not taken, and neither its place
    // nor its size changes.
    EXPECT_TRUE(Same(outside->bounds, {500, 500, 600, 600})) << "it does not lie within";
}

}  // namespace

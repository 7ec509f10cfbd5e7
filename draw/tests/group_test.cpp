// Groups: bounds as the union of the members, hit tests that take the nearest member and pass
// through a group they miss, clones with their members.
#include "draw/draw.h"
#include "draw/drgroup.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <gtest/gtest.h>

namespace {

class GroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKUndoCreate();
        tool_ = DRAWToolCt(0);
        model_ = static_cast<DRcDrawMViewDSet*>(tool_->CreateObject(kDRDrawModelClass, nullptr, nullptr, 0));
        hit_ = DRGetHitTestContext(tool_, 0);
    }
    void TearDown() override
    {
        delete model_;
        delete tool_;
        TKUndoTerminate();
    }
    // An object hit at distance 0 anywhere within its widened bounds once it is filled (Fill).
    static DRcDrawObject* Filled(DRRect r)
    {
        auto* o = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
        o->SetJournaling(false);
        o->flags |= kDRFlagHitsInside;
        return o;
    }
    // The fill comes from the style, which joining a model reads again.
    static void Fill(std::initializer_list<DRcDrawObject*> objects)
    {
        for (DRcDrawObject* o : objects) o->flags |= kDRFlagFilled;
    }
    static DRcDrawGroup* Group(std::initializer_list<DRcDrawObject*> members)
    {
        auto* g = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawGroup(0);
        g->SetJournaling(false);
        for (DRcDrawObject* m : members) g->AddChild(m, nullptr, 0);
        return g;
    }

    DRcDrawTool* tool_ = nullptr;
    DRcDrawMViewDSet* model_ = nullptr;
    WGLHCTX hit_ = 0;
};

bool Same(const DRRect& a, const DRRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(GroupTest, BoundsAreTheMembersUnionAndMembersTakeTheModelAndParent)
{
    DRcDrawGroup* empty = Group({});
    EXPECT_TRUE(Same(empty->bounds, {0, 0, 0, 0}));
    uint16_t distance = 0;
    EXPECT_EQ(empty->HitTest({0, 0}, &distance, hit_, hit_), nullptr) << "an empty group is never hit";
    delete empty;

    DRcDrawObject* a = Filled({100, 100, 200, 200});
    DRcDrawObject* b = Filled({500, 50, 600, 150});
    DRcDrawGroup* inner = Group({b});
    DRcDrawGroup* outer = Group({a, inner});
    EXPECT_EQ(outer->flags & kDRFlagGroup, kDRFlagGroup);
    EXPECT_TRUE(Same(outer->bounds, {100, 50, 600, 200}));
    model_->AddObject(outer, 0);
    EXPECT_EQ(b->model, model_) << "members of nested groups follow the group's model";
    EXPECT_EQ(b->parent, inner);
    EXPECT_EQ(inner->parent, outer);
    EXPECT_FALSE(a->IsSelectableAlone()) << "a member goes with its group";
    EXPECT_TRUE(outer->IsSelectableAlone());
    outer->RemoveChild(inner, 0);
    EXPECT_TRUE(Same(outer->bounds, {100, 100, 200, 200}));
    EXPECT_EQ(inner->parent, nullptr);
    delete inner;
}

TEST_F(GroupTest, AHitTakesTheNearestMemberAndTheUpperOneOnATie)
{
    DRcDrawObject* low = Filled({0, 0, 100, 100});
    DRcDrawObject* high = Filled({50, 50, 150, 150});
    model_->AddObject(low, 0);
    model_->AddObject(high, 0);
    Fill({low, high});
    EXPECT_EQ(DRModelHitObject(model_, {75, 75}, hit_), high) << "both at 0: the upper one";
    EXPECT_EQ(DRModelHitObject(model_, {-30, -30}, hit_), low) << "beyond the upper one's reach";
    EXPECT_EQ(DRModelHitObject(model_, {1000, 1000}, hit_), nullptr);
}

TEST_F(GroupTest, AMissedGroupDoesNotMaskAnObjectBelowIt)
{
    // The group lies above the object; the point lies within the object's tolerance but
    // outside the group's widened bounds.
    DRcDrawObject* below = Filled({0, 0, 100, 100});
    DRcDrawObject* member = Filled({300, 0, 400, 100});
    DRcDrawGroup* group = Group({member});
    model_->AddObject(below, 0);
    model_->AddObject(group, 0);
    Fill({below, member});
    EXPECT_EQ(DRModelHitObject(model_, {150, 50}, hit_), below);
    uint16_t distance = 0;
    EXPECT_EQ(group->HitTest({150, 50}, &distance, hit_, hit_), nullptr);
    EXPECT_EQ(distance, 61) << "a miss counts as the tolerance plus one";
    // A point inside the group: the group (not its member) is the object hit.
    EXPECT_EQ(DRModelHitObject(model_, {350, 50}, hit_), group);
    group->Show(false);
    EXPECT_EQ(DRModelHitObject(model_, {350, 50}, hit_), nullptr) << "a hidden group hides its members";
}

TEST_F(GroupTest, AnUndoableDeleteOfAMemberLeavesItsGroupAndUndoPutsItBack)
{
    DRcDrawObject* a = Filled({0, 0, 10, 10});
    DRcDrawObject* b = Filled({20, 0, 30, 10});
    DRcDrawGroup* group = Group({a, b});
    model_->AddObject(group, 0);
    TKUndoBeginStep(uintptr_t("delete"), kTKStepUndoable, true);
    b->UndoableDelete();
    TKUndoEndStep();
    EXPECT_EQ(group->Count(), 1u);
    EXPECT_EQ(b->parent, nullptr);
    TKUndoPerform(nullptr);
    ASSERT_EQ(group->Count(), 2u);
    EXPECT_EQ(group->At(1), b);
    EXPECT_EQ(b->parent, group);
}

TEST_F(GroupTest, ACloneCopiesTheMembersDeeply)
{
    DRcDrawGroup* inner = Group({Filled({0, 0, 10, 10})});
    DRcDrawGroup* outer = Group({inner, Filled({20, 20, 40, 40})});
    auto* copy = dynamic_cast<DRcDrawGroup*>(outer->Clone());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Count(), 2u);
    auto* innerCopy = dynamic_cast<DRcDrawGroup*>(copy->At(0));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(innerCopy->Count(), 1u);
    EXPECT_TRUE(Same(copy->bounds, {0, 0, 40, 40}));
    DRcDrawObject* ghost = outer->MakeGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->kind, kDRRectangleKind);
    EXPECT_TRUE(Same(ghost->bounds, {0, 0, 40, 40}));
    delete ghost;
    delete copy;
    delete outer;
}

}  // namespace

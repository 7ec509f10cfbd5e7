// The drawing collection: properties read over its members (mixed when they differ) and set
// on each, its members by index and count, and what it does to the set as a whole: rotating
// about one centre (a second rotation replacing the first, another change starting afresh),
// flipping about the set's centre, grouping and deleting what may be, leaving protected
// members alone.
#include "draw/draw.h"
#include "draw/drcollection.h"
#include "draw/drmembers.h"
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkreport.h"
#include "shell/vrdmembers.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Builds a drawing collection beside a model, drives it by property and command ids and reads the
// effect off the member rectangles. Member puts a box in the model and its proxy in the set; Get,
// Set and Run find their targets by id, so SetUp registers the member tables first. Rotation is
// remembered by the set between calls and dropped when a member changes by itself, so the order of
// calls matters in those tests. Centre gives the midpoint of an object's transformed bounds, by
// which turning and flipping are measured.
WGLPOINT Centre(DRcDrawObject* o)
{
    const DRRect r = o->GetTransformedBounds(true);
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

class Collection : public DrawModelTest {
protected:
    void SetUp() override
    {
        DrawModelTest::SetUp();
        VRDRegisterMemberTables();
        DRRegisterMembers();
        set_ = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawCollection(nullptr, 0);
        // hold_ keeps the set alive for the length of the test; set_ is only a plain pointer to
        // it.
        TKPtrSet(&hold_, set_);
    }
    void TearDown() override
    {
        // The set is released first, while the tables and the model still stand; the tables then
        // go in the reverse order of their registration.
        TKPtrFree(&hold_, 0);
        DRWithdrawMembers();
        VRDWithdrawMemberTables();
        DrawModelTest::TearDown();
    }
    DRcRectangle* Member(DRRect r)
    {
        auto* box = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
        model_->AddObject(box, 0);
        // The set holds proxies, not the drawing objects themselves. Boxes are added to both in
        // the same order, so index 0 is the first box made.
        set_->memberPart.Add(DRGetProxy(box), 0);
        return box;
    }
    std::pair<int32_t, bool> Get(uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKInvokeById(set_, 0, id, &v, 0);
        // Value and flag are both read out before TKValueClear resets the record.
        std::pair<int32_t, bool> read{TKValueLong(&v), (v.flags & kTKValMixed) != 0};
        TKValueClear(&v);
        return read;
    }
    uint32_t Set(uint32_t id, int32_t value)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, uint32_t(value), kTKValLong);
        TKQuietSection quiet;
        // TKCatch turns a raised error into its code, so 0 means that the set went through, and
        // the value is cleared in either case.
        const uint32_t code = TKCatch([&] { TKSetById(set_, 0, id, &v, 0); }).code;
        TKValueClear(&v);
        return code;
    }
    uint32_t Run(uint32_t id, TKValue* result = nullptr)
    {
        TKQuietSection quiet;
        return TKCatch([&] { TKExecuteCommand(set_, result, id, nullptr, 0, 0, 0); }).code;
    }

    DRcDrawCollection* set_ = nullptr;
    TKPtrCell hold_;
};

TEST_F(Collection, AReadOverMembersThatDifferIsTheFirstsMarkedMixedAndASetReachesEach)
{
    DRcRectangle* a = Member({100, 100, 300, 200});
    DRcRectangle* b = Member({500, 100, 700, 300});
    // The lefts are 100 and 500 and the heights 100 and 200, so these two read as mixed; the tops
    // (100) and widths (200) agree.
    const struct {
        uint32_t id;
        int32_t value;
        bool mixed;
    } rows[] = {
        {kDRPropLeft, 100, true},   {kDRPropTop, 100, false},  {kDRPropWidth, 200, false},
        {kDRPropHeight, 100, true}, {kDRPropLocked, 0, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Get(row.id), std::make_pair(row.value, row.mixed)) << std::hex << row.id;
    EXPECT_EQ(Set(kDRPropHeight, 50), 0u);
    // A height of 50 below the top at 100 puts both lower edges at 150, although they started at
    // 200 and 300.
    EXPECT_EQ(a->GetCorner().y, 150);
    EXPECT_EQ(b->GetCorner().y, 150);
    EXPECT_EQ(Get(kDRPropHeight), std::make_pair(50, false));

    TKValue count, first;
    TKValueInitRecord(&count);
    TKValueInitRecord(&first);
    set_->script.MemberCount(&count);
    set_->script.MemberAt(0, &first);
    EXPECT_EQ(TKValueLong(&count), 2);
    // Both sides are brought to TKcObject pointers, so that the same base part of the proxy is
    // compared.
    EXPECT_EQ(reinterpret_cast<TKcObject*>(first.payload), static_cast<TKcObject*>(DRGetProxy(a)));
    TKValueClear(&first);
    EXPECT_EQ(set_->GetClassId(), kDRDrawCollectionClass);
    EXPECT_EQ(set_->CastTo(kDRTraitGeometry), nullptr) << "the members serve their geometry";
}

TEST_F(Collection, ASecondRotationReplacesTheFirstAboutTheSameCentre)
{
    DRcRectangle* a = Member({0, 0, 200, 100});
    DRcRectangle* b = Member({800, 0, 1000, 100});
    EXPECT_EQ(Set(kDRPropRotation, 30), 0u);
    EXPECT_EQ(Set(kDRPropRotation, 50), 0u);
    EXPECT_EQ(Get(kDRPropRotation).first, 50);
    // The property counts whole degrees, the member's field tenths of a degree: 50 is stored as
    // 500.
    EXPECT_EQ(a->rotation, 500);
    EXPECT_EQ(b->rotation, 500) << "turned by 50, not by 80";
    // About the set's first centre (500, 50): each member's centre at 50 degrees round it.
    const double angle = 50 * M_PI / 180;
    for (auto [o, dx] : {std::pair{a, -400.0}, std::pair{b, 400.0}}) {
        // The centres start 400 to the left and right of (500, 50). With cos 50 about 0.643 and
        // sin 50 about 0.766 they end near x 243 and 757, some 306 away from y 50. The y check
        // compares distances only, so it does not tell the sense of the turn; 3 units are left for
        // rounding.
        const WGLPOINT c = Centre(o);
        const double rx = std::cos(angle) * dx, ry = -std::sin(angle) * dx;
        EXPECT_NEAR(c.x, 500 + rx, 3);
        EXPECT_NEAR(std::abs(c.y - 50), std::abs(ry), 3);
    }
    EXPECT_EQ(Set(kDRPropRotation, 0), 0u);
    EXPECT_EQ(a->rotation, 0);
    EXPECT_NEAR(Centre(a).x, 100, 2) << "back where it was";
    EXPECT_NEAR(Centre(a).y, 50, 2);
}

TEST_F(Collection, AnotherChangeOfAMemberEndsTheSetsRotation)
{
    // Low enough that the turned members stay inside the extent.
    DRcRectangle* a = Member({0, 1000, 200, 1100});
    DRcRectangle* b = Member({800, 1000, 1000, 1100});
    EXPECT_EQ(Set(kDRPropRotation, 30), 0u);
    TKValue args[2];
    for (TKValue& v : args) TKValueInitRecord(&v);
    TKValueSet(&args[0], 100, kTKValLong);
    TKValueSet(&args[1], 0, kTKValLong);
    TKQuietSection quiet;
    // The move goes to b's own proxy, past the set, so the set can learn of it only by notice.
    EXPECT_EQ(TKCatch([&] { TKExecuteCommand(DRGetProxy(b), nullptr, kDRCmdMoveBy, args, 2, 0, 0); }).code,
              0u);
    EXPECT_EQ(set_->rotation, 0) << "the move's notice ends the rotation";
    EXPECT_EQ(Set(kDRPropRotation, 10), 0u);
    // The first 30 degrees now count as the members' own position: 300 + 100 = 400. Had the set
    // still remembered its rotation, 10 would have replaced 30 and left 100.
    EXPECT_EQ(a->rotation, 400) << "a further turn by 10 from where it stands";
    EXPECT_EQ(b->rotation, 400);
}

TEST_F(Collection, FlippingMirrorsTheMembersAboutTheSetsCentreAndLeavesProtectedOnes)
{
    DRcRectangle* a = Member({0, 0, 100, 100});
    DRcRectangle* b = Member({300, 0, 500, 100});
    DRcRectangle* locked = Member({700, 0, 800, 50});
    locked->Lock(true);
    // The protected member stays put but still counts towards the span. Centre 400 takes a from 50
    // to 750 and leaves b at 400; without the locked box the span would be 0..500 with centre 250,
    // and a would land on 450.
    EXPECT_EQ(Run(kDRCmdFlipHorizontal), 0u);
    // The set spans 0..800: centre 400.
    EXPECT_EQ(Centre(a).x, 750);
    EXPECT_EQ(Centre(b).x, 400);
    EXPECT_EQ(a->flipBits, 1u);
    EXPECT_EQ(Centre(locked).x, 750) << "a protected member stays";
    EXPECT_EQ(locked->flipBits, 0u);
    EXPECT_EQ(Run(kDRCmdFlipVertical), 0u);
    // The horizontal flip is bit 1 and the vertical one bit 2, so both together read 3.
    EXPECT_EQ(a->flipBits, 3u);
    EXPECT_EQ(Centre(a).y, 50) << "all span 0..100 high";
}

TEST_F(Collection, GroupingTakesTheUnprotectedMembersInTheirStackingOrder)
{
    DRcRectangle* a = Member({0, 0, 100, 100});
    DRcRectangle* locked = Member({200, 0, 300, 100});
    DRcRectangle* b = Member({400, 0, 500, 100});
    locked->Lock(true);
    TKValue result;
    TKValueInitRecord(&result);
    EXPECT_EQ(Run(kDRCmdGroup, &result), 0u);
    // Two of the three boxes moved into the group, which leaves the locked box below and the new
    // group above it.
    ASSERT_EQ(model_->Count(), 2u);
    auto* group = dynamic_cast<DRcDrawGroup*>(model_->At(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(model_->At(0), locked);
    ASSERT_EQ(group->Count(), 2u);
    EXPECT_EQ(group->At(0), a);
    EXPECT_EQ(group->At(1), b);
    EXPECT_TRUE(model_->selection.Contains(group)) << "the group is the new selection";
    EXPECT_EQ(reinterpret_cast<TKcObject*>(result.payload), static_cast<TKcObject*>(DRGetProxy(group)));
    TKValueClear(&result);
}

TEST_F(Collection, GroupingOnlyProtectedMembersMakesAnEmptyGroup)
{
    Member({0, 0, 100, 100})->Lock(true);
    // With no member free to be taken the command still reports no error and still adds its group.
    EXPECT_EQ(Run(kDRCmdGroup), 0u);
    ASSERT_EQ(model_->Count(), 2u);
    auto* group = dynamic_cast<DRcDrawGroup*>(model_->At(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 0u);
}

TEST_F(Collection, DeletingTakesEveryMemberThatMayGo)
{
    Member({0, 0, 100, 100});
    DRcRectangle* kept = Member({200, 0, 300, 100});
    Member({400, 0, 500, 100});
    // It is clearing this flag, not setting it, that keeps the member from being deleted.
    kept->flags &= ~kDRFlagLockPair;
    EXPECT_EQ(Run(kSHCmdClearParts), 0u);
    ASSERT_EQ(model_->Count(), 1u);
    EXPECT_EQ(model_->At(0), kept);
    EXPECT_EQ(set_->memberPart.Count(), 1) << "the deleted members left the set";
}

}  // namespace

namespace {

TEST_F(Collection, UngroupingASetUngroupsEachGroupInIt)
{
    Member({0, 0, 100, 100});
    Member({200, 0, 300, 100});
    EXPECT_EQ(Run(kDRCmdGroup), 0u);
    ASSERT_EQ(model_->Count(), 1u);
    // The set still lists the two boxes, which now belong to the group. They are removed from the
    // end, so that index 0 stays valid, and the group's proxy takes their place.
    set_->memberPart.RemoveAt(1);
    set_->memberPart.RemoveAt(0);
    set_->memberPart.Add(DRGetProxy(model_->At(0)), 0);
    EXPECT_EQ(Run(kDRCmdUngroup), 0u);
    ASSERT_EQ(model_->Count(), 2u);
    EXPECT_EQ(dynamic_cast<DRcDrawGroup*>(model_->At(0)), nullptr);
    // Both freed boxes are selected once the group is gone.
    EXPECT_EQ(model_->selection.Count(), 2u);
}

}  // namespace

// The members of drawn objects by id through their proxies: the geometry, state, transform and
// style properties read and set, what protection, the extent and a missing style refuse, the
// commands that move, size, restack and delete, and the notices around each change.
#include "draw/draw.h"
#include "draw/drmembers.h"
#include "draw/drproxyhandlers.h"
#include "draw/tests/draw_fixture.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "shell/vrdmembers.h"

#include <gtest/gtest.h>

namespace {

// Drives drawn objects the way a script does: a member id goes to the object's proxy, the
// registered member tables find its handler, and the handler changes the object. The tables must
// be registered before the first call by id, so they are set up and withdrawn around each test.
// The helpers turn answers and raised errors into plain numbers, and the tests then look at the
// object itself to see what really changed.
class ProxyHandlers : public DrawModelTest {
protected:
    void SetUp() override
    {
        DrawModelTest::SetUp();
        VRDRegisterMemberTables();
        DRRegisterMembers();
    }
    void TearDown() override
    {
        // Withdrawn in the reverse order of SetUp, and before the base fixture takes its own state
        // down.
        DRWithdrawMembers();
        VRDWithdrawMemberTables();
        DrawModelTest::TearDown();
    }

    // Gives the pointer back with its own type, so that making an object and adding it fit in one
    // expression.
    template <typename Object>
    Object* Add(Object* o)
    {
        model_->AddObject(o, 0);
        return o;
    }
    // The default box is 300 wide and 300 high with its origin at {100, 200}; the numbers expected
    // in the tests start from there.
    DRcRectangle* Box(DRRect r = {100, 200, 400, 500})
    {
        return Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0));
    }
    static TKcObject* Of(DRcDrawObject* o) { return DRGetProxy(o); }

    // What a property read gives besides its value: flags tell whether it could be read at all,
    // and in extra the bits under 0xC tell its access, 0x8 for read-only and 0 when it may be set.
    struct Read {
        int32_t value;
        uint8_t flags;
        uint32_t extra;
    };
    Read Get(TKcObject* target, uint32_t id)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKInvokeById(target, 0, id, &v, 0);
        // The fields are copied out before the value is cleared, so the result does not depend on
        // it.
        Read read{TKValueLong(&v), v.flags, v.extra};
        TKValueClear(&v);
        return read;
    }
    // The error raised, 0 when none.
    uint32_t Set(TKcObject* target, uint32_t id, int32_t value)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, uint32_t(value), kTKValLong);
        TKQuietSection quiet;
        // Catching the error here lets the value be cleared on a refusal too, and turns the
        // refusal into a code that the test can compare.
        TKCaught caught = TKCatch([&] { TKSetById(target, 0, id, &v, 0); });
        TKValueClear(&v);
        return caught.code;
    }
    uint32_t Run(TKcObject* target, uint32_t id, std::initializer_list<int32_t> arguments = {})
    {
        // A call may pass at most four arguments, the size of this array; kDRCmdSetRectangle uses
        // all four.
        TKValue args[4];
        uint32_t n = 0;
        for (int32_t a : arguments) {
            TKValueInitRecord(&args[n]);
            TKValueSet(&args[n++], uint32_t(a), kTKValLong);
        }
        TKQuietSection quiet;
        TKCaught caught = TKCatch([&] { TKExecuteCommand(target, nullptr, id, args, n, 0, 0); });
        return caught.code;
    }
};

TEST_F(ProxyHandlers, GeometryReadsAndSetsFollowTheObject)
{
    DRcRectangle* box = Box();
    TKcObject* proxy = Of(box);
    // The rows run in order on one box, and each builds on those before it. Setting left or top
    // moves the box without resizing it, so width and height still read 300 afterwards; the last
    // row starts from the 120 set two rows earlier.
    const struct {
        uint32_t id;
        int32_t before, set, after;
    } rows[] = {
        {kDRPropLeft, 100, 150, 150}, {kDRPropTop, 200, 250, 250}, {kDRPropWidth, 300, 120, 120},
        {kDRPropHeight, 300, 80, 80}, {kDRPropWidth, 120, -5, 0},  // a negative width puts the corner on the origin
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Get(proxy, row.id).value, row.before) << std::hex << row.id;
        EXPECT_EQ(Set(proxy, row.id, row.set), 0u);
        EXPECT_EQ(Get(proxy, row.id).value, row.after) << std::hex << row.id;
    }
    EXPECT_EQ(box->GetOrigin().x, 150);
    EXPECT_EQ(box->GetCorner().x, 150) << "width 0";
    // The top of 250 plus the height of 80.
    EXPECT_EQ(box->GetCorner().y, 330);
}

TEST_F(ProxyHandlers, APointOutsideTheExtentIsRefusedAndTheObjectStays)
{
    DRcRectangle* box = Box();
    model_->SetExtent({0, 0, 1000, 1000}, 0);
    EXPECT_EQ(Set(Of(box), kDRPropLeft, 5000), 0x803FC12Eu);
    EXPECT_EQ(Run(Of(box), kDRCmdMoveBy, {2000, 0}), 0x803FC12Eu);
    // The first corner {10, 10} is within the extent and the second, {20, 2000}, is not. Both must
    // be checked before either is applied, or the box would be left with its origin moved.
    EXPECT_EQ(Run(Of(box), kDRCmdSetRectangle, {10, 10, 20, 2000}), 0x803FC12Eu);
    EXPECT_EQ(box->GetOrigin().x, 100);
    EXPECT_EQ(box->GetOrigin().y, 200) << "the first corner is checked before anything moves";
    EXPECT_EQ(Run(Of(box), kDRCmdMoveBy, {10, -20}), 0u);
    EXPECT_EQ(box->GetOrigin().x, 110);
    EXPECT_EQ(box->GetOrigin().y, 180);
    // The size is measured from the moved origin {110, 180}, which puts the corner at {160, 240}.
    EXPECT_EQ(Run(Of(box), kDRCmdSetSize, {50, 60}), 0u);
    EXPECT_EQ(box->GetCorner().x, 160);
    EXPECT_EQ(box->GetCorner().y, 240);
    EXPECT_EQ(Run(Of(box), kDRCmdSetRectangle, {10, 20, 30, 60}), 0u);
    EXPECT_EQ(box->GetBounds(true).left, 10);
    EXPECT_EQ(box->GetBounds(true).bottom, 60);
}

TEST_F(ProxyHandlers, ProtectionMakesStatePropertiesReadOnlyAndRefusesTheirChange)
{
    DRcRectangle* box = Box();
    TKcObject* proxy = Of(box);
    EXPECT_EQ(Get(proxy, kDRPropHidden).value, 0);
    EXPECT_EQ(Set(proxy, kDRPropHidden, 1), 0u);
    EXPECT_EQ(Get(proxy, kDRPropShown).value, 0) << "hidden is the inverse of shown";
    // The number 2 is what a script passes for free placing, and the object keeps it as kDRFree.
    EXPECT_EQ(Set(proxy, kDRPropAnchoring, 2), 0u);
    EXPECT_EQ(box->anchoring, uint32_t(kDRFree));
    EXPECT_EQ(Get(proxy, kDRPropAnchoring).extra & 0xC, 0u);

    EXPECT_EQ(Set(proxy, kDRPropLocked, 1), 0u);
    EXPECT_TRUE(box->IsProtected());
    EXPECT_EQ(Get(proxy, kDRPropLocked).value, 1);
    // Only the access bits are compared, since extra may carry others.
    for (uint32_t id : {kDRPropHidden, kDRPropShown, kDRPropAnchoring, kDRPropRotation})
        EXPECT_EQ(Get(proxy, id).extra & 0xC, 0x8u) << "read-only: " << std::hex << id;
    // The codes of these two sets are not looked at; what counts is that the object keeps its
    // hidden state and its anchoring.
    Set(proxy, kDRPropHidden, 0);
    Set(proxy, kDRPropAnchoring, 0);
    EXPECT_FALSE(box->flags & kDRFlagShown) << "a protected object is not shown by a set";
    EXPECT_EQ(box->anchoring, uint32_t(kDRFree));

    model_->stateWord = 0x400000;  // the layout refuses every change
    EXPECT_EQ(Get(proxy, kDRPropLocked).extra & 0xC, 0x8u);
    // Even unlocking is a change, so under this state the object stays protected.
    Set(proxy, kDRPropLocked, 0);
    EXPECT_TRUE(box->IsProtected());
}

TEST_F(ProxyHandlers, RotationIsReadInWholeDegreesAndStylesAnObjectLacksAreNotAvailable)
{
    DRcRectangle* box = Box();
    auto* oval = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({0, 0, 90, 90}, 0));
    // Stored in tenths of a degree and read in whole ones: 455 reads as 45, cut off rather than
    // rounded to 46. Setting goes the other way, so 30 is stored as 300.
    box->Rotate(455);
    EXPECT_EQ(Get(Of(box), kDRPropRotation).value, 45);
    EXPECT_EQ(Set(Of(oval), kDRPropRotation, 30), 0u);
    EXPECT_EQ(oval->rotation, 300);

    const struct {
        DRcDrawObject* object;
        uint32_t id;
        bool available;
    } rows[] = {
        {box, kDRPropArrowheads, false},
        {oval, kDRPropRounded, false},
        {box, kDRPropRounded, true},
        {box, kSHPropDesignerFrameStyle, true},
        {oval, kSHPropDesignerFrameStyle, false},
    };
    for (const auto& row : rows) {
        const Read read = Get(Of(row.object), row.id);
        // An object that lacks a style raises no error on reading. The value is marked unreadable
        // and holds 0, so a caller has to look at the flag to tell this from a real 0.
        EXPECT_EQ((read.flags & kTKValUnreadable) == 0, row.available) << std::hex << row.id;
        if (!row.available) {
            EXPECT_EQ(read.value, 0) << "nothing read";
        }
    }
    EXPECT_EQ(Set(Of(box), kDRPropRounded, 1), 0u);
    EXPECT_EQ(box->rounded, 1);
    EXPECT_EQ(Get(Of(box), kSHPropShowDesignerFrame).value, 0) << "no border on a rounded rectangle";
}

TEST_F(ProxyHandlers, BringToFrontAndSendToBackKeepDesignerFramesBelow)
{
    auto* frame = Add(new (kTKAllocUnmanaged, kTKObjectsPool) DRcDesignerFrame({0, 0, 10, 10}, 0));
    DRcRectangle* a = Box();
    DRcRectangle* b = Box();
    DRcRectangle* c = Box();
    // Lists the objects from back to front: the first is behind all others, and bringing one to
    // the front moves it to the end.
    auto order = [&] {
        std::vector<DRcDrawObject*> v;
        for (uint32_t i = 0; i < model_->Count(); ++i) v.push_back(model_->At(i));
        return v;
    };
    EXPECT_EQ(Run(Of(c), kDRCmdBringToFront), 0u);
    EXPECT_EQ(order(), (std::vector<DRcDrawObject*>{frame, a, b, c})) << "the last stays last";
    EXPECT_EQ(Run(Of(a), kDRCmdBringToFront), 0u);
    EXPECT_EQ(order(), (std::vector<DRcDrawObject*>{frame, b, c, a}));
    // Sending to the back stops above the designer frame, so c lands at index 1 and not at 0.
    EXPECT_EQ(Run(Of(c), kDRCmdSendToBack), 0u);
    EXPECT_EQ(order(), (std::vector<DRcDrawObject*>{frame, c, b, a}));
    // The command succeeds and changes nothing, since the frame's place below the other objects is
    // kept.
    EXPECT_EQ(Run(Of(frame), kDRCmdBringToFront), 0u);
    EXPECT_EQ(order().front(), frame) << "a frame kept first does not move";
}

TEST_F(ProxyHandlers, DeleteIsRefusedForAnObjectWithoutItsLockPair)
{
    DRcRectangle* box = Box();
    // Without this flag the delete command raises an error and the object stays in the model.
    // Setting it again lets the same command through, so the flag alone decides.
    box->flags &= ~kDRFlagLockPair;
    EXPECT_EQ(Run(Of(box), kSHCmdClearParts), 0x8008C102u);
    EXPECT_EQ(model_->Count(), 1u);
    box->flags |= kDRFlagLockPair;
    EXPECT_EQ(Run(Of(box), kSHCmdClearParts), 0u);
    EXPECT_EQ(model_->Count(), 0u);
}

TEST_F(ProxyHandlers, EveryChangeRefreshesTheSelectionAndUndoRefreshesItAgain)
{
    DRcRectangle* box = Box();
    model_->selection.Select(box, false);
    // The selection keeps handle points in a record of its own, which goes stale unless each
    // change refreshes it. The record is looked up on every call because a refresh may replace it.
    auto handle = [&] { return model_->selection.RecordAt(0)->points.front(); };
    const WGLPOINT before = handle();
    TKUndoBeginStep(uintptr_t("move"), kTKStepUndoable, true);
    EXPECT_EQ(Run(Of(box), kDRCmdMoveBy, {40, 0}), 0u);
    TKUndoEndStep();
    EXPECT_EQ(handle().x, before.x + 40) << "the handles follow the move";
    // Undo changes the object without passing through the command again, so the step itself must
    // bring the refresh along.
    TKUndoPerform(nullptr);
    EXPECT_EQ(box->GetOrigin().x, 100);
    EXPECT_EQ(handle().x, before.x) << "and the undo";
}

}  // namespace

namespace {

TEST_F(ProxyHandlers, UngroupingPutsTheMembersInTheGroupsPlaceSelectedAndUndoGivesTheGroupBack)
{
    DRcRectangle* below = Box();
    auto* group = new (kTKAllocUnmanaged, kTKObjectsPool) DRcDrawGroup(0);
    model_->AddObject(group, 0);
    DRcRectangle* above = Box();
    auto* a = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle({0, 0, 10, 10}, false, 0);
    auto* b = new (kTKAllocUnmanaged, kTKObjectsPool) DRcEllipse({20, 0, 30, 10}, 0);
    group->AddChild(a, nullptr, 0);
    group->AddChild(b, nullptr, 0);
    auto order = [&] {
        std::vector<DRcDrawObject*> v;
        for (uint32_t i = 0; i < model_->Count(); ++i) v.push_back(model_->At(i));
        return v;
    };
    // Ungrouping something that is no group answers 0 and leaves the order alone, so a caller
    // cannot tell from the code that nothing was done.
    EXPECT_EQ(Run(Of(a), kDRCmdUngroup), 0u);
    EXPECT_EQ(order(), (std::vector<DRcDrawObject*>{below, group, above})) << "a member is no group";
    TKUndoBeginStep(uintptr_t("ungroup"), kTKStepUndoable, true);
    EXPECT_EQ(Run(Of(group), kDRCmdUngroup), 0u);
    TKUndoEndStep();
    // The members take the group's index in their own order: the group stood at 1, so a is now at
    // 1, b at 2, and above moves from 2 to 3.
    EXPECT_EQ(order(), (std::vector<DRcDrawObject*>{below, a, b, above}));
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_TRUE(model_->selection.Contains(a));
    EXPECT_TRUE(model_->selection.Contains(b));
    TKUndoPerform(nullptr);
    EXPECT_EQ(order(), (std::vector<DRcDrawObject*>{below, group, above}));
    // Undo must restore both directions of the link, the group's list of members and each member's
    // parent.
    EXPECT_EQ(group->Count(), 2u);
    EXPECT_EQ(a->parent, group);
}

}  // namespace

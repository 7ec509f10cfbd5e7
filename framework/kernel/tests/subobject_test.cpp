// Sub-objects: deletion requested, carried out by one task once nobody uses the sub-object,
// the owner kept alive and emptied from the cell when it dies, calls by number through the
// proxy, and a set through it undone with its step.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tksubobject.h"
#include "testsupport/kernel/appl_fixture.h"

namespace {

// An owner with one property (group 5, class 1, property 0): a number it keeps.
constexpr uint32_t kGroup = 5;
// SetUp registers the tool table under the same group number that is packed into both ids, so they
// have to change together.
constexpr TKClassId kOwnerClass = TKMakeClassId(kGroup, 1);
constexpr uint32_t kProperty = TKMakeTraitId(kGroup, 1);
// The three tables nest: the tool points to its classes and the class to its properties, each
// beside a count that must match its array.
const TKPropertyEntry kProperties[] = {{"Size", 0, {kTKMemberReadable, TKTypeWord(1, 2)}, 0}};
const TKClassTable kClasses[] = {{nullptr, 0, kProperties, 1, nullptr, 0}};
const TKToolTable kTool{1, kClasses};

// Keeps one number and answers for it through the member interface, so that tests can see what a
// forwarded call read or changed.
class Owner : public TKcTraitObj, public TKcMemberIface {
public:
    Owner() { TKConstructed(this, 0); }
    void* QueryIface(TKClassId id) override
    {
        // The low nine bits are masked off before comparing. The cast is needed because the
        // interface is the second base and lies at another address, which a plain void pointer to
        // the object would miss.
        if (id == (kProperty & ~0x1FFu)) return static_cast<TKcMemberIface*>(this);
        return TKcTraitObj::QueryIface(id);
    }
    void Invoke(TKMemberCall& call) override
    {
        if (call.reason == kTKCallGet) {
            TKValueClear(call.value);
            TKValueSet(call.value, uint32_t(size), kTKValLong);
        } else if (call.reason == kTKCallSet) {
            // The old number must be saved before it is overwritten, or undo would have nothing to
            // restore. The caller's undo mode is passed on.
            TKUndoSaveValue(reinterpret_cast<uint32_t*>(&size), call.undoMode);
            size = int32_t(call.value->payload);
        }
    }
    int32_t size = 10;
};

// Number 3 leads to the property; the zero pair ends the list.
const TKcSubObjectProxy::Number kNumbers[] = {{3, kProperty}, {0, 0}};

class SubObjectTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        TKRegisterToolTable(kGroup, &kTool);
        app->Init(0);
        owner = new (kTKAllocUnmanaged, kTKGeneralPool) Owner;
        // The fixture holds one use of its own, which is why tests expect a count of 1 once a
        // sub-object is gone.
        owner->AddRef(0);
    }
    void TearDown() override
    {
        // Releasing only gives up the use here, so the owner is deleted separately, while its tool
        // table is still registered.
        owner->Release(0);
        delete owner;
        TKRegisterToolTable(kGroup, nullptr);
        app->Terminate();
        ApplTest::TearDown();
    }
    TKcSubObjectProxy* Make()
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcSubObjectProxy(owner, kProperty, kNumbers, kTKAllocUnmanaged);
    }
    Owner* owner = nullptr;
};

TEST_F(SubObjectTest, TwoDeletionRequestsMakeOneTaskThatDeletesItOnceUnused)
{
    TKcSubObjectProxy* sub = Make();
    // The cell stores a base pointer, so the owner is converted before the addresses are compared.
    EXPECT_EQ(sub->ownerCell.object, static_cast<TKcSafeObj*>(owner));
    sub->AddRef(0);
    sub->Release(0);  // the last use: deletion requested
    TKcTask* task = sub->deletion;
    ASSERT_NE(task, nullptr);
    sub->RequestDeletion(0);
    EXPECT_EQ(sub->deletion, task);
    // The task deletes the sub-object, so sub must not be touched from here on; only the owner's
    // count can show the result.
    TKSchedulerDispatch(app->scheduler, 1, 0);
    // Gone: the owner's count is back to what it held itself.
    EXPECT_EQ(owner->useCount, 1);
}

TEST_F(SubObjectTest, ASubObjectInUseLivesOnAndMayBeRequestedAgain)
{
    TKcSubObjectProxy* sub = Make();
    sub->RequestDeletion(0);
    sub->AddRef(0);  // used again before the task runs
    TKSchedulerDispatch(app->scheduler, 1, 0);
    // The task found the sub-object in use and let it live, but cleared the request. Otherwise the
    // release below could not make a new one.
    EXPECT_EQ(sub->deletion, nullptr);
    EXPECT_EQ(sub->useCount, 1);
    sub->Release(0);
    EXPECT_NE(sub->deletion, nullptr);
    TKSchedulerDispatch(app->scheduler, 1, 0);
    EXPECT_EQ(owner->useCount, 1);
}

TEST_F(SubObjectTest, AMissingNumberFlagsTheValueAndCallsNothing)
{
    TKcSubObjectProxy* sub = Make();
    TKValue value;
    TKValueInitRecord(&value);
    // 37 is not in the list, so only the flag tells the caller that no property was reached.
    sub->Forward(37, {16, 0, 0}, &value, 0);
    EXPECT_EQ(value.flags & 0x40, 0x40);
    TKValueInitRecord(&value);
    sub->Forward(3, {16, 0, 0}, &value, 0);
    EXPECT_EQ(value.payload, 10u);
    EXPECT_EQ(value.flags & 0x40, 0);
    delete sub;
}

TEST_F(SubObjectTest, ASetThroughTheProxyIsUndoneWithItsStep)
{
    TKcSubObjectProxy* sub = Make();
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, 42, kTKValLong);
    // The set has to happen inside an open step for the saved number to belong to something that
    // can be undone.
    TKUndoBeginStep(reinterpret_cast<uintptr_t>("set"), kTKStepUndoable, true);
    sub->Forward(3, {32, 0, 0}, &value, 0);
    TKUndoEndStep();
    EXPECT_EQ(owner->size, 42);
    TKUndoPerform(nullptr);
    EXPECT_EQ(owner->size, 10);
    TKValueClear(&value);
    delete sub;
}

TEST_F(SubObjectTest, AnOwnerThatDiesEmptiesTheCell)
{
    TKcSubObjectProxy* sub = Make();
    auto* other = new (kTKAllocUnmanaged, kTKGeneralPool) Owner;
    TKSubObjectSetOwner(sub, other);
    // The sub-object's owner and its cell are set by separate calls, so both are moved to the new
    // owner.
    TKPtrAssign(&sub->ownerCell, other);
    delete other;
    EXPECT_EQ(sub->ownerCell.object, nullptr);
    // The other owner is gone, so a living one is put back before the sub-object is deleted.
    TKSubObjectSetOwner(sub, owner);
    delete sub;
}

}  // namespace

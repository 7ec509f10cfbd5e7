// The frame manager and the views it activates: activation and its notices, the target and
// the modal state, the global modal counter, and view data sets of several views.
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/kernel/tkviewiface.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/kernel/tkobject_fixture.h"

#include <cstdio>
#include <string>

namespace {

class TestView;

class TestViewIface final : public TKcViewIface {
public:
    explicit TestViewIface(TestView* owner) : owner_(owner) {}
    TKcObject* GetNamedObject() override;

private:
    TestView* owner_;
};

// A named view: its view interface and the link part through which it tells of its activation.
class TestView final : public TKcNRoot, public TKcLinkIface {
public:
    explicit TestView(const char* text) : TKcNRoot(nullptr), name(text) { TKConstructed(this, 0); }
    void* CastTo(TKClassId id) override
    {
        if (id == kTKTraitViewIface || id == kTKIfaceView) return static_cast<TKcViewIface*>(&view);
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        if (id == kTKcNRootId) return static_cast<TKcObject*>(this);
        return TKcNRoot::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
    void GetName(char* buffer, size_t size) override { std::snprintf(buffer, size, "%s", name.c_str()); }
    bool HasName() override { return !name.empty(); }

    TestViewIface view{this};
    std::string name;
};

TKcObject* TestViewIface::GetNamedObject() { return owner_; }

TestView* NewView(const char* name) { return new (kTKAllocUnmanaged, kTKGeneralPool) TestView(name); }

class FrameMgrTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        manager = app->frameMgr = new (kTKAllocUnmanaged, kTKGeneralPool) TKcFrameMgr(app, 0);
        app->modalList = new TKcRingHolder;
        manager->AddLink(&events, 0, 0);
    }
    void TearDown() override
    {
        events.ReleaseLinks();
        ApplTest::TearDown();
    }

    TKcFrameMgr* manager = nullptr;
    Listener events;
};

TEST_F(FrameMgrTest, ActivationMovesFromViewToViewWithItsNotices)
{
    TestView* a = NewView("A");
    TestView* b = NewView("B");
    Listener heardA;
    a->AddLink(&heardA, 0, 0);
    EXPECT_EQ(a->view.Activate(a, 1, 1), 1u);
    EXPECT_EQ(TKAppActiveObject(), a);
    EXPECT_EQ(TKFrameGetActiveView(manager), &a->view);
    EXPECT_EQ(b->view.Activate(b, 1, 1), 1u);
    EXPECT_EQ(a->view.IsActive(), 0u);
    EXPECT_EQ(b->view.IsActive(), 1u);
    ASSERT_EQ(heardA.heard.size(), 2u);
    EXPECT_EQ(heardA.heard[0].code, kTKNoticeViewActivated);
    EXPECT_EQ(heardA.heard[1].code, kTKNoticeViewDeactivated);
    ASSERT_EQ(events.heard.size(), 3u);
    EXPECT_EQ(events.heard[0].code, kTKEventActivated);
    EXPECT_EQ(events.heard[1].code, kTKEventDeactivated);
    EXPECT_EQ(events.heard[1].data, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(a)));
    EXPECT_EQ(events.heard[2].code, kTKEventActivated);
    heardA.ReleaseLinks();
    delete a;
    delete b;  // the active object goes: nothing is active any more
    EXPECT_EQ(TKAppActiveObject(), nullptr);
}

TEST_F(FrameMgrTest, TheTargetStaysDuringAModalStateAndWhileBusy)
{
    TestView* a = NewView("A");
    TestView* b = NewView("B");
    a->view.Activate(a, 1, 1);
    TKFrameMgrSetTarget(manager, nullptr, nullptr);
    EXPECT_EQ(manager->target, &a->view);
    manager->busy = 1;
    TKFrameMgrSetTarget(manager, &b->view, nullptr);
    EXPECT_EQ(manager->target, &a->view);
    manager->busy = 0;
    EXPECT_EQ(TKFrameMgrBeginModal(manager, b, 0, 0), 1u);
    EXPECT_EQ(TKFrameMgrBeginModal(manager, a, 0, 0), 0u);  // one modal state at a time
    TKFrameMgrSetTarget(manager, &b->view, nullptr);
    EXPECT_EQ(manager->target, &a->view);
    EXPECT_EQ(manager->modalOwner, b);
    EXPECT_EQ(TKAppActiveObject(), nullptr);  // the current item is cleared while modal
    EXPECT_EQ(TKFrameMgrEndModal(manager, 0), 1u);
    EXPECT_EQ(TKAppActiveObject(), a);  // and comes back afterwards
    EXPECT_EQ(TKFrameMgrEndModal(manager, 0), 0u);
    delete a;
    delete b;
}

TEST_F(FrameMgrTest, TheApplicationsModalStateCountsAndFlagsItself)
{
    TKModalCount(2);
    EXPECT_EQ(TKModalCount(1), 0u);  // not below 0
    TestView* owner = NewView("Dialog");
    ASSERT_EQ(app->BeginModal(owner, 0, 0), 1u);
    EXPECT_EQ(TKModalCount(3), 1u);
    EXPECT_EQ(app->GetNestMask() & 0x80000000u, 0x80000000u);
    EXPECT_FALSE(app->flags & kTKApplNotModal);
    EXPECT_EQ(TKListCount(&app->modalList->ring), 1u);
    TKAppSetUpdatePending(app, 1);  // refused while a modal state is flagged
    EXPECT_FALSE(app->flags & kTKApplUpdatePending);
    ASSERT_EQ(app->EndModal(owner, 0), 1u);
    EXPECT_EQ(TKModalCount(3), 0u);
    EXPECT_TRUE(app->flags & kTKApplNotModal);
    EXPECT_EQ(TKListCount(&app->modalList->ring), 0u);
    TKAppSetUpdatePending(app, 1);
    EXPECT_TRUE(app->flags & kTKApplUpdatePending);
    delete owner;
}

TEST_F(FrameMgrTest, ViewSetMembersByPositionAndNames)
{
    TestView* a = NewView("A");
    TestView* b = NewView("B");
    auto* set = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewDSet(nullptr, 0);
    set->memberPart.Add(a, 0);
    set->memberPart.Add(b, 0);
    set->memberPart.Add(a, 0);
    EXPECT_EQ(set->memberPart.Count(), 3);
    EXPECT_EQ(set->memberPart.IndexOf(a), 0);
    EXPECT_EQ(set->memberPart.At(-1), nullptr);
    EXPECT_EQ(set->memberPart.At(3), nullptr);
    char name[64];
    set->GetName(name, sizeof name);
    EXPECT_STREQ(name, "A,B,A");
    EXPECT_TRUE(set->HasName());
    TestView* unnamed = NewView("");
    set->memberPart.Replace(b, unnamed, 0);
    EXPECT_FALSE(set->HasName());
    set->GetName(name, sizeof name);
    EXPECT_STREQ(name, "A");  // an empty name ends the text
    delete set;
    delete a;
    delete b;
    delete unnamed;
}

TEST_F(FrameMgrTest, ADeletedMemberLeavesEveryInactiveSetThatIsNotFrozen)
{
    TestView* a = NewView("A");
    TestView* b = NewView("B");
    auto* open = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewDSet(nullptr, 0);
    auto* frozen = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewDSet(nullptr, 0);
    for (TKcViewDSet* set : {open, frozen}) {
        set->memberPart.Add(a, 0);
        set->memberPart.Add(b, 0);
    }
    frozen->memberPart.SetFrozen(1);
    delete a;
    EXPECT_EQ(open->memberPart.Count(), 1);
    EXPECT_EQ(open->memberPart.At(0), b);
    EXPECT_EQ(frozen->memberPart.Count(), 2);
    EXPECT_EQ(frozen->memberPart.At(0), nullptr);  // its cell was emptied all the same
    delete open;
    delete frozen;
    delete b;
}

TEST_F(FrameMgrTest, AnActiveSetActivatesItsMembers)
{
    TestView* a = NewView("A");
    TestView* b = NewView("B");
    auto* set = new (kTKAllocUnmanaged, kTKGeneralPool) TKcViewDSet(nullptr, 0);
    set->memberPart.Add(a, 0);
    set->memberPart.Add(b, 0);
    set->view.SetActive(1);
    EXPECT_EQ(a->view.IsActive(), 1u);
    EXPECT_EQ(b->view.IsActive(), 1u);
    set->view.SetActive(0);
    EXPECT_EQ(a->view.IsActive(), 0u);
    delete set;
    delete a;
    delete b;
}

// An undoable step's reset record holds the active object through a watched cell that lies in
// the log. Undone, the record is cut from the log without its release, so it lets go at once:
// else the cell stays in the object's list and the next record written there joins that list.
TEST_F(FrameMgrTest, AnUndoneStepsResetRecordLeavesTheActiveObjectsCells)
{
    TestView* a = NewView("A");
    TestView* b = NewView("B");
    auto holdsOnlyItself = [](TestView* view) {
        for (TKPtrCell* cell = view->cells; cell; cell = cell->next)
            if (cell->object != view) return false;
        return true;
    };
    a->view.Activate(a, 1, 1);
    TKUndoStep* step = TKUndoBeginStep(0, kTKStepUndoable, true);
    TKUndoEndStep();
    TKUndoPerform(step);
    b->view.Activate(b, 1, 1);
    TKUndoBeginStep(0, kTKStepUndoable, true);  // its reset record, holding B, where A's lay
    TKUndoEndStep();
    EXPECT_TRUE(holdsOnlyItself(a));
    EXPECT_TRUE(holdsOnlyItself(b));
    TKUndoTerminate();  // the log lets go of B before it goes
    TKUndoCreate();
    delete a;
    delete b;
}

}  // namespace

// The framework's application object and its parts: its life in TKGetApp, what CastTo
// answers, the nesting notices, initialisation, the handler lists, the window registrations
// and the spell and find walk.
#include "framework/kernel/tkddmgr.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tknotice.h"
#include "testsupport/kernel/appl_fixture.h"
#include "testsupport/kernel/tkobject_fixture.h"

namespace {

// Runs one application object, built by the fixture, through its interfaces and compares what it
// answers, which commands it sends and which notices listeners hear. Parts such as the registry
// and the listener sit inside the application, so the tests compare their addresses with what
// CastTo returns. Tests that create a second application or a window manager delete it themselves.
// For the spell walk, a second fixture replaces the command callback with a scripted one, so that
// a test decides which steps reach an item.
class ApplObjectTest : public ApplTest {};

TEST(ApplLife, TKGetAppAnswersTheApplicationOnlyWhileItLives)
{
    // A plain TEST has no fixture to prepare the pools, so this comes before the first allocation
    // from kTKGeneralPool. The null check after it also needs every earlier test to have deleted
    // its application.
    TKMMInit();
    EXPECT_EQ(TKGetApp(), nullptr);
    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
    EXPECT_EQ(TKGetApp(), app);
    EXPECT_EQ(TKNoticeHub(), static_cast<TKcLinkIface*>(app));
    delete app;
    EXPECT_EQ(TKGetApp(), nullptr);
    // The application was the notice hub while it lived; after its deletion the hub must still be
    // something callers can use, not null.
    EXPECT_NE(TKNoticeHub(), nullptr);
}

TEST_F(ApplObjectTest, CastToAnswersThePartsButNotItsOwnClass)
{
    EXPECT_EQ(app->CastTo(kTKcApplId), nullptr);
    // The static_cast names the base subobject whose address must come back; under multiple
    // inheritance it can differ from app itself.
    EXPECT_EQ(app->CastTo(kTKTraitSpellTarget), static_cast<TKcSpellFindTarget*>(app));
    EXPECT_EQ(app->CastTo(kTKTraitLinkIface), static_cast<TKcLinkIface*>(app));
    EXPECT_EQ(app->CastTo(kTKNestCountersTrait), static_cast<TKNestCounters*>(&app->nest));
    EXPECT_EQ(app->CastTo(kTKTraitRegistryValues), &app->registry);
    EXPECT_EQ(app->CastTo(kTKTraitListener), &app->listener);
    EXPECT_EQ(app->CastTo(kTKTraitSelectionEvents), &app->menuProvider);
    EXPECT_EQ(app->CastTo(kTKcMViewDSetId), static_cast<TKcObject*>(app));
    // Every part leads back to the application.
    EXPECT_EQ(app->registry.CastTo(kTKTraitListener), &app->listener);
}

TEST_F(ApplObjectTest, NestingNoticesFollowEveryAddAndReleaseEvenAtZero)
{
    Listener hears;
    TKAppListen(&hears, kTKNoticeNestAdded);
    TKAppListen(&hears, kTKNoticeNestReleased);
    // This bit was never added, yet its release is still announced with the bit as data. The mask
    // check after the next Add expects exactly 0x80000000, so the unmatched release must leave no
    // trace in the mask.
    app->nest.Release(0x40000000);
    app->nest.Add(0x80000000);
    EXPECT_EQ(app->GetNestMask(), 0x80000000u);
    app->nest.Release(0x80000000);
    ASSERT_EQ(hears.heard.size(), 3u);
    EXPECT_EQ(hears.heard[0].code, kTKNoticeNestReleased);
    EXPECT_EQ(hears.heard[0].data, 0x40000000u);
    EXPECT_EQ(hears.heard[1].code, kTKNoticeNestAdded);
    EXPECT_EQ(hears.heard[2].code, kTKNoticeNestReleased);
    EXPECT_EQ(app->GetNestMask(), 0u);
    // hears is a local and goes out of scope while app still exists, so its links are released
    // here first.
    hears.ReleaseLinks();
}

TEST_F(ApplObjectTest, ViewDataClassZeroMeansTheMdiFrame)
{
    EXPECT_EQ(app->GetViewDataClass(nullptr), kTKcNullAppViewDataId);
    // Zero acts as "nothing chosen": the getter turns it into the MDI frame's id instead of
    // returning 0.
    app->viewDataClass = 0;
    EXPECT_EQ(app->GetViewDataClass(nullptr), kTKcAppMDIViewDataId);
}

TEST_F(ApplObjectTest, TheListenerIdIsDrawnOnceFromTheSequence)
{
    uint32_t first = app->listener.SyncCustomItems();
    EXPECT_EQ(app->listener.SyncCustomItems(), first);
    EXPECT_FALSE(app->flags & kTKApplListenerIdPending);
    // The sequence is shared between applications. Getting first + 1 here also proves that the
    // repeated call above drew no further number.
    auto* next = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;  // takes over TKGetApp
    EXPECT_EQ(next->listener.SyncCustomItems(), first + 1);
    delete next;
}

TEST_F(ApplObjectTest, InitKeepsAnExistingSchedulerAndEventTask)
{
    app->Init(7);
    TKcScheduler* scheduler = app->scheduler;
    TKcEventTask* task = app->eventTask;
    ASSERT_NE(scheduler, nullptr);
    EXPECT_EQ(TKGetScheduler(), scheduler);
    EXPECT_EQ(scheduler->idle, TKSchedulerIdleWait);
    EXPECT_STREQ(task->name, "TESK Event Task");
    EXPECT_EQ(task->priority, 63);
    ASSERT_NE(app->frameMgr, nullptr);
    EXPECT_EQ(app->initValue, 7u);
    // Cleared so that the second Init has something to restore: it must keep the scheduler object
    // yet set its idle function again.
    scheduler->idle = nullptr;
    TKcFrameMgr* manager = app->frameMgr;
    app->Init(8);
    EXPECT_EQ(app->frameMgr, manager);
    EXPECT_EQ(app->scheduler, scheduler);
    EXPECT_EQ(app->eventTask, task);
    EXPECT_EQ(scheduler->idle, TKSchedulerIdleWait);
}

TEST_F(ApplObjectTest, HandlerListsComeAndGoWithTheirKeys)
{
    Life life;
    TestObj* a = NewObj(&life);
    TestObj* b = NewObj(&life);
    EXPECT_EQ(TKAppFirstHandler(app, 5), nullptr);
    TKcAppHandler* first = TKAppAddHandler(app, 5, a, nullptr);
    TKcAppHandler* second = TKAppAddHandler(app, 5, b, nullptr);
    TKAppAddHandler(app, 6, b, nullptr);
    EXPECT_EQ(TKAppFirstHandler(app, 5), a);
    // Handlers under one key keep the order in which they were added, so dropping a's entry makes
    // b the first.
    TKAppDropHandler(app, first);
    EXPECT_EQ(TKAppFirstHandler(app, 5), b);
    TKAppDropHandler(app, second);
    EXPECT_EQ(TKAppFirstHandler(app, 5), nullptr);
    // Dropping the last handler of key 5 removes the key from the hash as well, while b's separate
    // entry under key 6 stays.
    EXPECT_EQ(TKHashOp(&app->handlers, 5, 0, kTKHashLookup), kTKHashMissing);
    EXPECT_EQ(TKAppFirstHandler(app, 6), b);
    delete a;
    delete b;
}

// Serves as the delegate that takes over registrations; it just records each window, so a test can
// see what was forwarded.
class FullManager final : public TKcDDMgrPart {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    void Register(HWND window) override { registered.push_back(window); }
    std::vector<HWND> registered;
};

TEST_F(ApplObjectTest, WindowRegistrationsAreCountedAndGoToADelegate)
{
    auto* manager = new (kTKAllocUnmanaged, kTKGeneralPool) TKMinimalDDMgr(app, 0);
    EXPECT_EQ(manager->GetClassId(), 0x01FE3400u);
    EXPECT_EQ(manager->CastTo(kTKcNRootId), static_cast<TKcObject*>(manager));
    manager->Unregister(7);  // never registered: nothing happens
    manager->Register(7);
    manager->Register(7);
    manager->Register(9);
    // Window 7 was registered twice, so this brings its count from 2 to 1 and the entry stays; the
    // next Unregister removes it. Window 9 keeps its own entry throughout.
    manager->Unregister(7);
    ASSERT_NE(TKDDMgrFind(manager->GetEntryList(), 7), nullptr);
    EXPECT_EQ(TKDDMgrFind(manager->GetEntryList(), 7)->useCount, 1);
    manager->Unregister(7);
    EXPECT_EQ(TKDDMgrFind(manager->GetEntryList(), 7), nullptr);
    EXPECT_NE(TKDDMgrFind(manager->GetEntryList(), 9), nullptr);
    FullManager full;
    // From here on a registration goes to the delegate alone and adds no entry to the manager's
    // own list. full lives on the stack, so the manager merely borrows it, and it is still alive
    // when the manager is deleted.
    manager->delegate = &full;
    manager->Register(11);
    EXPECT_EQ(TKDDMgrFind(manager->GetEntryList(), 11), nullptr);
    EXPECT_EQ(full.registered, std::vector<HWND>{11});
    delete manager;
}

// The spell tool's walk: each step's answer comes from the script of the test.
class SpellWalkTest : public ApplTest {
protected:
    // Installs the answers and restarts at the first one. A walk command carries its last-step
    // flag in the next-to-last argument and takes its answer in the last one. Other commands use
    // up no answer, and once the script runs out the answer argument is left as it came. The
    // commands and flags recorded so far are not cleared here.
    void Script(std::vector<uint32_t> answers)
    {
        answers_ = std::move(answers);
        step_ = 0;
        app->onCommand = [this](uint32_t id, TKValue* args, uint32_t count) {
            lastSteps.push_back(count ? uint32_t(args[count - 2].payload) : 0);
            if ((id == kTKSpellCmdFirst || id == kTKSpellCmdNext) && step_ < answers_.size())
                args[count - 1].payload = answers_[step_++];
        };
    }
    std::vector<uint32_t> lastSteps;  // the last-step flag of each walk command

private:
    std::vector<uint32_t> answers_;
    size_t step_ = 0;
};

TEST_F(SpellWalkTest, CountsMissingCountsAndStopsAtTheFirstStepThatReachesNothing)
{
    TKValue args[2];
    TKValueInitRecord(&args[0]);
    TKValueInitRecord(&args[1]);
    // args[0] is the count and args[1] receives the result. A count of 0 sends no command but
    // still has to store a false Bool.
    TKValueSet(&args[0], 0, kTKValLong);
    app->TKSpellTargetGoTo(args);
    EXPECT_TRUE(app->commands.empty());
    EXPECT_EQ(args[1].type, kTKValBool);
    EXPECT_EQ(args[1].payload, 0u);

    Script({1});
    TKValueInitRecord(&args[0]);
    // A missing count is taken as 1, so the first step is also the last and its flag is 1.
    args[0].flags |= kTKValMissing;
    app->TKSpellTargetGoTo(args);
    EXPECT_EQ(app->commands, std::vector<uint32_t>{kTKSpellCmdFirst});
    EXPECT_EQ(lastSteps, std::vector<uint32_t>{1});
    EXPECT_EQ(args[1].payload, 1u);

    // Both lists grow across walks, so they are emptied before the next walk is compared.
    app->commands.clear();
    lastSteps.clear();
    // With a count of 3, First answers 1 and Next answers 0, which ends the walk. The third answer
    // is never asked for, and both flags are 0 because the third step would have been the last.
    Script({1, 0, 1});
    EXPECT_EQ(TKSpellTargetStep(app, app, 3, 1), 0u);
    EXPECT_EQ(app->commands, (std::vector<uint32_t>{kTKSpellCmdFirst, kTKSpellCmdNext}));
    EXPECT_EQ(lastSteps, (std::vector<uint32_t>{0, 0}));
}

TEST_F(SpellWalkTest, GoToAndRunRunsOnlyAfterAnItemWasReached)
{
    TKValue args[2];
    TKValueInitRecord(&args[1]);
    TKValueInitRecord(&args[0]);
    TKValueSet(&args[0], 1, kTKValLong);
    // An answer of 0 means that no item was reached, so the run command must not follow. With the
    // answer 1 below, the same arguments give First and then RunAt.
    Script({0});
    app->TKSpellTargetGoToAndRun(args);
    EXPECT_EQ(app->commands, std::vector<uint32_t>{kTKSpellCmdFirst});
    app->commands.clear();
    Script({1});
    app->TKSpellTargetGoToAndRun(args);
    EXPECT_EQ(app->commands, (std::vector<uint32_t>{kTKSpellCmdFirst, kTKSpellCmdRunAt}));
}

TEST_F(SpellWalkTest, AnEmptyTextAddsTheEmptyFlagAndKeepsTheOthers)
{
    TKValue result;
    TKValueInitRecord(&result);
    // Set beforehand to show that the empty flag is added to the existing flags and does not
    // replace them.
    result.flags = kTKValMissing;
    app->TKSpellTargetGetText(&result);
    EXPECT_EQ(result.flags, kTKValMissing | kTKValEmpty);
    EXPECT_EQ(result.type, kTKValNone);
    EXPECT_EQ(app->TKSpellTargetPrepare(1), 0u);
    EXPECT_EQ(app->TKSpellTargetIsReady(), 0u);
}

}  // namespace

// Range watchers of a document: told after the recalculation with the Recalc task busy, quiet
// while range notices are suspended, and dropped with their document.
#include "cellengine/cewatch.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tktask.h"
#include "testsupport/engine/engine_fixture.h"

namespace {

// Puts a watcher on a named range and counts the notices it gets after numbers are stored in
// cells. Store writes the number and then runs a recalculation step itself, so a notice that is
// due has arrived when it returns. Idle tasks are registered with the engine so that the watcher
// can read the recalc task's state word during the notice.
class IdleTask : public TKcTask {
public:
    IdleTask() : TKcTask("Recalc", nullptr, 251, 0, kTKTaskIdle, kTKModeBase) { TKConstructed(this, 0); }
    void Run() override {}
};

struct Watcher final : CEWatchTarget {
    TKcTask* recalc = nullptr;
    uint32_t notices = 0, value = 0;
    bool busy = false;
    void OnWatchedRangeChanged(uint32_t v) override
    {
        ++notices;
        value = v;
        // Sampled inside the notice, because the bit is clear again once Store returns.
        busy = recalc && (recalc->state & 0x100);
    }
};

class DocWatchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (auto& t : tasks_) t = new (kTKAllocUnmanaged, kTKGeneralPool) IdleTask();
        CESetEngineTasks(tasks_);
        CMRefRecord range;
        ASSERT_EQ(CMNameDefine("WATCHED", CMRefMakeRange(&range, CMAddrMake(0, 0, 0), CMAddrMake(0, 2, 0)), 0,
                               &name_, 1),
                  0u);
        watcher_.recalc = tasks_[kCETaskRecalc];
        // The 7 comes back as the value of the notice.
        ASSERT_EQ(CEDocWatchRange(doc_, &watcher_, 7, 1, 0, name_), 0u);
    }
    void TearDown() override
    {
        // Documents are closed while the tasks are still registered, and the tasks are
        // unregistered before they are deleted.
        CEDocCloseAll();
        CESetEngineTasks(nullptr);
        for (TKcTask* t : tasks_) delete t;
        EngineTest::TearDown();
    }
    static void Store(CMCellAddr a, double x)
    {
        ASSERT_EQ(CMPutNumber(a, &x), 0u);
        CMRecalcTaskStep();
    }

    TKcTask* tasks_[kCETaskCount] = {};
    CMRefHandle name_ = 0;
    Watcher watcher_;
};

TEST_F(DocWatchTest, AWatcherIsToldAfterTheRecalculationWithTheTaskBusy)
{
    EXPECT_EQ(watcher_.owner, doc_);
    // The watched range runs from (0, 0, 0) to (0, 2, 0). (1, 1, 0) lies outside it and (0, 1, 0)
    // inside, so just the second store is told.
    Store(CMAddrMake(1, 1, 0), 1);
    EXPECT_EQ(watcher_.notices, 0u);
    Store(CMAddrMake(0, 1, 0), 1);
    EXPECT_EQ(watcher_.notices, 1u);
    EXPECT_EQ(watcher_.value, 7u);
    EXPECT_TRUE(watcher_.busy);
    EXPECT_EQ(tasks_[kCETaskRecalc]->state & 0x100, 0);
}

TEST_F(DocWatchTest, SuspendedRangeNoticesTellNobody)
{
    // It is 0, not 1, that suspends the notices. The cell stored next lies in the watched range.
    CESuspendRangeNotices(0);
    Store(CMAddrMake(0, 0, 0), 1);
    CESuspendRangeNotices(1);
    EXPECT_EQ(watcher_.notices, 0u);
}

TEST_F(DocWatchTest, ClosingTheDocumentDropsItsWatchers)
{
    CEDocClose(doc_);
    doc_ = nullptr;
    Store(CMAddrMake(0, 0, 0), 1);
    EXPECT_EQ(watcher_.notices, 0u);
}

}  // namespace

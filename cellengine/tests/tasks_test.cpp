// The engine's housekeeping tasks made ready through the engine.
#include "cellengine/cetasks.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tktask.h"

#include <gtest/gtest.h>

namespace {

// Registers an array of idle tasks with the engine and checks which of them its calls make ready,
// by asking the kernel's task layer. The fixture builds the array before each test and unregisters
// it before the tasks are freed. Two of the tests register null midway, to see that the calls then
// do nothing.
class IdleTask : public TKcTask {
public:
    explicit IdleTask(const char* name) : TKcTask(name, nullptr, 10, 0, kTKTaskIdle, kTKModeBase)
    {
        TKConstructed(this, 0);
    }
    void Run() override {}
};

class TasksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        for (uint32_t i = 0; i < kCETaskCount; ++i)
            tasks_[i] = new (kTKAllocUnmanaged, kTKGeneralPool) IdleTask("t");
        CESetEngineTasks(tasks_);
    }
    void TearDown() override
    {
        // Unregistered first, so that the engine is not left with tasks that are being deleted;
        // the kernel memory they came from goes last.
        CESetEngineTasks(nullptr);
        for (TKcTask* t : tasks_) delete t;
        TKMMTerm();
    }
    TKcTask* tasks_[kCETaskCount] = {};
};

TEST_F(TasksTest, OnlyTheFourTasksAreMadeReady)
{
    // 4 must be refused. The loop also shows that no task starts out ready, so the checks after it
    // measure the engine's calls alone.
    CEActivateTask(4);
    for (TKcTask* t : tasks_) EXPECT_FALSE(TKTaskReadyToRun(t));
    CEActivateTask(kCETaskNameCleanup);
    EXPECT_TRUE(TKTaskReadyToRun(tasks_[kCETaskNameCleanup]));
    EXPECT_FALSE(TKTaskReadyToRun(tasks_[kCETaskRecalc]));
    CEActivateRecalcTask();
    EXPECT_TRUE(TKTaskReadyToRun(tasks_[kCETaskRecalc]));
}

TEST_F(TasksTest, RecalcTaskFlag)
{
    // The recalc task is returned whether the flag is set or cleared, and null once no tasks are
    // registered.
    EXPECT_EQ(CESetRecalcTaskFlag(1), tasks_[kCETaskRecalc]);
    EXPECT_TRUE(TKTaskReadyToRun(tasks_[kCETaskRecalc]));
    EXPECT_EQ(CESetRecalcTaskFlag(0), tasks_[kCETaskRecalc]);
    EXPECT_FALSE(TKTaskReadyToRun(tasks_[kCETaskRecalc]));
    CESetEngineTasks(nullptr);
    EXPECT_EQ(CESetRecalcTaskFlag(1), nullptr);
    CEActivateTask(kCETaskRelink);  // nothing registered: nothing happens
}

uint32_t g_yields;
TEST_F(TasksTest, CalcYieldCallsTheRegisteredPoll)
{
    // No poll is registered yet, so this call counts nothing; the second calls the poll once,
    // hence the total of 1.
    CECalcYield();
    CESetCalcYield([] { ++g_yields; });
    CECalcYield();
    CESetCalcYield(nullptr);
    EXPECT_EQ(g_yields, 1u);
}

}  // namespace

namespace {

TEST_F(TasksTest, TheRecalcTaskBusyFlagIsItsOwn)
{
    // Kept so that the test can show bit 0x100 to be the only one that changes, and the whole word
    // to be restored afterwards.
    uint16_t before = tasks_[kCETaskRecalc]->state;
    CMRecalcTaskBusy(1);
    EXPECT_EQ(tasks_[kCETaskRecalc]->state, uint16_t(before | 0x100));
    EXPECT_EQ(tasks_[kCETaskRelink]->state & 0x100, 0);
    CMRecalcTaskBusy(0);
    EXPECT_EQ(tasks_[kCETaskRecalc]->state, before);
    CESetEngineTasks(nullptr);
    CMRecalcTaskBusy(1);  // no task: nothing happens
}

}  // namespace

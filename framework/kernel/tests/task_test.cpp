// Tasks: construction flags, names, periods, priorities, deletion during and after a run.
#include "framework/kernel/tests/tksched_fixture.h"

#include <cstring>

namespace {

using TaskTest = SchedTest;

struct FlagCase {
    const char* id;
    uint16_t flags;
    uint16_t state;  // the state word right after construction
    bool readyToRun;
};

// The rows show which bits win. Bit 0x0020 holds a task back even when 0x0001 is set too, so
// 0x0021 is not ready to run, and 0x0405 comes out as 0x0001 because 0x0404 is not kept.
const FlagCase kFlagCases[] = {
    {"ready", 0x0001, 0x0001, true},
    {"idle", 0x0002, 0x0002, false},
    {"held", 0x0020, 0x0020, false},
    {"held ready", 0x0021, 0x0021, false},
    {"delete on error", 0x0801, 0x0801, true},
    {"one-shot", 0x2801, 0x2801, true},
    {"idle one-shot", 0x2802, 0x2802, false},
    {"event task", 0x0101, 0x0101, true},
    {"idle pump no retry", 0x1102, 0x1102, false},
    {"bits outside the kept set are dropped", 0x0405, 0x0001, true},
};

TEST_F(TaskTest, ConstructionFlagsChooseTheState)
{
    for (const FlagCase& c : kFlagCases) {
        FnTask* t = Add("t", 10, c.flags);
        EXPECT_EQ(t->state, c.state) << c.id;
        EXPECT_EQ(TKTaskReadyToRun(t), c.readyToRun) << c.id;
        EXPECT_EQ(t->scheduler, scheduler) << c.id;
        delete t;
        EXPECT_FALSE(Queued(t)) << c.id;
    }
}

TEST_F(TaskTest, NameIsCutToEighteenCharacters)
{
    // The cut falls after the second space: "Sheet " is 6 characters, "Table " 6 and "Timer " 6,
    // so the kept name ends in a blank.
    FnTask* longName = Add("Sheet Table Timer Scroll Task", 0);
    EXPECT_STREQ(longName->name, "Sheet Table Timer ");
    FnTask* none = Add(nullptr, 0);
    EXPECT_STREQ(none->name, "");
}

TEST_F(TaskTest, WithoutAnApplicationSchedulerATaskIsNotQueued)
{
    // The scheduler is taken away before the task is built, because the constructor is what picks
    // it up. It goes back only after the delete, so the destructor also runs without one.
    TKSetScheduler(nullptr);
    FnTask* t = Add("alone", 0);
    EXPECT_EQ(t->scheduler, nullptr);
    EXPECT_TRUE(TKTaskReadyToRun(t));
    // Neither call has a queue to work on here; each must simply return.
    TKTaskActivate(t);
    TKTaskSetPeriod(t, 100);
    delete t;
    TKSetScheduler(scheduler);
}

TEST_F(TaskTest, PeriodSetsTheDueTimeOnce)
{
    // The expected times take the clock to start at 1000: 1000 + 100 gives 1100, and after the
    // step of 30 a new period of 200 gives 1030 + 200 = 1230.
    FnTask* t = Add("p", 0, 1, 100);
    EXPECT_EQ(t->dueTime, 1100u);
    W32ClockStep(30);
    // The return value is the period that was in force before the call, hence 100, 100 and then
    // 200 over the three calls.
    EXPECT_EQ(TKTaskSetPeriod(t, 100), 100u);
    EXPECT_EQ(t->dueTime, 1100u);  // the same period leaves it
    EXPECT_EQ(TKTaskSetPeriod(t, 200), 100u);
    EXPECT_EQ(t->dueTime, 1230u);
    EXPECT_EQ(TKTaskSetPeriod(t, 0), 200u);
    EXPECT_EQ(t->dueTime, 0u);
    EXPECT_TRUE(scheduler->flags & kTKSchedRearm);
}

TEST_F(TaskTest, APeriodicTaskActivatedAgainWaitsAPeriodFromNow)
{
    // Built idle, the task gets its due time from the activation and not from its construction:
    // 1500 + 100 = 1600. Counting again at 1550 would give 1650.
    FnTask* t = Add("p", 0, 2, 100);
    W32ClockStep(500);
    TKTaskActivate(t);
    EXPECT_EQ(t->dueTime, 1600u);
    W32ClockStep(50);
    TKTaskActivate(t);  // already ready: unchanged
    EXPECT_EQ(t->dueTime, 1600u);
}

TEST_F(TaskTest, ADueTimeAcrossTheWrapIsComparedByDifference)
{
    // 0xFFFFFFF0 + 100 wraps to 0x54. A plain comparison would take the clock to be past that
    // already and run the task in the first pass.
    W32ClockSetTest(0xFFFFFFF0u);
    FnTask* t = Add("p", 0, 1, 100);
    EXPECT_EQ(t->dueTime, 0x54u);
    Pass();
    EXPECT_EQ(t->runs, 0);
    // The clock now stands at exactly 0x54, so a task is due when the difference reaches zero, not
    // one tick later.
    W32ClockStep(100);
    Pass();
    EXPECT_EQ(t->runs, 1);
}

TEST_F(TaskTest, NewPriorityMovesTheTask)
{
    FnTask* a = Add("a", 10);
    FnTask* b = Add("b", 20);
    EXPECT_EQ(scheduler->head, a);
    // The old priority comes back. A lower number stands nearer the head, so 5 puts b before a,
    // and the links of both neighbours have to follow.
    EXPECT_EQ(TKTaskSetPriority(b, 5), 20);
    EXPECT_EQ(scheduler->head, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->previous, b);
    Pass();
    EXPECT_EQ(Log(), "b a");
}

TEST_F(TaskTest, DestroyInsideTheRunDefersTheDeletion)
{
    bool after = false;
    Add("self", 0, 1, 0, [&](FnTask* t) {
        TKTaskDestroy(t);
        // Reading the state here is valid only because the destroy call waits for the run to end.
        after = t->state & kTKTaskRunning;  // still alive and running
    });
    Pass();
    EXPECT_TRUE(after);
    EXPECT_EQ(Log(), "self ~self");
    EXPECT_EQ(scheduler->head, nullptr);
}

TEST_F(TaskTest, DeletedInsideItsRunThePassGoesOn)
{
    TKFrameContext* goneContext = nullptr;
    TKFrameContext* laterContext = nullptr;
    size_t laterDepth = 0;
    // The tasks are added in the reverse of their running order, so the log shows that the
    // priorities 5, 10 and 20 decide it.
    Add("later", 20, 1, 0, [&](FnTask*) {
        laterContext = TKGetFrameContext();
        laterDepth = SvcFrameDepth(laterContext);
    });
    Add("gone", 10, 1, 0, [&](FnTask* t) {
        goneContext = TKGetFrameContext();
        // The task is freed at once, unlike with TKTaskDestroy, so the pass must not touch it when
        // the callback returns.
        delete t;
    });
    Add("first", 5);
    TKFrameContext* before = TKGetFrameContext();
    Pass();
    EXPECT_EQ(Log(), "first gone ~gone later");
    // The dead task's frame was popped before its context went to the next task.
    EXPECT_EQ(laterContext, goneContext);
    EXPECT_EQ(laterDepth, 1u);
    EXPECT_EQ(scheduler->flags & kTKSchedRunDeleted, 0);
    EXPECT_EQ(scheduler->current, nullptr);
    EXPECT_EQ(TKGetFrameContext(), before);
}

TEST_F(TaskTest, DeleteObjectTaskDeletesItsObjectThenItself)
{
    // The victim is idle and never runs, so the log holds its deletion alone.
    FnTask* victim = Add("victim", 0, 2);
    // There is no delete for this task in the test: it frees itself once it has run, and the empty
    // queue at the end shows that.
    auto* d = new (kTKAllocUnmanaged, kTKGeneralPool) TKcDeleteObjectTask(victim, 0, 0);
    EXPECT_STREQ(d->name, "DeleteObject");
    EXPECT_EQ(d->priority, 253);
    EXPECT_EQ(d->state, 0x2801);
    EXPECT_EQ(d->CastTo(0), static_cast<TKcObject*>(d));
    EXPECT_EQ(d->CastTo(TKMakeClassId(63, 1)), nullptr);
    EXPECT_EQ(d->GetNamedObject(), nullptr);
    Pass();
    EXPECT_EQ(Log(), "~victim");
    EXPECT_EQ(scheduler->head, nullptr);
}

}  // namespace

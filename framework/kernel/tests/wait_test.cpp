// Waiting tasks: nested waits resume in order on their own stacks, errors are handed to
// the waiter, yields, waits from outside any task, and frame contexts switched with tasks.
#include "framework/kernel/tests/tksched_fixture.h"

namespace {

using WaitTest = SchedTest;

// These tests drive a real scheduler through tasks whose bodies wait, yield, throw or get deleted,
// then compare the log with the expected order. A task's name enters the log when it runs and
// ~name when it is destroyed, so one string shows both run order and lifetime. Bodies capture
// locals by reference, so those locals must outlive the passes that run the bodies. In the
// expected orders, a lower priority number runs first.
int idleCalls = 0;
void CountIdle(uint32_t) { ++idleCalls; }

TEST_F(WaitTest, NestedWaitsResumeInOrder)
{
    std::vector<int> kept;
    Add("A", 10, 0x2801, 0, [&](FnTask* a) {
        int local = 11;  // lives on A's stack across the wait
        // B is created inside A's body and C inside B's, so when C runs both outer bodies are
        // suspended halfway with their locals still in use.
        FnTask* b = Add("B", 20, 0x2801, 0, [&](FnTask* self) {
            int inner = 22;
            FnTask* c = Add("C", 30, 0x2801);
            EXPECT_EQ(TKTaskWaitFor(self, c, 0), 1);
            kept.push_back(inner);
            log.push_back("B resumed");
        });
        EXPECT_EQ(TKTaskWaitFor(a, b, 0), 1);
        kept.push_back(local);
        log.push_back("A resumed");
    });
    TKSchedulerDispatch(scheduler, 1, 0);
    EXPECT_EQ(Log(), "A B C ~C B resumed ~B A resumed ~A");
    // The inner wait finishes first: B pushes 22 from its stack, then A pushes 11 from its own,
    // which shows that neither stack was overwritten.
    EXPECT_EQ(kept, (std::vector<int>{22, 11}));
    EXPECT_EQ(scheduler->head, nullptr);
}

TEST_F(WaitTest, ASuspendedTaskWaitsUntilItsAwaitedTaskIsDeleted)
{
    FnTask* b = Add("B", 20, 2);
    FnTask* a = Add("A", 10, 1, 0, [&](FnTask* self) {
        TKTaskWaitFor(self, b, 0);
        log.push_back("A resumed");
    });
    Pass();
    // B is alive but was never activated, so A stays parked with both bits set, and the second
    // pass leaves the log at "A".
    EXPECT_EQ(a->state & (kTKTaskSuspended | kTKTaskWaiting), kTKTaskSuspended | kTKTaskWaiting);
    EXPECT_EQ(a->switches, (std::vector<uint32_t>{0}));
    Pass();
    EXPECT_EQ(Log(), "A");
    delete b;
    Pass();
    EXPECT_EQ(Log(), "A ~B A resumed");
    // The suspension recorded 0 and the resumption added 1; a further entry would mean an extra
    // switch.
    EXPECT_EQ(a->switches, (std::vector<uint32_t>{0, 1}));
    EXPECT_FALSE(a->state & (kTKTaskSuspended | kTKTaskRunning));
}

struct HandOverCase {
    const char* id;
    int takeErrors;
    const char* log;
    uint32_t raisedInWaiter;
};

// B fails on its first run (flags 1: retried) and destroys itself on its second.
const HandOverCase kHandOverCases[] = {
    {"F=1: the waiter raises the code", 1, "A B A caught ~A B ~B", kTKErrBadArgument},
    {"F=0: the waiter resumes once B is gone", 0, "A B B ~B A resumed ~A", 0},
};

TEST_F(WaitTest, AnErrorOfTheAwaitedTaskGoesToTheWaiter)
{
    // Both cases share one scheduler, so each must end with an empty task list and a cleared log
    // before the next one starts.
    for (const HandOverCase& c : kHandOverCases) {
        uint32_t raised = 0;
        FnTask* b = Add("B", 20, 2, 0, [](FnTask* self) {
            // The throw ends only the first run. With takeErrors 1 the code reaches A, which
            // finishes before B is retried; with 0, A sleeps through the retry and resumes after
            // ~B.
            if (self->runs == 1) TKThrow(kTKErrBadArgument);
            TKTaskDestroy(self);
        });
        Add("A", 10, 0x2801, 0, [&](FnTask* self) {
            TKTaskActivate(b);
            TKCaught caught = TKCatch([&] {
                TKTaskWaitFor(self, b, c.takeErrors);
                log.push_back("A resumed");
            });
            if (caught) {
                raised = caught.code;
                log.push_back("A caught");
            }
        });
        // Three passes leave room for B's failed run, its retry and A's end in either case.
        Pass();
        Pass();
        Pass();
        EXPECT_EQ(Log(), c.log) << c.id;
        EXPECT_EQ(raised, c.raisedInWaiter) << c.id;
        EXPECT_EQ(scheduler->head, nullptr) << c.id;
        log.clear();
    }
}

TEST_F(WaitTest, AnErrorAlreadyShownIsMarkedOnTheWaiter)
{
    TKReportServices services{};
    services.noteErrorReported = TKSchedulerNoteErrorReported;
    TKSetReportServices(&services);
    uint16_t state = 0;
    FnTask* b = Add("B", 20, 0x1002, 0, [](FnTask*) {
        TKSchedulerNoteErrorReported();  // as the reporter does when it shows the message
        TKThrow(kTKErrBadArgument);
    });
    FnTask* a = Add("A", 10, 1, 0, [&](FnTask* self) {
        TKTaskActivate(b);
        TKCatch([&] { TKTaskWaitFor(self, b, 1); });
        // The state is copied while A is still running, straight after the catch, so it shows what
        // the handed-over error left on the waiter.
        state = self->state;
    });
    Pass();
    Pass();
    EXPECT_TRUE(state & kTKTaskErrorShown);
    EXPECT_FALSE(state & (kTKTaskErrorPending | kTKTaskWaiting));
    EXPECT_EQ(a->awaited, nullptr);
    // The mark has moved from the scheduler to the waiter; left on the scheduler, it could be
    // taken for a later error's.
    EXPECT_FALSE(scheduler->flags & kTKSchedErrorShown);
    // The services record is a local of this test, so it is unregistered before the test returns.
    TKSetReportServices(nullptr);
}

TEST_F(WaitTest, AYieldWithNothingReadyReturnsAtOnce)
{
    // Starting from -1 tells a yield that answered 1 from a body that never ran.
    int answer = -1;
    FnTask* a = Add("A", 10, 1, 0, [&](FnTask* self) { answer = TKTaskWaitFor(self, nullptr, 0); });
    // This task is more urgent than A (5 against 10) but not ready, so the yield has nobody to
    // hand over to.
    Add("idle", 5, 2);
    Pass();
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(a->switches.empty());  // nothing was saved
}

TEST_F(WaitTest, AYieldLetsMoreUrgentTasksRunFirst)
{
    FnTask* early = Add("early", 5, 2);
    FnTask* later = Add("later", 30, 2);
    Add("A", 10, 1, 0, [&](FnTask* self) {
        // The less urgent task is activated first, so the expected order can come only from the
        // priorities: 5 runs during the yield, A at 10 resumes, and 30 follows.
        TKTaskActivate(later);
        TKTaskActivate(early);
        EXPECT_EQ(TKTaskWaitFor(self, nullptr, 0), 1);
        log.push_back("A resumed");
    });
    Pass();
    EXPECT_EQ(Log(), "A early A resumed later");
}

TEST_F(WaitTest, AWaitForAnotherTaskActsOnTheRunningOne)
{
    FnTask* other = Add("other", 40, 2);
    FnTask* b = Add("B", 20, 2);
    FnTask* a = Add("A", 10, 1, 0, [&](FnTask*) {
        // The first argument names a task that is not running. The wait must still suspend A,
        // whose stack is the one in use, and leave the named task's state alone.
        TKTaskWaitFor(other, b, 0);
        log.push_back("A resumed");
    });
    Pass();
    EXPECT_TRUE(a->state & kTKTaskSuspended);
    EXPECT_EQ(a->awaited, b);
    EXPECT_FALSE(other->state & kTKTaskWaiting);
    delete b;
    Pass();
    EXPECT_EQ(Log(), "A ~B A resumed");
}

TEST_F(WaitTest, EachTaskRunsInItsOwnFrameContext)
{
    TKFrameContext* outside = TKGetFrameContext();
    TKFrameContext* inA = nullptr;
    TKFrameContext* inAAfter = nullptr;
    TKFrameContext* inB = nullptr;
    size_t depthA = 0;
    // With priority 5, B runs inside A's yield, while A's mark scope is still open.
    FnTask* b = Add("B", 5, 2, 0, [&](FnTask*) { inB = TKGetFrameContext(); });
    Add("A", 10, 0x2801, 0, [&](FnTask* self) {
        inA = TKGetFrameContext();
        TKMarkScope scope;  // a frame of A's that B must not see
        depthA = SvcFrameDepth(inA);
        TKTaskActivate(b);
        TKTaskWaitFor(self, nullptr, 0);
        inAAfter = TKGetFrameContext();
        EXPECT_EQ(SvcFrameDepth(inAAfter), depthA);
    });
    Pass();
    // A may be gone by now, so its context pointers are only compared, never followed.
    EXPECT_NE(inA, outside);
    EXPECT_NE(inB, inA);
    EXPECT_EQ(inAAfter, inA);
    EXPECT_EQ(TKGetFrameContext(), outside);
    delete b;
}

TEST_F(WaitTest, AWaitFromOutsideAnyTaskRunsPasses)
{
    // CountIdle returns at once, so an idle scheduler cannot block the test.
    scheduler->idle = CountIdle;
    idleCalls = 0;
    FnTask* b = Add("B", 20, 1, 0, [](FnTask* self) {
        if (self->runs == 3)
            TKTaskDestroy(self);
        else
            TKTaskActivate(self);
    });
    // No task is running here, so there is no stack to suspend; the call itself runs passes until
    // B is gone. B reactivates itself on runs 1 and 2 and destroys itself on run 3.
    EXPECT_EQ(TKTaskWaitFor(b, b, 0), 1);
    EXPECT_EQ(Log(), "B B B ~B");
    EXPECT_TRUE(scheduler->watchList.Empty());
    EXPECT_EQ(TKSchedulerWaitOutside(scheduler, nullptr), 1);
}

TEST_F(WaitTest, DeletingAWaitingTaskDropsItsStack)
{
    FnTask* b = Add("B", 20, 2);
    FnTask* a = Add("A", 10, 1, 0, [&](FnTask* self) {
        TKMarkScope scope;
        TKTaskWaitFor(self, b, 0);
        ADD_FAILURE() << "a deleted task never resumes";
    });
    Pass();
    // This has to be an assertion that stops the test: the deletion below means something only if
    // A is really suspended.
    ASSERT_TRUE(a->state & kTKTaskSuspended);
    delete a;
    // B runs after its waiter is gone, which would expose a link from B back to the deleted A.
    TKTaskActivate(b);
    Pass();
    EXPECT_EQ(Log(), "A ~A B");
}

}  // namespace

// The scheduler: order of runs, due times and the timer, errors by the task's flags,
// the barrier, and the timer thread waking the user-interface thread.
#include "framework/kernel/tests/tksched_fixture.h"

#include "platform/win32/w32shim.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Runs the scheduler with small tasks that write their names to a log, then compares the log, the
// answers and the timer's fields with the expected ones. Several rules are tables of cases looped
// over by one test. The SchedTest tests step a test clock by hand, which makes due times exact.
// The WakeTest tests use the system clock and a real window, because there the timer thread has to
// end a wait.
struct TaskSpec {
    const char* name;
    // Lower values run first, and 255 keeps a task from running at all.
    uint8_t priority;
    // As the cases use it, 0x0001 starts a task ready, 0x0002 idle and 0x0020 held. 0x1000 stops
    // the retry after an error, 0x0800 deletes the task on an error, and 0x2800 deletes it after
    // one run.
    uint16_t flags;
    // 0 means not periodic. Otherwise the task first falls due one period after its creation.
    uint32_t period = 0;
};

struct OrderCase {
    const char* id;
    std::vector<TaskSpec> tasks;  // in order of creation
    uint32_t step;  // the test clock moves this far before the pass
    const char* runs;  // the log of one pass
};

// In the log "~once" marks the deletion of a task, which comes straight after its run and before
// the next task. In the last case both periods, 50 and 300, have passed after 300 ms, so priority
// alone decides: 3, 5, 9.
const OrderCase kOrderCases[] = {
    {"lower priority byte first", {{"a", 10, 1}, {"b", 5, 1}, {"c", 200, 1}}, 0, "b a c"},
    {"equal priorities newest first", {{"a", 7, 1}, {"b", 7, 1}, {"c", 7, 1}}, 0, "c b a"},
    {"255 never runs", {{"never", 255, 1}, {"b", 254, 1}}, 0, "b"},
    {"idle and held wait", {{"idle", 1, 2}, {"held", 2, 0x21}, {"c", 3, 1}}, 0, "c"},
    {"one-shot deleted after its run", {{"once", 1, 0x2801}, {"b", 2, 1}}, 0, "once ~once b"},
    {"one-shot among equals", {{"a", 4, 1}, {"once", 4, 0x2801}}, 0, "once ~once a"},
    {"a periodic task before its due time", {{"p", 1, 1, 100}, {"b", 2, 1}}, 99, "b"},
    {"a periodic task at its due time", {{"p", 1, 1, 100}, {"b", 2, 1}}, 100, "p b"},
    {"due periodic tasks by priority",
     {{"late", 9, 1, 50}, {"early", 3, 1, 300}, {"b", 5, 1}},
     300,
     "early b late"},
};

TEST_F(SchedTest, RunsFollowTheList)
{
    for (const OrderCase& c : kOrderCases) {
        // Each case starts again at 1000, so a period of 100 falls due at 1100: a step of 99 stops
        // just short of it and a step of 100 reaches it.
        W32ClockSetTest(1000);
        for (const TaskSpec& t : c.tasks) Add(t.name, t.priority, t.flags, t.period);
        W32ClockStep(c.step);
        EXPECT_EQ(Pass(), 1) << c.id;
        EXPECT_EQ(Log(), c.runs) << c.id;
        log.clear();
        EXPECT_EQ(Pass(), 0) << c.id << ": a task that has run stays idle";
        for (TKcTask* t = scheduler->head; t;) {
            // The link is read before the delete, since the task that holds it is gone afterwards.
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        // Deleting tasks writes to the log as well, and the next case needs it empty.
        log.clear();
    }
}

TEST_F(SchedTest, WithoutRunAllOnePassRunsOneTask)
{
    Add("b", 2);
    Add("a", 1);
    // With 0 as the second argument the dispatcher returns after one task. The answer 1 says that
    // it found one to run.
    EXPECT_EQ(TKSchedulerDispatch(scheduler, 0, 0), 1);
    EXPECT_EQ(Log(), "a");
    EXPECT_EQ(TKSchedulerDispatch(scheduler, 0, 0), 1);
    EXPECT_EQ(Log(), "a b");
}

TEST_F(SchedTest, IdleWaitsForActivationAndHeldForRelease)
{
    FnTask* idle = Add("idle", 1, 2);
    FnTask* held = Add("held", 2, 0x21);
    Pass();
    EXPECT_EQ(Log(), "");
    TKTaskActivate(idle);
    TKTaskRelease(held);
    Pass();
    EXPECT_EQ(Log(), "idle held");
    // The release lifted the hold for good, so from now on activation alone is enough.
    TKTaskActivate(held);
    Pass();
    EXPECT_EQ(Log(), "idle held held");
}

// Held alone (0x20) and held with ready (0x21) both wait for the release, then run.
TEST_F(SchedTest, AHeldTaskRunsOnceReleased)
{
    FnTask* held = Add("held", 1, 0x20);
    FnTask* readyHeld = Add("readyHeld", 2, 0x21);
    Pass();
    EXPECT_EQ(Log(), "");
    TKTaskRelease(held);
    TKTaskRelease(readyHeld);
    Pass();
    EXPECT_EQ(Log(), "held readyHeld");
}

TEST_F(SchedTest, ATaskMadeReadyByARunRunsInTheSamePass)
{
    FnTask* early = Add("early", 1, 2);
    // The woken task stands before the running one in the list. It is still reached in this pass,
    // so the search cannot simply go on from "late".
    Add("late", 9, 1, 0, [&](FnTask*) { TKTaskActivate(early); });
    Pass();
    EXPECT_EQ(Log(), "late early");
}

struct ErrorCase {
    const char* id;
    uint16_t flags;
    int runsAfterTwoPasses;
    bool deleted;
    bool readyAfter;
};

// A task that raises stays ready and runs again in the second pass, unless its flags forbid the
// retry or delete it.
const ErrorCase kErrorCases[] = {
    {"retried", 0x0001, 2, false, true},
    {"no retry", 0x1001, 1, false, false},
    {"deleted on error", 0x0801, 1, true, false},
    {"one-shot deleted on error", 0x2801, 1, true, false},
};

TEST_F(SchedTest, AnErrorFollowsTheTaskFlags)
{
    for (const ErrorCase& c : kErrorCases) {
        int runs = 0;
        FnTask* t = Add("e", 3, c.flags, 0, [&](FnTask*) {
            ++runs;
            TKThrow(kTKErrBadArgument);
        });
        TKFrameContext* context = TKGetFrameContext();
        EXPECT_EQ(Pass(), 1) << c.id;
        // The error must unwind to the frame context that was there before the pass; a leftover
        // frame would catch later errors in the wrong place.
        EXPECT_EQ(TKGetFrameContext(), context) << c.id;
        EXPECT_EQ(scheduler->current, nullptr) << c.id;
        Pass();
        EXPECT_EQ(runs, c.runsAfterTwoPasses) << c.id;
        EXPECT_EQ(Queued(t), !c.deleted) << c.id;
        // In the cases that delete the task, t points to freed memory, so its state is read only
        // in this branch.
        if (!c.deleted) {
            EXPECT_EQ(TKTaskReadyToRun(t), c.readyAfter) << c.id;
            EXPECT_FALSE(t->state & kTKTaskRunning) << c.id;
            delete t;
        }
        log.clear();
    }
}

TEST_F(SchedTest, AnErrorEndsThePass)
{
    Add("later", 9);
    Add("fails", 1, 0x1001, 0, [](FnTask*) { TKThrow(kTKErrBadArgument); });
    // The failing task ends the pass although "later" is ready. It carries the no-retry flag, so
    // the second pass goes to "later" instead of failing again.
    Pass();
    EXPECT_EQ(Log(), "fails");
    Pass();
    EXPECT_EQ(Log(), "fails later");
}

struct DueCase {
    const char* id;
    uint32_t period;  // due this far from now
    uint32_t limit;
    int answer;  // of TKSchedulerCheckDue
    uint32_t armedDelay;  // the timer's delay afterwards
    bool madeDueNow;
};

// The bound of 60 ms is inclusive: 60 is made due at once, while 61 arms the timer with the full
// 61. A limit shorter than the wait wins, so 500 with a limit of 200 arms 200.
const DueCase kDueCases[] = {
    {"45 ms away runs now", 45, kTKNoDelay, 1, kTKNoDelay, true},
    {"60 ms away runs now", 60, kTKNoDelay, 1, kTKNoDelay, true},
    {"61 ms away arms 61", 61, kTKNoDelay, 0, 61, false},
    {"500 ms away arms 500", 500, kTKNoDelay, 0, 500, false},
    {"the limit caps the delay", 500, 200, 0, 200, false},
};

TEST_F(SchedTest, DueWithinSixtyMsRunsAtOnceLaterIsArmed)
{
    for (const DueCase& c : kDueCases) {
        FnTask* t = Add("p", 5, 1, c.period);
        EXPECT_EQ(TKSchedulerCheckDue(scheduler, c.limit), c.answer) << c.id;
        EXPECT_EQ(scheduler->timer.delay, c.armedDelay) << c.id;
        if (c.armedDelay != kTKNoDelay) {
            EXPECT_EQ(scheduler->timer.armedAt, 1000u) << c.id;
        }
        // Running early is done by moving the due time to the present, 1000 on the test clock.
        EXPECT_EQ(t->dueTime == 1000u, c.madeDueNow) << c.id;
        delete t;
        // Disarms the timer so that the delay of this case does not carry over into the next.
        TKSchedulerArmTimer(scheduler, 1000, kTKNoDelay);
    }
}

TEST_F(SchedTest, NothingReadyDisarms)
{
    Add("idle", 5, 2, 100);
    // Set by hand so that the check can be seen to clear it: an idle task counts for nothing here,
    // even with a period.
    scheduler->flags |= kTKSchedRearm;
    EXPECT_EQ(TKSchedulerCheckDue(scheduler, kTKNoDelay), 0);
    EXPECT_FALSE(scheduler->flags & kTKSchedRearm);
    Add("plain", 5);
    EXPECT_EQ(TKSchedulerCheckDue(scheduler, kTKNoDelay), 1);
}

int idleCalls = 0;
void CountIdle(uint32_t) { ++idleCalls; }

TEST_F(SchedTest, AnIdlePassServesATaskDueWithinSixtyMs)
{
    scheduler->idle = CountIdle;
    idleCalls = 0;
    FnTask* t = Add("p", 5, 1, 100);
    // Answers 1 although no task ran.
    EXPECT_EQ(TKSchedulerDispatch(scheduler, 1, 1), 1);
    EXPECT_EQ(idleCalls, 1);  // 100 ms away: armed, then the idle wait
    EXPECT_EQ(scheduler->timer.delay, 100u);
    // The clock now stands at 1055 and the task is due at 1100, which lies within the 60 ms.
    W32ClockStep(55);
    EXPECT_EQ(TKSchedulerDispatch(scheduler, 1, 1), 1);
    EXPECT_EQ(idleCalls, 1);  // 45 ms away: due now, no wait
    // That dispatch only brought the due time forward; the task itself runs in the next one.
    EXPECT_EQ(t->runs, 0);
    TKSchedulerDispatch(scheduler, 1, 1);
    EXPECT_EQ(t->runs, 1);
}

TEST_F(SchedTest, APeriodicTaskKeepsItsPeriod)
{
    std::vector<uint32_t> at;
    Add("tick", 5, 1, 100, [&](FnTask* t) {
        at.push_back(GetTickCount());
        // A task that has run turns idle, so it must activate itself to be run again at its next
        // due time.
        TKTaskActivate(t);
    });
    for (int i = 0; i < 35; ++i) {
        W32ClockStep(10);
        Pass();
    }
    // The 35 steps take the clock from 1010 to 1350, so the due time 1400 is not reached. Counting
    // from due time to due time keeps the runs exactly 100 apart.
    EXPECT_EQ(at, (std::vector<uint32_t>{1100, 1200, 1300}));
}

TEST_F(SchedTest, TheBarrierLimitsANestedPass)
{
    // Starts at 7 to show that setting the barrier clears the word.
    std::atomic<uint32_t> wake{7};
    FnTask* low = Add("low", 250, 2);
    FnTask* high = Add("high", 252, 2);
    Add("recalc", 251, 1, 0, [&](FnTask* self) {
        EXPECT_EQ(TKTaskSetBarrier(self, &wake), 1);
        EXPECT_EQ(wake.load(), 0u);
        EXPECT_TRUE(self->state & kTKTaskBarrier);
        TKTaskActivate(high);
        EXPECT_EQ(wake.load(), 0u);  // it comes after the barrier
        TKTaskActivate(low);
        EXPECT_EQ(wake.load(), 1u);
        // The nested pass stops at the barrier: "low" at 250 runs inside it, while "high" at 252
        // waits until "recalc" at 251 has returned to the outer pass.
        TKSchedulerDispatch(scheduler, 1, 0);
        // The nested pass must name the interrupted task as current again, as its run is still
        // going on.
        EXPECT_EQ(scheduler->current, self);
        EXPECT_EQ(TKTaskSetBarrier(self, nullptr), 1);
    });
    Pass();
    EXPECT_EQ(Log(), "recalc low high");
    EXPECT_EQ(scheduler->barrier, nullptr);
    EXPECT_EQ(TKTaskSetBarrier(low, nullptr), 0);
}

TEST_F(SchedTest, ARunThatKeepsTheBarrierLeavesNoWakeWordBehind)
{
    FnTask* t = Add("recalc", 251, 1, 0, [](FnTask* self) {
        std::atomic<uint32_t> word{0};  // dies with the run
        TKTaskSetBarrier(self, &word);
    });
    Pass();
    // The scheduler takes the barrier away when the run ends. Otherwise a later activation would
    // write through a pointer to a local variable that no longer exists.
    EXPECT_EQ(scheduler->barrier, nullptr);
    EXPECT_EQ(t->wakeWord, nullptr);
    EXPECT_FALSE(t->state & kTKTaskBarrier);
}

// A window of the user-interface thread, and a guard that ends a wait for messages that
// nothing else ended, so that a failing test fails instead of hanging.
class WakeTest : public SchedTest {
protected:
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
    static void WaitForMessages(uint32_t) { WaitMessage(); }

    void SetUp() override
    {
        SchedTest::SetUp();
        // The timer thread waits in real time, so a clock stepped by hand would not do here.
        W32ClockUseSystem();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "VynSchedServer";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "VynSchedServer", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
        // Started after the window exists, because the guard posts to it. The predicate covers a
        // test that finishes before the guard begins to wait.
        guard = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(3), [this] { return done; }))
                PostMessageA(window, WM_USER, 0, 0);
        });
    }
    void TearDown() override
    {
        {
            // Changed under the mutex, so the guard cannot miss it between testing done and going
            // to sleep.
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_all();
        // Joined before the window goes, so that the guard never posts to a destroyed one. A
        // thread still joinable at its destruction would also end the program.
        guard.join();
        DestroyWindow(window);
        SchedTest::TearDown();
    }

    HWND window = 0;
    std::thread guard;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

TEST_F(WakeTest, TheTimerThreadEndsTheWaitForMessagesAtTheDueTime)
{
    TKSchedulerSetServerWindow(scheduler, window);
    scheduler->idle = WaitForMessages;
    uint32_t start = GetTickCount();
    uint32_t ranAt = 0;
    // 200 ms leave a loaded machine time to arm the timer before the task is due.
    FnTask* t = Add("due", 5, 1, 200, [&](FnTask*) { ranAt = GetTickCount(); });
    while (t->runs == 0 && GetTickCount() - start < 3000) TKSchedulerDispatch(scheduler, 1, 1);
    ASSERT_EQ(t->runs, 1);
    // A task may run early by up to the slack, so only 200 less the slack is certain.
    EXPECT_GE(ranAt - start, 200u - kTKDueSlack);
    MSG m;
    // The timer message is still queued, and the guard's WM_USER is not, which shows which of the
    // two ended the wait.
    EXPECT_TRUE(PeekMessageA(&m, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&m, window, WM_USER, WM_USER, PM_REMOVE)) << "the guard ended the wait";
}

TEST_F(WakeTest, TheTimerThreadSetsTheBarrierWakeWord)
{
    std::atomic<uint32_t> wake{0};
    uint32_t start = GetTickCount();
    uint32_t wokenAt = 0;
    uint32_t woken = 0;
    Add("periodic", 5, 1, 200);
    Add("recalc", 251, 1, 0, [&](FnTask* self) {
        TKTaskSetBarrier(self, &wake);
        // "periodic" comes before the barrier in the list, so setting the barrier arms the timer
        // for its due time.
        EXPECT_GT(scheduler->timer.delay, kTKDueSlack);  // armed, not due yet
        EXPECT_LE(scheduler->timer.delay, 200u);
        while (!wake.load() && GetTickCount() - start < 3000) std::this_thread::yield();
        wokenAt = GetTickCount();
        woken = wake.load();
        // Lets the waiting "periodic" run while "recalc" is still in progress, hence its place in
        // the log between the two entries of "recalc".
        EXPECT_EQ(TKTaskWaitFor(self, nullptr, 0), 1);
        TKTaskSetBarrier(self, nullptr);
        log.push_back("recalc end");
    });
    Pass();
    EXPECT_EQ(woken, 1u);
    EXPECT_GE(wokenAt - start, 200u - kTKDueSlack);
    EXPECT_EQ(Log(), "recalc periodic recalc end");
}

TEST_F(WakeTest, DeletingTheSchedulerStopsItsThread)
{
    auto* other = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
    TKSchedulerSetServerWindow(other, window);
    // The delay of 100000 ms is far longer than the test, so the thread can end in time only
    // because the scheduler is deleted.
    TKSchedulerArmTimer(other, GetTickCount(), 100000);
    HANDLE thread = 0;
    // The handle in the scheduler cannot be read once the object is deleted; the duplicate still
    // answers for the thread.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), other->timer.thread, GetCurrentProcess(), &thread, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    delete other;
    // A timeout of 0 does not wait: the thread must already have ended when the delete returns.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(thread);
    EXPECT_EQ(TKGetScheduler(), scheduler);
}

}  // namespace

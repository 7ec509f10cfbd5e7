// The barrier task: a long-running task that polls its wake word to know when to yield.
#include "framework/kernel/tksched.h"
#include "framework/kernel/tksched_internal.h"

// Lets a long-running task learn through an atomic word that others are due. The scheduler's
// barrier pointer, the task's barrier bit and its word pointer change under the scheduler's lock,
// and waking stores 1 in the word under that lock too.
int TKTaskSetBarrier(TKcTask* task, std::atomic<uint32_t>* wakeWord)
{
    TKcScheduler* s = task->scheduler;
    if (!s) return 0;
    if (wakeWord) {
        TKSchedulerLock(s, 1);
        task->wakeWord = wakeWord;
        TKSchedulerLock(s, 0);
        TKSchedulerRestoreBarrier(s, task);
        return 1;
    }
    if (!task->wakeWord) return 0;
    TKSchedulerLock(s, 1);
    task->wakeWord = nullptr;
    // Another task may have become the barrier meanwhile, and that one keeps its place.
    if (s->barrier == task) s->barrier = nullptr;
    s->flags |= kTKSchedRearm;
    task->state &= ~kTKTaskBarrier;
    TKSchedulerLock(s, 0);
    return 1;
}

void TKSchedulerWakeBarrier(TKcScheduler* s)
{
    TKSchedulerLock(s, 1);
    if (s->barrier && s->barrier->wakeWord) s->barrier->wakeWord->store(1);
    TKSchedulerLock(s, 0);
}

void TKSchedulerClearBarrier(TKcScheduler* s)
{
    TKSchedulerLock(s, 1);
    if (s->barrier) s->barrier->state &= ~kTKTaskBarrier;
    s->barrier = nullptr;
    TKSchedulerLock(s, 0);
}

void TKSchedulerRestoreBarrier(TKcScheduler* s, TKcTask* task)
{
    TKSchedulerLock(s, 1);
    s->barrier = task;
    task->state |= kTKTaskBarrier;
    TKSchedulerLock(s, 0);
    // The first value tells the task at once whether something is already due.
    task->wakeWord->store(TKSchedulerCheckDue(s, s->waitLimit));
}

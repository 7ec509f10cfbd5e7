// Activation, release, period and priority of tasks.
#include "framework/kernel/tksched.h"
#include "framework/kernel/tksched_internal.h"

uint32_t TKTaskNextDue(TKcScheduler* scheduler, uint32_t period)
{
    uint32_t due = TKSchedulerNow(scheduler) + period;
    return due ? due : 1;  // 0 would mean at once
}

bool TKTaskIsDue(const TKcTask* task, uint32_t now)
{
    return task->dueTime == 0 || static_cast<int32_t>(task->dueTime - now) <= 0;
}

// A periodic task that has just become ready waits one period from now.
static void StartPeriod(TKcTask* task)
{
    task->dueTime = TKTaskNextDue(task->scheduler, task->period);
    task->scheduler->flags |= kTKSchedRearm;
}

TKcTask* TKTaskActivate(TKcTask* task)
{
    bool wasReady = TKTaskReadyToRun(task);
    task->state = (task->state & ~kTKTaskReadyBits) | kTKTaskReady;
    if (!wasReady && task->scheduler) {
        TKSchedulerRequestRestart(task->scheduler, task);
        if (task->period) StartPeriod(task);
    }
    return task;
}

void TKTaskRelease(TKcTask* task)
{
    if (task->scheduler) TKSchedulerRequestRestart(task->scheduler, task);
    task->state &= ~kTKTaskHeld;
    // A task made held alone was neither ready nor idle: its release is what readies it.
    if (!(task->state & kTKTaskReadyBits)) task->state |= kTKTaskReady;
    if (task->scheduler && TKTaskReadyToRun(task) && task->period) StartPeriod(task);
}

uint32_t TKTaskSetPeriod(TKcTask* task, uint32_t ms)
{
    uint32_t old = task->period;
    if (ms == 0) {
        task->period = 0;
        task->dueTime = 0;
        if (task->scheduler) task->scheduler->flags |= kTKSchedRearm;
        return old;
    }
    if (ms == old) return old;
    task->period = ms;
    if (task->scheduler && TKTaskReadyToRun(task)) StartPeriod(task);
    return old;
}

uint8_t TKTaskSetPriority(TKcTask* task, uint8_t priority)
{
    uint8_t old = task->priority;
    if (priority == old) return old;
    task->priority = priority;
    if (TKcScheduler* s = task->scheduler) {
        TKSchedulerUnlink(s, task);
        TKSchedulerAddTask(s, task);
    }
    return old;
}

// Waits: the running task yields its stack to the pass that entered it and resumes
// inside TKTaskWaitFor once its awaited task has gone or handed it an error.
#include "framework/kernel/tkwait.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tksched_internal.h"
#include "framework/kernel/tkundo.h"

namespace {

// The running task when the caller is on that task's own stack, else null.
TKcTask* RunningHere(TKcScheduler* s)
{
    TKcTask* c = s->current;
    if (!c || !c->run || (c->state & kTKTaskSuspended)) return nullptr;
    return c->run->fiber == TKFiberCurrent() ? c : nullptr;
}

bool AnyReadyToRun(TKcScheduler* s)
{
    for (TKcTask* t = s->head; t; t = t->next)
        if (TKTaskReadyToRun(t)) return true;
    return false;
}

}  // namespace

TKcTask* TKTaskRunningHere(TKcScheduler* scheduler) { return scheduler ? RunningHere(scheduler) : nullptr; }

int TKTaskWaitFor(TKcTask* task, TKcTask* awaited, int takeErrors)
{
    TKcScheduler* s = task && task->scheduler ? task->scheduler : TKGetScheduler();
    if (!s) return 0;
    TKcTask* t = RunningHere(s);
    if (!t) return TKSchedulerWaitOutside(s, awaited);

    bool polled = false;
    if (awaited) {
        t->state |= kTKTaskWaiting;
    } else {
        bool verdict = false;
        if (s->barrier && s->barrier->wakeWord) {
            s->barrier->wakeWord->store(0);
            TKSchedulerPollWaiting(s);
            polled = true;
            if (s->barrier && s->barrier->wakeWord && s->barrier->wakeWord->load() == 0) return 1;
            verdict = true;  // something more urgent is waiting
        }
        if (t->wakeWord) t->wakeWord->store(0);
        if (!verdict && !AnyReadyToRun(s)) return 1;
    }
    t->awaited = awaited;

    if (TKCatch([] { TKUndoSavepoint(); })) {
        t->awaited = nullptr;
        if (awaited) t->state &= ~kTKTaskWaiting;
        return 0;
    }
    t->state |= kTKTaskSuspended;
    s->flags |= kTKSchedRestart;
    if (takeErrors)
        t->state |= kTKTaskTakesErrors;
    else
        t->state &= ~kTKTaskTakesErrors;
    TKSchedulerClearBarrier(s);
    t->OnSwitch(0);
    TKTaskRun* run = t->run;
    run->outcome = TKRunOutcome::kSuspended;
    TKFiberYield(run->fiber);

    // Resumed by a pass: the wait is over or an error was handed over.
    s = t->scheduler;
    t->state &= ~kTKTaskSuspended;
    if (!(t->state & kTKTaskWaiting)) {
        t->awaited = nullptr;
        if (s) {
            if (!polled) TKSchedulerPollWaiting(s);
            t->OnSwitch(1);
            if (t->wakeWord)
                TKSchedulerRestoreBarrier(s, t);
            else
                TKSchedulerClearBarrier(s);
        }
    }
    if (t->state & kTKTaskErrorPending) {
        t->state &= ~(kTKTaskErrorPending | kTKTaskWaiting);
        t->awaited = nullptr;
        TKThrow(t->pendingError);
    }
    return 1;
}

int TKSchedulerWaitOutside(TKcScheduler* s, TKcTask* awaited)
{
    if (!awaited) return 1;
    struct Watch {
        TKcTaskWatch* node;
        ~Watch() { delete node; }
    } watch{new (kTKAllocTracked, kTKGeneralPool) TKcTaskWatch(awaited, 0)};
    s->watchList.Insert(&watch.node->link, &s->watchList.sentinel, 0);
    while (watch.node->link.object) TKSchedulerDispatch(s, 1, 1);
    return 1;
}

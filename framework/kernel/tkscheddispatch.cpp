// The dispatch pass: runs each ready and due task on a stack of its own inside a catching
// frame, resumes waiting tasks whose wait is over, and deals with what a run leaves:
// deletion after the run, errors by the task's flags, an error handed to its waiter.
#include "framework/kernel/tksched.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tksched_internal.h"
#include "framework/kernel/tkundo.h"

#include <new>

namespace {

// On the run's own stack: the task's Run inside its catching frame.
void RunJob(void* argument)
{
    auto* run = static_cast<TKTaskRun*>(argument);
    TKcScheduler* s = run->scheduler;
    TKFrame frame;
    TKPushFrame(&frame);
    try {
        TKUndoSavepoint();
        TKcTask* t = run->task;
        t->state = (t->state & ~kTKTaskReadyBits) | kTKTaskIdle | kTKTaskRunning;
        if (t->period) s->flags |= kTKSchedRearm;
        s->flags &= ~kTKSchedErrorShown;
        t->Run();
        TKPopFrame(&frame);
        run->outcome = TKRunOutcome::kDone;
    } catch (const TKException&) {
        TKCatchRestoreFpu();
        run->code = frame.code;
        TKSchedulerOnTaskError(s, run);
        TKCatchEnd();
        run->outcome = TKRunOutcome::kRaised;
    } catch (...) {
        // Not a raise: the pass passes it on once the run is wound up.
        TKAbandonFrame(&frame);
        run->foreign = std::current_exception();
        run->outcome = TKRunOutcome::kRaised;
    }
}

TKTaskRun* NewRun(TKcScheduler* s, TKcTask* t)
{
    void* block = TKMemAlloc(kTKGeneralPool, sizeof(TKTaskRun), kTKMemZeroFill, kTKCleanupKeep);
    auto* run = new (block) TKTaskRun;
    run->scheduler = s;
    run->task = t;
    try {
        run->fiber = TKFiberNew();
    } catch (...) {
        TKTaskRunFree(run);
        throw;
    }
    TKFrameContextOp(1, &run->context, nullptr, nullptr);
    t->frameContext = run->context;
    t->run = run;
    return run;
}

// Enters the run (a start or a resume) with the task's frame context current; back here
// when the run waits or ends, with the pass's own context current again.
void Enter(TKTaskRun* run, bool start, TKFrameContext* passContext)
{
    run->outcome = TKRunOutcome::kRunning;
    TKFrameContextOp(4, nullptr, run->context, nullptr);
    if (start)
        TKFiberStart(run->fiber, RunJob, run);
    else
        TKFiberResume(run->fiber);
    TKSetFrameContext(passContext);
}

// A run that ended: the task (when it still exists) is idle and leaves the barrier, and
// a wake word registered during the run, which may have lived on the run's stack, is
// forgotten; the context goes back to the pool now that the run's frame is popped.
void EndRun(TKcScheduler* s, TKTaskRun* run)
{
    if (TKcTask* t = run->task) {
        t->run = nullptr;
        t->frameContext = nullptr;
        t->state &= ~(kTKTaskRunning | kTKTaskBarrier);
        TKSchedulerLock(s, 1);
        if (s->barrier == t) s->barrier = nullptr;
        t->wakeWord = nullptr;
        TKSchedulerLock(s, 0);
    } else {
        s->flags &= ~kTKSchedRunDeleted;
        s->flags |= kTKSchedRestart;
    }
    TKFrameContextOp(2, nullptr, run->context, nullptr);
    run->context = nullptr;
}

// The first task waiting for the failed one with bit 0x200 takes its code.
void HandOver(TKcScheduler* s, const TKcTask* failed, uint32_t code)
{
    for (TKcTask* w = s->head; w; w = w->next) {
        if (w->awaited == failed && (w->state & kTKTaskTakesErrors)) {
            w->pendingError = code;
            w->state |= kTKTaskErrorPending;
            if (s->flags & kTKSchedErrorShown) w->state |= kTKTaskErrorShown;
            break;
        }
    }
    s->flags &= ~kTKSchedErrorShown;
}

}  // namespace

void TKSchedulerOnTaskError(TKcScheduler* s, TKTaskRun* run)
{
    if (TKcTask* t = run->task; t && (t->state & kTKTaskRunning)) {
        if (t->state & kTKTaskDeleteOnError) {
            t->state &= ~(kTKTaskRunning | kTKTaskBarrier | kTKTaskWaiting);
            delete t;  // its destructor marks the run as deleted
        } else if (!(t->state & kTKTaskNoRetry)) {
            TKTaskActivate(t);
        }
    }
    if (s->barrier) TKTaskSetBarrier(s->barrier, nullptr);
}

int TKSchedulerDispatch(TKcScheduler* s, int runAll, int idle)
{
    if (idle) runAll = 1;
    TKFrameContext* passContext = TKGetFrameContext();
    TKcTask* outerCurrent = s->current;  // a pass nested in a run gives the running task back
    bool ran = false;

    auto fromHead = [&]() -> TKcTask* {
        if ((s->flags & kTKSchedRestart) || !s->current) {
            s->flags &= ~kTKSchedRestart;
            return s->head;
        }
        return s->current;
    };
    auto limit = [&]() -> unsigned { return s->barrier ? s->barrier->priority : 255; };

    TKcTask* t = fromHead();
    unsigned until = limit();
    while (t && t->priority < until) {
        s->current = t;
        bool start;
        if (t->state & kTKTaskSuspended) {
            if ((t->state & kTKTaskWaiting) && !(t->state & kTKTaskErrorPending)) {
                t = t->next;
                continue;
            }
            start = false;
        } else if (TKTaskReadyToRun(t) && TKTaskIsDue(t, TKSchedulerNow(s))) {
            start = true;
        } else {
            t = t->next;
            continue;
        }

        ran = true;
        TKTaskRun* run = start ? NewRun(s, t) : t->run;
        Enter(run, start, passContext);

        if (run->outcome == TKRunOutcome::kSuspended) {
            // The task waits; the walk starts again from the head.
            s->flags &= ~kTKSchedRestart;
            t = s->head;
            until = limit();
            continue;
        }
        EndRun(s, run);
        if (run->outcome == TKRunOutcome::kRaised) {
            uint32_t code = run->code;
            std::exception_ptr foreign = run->foreign;
            TKTaskRunFree(run);
            s->current = outerCurrent;
            if (foreign) std::rethrow_exception(foreign);
            HandOver(s, t, code);
            return 1;
        }
        bool deleted = run->task == nullptr;
        TKTaskRunFree(run);
        if (deleted) {
            t = nullptr;
        } else if ((t->state & kTKTaskOneShot) == kTKTaskOneShot) {
            delete t;
            t = nullptr;
        }
        if (!t) {
            s->flags |= kTKSchedRestart;
            s->current = nullptr;
        }
        TKSchedulerClearBarrier(s);
        if (!runAll) break;
        if (s->flags & kTKSchedRestart) {
            s->flags &= ~kTKSchedRestart;
            t = s->head;
            until = limit();
        }
    }
    s->current = outerCurrent;
    TKSetFrameContext(passContext);

    if (runAll && idle && !ran && s->idle) {
        if (!(s->flags & kTKSchedRearm) || TKSchedulerCheckDue(s, kTKNoDelay) == 0) {
            s->flags |= kTKSchedInIdleWait;
            s->idle(0);
            s->flags &= ~kTKSchedInIdleWait;
        }
        ran = true;
    }
    return ran;
}

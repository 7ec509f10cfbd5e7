// Tasks: construction into the application's scheduler, deletion, deferred deletion.
#include "framework/kernel/tktask.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tksched_internal.h"
#include "platform/services/svcframe.h"

#include <cstring>

// Puts a task into the scheduler's list when it is constructed and takes it out when it is
// destroyed, together with any run or frame context it still has. Name, priority and state are
// filled in before the task is queued; readiness and period follow, since both may need the
// scheduler.
TKcTask::TKcTask(const char* taskName, TKTaskPoll pollCallback, uint8_t taskPriority, uint32_t taskPeriod,
                 uint16_t flags, uint16_t mode)
    : TKcObject(kTKModeBase)
{
    if (taskName) std::strncpy(name, taskName, sizeof name - 1);
    priority = taskPriority;
    poll = pollCallback;
    state = flags & kTKTaskCopiedFlags;
    if (TKcScheduler* s = TKGetScheduler()) TKSchedulerAddTask(s, this);
    // The held bit was already copied into state, so held alone needs nothing more. Flags of 0x21
    // match neither case: the task is made ready but stays held until TKTaskRelease.
    switch (flags & 0x23) {
    case kTKTaskIdle:
        state |= kTKTaskIdle;
        break;
    case kTKTaskHeld:
        break;
    default:
        TKTaskActivate(this);
        break;
    }
    if (taskPeriod) TKTaskSetPeriod(this, taskPeriod);
    TKConstructed(this, mode);
}

TKcTask::~TKcTask()
{
    TKcScheduler* s = scheduler;
    if (run && !(state & kTKTaskSuspended)) {
        // Deleted inside its own run: the pass ends the run and gives the context back.
        run->task = nullptr;
        if (s) s->flags |= kTKSchedRunDeleted;
    } else if (run) {
        // Deleted while it waits: its stack and its frames are dropped as they stand.
        SvcSubAllocService().DeleteContext(run->context);
        TKTaskRunFree(run);
    } else if (frameContext) {
        TKFrameContextOp(2, nullptr, frameContext, nullptr);
    }
    run = nullptr;
    frameContext = nullptr;
    if (s) {
        TKcList& watches = s->watchList;
        // Watch links are emptied, not unlinked, so the list keeps its shape for whoever walks it.
        for (TKListLink* l = watches.First(); l && l != &watches.sentinel; l = l->next)
            if (l->object == this) l->object = nullptr;
        TKSchedulerRemoveTask(s, this);
    }
}

void TKcTask::OnSwitch(uint32_t) {}

void TKTaskDestroy(TKcTask* task)
{
    if (!task) return;
    if (task->state & kTKTaskRunning)
        task->state |= kTKTaskOneShot;
    else
        delete task;
}

void TKTaskRunFree(TKTaskRun* run)
{
    TKFiberFree(run->fiber);
    // The memory goes back through TKMemFree, so the destructor has to be called by hand first.
    run->~TKTaskRun();
    TKMemFree(run);
}

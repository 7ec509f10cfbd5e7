// The scheduler: its life with the timer thread, and the task list.
#include "framework/kernel/tksched.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tksched_internal.h"
#include "platform/win32/w32clock.h"

namespace {

TKcScheduler* appScheduler = nullptr;

// Every change of the list, the barrier or the timer fields holds the critical section.
struct Locked {
    explicit Locked(TKcScheduler* s) : s(s) { TKSchedulerLock(s, 1); }
    ~Locked() { TKSchedulerLock(s, 0); }
    TKcScheduler* s;
};

}  // namespace

TKcScheduler::TKcScheduler(TKIdleCallback idleCallback, uint32_t limit, uint16_t mode)
    : TKcObject(kTKModeBase), idle(idleCallback), waitLimit(limit)
{
    lastTick = GetTickCount();
    InitializeCriticalSection(&section);
    timer.scheduler = this;
    timer.lock.BindName(nullptr);  // taken now, so the thread's first wait blocks
    timer.thread = CreateThread(nullptr, 0, TKSchedulerTimerThread, &timer, 0, nullptr);
    if (!timer.thread) {
        DeleteCriticalSection(&section);
        TKThrow(kTKErrOutOfMemory);
    }
    SetThreadPriority(timer.thread, THREAD_PRIORITY_ABOVE_NORMAL);
    TKConstructed(this, mode);
}

TKcScheduler::~TKcScheduler()
{
    {
        Locked lock(this);
        barrier = nullptr;
        for (TKcTask* t = head; t;) {
            TKcTask* next = t->next;
            t->scheduler = nullptr;
            t->next = t->previous = nullptr;
            t = next;
        }
        head = current = nullptr;
    }
    TKSchedulerStopTimer(this);
    CloseHandle(timer.thread);
    DeleteCriticalSection(&section);
    if (appScheduler == this) appScheduler = nullptr;
}

void TKSchedulerStopTimer(TKcScheduler* s)
{
    {
        Locked lock(s);
        if (s->timer.stop) return;
        s->timer.stop = true;
        s->timer.lock.Release();
    }
    WaitForSingleObject(s->timer.thread, INFINITE);
}

TKcScheduler* TKGetScheduler() { return appScheduler; }

void TKSetScheduler(TKcScheduler* scheduler) { appScheduler = scheduler; }

void TKSchedulerSetServerWindow(TKcScheduler* scheduler, HWND window)
{
    scheduler->serverWindow.store(window);
}

void TKSchedulerLock(TKcScheduler* scheduler, int enter)
{
    if (enter)
        EnterCriticalSection(&scheduler->section);
    else
        LeaveCriticalSection(&scheduler->section);
}

uint32_t TKSchedulerNow(TKcScheduler* scheduler) { return scheduler->lastTick = GetTickCount(); }

void TKSchedulerUnlink(TKcScheduler* s, TKcTask* task)
{
    Locked lock(s);
    if (task->previous)
        task->previous->next = task->next;
    else if (s->head == task)
        s->head = task->next;
    if (task->next) task->next->previous = task->previous;
    task->next = task->previous = nullptr;
}

void TKSchedulerAddTask(TKcScheduler* s, TKcTask* task)
{
    Locked lock(s);
    if (task->scheduler) TKSchedulerUnlink(task->scheduler, task);
    task->scheduler = s;
    TKcTask* before = nullptr;
    TKcTask* at = s->head;
    while (at && at->priority < task->priority) {
        before = at;
        at = at->next;
    }
    task->previous = before;
    task->next = at;
    if (before)
        before->next = task;
    else
        s->head = task;
    if (at) at->previous = task;
    if (task->period && TKTaskReadyToRun(task)) s->flags |= kTKSchedRearm;
    TKcTask* running = s->current;
    if (running && (running->state & kTKTaskRunning) && running->priority >= task->priority) {
        s->flags |= kTKSchedRestart;
        TKSchedulerWakeBarrier(s);
    }
}

void TKSchedulerRemoveTask(TKcScheduler* s, TKcTask* task)
{
    Locked lock(s);
    if (task->scheduler != s) return;
    TKSchedulerUnlink(s, task);
    task->scheduler = nullptr;
    if (s->current == task) s->flags |= kTKSchedRestart;
    if (s->barrier == task) {
        s->barrier = nullptr;
        task->state &= ~kTKTaskBarrier;
    }
    for (TKcTask* t = s->head; t; t = t->next)
        if (t->awaited == task) t->state &= ~kTKTaskWaiting;
}

void TKSchedulerRequestRestart(TKcScheduler* s, TKcTask* task)
{
    TKcTask* c = s->current;
    if (c == task) return;
    if (c && (c->state & kTKTaskRunning) && c->priority < task->priority) return;
    s->flags |= kTKSchedRestart;
    TKSchedulerWakeBarrier(s);
}

void TKPollWaitingTasks()
{
    if (appScheduler) TKSchedulerPollWaiting(appScheduler);
}

void TKSchedulerNoteErrorReported()
{
    if (appScheduler) appScheduler->flags |= kTKSchedErrorShown;
}

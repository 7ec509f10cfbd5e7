// Tasks: the cooperative units of work of the user-interface thread. A task has a name,
// a priority byte (lower runs first, 255 never), an optional period and a Run operation;
// the scheduler (tksched.h) runs the ready ones, each inside its own catching frame.
// Tasks are framework objects: made with `new (type, pool)`, deleted with `delete` or
// TKTaskDestroy.
#pragma once

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkobject.h"

#include <atomic>
#include <cstdint>

class TKcScheduler;
class TKcTask;
struct TKTaskRun;

// Bits of the state word; the construction flags share them.
enum : uint16_t {
    kTKTaskReady = 0x0001,
    kTKTaskIdle = 0x0002,
    kTKTaskReadyBits = 0x0003,
    kTKTaskRunning = 0x0004,  // inside its Run
    kTKTaskSuspended = 0x0010,  // waits on its own stack
    kTKTaskHeld = 0x0020,  // never run, even when ready
    kTKTaskBarrier = 0x0040,  // the scheduler's barrier task
    kTKTaskWaiting = 0x0080,  // waits for its awaited task to end
    kTKTaskPump = 0x0100,  // the current event task
    kTKTaskTakesErrors = 0x0200,  // takes over the errors of its awaited task
    kTKTaskErrorPending = 0x0400,
    kTKTaskDeleteOnError = 0x0800,
    kTKTaskNoRetry = 0x1000,  // after an error, stays idle
    kTKTaskDeleteAfterRun = 0x2000,  // with 0x0800: a one-shot task
    kTKTaskErrorShown = 0x4000,  // the pending error was already reported
    kTKTaskCopiedFlags = 0x3920,  // construction flags kept in the state word
    kTKTaskOneShot = 0x2800,
};

using TKTaskPoll = uint32_t (*)(TKcTask* task);  // non-zero: the task has work

class TKcTask : public TKcObject {
public:
    // Joins the application's scheduler, if any. flags & 0x23: 2 idle, 0x20 held (ready
    // once released), else ready; a period then sets the first due time. A name is cut to
    // 18 characters.
    TKcTask(const char* name, TKTaskPoll poll, uint8_t priority, uint32_t period, uint16_t flags,
            uint16_t mode);
    // Leaves the scheduler; a task deleted inside its own Run is noticed by the pass.
    ~TKcTask() override;

    virtual void Run() = 0;  // one step of the task's work
    virtual void OnSwitch(uint32_t entering);  // 0 before a wait suspends it, 1 after it resumes

    TKcScheduler* scheduler = nullptr;  // whose list holds it; null while not queued
    char name[19] = {};
    uint8_t priority = 0;
    TKcTask* next = nullptr;
    TKcTask* previous = nullptr;
    TKcTask* awaited = nullptr;  // the task this one waits for
    TKTaskPoll poll = nullptr;
    std::atomic<uint32_t>* wakeWord = nullptr;  // while it is the barrier: 1 asks it to yield
    uint32_t dueTime = 0;  // tick count; 0 = at once
    uint32_t period = 0;  // ms; 0 = not periodic
    TKTaskRun* run = nullptr;  // its run while it runs or waits (the run's own stack)
    TKFrameContext* frameContext = nullptr;  // its error-frame context while it runs or waits
    uint32_t pendingError = 0;  // handed over from the awaited task
    uint16_t state = 0;
};

// (state & 0xa5) == 1: ready, and not running, held or waiting.
inline bool TKTaskReadyToRun(const TKcTask* task) { return (task->state & 0xa5) == kTKTaskReady; }

// Deletes the task; a running one is marked one-shot and deleted after its run.
void TKTaskDestroy(TKcTask* task);
// Makes the task ready; a periodic task that was not ready gets due = now + period.
TKcTask* TKTaskActivate(TKcTask* task);
// Clears the held bit (with the walk's restart); a task made held alone becomes ready; a
// ready periodic task gets its due time.
void TKTaskRelease(TKcTask* task);
// Sets the period and answers the old one; 0 clears the due time.
uint32_t TKTaskSetPeriod(TKcTask* task, uint32_t ms);
// Sets the priority and answers the old one; a queued task moves to its new place.
uint8_t TKTaskSetPriority(TKcTask* task, uint8_t priority);
// Makes the task the scheduler's barrier with its wake word (1), or ends that (null:
// answers 0 when no wake word was registered). The word gets 1 at once when a task
// before it is due within 60 ms; otherwise the timer is armed for at most the wait limit.
int TKTaskSetBarrier(TKcTask* task, std::atomic<uint32_t>* wakeWord);

// Frame contexts of tasks: op 1 stores a spare or new context in *field and answers it;
// op 2 gives context back (kept while fewer than 20 are spare and it holds no frame,
// else freed) and answers null; op 4 makes context current, stores the previous one in
// *out and answers context. The pool owns the contexts it hands out until they return.
TKFrameContext* TKFrameContextOp(int op, TKFrameContext** field, TKFrameContext* context,
                                 TKFrameContext** out);

// The task that deletes an object on its run ("DeleteObject", priority 253, one-shot):
// flag 0 deletes it, any other value hands it to its UndoableDelete. It answers only
// class id 0 and saves and loads nothing.
class TKcDeleteObjectTask : public TKcTask {
public:
    TKcDeleteObjectTask(TKcObject* object, uint16_t flag, uint16_t mode);
    void Run() override;
    TKcObject* GetNamedObject() override;  // none

    TKcObject* object = nullptr;
    uint16_t flag = 0;
};

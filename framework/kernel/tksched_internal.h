// What the scheduler's files share: the record of one run of a task on its own stack.
#pragma once

#include "framework/kernel/tkfiber.h"
#include "framework/kernel/tksched.h"

#include <cstdint>
#include <exception>

// How a run handed control back to the pass that entered it.
enum class TKRunOutcome : uint8_t { kRunning, kSuspended, kDone, kRaised };

// One run of a task, from the pass that starts it until its Run returns or raises. It
// outlives the task when the task is deleted during the run (task is then null).
struct TKTaskRun {
    TKcScheduler* scheduler = nullptr;
    TKcTask* task = nullptr;
    TKFiber* fiber = nullptr;
    TKFrameContext* context = nullptr;  // the task's frame context for this run
    TKRunOutcome outcome = TKRunOutcome::kRunning;
    uint32_t code = 0;  // the raised code
    std::exception_ptr foreign;  // an exception that is not a raise, passed on
};

// Stores 1 in the barrier task's wake word, if a barrier is set.
void TKSchedulerWakeBarrier(TKcScheduler* scheduler);
// The restart request of a task made ready: unless a task of lower priority byte is
// running or the task is the current one, restart the walk and wake the barrier.
void TKSchedulerRequestRestart(TKcScheduler* scheduler, TKcTask* task);
// Clears the barrier (not the task's wake word).
void TKSchedulerClearBarrier(TKcScheduler* scheduler);
// Makes the task the barrier again after a wait and gives its wake word the due verdict.
void TKSchedulerRestoreBarrier(TKcScheduler* scheduler, TKcTask* task);
// The due time of a periodic task made ready now.
uint32_t TKTaskNextDue(TKcScheduler* scheduler, uint32_t period);
// Whether a ready task's due time has come (0 is at once; differences across the wrap).
bool TKTaskIsDue(const TKcTask* task, uint32_t now);
// Frees a run record and its fiber.
void TKTaskRunFree(TKTaskRun* run);
// The timer thread's loop.
DWORD TKSchedulerTimerThread(void* block);
// Unlinks a task from the list without the consequences of a removal.
void TKSchedulerUnlink(TKcScheduler* scheduler, TKcTask* task);
// After an error in the running task: deletes it (0x800), leaves it idle (0x1000) or
// makes it ready again, and ends the barrier.
void TKSchedulerOnTaskError(TKcScheduler* scheduler, TKTaskRun* run);

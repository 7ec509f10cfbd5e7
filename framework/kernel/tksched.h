// The scheduler: one list of tasks ordered by priority byte (equal priorities newest
// first), the dispatch pass that runs the ready and due ones, and the timer thread that
// wakes the user-interface thread when the next periodic task falls due: through the
// barrier task's wake word, or with WM_TIMER to the server window. Only the timer thread
// and the critical section are shared between threads.
#pragma once

#include "framework/kernel/tklist.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tktask.h"
#include "platform/locks/lockmgr.h"
#include "platform/win32/w32thread.h"

#include <atomic>
#include <cstdint>

using TKIdleCallback = void (*)(uint32_t reserved);

// Bits of the scheduler's flags word.
enum : uint16_t {
    kTKSchedRestart = 0x01,  // walk again from the head
    kTKSchedRearm = 0x02,  // the timer's delay is to be computed again
    kTKSchedRunDeleted = 0x10,  // the running task was deleted during its run
    kTKSchedInIdleWait = 0x20,
    kTKSchedErrorShown = 0x40,  // an error was reported during the current run
};

inline constexpr uint32_t kTKNoDelay = 0xFFFFFFFF;  // -1: no timer
inline constexpr uint32_t kTKDueSlack = 60;  // due within this many ms: run now

// What the timer thread shares with the user-interface thread (under the critical section).
struct TKTimerBlock {
    TKcScheduler* scheduler = nullptr;
    LockMgr lock;  // anonymous: taken by this thread, released to wake the timer
    HANDLE thread = 0;
    bool stop = false;
    bool rearm = true;
    uint32_t armedAt = 0;
    uint32_t delay = kTKNoDelay;
};

class TKcScheduler : public TKcObject {
public:
    // Samples the clock, takes the lock and starts the timer thread. Raises out of memory
    // when the thread cannot be made.
    TKcScheduler(TKIdleCallback idle, uint32_t waitLimit, uint16_t mode);
    // Takes every task out of the list (without deleting them) and stops the timer thread.
    ~TKcScheduler() override;

    TKcTask* head = nullptr;
    TKcTask* current = nullptr;  // the task examined or run by the pass
    TKcList watchList;  // TKcTaskWatch nodes of waits from outside any task
    TKIdleCallback idle = nullptr;  // called by a pass that found nothing to do
    uint32_t waitLimit = 200;  // the longest delay armed for a barrier task
    uint32_t lastTick = 0;
    TKcTask* barrier = nullptr;
    CRITICAL_SECTION section;  // the list, the barrier and the timer fields
    uint16_t flags = 0;
    std::atomic<HWND> serverWindow{0};  // WM_TIMER goes there when no barrier is set
    TKTimerBlock timer;
};

// The application's scheduler, or null; the application installs its own (null: none).
TKcScheduler* TKGetScheduler();
void TKSetScheduler(TKcScheduler* scheduler);
// The hidden server window that the timer thread wakes the user-interface thread through.
void TKSchedulerSetServerWindow(TKcScheduler* scheduler, HWND window);

void TKSchedulerLock(TKcScheduler* scheduler, int enter);  // enters (non-zero) or leaves
uint32_t TKSchedulerNow(TKcScheduler* scheduler);  // GetTickCount, kept as last tick
// Links the task in front of the first task of equal or greater priority byte.
void TKSchedulerAddTask(TKcScheduler* scheduler, TKcTask* task);
// Unlinks the task; tasks waiting for it stop waiting.
void TKSchedulerRemoveTask(TKcScheduler* scheduler, TKcTask* task);
// One pass over the list: runs every ready and due task (one only without runAll),
// resumes waiting tasks whose wait is over; with idle, calls the idle callback when
// nothing ran. Answers 1 when something ran.
int TKSchedulerDispatch(TKcScheduler* scheduler, int runAll, int idle);
// Answers 1 when a task before the barrier is due within 60 ms (a periodic one is made
// due now); otherwise arms the timer with the nearest delay (at most limit) and answers 0.
int TKSchedulerCheckDue(TKcScheduler* scheduler, uint32_t limit);
// Hands a new delay from now to the timer thread when it differs from the armed one.
int TKSchedulerArmTimer(TKcScheduler* scheduler, uint32_t now, uint32_t delay);
// For the barrier task's work loop: polls the tasks before it and sets its wake word
// when one has work or is due; otherwise arms the timer.
void TKSchedulerPollWaiting(TKcScheduler* scheduler);
// Ends the timer thread once: under the critical section the stop flag is set and the
// thread's lock released, then the thread is waited for.
void TKSchedulerStopTimer(TKcScheduler* scheduler);
// TKSchedulerPollWaiting on the application's scheduler; nothing without one.
void TKPollWaitingTasks();
// For the error reporter: an error was shown during the current run.
void TKSchedulerNoteErrorReported();

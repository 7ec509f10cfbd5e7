// The timer thread: sleeps on the scheduler's lock for the armed delay and, when the
// delay runs out, wakes the user-interface thread. It touches nothing but the timer
// block, the barrier's wake word and the server window's queue.
#include "framework/kernel/tksched.h"
#include "framework/kernel/tksched_internal.h"
#include "platform/win32/w32message.h"

#include <algorithm>
#include <cstdint>

DWORD TKSchedulerTimerThread(void* argument)
{
    auto* b = static_cast<TKTimerBlock*>(argument);
    TKcScheduler* s = b->scheduler;
    BOOL released = TRUE;
    for (;;) {
        TKSchedulerLock(s, 1);
        if (b->stop) {
            TKSchedulerLock(s, 0);
            return 0;
        }
        if (b->rearm) {
            b->rearm = false;  // a new delay was stored
        } else if (!released) {
            // The delay ran out. A release without a new delay (one that crossed a time-out)
            // only starts the same wait again.
            if (s->barrier && s->barrier->wakeWord)
                s->barrier->wakeWord->store(1);
            else if (HWND w = s->serverWindow.load())
                PostMessageA(w, WM_TIMER, 0, 0);
            b->delay = kTKNoDelay;
        }
        int32_t wait =
            b->delay == kTKNoDelay ? -1 : static_cast<int32_t>(std::min<uint32_t>(b->delay, INT32_MAX));
        TKSchedulerLock(s, 0);
        released = b->lock.Lock(wait);
    }
}

// Due times: which task is due now, the delay handed to the timer thread, and the polls
// of a barrier task's work loop.
#include "framework/kernel/tksched.h"
#include "framework/kernel/tksched_internal.h"

#include <algorithm>

namespace {

// The contribution of a task ready to run to the delay d; true when it ends the walk.
bool Contribute(TKcTask* t, uint32_t now, uint32_t& d)
{
    if (!t->period) {
        d = 0;
        return false;
    }
    uint32_t left = TKTaskIsDue(t, now) ? 0 : t->dueTime - now;
    if (left <= kTKDueSlack) {
        t->dueTime = now ? now : 1;
        d = 0;
        return true;
    }
    d = std::min(d, left);
    return false;
}

}  // namespace

int TKSchedulerCheckDue(TKcScheduler* s, uint32_t d)
{
    uint32_t now = TKSchedulerNow(s);
    for (TKcTask* t = s->head; t && t != s->barrier; t = t->next)
        if (TKTaskReadyToRun(t) && Contribute(t, now, d)) break;
    if (d == kTKNoDelay) {
        s->flags &= ~kTKSchedRearm;
        return 0;
    }
    if (d <= kTKDueSlack) return 1;
    TKSchedulerArmTimer(s, now, d);
    return 0;
}

int TKSchedulerArmTimer(TKcScheduler* s, uint32_t now, uint32_t delay)
{
    TKSchedulerLock(s, 1);
    TKTimerBlock& b = s->timer;
    if (b.armedAt + b.delay != now + delay && !(b.delay == kTKNoDelay && delay == kTKNoDelay)) {
        b.armedAt = now;
        b.delay = delay;
        b.rearm = true;
        b.lock.Release();
    }
    TKSchedulerLock(s, 0);
    return 1;
}

void TKSchedulerPollWaiting(TKcScheduler* s)
{
    TKcTask* c = s->current;
    if (!s->barrier || !c || !(c->state & kTKTaskBarrier)) return;
    uint32_t now = TKSchedulerNow(s);
    uint32_t d = s->waitLimit;
    for (TKcTask* t = s->head; t && t != c && t->priority <= c->priority; t = t->next) {
        if (!(t->state & (kTKTaskRunning | kTKTaskHeld | kTKTaskWaiting)) && t->poll && t->poll(t)) d = 0;
        if (TKTaskReadyToRun(t) && Contribute(t, now, d)) break;
    }
    if (d == 0) {
        TKSchedulerWakeBarrier(s);
        s->flags |= kTKSchedRestart;
    } else {
        TKSchedulerArmTimer(s, now, d);
    }
}

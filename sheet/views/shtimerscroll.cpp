// The pane's automatic scrolling task and the mouse-move handling that starts, re-times and
// stops it.
#include "sheet/views/shtimerscroll.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkstatemachine.h"
#include "framework/windows/tkwview.h"
#include "sheet/views/shpane.h"

#include <algorithm>

namespace {

// Keeps a drag scrolling while the pointer rests at or beyond a pane's edge. A mouse move outside
// the inner area creates a task holding a copy of that move, and each run replays the copy to the
// pane's input machine. Later moves outside replace the copy and the period, and a move back
// inside destroys the task. The pane's autoScrollTask and autoScrollRunning change together and
// tell whether a task exists.
constexpr uint32_t kPeriods[] = {250, 210, 178, 149, 125, 105, 89, 75, 63};
constexpr int32_t kUnitsPerStep = 4;

// The move as the task keeps it: every field after the object header, without the caller's
// message record.
void CopyMove(TKEventRecord* to, const TKEventRecord* from)
{
    to->modifiers = from->modifiers;
    to->kind = kTKEventMouseMove;
    to->target = from->target;
    // The copy outlives the call that delivered the event, so it must not keep a pointer to the
    // caller's record.
    to->message = nullptr;
    to->eventFlags = from->eventFlags;
    std::copy(std::begin(from->raw), std::end(from->raw), std::begin(to->raw));
}

}  // namespace

SHTimerScrollTask::SHTimerScrollTask(SHcPane* scrolled, const TKEventRecord* event, uint32_t period,
                                     int32_t paneStep, uint16_t mode)
    : TKcTask(kSHTimerScrollTaskName, nullptr, 0, period, kTKTaskReady, kTKModeBase),
      pane(scrolled),
      step(paneStep)
{
    CopyMove(&saved, event);
    TKConstructed(this, mode);
}

void SHTimerScrollTask::Run()
{
    // Without a machine the replay is skipped, but the task still makes itself ready for the next
    // period.
    if (pane->machine)
        TKStateMachineDispatch(pane->machine, int32_t(kTKEventMouseMove), &saved, nullptr, nullptr, 0);
    TKTaskActivate(this);
}

void SHTimerScrollSetEvent(SHTimerScrollTask* task, const TKEventRecord* event)
{
    CopyMove(&task->saved, event);
}

void SHPaneStopTimerScroll(SHcPane* pane)
{
    // Calling this with no task running does nothing, so callers need not check first.
    if (!pane->autoScrollRunning) return;
    TKTaskDestroy(pane->autoScrollTask);
    pane->autoScrollTask = nullptr;
    pane->autoScrollRunning = 0;
}

uint32_t SHTimerScrollPeriod(int32_t distance)
{
    // Every 4 units move one entry on: distance 10 gives entry 2, which is 178 ms. Negative
    // distances use the first entry, and 32 or more stay at the last.
    return kPeriods[std::min<int32_t>(std::max(distance, 0) / kUnitsPerStep,
                                      int32_t(std::size(kPeriods)) - 1)];
}

uint32_t SHPaneOnMouseMove(SHcPane* pane, TKEventRecord* event)
{
    if (pane->autoScrollEnabled && pane->owner->Tracking() && (event->mouse.buttons & kTKButtonLeft)) {
        int32_t x = 0, y = 0;
        TKEventGetPoint(event, &x, &y);
        const int32_t mx = (pane->placement & kSHPlaceMarginX) ? kSHScrollMargin : 0;
        const int32_t my = (pane->placement & kSHPlaceMarginY) ? kSHScrollMargin : 0;
        const int32_t w = pane->width, h = pane->height;
        // The inner area includes its near edges and excludes its far ones: with width 200 and no
        // margin, x 199 is inside and x 200 is outside.
        if (x >= mx && x < w - mx && y >= my && y < h - my) {
            SHPaneStopTimerScroll(pane);
        } else {
            // The largest overshoot of the four sides sets the speed. It cannot be negative here,
            // as at least one side failed the test above; x 200 in the example gives 0 and the
            // slowest period.
            const int32_t distance = std::max({mx - x, x + mx - w, my - y, y + my - h});
            const uint32_t period = SHTimerScrollPeriod(distance);
            if (pane->autoScrollRunning) {
                // The running task is kept and just adjusted; this move reaches the machine at its
                // next run.
                TKTaskSetPeriod(pane->autoScrollTask, period);
                SHTimerScrollSetEvent(pane->autoScrollTask, event);
            } else {
                pane->autoScrollTask = new (kTKAllocUnmanaged, kTKGeneralPool)
                    SHTimerScrollTask(pane, event, period, SHPaneAutoScrollStep(pane), kTKAllocUnmanaged);
                // Set before the machine is fed, so that a stop caused by that feed finds the task
                // and destroys it.
                pane->autoScrollRunning = 1;
                // The move that leaves the inner area reaches the machine too: a drag released
                // before the task first runs still ends where the pointer left.
                SHPaneFeedMachine(pane, event);
            }
        }
    }
    // While a task runs the move is not fed again here. After a stop above, the move goes on to
    // the machine as an ordinary one.
    if (pane->autoScrollRunning) return 1;
    return SHPaneFeedMachine(pane, event);
}

// The calculation object's four housekeeping tasks and the frame every run of them shares.
#include "cellengine/cecalc.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmnameindex.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkundo.h"

namespace {

// One compaction step of the name index after another while it finds work, as long as the task
// repeats (its priority was raised with a period); a step that worked makes the task ready again.
void NameCleanup(TKcTask* task)
{
    while (CMNameIndexCompactStep() && task->period) {}
}

class EngineTask final : public TKcTask {
public:
    EngineTask(FPcCalc* calc, uint32_t which, const char* name, uint8_t priority)
        : TKcTask(name, nullptr, priority, 0, kTKTaskReady, kTKModeBase), calc_(calc), which_(which)
    {
        TKConstructed(this, 0);
    }

    // The task is the scheduler's barrier while it works, so that the store's long loops stop
    // when something more urgent comes due.
    void Run() override
    {
        TKTaskSetBarrier(this, &calc_->wake);
        {
            TKMarkScope frame;
            TKUndoBeginStep(0, kTKStepTransient, true);
            Work();
            TKUndoEndStep();
        }
        TKTaskSetBarrier(this, nullptr);
    }

private:
    void Work()
    {
        switch (which_) {
        case kCETaskRelink:
            CMRelinkStep();
            break;
        case kCETaskRecalc:
            CMRecalcTaskStep();
            break;
        case kCETaskCpaCleanup:
            CMCompact(0);
            break;
        case kCETaskNameCleanup:
            NameCleanup(this);
            break;
        }
    }

    FPcCalc* calc_;
    uint32_t which_;
};

}  // namespace

TKcTask* CENewEngineTask(FPcCalc* calc, uint32_t which, const char* name, uint8_t priority)
{
    return new (kTKAllocUnmanaged, kTKGeneralPool) EngineTask(calc, which, name, priority);
}

// "DLG Run Task": one of the debugger's objects run for a module while the debugger waits, and
// the scheduler's barrier for the running task.
#include "script/idedebug.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkwait.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32message.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/wkvitool.h"

namespace {

constexpr const char* kRunTaskName = "DLG Run Task";
constexpr uint8_t kRunTaskPriority = 127;
constexpr uint16_t kRunTaskFlags = 1;
// Runtime step states that mean a run still goes on.
constexpr uint16_t kStepRunning = 1;
constexpr uint16_t kStepStopped = 3;

}  // namespace

IDEcRunTask::IDEcRunTask(SERuntime* taskRuntime, SEDebugRunnable* runObject, IDEcMViewDSet* runModule,
                         uint32_t runValue, uint32_t runMode)
    : TKcTask(kRunTaskName, nullptr, kRunTaskPriority, 0, kRunTaskFlags, kTKModeBase),
      runtime(taskRuntime),
      object(runObject),
      module(runModule),
      value(runValue),
      mode(runMode)
{
    TKConstructed(this, 0);
}

void IDEcRunTask::Run()
{
    // A module that went before the task ran runs nothing.
    if (module && !IDEModuleIsLive(WKVITool(), module)) module = nullptr;
    if (!module) {
        TKTaskDestroy(this);
        return;
    }
    done = false;
    std::atomic<uint32_t> wake{0};
    TKTaskSetBarrier(this, &wake);
    const uintptr_t word = IDEModuleWord(module);
    uint16_t answer = 0;
    if (mode == kIDERunDeferred) {
        TKUndoBeginStep(kSCDebugStepText, kTKStepDescriptionId | kTKStepUndoable, true);
        TKUndoEndStep();
        answer = object->DeferredRun(word, value);
        done = true;
    } else {
        answer = object->BreakRun(word, value, 1);
    }
    if (answer == 0 && runtime) {
        uint16_t state = runtime->Step();
        while (!done) {
            TKTaskWaitFor(this, nullptr, 0);
            // Only a user sends the messages the debugger waits for; headless it is asked again.
            if (!done && W32InteractiveInput()) WaitMessage();
            if (state >= kStepRunning && state <= kStepStopped) state = runtime->Step();
        }
    }
    TKTaskSetBarrier(this, nullptr);
    // Its run record goes with it.
    if (module)
        std::erase_if(module->debugRecords.runs,
                      [this](const IDEDebugRecords::Run& r) { return r.task == this; });
    TKTaskDestroy(this);
}

uint32_t TKRunningTaskBarrier(std::atomic<uint32_t>* wakeWord)
{
    TKcScheduler* scheduler = TKGetScheduler();
    TKcTask* running = scheduler ? TKTaskRunningHere(scheduler) : nullptr;
    if (!running) return 0;
    TKTaskSetBarrier(running, wakeWord);
    return 1;
}

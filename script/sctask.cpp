// The script task: made for a procedure call or an object's event, it drives the runtime
// until the script has ended, as the scheduler's barrier and the runtime's current task, and
// then destroys itself. A script run leaves no undo behind.
#include "script/sctask.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkwait.h"
#include "script/idemodule.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/wkvitool.h"

#include "platform/win32/w32dialog.h"
#include "platform/win32/w32message.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace {

// Turns a request for a procedure call, an object's event or a dialog's event into a scheduler
// task and drives the script runtime from it. The three makers only fill in the task's fields; the
// work starts when Run is called. Run puts an undo step, a barrier, the runtime's current task
// and, for some tasks, a counted call depth around Drive, and takes them down again even when the
// script throws. Drive picks the runtime entry from the fields, then steps or resumes until a
// state ends the loop. Since Run destroys the task, whoever made it must not touch it afterwards.
constexpr const char* kProcTaskName = "IDE Proc Task";
constexpr const char* kEventTaskName = "IDE Event Task";
constexpr const char* kDialogEventTaskName = "DLG Event Task";
// What a dialog event with its flag set answers when the dialog has handled it.
constexpr uint16_t kDialogEventHandled = 1040;
// The events whose handlers run with the script call depth counted, as synchronous ones do.
constexpr uint32_t kCountedEvents[] = {kTKRecordProperties, kTKRecordCommands};
constexpr uint32_t kDefaultRunMode = 6;
// States from 4 up are error numbers: Drive reports one and leaves the loop. The four below are
// the ones it handles without a report.
constexpr uint16_t kStateEnded = 0, kStateRunning = 1, kStateWaiting = 2, kStateStopped = 3,
                   kStateFirstError = 4;
// Stands for a plain end only when the module's endFlag is 1; otherwise 1037, being above 3, is
// reported as an error.
constexpr uint16_t kModuleEnded = 1037;
constexpr uint32_t kResultTypeWord = 0x2009A;

bool Counted(const SCcScriptTask* task)
{
    if (task->sync) return true;
    for (uint32_t id : kCountedEvents)
        if (task->eventId == id) return true;
    return false;
}

void ReportScriptError(WKVIcTool* tool, uint16_t number)
{
    tool->errorReported = true;
    WKVIReportScriptError(tool, number);
}

// Steps 2 to 9 of a run: the first state, the states until the script ends, the handle's
// removal and the result.
void Drive(SCcScriptTask* task, WKVIcTool* tool, bool mayYield)
{
    IDEcMViewDSet* module = task->module;
    // A module that was dropped or is closing by the time the task runs ends the run here, with
    // nothing called and the result record untouched.
    if (module && (!IDEModuleIsLive(tool, module) || module->closing)) return;
    if (module) IDEAttachRuntime(module);
    SERuntime* runtime = tool->runtime;
    const uintptr_t moduleWord = module ? IDEModuleWord(module) : 0;
    // A handle the module no longer holds is dropped from the call.
    VHandle* handle = module ? module->handles.Find(task->handle) : VHFromSerial(task->handle);
    // 0 tells the runtime that there is no handle; a handle that has gone does not stop the run.
    const uintptr_t handleWord = handle ? handle->serial : 0;
    uint16_t state = kStateEnded;
    // The first match decides: an event id outranks the run mode, and a call by name without a
    // name runs the module's main code.
    if (task->eventId) {
        state = runtime->FireEvent(moduleWord, handleWord, task->data, task->eventId,
                                   uint32_t(task->values.size()), task->values.data(), 0, task->flag);
        // Only flag 1 makes 1040 an end; with another flag it reaches the loop as an error number.
        if (task->dialogEvent && task->flag == 1 && state == kDialogEventHandled) state = kStateEnded;
    } else if (task->runMode == kSCRunDefault) {
        state = runtime->RunDefault(moduleWord, handleWord, kDefaultRunMode);
    } else if (!task->procedure.empty()) {
        state = runtime->CallByName(moduleWord, handleWord, task->procedure.c_str(),
                                    uint32_t(task->values.size()), task->values.data(), task->option);
    } else {
        state = runtime->RunModule(moduleWord, task->option);
    }
    // Looks only at the first state; a 1037 that a later Step or Resume gives is reported as an
    // error.
    if (state == kModuleEnded && module && module->endFlag == 1) state = kStateEnded;
    while (state != kStateEnded && state != kStateStopped) {
        if (state >= kStateFirstError) {
            ReportScriptError(tool, state);
            break;
        }
        // Running or waiting for a message: other tasks and the message pump go on meanwhile.
        TKcAppl* app = TKGetApp();
        if (state == kStateWaiting && app && app->eventTask) TKEventTaskSetWait(app->eventTask);
        // Without the barrier the task may not give way, so it goes straight on to the next step.
        if (state == kStateRunning || state == kStateWaiting)
            if (mayYield) TKTaskWaitFor(task, nullptr, 0);
        // Only a user can send the message a script waits for: headless the runtime is asked again.
        if (state == kStateWaiting && W32InteractiveInput()) WaitMessage();
        if (task->resumePending) {
            // Cleared before Resume, and the value taken out with it, so that a callback arriving
            // during the call can set both again for the next round.
            task->resumePending = false;
            if (app && app->eventTask) TKEventTaskSetMode(app->eventTask, 1);
            state = runtime->Resume(std::exchange(task->resumeValue, 0), task->resumeKind);
        } else {
            state = runtime->Step();
        }
    }
    // Reached after a reported error too, so the handle goes however the script ended. It is
    // looked up anew because other tasks and the script itself have run since the first lookup.
    if (task->runMode == kSCRunAndRemove && module) {
        if (uint16_t error = runtime->EndOfDefault(moduleWord, handleWord)) ReportScriptError(tool, error);
        IDERemoveHandle(module, module->handles.Find(task->handle));
    }
    if (task->result && task->wantResult) {
        SCValue last;
        runtime->LastValue(&last);
        // A last value of type 0 means that there is none, and the sender's record stays as it
        // was.
        if (last.type) {
            task->result->flags &= ~1u;
            SCValueFromScript(tool->bridge, task->result, &last, kResultTypeWord);
        }
    }
}

SCcScriptTask* MakeTask(const char* name, IDEcMViewDSet* module, VHandle* handle, uint32_t count,
                        const SCValue* values)
{
    // The argument array is copied into the task, which may run long after the caller's array is
    // gone. A count with a null array gives a task without arguments.
    auto* task = new (kTKAllocUnmanaged, kTKGeneralPool) SCcScriptTask(name, module, handle);
    if (count && values) task->values.assign(values, values + count);
    return task;
}

}  // namespace

// Keeps the handle's serial instead of its pointer, since the handle may be gone before the task
// runs. The module stays a plain pointer, so Drive checks it again.
SCcScriptTask::SCcScriptTask(const char* name, IDEcMViewDSet* owningModule, VHandle* about)
    : TKcTask(name, nullptr, kSCScriptTaskPriority, 0, kSCScriptTaskFlags, kTKModeBase),
      module(owningModule),
      handle(about ? about->serial : 0)
{
    WKVIcTool* tool = WKVITool();
    if (module && IDEModuleIsLive(tool, module) && !module->closing) IDEAttachRuntime(module);
    if (TKcAppl* app = TKGetApp()) {
        pump = TKNewEventTask(app, kTKPumpModal);
        TKEventTaskSetMode(pump, 1);
    }
    TKConstructed(this, 0);
}

SCcScriptTask::~SCcScriptTask()
{
    // Null when there was no application as the task was made.
    if (pump) TKTaskDestroy(pump);
}

void SCcScriptTask::Run()
{
    done = false;
    resumePending = false;
    resumeValue = 0;
    TKUndoBeginStep(0, undoable ? kTKStepUndoable : kTKStepNone | kTKStepNewCommand, true);
    std::atomic<uint32_t> wake{0};
    // The barrier holds the address of the local wake word, so it must be taken off before this
    // method returns.
    const bool mayYield = TKTaskSetBarrier(this, &wake) != 0;
    WKVIcTool* tool = WKVITool();
    void* previous = nullptr;
    SERuntime* runtime = nullptr;
    bool counted = false;
    // Whatever the script throws stops here, so the steps below run in every case.
    TKCatch([&] {
        if (!tool) return;
        tool->OpenRuntime();
        runtime = tool->runtime;
        // Runs can nest: the task that was current is kept and put back at the end.
        previous = runtime->SetCurrentTask(this);
        if (Counted(this)) {
            TKScriptCallEnter();
            // Set only after the enter has succeeded, so that a throw from it is not followed by
            // an unmatched leave.
            counted = true;
        }
        Drive(this, tool, mayYield);
    });
    done = true;
    if (undoable)
        TKUndoEndStep();
    else
        TKUndoFlush();
    TKTaskSetBarrier(this, nullptr);
    if (runtime) runtime->SetCurrentTask(previous);
    if (counted) TKScriptCallLeave();
    // Must stay last, as no member may be used after it.
    TKTaskDestroy(this);
}

SCcScriptTask* SCProcTaskCtor2(IDEcMViewDSet* module, VHandle* handle, const char* name, uint32_t count,
                               const SCValue* values, uint32_t option, uint32_t runMode, uint32_t wantResult)
{
    SCcScriptTask* task = MakeTask(kProcTaskName, module, handle, count, values);
    // The name is cut at 120 characters: of one with 130, the first 120 are kept. The event id
    // stays 0, which is how Drive knows a procedure call.
    if (runMode != kSCRunDefault && name) task->procedure.assign(name, strnlen(name, kSCProcedureNameChars));
    task->option = option;
    task->runMode = runMode;
    task->wantResult = wantResult;
    return task;
}

SCcScriptTask* SCEventTaskCtor(IDEcMViewDSet* module, VHandle* handle, uint32_t count, const SCValue* values,
                               TKArgRecord* result, uint32_t eventId, uint32_t wantResult)
{
    SCcScriptTask* task = MakeTask(kEventTaskName, module, handle, count, values);
    // Borrowed, not copied: the record must live until the task has run, because Drive writes the
    // handler's result into it.
    task->result = result;
    task->eventId = eventId;
    task->wantResult = wantResult;
    return task;
}

SCcScriptTask* SCDialogEventTaskCtor(uint32_t eventId, uintptr_t data, uint32_t count, const SCValue* values,
                                     uint8_t flag)
{
    // With a null module Drive skips the module checks and passes 0 as the module word.
    SCcScriptTask* task = MakeTask(kDialogEventTaskName, nullptr, nullptr, count, values);
    task->dialogEvent = true;
    task->eventId = eventId;
    task->data = data;
    task->flag = flag;
    return task;
}

// Run reads the flag once, before the script starts, so it has to be set before then.
void SCScriptTaskSetSync(SCcScriptTask* task, bool sync) { task->sync = sync; }
bool SCScriptTaskIsSync(const SCcScriptTask* task) { return task->sync; }

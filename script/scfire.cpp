// Firing events and procedure calls: at once as script tasks, or, while a command or a modal
// loop runs, deferred in order: to the end of the command (the application's queue, which the
// command dispatch runs) or to the end of the modal loop ("Defer Script Event").
#include "script/sctask.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkwait.h"
#include "script/idemodule.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/wkvitool.h"

#include <deque>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// The event whose sender's block is never used: it runs with an empty one.
constexpr uint32_t kEventWithoutBlock = kCEEventStoreCells;
constexpr const char* kDeferTaskName = "Defer Script Event";
constexpr uint8_t kDeferPriority = 253;
constexpr uint16_t kDeferFlags = 2;
// While a modal loop is up the defer task looks again this often.
constexpr uint32_t kModalRetryMs = 50;
constexpr uint32_t kDialogCallOption = 16;  // how the runtime is asked to call a dialog's procedure

SCEventQueue* gAppQueue = nullptr;

void Enqueue(SCEventQueue** cell, SCcDeferredEvent* record)
{
    if (!*cell) *cell = new SCEventQueue;
    (*cell)->push_back(record);
}

void Discard(SCEventQueue** cell)
{
    SCEventQueue* queue = std::exchange(*cell, nullptr);
    if (!queue) return;
    for (SCcDeferredEvent* record : *queue) delete record;
    delete queue;
}

size_t Count(const SCEventQueue* queue) { return queue ? queue->size() : 0; }

class DeferTask final : public TKcTask {
public:
    DeferTask() : TKcTask(kDeferTaskName, nullptr, kDeferPriority, 0, kDeferFlags, kTKModeBase)
    {
        TKConstructed(this, 0);
    }
    void Run() override;
    SCEventQueue* list = nullptr;
};
DeferTask* gDeferTask = nullptr;

bool ModalActive() { return TKModalCount(3) != 0; }

// The script's changes never join the step of what was done before. A deferred event is kept
// apart only as it runs: before that, the command that raised it may still undo the user's
// last step (EditUndo), which an empty step of the event's would stand in for.
void SeparateFromLastStep()
{
    TKUndoStep* newest = TKUndoNewestStep();
    if (!newest || (newest->flags & kTKStepClosed)) {
        TKUndoBeginStep(kSCEventStepText, kTKStepDescriptionId | kTKStepUndoable, true);
        TKUndoEndStep();
    }
}

// The task runs here: waited for, or run at once where no scheduler would reach it.
void RunNow(TKcTask* task)
{
    if (task->scheduler)
        TKTaskWaitFor(task, task, 0);
    else
        task->Run();
}

// Whether the running task may wait for the new task now; the event pump leaves it to the
// scheduler. Without a scheduler the task runs here.
bool WaitsNow(const TKcTask* task)
{
    if (!task->scheduler) return true;
    const TKcTask* running = TKTaskRunningHere(task->scheduler);
    return running && !(running->state & kTKTaskPump);
}

// The task of a record, or null when it makes none. skipped: an event of a module that went.
SCcScriptTask* TaskOf(WKVIcTool* tool, const SCcDeferredEvent& record, VHandle* handle, bool* skipped)
{
    if (record.kind == kSCFireProcedure)
        return SCProcTaskCtor2(record.module, handle, record.call.name.c_str(),
                               uint32_t(record.call.values.size()), record.call.values.data(),
                               record.call.option, record.call.runMode, record.wantResult);
    *skipped = tool && record.module && !IDEModuleIsLive(tool, record.module);
    if (*skipped || !handle || !VHGetTarget(handle)) return nullptr;
    // The sender's records are gone by now: a deferred handler's result goes nowhere.
    return SCEventTaskCtor(record.module, handle, uint32_t(record.values.size()), record.values.data(),
                           nullptr, record.eventId, record.wantResult);
}

void DeferTask::Run()
{
    if (ModalActive()) {
        TKTaskSetPeriod(this, kModalRetryMs);
        TKTaskActivate(this);  // a run leaves the task idle
        return;
    }
    TKTaskSetPeriod(this, 0);
    TKCaught caught = TKCatch([&] { SCRunEventQueue(&list); });
    if (caught) {
        SCFreeGlobalLists();
        TKThrow(caught.code);
    }
}

// The arguments of an event as script values; one left out stays an empty value.
std::vector<SCValue> Convert(WKVIcTool* tool, const SCEventArgs& args)
{
    std::vector<SCValue> values(args.count);
    if (!args.args || !tool->bridge) return values;
    for (uint16_t i = 0; i < args.count; ++i)
        if (!(args.args[i].flags & kTKValMissing)) SCValueToScript(tool->bridge, &args.args[i], &values[i]);
    return values;
}

// The speech channel's events: the fourth argument names the channel, the third the command.
constexpr uint32_t kSpeechArguments = 4;
constexpr uint32_t kSpeechChannelArg = 3;
constexpr uint32_t kSpeechCommandArg = 2;
constexpr std::string_view kSpeechChannel = "SPEECHCHANNEL";
constexpr std::string_view kSpeechUndo = ".EditUndo";

bool Begins(const SCValue& value, std::string_view prefix)
{
    WKVIcTool* tool = WKVITool();
    if ((value.type & kSCTypeMask) != kSCString || !tool || !tool->bridge) return false;
    return tool->bridge->instance->TextOfString(uint32_t(value.payload)).starts_with(prefix);
}

}  // namespace

void WKVIFireEvent(WKVIcTool* tool, IDEcMViewDSet* module, VHandle* handle, uint32_t eventId,
                   SCEventArgs* args, uint32_t kind)
{
    if (!tool || tool->scriptEvents != 1) return;
    SCEventArgs empty;
    SCEventArgs& block = !args || eventId == kEventWithoutBlock ? empty : *args;
    if (block.runAtOnce == 1 || (!TKCommandRunning() && !ModalActive()) || kind == kSCFireProcedure) {
        SeparateFromLastStep();
        SCcScriptTask* task = nullptr;
        if (kind == kSCFireProcedure) {
            const SCPendingCall& call = tool->pending;
            task = SCProcTaskCtor2(module, handle, call.name.c_str(), uint32_t(call.values.size()),
                                   call.values.data(), call.option, call.runMode, block.wantResult);
        } else {
            tool->pending.values = Convert(tool, block);
            task =
                SCEventTaskCtor(module, handle, block.count, tool->pending.values.data(),
                                block.args ? &block.args[block.count] : nullptr, eventId, block.wantResult);
            if (block.runAtOnce == 1) SCScriptTaskSetSync(task, true);
        }
        task->word = block.word;
        RunNow(task);
        return;
    }
    auto* record = new (kTKAllocTracked, kTKGeneralPool)
        SCcDeferredEvent(module, handle ? handle->serial : 0, eventId, kind, tool->pending,
                         Convert(tool, block), block.word, block.wantResult);
    if (ModalActive()) {
        if (!gDeferTask) gDeferTask = new (kTKAllocUnmanaged, kTKGeneralPool) DeferTask();
        Enqueue(&gDeferTask->list, record);
        TKTaskActivate(gDeferTask);
    } else {
        Enqueue(&gAppQueue, record);
    }
}

void WKVIRunProcedure(WKVIcTool* tool, IDEcMViewDSet* module, VHandle* handle, const char* name,
                      uint32_t option, uint32_t runMode)
{
    if (!tool) return;
    tool->pending = SCPendingCall{name ? name : "", {}, runMode, option};
    WKVIFireEvent(tool, module, handle, 0, nullptr, kSCFireProcedure);
}

bool WKVIRunDialogProcedure(WKVIcTool* tool, IDEcMViewDSet* module, VHandle* handle, const char* name,
                            uint32_t count, const SCValue* values)
{
    if (!tool) return false;
    if (!name) name = "";
    if (tool->queueCalls) {
        RunNow(SCProcTaskCtor2(module, handle, name, count, values, kDialogCallOption, kSCRunByName, 0));
        return true;
    }
    if (!module) return false;
    IDEAttachRuntime(module);
    tool->runtime->CallByName(IDEModuleWord(module), handle ? handle->serial : 0, name, count, values,
                              kDialogCallOption);
    return true;
}

void WKVIEventCallback(uintptr_t data, uint32_t eventId, uint32_t count, SCValue* arguments, uint32_t flag)
{
    if (!arguments) count = 0;
    // The speech channel's commands: its undo command undoes the last step and runs no script;
    // any other runs its script as one undoable step. Only arguments given are read.
    const bool speech = count >= kSpeechArguments && Begins(arguments[kSpeechChannelArg], kSpeechChannel);
    if (speech && Begins(arguments[kSpeechCommandArg], kSpeechUndo)) {
        TKUndoPerform(nullptr);
        return;
    }
    SCcScriptTask* task = SCDialogEventTaskCtor(eventId, data, count, arguments, uint8_t(flag));
    task->undoable = speech;
    RunNow(task);
}

SCcDeferredEvent::SCcDeferredEvent(IDEcMViewDSet* callModule, uint32_t callHandle, uint32_t id,
                                   uint32_t callKind, SCPendingCall pendingCall,
                                   std::vector<SCValue> arguments, uint32_t callWord, uint32_t result)
    : TKcObject(kTKModeBase),
      module(callModule),
      handle(callHandle),
      eventId(id),
      kind(callKind),
      call(std::move(pendingCall)),
      values(std::move(arguments)),
      word(callWord),
      wantResult(result)
{
    TKConstructed(this, 0);
}

void* SCcDeferredEvent::CastTo(TKClassId id) { return id == 0 ? this : nullptr; }

void SCRunEventQueue(SCEventQueue** cell)
{
    if (!cell) return;
    std::unique_ptr<SCEventQueue> queue(std::exchange(*cell, nullptr));
    if (!queue) return;
    while (!queue->empty()) {
        SCcDeferredEvent* record = queue->front();
        queue->pop_front();
        WKVIcTool* tool = WKVITool();
        VHandle* handle = VHFromSerial(record->handle);
        bool skipped = false;
        SCcScriptTask* task = TaskOf(tool, *record, handle, &skipped);
        if (task) task->word = record->word;
        if (skipped) {
            delete record;
            continue;
        }
        if (task) SeparateFromLastStep();
        // The scheduler may run (and so delete) the deleter while the task is waited for.
        auto* deleter = new (kTKAllocTracked, kTKGeneralPool) TKcDeleteObjectTask(record, 0, 0);
        const bool scheduled = deleter->scheduler != nullptr;
        if (task && (!task->scheduler || (handle && VHGetTarget(handle) && WaitsNow(task)))) RunNow(task);
        if (!scheduled) {  // no scheduler to reach it: the record goes now
            deleter->Run();
            TKTaskDestroy(deleter);
        }
    }
}

void SCRunApplicationQueue() { SCRunEventQueue(&gAppQueue); }

void SCFreeGlobalLists()
{
    Discard(&gAppQueue);
    if (gDeferTask) {
        Discard(&gDeferTask->list);
        TKTaskDestroy(std::exchange(gDeferTask, nullptr));
    }
    TKModalCount(2);
}

size_t SCDeferredCount() { return Count(gAppQueue) + (gDeferTask ? Count(gDeferTask->list) : 0); }

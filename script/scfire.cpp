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

// An event or procedure call waiting for its command or modal loop to end. The handle is
// known by its serial and the module is checked against the tool's before the run.
struct Deferred {
    IDEcMViewDSet* module;
    uint32_t handle;
    uint32_t eventId;
    uint32_t kind;
    SCPendingCall call;  // a procedure call's
    std::vector<SCValue> values;  // an event's arguments, converted as it was deferred
    uint32_t word;
    uint32_t wantResult;
};
using Queue = std::deque<std::unique_ptr<Deferred>>;

Queue& AppQueue()
{
    static Queue queue;
    return queue;
}

class DeferTask final : public TKcTask {
public:
    DeferTask() : TKcTask(kDeferTaskName, nullptr, kDeferPriority, 0, kDeferFlags, kTKModeBase)
    {
        TKConstructed(this, 0);
    }
    void Run() override;
    Queue list;
};
DeferTask* gDeferTask = nullptr;

bool ModalActive() { return TKModalCount(3) != 0; }

// The task of a record, which runs when the scheduler reaches it, or waited for here.
void RunNow(SCcScriptTask* task)
{
    if (task->scheduler)
        TKTaskWaitFor(task, task, 0);
    else
        task->Run();  // no scheduler to reach it: it runs here
}

void RunRecord(WKVIcTool* tool, const Deferred& record)
{
    if (!tool || (record.module && !IDEModuleIsLive(tool, record.module))) return;
    VHandle* handle = VHFromSerial(record.handle);
    SCcScriptTask* task =
        record.kind == kSCFireProcedure
            ? SCProcTaskCtor2(record.module, handle, record.call.name.c_str(),
                              uint32_t(record.call.values.size()), record.call.values.data(),
                              record.call.option, record.call.runMode, record.wantResult)
            : SCEventTaskCtor(record.module, handle, uint32_t(record.values.size()), record.values.data(),
                              nullptr, record.eventId, record.wantResult);
    task->word = record.word;
    RunNow(task);
}

// Runs a queue from its front; records queued meanwhile run after those before them.
void RunQueue(Queue& queue)
{
    while (!queue.empty()) {
        std::unique_ptr<Deferred> record = std::move(queue.front());
        queue.pop_front();
        RunRecord(WKVITool(), *record);
    }
}

void DeferTask::Run()
{
    if (ModalActive()) {
        TKTaskSetPeriod(this, kModalRetryMs);
        TKTaskActivate(this);  // a run leaves the task idle
        return;
    }
    TKTaskSetPeriod(this, 0);
    TKCaught caught = TKCatch([&] { RunQueue(list); });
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
    // The script's changes never join the step of what was done before.
    TKUndoStep* newest = TKUndoNewestStep();
    if (!newest || (newest->flags & kTKStepClosed)) {
        TKUndoBeginStep(kSCEventStepText, kTKStepDescriptionId | kTKStepUndoable, true);
        TKUndoEndStep();
    }
    SCEventArgs empty;
    SCEventArgs& block = !args || eventId == kEventWithoutBlock ? empty : *args;
    if (block.runAtOnce == 1 || (!TKCommandRunning() && !ModalActive()) || kind == kSCFireProcedure) {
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
    auto record =
        std::make_unique<Deferred>(Deferred{module, handle ? handle->serial : 0, eventId, kind, tool->pending,
                                            Convert(tool, block), block.word, block.wantResult});
    if (ModalActive()) {
        if (!gDeferTask) gDeferTask = new (kTKAllocUnmanaged, kTKGeneralPool) DeferTask();
        gDeferTask->list.push_back(std::move(record));
        TKTaskActivate(gDeferTask);
    } else {
        AppQueue().push_back(std::move(record));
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

void SCRunEventQueue() { RunQueue(AppQueue()); }

void SCFreeGlobalLists()
{
    AppQueue().clear();
    if (gDeferTask) {
        gDeferTask->list.clear();
        TKTaskDestroy(std::exchange(gDeferTask, nullptr));
    }
    TKModalCount(2);
}

size_t SCDeferredCount() { return AppQueue().size() + (gDeferTask ? gDeferTask->list.size() : 0); }

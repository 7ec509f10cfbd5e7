// The debugger's support object: the module's name, its runtime taken and given back, runs of
// its default procedures and of the debugger's objects, breaks and nested message loops, and the
// document's save and change.
#include "script/idedebug.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkwait.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinfo.h"
#include "script/idecallback.h"
#include "script/idedebuglink.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/sctask.h"
#include "script/wkvitool.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddeskprefs.h"
#include "shell/vrddocfile.h"
#include "shell/vrdframeworktool.h"

#include <algorithm>
#include <cstring>

namespace {

// RunDefault calls Step again while the state is 1 or 2 and reports states from 4 up as errors; 0
// and 3 simply end the loop and go back to the caller.
constexpr uint16_t kStepRunning = 1;
constexpr uint16_t kStepWaiting = 2;
constexpr uint16_t kStepFirstError = 4;
constexpr uint32_t kAnswerBreak = 0;
constexpr uint32_t kAnswerRun = 1;
constexpr uint32_t kAnswerRefused = 2;
constexpr uint8_t kWaitLoopMode = 3;
constexpr uint32_t kEventHandsBack = 2079;
constexpr uint32_t kHandedBackCount = 2;
constexpr uint32_t kPrefsRefuseBreaks = 2;  // a bit of the preferences' option word

constexpr size_t kTitleBytes = 777;  // a file's title and its end
constexpr TKCodePage kTitleCodePage = 1;

// Reads the module without a test, so callers check it for null first; the result may still be
// null when the handle has no target.
TKcObject* DocumentOf(IDEcMViewDSet* module) { return VHGetTarget(module->documentHandle); }

// The text cut at a character to the buffer, the rest of the buffer zero.
void CopyPadded(const char* text, char* buffer, size_t size)
{
    if (!buffer || !size) return;
    // The zero fill comes first so that whatever the copy leaves unwritten is zero; a null buffer
    // or a size of 0 is left alone.
    std::memset(buffer, 0, size);
    char* out = buffer;
    const TKCopyTruncatedRecord copy{text, -1, &out, uint32_t(size), 0, kTitleCodePage};
    TKStrCopyTruncated(&copy);
}

template <typename List, typename Id>
auto FindId(List& list, Id id)
{
    return std::find_if(list.begin(), list.end(), [id](const auto& record) { return record.id == id; });
}

// The preferences may keep the debugger from breaking into runs.
bool BreaksRefused()
{
    // With no application object or no preferences loaded, breaks count as allowed.
    VRDcAppl* app = VRDGetApp();
    return app && app->prefs && (app->prefs->status & kPrefsRefuseBreaks);
}

}  // namespace

IDEDebugRecords::~IDEDebugRecords()
{
    // The run tasks are not deleted here, since each destroys itself when its run ends. They are
    // told to stop and lose their module pointer, which would otherwise dangle. The wait loops
    // belong to these records and are destroyed here.
    for (Run& run : runs) {
        run.task->done = true;
        run.task->module = nullptr;
    }
    for (Wait& wait : waits) TKTaskDestroy(wait.loop);
}

IDEcDebugSupport::~IDEcDebugSupport()
{
    TKcAppl* app = TKGetApp();
    // The hook's argument is the address of this object's own record, so it must not outlive the
    // object. The comparison leaves a hook set with another record in place.
    if (app && app->preTranslateArgument == reinterpret_cast<uintptr_t>(&hook)) TKClearMessageHook(app);
}

IDEcMViewDSet* IDEDebugModule(const WKVIcTool* tool, uintptr_t word)
{
    // A runtime word of 0 never matches. The methods below look their module up here on each call,
    // so a word whose module has left the tool gives null and they do nothing for it.
    if (!tool || !word) return nullptr;
    for (IDEcMViewDSet* module : tool->modules)
        if (IDEModuleWord(module) == word) return module;
    return nullptr;
}

void IDEcDebugSupport::WindowAndTitle(uintptr_t word, HWND* window, char* buffer, size_t size)
{
    // The window is given even when the word names no module. The buffer stays untouched if the
    // document has no file name or its path is empty, so the caller must not count on it being
    // cleared.
    if (window) *window = IDEParentWindow();
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    VRDFileName* name = module ? VRDDocGetFileName(DocumentOf(module)) : nullptr;
    if (!name || !*name->GetPath()) return;
    char title[kTitleBytes] = {};
    name->GetTitle(title, sizeof title);
    CopyPadded(title, buffer, size);
}

void IDEcDebugSupport::DebuggerTitle(char* buffer, size_t size)
{
    CopyPadded(WKVIText(tool, kSCRuntimeTitleText).c_str(), buffer, size);
}

void IDEcDebugSupport::ModuleName(uintptr_t word, char* buffer, size_t size)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (module && buffer && size) VHGetName(module->moduleHandle, buffer, size);
}

void IDEcDebugSupport::Enable(uintptr_t word, uint32_t on)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (!module) return;
    // The lock is the reverse of the argument: Enable(word, 0) sets it to 1. While it is set,
    // FireDialogEvent leaves out its undo step and the debugger link does not pass on the
    // application's modal notices.
    module->debugRecords.modalLock = on ? 0 : 1;
    if (TKcWindow* child = IDEActiveFrameChild()) child->Enable(on ? 1 : 0);
}

uint16_t IDEcDebugSupport::RunDefault(uintptr_t word, uintptr_t handle, uint32_t code)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (!module) return 0;
    IDEAttachRuntime(module);
    SERuntime* runtime = tool->runtime;
    // The run is driven to its end here. States 1, 2, 1, 0, for example, take three calls of Step
    // and return 0 with no report, while 1, 5 takes one call, reports error 5 and returns 5.
    uint16_t state = runtime->RunDefault(word, handle, code);
    while (state == kStepRunning || state == kStepWaiting) state = runtime->Step();
    if (state >= kStepFirstError) {
        tool->errorReported = true;
        WKVIReportScriptError(tool, state);
    }
    return state;
}

void IDEcDebugSupport::DocumentCommand(uintptr_t word)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (TKcObject* document = module ? DocumentOf(module) : nullptr)
        TKExecuteCommand(document, nullptr, kVRDCmdDocSave, nullptr, 0, 0, 0);
}

void IDEcDebugSupport::DocumentChanged(uintptr_t word)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (TKcObject* document = module ? DocumentOf(module) : nullptr) document->NoteModified(0, 0);
}

void IDEcDebugSupport::UpdatePanel(uint32_t* word)
{
    if (TKcInfo* panel = TKAppGetQandel(TKGetApp())) TKQandelRefresh(panel);
    if (word) *word = 0;
}

uint32_t IDEcDebugSupport::FireDialogEvent(uint32_t event, uintptr_t word, uintptr_t text, TKValue* record,
                                           uint32_t count, SCValue* arguments, uint32_t flags)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    // Without an argument array the count must be 0, which also keeps the test below from reading
    // arguments[1] through a null pointer.
    if (!arguments) count = 0;
    // The handler of this event changes its second argument in a value of the call's own, which
    // the caller's value takes back afterwards.
    const bool handedBack = event == kEventHandsBack && count == kHandedBackCount && arguments[1].referent;
    // The copy lives on this call's stack and the task points to it, so the handler has to be
    // finished before this method returns.
    SCValue own = handedBack ? *arguments[1].referent : SCValue{};
    SCcScriptTask* task = SCDialogEventTaskCtor(event, text, count, arguments, uint8_t(flags));
    task->module = module;
    task->result = record;
    if (handedBack) task->values[1].referent = &own;
    // A task that has a scheduler but cannot be made ready is destroyed unrun, and the caller's
    // value keeps its old contents. A task without a scheduler passes this test and is run
    // directly below.
    if (task->scheduler && !TKTaskReadyToRun(task)) {
        TKTaskDestroy(task);
        return 0;
    }
    // The step is opened and closed with nothing in it before the handler starts. An unknown
    // module gets it too; only a module under the modal lock goes without.
    if (!module || !module->debugRecords.modalLock) {
        TKUndoBeginStep(kSCDebugStepText, kTKStepDescriptionId | kTKStepUndoable, true);
        TKUndoEndStep();
    }
    if (task->scheduler)
        TKTaskWaitFor(task, task, 0);
    else
        task->Run();
    if (handedBack) *const_cast<SCValue*>(arguments[1].referent) = own;
    return 0;
}

void IDEcDebugSupport::LinkDocument(uintptr_t word)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    IDEcDebugLink* link = module ? module->debugRecords.link : nullptr;
    auto* document = module ? TKCastTo<VRDcCNVardle>(DocumentOf(module), kVRDcCNVardleId) : nullptr;
    if (!link || !document) return;
    // The debugger is told of a protected document on each call, whereas the listener below is
    // added only once, guarded by hearsName.
    if (tool->debugger && (document->state & kIDEProtectedStates)) tool->debugger->ProtectedDocument(link, 0);
    auto* links = static_cast<TKcLinkIface*>(document->CastTo(kTKTraitLinkIface));
    if (links && !link->hearsName) {
        links->AddLink(&link->listener, TKNoticeRenamed, 0);
        link->hearsName = true;
    }
}

void IDEcDebugSupport::UnlinkDocument(uintptr_t word)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    IDEcDebugLink* link = module ? module->debugRecords.link : nullptr;
    TKcObject* document = module ? DocumentOf(module) : nullptr;
    auto* links = document ? static_cast<TKcLinkIface*>(document->CastTo(kTKTraitLinkIface)) : nullptr;
    if (!link || !links || !link->hearsName) return;
    links->RemoveLinksTo(&link->listener, TKNoticeRenamed, 0);
    // Clearing the flag lets LinkDocument add the listener again and keeps the link's destructor
    // from removing it a second time.
    link->hearsName = false;
}

uint32_t IDEcDebugSupport::BreakOrRun(SEDebugRunnable* object, uintptr_t word, uint32_t id, uint32_t mode)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    // While an add-in function runs, or where the user's preferences refuse it, the debugger
    // gets nothing.
    if (!module || tool->addinCallWord || BreaksRefused() ||
        (mode != kIDERunBreak && mode != kIDERunDeferred))
        return kAnswerRefused;
    if (tool->debugger) tool->debugger->Enable(word, 1);
    // A break only has its id recorded, for EndWait with mode 0 to take out or for the link to
    // resume when the hosts are hidden. No task is made and the object is not used.
    if (mode == kIDERunBreak) {
        module->debugRecords.breaks.push_back(id);
        return kAnswerBreak;
    }
    if (!object) return kAnswerRefused;
    // The task gets kIDERunBreak although the mode here is kIDERunDeferred, so it runs without the
    // empty undo step that the tasks of RunLater take.
    auto* task =
        new (kTKAllocTracked, kTKGeneralPool) IDEcRunTask(tool->runtime, object, module, id, kIDERunBreak);
    // Unlike RunLater, there is no direct run as a fallback: without a scheduler the answer is a
    // refusal and nothing is recorded.
    if (!task->scheduler || !TKTaskReadyToRun(task)) {
        TKTaskDestroy(task);
        return kAnswerRefused;
    }
    // The record must be in place before the wait, because EndWait finds the task by this id to
    // set its done flag, and a user break resumes the first run in the list. After the wait the
    // task may have destroyed itself, so it is not touched again.
    module->debugRecords.runs.push_back({id, task});
    TKTaskWaitFor(task, task, 0);
    return kAnswerRun;
}

uint32_t IDEcDebugSupport::RunLater(SEDebugRunnable* object, uintptr_t word, uint32_t value)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    // The answer is 1 in every case, even when nothing runs because the module is unknown or the
    // object is null.
    if (!module || !object) return 1;
    auto* task = new (kTKAllocTracked, kTKGeneralPool)
        IDEcRunTask(tool->runtime, object, module, value, kIDERunDeferred);
    if (!task->scheduler) task->Run();  // no scheduler to reach it: it runs here
    return 1;
}

void IDEcDebugSupport::BeginWait(uintptr_t word, uint32_t id, uint32_t on)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    TKcAppl* app = TKGetApp();
    if (!module || on != 1 || !app) return;
    // Hearing the user break starts here and not in the link's constructor, so the link hears it
    // only from the first wait on. The new loop task belongs to the waits list until EndWait or
    // the records' destructor destroys it.
    IDEDebugLinkHearBreak(module->debugRecords.link, true);
    module->debugRecords.waits.push_back({id, TKNewEventTask(app, kWaitLoopMode)});
}

void IDEcDebugSupport::EndWait(uintptr_t word, uint32_t id, uint32_t mode)
{
    IDEcMViewDSet* module = IDEDebugModule(tool, word);
    if (!module) return;
    IDEDebugRecords& records = module->debugRecords;
    if (mode == 0) {
        // One entry goes per call: with breaks 5, 7, 5, ending 5 leaves 7, 5. An id that is not
        // listed is ignored.
        auto found = std::find(records.breaks.begin(), records.breaks.end(), id);
        if (found != records.breaks.end()) records.breaks.erase(found);
        return;
    }
    if (mode != 1) return;
    // Counted before the erase below. With two runs the user break is still heard, since the other
    // run may need it to be resumed.
    if (records.runs.size() == 1) IDEDebugLinkHearBreak(records.link, false);
    // The same id may name a run, a wait loop, both or neither, so each list is searched on its
    // own. The run's task is only flagged, as it ends itself, while the wait's loop is destroyed
    // here.
    if (auto run = FindId(records.runs, id); run != records.runs.end()) {
        run->task->done = true;
        records.runs.erase(run);
    }
    if (auto wait = FindId(records.waits, id); wait != records.waits.end()) {
        TKTaskDestroy(wait->loop);
        records.waits.erase(wait);
    }
}

void IDEcDebugSupport::MessageHook(SEDebugger* debugger, uintptr_t, uint32_t on)
{
    TKcAppl* app = TKGetApp();
    if (!app) return;
    const auto record = reinterpret_cast<uintptr_t>(&hook);
    if (on) {
        if (app->preTranslate || !debugger) return;  // another component's hook stays
        // The record is filled before the hook is set, since the hook function reads it through
        // the address passed as its argument. On the way out the order is reversed: hook first,
        // then record.
        hook = {kIDEHookDebugger, debugger};
        TKSetMessageHook(app, IDEDebuggerHook, record);
    } else if (app->preTranslate && hook.kind == kIDEHookDebugger && app->preTranslateArgument == record) {
        TKClearMessageHook(app);
        hook = {};
    }
}

uint32_t IDEDebuggerHook(uintptr_t record, MSG* message)
{
    const auto* hook = reinterpret_cast<const IDEcDebugSupport::HookRecord*>(record);
    // A return of 0 means the debugger did not take the message; a cleared record, whose kind is
    // 0, gives the same answer.
    if (!hook || hook->kind != kIDEHookDebugger || !hook->debugger) return 0;
    return hook->debugger->Message(message);
}

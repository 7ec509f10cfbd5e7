// The runtime's callback: the messages it answers itself (finding a module by name,
// discarding the deferred events), every other one handed to the module's dispatcher, and the
// module's printing and message hook.
#include "script/idecallback.h"

#include "framework/kernel/tkframe.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmsgbox.h"
#include "script/idemodule.h"
#include "script/sctask.h"
#include "script/wkvitool.h"
#include "shell/base/vrdappmode.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

IDEPrintLineFn gPrintLine = nullptr;
// 1 while the active frame child is disabled because the runtime took control.
uint32_t gEditorFrameFlag = 0;

void SetBusy(const WKVIcTool* tool, bool on)
{
    // A formula's call of a script leaves the frames as they are.
    if (!tool->addinCallWord) TKAppSetMode(kTKModeBusy, on);
}

// Message 25: procedure calls from dialogs wait as tasks while the run goes on.
void RunStarts(WKVIcTool* tool, IDEcMViewDSet* module)
{
    if (!tool) return;
    if (!tool->queueCalls) {
        tool->queueCalls = 1;
        SetBusy(tool, true);
    }
    if (module) IDEHearBreak(module, true);
}

void RunEnded(WKVIcTool* tool, IDEcMViewDSet* module)
{
    if (!tool) return;
    tool->queueCalls = 0;
    tool->stopFlag = 0;
    SetBusy(tool, false);
    if (module) IDEHearBreak(module, false);
}

// Message 26: the spreadsheet's frame child takes no input while the runtime has control.
void TakesControl(WKVIcTool* tool)
{
    if (!tool) return;
    if (!tool->addinCallWord) {
        TKAppSetMode(kTKModeBusy, false);
        TKAppSetMode(kTKModeBusy, true);
    }
    tool->scriptEvents = 0;
    if (gEditorFrameFlag == 1) return;
    if (TKcWindow* child = IDEActiveFrameChild()) {
        gEditorFrameFlag = 1;
        child->Enable(0);
    }
}

IDEcMViewDSet* ModuleOfWord(const WKVIcTool* tool, uintptr_t word)
{
    if (!tool || !word) return nullptr;
    for (IDEcMViewDSet* module : tool->modules)
        if (IDEModuleWord(module) == word) return module;
    return nullptr;
}

void SetOutWord(void* out, uintptr_t word)
{
    if (out) *static_cast<uintptr_t*>(out) = word;
}

// Message 11 as far as modules are known: a module or named object of the module by its
// display name. Workbooks, add-ins and script files by file name are not looked up.
void ResolveModuleName(const char* name, VHObjectRecord* out, IDEcMViewDSet* module)
{
    if (!out) return;
    *out = VHObjectRecord{};
    if (!module || !name) return;
    if (VHandle* handle = IDEHandleByName(module, name, kVHModule | kVHNamed))
        VHDescribe(handle, out, IDEModuleWord(module));
}

uint32_t Answer(WKVIcTool* tool, IDEcMViewDSet* module, SERuntime* runtime, uint32_t code, uintptr_t in,
                void* out)
{
    switch (code) {
    case kIDEMsgFindModule:
        ResolveModuleName(reinterpret_cast<const char*>(in), static_cast<VHObjectRecord*>(out), module);
        return 0;
    case kIDEMsgDiscardEvents:
        SCFreeGlobalLists();
        if (module && tool->addinCallWord) {
            SetOutWord(out, tool->addinCallWord == 1 ? 1 : 0);
            ++tool->addinCallWord;
        } else {
            SetOutWord(out, 1);
        }
        return 0;
    case kIDEMsgRunStarts:
        RunStarts(tool, module);
        return 0;
    case kIDEMsgTakesControl:
        TakesControl(tool);
        return 0;
    case kIDEMsgRunEnded:
        RunEnded(tool, module);
        return 0;
    case kIDEMsgControlReturns:
        IDEReleaseEditorFrame();
        if (tool) tool->scriptEvents = 1;
        return 0;
    case kIDEMsgMessageOnce:
        TKMessageBoxOnce(reinterpret_cast<const char*>(in));
        return 0;
    default:
        return module ? IDEModuleCommand(module, runtime, code, in, out) : kIDEFailed;
    }
}

}  // namespace

uint32_t IDERuntimeCallback(SERuntime* runtime, uintptr_t moduleWord, uint32_t code, uintptr_t in, void* out)
{
    uint32_t answer = kIDEFailed;
    TKCaught caught = TKCatch([&] {
        WKVIcTool* tool = WKVITool();
        answer = Answer(tool, ModuleOfWord(tool, moduleWord), runtime, code & 0xFF, in, out);
    });
    return caught ? kIDEFailed : answer;
}

void IDEPrintLines(IDEcMViewDSet*, TKcObject* layout, const char* text)
{
    if (!text || !gPrintLine) return;
    std::string_view rest(text);
    for (;;) {
        const size_t cr = rest.find('\r');
        const std::string line(rest.substr(0, cr));
        gPrintLine(layout, line.c_str());
        if (cr == std::string_view::npos) return;
        rest.remove_prefix(cr + 1);
        if (!rest.empty() && rest.front() == '\n') rest.remove_prefix(1);
        if (rest.empty()) return;  // the line end of the last line opens none
    }
}

void IDESetPrintLineHook(IDEPrintLineFn hook) { gPrintLine = hook; }

bool IDEEditorFrameTaken() { return gEditorFrameFlag == 1; }

void IDEReleaseEditorFrame()
{
    if (gEditorFrameFlag == 1)
        if (TKcWindow* child = IDEActiveFrameChild()) child->Enable(1);
    gEditorFrameFlag = 0;
}

uint32_t IDEMessageHook(uintptr_t record, MSG* message)
{
    const auto* hook = reinterpret_cast<const IDEcMViewDSet::HookRecord*>(record);
    if (!hook || hook->kind != 1 || !hook->runtime) return 0;
    return hook->runtime->TakeMessage(message);
}

// The runtime's callback: the messages it answers itself (finding a module by name,
// discarding the deferred events), every other one handed to the module's dispatcher, and the
// module's printing and message hook.
#include "script/idecallback.h"

#include "framework/kernel/tkframe.h"
#include "script/idemodule.h"
#include "script/sctask.h"
#include "script/wkvitool.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

IDEPrintLineFn gPrintLine = nullptr;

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

uint32_t IDEMessageHook(uintptr_t record, MSG* message)
{
    const auto* hook = reinterpret_cast<const IDEcMViewDSet::HookRecord*>(record);
    if (!hook || hook->kind != 1 || !hook->runtime) return 0;
    return hook->runtime->TakeMessage(message);
}

// The runtime's callback: the messages it answers itself (finding a module by name or file,
// discarding the deferred events, a run's start and end, the error box, the recorder and the
// help file), every other one handed to the module's dispatcher, and the module's printing and
// message hook.
#include "script/idecallback.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwframestate.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwmsgbox.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/sctask.h"
#include "script/wkvitool.h"
#include "shell/base/vrdappmode.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdfileindex.h"
#include "shell/vrdhelp.h"
#include "shell/vrdmenus.h"
#include "shell/vrdscriptholder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace {

IDEPrintLineFn gPrintLine = nullptr;
constexpr uint32_t kScriptHelpFileText = 1795;
constexpr uint32_t kScriptHelpContext = 0x2400;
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
    // The bars follow the frames again once the run is over.
    TKValue on;
    TKValueInitRecord(&on);
    TKValueSet(&on, 1, kTKValBool);
    if (TKcAppl* app = TKGetApp()) TKSetById(app, 0, kTKPropBarsSwitch, &on, 0);
    TKValueClear(&on);
    if (module) IDEHearBreak(module, false);
    TKNoticeHub()->PostNotice(kIDENoticeRunEnded, 0);
    // The editor shows the module anew when the run ended on a sealed document.
    SERuntime* runtime = tool->runtime;
    if (!module || !runtime || !runtime->State(IDEModuleWord(module))) return;
    VRDcAppl* app = VRDGetApp();
    auto* active = TKCastTo<VRDcCNVardle>(app ? TKAppGetActiveDocument(app) : nullptr, kVRDcCNVardleId);
    if (active && (active->flags & kVRDDocFlagFormatProtected)) runtime->Update(IDEModuleWord(module));
}

// A minimised frame child is restored before the runtime takes it over.
void RestoreMinimised(TKcWindow* child)
{
    auto* view = dynamic_cast<TKcAppView*>(child);
    auto* part = view ? static_cast<TKcWindowAccessPart*>(view->CastTo(kTKTraitSizeState)) : nullptr;
    if (part && TKWindowIsMinimized(part)) TKWindowRestore(part);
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
    TKcWindow* child = IDEActiveFrameChild();
    if (!child) return;
    RestoreMinimised(child);
    if (gEditorFrameFlag == 1) return;
    gEditorFrameFlag = 1;
    child->Enable(0);
}

// Message 20: a run-time error's message is shown by the spreadsheet, with the frames in the
// error-box mode while it stands; any other message the runtime shows itself (out word 1).
void ScriptMessage(WKVIcTool* tool, const IDEScriptMessage* message, uintptr_t* out)
{
    const bool ours = message && message->captionId == kSCErrorCaption && message->caption &&
                      WKVIText(tool, kSCErrorCaption) == message->caption;
    if (out) *out = ours ? 0 : 1;
    if (!ours) return;
    TKAppSetMode(kTKModeErrorBox, true);
    // The mode noted before comes back by itself as the error-box mode is cleared.
    TKCaught caught =
        TKCatch([&] { TKMessageBoxText(0, message->text ? message->text : "", nullptr, 0, 0, 0, -1, -1); });
    TKAppSetMode(kTKModeErrorBox, false);
    if (caught) TKThrow(caught.code);
}

// Messages 44 and 45: the application's recorder is switched, or records into the module's
// document in the runtime's mode.
void Record(IDEcMViewDSet* module, uint32_t code)
{
    TKcAppl* app = TKGetApp();
    if (!app) return;
    if (code == kIDEMsgToggleRecording) {
        TKExecuteCommand(app, nullptr, kSCCmdRecordToggle, nullptr, 0, 0, 0);
        return;
    }
    constexpr uint32_t kRuntimeMode = 2;
    TKValue args[3];
    for (TKValue& arg : args) TKValueInitRecord(&arg);
    TKCaught caught = TKCatch([&] {
        TKValueSet(&args[0], reinterpret_cast<uintptr_t>(VHGetTarget(module->documentHandle)), kTKValObject);
        TKValueSet(&args[1], kRuntimeMode, kTKValShort);
        TKExecuteCommand(app, nullptr, kSCCmdStartRecordSession, args, 3, 0, 0);
    });
    for (TKValue& arg : args) TKValueClear(&arg);
    if (caught) TKThrow(caught.code);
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

// The extension texts that tell what a name names.
enum : uint32_t { kWorkbookExtensionText = 311, kScriptFileExtensionText = 334 };

bool SameExtension(const std::string& extension, const WKVIcTool* tool, uint32_t id)
{
    const std::string text = WKVIText(tool, id);
    return !text.empty() && extension.size() == text.size() &&
           std::equal(extension.begin(), extension.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// An open workbook's module, attached to the runtime, answers with its module handle.
void DescribeWorkbook(const char* name, VHObjectRecord* out)
{
    VRDcAppl* app = VRDGetApp();
    uint32_t flag = 0;
    // A whole path is compared as the names' own comparison flags say.
    constexpr uint32_t kCompareByNameFlags = 0x10;
    TKcObject* document =
        app ? VRDFileIndexFindFile(VRDAppGetFileIndex(app), name, kCompareByNameFlags, &flag) : nullptr;
    auto* scripts =
        document ? static_cast<TKcDocScripts*>(document->QueryIface(kTKIfaceDocScripts)) : nullptr;
    auto* found = dynamic_cast<IDEcMViewDSet*>(scripts);
    if (!found) return;
    IDEAttachRuntime(found);
    VHDescribe(found->moduleHandle, out, IDEModuleWord(found), found->protectedDocument != 0);
}

// Message 11: a module or named object of the module by its display name, else a workbook
// among the open files or a script file by its file name. Add-ins are not looked up.
void ResolveModuleName(WKVIcTool* tool, SERuntime* runtime, const char* name, VHObjectRecord* out,
                       IDEcMViewDSet* module)
{
    if (!out) return;
    *out = VHObjectRecord{};
    if (!name) return;
    if (VHandle* handle = module ? IDEHandleByName(module, name, kVHModule | kVHNamed) : nullptr) {
        VHDescribe(handle, out, IDEModuleWord(module), module->protectedDocument != 0);
        return;
    }
    char extension[kVRDPathBuffer] = {};
    VRDFileName* file = VRDNewFileNameWith(name, kVRDParseAll);
    file->GetExtension(extension, sizeof extension);
    VRDFileNameDtor(file, 1);
    const std::string kind(extension);
    // What goes wrong while a file is looked up answers nothing.
    if (kind.empty() || SameExtension(kind, tool, kWorkbookExtensionText))
        TKCatch([&] { DescribeWorkbook(name, out); });
    else if (SameExtension(kind, tool, kScriptFileExtensionText) && runtime)
        TKCatch([&] { runtime->OpenScriptFile(name, 2, out); });
}

uint32_t Answer(WKVIcTool* tool, IDEcMViewDSet* module, SERuntime* runtime, uint32_t code, uintptr_t in,
                void* out)
{
    switch (code) {
    case kIDEMsgFindModule:
        ResolveModuleName(tool, runtime, reinterpret_cast<const char*>(in), static_cast<VHObjectRecord*>(out),
                          module);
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
    case kIDEMsgScriptMessage:
        ScriptMessage(tool, reinterpret_cast<const IDEScriptMessage*>(in), static_cast<uintptr_t*>(out));
        return 0;
    case kIDEMsgToggleRecording:
    case kIDEMsgRecordHere:
        // The recorder is the application's; the module gives only its document.
        if (!module) return kIDEFailed;
        Record(module, code);
        return 0;
    case kIDEMsgHelpFile:
        if (!module) return kIDEFailed;
        if (auto* help = static_cast<IDEHelpFile*>(out); help && help->buffer && help->size) {
            VRDFormatResText(kScriptHelpFileText, help->buffer, help->size, true);
            help->context = kScriptHelpContext;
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

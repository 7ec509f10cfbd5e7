// The commands and properties of a document's script module (trait IDE) that scripts, menus and
// dialogs reach by id: opening the script editor, defining the checked @function, running a procedure, importing a script file, checking an @function's
// text, defining a global sub, the procedure the next global-sub statement applies to and a free
// procedure name; and the runtime's showing, hiding and recorded text for the module.
#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwview.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/sctask.h"
#include "script/wkvitool.h"
#include "shell/vrdappl.h"
#include "shell/vrddocprops.h"
#include "shell/vrdscriptholder.h"

#include <string>

namespace {

// The editor's modes: on the active view's object, on the module's own scripts, as it is.
constexpr uint16_t kEditorOnModule = 2;
constexpr uint16_t kEditorAsItIs = 3;
constexpr uint32_t kEditorShowsModule = 0xFF;
// The dialog that asks whether the checked @function is to be defined, and its OK.
constexpr uint32_t kIDEAtFunctionDialog = 11522;
constexpr uint16_t kDialogAccepted = 1;

const char* TextArg(const TKMemberCall& call, uint32_t index)
{
    if (index >= call.count || !call.args) return "";
    const TKValue& arg = call.args[index];
    if ((arg.flags & (kTKValEmpty | kTKValMissing)) || arg.type != kTKValText || !arg.payload) return "";
    return TKValueText(&arg);
}

bool FlagArg(const TKMemberCall& call, uint32_t index)
{
    if (index >= call.count || !call.args) return false;
    const TKValue& arg = call.args[index];
    return !(arg.flags & (kTKValEmpty | kTKValMissing)) && arg.payload != 0;
}

uint32_t WordArg(const TKMemberCall& call, uint32_t index)
{
    if (index >= call.count || !call.args) return 0;
    const TKValue& arg = call.args[index];
    return (arg.flags & (kTKValEmpty | kTKValMissing)) ? 0 : uint32_t(arg.payload);
}

bool AppVisible(TKcObject* app)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKGetById(app, 0, kVRDVisible, &value);
    const bool visible = !(value.flags & kTKValEmpty) && value.payload != 0;
    TKValueClear(&value);
    return visible;
}

void SetAppVisible(TKcObject* app, bool visible)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, visible ? 1 : 0, kTKValBool);
    TKSetById(app, 0, kVRDVisible, &value, kTKCallQuiet);
    TKValueClear(&value);
}

// The tool's runtime with the module attached to it; raises when there is none.
SERuntime* AttachedRuntime(IDEcMViewDSet* module)
{
    IDEAttachRuntime(module);
    SERuntime* runtime = module->tool ? module->tool->runtime : nullptr;
    if (!runtime) TKThrow(kSCErrNoRuntime);
    return runtime;
}

}  // namespace

void IDERunScript(IDEcMViewDSet* module, const char* name, bool option, bool hide)
{
    // The run names its step, though the step holds nothing.
    TKUndoBeginStep(kSCRunStepText, kTKStepDescriptionId | kTKStepUndoable, true);
    TKUndoEndStep();
    TKcObject* app = TKGetApp();
    const bool wasVisible = hide && app && AppVisible(app);
    if (wasVisible) SetAppVisible(app, false);
    TKCaught caught = TKCatch([&] {
        WKVIRunProcedure(module->tool, module, module->moduleHandle, *name ? name : nullptr, option ? 1 : 0,
                         kSCRunByName);
    });
    if (wasVisible) SetAppVisible(app, true);
    if (caught) TKThrow(caught.code);
}

void IDECreateCustomAtFunction(IDEcMViewDSet* module, TKValue* argument)
{
    if (!argument || (argument->flags & (kTKValEmpty | kTKValMissing)) || argument->type != kTKValText ||
        !argument->payload) {
        if (argument) argument->flags |= kTKValOutOfRange;
        TKReportError(kIDEErrAtFunctionMissing, nullptr, nullptr, nullptr, 0, 0);
        return;
    }
    const std::string text = TKValueText(argument);
    module->pendingAtFunction = text;
    SERuntime* runtime = AttachedRuntime(module);
    const uint16_t answer = runtime->Check(IDEModuleWord(module), module->moduleHandle->serial,
                                           kSECheckAtFunction, 0, text.c_str(), 0);
    if (!answer) return;
    argument->flags |= kTKValOutOfRange;
    const uint32_t code = answer == kSERefusedFirst    ? kIDEErrAtFunctionFirst
                          : answer == kSERefusedSecond ? kIDEErrAtFunctionSecond
                                                       : kIDEErrAtFunctionOther;
    TKReportError(code, text.c_str(), nullptr, nullptr, 0, 0);
}

uint16_t IDECreateGlobalSub(IDEcMViewDSet* module, const char* name, uint32_t value)
{
    SERuntime* runtime = AttachedRuntime(module);
    switch (runtime->Define(IDEModuleWord(module), module->moduleHandle->serial, kSEDefineGlobalSub, 0, name,
                            0, value, 0)) {
    case 0:
        return 0;
    case kSERefusedFirst:
        return 2;
    case kSERefusedSecond:
        return 1;
    default:
        return 3;
    }
}

bool IDENextAvailableSubName(IDEcMViewDSet* module, std::string* name)
{
    SERuntime* runtime = AttachedRuntime(module);
    const uintptr_t handle = module->moduleHandle->serial;
    return runtime->FreeName(IDEModuleWord(module), handle, handle, kSEFreeSubName, name) == 0;
}

void IDEShowScriptEditor(IDEcMViewDSet* module, uint16_t mode)
{
    auto* document = TKCastTo<VRDcCNVardle>(VHGetTarget(module->documentHandle), kVRDcCNVardleId);
    if (document && (document->flags & kVRDDocFlagFormatProtected)) TKThrow(kIDEErrScriptsLocked);
    SERuntime* runtime = AttachedRuntime(module);
    const uintptr_t word = IDEModuleWord(module);
    // An editor already showing the module stays on its object.
    VHandle* handle = nullptr;
    const bool chooses = !(runtime->State(word) & kEditorShowsModule) && mode != kEditorAsItIs;
    if (chooses && mode == kEditorOnModule) {
        handle = module->moduleHandle;
    } else if (chooses) {
        TKcObject* view = TKGetActiveView();
        TKcObject* named = view ? view->GetNamedObject() : nullptr;
        if (named && named->CastTo(kCETraitScriptHolder)) handle = IDEMarkHandle(module, named, kVHCurrent);
        if (!handle) {
            TKReportError(kSCWarnNoScriptObject, nullptr, nullptr, nullptr, 0, kTKReportReturn);
            handle = module->moduleHandle;
        }
    }
    // A data link that is hidden is not shown: the module's scripts are.
    if (handle && (handle->kinds & (kVHDataLink | kVHHidden)) == (kVHDataLink | kVHHidden))
        handle = module->moduleHandle;
    if (const uint16_t number = runtime->ShowEditor(word, handle ? handle->serial : 0))
        WKVIReportScriptError(module->tool, number);
    if (TKcObject* target = handle ? VHGetTarget(handle) : nullptr) IDESetCurrentObject(module, target);
}

void IDECustomAtFunction(IDEcMViewDSet* module)
{
    VRDcAppl* app = VRDGetApp();
    if (!app || app->OpenDialog(kIDEAtFunctionDialog, nullptr, 0) != kDialogAccepted) return;
    TKcObject* document = VHGetTarget(module->documentHandle);
    if (!document) return;
    TKArgList args(1);
    TKValueSet(&args[0], kEditorOnModule, kTKValShort);
    TKExecuteCommand(document, nullptr, kIDECmdShowScriptEditor, args.Records(), 1, 0, 0);
    SERuntime* runtime = AttachedRuntime(module);
    const std::string text = std::move(module->pendingAtFunction);
    module->pendingAtFunction.clear();
    runtime->Define(IDEModuleWord(module), module->moduleHandle->serial, kSEDefineAtFunction, 0, text.c_str(),
                    0, 0, 0);
}

bool IDEImportScript(IDEcMViewDSet* module, const char* path)
{
    SERuntime* runtime = AttachedRuntime(module);
    const uint16_t number = runtime->Import(IDEModuleWord(module), kSEImportScriptFile, path, 0);
    if (number) WKVIReportScriptError(module->tool, number);
    return number == 0;
}

void IDEShowHide(IDEcMViewDSet* module, bool show)
{
    SERuntime* runtime = AttachedRuntime(module);
    if (show)
        runtime->Show(IDEModuleWord(module));
    else
        runtime->Hide(IDEModuleWord(module));
}

void IDERuntimeSet(IDEcMViewDSet* module, const char* text)
{
    AttachedRuntime(module)->Set(IDEModuleWord(module), text ? text : "");
}

void IDEGlobalSubList(IDEcMViewDSet* module, TKMemberCall& call)
{
    TKValue* value = call.value;
    if (!value) return;
    if (call.reason == kTKCallSet) {
        const bool text = value->type == kTKValText && value->payload && !(value->flags & kTKValEmpty);
        module->globalSubList = text ? TKValueText(value) : "";
        module->keepsGlobalSubList = true;
        return;
    }
    if (call.reason != kTKCallGet) return;
    SERuntime* runtime = AttachedRuntime(module);
    const uintptr_t word = IDEModuleWord(module), handle = module->moduleHandle->serial;
    if (call.flags & kTKCallChoices) {
        auto* names = new TKCollection(0, 0);
        const auto add = [](void* data, const char* name, uint32_t kind, uint32_t flags) {
            if (kind == kSEEntryProcedure && flags == 0 && name)
                TKCollectionAdd(static_cast<TKCollection*>(data), name, 0, kTKItemOwnsName, 0);
        };
        runtime->Enumerate(word, handle, kSEEnumerateProcedures, names, add);
        TKValueClear(value);
        TKValueSet(value, reinterpret_cast<uintptr_t>(names),
                   uint16_t(kTKValCollection | (kTKValOwned << 8)));
        return;
    }
    std::string text;
    if (module->keepsGlobalSubList &&
        runtime->ListText(word, handle, module->globalSubList.c_str(), &text) != 0) {
        module->globalSubList.clear();
        module->keepsGlobalSubList = false;
    }
    TKValueClear(value);
    if (module->keepsGlobalSubList) {
        TKValueSetString(value, text.c_str(), 0);
    } else {
        TKValueSet(value, 0, kTKValLong);
        value->flags |= kTKValEmpty;
    }
}

void IDEcMViewDSet::Invoke(TKMemberCall& call)
{
    if (call.id == kIDEPropGlobalSubList) {
        IDEGlobalSubList(this, call);
        return;
    }
    if (IDEGlobalSubMember(this, call)) return;
    if (call.reason == kTKCallGet) {
        if (!call.value) return;
        if (call.id == kIDEPropGlobalSubNamePreset) {
            TKValueClear(call.value);
            if (!procedure.empty()) TKValueSetString(call.value, procedure.c_str(), 0);
        } else if (call.id == kIDEPropNextAvailableSubName) {
            TKValueClear(call.value);
            std::string name;
            if (IDENextAvailableSubName(this, &name)) TKValueSetString(call.value, name.c_str(), 0);
        }
        return;
    }
    if (call.reason != kTKCallCommand) return;
    switch (call.id) {
    case kTKCmdRunScript:
        IDERunScript(this, TextArg(call, 0), FlagArg(call, 1), FlagArg(call, 2));
        break;
    case kIDECmdShowScriptEditor:
        IDEShowScriptEditor(this, uint16_t(WordArg(call, 0)));
        break;
    case kIDECmdCustomAtFunction:
        IDECustomAtFunction(this);
        break;
    case kIDECmdImportScript:
        IDEImportScript(this, TextArg(call, 0));
        break;
    case kIDECmdCreateCustomAtFunction:
        IDECreateCustomAtFunction(this, call.count && call.args ? &call.args[0] : nullptr);
        break;
    case kIDECmdCreateGlobalSub: {
        const uint16_t answer = IDECreateGlobalSub(this, TextArg(call, 0), WordArg(call, 1));
        if (call.value) TKValueSet(call.value, answer, kTKValShort);
        break;
    }
    case kIDECmdSetGlobalSubName:
        IDESetProcedureName(this, TextArg(call, 0));
        break;
    case kIDECmdClearGlobalSubName:
        IDESetProcedureName(this, nullptr);
        break;
    default:
        TKThrow(kTKErrNoMember);
    }
}

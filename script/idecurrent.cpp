// The editor's current object: the handle the runtime shows as the user selects an object of
// the module's document, and the spare handles that go once another object is current.
#include "framework/kernel/tkreport.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/wkvitool.h"
#include "shell/vrdscriptholder.h"

#include <vector>

namespace {

constexpr uint32_t kStateShowsModule = 0xFF;

TKcScriptHolder* HolderOf(TKcObject* object)
{
    return object ? static_cast<TKcScriptHolder*>(object->CastTo(kCETraitScriptHolder)) : nullptr;
}

void ReportRefusal() { TKReportError(kSCWarnRuntimeRefused, nullptr, nullptr, nullptr, 0, kTKReportReturn); }

// Whether the object belongs to the module's document (the document itself included).
bool OfDocument(IDEcMViewDSet* module, TKcObject* object)
{
    TKcObject* document = VHGetTarget(module->documentHandle);
    if (object == document) return true;
    auto* root = TKCastTo<TKcNRoot>(object, kTKcNRootId);
    return root && document && root->GetContainer() == document;
}

}  // namespace

bool IDEHandleIsSpare(const VHandle* handle, const VHandle* current)
{
    if (!handle || handle == current || handle->kinds || !handle->target.object) return false;
    TKcScriptHolder* holder = HolderOf(handle->target.object);
    return holder && !TKScriptHolderHasScript(holder);
}

void IDERemoveSpareHandles(IDEcMViewDSet* module, const VHandle* current)
{
    // By serial: a removal may take others with it.
    std::vector<uint32_t> spare;
    for (VHandle* handle : module->handles.Handles())
        if (IDEHandleIsSpare(handle, current)) spare.push_back(handle->serial);
    for (uint32_t serial : spare) IDERemoveHandle(module, module->handles.Find(serial));
}

void IDESelectHandle(IDEcMViewDSet* module, VHandle* handle)
{
    if (!handle || module->handles.Find(handle->serial) != handle || !module->tool) return;
    IDEAttachRuntime(module);
    if (module->tool->runtime->SetCurrentObject(IDEModuleWord(module), handle->serial)) ReportRefusal();
}

void IDESetCurrentObject(IDEcMViewDSet* module, TKcObject* object)
{
    if (!object || !module->tool || !OfDocument(module, object)) return;
    // An editor that was never opened shows nothing to follow.
    SERuntime* runtime = module->tool->runtime;
    if (!runtime) return;
    IDEAttachRuntime(module);
    const uintptr_t word = IDEModuleWord(module);
    if (!(runtime->State(word) & kStateShowsModule) || !HolderOf(object) || module->tool->queueCalls) return;
    const uintptr_t previous = runtime->CurrentObject(word);
    VHandle* handle = IDEMarkHandle(module, object, kVHCurrent);
    if (!handle) return;
    // The editor leaves an object only when it showed no script of it.
    VHandle* before = module->handles.Find(uint32_t(previous));
    if (before && before != module->moduleHandle && before != handle) {
        TKcScriptHolder* holder = HolderOf(VHGetTarget(before));
        if (holder && !TKScriptHolderHasScript(holder) && runtime->SetCurrentObject(word, handle->serial))
            ReportRefusal();
    }
    IDERemoveSpareHandles(module, handle);
}

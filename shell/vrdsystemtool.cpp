// The SYSTEM tool, its class factory and the dialog manager.
#include "shell/vrdsystemtool.h"

#include "shell/vrdviewdata.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwindow.h"

#include <memory>

namespace {

DLGDialogFactory gFactory = nullptr;

TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

}  // namespace

SYSTEMcTool::SYSTEMcTool(uint32_t codeModule) : TKcTool(codeModule, kTKModeBase)
{
    classTag = "STol";
    TKConstructed(this, 0);
}

TKcObject* SYSTEMcTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    return SYSTEMToolCreateObject(this, classId, owner, mode);
}

TKcTool* SYSTEMToolCt(uint32_t module) { return new (TKAllocType(0), kTKGeneralPool) SYSTEMcTool(module); }

TKcObject* SYSTEMToolCreateObject(TKcTool* tool, TKClassId classId, TKcObject* owner, uint16_t mode)
{
    const auto type = TKAllocType(mode);
    TKcNRoot* scope = NamedOf(owner);
    switch (classId) {
    case kVRDcSystemId:
        return new (type, kTKGeneralPool) VRDcSystem(tool, scope, mode);
    case kVRDcApplOptionsId:
        return new (type, kTKGeneralPool) VRDcApplOptions(tool, scope, mode);
    case kDLGcMgrId:
        return new (type, kTKGeneralPool) DLGcMgr(tool, scope, mode);
    case kVRDcDebugId:
        return new (type, kTKGeneralPool) VRDcDebug(tool, scope, mode);
    default:
        return nullptr;
    }
}

bool SYSTEMWithSystemPart(const std::function<void(VRDSystemIface* part)>& use)
{
    std::unique_ptr<TKcObject> made(
        SYSTEMToolCreateObject(nullptr, kVRDcSystemId, nullptr, kTKAllocUnmanaged));
    auto* part =
        made ? static_cast<VRDSystemIface*>(static_cast<TKcMemberIface*>(made->QueryIface(kVRDTraitSystem)))
             : nullptr;
    if (!part) return false;
    use(part);
    return true;
}

void DLGSetDialogFactory(DLGDialogFactory factory) { gFactory = factory; }

DLGcMgr::DLGcMgr(TKcTool* tool, TKcNRoot* owningScope, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(tool), owningScope, mode | kTKModeBase)
{
    classTag = "DlgM";
    TKConstructed(this, mode);
}

void* DLGcMgr::CastTo(TKClassId id)
{
    if (id == kDLGcMgrId) return static_cast<TKcObject*>(this);
    if (id == kTKIfaceAppDialogs) return static_cast<TKcMemberIface*>(&commands);
    return TKcDSet::CastTo(id);
}

uint16_t DLGcMgr::RunDialog(uint32_t dialogId, TKcObject* owner, const char* helpText, uint32_t initial,
                            uint32_t focus)
{
    UIMScDialog* dialog =
        gFactory ? gFactory(dialogId, TKGetActiveFrame(), owner, 0, kTKAllocUnmanaged) : nullptr;
    if (!dialog) TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
    if (helpText) UIMScDialogSetText(dialog, helpText);
    UIMScDialogSetContextValues(dialog, initial != kDLGKeep ? initial : dialog->context1,
                                focus != kDLGKeep ? focus : dialog->context2);
    uint32_t selfEnded = 0;
    const uint16_t code = UIMScDialogRunModal(dialog, kTKEndCodeNone, &selfEnded);
    if (!selfEnded) delete dialog;
    return code;
}

HWND DLGcMgr::Creation::ViewHandle(const TKPtrCell* cell)
{
    TKcObject* held = cell ? cell->object : nullptr;
    auto* data = TKCastTo<TKcAppViewData>(held, kTKcAppViewDataId);
    TKcWindow* view = data ? data->GetFrameWindow() : nullptr;
    return view && view->CastTo(kTKcAppViewId) ? view->nativeWindow : 0;
}

void DLGcMgr::Commands::Invoke(TKMemberCall& call)
{
    if (call.reason != kTKCallCommand || call.id != kTKCmdOpenDialog || call.count < 7)
        TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    TKcObject* dialogOwner =
        call.args[1].type == kTKValObject ? reinterpret_cast<TKcObject*>(call.args[1].payload) : nullptr;
    const uint16_t code =
        owner->RunDialog(uint32_t(call.args[0].payload), dialogOwner, nullptr, kDLGKeep, kDLGKeep);
    TKValueSet(&call.args[6], code, kTKValLong);
}

// The SYSTEM tool, its class factory and the dialog manager.
#include "shell/vrdsystemtool.h"

#include "shell/vrdviewdata.h"

#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkptrarray.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwfindup.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwinfo.h"
#include "framework/windows/tkwpanel.h"
#include "framework/windows/tkwsys.h"
#include "framework/windows/tkwview.h"

#include <cstring>
#include <memory>

namespace {

// Makes the SYSTEM tool's objects by class id and runs the application's dialogs. The dialog
// manager builds no dialog itself: it calls the two factories held here, which are shared by all
// managers and must be registered before a dialog or popup is asked for. A script's call enters at
// Commands::Invoke, which unpacks the arguments, calls the manager's method and writes the result
// into a later argument. Modal runs pass through Make, Place and Bracketed, modeless ones through
// Make and Place alone.
DLGDialogFactory gFactory = nullptr;
DLGPopupFactory gPopupFactory = nullptr;

// SYSTEMWithSystemPart gets here with a null owner, so the cast has to take null as well.
TKcNRoot* NamedOf(TKcObject* object) { return TKCastTo<TKcNRoot>(object, kTKcNRootId); }

}  // namespace

SYSTEMcTool::SYSTEMcTool(uint32_t codeModule) : TKcTool(codeModule, kTKModeBase)
{
    classTag = "STol";
    TKConstructed(this, 0);
}

// The attach object is ignored; the rest goes to the free factory, which also works without a
// tool.
TKcObject* SYSTEMcTool::CreateObject(TKClassId classId, TKcObject* owner, TKcObject*, uint16_t mode)
{
    return SYSTEMToolCreateObject(this, classId, owner, mode);
}

TKcTool* SYSTEMToolCt(uint32_t module) { return new (TKAllocType(0), kTKGeneralPool) SYSTEMcTool(module); }

TKcObject* SYSTEMToolCreateObject(TKcTool* tool, TKClassId classId, TKcObject* owner, uint16_t mode)
{
    // The mode serves twice: it gives the allocation type here and goes on to the constructor.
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
    // The unique_ptr owns the object and deletes it on return, so the function passed in must not
    // keep the part.
    std::unique_ptr<TKcObject> made(
        SYSTEMToolCreateObject(nullptr, kVRDcSystemId, nullptr, kTKAllocUnmanaged));
    // QueryIface answers an untyped pointer to the TKcMemberIface base, so it is turned back into
    // that type before the step down to VRDSystemIface.
    auto* part =
        made ? static_cast<VRDSystemIface*>(static_cast<TKcMemberIface*>(made->QueryIface(kVRDTraitSystem)))
             : nullptr;
    if (!part) return false;
    use(part);
    return true;
}

void DLGSetDialogFactory(DLGDialogFactory factory) { gFactory = factory; }
void DLGSetPopupFactory(DLGPopupFactory factory) { gPopupFactory = factory; }

DLGcMgr::DLGcMgr(TKcTool* tool, TKcNRoot* owningScope, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(tool), owningScope, mode | kTKModeBase)
{
    classTag = "DlgM";
    TKConstructed(this, mode);
}

DLGcMgr::~DLGcMgr()
{
    // ListProperty takes ownership of what it stores, so each list is deleted here; an unset slot
    // is null, which delete ignores.
    for (TKcPtrArrayBase* list : lists) delete list;
}

void* DLGcMgr::CastTo(TKClassId id)
{
    if (id == kDLGcMgrId) return static_cast<TKcObject*>(this);
    // The cast to the base matters: the caller gets a void pointer and reads it as TKcMemberIface.
    if (id == kTKIfaceAppDialogs) return static_cast<TKcMemberIface*>(&commands);
    return TKcDSet::CastTo(id);
}

namespace {

void Place(UIMScDialog* dialog, const char* text, int32_t left, int32_t top)
{
    if (text) UIMScDialogSetText(dialog, text);
    // Each coordinate stands alone: left 40 with top -1 sets x and its flag and leaves y to the
    // dialog. A position of exactly -1 therefore cannot be asked for.
    if (left != kDLGPlaceDefault) {
        dialog->x = left;
        dialog->placement |= kTKDlgXGiven;
    }
    if (top != kDLGPlaceDefault) {
        dialog->y = top;
        dialog->placement |= kTKDlgYGiven;
    }
}

UIMScDialog* Make(TKcWindow* owner, uint32_t dialogId, TKcObject* context, uintptr_t extra,
                  uint32_t* hasClass)
{
    // The report must leave by a raise, since the next line calls through the pointer.
    if (!gFactory) TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
    return gFactory(owner, dialogId, context, extra, hasClass);
}

// The dialog watch from the active view up, or null.
VRDDialogWatch* DialogWatch()
{
    TKcObject* view = TKGetActiveView();
    TKcObject* serving = nullptr;
    // A raise during the search is swallowed, so a failed search means no watch and does not stop
    // the dialog.
    if (view) TKCatch([&] { TKFindClassObjectIn(view, kVRDIfaceDialogWatch, &serving, nullptr); });
    return serving ? static_cast<VRDDialogWatch*>(serving->QueryIface(kVRDIfaceDialogWatch)) : nullptr;
}

// Runs the dialog between the watch's 1 and 0; a raise still tells it 0 and goes on.
template <typename Run>
void Bracketed(Run&& run)
{
    // The watch is looked up once, so both calls reach the same object even if the active view
    // changes meanwhile; it has to outlive the run.
    VRDDialogWatch* watch = DialogWatch();
    if (watch) watch->DialogUp(1);
    const TKCaught caught = TKCatch(run);
    if (watch) watch->DialogDown(0);
    if (caught) TKThrow(caught.code);
}

}  // namespace

void DLGcMgr::RunDialog(uint32_t dialogId, TKcWindow* owner, TKcObject* context, uintptr_t extra,
                        const char* text, int32_t left, int32_t top, uint16_t* endCode)
{
    // Leaves before the factory is needed, so the panel also shows when none is registered.
    if (dialogId == kDLGFrameOwnPanel) {
        if (TKcInfo* panel = TKAppGetQandel(TKGetApp())) TKQandelShowOrHide(panel, 1);
        return;
    }
    uint32_t hasClass = 0;
    UIMScDialog* dialog = Make(owner, dialogId, context, extra, &hasClass);
    if (!dialog) return;
    Place(dialog, text, left, top);
    uint16_t code = kTKEndCodeNone;
    Bracketed([&] {
        if (hasClass) {
            code = UIMScDialogRunUntilAccepted(dialog);
        } else {
            uint32_t selfEnded = 0;
            code = UIMScDialogRunModal(dialog, kTKEndCodeNone, &selfEnded);
            // The dialog is deleted here only if the run left selfEnded at 0; otherwise the
            // pointer is not touched again.
            if (!selfEnded) delete dialog;
        }
    });
    // Reached only after a run without a raise, because Bracketed throws again.
    if (endCode) *endCode = code;
}

uint16_t DLGcMgr::ShowDialog(uint32_t dialogId, TKcWindow* owner, TKcObject* context, uintptr_t extra)
{
    // Set beforehand because RunDialog leaves it alone for the frame's own panel and when no
    // dialog was made.
    uint16_t code = kTKEndCodeNone;
    RunDialog(dialogId, owner, context, extra, nullptr, kDLGPlaceDefault, kDLGPlaceDefault, &code);
    return code;
}

UIMScDialog* DLGcMgr::LaunchModeless(uint32_t dialogId, TKcWindow* owner, TKcObject* context,
                                     const char* text, int32_t left, int32_t top)
{
    uint32_t hasClass = 0;
    UIMScDialog* dialog = Make(owner, dialogId, context, 0, &hasClass);
    if (!dialog) return nullptr;
    // Text and place are set before the dialog is shown, so it comes up with them.
    Place(dialog, text, left, top);
    dialog->iface.ShowHost(1);
    return dialog;
}

void DLGcMgr::ShowPopupPanel(uint32_t dialogId, TKcWindow* owner, TKcObject* context, const int32_t rect[4],
                             uint32_t value, TKPopupOwnerLink* host)
{
    if (!gPopupFactory) TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
    if (!owner) owner = TKGetFocus();
    if (!context) context = TKGetActiveView();
    if (UIMScPopup* popup = gPopupFactory(owner, dialogId, context, rect, value, host))
        popup->ShowOrDelete(1);
}

HWND DLGcMgr::Creation::ViewHandle(const TKPtrCell* cell)
{
    TKcObject* held = cell ? cell->object : nullptr;
    auto* data = TKCastTo<TKcAppViewData>(held, kTKcAppViewDataId);
    // An object that is not view data, or a frame window that is not an application view, gives 0;
    // the CastTo is only a test of class.
    TKcWindow* view = data ? data->GetFrameWindow() : nullptr;
    return view && view->CastTo(kTKcAppViewId) ? view->nativeWindow : 0;
}

namespace {

// An argument that names an object, else null.
TKcObject* ObjectArg(const TKMemberCall& call, uint32_t index)
{
    // An index past the end reads as null, so Invoke can ask for trailing arguments without
    // checking the count.
    if (index >= call.count) return nullptr;
    const TKValue& v = call.args[index];
    return v.type == kTKValObject || v.type == kTKValIdentity ? reinterpret_cast<TKcObject*>(v.payload)
                                                              : nullptr;
}

// The owner window: a window object, or a window's system handle as a number.
TKcWindow* OwnerArg(const TKMemberCall& call, uint32_t index)
{
    if (TKcObject* object = ObjectArg(call, index)) return TKCastTo<TKcWindow>(object, kTKcWindowId);
    if (index >= call.count || !call.args[index].payload) return nullptr;
    // Only the low 32 bits are used, which is enough for a window handle on Windows.
    return TKWindowFromHandle(HWND(uintptr_t(uint32_t(call.args[index].payload))));
}

int32_t LongArg(const TKMemberCall& call, uint32_t index, int32_t absent)
{
    // A given 0 differs from a missing argument: left 0 places a dialog at 0, a missing left
    // yields kDLGPlaceDefault.
    if (index >= call.count || (call.args[index].flags & (kTKValMissing | kTKValEmpty))) return absent;
    return TKValueLong(&call.args[index]);
}

const char* TextArg(const TKMemberCall& call, uint32_t index)
{
    if (index >= call.count || call.args[index].type != kTKValText) return nullptr;
    return TKValueText(&call.args[index]);
}

// A list property: read as the list kept, not owned by the value (empty without one); set by
// taking the value's own list. A list the value does not own stays its owner's: refused.
void ListProperty(TKcPtrArrayBase*& held, TKMemberCall& call)
{
    TKValue* value = call.value;
    if (call.reason == kTKCallGet) {
        TKValueClear(value);
        if (!held) return;
        TKValueSet(value, reinterpret_cast<uintptr_t>(held), kTKValCollection);
        // Without the owned flag, clearing the value leaves the manager's list alive.
        value->flags &= uint8_t(~(kTKValOwned | kTKValEmpty));
        return;
    }
    auto* list = reinterpret_cast<TKcPtrArrayBase*>(value->payload);
    const bool empty = (value->flags & kTKValEmpty) || !list;
    // Setting the list already held must stop here, or the delete below would free the very list
    // being stored.
    if (list == held && !empty) return;
    // Checked before the delete, so a refused set keeps the old list.
    if (!empty && (value->type != kTKValCollection || !(value->flags & kTKValOwned)))
        TKReportError(kTKErrBadArgument, nullptr, nullptr, nullptr, 0, 0);
    delete held;
    held = empty ? nullptr : list;
    // Ownership has moved to the manager; were the flag left, both would delete the list.
    value->flags &= uint8_t(~kTKValOwned);
}

}  // namespace

void DLGcMgr::Commands::Invoke(TKMemberCall& call)
{
    if (call.id == kTKPropDialogList || call.id == kTKPropDialogList2) {
        // The id's distance from the first property is the slot, so the two ids must be
        // consecutive.
        if (call.reason != kTKCallCommand) ListProperty(owner->lists[call.id - kTKPropDialogList], call);
        return;
    }
    // A menu asking whether the command is available is answered by the dispatch: it is.
    if (call.reason != kTKCallCommand) return;
    if (call.count < 1) TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    // Only the low 16 bits name the dialog: 0x12B00 becomes 0x2B00, which is 11008, the frame's
    // own panel.
    const uint32_t dialogId = uint32_t(LongArg(call, 0, 0)) & 0xFFFF;
    switch (call.id) {
    case kTKCmdShowDialog: {
        const uint16_t code = owner->ShowDialog(dialogId, OwnerArg(call, 1), ObjectArg(call, 2),
                                                uintptr_t(uint32_t(LongArg(call, 4, 0))));
        if (call.count >= 4) {
            // The code goes into the fourth argument, before the extra value in the fifth. The
            // signed cast turns 65535 back into -1.
            TKValueClear(&call.args[3]);
            TKValueSet(&call.args[3], int16_t(code), kTKValShort);
        }
        return;
    }
    case kTKCmdLaunchModeless: {
        UIMScDialog* dialog =
            owner->LaunchModeless(dialogId, OwnerArg(call, 1), ObjectArg(call, 2), TextArg(call, 3),
                                  LongArg(call, 4, kDLGPlaceDefault), LongArg(call, 5, kDLGPlaceDefault));
        if (call.count >= 7) {
            TKValueClear(&call.args[6]);
            // Stored as a TKcObject pointer because ObjectArg reads it back as one, for instance
            // when the script closes the dialog.
            TKValueSet(&call.args[6], reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(dialog)),
                       kTKValObject);
        }
        return;
    }
    case kTKCmdCloseModeless:
        if (auto* dialog = TKCastTo<UIMScDialog>(ObjectArg(call, 0), kUIMScDialogId)) dialog->EndDialog(0);
        return;
    case kTKCmdShowPopupPanel: {
        int32_t rect[4] = {};
        // Copies 16 bytes, so the record must hold four 32-bit numbers; without a record the
        // rectangle stays all zero.
        if (call.count > 3 && call.args[3].type == kTKValRecord && call.args[3].payload)
            std::memcpy(rect, reinterpret_cast<const void*>(call.args[3].payload), sizeof rect);
        TKcObject* host = ObjectArg(call, 5);
        owner->ShowPopupPanel(
            dialogId, OwnerArg(call, 1), ObjectArg(call, 2), rect, uint32_t(LongArg(call, 4, 0)),
            host ? static_cast<TKPopupOwnerLink*>(host->QueryIface(kTKIfacePopupHost)) : nullptr);
        if (call.count >= 7) {
            TKValueClear(&call.args[6]);
            TKValueSet(&call.args[6], 1, kTKValBool);
        }
        return;
    }
    default:
        TKReportError(kTKErrBadCommand, nullptr, nullptr, nullptr, 0, 0);
    }
}

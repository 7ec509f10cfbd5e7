// The script module of a document: its standard handles, its place among the tool's modules,
// the document's script interface and the runtime it attaches to.
#include "script/idemodule.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwfocus.h"
#include "framework/windows/tkwindow.h"
#include "framework/windows/tkwtop.h"
#include "framework/windows/tkwview.h"
#include "script/idecallback.h"
#include "script/idedebuglink.h"
#include "script/idepersist.h"
#include "script/scerror.h"
#include "script/sctask.h"
#include "script/scuserfn.h"
#include "script/wkvitool.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddocfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr size_t kIDENameBytes = 1153;
constexpr size_t kIDEHandlerNameBytes = 2048;  // a queued binding's handler name and its end
constexpr uint32_t kShowMode = 2;  // the runtime's default run that shows an object's script
constexpr TKCodePage kNameCodePage = 1;  // the names scripts are shown

TKcScriptHolder* HolderOf(TKcObject* object)
{
    return object ? static_cast<TKcScriptHolder*>(object->CastTo(kCETraitScriptHolder)) : nullptr;
}

VHandle* Find(const IDEcMViewDSet* module, TKcObject* object)
{
    for (VHandle* handle : module->handles.Handles())
        if (!(handle->kinds & (kVHModule | kVHApplication)) && handle->target.object == object) return handle;
    return nullptr;
}

// The handle the module already has for the object, or null.
VHandle* Known(IDEcMViewDSet* module, TKcObject* object)
{
    if (!object) return nullptr;
    if (object == TKGetApp()) return module->applicationHandle;
    if (object == VHGetTarget(module->moduleHandle)) return module->moduleHandle;
    return Find(module, object);
}

// The handler of an event: its member's name, a command's among them; "" for an event without.
std::string HandlerName(uint32_t id)
{
    char text[kIDEHandlerNameBytes] = {};
    IDEEventIdText(id, text, sizeof text);
    if (!std::isdigit(static_cast<unsigned char>(text[0]))) return text;
    const char* command = nullptr;
    TKQuietSection quiet;
    (void)TKCatch([&] { command = TKCommandName(id); });
    return command ? command : "";
}

// The runtime, once the tool has opened it; changes of the objects reach no other.
SERuntime* RuntimeOf(const IDEcMViewDSet* module) { return module->tool ? module->tool->runtime : nullptr; }

void ReportRefusal() { TKReportError(kSCWarnRuntimeRefused, nullptr, nullptr, nullptr, 0, kTKReportReturn); }

// A new handle is shown to an open runtime; a runtime that opens later walks the handles.
void Announce(IDEcMViewDSet* module, VHandle* handle)
{
    if (SERuntime* runtime = RuntimeOf(module))
        if (runtime->AddObject(IDEModuleWord(module), handle->serial)) ReportRefusal();
}

// The document's link part, or null.
TKcLinkIface* DocumentLinks(IDEcMViewDSet* module)
{
    TKcObject* document = VHGetTarget(module->documentHandle);
    return document ? static_cast<TKcLinkIface*>(document->CastTo(kTKTraitLinkIface)) : nullptr;
}

// The editor shows the document's new name.
void Renamed(IDEcMViewDSet* module)
{
    SERuntime* runtime = RuntimeOf(module);
    if (!runtime) return;
    VRDFileName* name = VRDDocGetFileName(VHGetTarget(module->documentHandle));
    runtime->SetTitle(IDEModuleWord(module), name ? name->GetPath() : "");
    if (runtime->RefreshObject(IDEModuleWord(module), module->documentHandle->serial, 0)) ReportRefusal();
}

// Steps 1 to 3 of a removal: the handle is marked as going, and the runtime, when open, shows
// the module's scripts in its place and forgets it unless it is hidden; true when it refused.
bool Withdraw(IDEcMViewDSet* module, VHandle* handle)
{
    // Set first: what the runtime asks back meanwhile no longer finds the handle.
    handle->kinds |= kVHRemoving;
    SERuntime* runtime = RuntimeOf(module);
    if (!runtime) return false;
    const uintptr_t word = IDEModuleWord(module);
    if (runtime->CurrentObject(word) == handle->serial)
        runtime->SetCurrentObject(word, module->moduleHandle->serial);
    return !(handle->kinds & kVHHidden) && runtime->RemoveObject(word, handle->serial);
}

// The document's notices the module hears once the runtime is attached.
constexpr uint32_t kDocumentNotices[] = {kVRDNoticeClosing, kVRDNoticeSealed, kTKNoticeHostHide};
constexpr uint32_t kEditorShowsModule = 0xFF;  // the runtime's state: the editor shows the module
constexpr uint32_t kEditorActive = 1;  // and it is active
constexpr uint32_t kRunHeld = 2;  // run states of a run held
constexpr uint32_t kRunHeldToo = 3;

void HearDocument(IDEcMViewDSet* module, bool on)
{
    if (module->hearsDocument == on) return;
    module->hearsDocument = on;
    TKcLinkIface* links = DocumentLinks(module);
    if (!links) return;
    for (uint32_t code : kDocumentNotices) {
        if (on)
            links->AddLink(&module->listener, code, 0);
        else
            links->RemoveLinksTo(&module->listener, code, 0);
    }
}

// The document is being closed: a run of the module is ended and its task stopped.
void Closing(IDEcMViewDSet* module)
{
    SERuntime* runtime = RuntimeOf(module);
    const uintptr_t word = IDEModuleWord(module);
    if (!runtime || !runtime->RunningTest(word)) return;
    if (const uint32_t state = runtime->RunState(word); state == kRunHeld || state == kRunHeldToo)
        runtime->EndRun(word);
    if (void* task = runtime->CurrentTask()) {
        TKTaskSetPriority(static_cast<TKcTask*>(task), 0);
        module->tool->stopFlag = 1;
    }
}

// The editor shows the module anew when its state has one of the bits (and, for the seal, no
// procedure calls are queued).
void UpdateEditor(IDEcMViewDSet* module, uint32_t bits)
{
    SERuntime* runtime = RuntimeOf(module);
    const uintptr_t word = IDEModuleWord(module);
    if (runtime && (runtime->State(word) & bits)) runtime->Update(word);
}

TKcFrameMgr* FrameManager()
{
    TKcAppl* app = TKGetApp();
    return app ? app->frameMgr : nullptr;
}

void HearChanged(IDEcMViewDSet* module, bool on)
{
    if (module->hearsChanged == on) return;
    module->hearsChanged = on;
    if (on)
        TKAppListen(&module->listener, TKNoticeChanged);
    else
        TKAppUnlisten(&module->listener, TKNoticeChanged);
}

// The undo record of a handle that the module's undoable delete took out of its list.
struct RequeueRecord {
    IDEcMViewDSet* module;
    VHandle* handle;
};

// IDEUndoRequeueHandle: the handle waits for the undo's end to join the list of a module that
// the tool still keeps.
void RequeueHandle(void* payload)
{
    auto* record = static_cast<RequeueRecord*>(payload);
    if (!IDEModuleIsLive(WKVITool(), record->module)) return;
    HearChanged(record->module, true);
    record->module->pendingHandles.push_back(record->handle);
}

// A handle leaves the list undoably: an undo record brings it back, and the log keeps it meanwhile.
void PutAside(IDEcMViewDSet* module, VHandle* handle)
{
    VHUnlink(handle);
    handle->kinds |= kVHRemoving;  // a stale serial meanwhile finds a handle going
    auto* record =
        static_cast<RequeueRecord*>(TKUndoAlloc(RequeueHandle, nullptr, sizeof(RequeueRecord), true));
    *record = {module, handle};
    TKUndoCommit();
    handle->UndoableDelete();
}

// The object of a handle is deleted: its handle goes too, undoably along with an undoable delete.
void Deleted(IDEcMViewDSet* module, TKcSafeObj* object, bool undoable)
{
    VHandle* handle = Find(module, object);
    if (!handle || handle == module->documentHandle || handle == module->moduleHandle) return;
    if (!undoable || TKUndoIsSuspended()) {
        IDERemoveHandle(module, handle);
        return;
    }
    const bool refused = Withdraw(module, handle);
    PutAside(module, handle);
    if (refused) ReportRefusal();
}

// The undo record of a handle made as the document's read ended: the undo of the read removes it.
struct MadeRecord {
    IDEcMViewDSet* module;
    uint32_t serial;
};

void RemoveMade(void* payload)
{
    auto* record = static_cast<MadeRecord*>(payload);
    if (IDEModuleIsLive(WKVITool(), record->module))
        IDERemoveHandle(record->module, record->module->handles.Find(record->serial));
}

// An object whose scripts were read with the document: its handle, new ones shown to an editor
// showing the module and going again with the read's undo, and its events linked.
void Loaded(IDEcMViewDSet* module, TKcObject* object)
{
    const bool known = Known(module, object) != nullptr;
    VHandle* handle = IDEHandleFor(module, object);
    if (!handle) return;
    if (!known) {
        SERuntime* runtime = RuntimeOf(module);
        if (runtime && (runtime->State(IDEModuleWord(module)) & kEditorShowsModule)) Announce(module, handle);
        if (!TKUndoIsSuspended()) {
            auto* record =
                static_cast<MadeRecord*>(TKUndoAlloc(RemoveMade, nullptr, sizeof(MadeRecord), true));
            *record = {module, handle->serial};
            TKUndoCommit();
        }
    }
    module->RegisterScripts(object);
}

// The undo has ended: the handles it put back are in the list again, in the order they had (the
// undo restores the newest first), and shown to the runtime; a module deleted undoably is open
// again, after a roll-back as after the user's undo, so that its scripts run again.
void Requeued(IDEcMViewDSet* module)
{
    HearChanged(module, false);
    std::vector<VHandle*> back;
    back.swap(module->pendingHandles);
    for (auto it = back.rbegin(); it != back.rend(); ++it) {
        VHandle* handle = *it;
        if (!handle->target.object && !(handle->kinds & kVHApplication)) continue;
        handle->kinds &= ~kVHRemoving;
        if (handle->owner != &module->handles) VHAppend(handle, &module->handles);
        Announce(module, handle);
    }
    if (!module->closing) return;
    module->closing = 0;
    if (module->runtimeAttached) HearDocument(module, true);
    if (SERuntime* runtime = RuntimeOf(module)) runtime->SetClosed(IDEModuleWord(module), 0);
    IDEGlobalSubsInstall(module);
}

}  // namespace

IDEcScriptOwner::IDEcScriptOwner(IDEcMViewDSet* module, uint16_t mode) : TKcNRoot(module)
{
    TKConstructed(this, mode);
}

void IDEcScriptOwner::Save(TKArchiveRecord* record) { holder.Save(record); }

void IDEcScriptOwner::Load(TKArchiveRecord* record) { holder.Load(record); }

void* IDEcScriptOwner::CastTo(TKClassId id)
{
    if (id == kCETraitScriptHolder) return &holder;
    return TKcNRoot::CastTo(id);
}

void IDEcScriptOwner::LastRelease(uint16_t mode)
{
    static_cast<IDEcMViewDSet*>(owner)->DeleteChild(this, mode);
}

IDEcMViewDSet::IDEcMViewDSet(WKVIcTool* owningTool, TKcNRoot* owner, uint16_t mode)
    : TKcDSet(reinterpret_cast<uintptr_t>(owningTool), owner, kTKModeBase), tool(owningTool)
{
    TKScriptClassIdRecord first{};
    TKScriptClassIdFirst(&first);
    // The module's own scripts are held by a script owner that its handle keeps.
    auto* scriptOwner = new (kTKAllocTracked, kTKGeneralPool) IDEcScriptOwner(this, 0);
    moduleHandle = new (kTKAllocTracked, kTKGeneralPool) VHandle(scriptOwner, kVHModule, first, &handles, 0);
    applicationHandle =
        new (kTKAllocTracked, kTKGeneralPool) VHandle(TKGetApp(), kVHApplication, &handles, 0);
    applicationHandle->references = 1;
    TKcNRoot* document = ownerContext ? ownerContext : owner;
    documentHandle = new (kTKAllocTracked, kTKGeneralPool) VHandle(document, kVHDocument, &handles, 0);
    documentHandle->references = 1;
    if (tool) tool->modules.push_back(this);
    TKConstructed(this, mode);
}

IDEcMViewDSet::~IDEcMViewDSet()
{
    closing = 1;
    // The runtime takes no message through a module that is gone.
    if (TKcAppl* app = TKGetApp(); app && app->preTranslateArgument == reinterpret_cast<uintptr_t>(&hook))
        TKClearMessageHook(app);
    if (tool) std::erase(tool->modules, this);
    if (tool && tool->runningModule == this) tool->runningModule = nullptr;
    SCForgetUserFunctions(tool, this);
    IDEHearBreak(this, false);
    IDEHearDialogs(this, false);
    HearChanged(this, false);
    if (TKcFrameMgr* frames = FrameManager(); frames && runtimeAttached)
        frames->RemoveLinksTo(&listener, kTKEventActivated, 0);
    HearDocument(this, false);
    IDEDebugLinkModuleGoes(this);
    if (SERuntime* runtime = RuntimeOf(this)) runtime->ForgetModule(IDEModuleWord(this));
    for (TKPtrCell& cell : pending) TKPtrHolderDtor(&cell, 0);
    delete remembered;
    IDEGlobalSubsRemove(this, nullptr, 0);
}

void* IDEcMViewDSet::CastTo(TKClassId id)
{
    if (id == kIDEcMViewDSetId) return this;
    if (id == kTKIfaceDocScripts) return static_cast<TKcDocScripts*>(this);
    return TKcDSet::CastTo(id);
}

TKClassId IDEcMViewDSet::GetClassId() { return kIDEcMViewDSetId; }

void IDEcMViewDSet::UndoableDelete()
{
    HearChanged(this, true);
    closing = 1;
    SERuntime* runtime = RuntimeOf(this);
    const uintptr_t word = IDEModuleWord(this);
    if (runtime) runtime->ModuleDeleted(word);
    IDEHearBreak(this, false);
    // The editor has closed on the module; it is told of the dialogs again as it opens. The
    // document is heard again once the module is back.
    IDEHearDialogs(this, false);
    HearDocument(this, false);
    if (runtime) runtime->SetClosed(word, 1);
    IDEDebugLinkModuleDeleted(this);
    IDEGlobalSubsRemove(this, nullptr, kTKUndoMode);  // the records stay for the undo
    // Without a log recording, a handle could not come back: the handles stay.
    if (!TKUndoIsSuspended()) {
        const std::vector<VHandle*> all = handles.Handles();
        for (VHandle* handle : all) {
            if (handle != moduleHandle) PutAside(this, handle);
        }
    }
    TKcDSet::UndoableDelete();
}

void IDEcMViewDSet::FireEvent(TKcObject* object, uint32_t id, uintptr_t argument)
{
    VHandle* handle = IDEHandleFor(this, object);
    // The sender's word goes to the task; it is never taken for an argument block.
    SCEventArgs args;
    args.word = uint32_t(argument);
    WKVIFireEvent(tool, this, handle, id, &args, kSCFireEvent);
}

void IDEcMViewDSet::DropScripts(TKcObject* object, uint16_t)
{
    if (VHandle* handle = Find(this, object)) IDERemoveHandle(this, handle);
}

void IDEcMViewDSet::RegisterScripts(TKcObject* object)
{
    TKcScriptHolder* holder = HolderOf(object);
    if (!holder || !holder->events) return;
    VHandle* handle = IDEHandleFor(this, object);
    // Each event it lists runs the module's Sub of the event's name.
    std::vector<uint32_t> ids;
    for (TKListLink* link = holder->events->First(); link && link->object; link = link->next)
        ids.push_back(static_cast<TKcScriptEvent*>(TKNodeOfLink(link))->id);
    for (uint32_t id : ids) {
        const std::string name = HandlerName(id);
        if (name.empty())
            VHSetEventLink(handle, id, true);  // an event without a name has no handler to bind
        else
            IDEBindEventHandler(this, object, id, name.c_str());
    }
}

void IDEcMViewDSet::QueueScripts(TKcObject* object)
{
    auto* safe = TKCastTo<TKcSafeObj>(object, kTKcSafeObjId);
    if (!safe) return;
    TKcObject* document = ownerContext ? ownerContext : owner;
    auto* link = document ? static_cast<TKcLinkIface*>(document->CastTo(kTKTraitLinkIface)) : nullptr;
    if (!link) return;
    if (pending.empty()) link->AddLink(&listener, kVRDNoticeDocMergeLoaded, 0);
    TKPtrCellInit(&pending.emplace_back());
    TKPtrAssign(&pending.back(), safe);
}

uint32_t IDEcMViewDSet::Listener::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    if (code == kTKNoticeUserBreak && module->tool) module->tool->stopFlag = 1;
    // The runtime holding the frame itself keeps its own modal state.
    const bool modalOff = code == kTKNoticeHostsDisable || code == kTKNoticeNotReady;
    const bool modalOn = code == kTKNoticeHostsEnable || code == kTKNoticeReady;
    if ((modalOff || modalOn) && !IDEEditorFrameTaken())
        if (SERuntime* runtime = RuntimeOf(module)) runtime->Modal(modalOn ? 1 : 0);
    if (code == TKNoticeRenamed) Renamed(module);
    if (code == kVRDNoticeClosing) Closing(module);
    if (code == kVRDNoticeSealed && data == 1 && !(module->tool && module->tool->queueCalls))
        UpdateEditor(module, kEditorShowsModule);
    if (code == kTKNoticeHostHide) UpdateEditor(module, kEditorActive);
    if (code == kIDENoticeRunEnded && !TKUndoIsSuspended()) {
        TKcObject* view = TKGetActiveView();
        IDESetCurrentObject(module, view ? view->GetNamedObject() : nullptr);
        return 0;
    }
    if (code == TKNoticeChanged && module->hearsChanged) Requeued(module);
    if (code == kTKEventActivated && !TKUndoIsSuspended()) {
        auto* object = reinterpret_cast<TKcObject*>(data);
        IDESetCurrentObject(module, object ? object->GetNamedObject() : nullptr);
        return 0;
    }
    // Told through a handle's cell: the handle's object is being deleted.
    if ((code == TKNoticeDeleted || code == TKNoticeDeletedUndoable) && !source) {
        Deleted(module, reinterpret_cast<TKcSafeObj*>(data), code == TKNoticeDeletedUndoable);
        return 0;
    }
    if (code != kVRDNoticeDocMergeLoaded) return 0;
    source->RemoveLinksTo(this, kVRDNoticeDocMergeLoaded, 0);
    std::list<TKPtrCell> loaded;
    loaded.splice(loaded.end(), module->pending);
    for (TKPtrCell& cell : loaded) {
        if (cell.object) Loaded(module, static_cast<TKcObject*>(cell.object));
        TKPtrHolderDtor(&cell, 0);
    }
    return 0;
}

void IDEcMViewDSet::HandleRing::HandleEvent(VHandle* handle, uint32_t eventId, uintptr_t data)
{
    SCEventArgs args;
    args.word = uint32_t(data);
    WKVIFireEvent(module->tool, module, handle, eventId, &args, kSCFireEvent);
}

uintptr_t IDEModuleWord(const IDEcMViewDSet* module) { return module->moduleHandle->serial; }

void IDEAttachRuntime(IDEcMViewDSet* module)
{
    if (!module->tool) return;
    module->tool->OpenRuntime();
    if (!module->runtimeAttached) {
        module->runtimeAttached = true;
        // The editor follows the object the user activates, and the document's closing and seal.
        if (TKcFrameMgr* frames = FrameManager()) frames->AddLink(&module->listener, kTKEventActivated, 0);
        HearDocument(module, true);
    }
    std::vector<IDEcMViewDSet::QueuedBinding> queued;
    queued.swap(module->queuedBindings);
    for (const IDEcMViewDSet::QueuedBinding& binding : queued)
        if (module->handles.Find(binding.handle))
            module->tool->runtime->BindHandler(IDEModuleWord(module), binding.handle, binding.eventId,
                                               binding.name.c_str());
    // A module loaded with the debugger's data has the debugger open on it.
    if (gIDEDebuggerWanted) IDEOpenDebuggerLink(module);
}

VHandle* IDEHandleFor(IDEcMViewDSet* module, TKcObject* object)
{
    if (!object) return nullptr;
    if (VHandle* found = Known(module, object)) return found;
    auto* handle = new (kTKAllocTracked, kTKGeneralPool) VHandle(object, 0, &module->handles, 0);
    // The module hears when the object is deleted, so that its handle goes with it.
    TKPtrSetTarget(&handle->target, &module->listener);
    return handle;
}

void IDERemoveHandle(IDEcMViewDSet* module, VHandle* handle)
{
    if (!handle || handle->owner != &module->handles || (handle->kinds & kVHRemoving)) return;
    if (handle == module->moduleHandle || handle == module->applicationHandle ||
        handle == module->documentHandle)
        return;
    const bool refused = Withdraw(module, handle);
    delete handle;
    if (refused) ReportRefusal();
}

void IDEForgetObject(IDEcMViewDSet* module, TKcObject* object, bool undoable)
{
    VHandle* handle = object ? Find(module, object) : nullptr;
    if (!handle || handle == module->documentHandle) return;
    if (!undoable) {
        IDERemoveHandle(module, handle);
        return;
    }
    // Only the last forgotten handle can come back.
    delete std::exchange(module->remembered, nullptr);
    const bool refused = Withdraw(module, handle);
    VHUnlink(handle);
    module->remembered = handle;
    if (refused) ReportRefusal();
}

void IDERestoreObject(IDEcMViewDSet* module, TKcObject* object)
{
    VHandle* handle = module->remembered;
    if (!handle || !object || VHGetTarget(handle) != object) return;
    module->remembered = nullptr;
    if (VHandle* other = Find(module, object)) IDERemoveHandle(module, other);
    handle->kinds &= ~kVHRemoving;
    VHAppend(handle, &module->handles);
    Announce(module, handle);
}

VHandle* IDEMarkHandle(IDEcMViewDSet* module, TKcObject* object, uint32_t bits)
{
    VHandle* handle = Known(module, object);
    if (!handle) {
        handle = IDEHandleFor(module, object);
        if (!handle) return nullptr;
        Announce(module, handle);
    }
    for (VHandle* other : module->handles.Handles()) other->kinds &= ~bits;
    handle->kinds |= bits;
    return handle;
}

VHandle* IDENewNamedObject(IDEcMViewDSet* module, const char* name)
{
    TKScriptClassIdRecord first{};
    TKScriptClassIdFirst(&first);
    auto* scriptOwner = new (kTKAllocTracked, kTKGeneralPool) IDEcScriptOwner(module, 0);
    auto* handle =
        new (kTKAllocTracked, kTKGeneralPool) VHandle(scriptOwner, kVHNamed, first, &module->handles, 0);
    char* out = handle->ownName;
    const TKCopyTruncatedRecord copy{name ? name : "", -1, &out, uint32_t(sizeof handle->ownName), 0,
                                     kNameCodePage};
    TKStrCopyTruncated(&copy);
    Announce(module, handle);
    return handle;
}

bool IDEDeleteNamedObject(IDEcMViewDSet* module, const char* name)
{
    VHandle* handle = name ? IDEHandleByName(module, name, kVHNamed) : nullptr;
    if (!handle) return false;
    handle->kinds |= kVHRemoving;
    uint16_t refused = 0;
    if (SERuntime* runtime = RuntimeOf(module)) {
        const uintptr_t word = IDEModuleWord(module);
        // The editor is left showing nothing rather than an object that is gone.
        refused = runtime->CurrentObject(word) == handle->serial
                      ? runtime->SetCurrentObject(word, 0)
                      : runtime->RemoveObject(word, handle->serial);
    }
    delete handle;
    if (refused) ReportRefusal();
    return true;
}

bool IDEBindEventHandler(IDEcMViewDSet* module, TKcObject* object, uint32_t eventId, const char* name)
{
    if (!name || std::strlen(name) >= kIDEHandlerNameBytes) return false;
    VHandle* handle = IDEHandleFor(module, object);
    if (!handle) return false;
    VHSetEventLink(handle, eventId, true);
    if (SERuntime* runtime = RuntimeOf(module))
        return runtime->BindHandler(IDEModuleWord(module), handle->serial, eventId, name) == 0;
    module->queuedBindings.push_back({handle->serial, eventId, name});
    return true;
}

TKcWindow* IDEActiveFrameChild()
{
    TKcWindow* focus = TKGetFocus();
    TKcWindow* frame = focus ? TKGetTopLevelOf(focus) : nullptr;
    if (!frame) frame = TKGetActiveFrame();
    return frame ? TKFrameGetActiveChild(frame) : nullptr;
}

void IDEHearBreak(IDEcMViewDSet* module, bool on)
{
    if (module->hearsBreak == on) return;
    module->hearsBreak = on;
    if (on)
        TKAppListen(&module->listener, kTKNoticeUserBreak);
    else
        TKAppUnlisten(&module->listener, kTKNoticeUserBreak);
}

HWND IDEParentWindow()
{
    TKcWindow* child = IDEActiveFrameChild();
    return child ? child->nativeWindow : 0;
}

void IDEHearDialogs(IDEcMViewDSet* module, bool on)
{
    if (module->hearsDialogs == on) return;
    module->hearsDialogs = on;
    for (uint32_t code : {kTKNoticeHostsDisable, kTKNoticeHostsEnable, kTKNoticeNotReady, kTKNoticeReady,
                          kIDENoticeRunEnded}) {
        if (on)
            TKAppListen(&module->listener, code);
        else
            TKAppUnlisten(&module->listener, code);
    }
    if (TKcLinkIface* links = DocumentLinks(module)) {
        if (on)
            links->AddLink(&module->listener, TKNoticeRenamed, 0);
        else
            links->RemoveLinksTo(&module->listener, TKNoticeRenamed, 0);
    }
}

void IDEShowObject(IDEcMViewDSet* module, TKcObject* object)
{
    VHandle* handle = Known(module, object);
    if (!handle || !module->tool) return;
    IDEAttachRuntime(module);
    module->tool->runtime->RunDefault(IDEModuleWord(module), handle->serial, kShowMode);
}

VHandle* IDEHandleByName(IDEcMViewDSet* module, const char* name, uint32_t mask)
{
    char buffer[kIDENameBytes];
    for (VHandle* handle : module->handles.Handles()) {
        if (mask && !(handle->kinds & mask)) continue;
        int sign = 1;
        TKStrCompareByChar(VHGetName(handle, buffer, sizeof buffer), -1, name, -1, &sign, 1, kNameCodePage);
        if (sign == 0) return handle;
    }
    return nullptr;
}

VHandle* IDEHandleOfKind(IDEcMViewDSet* module, uint32_t bits)
{
    for (VHandle* handle : module->handles.Handles())
        if (handle->kinds & bits) return handle;
    return nullptr;
}

bool IDERunHandle(IDEcMViewDSet* module, VHandle* handle)
{
    if (!module->tool) return false;
    WKVIRunProcedure(module->tool, module, handle, nullptr, 0, kSCRunDefault);
    return true;
}

bool IDERunNamed(IDEcMViewDSet* module, const char* procedure, const char* name)
{
    VHandle* handle = IDEHandleByName(module, name, kVHNamed);
    if (!handle || !module->tool) return false;
    WKVIRunProcedure(module->tool, module, handle, procedure, 0, kSCRunByName);
    return true;
}

bool IDEModuleIsLive(const WKVIcTool* tool, const IDEcMViewDSet* module)
{
    return tool && std::find(tool->modules.begin(), tool->modules.end(), module) != tool->modules.end();
}

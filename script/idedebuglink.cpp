// The debugger link of a module: what it hears of the module's document and of the application,
// handed on to the debugger, and its opening, undoable delete and end with the module.
#include "script/idedebuglink.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tknotice.h"
#include "script/idecallback.h"
#include "script/idemodule.h"
#include "script/idepersist.h"
#include "script/wkvitool.h"

#include <list>
#include <utility>

namespace {

// The document's notices the link hears from its making.
constexpr uint32_t kDocumentNotices[] = {kVRDNoticeSaveBegins, kTKNoticeHostHide, kVRDNoticeSealed};
// The application's modal notices: the frames taken and given back.
constexpr uint32_t kModalOff[] = {kTKNoticeHostsDisable, kTKNoticeNotReady};
constexpr uint32_t kModalOn[] = {kTKNoticeHostsEnable, kTKNoticeReady};
constexpr uint32_t kStateNone = 0;
constexpr uint32_t kStateAtBreak = 2;

// Null when there is no module, no document behind the handle, or a document without the link
// trait; callers then skip the document's notices.
TKcLinkIface* DocumentLinks(const IDEcMViewDSet* module)
{
    TKcObject* document = module ? VHGetTarget(module->documentHandle) : nullptr;
    return document ? static_cast<TKcLinkIface*>(document->CastTo(kTKTraitLinkIface)) : nullptr;
}

bool Among(uint32_t code, const uint32_t (&codes)[2]) { return code == codes[0] || code == codes[1]; }

// The flag mirrors the registration, so repeated calls with the same value neither add the
// listener twice nor remove it when it is not there.
void HearChanged(IDEcDebugLink* link, bool on)
{
    if (link->hearsChanged == on) return;
    link->hearsChanged = on;
    if (on)
        TKAppListen(&link->listener, TKNoticeChanged);
    else
        TKAppUnlisten(&link->listener, TKNoticeChanged);
}

void Notice(IDEcDebugLink* link, SEDebugger* debugger, TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    // The module is used without a test here because OnNotice, the only caller, has already found
    // a module, a tool and a debugger.
    IDEcMViewDSet* module = link->module;
    const uintptr_t word = IDEModuleWord(module);
    IDEDebugRecords& records = module->debugRecords;
    // The source is compared as well as the code, so only a rename sent by this module's own
    // document counts.
    if (code == TKNoticeRenamed && source && source == DocumentLinks(module))
        debugger->ModuleNameChanged(word);
    if (code == kVRDNoticeSealed && data == 1) {
        debugger->SetOpen(word, 1);
        debugger->Enable(word, 1);
        debugger->Refresh(word);
    }
    if (code == kVRDNoticeSaveBegins) debugger->DocumentNotice(word, 0);
    if (code == kTKNoticeHostHide) {
        // At a break the debugger is only refreshed. In any other state each recorded break is
        // resumed, and since EndWait erases from the same list during a resume, looping over the
        // list itself could leave the iterator invalid.
        if (debugger->State(word) == kStateAtBreak) {
            debugger->Refresh(word);
        } else {
            const std::list<uint32_t> breaks = records.breaks;  // a resume may end a break
            for (uint32_t id : breaks) debugger->Resume(word, id);
        }
    }
    // The frames' modal states, unless the debugger or the runtime holds them itself.
    const bool off = Among(code, kModalOff), on = Among(code, kModalOn);
    // kTKNoticeHostsDisable, for example, ends in Enable(word, 0) and kTKNoticeReady in
    // Enable(word, 1); nothing is sent while the debugger has no state for the module.
    if ((off || on) && !records.modalLock && !IDEEditorFrameTaken() && debugger->State(word) != kStateNone)
        debugger->Enable(word, on ? 1 : 0);
    if (code == TKNoticeChanged) {
        // The link stops listening at the first such notice, and UndoableDelete starts it again.
        // If the module had been closed by that delete, data of 1 opens it again in the debugger.
        HearChanged(link, false);
        if (link->closing && data == 1) debugger->SetOpen(word, 1);
    }
    if (code == kTKNoticeUserBreak && !records.runs.empty()) debugger->Resume(word, records.runs.front().id);
}

}  // namespace

IDEcDebugLink::IDEcDebugLink(IDEcMViewDSet* linked) : TKcNRoot(nullptr), module(linked)
{
    // Only the fixed notices are linked here. Rename, change and user break are added later on
    // demand, each with its own flag, and the destructor uses those flags to undo just what was
    // added.
    if (TKcLinkIface* links = DocumentLinks(module))
        for (uint32_t code : kDocumentNotices) links->AddLink(&listener, code, 0);
    for (const auto* codes : {&kModalOff, &kModalOn})
        for (uint32_t code : *codes) TKAppListen(&listener, code);
    TKConstructed(this, 0);
}

IDEcDebugLink::~IDEcDebugLink()
{
    // The document is reached through the module, so the link has to be deleted while its module
    // still exists.
    if (TKcLinkIface* links = DocumentLinks(module)) {
        for (uint32_t code : kDocumentNotices) links->RemoveLinksTo(&listener, code, 0);
        if (hearsName) links->RemoveLinksTo(&listener, TKNoticeRenamed, 0);
    }
    for (const auto* codes : {&kModalOff, &kModalOn})
        for (uint32_t code : *codes) TKAppUnlisten(&listener, code);
    HearChanged(this, false);
    IDEDebugLinkHearBreak(this, false);
    if (module) module->debugRecords.breaks.clear();
    module = nullptr;
}

void IDEcDebugLink::UndoableDelete()
{
    // Listening starts before the debugger is told, and even when there is none. The closing mark
    // is set only after SetOpen, so a module that was never closed in the debugger is not reopened
    // by the later notice.
    HearChanged(this, true);
    WKVIcTool* tool = module ? module->tool : nullptr;
    if (!tool || !tool->debugger) return;
    tool->debugger->SetOpen(IDEModuleWord(module), 0);
    closing = 1;
}

void* IDEcDebugLink::CastTo(TKClassId id)
{
    // The listener is a member and not a base class, so its address has to be handed out
    // explicitly for this trait.
    if (id == kTKTraitListenIface) return &listener;
    return TKcNRoot::CastTo(id);
}

uint32_t IDEcDebugLink::Listener::OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data)
{
    WKVIcTool* tool = link->module ? link->module->tool : nullptr;
    if (tool && tool->debugger) Notice(link, tool->debugger, source, code, data);
    return 0;
}

void IDEDebugLinkHearBreak(IDEcDebugLink* link, bool on)
{
    // A null link is accepted because BeginWait and EndWait pass the module's link whether or not
    // one was made.
    if (!link || link->hearsBreak == on) return;
    link->hearsBreak = on;
    if (on)
        TKAppListen(&link->listener, kTKNoticeUserBreak);
    else
        TKAppUnlisten(&link->listener, kTKNoticeUserBreak);
}

void IDEOpenDebuggerLink(IDEcMViewDSet* module)
{
    WKVIcTool* tool = module ? module->tool : nullptr;
    if (!tool) return;
    if (!module->runtimeAttached) IDEAttachRuntime(module);
    IDEDebugRecords& records = module->debugRecords;
    // Two flags are kept because the debugger may fail to open. The link is then made all the same
    // and OpenDebugger is not called again from here, but a later call still adds the module once
    // tool->debugger is there.
    if (!records.linkMade) {
        tool->OpenDebugger();
        records.link = new (kTKAllocTracked, kTKGeneralPool) IDEcDebugLink(module);
        records.linkMade = true;
    }
    if (!records.debuggerAttached && tool->debugger) {
        tool->debugger->AddModule(IDEModuleWord(module));
        records.debuggerAttached = true;
    }
    gIDEDebuggerWanted = true;
}

void IDEDebugLinkModuleGoes(IDEcMViewDSet* module)
{
    IDEDebugRecords& records = module->debugRecords;
    SEDebugger* debugger = module->tool ? module->tool->debugger : nullptr;
    // The debugger lets go of the module first, while its runtime word can still be had; a module
    // that was never added is not removed.
    if (debugger && records.debuggerAttached) {
        debugger->Refresh(IDEModuleWord(module));
        debugger->RemoveModule(IDEModuleWord(module));
    }
    records.debuggerAttached = false;
    // The pointer is emptied before the destructor runs, so code reached during the delete finds
    // no link instead of a half-destroyed one.
    delete std::exchange(records.link, nullptr);
}

void IDEDebugLinkModuleDeleted(IDEcMViewDSet* module)
{
    IDEcDebugLink* link = module->debugRecords.link;
    if (link && module->tool && module->tool->debugger) link->UndoableDelete();
}

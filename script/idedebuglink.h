// The debugger link of a script module: made as the debugger first learns of the module, it
// hears the notices of the module's document and of the application and tells the debugger
// what it must know of them (the document's name and seal, its hosts hidden, the frames'
// modal states, the module deleted undoably and back, a user break during a run).
#pragma once

#include "framework/kernel/tklink.h"
#include "framework/kernel/tknroot.h"

#include <cstdint>

class IDEcMViewDSet;

class IDEcDebugLink final : public TKcNRoot {
public:
    // IDEDebugLinkCtor: the listener hears the document's save, hosts-hidden and seal notices
    // and the application's modal notices.
    explicit IDEcDebugLink(IDEcMViewDSet* module);
    ~IDEcDebugLink() override;  // every link goes, and the module's breaks
    IDEcDebugLink(const IDEcDebugLink&) = delete;
    IDEcDebugLink& operator=(const IDEcDebugLink&) = delete;

    // IDEDebugLinkClose: the module is deleted undoably. The link hears when the undo log's
    // replay ends, and the debugger takes the module as closed; the link stays.
    void UndoableDelete() override;
    void* CastTo(TKClassId id) override;  // the listener part for its trait, then the named root's
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0; }

    // IDEcDebugLink::OnNotice; nothing while the tool has no debugger.
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(IDEcDebugLink* owner) : link(owner) {}
        TKcObject* GetNamedObject() override { return link; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        IDEcDebugLink* link;
    };

    Listener listener{this};
    IDEcMViewDSet* module;  // null once it forgot the module
    uint32_t closing = 0;  // set by the undoable delete while the debugger is open
    bool hearsName = false;  // the document's name change (link document)
    bool hearsChanged = false;  // the end of the undo log's replay
    bool hearsBreak = false;  // the application's user break, while the debugger waits
};

// IDEOpenDebuggerLink: the runtime attached, once per module the debugger opened (reported
// once when it does not) and the link made, once per module the debugger told of it while
// there is one; the global debugger-wanted flag is set.
void IDEOpenDebuggerLink(IDEcMViewDSet* module);
// The link hears the application's user break (on) or no more.
void IDEDebugLinkHearBreak(IDEcDebugLink* link, bool on);
// The module goes: the debugger refreshes and removes it, and its link is deleted.
void IDEDebugLinkModuleGoes(IDEcMViewDSet* module);
// The module is deleted undoably: its link's undoable delete while the debugger is open.
void IDEDebugLinkModuleDeleted(IDEcMViewDSet* module);

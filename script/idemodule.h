// The script module of a document (IDEcMViewDSet): made by the scripting-interface tool's
// factory when the document is first asked for its scripts, it keeps the handles its scripts
// use (the module's, the application's and the document's first) and answers the document's
// script interface, so that the events of the document's attached scripts reach the runtime.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"
#include "script/idedebugrecords.h"
#include "script/ideglobalsubs.h"
#include "script/idestreamrecords.h"
#include "script/seengine.h"
#include "script/vhandle.h"
#include "shell/vrdscriptholder.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class TKcWindow;
class WKVIcTool;
class IDEcMViewDSet;

// A script owner object (IDEcScriptOwner): the attached-script holder in which the module's own
// scripts are kept, saved and loaded as the holder's records. It goes when its last reference
// does, deleted by its module as a child.
class IDEcScriptOwner final : public TKcNRoot {
public:
    IDEcScriptOwner(IDEcMViewDSet* module, uint16_t mode);
    void Save(TKArchiveRecord* record) override;  // TKScriptHolderSave
    void Load(TKArchiveRecord* record) override;  // TKScriptHolderLoad
    void* CastTo(TKClassId id) override;  // the holder for its trait, then the named root's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    void LastRelease(uint16_t mode) override;

    TKcScriptHolder holder{this};
};

class IDEcMViewDSet final : public TKcDSet, public TKcDocScripts {
public:
    IDEcMViewDSet(WKVIcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~IDEcMViewDSet() override;  // leaves the tool's modules; its handles go with it

    void* CastTo(TKClassId id) override;  // the script interface, then the data set's ids
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override;
    uint32_t GetOleClassTag() override { return 0; }
    // Deleted undoably: the module stays with the tool, closed to the runtime, and every handle
    // but its own leaves the list, each coming back by the undo of its own record.
    void UndoableDelete() override;

    // The document's script interface: an event of an object of the document is fired for its
    // handle (made when the object has none); dropping an object's scripts removes its handle;
    // registering them links the handle to each event its holder lists.
    void FireEvent(TKcObject* object, uint32_t id, uintptr_t argument) override;
    void DropScripts(TKcObject* object, uint16_t mode) override;
    void RegisterScripts(TKcObject* object) override;
    // Queued while the document is read: the objects are registered once the read has ended.
    void QueueScripts(TKcObject* object) override;
    // The trait's commands and properties, as the dispatcher calls them by id.
    void Invoke(TKMemberCall& call) override;
    // The module's records, scripts and scripted handles (idepersist.cpp).
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;

    // The module's handles: their events are fired as the module's.
    class HandleRing final : public VHandleList {
    public:
        explicit HandleRing(IDEcMViewDSet* module) : module(module) {}
        void HandleEvent(VHandle* handle, uint32_t eventId, uintptr_t data) override;
        IDEcMViewDSet* module;
    };

    // Hears the document's notice that its read has ended, the application's user break, dialogs
    // and ended undos, and the deletion of its handles' objects.
    class Listener final : public TKcListenIface {
    public:
        explicit Listener(IDEcMViewDSet* module) : module(module) {}
        TKcObject* GetNamedObject() override { return module; }
        uint32_t OnNotice(TKcLinkIface* source, uint32_t code, uintptr_t data) override;
        IDEcMViewDSet* module;
    };

    WKVIcTool* tool;
    HandleRing handles{this};
    Listener listener{this};
    // The objects whose scripts were read while the document is read, each in a cell that the
    // object empties when it goes.
    std::list<TKPtrCell> pending;
    VHandle* remembered = nullptr;  // the handle last forgotten undoably, out of the list
    // Handles put back by an undo, appended and shown again once the undo has ended.
    std::vector<VHandle*> pendingHandles;
    bool hearsChanged = false;  // the application tells the module when an undo has ended
    VHandle* moduleHandle = nullptr;
    VHandle* applicationHandle = nullptr;
    VHandle* documentHandle = nullptr;
    uint32_t closing = 0;  // set while the module is being deleted: its tasks run nothing
    uint32_t endFlag = 0;
    bool runtimeAttached = false;
    bool hearsBreak = false;  // while a run goes on, a user break stops it
    bool hearsDialogs = false;  // while the editor is open, the runtime follows the dialogs
    bool hearsDocument = false;  // once the runtime attaches, while the module is not deleted

    // The runtime's name cursors and open script streams, which it knows by number.
    struct NameCursor {
        uint32_t handle;
        uint32_t steps;
        char name[384];
    };
    struct OpenStream {
        uint32_t handle;
        uint32_t part;  // 1 the source
    };
    std::map<uint32_t, NameCursor> cursors;
    std::map<uint32_t, OpenStream> streams;
    uint32_t lastNumber = 0;
    // Event-handler bindings made while there was no runtime, bound in order once there is.
    struct QueuedBinding {
        uint32_t handle;
        uint32_t eventId;
        std::string name;
    };
    std::vector<QueuedBinding> queuedBindings;
    std::string procedure;  // the procedure the next global-sub statement applies to
    std::string pendingAtFunction;  // the @function text last given to be checked
    std::string globalSubList;  // the global-sub list text, while keepsGlobalSubList
    bool keepsGlobalSubList = false;
    uint32_t askedToClose = 0;
    uint32_t protectedDocument = 0;  // 1 once loaded from a protected document: told in object records
    uint16_t printState = 0;  // 100: nothing is printed
    // The record of the application's message hook while the runtime takes the messages.
    struct HookRecord {
        IDEcMViewDSet* owner = nullptr;
        uint16_t kind = 0;  // 1: the runtime receives the messages
        SERuntime* runtime = nullptr;
    };
    HookRecord hook;
    IDEStreamRecords streamRecords;  // the debugger's data, saved while it uses them
    IDEGlobalSubs globalSubs;
    IDEGlobalSub* currentGlobalSub = nullptr;  // the record of the current procedure
    IDEDebugRecords debugRecords;  // the debugger's breaks, runs and message loops
};

// The word the runtime knows the module by: its module handle's serial.
uintptr_t IDEModuleWord(const IDEcMViewDSet* module);
// IDEAttachRuntime: the module takes the tool's runtime, opening it on first need, and binds
// the handlers queued while there was none. Attached, it hears the document's closing (a run
// held ends, the task that drives the runtime stops), seal and hiding of its hosts (the editor
// shows the module anew).
void IDEAttachRuntime(IDEcMViewDSet* module);
// The module's handle of an object (made, kind 0, when there is none); its script owner's is the
// module handle.
VHandle* IDEHandleFor(IDEcMViewDSet* module, TKcObject* object);
// IDERemoveHandle: the handle leaves the module and is deleted, once; an open runtime forgets
// it (the module handle becoming its current object in its place) unless it is hidden.
void IDERemoveHandle(IDEcMViewDSet* module, VHandle* handle);
// IDEForgetObject: the object's handle leaves the module as IDERemoveHandle has it; undoably it
// is kept aside (the one forgotten before it deleted), to come back by IDERestoreObject.
void IDEForgetObject(IDEcMViewDSet* module, TKcObject* object, bool undoable);
// IDERestoreObject: the handle kept aside for the object (another handle of it removed) is in
// the module again and shown to an open runtime; nothing for another object.
void IDERestoreObject(IDEcMViewDSet* module, TKcObject* object);
// IDEMarkHandle: the object's handle (made and shown to an open runtime when missing) takes the
// bits, which every other handle of the module loses.
VHandle* IDEMarkHandle(IDEcMViewDSet* module, TKcObject* object, uint32_t bits);
// IDENewNamedObject: a named script object, its scripts kept by a new script owner, shown to an
// open runtime. The name is cut to the handle's own name at a character.
VHandle* IDENewNamedObject(IDEcMViewDSet* module, const char* name);
// IDEDeleteNamedObject: the named script object of the name leaves the runtime and the module;
// false when there is none.
bool IDEDeleteNamedObject(IDEcMViewDSet* module, const char* name);
// IDEBindEventHandler: the object's event is linked to its handle and the handler procedure
// bound to it by the runtime, or queued until the module has one. False when the runtime
// refuses or the name is longer than a binding holds.
bool IDEBindEventHandler(IDEcMViewDSet* module, TKcObject* object, uint32_t eventId, const char* name);
// IDEActiveFrameChild: the active child of the frame that holds the focus (else of the
// active frame), or null.
TKcWindow* IDEActiveFrameChild();
// A run of the module starts or ends: a user break meanwhile sets the tool's stop flag.
void IDEHearBreak(IDEcMViewDSet* module, bool on);
// IDEParentWindow: the system window of the active frame child, or none.
HWND IDEParentWindow();
// The editor opens or closes: while it is open the runtime is told of the spreadsheet's dialogs
// and the frame's edit modes, of the document's renaming, and the end of a run makes the object
// shown current.
void IDEHearDialogs(IDEcMViewDSet* module, bool on);
// IDEShowObject: the runtime shows the object's script (nothing for an object without a handle).
void IDEShowObject(IDEcMViewDSet* module, TKcObject* object);
// IDEHandleByName: the first handle with a kind of the mask (any for 0) whose display name is
// the name, or null.
VHandle* IDEHandleByName(IDEcMViewDSet* module, const char* name, uint32_t mask);
// IDEHandleOfKind: the module's first handle with any of the kind bits, or null.
VHandle* IDEHandleOfKind(IDEcMViewDSet* module, uint32_t bits);
// IDERunHandle: the handle's default procedure runs through the scripting-interface tool;
// false without a tool.
bool IDERunHandle(IDEcMViewDSet* module, VHandle* handle);
// IDERunNamed: the procedure (the module's main code when empty or null) runs for the named
// script object of the name; false when there is none.
bool IDERunNamed(IDEcMViewDSet* module, const char* procedure, const char* name);
// Whether the tool still keeps the module (a task made before it went runs nothing).
bool IDEModuleIsLive(const WKVIcTool* tool, const IDEcMViewDSet* module);
// RunScript: a procedure of the module (its main code for an empty name) runs at once, after
// an empty undo step that names the run; with hide the application is hidden while it runs.
void IDERunScript(IDEcMViewDSet* module, const char* name, bool option, bool hide);
// CreateGlobalSub: the runtime defines a global sub from the procedure name with the value; the
// answer: 0 defined, 1 and 2 the runtime's two refusals (1036, 1035), 3 any other.
uint16_t IDECreateGlobalSub(IDEcMViewDSet* module, const char* name, uint32_t value);
// CreateCustomAtFunction: the text becomes the pending @function text and the runtime checks it;
// a refusal marks the argument out of range and is reported with the text. A missing text is
// reported and leaves the pending text as it was.
void IDECreateCustomAtFunction(IDEcMViewDSet* module, TKValue* argument);
// NextAvailableSubName: a sub name the module does not use yet, as the runtime gives it; false
// when the runtime gives none.
bool IDENextAvailableSubName(IDEcMViewDSet* module, std::string* name);
// ShowScriptEditor: the runtime's editor opens on an object chosen by the mode (1 the active
// view's object, marked current, else the module's scripts with a warning; 2 the module's
// scripts; 3, or an editor already showing the module, none), which then becomes its current
// object. Refused for a sealed document; the runtime's refusal is reported as a script error.
void IDEShowScriptEditor(IDEcMViewDSet* module, uint16_t mode);
// CustomAtFunction: once the user accepts, the editor opens on the module's scripts and the
// runtime defines the pending @function text, which is then dropped.
void IDECustomAtFunction(IDEcMViewDSet* module);
// ImportScript: the runtime imports the script file at the path into the module; its refusal is
// reported as a script error, and false answered.
bool IDEImportScript(IDEcMViewDSet* module, const char* path);
// GlobalSubList: a get gives the runtime's text for the kept list text (0 marked empty when none
// is kept or the runtime refuses it, which drops it); a set keeps the text; its choices are the
// module's procedures a global sub can run (Subs without parameters), a collection of names.
void IDEGlobalSubList(IDEcMViewDSet* module, TKMemberCall& call);
// IDEShowHide: the runtime shows the module's scripts, or hides them again.
void IDEShowHide(IDEcMViewDSet* module, bool show);
// IDERuntimeSet: a recorded text handed to the runtime for the module.
void IDERuntimeSet(IDEcMViewDSet* module, const char* text);
// SetGlobalSubName and ClearGlobalSubName (null): the current procedure name, and its global
// sub's record as the current one (none for an empty name).
void IDESetProcedureName(IDEcMViewDSet* module, const char* name);
// AddGlobalSubName and the global-sub presets; false for another member.
bool IDEGlobalSubMember(IDEcMViewDSet* module, TKMemberCall& call);
// IDEHandleIsSpare: a handle no one needs: not marked nor being removed, not the current one,
// its object's attached-script holder without a script.
bool IDEHandleIsSpare(const VHandle* handle, const VHandle* current);
// The module's spare handles leave it (not undoably).
void IDERemoveSpareHandles(IDEcMViewDSet* module, const VHandle* current);
// IDESelectHandle: the handle of the module becomes the runtime's current object; a refusal is
// warned of.
void IDESelectHandle(IDEcMViewDSet* module, VHandle* handle);
// IDESetCurrentObject: while the editor shows the module, an object of its document that can
// hold scripts gets the current mark, and becomes the editor's object when the one it showed had
// no script; spare handles go. Nothing for another document's object or while calls are queued.
void IDESetCurrentObject(IDEcMViewDSet* module, TKcObject* object);
// The trait's member table, registered with the dispatcher at start-up.
void IDERegisterMembers();
void IDEWithdrawMembers();

// The attached-script holder that objects carrying scripts embed (trait 0x01FC0C00): the
// script's source and compiled streams and the list of the events it handles, saved and
// loaded with its owner as the holder records (772, 775 and the streams' records); the events
// registered and listed, the document marked for those that need it, an event passed on to
// the document's scripts (which run only when the preferences let documents run scripts), and
// the undoable reset and reload of the script.
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklist.h"
#include "framework/kernel/tkpersist.h"
#include "framework/kernel/tkstreamchunk.h"

#include <cstdint>

// The document's script interface, which the scripting layer gives a document.
// The application's events (PreDropRange to PostRangeDblClick) and the button's Click: a
// handler for one of them marks the document that holds the script.
inline constexpr uint32_t kTKOleTagNoClickMark = 0x29130015;

// Tags of the holder records.
enum : uint16_t { kSCTagHolderSizes = 772, kSCTagHolderEvents = 775 };
// The file type that keeps no script source (add-ins).
inline constexpr int32_t kSCTypeNoSource = 36;
// A holder record's format word, and the room for one event's text.
inline constexpr uint32_t kSCHolderFormat = 1;
inline constexpr uint32_t kSCEventTextBytes = 1024;
// The archive record's flag 2 (a load with object references, as a document's): a script
// read replaces the one held.
inline constexpr uint32_t kSCLoadIntoDocument = 0x02;

// One handled event of the list: the member id of the event.
class TKcScriptEvent final : public TKcObjNode {
public:
    TKcScriptEvent(uint32_t id, uint16_t mode) : TKcObjNode(this, mode), id(id) {}
    uint32_t id;
};

// The document's script interface (kTKIfaceDocScripts): runs a handler of the scripts of an
// object of the document for an event, drops the object's scripts, registers them again. It
// is the member interface of the trait too, so the trait's commands reach it by id.
class TKcDocScripts : public TKcMemberIface {
public:
    virtual void FireEvent(TKcObject* object, uint32_t id, uintptr_t argument) = 0;
    virtual void DropScripts(TKcObject* object, uint16_t mode) = 0;
    virtual void RegisterScripts(TKcObject* object) = 0;
    // An object whose script was read while the document is read: registered once the read
    // has ended (kVRDNoticeDocMergeLoaded).
    virtual void QueueScripts(TKcObject* object) = 0;

protected:
    ~TKcDocScripts() = default;
};

class TKcScriptHolder {
public:
    // TKScriptHolderCtor: no parts, an empty event list, count and reset flag clear.
    explicit TKcScriptHolder(TKcObject* owner);
    // TKScriptHolderDtor: deletes both parts, the events and the list.
    virtual ~TKcScriptHolder();
    TKcScriptHolder(const TKcScriptHolder&) = delete;
    TKcScriptHolder& operator=(const TKcScriptHolder&) = delete;

    virtual TKcScriptHolder* ReturnSelf() { return this; }  // TKReturnSelf
    virtual void Save(TKArchiveRecord* record);  // the holder records (SCScriptHolderWrite)
    // TKScriptHolderLoad: a document load into a holder with a script resets it first and
    // reads into a new event list; undoing the load gives the old script back. A script read
    // while the owner's document is read is queued with the document's scripts.
    virtual void Load(TKArchiveRecord* record);
    virtual void* CastTo(TKClassId id);  // itself for 0x01FC0C00, else null

    TKcObject* owner;
    TKcChunkStream* source = nullptr;  // owned
    TKcChunkStream* compiled = nullptr;  // owned
    TKcObjList* events;  // of TKcScriptEvent; null after an undoable destruction
    uint32_t count = 0;
    uint32_t resetFlag = 0;  // the holder was reset before a load
};

// Whether the holder holds a script (either part).
bool TKScriptHolderHasScript(const TKcScriptHolder* holder);
// Discards the script undoably: the events are cleared, both parts go (deleted once the undo
// step is discarded, given back by undo); without keep the document drops the owner's
// scripts, and undo registers them again.
void TKScriptHolderReset(TKcScriptHolder* holder, uint32_t keep);
// After a load replaced the script held: undoing the load's step deletes the script read and
// drops the owner's scripts. The reset flag is cleared.
void TKScriptHolderUndoReload(TKcScriptHolder* holder);
// Empties the event list: in mode 0x2000 each event goes through its undoable deletion.
void TKScriptHolderClearEvents(TKcScriptHolder* holder, uint16_t mode);
// Whether a handler for the event id is registered.
bool TKScriptHolderHasEvent(const TKcScriptHolder* holder, uint32_t id);
// Registers (flag 1) or unregisters (flag 0) a handler for the event id; whether it was
// registered before. A registration that needs the document marks it, undoably.
bool TKScriptHolderSetEvent(TKcScriptHolder* holder, uint32_t id, uint32_t flag);
// Whether a handler for the event marks the document of an object of the OLE class tag.
bool TKScriptEventMarksDocument(uint32_t id, uint32_t oleTag);
// Asks the document's script interface to run the owner's handler for the event, when the
// preferences let documents run their scripts (AutoExecMacrosEnabled, off at first); 1.
uint32_t TKScriptHolderFireEvent(TKcScriptHolder* holder, uint32_t id, uintptr_t argument);
// The document of the holder's owner: its container, the active document for the
// application's own holder; null when there is none.
TKcObject* TKScriptHolderDocument(const TKcScriptHolder* holder);
// Destroys the events and their list: in undo mode 0x2000 each event and the list go to the
// undo log and the holder forgets the list; otherwise they are deleted.
void TKScriptHolderDestroyEvents(TKcScriptHolder* holder, uint16_t mode);

// The holder records at the archive's cursor: record 772 with the two parts' lengths and
// chunk counts, record 775 with the events when a part has content, then the parts' streams
// (the source left out for a file of type 36). The file type is the owner's document's.
void SCScriptHolderWrite(TKArchiveRecord* record, TKcChunkStream* source, TKcChunkStream* compiled,
                         TKcObjList* events, TKcObject* owner);
// Reads them back: new streams into the out parts, new events appended to the list. A damaged
// record is refused with kTKErrReadFailed; what was read so far stays the caller's.
void SCScriptHolderRead(TKArchiveRecord* record, TKcChunkStream** source, TKcChunkStream** compiled,
                        TKcObject* owner, TKcObjList* events);
// A script stream's records at the archive's cursor, written only when it has content; read
// back as a stream of length bytes in count chunks (null for none), a stream that is not what
// its record says refused with kTKErrReadFailed.
void SCScriptStreamWrite(TKArchiveRecord* record, TKcChunkStream* stream);
TKcChunkStream* SCScriptStreamRead(TKArchiveRecord* record, uint32_t length, uint32_t count);
// An event's text: its member name for a member id of a class (bits 9..16 set, bit 17 clear,
// bit 24 set) that has one, else the id in decimal. The id of a text: the member named so,
// else the text's decimal value.
void IDEEventIdText(uint32_t id, char* buffer, uint32_t size);
uint32_t IDEEventIdFromText(const char* text);

// Dispatch of commands and properties by id: the id's tool (bits 18-23) selects the member
// tables, the member is checked against them, the target is asked for the interface of the
// id's class part (the id with bits 0-8 cleared), arguments are converted to their declared
// types, the call runs inside an undo step, and a property set notifies the dependants. A
// collection (a named root with the view-set member part, tkviewset.h) that does not serve
// the class part itself passes the call to each member that does, in one undo step; its
// reads give the first member's value, marked kTKValMixed when another member differs.
// User-interface thread only.
#pragma once

#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

// Call flags.
enum : uint32_t {
    kTKCallQuiet = 0x1,  // no recording, no notice to the object's listeners before the command
    kTKCallCheckOnly = 0x2,  // checks only: no step, no handler
    // A read that asks for the property's list of choices (a collection) instead of its value;
    // a part that lists none for the property reads the value, which the caller drops.
    kTKCallChoices = 0x4,
    kTKCallKeepQuiet = 0x1000,  // the record's quiet bit does not add kTKCallQuiet
};

enum TKCallReason : uint8_t { kTKCallCommand, kTKCallGet, kTKCallSet };

// One call of a member handler.
struct TKMemberCall {
    TKCallReason reason;
    uint8_t callKind;  // the member's call-kind byte: which handler runs
    uint32_t id;
    TKValue* args;  // command arguments
    uint32_t count;
    TKValue* value;  // command result, or the property value read or set
    uint32_t flags;  // call flags
    uint16_t undoMode;  // 0x2000 when the change is to be recorded for undo, else 0
    uintptr_t argument;  // the source or argument of property calls
};

// The interface that serves a class part. An object answers QueryIface of a trait part with
// a TKcMemberIface*; for a class id (bit 17) it answers itself, which then derives from it.
class TKcMemberIface {
public:
    // Runs the handler that the call's call-kind byte chooses.
    virtual void Invoke(TKMemberCall& call) = 0;

protected:
    ~TKcMemberIface() = default;
};

// What dispatch asks of the application, its frames and views and of scripting, registered
// at start-up (every entry may be null: no condition holds, nothing to notify).
struct TKDispatchServices {
    // Availability conditions that hold now (bits 21-31); bit 28 also keeps the notice
    // before a command from the object's listeners.
    uint32_t (*conditions)() = nullptr;
    TKcObject* (*activeViewData)() = nullptr;  // told NoteModified after changes
    void (*idleFrame)() = nullptr;  // sets the frame idle and ends a pending mode
    void (*statusText)(bool on) = nullptr;
    void (*runEventQueue)() = nullptr;  // queued script calls
    // The recorder (null: none): a recorded call as argument records, the member's name
    // first (a text), then its values; texts as they are, other values but objects as text.
    // Record id kTKRecordProperties for a property set (one value), kTKRecordCommands for a
    // command (up to 15, those beyond the call's count empty). TKBuildScriptStatement makes the statement.
    void (*record)(uint32_t recordId, TKcObject* object, uint32_t id, const TKValue* args,
                   uint32_t count) = nullptr;
    // Where a search for a command's target starts: scope 0 the active selection's owner,
    // 252 the owner of start's view data, 253 the active document, 254 the active frame's
    // root, 255 the application. Null (or a null answer): start itself.
    TKcObject* (*scopeRoot)(uint32_t scope, TKcObject* start) = nullptr;
    TKcObject* (*application)() = nullptr;
};
void TKSetDispatchServices(const TKDispatchServices* services);  // the table stays the caller's

// Executes a command: result receives the command's result (may be null). Answers 1 when
// the command asked for its status text, else 0. Before the handler the object's listeners
// (its link part) hear the command id with the argument records, unless the call is quiet
// (the record's quiet bit, the registry's quiet word, or the caller's flag); a record with
// kTKMemberFrameMode runs under kTKFrameMode. Errors: kTKErrRegistryBusy, kTKErrDisabled,
// kTKErrBadCommand, kTKErrNoInterface, kTKErrNoMember, the conditions, and
// kTKErrResultReleased when a returned object is deleted by the queued script calls.
uint32_t TKExecuteCommand(TKcObject* object, TKValue* result, uint32_t id, TKValue* args, uint32_t count,
                          uint32_t flags, uintptr_t extra);
// Sets a property: kTKErrRegistryBusy, kTKErrLocked, kTKErrBadProperty, kTKErrNoTarget,
// kTKErrNoInterface, kTKErrReadOnly, the conditions. Announces TKNoticePropertyChanged.
void TKSetById(TKcObject* object, uintptr_t source, uint32_t id, TKValue* value, uint32_t flags);
// Reads a property (or calls a parameterless method) into value, converted to its type.
void TKInvokeById(TKcObject* object, uintptr_t source, uint32_t id, TKValue* value, uint32_t flags);
// Reads a readable property: kTKErrNotReadable when the object has no part for it or it is
// not readable (the value then empty, flagged kTKValUnreadable).
void TKGetById(TKcObject* object, uintptr_t argument, uint32_t id, TKValue* value);
// The property's list of choices (a kTKValCollection value, freed by TKValueClear when the
// value owns it), or an empty value when the part lists none: kTKErrNoTarget, kTKErrNotReadable.
void TKChoicesById(TKcObject* object, uint32_t id, TKValue* value);
// The interface that serves id for a scope: asked are the scope's object, its document, the
// application's command routing (kTKIfaceCommandRouting) and then the owners of the scope's object, each
// document in turn. serving and document receive the object that serves and its document.
// Null when none serves.
TKcMemberIface* TKFindCommandTarget(uint32_t scope, uint32_t id, TKcObject** serving, TKcObject** document,
                                    TKcObject* start);
// The undo kind of a call (0x004, 0x008, 0x00C, 0x400, 0x404, 0x408, 0x40C) and its step kind.
uint32_t TKUndoKindFor(uint32_t callFlags, uint32_t recordFlags);
uint16_t TKStepKindFor(uint32_t undoKind);

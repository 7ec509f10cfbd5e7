// The undo records of the display database's objects. Each record names its owner (a
// component, the named-style table) through the owner's token, which the owner lets go when
// it is deleted: a record that outlives its display database (the log flushed after an
// outright delete) then does nothing.
#pragma once

#include "framework/kernel/tkundo.h"

#include <cstddef>
#include <cstdint>

class SHcCadbComponent;

struct SHUndoToken {
    uint32_t refs;  // the owner and every record still in the log
    bool alive;  // false once the owner is gone
};
SHUndoToken* SHUndoTokenNew();  // held once, by the owner
void SHUndoTokenDrop(SHUndoToken* token);  // the last holder frees it
void SHUndoTokenEnd(SHUndoToken* token);  // the owner goes: its records do nothing from now on

// Whether a change records undo: undo asked for and the log not replaying.
inline bool SHRecording(bool undo) { return undo && !TKUndoIsSuspended(); }

// The restore or release of a record: its owner and the record's body.
using SHUndoOwnerFn = void (*)(void* owner, void* body);
// Reserves a record of the owner with a zero-filled body of bytes; the caller fills the body
// and commits it (TKUndoCommit). Raises out of memory.
void* SHUndoReserveFor(SHUndoToken* token, void* owner, SHUndoOwnerFn restore, SHUndoOwnerFn release,
                       size_t bytes);

// Gives a reserved record routines that take the owner as it was given.
void SHUndoSetRoutines(void* body, SHUndoOwnerFn restore, SHUndoOwnerFn release);

// The records of a component.
using SHUndoFn = void (*)(SHcCadbComponent* c, void* body);
void* SHUndoReserve(SHcCadbComponent* c, SHUndoFn restore, SHUndoFn release, size_t bytes);

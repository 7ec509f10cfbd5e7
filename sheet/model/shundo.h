// The undo records of the display components. Each record names its component through the
// component's token, which the component lets go when it is deleted: a record that outlives
// its display database (the log flushed after an outright delete) then does nothing.
#pragma once

#include "framework/kernel/tkundo.h"

#include <cstddef>
#include <cstdint>

class SHcCadbComponent;

struct SHUndoToken {
    uint32_t refs;  // the component and every record still in the log
    bool alive;  // false once the component is gone
};
SHUndoToken* SHUndoTokenNew();  // held once, by the component
void SHUndoTokenDrop(SHUndoToken* token);  // the last holder frees it

// Whether a change records undo: undo asked for and the log not replaying.
inline bool SHRecording(bool undo) { return undo && !TKUndoIsSuspended(); }

// The restore or release of a record: the component and the record's body.
using SHUndoFn = void (*)(SHcCadbComponent* c, void* body);
// Reserves a record of the component with a zero-filled body of bytes; the caller fills the
// body and commits it (TKUndoCommit). Raises out of memory.
void* SHUndoReserve(SHcCadbComponent* c, SHUndoFn restore, SHUndoFn release, size_t bytes);

// Undoable operations on framework data: each saves what it will change (mode 0x2000: undo
// records; 0: nothing; other modes: the old value on the current error frame), then changes it.
// A failure to record leaves the data unchanged.
#pragma once

#include "framework/kernel/tklist.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

class TKcPtrArrayBase;

// Unlinks a two-pointer link from its ring; the four words that change are saved first.
void TKLinkUnlinkUndoable(TKListLink* link, uint16_t mode);
// Stores pointer at index of the array; returns the old pointer (undo puts it back).
TKcObject* TKPtrTableSetUndoable(TKcPtrArrayBase* array, TKcObject* pointer, int32_t index, uint16_t mode);
// Stores a 32-bit word of an object.
void TKSetWordUndoable(uint32_t* word, uint32_t value, uint16_t mode);

// A text pointer with its flags word: bit 0 says the record owns the text.
struct TKOwnedText {
    uint32_t flags;
    char* text;
};
inline constexpr uint32_t kTKTextOwned = 0x1;
// Replaces the text; an owned text is copied into the general pool and the old copy freed
// (in mode 0x2000 only when the step is discarded, so undo gets it back).
void TKSetOwnedText(TKOwnedText* record, uint16_t mode, const char* text);
// Arranges that the object is released later: mode 0x2000 when the step is undone, other
// modes by a clean-up of that kind on the current frame, mode 0 never.
void TKRegisterReleaseUndoable(TKcRefCountObj* object, uint16_t mode);

struct TKSlotRecord;
// The three slots of an object for the undo records that name it: a slot holds its record
// while the record is in the log. The log's restore or release of a record frees its slot;
// an object that goes first disarms the records still in its slots.
struct TKUndoSlots {
    TKUndoSlots() = default;
    ~TKUndoSlots();
    TKUndoSlots(const TKUndoSlots&) = delete;
    TKUndoSlots& operator=(const TKUndoSlots&) = delete;

    TKSlotRecord* slots[3] = {};
};
// The payload of a slot's record: the object (null once disarmed) and the slot it holds.
struct TKSlotRecord {
    TKUndoSlots* object;
    uint32_t slot;
};
// Takes the first free slot and stores there a new custom record naming the object (the
// slot saved first); null when all three are taken or the log records nothing.
TKSlotRecord* TKSetSlotRecord(TKUndoSlots* object);
// Clears the record's slot when it still holds the record (the slot saved first).
void TKClearSlotUndoable(TKSlotRecord* record);

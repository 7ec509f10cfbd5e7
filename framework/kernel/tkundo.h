// The undo log: records and steps, flushing, replay and roll-back of failed commands.
// One global log, used on the user-interface thread only. Records lie back to back in
// blocks; each starts with a 32-bit tag, the size in bytes in the low half and the type in
// the high half. Records that hold addresses are pointer-sized, so sizes are multiples of 8.
#pragma once

#include <cstddef>
#include <cstdint>

class TKcObject;

// Undo mode of every undoable operation: records first, then the change.
constexpr uint16_t kTKUndoMode = 0x2000;

// Record types: X(name, type).
#define TK_UNDO_RECORD_TYPES(X) \
    X(Word, 0) \
    X(Short, 1) \
    X(Long, 2) \
    X(Byte, 3) \
    X(Masked, 4) \
    X(Style, 5) \
    X(Alloc, 6) \
    X(Free, 7) \
    X(Creation, 8) \
    X(Object, 9) \
    X(Repaint, 10) \
    X(FrameRefresh, 11) \
    X(Empty, 12) \
    X(Raw, 13) \
    X(Inert14, 14) \
    X(Step, 15) \
    X(EndStep, 16) \
    X(Text, 17) \
    X(Inert18, 18) \
    X(Savepoint, 19) \
    X(CustomEx, 0xFFFE) \
    X(Custom, 0xFFFF)

enum TKUndoType : uint16_t {
#define TK_UNDO_TYPE_ENUM(name, value) kTKUndo##name = value,
    TK_UNDO_RECORD_TYPES(TK_UNDO_TYPE_ENUM)
#undef TK_UNDO_TYPE_ENUM
};

constexpr uint32_t TKUndoTag(uint16_t type, uint16_t size) { return (uint32_t(type) << 16) | size; }
constexpr uint16_t TKUndoTagType(uint32_t tag) { return uint16_t(tag >> 16); }
constexpr uint16_t TKUndoTagSize(uint32_t tag) { return uint16_t(tag & 0xFFFF); }

// The head of every record: the tag and one 32-bit data word; pointer-sized data follows.
struct TKUndoRecord {
    uint32_t tag;
    uint32_t word;
};

// Restore and release routines of custom records; they receive the payload.
using TKUndoRoutine = void (*)(void* payload);

// Step kinds and flags (the low byte is the kind given to TKUndoBeginStep).
enum : uint16_t {
    kTKStepUndoable = 0x01,  // shown by the Undo item when outermost
    kTKStepTransient = 0x02,  // discarded once it is the oldest step and closed
    kTKStepScratch = 0x04,  // exactly this kind: discarded with its records when it closes
    kTKStepNewCommand = 0x08,  // flushes the log when it opens and when it closes
    kTKStepDetached = 0x10,  // no roll-back is registered for it
    kTKStepNone = 0x20,  // no step at all
    kTKStepDescriptionId = 0x4000,  // the description is a resource string id
    kTKStepClosed = 0x8000,
};

// A step record (type 15); steps are chained newest to oldest.
struct TKUndoStep {
    uint32_t tag;
    uint16_t flags;
    uint16_t level;  // 0 = outermost
    uintptr_t description;  // string id (kTKStepDescriptionId) or the text of a type-17 record, or 0
    TKUndoStep* next;  // newer
    TKUndoStep* prev;  // older
};

// A style map that counts subscriptions to 16-bit style ids (the graphics library's part).
class TKStyleMap {
public:
    virtual void Subscribe(uint16_t id, int count) = 0;
    virtual void Unsubscribe(uint16_t id, int count) = 0;

protected:
    ~TKStyleMap() = default;
};

// What the log asks of the user interface; registered by the higher layers, null until then.
struct TKUndoUiHooks {
    // The Undo menu item: available or grayed; description is the undoable step's text ("" for
    // none or one of 32 bytes or more), or null to leave the item's text alone. The menu layer
    // builds the item's text from strings 0x3F0134 and 0x3F0135.
    void (*undoItem)(bool available, const char* description) = nullptr;
    void (*repaintAll)() = nullptr;  // every window, whole area, erase
    void (*refreshFrame)(void* frame) = nullptr;  // every window of a frame's ring
    void (*setFocus)(void* window) = nullptr;  // after a roll-back
};

// --- Life of the log ---
void TKUndoCreate();  // creates the pool "Undo", the first block, holds the log
void TKUndoTerminate();  // flushes and frees every block and the pool
void TKUndoSetUiHooks(const TKUndoUiHooks* hooks);  // the table is the caller's; null clears it

// --- Queries ---
bool TKUndoIsSuspended();  // replaying, or no log yet: nothing is recorded
bool TKUndoIsDiscarding();  // release routines are running
bool TKUndoCanUndo();  // an undoable step exists
bool TKUndoStepIsUndoable(const TKUndoStep* step);  // outermost and kind bit 0
TKUndoStep* TKUndoNewestStep();  // the newest step record, or null (owned by the log)

// --- Writers: call them before the change. Mode 0x2000 records; 0 records nothing; any
// other mode saves the old value on the current error frame, restored when it unwinds. ---
uint32_t* TKUndoSaveWord(uint32_t* address, uint16_t mode);  // type 0, a 32-bit word
void** TKUndoSavePointer(void** address, uint16_t mode);  // type 0, a pointer-sized word
template <typename T>
T** TKUndoSaveWord(T** address, uint16_t mode)
{
    return reinterpret_cast<T**>(TKUndoSavePointer(reinterpret_cast<void**>(address), mode));
}
inline uint32_t* TKUndoSaveValue(uint32_t* address, uint16_t mode) { return TKUndoSaveWord(address, mode); }
uint32_t* TKUndoSaveLong(uint32_t* address, uint16_t mode);  // type 2
uint16_t* TKUndoSaveShort(uint16_t* address, uint16_t mode);  // type 1
uint8_t* TKUndoSaveByte(uint8_t* address, uint16_t mode);  // type 3
void TKUndoSaveMasked(uint32_t* address, uint32_t mask, uint16_t mode);  // type 4, mode 0x2000 only
void TKUndoSaveBit(uint32_t* address, unsigned bit, uint16_t mode);  // custom, mode 0x2000 only
bool TKUndoSaveBlock(void* address, size_t length, bool rethrow);  // custom record with the bytes
TKcObject* TKUndoLogObject(TKcObject* object);  // type 9: deleted when the record is discarded
void TKUndoFree(void* block, uint16_t mode);  // type 7: freed when the record is discarded
void TKUndoLogAlloc(void* block);  // type 6: freed by undo; freed at once when it cannot be recorded
void TKUndoMoveAlloc(void* old, void* moved);  // a type-6 block that moved: its record follows it
void TKStyleSubscribe(uint16_t* id, TKStyleMap* map);  // type 5, before the id changes

// Reserves a custom record (payload zero-filled, owned by the log); TKUndoCommit enters it.
void* TKUndoAlloc(TKUndoRoutine restore, TKUndoRoutine release, size_t bytes, bool rethrow);
void* TKUndoAllocEx(TKUndoRoutine restore, TKUndoRoutine release, size_t bytes, uintptr_t extra);
void TKUndoCommit();
uintptr_t TKUndoRecordExtra(const void* payload);  // the extra word of a TKUndoAllocEx payload
bool TKUndoReserveSpare();  // keeps one spare block in reserve; false on no memory
void TKUndoReserveEnd();  // ends the reservation: the spare may be used again
void TKUndoHoldFlush();  // flushing does nothing until TKUndoAllowFlush
void TKUndoAllowFlush();  // flushing works again after a hold
bool TKUndoFlushHeld();  // true while flushing is held
void* TKUndoAllocRaw(size_t bytes);  // type 13: raw bytes with no routines
const char* TKUndoSaveText(const char* text);  // type 17: a copy of the text, owned by the log
void TKUndoMarkRepaint();  // type 10

// Objects under construction (type 8): TKNew of types 0x2000 and 0x4000 enters the object;
// construction ends with keep (mode 0x2000: the creation stays in the open step, so undoing
// the step disposes of the object) or without (the record is blanked). While the object is
// on this stack, a roll-back leaves it to its failing constructor; once kept, undoing the
// step deletes it.
void TKUndoBeginCreation(TKcObject* object);
void TKUndoEndCreation(TKcObject* object, bool keep);
// An object deleted outright: a creation record still kept for it in a step is blanked, so
// that undoing the step does not dispose of the object a second time.
void TKUndoForgetCreation(TKcObject* object);

// --- Steps ---
// description: a text (copied) or, with kTKStepDescriptionId, a resource string id.
// Returns the step record (owned by the log), or null for kind 0x20 or a failed write
// without rethrow.
TKUndoStep* TKUndoBeginStep(uintptr_t description, uint16_t flags, bool rethrow);
int TKUndoEndStep();  // closes the innermost open step; answers 1
void TKUndoSavepoint();  // a roll-back point for the current error frame
void TKUndoFlush();  // discards what can no longer be undone
void TKUndoHold();  // keeps the last command's step between commands
void TKUndoResetAndFlush();  // releases the hold and flushes
int TKUndoEndDetached();  // answers the detached begins still outstanding
void TKUndoSetOwner(TKcObject* owner);  // a different owner flushes first
void TKUndoRefreshMenu(bool withText);  // the Undo item's text and state

// --- Replay ---
void TKUndoPerform(TKUndoStep* step);  // undo (null: the newest undoable step)
void TKUndoRollBackTo(void* record, int userFlag);  // restores back to the record, then cuts there
void TKUndoRollback(void* argument);  // the clean-up that error frames run on unwinding
int TKUndoCancelStep(int mode);  // rolls back the newest (mode 2) or current step
void TKUndoDiscardNewestStep();  // drops the newest step unrestored
void TKUndoDropLastRecord();  // releases the last record and cuts the log there
void TKUndoSetFocusAfter(void* window);  // focus after the roll-back ends

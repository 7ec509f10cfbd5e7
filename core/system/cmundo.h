// The core's journal on the kernel's undo log: the recording switch, replay records with
// numbered operations, deferred releases carried out when a step can no longer be undone,
// and the step controls the store's algorithms use. Writers return 0, or 0x800cc101 when
// the record cannot be had; with journalling off they write nothing and succeed.
#pragma once

#include "framework/kernel/tkmemory.h"

#include <cstddef>
#include <cstdint>

inline constexpr int kCMUndoOpCount = 40;  // replay operations 0..39
inline constexpr int kCMDeferOpCount = 20;  // deferred operations -1..-19

// A replay handler: the operation's data (8-byte aligned) and a second argument, 0.
using CMUndoHandler = void (*)(const void* data, uint32_t argument);
// A deferred operation carried out: its data.
using CMDeferHandler = void (*)(const void* data);

uint32_t CMSetUndoEnabled(uint32_t value);  // sets the recording switch; the old value
uint32_t CMUndoEnabled();  // the switch
bool CMUndoSuspended();  // the kernel's log replays, rolls back or is absent
bool CMUndoJournalling();  // switch on and log not suspended
bool CMUndoInRelease();  // a deferred operation is being carried out

void CMUndoRegister(int op, CMUndoHandler handler);  // replay slot of op 0..39
void CMDeferRegister(int op, CMDeferHandler handler);  // deferred op -1..-19 owned by other modules
void CMUndoResetHandlers();  // empties both tables (termination)

uint32_t CMSaveUndoBytes(int32_t op, const void* data, size_t length);
uint32_t CMSaveUndoWords(uint32_t first, uint32_t second, const uint32_t* third, int32_t op);
// The record with length zero bytes; *out receives its data to fill before the next journal
// call (null with journalling off).
uint32_t CMSaveUndoReserve(int32_t op, size_t length, void** out);
uint32_t CMSaveUndoTextAndBytes(int32_t op, const char* text, size_t textLength, const void* data,
                                size_t dataLength);  // data first, then the text
uint32_t CMSaveUndoNameEntry(const char* text, uint16_t value);  // operation 8

// Journals the deferred op (negative) with its data, or carries it out at once when
// journalling is off or a release is running.
uint32_t CMDeferOp(const void* data, int32_t op, size_t length);
uint32_t CMFreeUndoable(void* block, TKPoolId pool, uint16_t size);  // -18: freed with the step
uint32_t CMFreeLater(void* block);  // -19: TKMemFree with the step
uint32_t CMStrPoolFreeUndoable(void* block, uint16_t size);  // -18 in "Core MM"

// The pending-change token: a block of "CELLDATAHEAP" freed with the step.
struct CMUndoTokenRecord {
    uint32_t first;  // not set here
    uint16_t size;
    uint8_t op;
};
uint32_t CMUndoToken(uint8_t op, uint16_t size, CMUndoTokenRecord** out);

uint32_t CMUndoBeginStep();  // a kernel step of kind 2 when journalling
uint32_t CMUndoEndStep();  // closes the innermost step when journalling
void CMUndoDiscardStep();  // drops the newest step unrestored; its deferred frees run
void CMUndoDropLast();  // takes back the newest record, running its release
void CMUndoEndReserve();  // the undo space reserved for a pending token is given back

// Holds the undo log's flushing for its scope, so that records a long run leans on stay; a
// hold already in force when it began is left in force.
class CMUndoFlushHold {
public:
    CMUndoFlushHold();
    ~CMUndoFlushHold();
    CMUndoFlushHold(const CMUndoFlushHold&) = delete;
    CMUndoFlushHold& operator=(const CMUndoFlushHold&) = delete;

private:
    bool held_;
};

// Pointer cells: the only way the framework stores a counted pointer. A cell owns one
// counted reference to the object it holds. Plain cells use the object word (TKPtrSet,
// TKPtrFree); watched cells are also linked into the held object's list of cells, so that
// the object empties them and tells their notice target when it is deleted.
#pragma once

#include <cstdint>

class TKcSafeObj;
class TKcListenIface;
struct TKArchiveRecord;
struct TKPtrUndoRecord;

struct TKPtrCell {
    TKcSafeObj* object = nullptr;  // the held object, or null
    TKPtrUndoRecord* undo = nullptr;  // undo records of this cell still in the log
    TKPtrCell* prev = nullptr;  // neighbours in the held object's list
    TKPtrCell* next = nullptr;
    uintptr_t target = 0;  // TKcListenIface told of the deletion; bit 0: told
};

// Payload of the undo records that refer to a cell; disarmed (cell 0) when the cell dies.
struct TKPtrUndoRecord {
    TKPtrCell* cell;
    TKcSafeObj* object;  // held before the change
    TKPtrUndoRecord* next;  // older record of the same cell
    TKPtrUndoRecord* prev;  // newer record
};

inline constexpr uintptr_t kTKCellTold = 1;

TKcListenIface* TKPtrTarget(const TKPtrCell* cell);  // the notice target, or null
void TKPtrSetTarget(TKPtrCell* cell, TKcListenIface* target);  // not yet told

TKcSafeObj* TKAddRef(TKPtrCell* cell);  // AddRef (0) on the held object; returns it
TKPtrCell* TKPtrSet(TKPtrCell* cell, TKcSafeObj* object);  // plain store: ref new, release old
TKPtrCell* TKPtrClear(TKPtrCell* cell);  // TKPtrSet (cell, null)
// Releases the held object and empties the cell; flags bit 0 frees the cell (TKMemFree).
// Undo records of the cell are disarmed first, so a later undo never touches it.
TKPtrCell* TKPtrFree(TKPtrCell* cell, uint32_t flags);
// Watched store: ref new, link into its list, unlink from the old one, release old last.
TKPtrCell* TKPtrAssign(TKPtrCell* cell, TKcSafeObj* object);
TKPtrCell* TKPtrAssignFrom(TKPtrCell* cell, const TKPtrCell* source);
TKcSafeObj* TKPtrAttach(TKPtrCell* cell);  // links the cell at the head of its object's list
// Empties a watched cell with an undo record that puts the object back.
void TKPtrDetachUndoable(TKPtrCell* cell);
TKPtrCell* TKPtrClearUndoable(TKPtrCell* cell);  // detach when it holds an object; answers null
// Destructor of a watched cell: empties it, disarms its undo records; flags bit 0 frees it.
TKPtrCell* TKPtrHolderDtor(TKPtrCell* cell, uint32_t flags);
// Empties a plain cell with an undo record that stores the object back.
TKPtrCell* TKPtrSetNullUndoable(TKPtrCell* cell);
TKPtrCell* TKPtrCellInit(TKPtrCell* cell);  // all five words 0

// --- In archives: a cell is saved as the held object's number, 0 when empty ---
void TKPtrSave(const TKPtrCell* cell, TKArchiveRecord* record);  // SaveReference of the object
// Reads a number: 0 empties the cell; an object already loaded under it is assigned (linked);
// any other number leaves the cell as it is and queues a fix-up on the load map, which
// TKResolveLoadFixups completes unless the cell has died (TKPtrFree, TKPtrHolderDtor) by
// then. A number the map cannot take, or one whose object is not a safe object, is refused
// with kTKErrReadFailed.
TKPtrCell* TKPtrReadWatched(TKPtrCell* cell, TKArchiveRecord* record);
// The same for a plain cell: 0 stores null without releasing; objects are stored with TKPtrSet.
TKPtrCell* TKPtrReadPlain(TKPtrCell* cell, TKArchiveRecord* record);

// --- Kernel-internal ---
void TKPtrUnlink(TKPtrCell* cell, TKcSafeObj* from);  // out of from's list (if in it); prev, next 0
// A record that refers to the cell joins the cell's chain (newest first), so that the
// cell's end disarms it (cell 0); unchaining an armed record leaves the chain and disarms it.
void TKPtrChainRecord(TKPtrCell* cell, TKPtrUndoRecord* record);
void TKPtrUnchainRecord(TKPtrUndoRecord* record);

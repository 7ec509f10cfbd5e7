// Attached entries of cells: data a cell carries besides its value (its note, a value of the
// display layer, a second text), kept per cell on a holder that its file's attachment index
// finds by address; the slot's flag 0x10 says that a cell has any. Kinds are single bits; the
// store keeps the bytes. Every change is journalled (operation 33). Addresses given with a
// file are file-relative; results are 0 or a code.
#pragma once

#include "core/cellmgr/cmaddr.h"

#include <cstdint>

struct CMLoadContext;

inline constexpr uint8_t kCMAttachNote = 1;  // the cell's note text
inline constexpr uint8_t kCMAttachDisplay = 2;  // a 16-bit value of the display layer (256: none)
inline constexpr uint8_t kCMAttachText = 4;  // a second text
inline constexpr uint32_t kCMAttachTextRoom = 1025;  // bytes of a converted text from a file

struct CMAttachEntry {
    CMAttachEntry* previous;
    CMAttachEntry* next;
    uint32_t length;
    uint8_t kind;  // the data bytes follow the entry
};
inline uint8_t* CMAttachData(CMAttachEntry* e) { return reinterpret_cast<uint8_t*>(e + 1); }

// Attaches data of a kind to a cell (an entry of that kind is replaced), then reports the cell:
// 0 or kCMErrOutOfMemory.
uint32_t CMCellAddAttachment(CMCellAddr a, uint16_t file, uint8_t kind, const void* data, uint32_t length);
// Removes the cell's entry of the kind; the last one takes the cell's flags with it.
uint32_t CMCellRemoveAttachment(CMCellAddr a, uint16_t file, uint8_t kind);
uint32_t CMAttachKinds(CMCellAddr a, uint16_t file);  // the kinds of the cell's entries, 0 when none
// The data of the cell's entry of the kind, or null; *length its bytes when given.
void* CMGetCellExtra(CMCellAddr a, uint16_t file, uint8_t kind, uint32_t* length = nullptr);
// Calls back with every holder of the file (global address, first entry) in address order; 1
// stops the walk with 0, another non-zero answer stops it and is returned.
using CMAttachVisitFn = int32_t (*)(CMCellAddr address, CMAttachEntry* first, void* argument);
int32_t CMAttachIndexVisit(CMAttachVisitFn callback, void* argument, uint16_t file);
// A file's attachment record (16-bit type, 16-bit length, packed file address, kind byte, data)
// stored at its destination when its kind is in the mask: 0 or an error.
uint32_t CMFileAttachRecord(const uint8_t* record, uint32_t size, CMLoadContext* context, uint32_t mask);

// --- Cells moved, copied, erased and released (global addresses) ---
uint32_t CMAttachRemoveAll(CMCellAddr a);  // every entry of the cell, journalled
// The cell's entries taken out with its holder (journalled as removals); the list goes to the
// caller, who hangs it on a cell with CMAttachInstall or frees it with CMAttachFreeList.
CMAttachEntry* CMAttachDetach(CMCellAddr a);
uint32_t CMAttachInstall(CMCellAddr a, CMAttachEntry* entries);
void CMAttachFreeList(CMAttachEntry* entries);
// Entries of the source whose kinds are in the mask put at the target; when there are none, the
// target's entries of those kinds go.
uint32_t CMAttachCopy(CMCellAddr from, CMCellAddr to, uint32_t mask);
void CMAttachRekey(CMCellAddr from, CMCellAddr to);  // a moved cell's holder follows it
// --- Shifts of cells and sheets (global addresses, nothing journalled but the copies) ---
// Copies of the cell's entries journalled as removed (operation 33), their memory going with
// the step; the cell keeps its own, which a shift then frees with CMAttachRemoveAll unjournalled.
uint32_t CMAttachJournalCopies(CMCellAddr a);
// Holders of cells that moved follow them: pairs of from and to addresses, in any order.
struct CMAttachMove {
    CMCellAddr from, to;
};
void CMAttachCellsMoved(const CMAttachMove* moves, uint32_t count);
// Sheets from index on moved by delta in every file's index (sheets inserted or taken away).
void CMAttachSheetsShift(uint32_t index, int32_t delta);
uint32_t CMAttachSheetsRemove(uint32_t first, uint32_t count);  // every entry of the cells of the sheets
void CMRegisterAttachReplays();  // operation 33

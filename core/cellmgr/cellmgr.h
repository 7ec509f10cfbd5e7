// The cell store: every cell of every loaded file in column blocks of slots, the loaded
// files and their sheets, the recalculation settings, searches, and the cell records that
// are put, read and erased with undo. Results are 0 or a core code (core/system/cmerror.h).
// User-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmattach.h"  // attached entries of cells: notes and display data
#include "core/cellmgr/cmlinks.h"  // external file links and their caches
#include "core/cellmgr/cmload.h"  // cells fed by file filters: CMLoadContext, CMFileCellRecord
#include "core/cellmgr/cmnameindex.h"  // the store-wide name index
#include "core/cellmgr/cmnames.h"  // range names, generated names, names by range
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmsheetname.h"  // sheet names: CMSheetIndexByName, CMReplaceSheetName
#include "core/cellmgr/cmsheettable.h"  // the sheet and file tables as sheets are inserted and deleted
#include "core/cellmgr/cmsortlist.h"  // the store's sorted lists
#include "core/cellmgr/cmspan.h"
#include "framework/kernel/tkmemory.h"

#include <cstdint>

struct CMCellBlock;
struct CMColumnEntry;

// Record kinds, the low nibble of a slot's type byte; the high nibble keeps flags.
enum : uint8_t {
    kCMKindEmpty = 0,
    kCMKindLabel = 1,
    kCMKindFormula = 2,
    kCMKindNumber = 4,
    kCMKindError = 5,
    kCMKindShortPacked = 8,
    kCMKindPacked = 9,
    kCMKindMask = 0x0F,
    kCMTypeAttached = 0x10,
};
inline constexpr uint32_t kCMValueErr = 192;
inline constexpr uint32_t kCMValueNA = 208;
inline constexpr uint32_t kCMLabelMax = 512;  // bytes of a label record before its NUL

// The unit of CMPutCell and CMGetCell: a record pointer (for kinds 8 and 9 the packed word
// itself), the whole type byte and, with flag 0x10, the cell's attached entries.
struct CMCellContents {
    void* record;
    uint32_t type;
    CMAttachEntry* attached = nullptr;
};

// What the engine above the store registers; every entry may be null.
struct CMStoreHooks {
    void (*readyTask)(uint32_t task) = nullptr;  // 0 Relink, 1 Recalc, 2 CPA Cleanup, 3 Name Cleanup
    uint32_t (*allowChange)(CMCellAddr first, CMCellAddr last, uint16_t file) = nullptr;  // nonzero refuses
    // A range's contents changed (sheet marked)
    void (*contentsChanged)(CMCellAddr first, CMCellAddr last) = nullptr;
    void (*appSetMode)(uint32_t mode, bool on) = nullptr;  // application modes 0, 18, 19
    void (*peekQueue)() = nullptr;  // a look at the message queue
    // A loaded file's name; its length
    int32_t (*fileName)(uint16_t file, char* out, uint32_t room) = nullptr;
    // The sheet (global) and rows the active view shows; false when there is none.
    bool (*visibleRows)(uint32_t* sheet, uint32_t* firstRow, uint32_t* lastRow) = nullptr;
    void (*repaintRow)(uint32_t sheet, uint32_t row, uint32_t firstColumn, uint32_t lastColumn) = nullptr;
    // The prefix's alignment
    void (*labelAlign)(CMCellAddr a, uint16_t file, uint8_t prefix, uint32_t flag) = nullptr;
    void* (*document)(uint16_t file) = nullptr;  // the cell engine's document of a loaded file, or null
    // A notice to the document of a file (around names made for it); non-zero refuses.
    uint32_t (*documentNotice)(uint16_t file, uint32_t notice, const void* data) = nullptr;
    void (*namesChanged)() = nullptr;  // names or the references they stand for changed (CMNamesChanged)
};
void CMStoreSetHooks(const CMStoreHooks* hooks);  // the table stays the caller's
const CMStoreHooks* CMStoreGetHooks();

// --- Life ---
uint32_t CMStoreStartup();  // the core's start-up with the store's tables; 0 or kCMErrOutOfMemory
void CMStoreShutdown();  // termination: every file, table and pool goes

// --- Sheets, column tables and blocks (window-relative sheet numbers) ---
uint32_t CMSheetSelectCurrent(uint32_t sheet);  // 1, or 0 when the sheet has no column table
CMColumnEntry* CMColumnFor(CMCellAddr a);  // null: no table or past its last column
CMColumnEntry* CMColumnEntryAt(uint32_t column, uint32_t sheet);  // the current sheet is kept
CMColumnEntry* CMColumnReserve(uint32_t column, uint32_t sheet);  // made or widened; null on no memory
CMCellBlock* CMBlockForRow(CMColumnEntry* column, uint32_t row);  // cached slot on the row
CMCellBlock* CMBlockAtOrAfter(CMColumnEntry* column, uint32_t* row, uint32_t lastRow);
CMCellBlock* CMBlockAtOrBefore(CMColumnEntry* column, uint32_t* row, uint32_t firstRow);
void* CMCellLookup(CMCellAddr a, uint8_t* kind);  // record (payload address for inline kinds), kind
uint8_t CMCellTypeByte(CMCellAddr a);  // 0 when there is no slot
void* CMCellRecord(CMCellAddr a);  // valid until the slot changes
CMCellBlock* CMSlotReserve(CMCellAddr a);  // null when memory runs out or the sheet is unknown
CMColumnEntry* CMRowsReserve(CMColumnEntry* column, uint32_t columnNumber, uint32_t firstRow,
                             uint32_t lastRow, CMCellBlock** lastBlock);
uint32_t CMSlotStore(CMCellAddr a, uint64_t payload, uint8_t kind);  // 0, or 1 when no slot
uint32_t CMSlotSetBits(CMCellAddr a, uint8_t bits);  // 0 or kCMErrOutOfMemory
// Takes the payload out and empties the slot; mode bit 0 clears the flags too. The old type
// byte (kind only without bit 0), 0 when empty.
uint8_t CMCellTake(CMCellAddr a, uint64_t* payload, uint32_t mode);
// Mode bit 0 pointer and kind, bit 1 the flags, bit 2 frees a block left empty.
uint32_t CMSlotClear(CMCellAddr a, CMCellBlock* block, uint32_t mode);
uint32_t CMCellClear(CMCellAddr a, uint32_t mode);
void CMSelectFileSheets(int32_t file);  // -1 selects the whole table
void CMSelectAllSheets();
uint32_t CMGlobalSheet(uint32_t sheet);  // a window-relative sheet in the whole table
uint32_t CMEnsureSheetCapacity(uint32_t sheetsToAdd, int32_t file);  // kCMErrOutOfBounds past 256 sheets
// An alternative table of count sheet entries (the caller's) in force with its own pool.
void CMAltSheetTableBegin(void* table, uint32_t count, TKPoolId pool);
void CMAltSheetTableEnd();
bool CMAltSheetTableInForce();  // between CMAltSheetTableBegin and CMAltSheetTableEnd
uint32_t CMCompact(uint32_t synchronous);  // one compaction run; 0 or the error that stopped it
void CMCompactRequest();  // a full request, after erasing
uint32_t CMCompactPending();  // quick and full counters, for the task and tests

// --- Loaded files and their sheets (global sheet numbers) ---
// Adds count sheets at the global sheet first, for a new file (file -1, its id returned in
// *newFile) or an existing one. 0, kCMErrOutOfMemory or kCMErrOutOfBounds.
uint32_t CMFileAddSheets(uint32_t first, uint32_t count, int32_t file, uint32_t mode, int32_t* newFile);
int32_t CMSheetFileIndex(uint32_t sheet);  // -1 past the used sheets
int32_t CMFileFirstSheet(uint32_t file);
int32_t CMFileSheetCount(uint32_t file);
int32_t CMFileLastSheet(uint32_t file);
uint32_t CMFilesUsed();
uint32_t CMSheetsUsed();
const char* CMSheetName(uint32_t sheet, uint32_t file);  // null past the file's last sheet or unnamed
TKPoolId CMSheetHeap(uint32_t sheet);  // the file's "CELLSHEETHEAP", made on first use
uint32_t CMFileReleaseSheets(uint32_t first, uint32_t count, uint32_t flags);
// Removes a file's entry (journalled, its heap freed when the step goes); with
// kCMFileEntryEmptied the entry's sheets were closed already and it holds none.
inline constexpr uint32_t kCMFileEntryEmptied = 0x400;
uint32_t CMFileEntryRemove(uint32_t file, uint32_t flags);
uint32_t CMStoreClear(uint32_t flags);
void CMBulkChangeFlagSet();  // single changes are neither checked nor reported until cleared
void CMBulkChangeFlagClear();

// --- Recalculation settings ---
uint32_t CMSetRecalcAutomatic();
uint32_t CMSetRecalcManual();
uint32_t CMSetIterations(uint32_t count);
uint32_t CMSetOrderNatural();  // 0, or kCMErrOutOfMemory when it could not be journalled
uint32_t CMSetOrder1();
uint32_t CMSetOrder2();
uint32_t CMSetRecalcMode(uint32_t code, uint32_t fallback);
uint32_t CMRecalcPending();
CMCellAddr CMCircularInfo(uint32_t* flag);
uint32_t CMRecalc(uint32_t force, uint32_t modeSwitch, uint32_t waitSwitch);
uint32_t CMRecalcWait(uint32_t force, uint32_t modeSwitch);
uint32_t CMRecalcIfNeeded(uint32_t force);
uint32_t CMRecalcSettingsReset();
struct CMRecalcSettingsView {
    uint32_t order, iterations, automatic;
    bool dirty, pending, busy, circular;
};
CMRecalcSettingsView CMRecalcSettingsNow();
void CMRecalcMarkDirty();  // cells wait for recalculation (the driver's entry)
void CMRecalcFinished();  // the driver brought every formula up to date
void CMRecalcNoteCircular(bool on, CMCellAddr cell);  // a circle met (or none) and its cell

// --- Searches (cursors are addresses updated in place) ---
CMCellBlock* CMNextUsedInColumn(CMColumnEntry* column, uint32_t* row);
uint8_t CMCursorNextUsed(CMCellAddr* cursor, void** record, uint32_t whole);
uint32_t CMCursorSeek(CMCellAddr* cursor,
                      uint32_t flags);  // flags 1 empty, 0x40 kind, 0x800 not label, 4 formulas
uint8_t CMNextUsedInRow(CMCellAddr* cursor, uint32_t lastColumn, void** record);
uint8_t CMPrevUsedInRow(CMCellAddr* cursor, void** record);
CMColumnEntry* CMNextUsedColumn(uint32_t* column, uint32_t bound, uint32_t sheet);
CMColumnEntry* CMPrevUsedColumn(uint32_t* column, uint32_t bound, uint32_t sheet);
int32_t CMLastUsedSheet();
int32_t CMRowBoundary(CMCellAddr a, uint32_t mode);  // upwards: 0 nearest used, 1 nearest empty
CMCellAddr CMNavigateEdge(CMCellAddr a, uint32_t direction);  // 1 left 2 down 3 right 4 up 6/8 sheets
uint32_t CMNextUsedSheet(uint32_t sheet);  // 256 when none

// --- Cell records ---
uint32_t CMPutLabel(CMCellAddr a, const char* text, uint8_t prefix);
uint32_t CMPutNumber(CMCellAddr a, const double* value);
uint32_t CMPutPacked(CMCellAddr a, uint32_t packed);
uint32_t CMPutError(CMCellAddr a, uint32_t value);  // 192 ERR or 208 NA
uint32_t CMPutNumberFromShort(CMCellAddr a, uint16_t packed);  // plain integer forms
uint32_t CMSetLabelPrefix(CMCellAddr a, uint8_t prefix);
// A label typed into a file-relative cell: CMPutLabel, then its prefix's alignment given to the
// cell's style by the cell engine. As CMPutLabel.
uint32_t CMSetCellFromText(CMCellAddr a, uint16_t file, const char* text, uint8_t prefix, uint32_t flag);
const char* CMLabelText(CMCellAddr a);  // the label record (prefix first) or null
// Stores contents without journalling (file loading and block operations journal above); with
// whole, the cell's old attached entries go and the given ones are hung on it.
uint32_t CMPutCell(CMCellAddr a, const CMCellContents* contents, uint32_t whole);
// Takes the contents out; the caller owns the record (a number record is made for it) and, with
// mode bit 0, the attached entries.
uint32_t CMGetCell(CMCellAddr a, CMCellContents* out, uint32_t journal, uint32_t mode);
void* CMCellPeek(CMCellAddr a, uint32_t* type);
uint32_t CMCellErase(CMCellAddr a, uint32_t whole);
uint32_t CMCellEraseAll(CMCellAddr a);
uint32_t CMCellCopy(CMCellAddr from, CMCellAddr to);
uint32_t CMCellMove(CMCellAddr from, CMCellAddr to);
double CMCellNumber(CMCellAddr a);  // the value of a number cell (kind 4), 0 otherwise
// File-relative addresses: the sheet byte counts from the file's first sheet.
uint32_t CMAddrToGlobal(CMCellAddr a, uint16_t file, CMCellAddr* global);  // 0 or kCMErrOutOfBounds
void* CMCellLookupInFile(CMCellAddr a, uint16_t file, uint8_t* kind);  // as CMCellLookup
uint32_t CMPutPackedRel(CMCellAddr a, uint16_t file, uint32_t packed);
uint32_t CMCellEraseRel(CMCellAddr a, uint16_t file, uint32_t whole);
uint32_t CMPackedFromShort(uint16_t packed, uint32_t* out);  // 0, or kCMErrBadRecord for scaled forms

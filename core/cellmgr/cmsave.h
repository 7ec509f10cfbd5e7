// The cell store's side of a save: the range being saved, and its cells, column occupancy and
// sheet names sent as records to the cell engine's save events, which the file filter turns into
// the file; and the reader of the engine's own record stream, which feeds the same records back.
// A record is a type and its bytes (addresses relative to the saved range's first cell, packed
// like CMCellAddr; numbers and cached values as 8-byte doubles). Results are 0 or a code;
// user-interface thread only.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmload.h"
#include "core/cellmgr/cmref.h"

#include <cstdint>

class TKcArchive;

// Save records.
enum : uint16_t {
    kCMSaveRangeName = 9,
    kCMSaveDefinedName = 10,
    kCMSaveErr = 20,
    kCMSaveNA = 21,
    kCMSaveLabel = 22,
    kCMSaveForeignNumber = 23,
    kCMSaveShortPacked = 24,
    kCMSaveForeignFormula = 25,
    kCMSaveString = 26,
    kCMSaveColumn = 31,
    kCMSaveSheetName = 35,
    kCMSavePacked = 37,
    kCMSaveAttached = 38,
    kCMSaveNumber = 39,
    kCMSaveFormula = 40,
};
inline constexpr uint16_t kCMSaveSheetNameMark = 14000;  // the first word of a sheet-name record

// Kinds of save.
enum : uint32_t {
    kCMSaveRangeInFile = 1,  // from the file's first cell to the given last address
    kCMSaveWholeFile = 2,  // the used extent of the file's sheets
    kCMSaveRange = 4,
    kCMSaveSheets = 64,  // the sheets of the given range, whole
};
inline constexpr uint32_t kCMSaveFormulaRoom = 2036;  // bytes of a formula's code in a record

// What the cell engine registers for saving and reading back; every entry may be null.
struct CMSaveHooks {
    // The engine's two save events: a record handed to the file interface; nonzero stops the save.
    uint32_t (*event)(uint16_t type, const uint8_t* record, uint16_t length) = nullptr;
    uint32_t (*eventAlt)(uint16_t type, const uint8_t* record, uint16_t length) = nullptr;
    // The label text (after its prefix, room bytes) given the prefix of the cell's alignment;
    // false when it does not fit.
    bool (*labelWithPrefix)(CMCellAddr cell, char* text, uint32_t room) = nullptr;
    // The engine's readers of its name records (types 9 and 10) and column records (type 31).
    uint32_t (*nameRecord)(uint16_t type, const uint8_t* record, uint16_t length,
                           CMLoadContext* context) = nullptr;
    uint32_t (*columnRecord)(const uint8_t* record, uint16_t length, int16_t file, uint32_t mode) = nullptr;
    // Whether the engine reserves the name (a defined name of the engine's own that the library's
    // own format does not keep when it reaches row 8192).
    bool (*reservedName)(const char* text) = nullptr;
};
void CMSaveSetHooks(const CMSaveHooks* hooks);  // the table stays the caller's
const CMSaveHooks* CMSaveGetHooks();
// A record to the save's event in force; its answer.
uint32_t CMSaveSend(uint16_t type, const uint8_t* record, uint16_t length);
// The save in progress as CMSaveRangeBegin set it: its kind, the saved range's first cell
// (global), which the records' addresses are measured from, and its last cell.
struct CMSaveBounds {
    uint32_t kind;
    CMCellAddr origin;
    CMCellAddr last;
};
CMSaveBounds CMSaveCurrentBounds();

// Sets the save kind and the range saved (made global): its first cell is the origin of the
// records' addresses. The file's sheets for the whole-file kinds.
uint32_t CMSaveRangeBegin(uint32_t kind, int16_t file, uint32_t sheetCount, const CMRefRecord* range);
// A record for every cell of the range: values, labels, and formulas in the file form of the
// format (4099 and 4101 the library's own, others foreign) or, with formulas off, their values.
// A formula whose file form does not fit a record is saved as its value. The event's answer
// that stopped it, or 0. The Alt forms go to the second event.
uint32_t CMSaveCells(const CMRefRecord* range, uint32_t formulas, uint32_t format);
uint32_t CMSaveCellsAlt(const CMRefRecord* range, uint32_t formulas, uint32_t format);
// A record for every name of the file of the saved range, to the first event in the library's
// own format: range names, and undefined names with an annotation and the data-analysis tool's
// (type 9), defined and indirect names (type 10). Generated names, and indirect names except
// those defined by name when the whole file is saved, are not written. With the range kind of
// save only names inside the saved range are written. The event's answer that stopped it, or 0.
uint32_t CMSaveNames();
// The same to the second event for the names of file in the format given; the range (null: the
// saved one) bounds a range save, and with filter only names on the range's first sheet go.
uint32_t CMSaveNamesAlt(uint32_t filter, int16_t file, const CMRefRecord* range, uint32_t format);
// A record (type 38) for every attached entry of the range's cells, to the event the save's last
// records went to (the first after CMSaveRangeBegin).
uint32_t CMSaveAttachments(const CMRefRecord* range);
// With flag, attached entries other than notes are skipped; the skipped flag is cleared.
void CMSaveRestrictEntries(uint32_t flag);
uint32_t CMSaveSkippedEntries();  // 1 when the restriction is on and an entry was skipped
// Column occupancy of the file: per used column its blocks' first and highest used rows.
uint32_t CMSaveColumns(int16_t file);
uint32_t CMSaveColumnsAlt(int16_t file);
// The names of the file's sheets first .. first + count - 1, numbered from the first.
uint32_t CMSaveSheetNames(int16_t file, uint32_t first, uint32_t count);
uint32_t CMSaveSheetNamesAlt(int16_t file, uint32_t first, uint32_t count);
// The reading side of a sheet-name record (its bytes after the type and length): mode 1 ignores
// it; mode 3 gives it to the cache of the link being read; otherwise a sheet of the file takes the
// name (cut to 15 bytes). 0, or kCMErrOutOfMemory.
uint32_t CMLoadSheetName(const uint8_t* record, uint16_t length, int16_t file, uint32_t mode);
// Reads the engine's record stream back into the store: with flag 1 (a full load) names, cells,
// columns, sheet names and attached entries (notes only with flag 2), without it only names when
// flag 4 is given and attached entries when flag 2 is. Stops at the end or at the
// first error, which is returned; the archive is closed in every case.
uint32_t CMReadEngineRecords(TKcArchive* archive, CMLoadContext* context, uint32_t flags);

// Reference records of the cell store as the formula engine uses them: packed addresses, the
// shared reference table behind compiled code, range names, the file and sheet table and the
// external-file links. Compiled code holds a reference as a 32-bit handle (CMRefHandle) into
// this table, so that its elements keep their widths on every platform.
#pragma once

#include "core/cellmgr/cmaddr.h"
#include "framework/kernel/tkerror.h"

#include <cstddef>
#include <cstdint>

// A 32-bit handle of a reference record; 0 is no record.
using CMRefHandle = uint32_t;

// X(name, code)  what the reference operations answer besides kCMErrOutOfMemory
#define CM_REF_ERROR_CODES(X) \
    X(kCMRefErrNotLoaded, 0x800cc105) /* the reference's external file is not loaded */ \
    X(kCMRefErrUnusable, kTKErrCoreUnusable) /* a reference or name that cannot be used */ \
    X(kCMRefErrFileName, 0x800cc110) /* a file name refused for an external reference */ \
    X(kCMRefErrIterDone, 0x800cc111) /* a range walk that cannot deliver a cell */ \
    X(kCMRefErrAnalysis, 0x801ec100) /* a name that belongs to the data-analysis tool */

enum CMRefErrorCode : uint32_t {
#define CM_REF_ERROR_ENUM(name, code) name = code,
    CM_REF_ERROR_CODES(CM_REF_ERROR_ENUM)
#undef CM_REF_ERROR_ENUM
};

// Kinds of reference records (low four bits of byte 0).
enum CMRefKind : uint8_t {
    kCMRefCell = 2,
    kCMRefLocalName = 3,
    kCMRefExternalLoaded = 4,
    kCMRefName = 5,
    kCMRefDefinedName = 6,
    kCMRefExternalName = 7,
    kCMRefExternalUnloaded = 8,
    kCMRefDeleted = 10,
    kCMRefAnalysisName = 11,
    kCMRefIndirectName = 12,
    kCMRefAnyFileName = 13,
    kCMRefFreeSlot = 14,
    kCMRefPlainRange = 15,
};

// Flags byte of a reference record.
inline constexpr uint8_t kCMRefTwoCorners = 0x40;
inline constexpr uint8_t kCMRefInOrder = 0x80;

// Bit 7 of the kind byte: what the reference stands for changed.
inline constexpr uint8_t kCMRefChanged = 0x80;
inline constexpr uint8_t kCMRefOrderCached = 0x20;  // marks: the natural order's cache is set

// The 12-byte reference record. For kinds 5 and 12 `first` holds the handle of the record that
// the name stands for, for kinds 6 and 13 the handle of its definition (for 13 of kind 3 while
// exactly one file defines the name); for kinds 2, 3, 4, 7, 8 and 15 the corners are the range.
struct CMRefRecord {
    uint8_t kind;  // low four bits: CMRefKind
    uint8_t flags;  // relative bits 0-5, kCMRefTwoCorners, kCMRefInOrder
    int16_t fileId;  // -1 global sheets, -2 unspecified file, other negatives external links
    CMCellAddr first;
    CMCellAddr last;
};
static_assert(sizeof(CMRefRecord) == 12);

// --- Records ---
void CMRefInit(CMRefRecord* record, int16_t fileId);  // clears a record for a parse
// Fills a plain range (kind 15, flags 0xff, file id -1) and returns it.
CMRefRecord* CMRefMakeRange(CMRefRecord* record, CMCellAddr first, CMCellAddr last);
// Swaps corners that are out of order, with their relative bits; the swapped bits of the second
// corner, 0 when nothing moved.
uint8_t CMRefNormalise(CMRefRecord* record);
// Sets kCMRefInOrder when no first coordinate lies after the last, else clears it.
CMRefRecord* CMRefNormaliseFlag(CMRefRecord* record);

// --- The shared table ---
// The shared record with the same content as the range (flag sets or clears 0x40 after the
// in-order flag is set), one more use counted on it; 0 when no memory is left.
CMRefHandle CMRefMakeShared(const CMRefRecord* range, uint32_t sheet, int flag);
// A new counted record of kind 4 or 8 for an external range; 0 when no memory is left.
CMRefHandle CMRangeRecordMake(uint8_t kind, int16_t fileId, const CMRefRecord* range);
const CMRefRecord* CMRefGet(CMRefHandle handle);  // the record, or null for a handle not in use
// Drops a formula's use of a record; the last use frees it. Name records (kinds 5 and 12) are
// counted through CMRefUse instead.
void CMRefRelease(uint32_t sheet, CMRefHandle handle, int32_t fileIndex);
// Flag 1 adds a use of a counted record, flag 0 drops one; plain ranges are left alone.
void CMRefUse(CMRefHandle handle, int flag);
uint32_t CMRefUseCount(CMRefHandle handle);  // uses held now, 0 for a free handle
uint32_t CMRefLiveCount();  // records in use (leak checks)
// Recalculation marks of a record (kCMRefChanged), kept beside it: 0 for a free handle.
uint8_t CMRefMarks(CMRefHandle handle);
void CMRefMarksSet(CMRefHandle handle, uint8_t bits);
void CMRefMarksClear(bool shared, bool counted, uint8_t bits);  // over the records of those classes
// Calls fn for every record in use, which may change it in place and answers whether it did;
// the shared records are then indexed by their new content (one equal to another stops being
// shared). Used when sheets move.
void CMRefEditAll(bool (*fn)(CMRefHandle handle, CMRefRecord* record, void* user), void* user);
void CMRefRewrite(CMRefHandle handle, const CMRefRecord* content);  // one record, indexed again
// Resolves any reference into a plain range in global sheets (names followed); flag 2 refuses an
// unloaded external file with kCMRefErrNotLoaded, flag 4 keeps the corners as they are; 0 or
// kCMRefErrUnusable.
uint32_t CMRefResolve(const CMRefRecord* record, CMRefRecord* out, uint32_t flags);
// As CMRefResolve, but a local file's range keeps its file id with file-relative sheets, and a
// link's range keeps the link id and its own sheets once checked against the link's extent.
uint32_t CMRefResolveToFile(const CMRefRecord* record, CMRefRecord* out, uint32_t flags);
// A link's range in its own sheets converted to global sheets: 1, or 0 when a sheet lies past
// the link's last sheet or a row past its last row.
uint32_t CMRangeFromExternal(CMRefRecord* range, int16_t linkId);
// Global sheets made relative to the file's first sheet, and the file id stored.
void CMRangeMakeFileRelative(CMRefRecord* range, int16_t fileId);

// --- Questions on a record (kinds compared by the whole first byte where said) ---
const CMRefRecord* CMRefDeref(const CMRefRecord* record);  // kind 5: its record, 12: the target
const CMRefRecord* CMRefIndirectTarget(const CMRefRecord* record);  // the target of kind 12, or null
uint8_t CMRefKind(const CMRefRecord* record);  // the low four bits
// The owning file: kind 15 of file -1 the file of its first sheet, else the record's own id.
int16_t CMRefFileId(const CMRefRecord* record);
int16_t CMRefTargetFileId(const CMRefRecord* record);  // CMRefFileId behind an indirect reference
int16_t CMRefRangeFile(const CMRefRecord* range);  // its id, or for -1 the file of its first sheet
uint32_t CMRefIsResolvable(const CMRefRecord* record);  // 1 when it resolves now
uint32_t CMRefIsUnresolved(const CMRefRecord* record);  // 1 when it needs a link whose file is not loaded
uint32_t CMRefIsNotRange(const CMRefRecord* record);  // 0 for what range operations accept
CMCellAddr CMRefFirstAddr(const CMRefRecord* record);  // resolved corner, -1 when it fails
CMCellAddr CMRefLastAddr(const CMRefRecord* record);
CMCellAddr CMRefFirstAddrChecked(const CMRefRecord* record, uint32_t* ok);  // *ok 1, or 0 with -1
CMCellAddr CMRefLastAddrChecked(const CMRefRecord* record, uint32_t* ok);
// Sheets, columns and rows of the resolved range; an unresolvable reference counts 1 of each.
uint32_t CMRefSheetCount(const CMRefRecord* record);
uint32_t CMRefColCount(const CMRefRecord* record);
uint32_t CMRefRowCount(const CMRefRecord* record);
// 64 when the reference cannot be resolved (an unloaded file refused), else kCMRefTwoCorners of
// the resolved record: 64 for a reference written in the range form, 0 for a single cell.
uint32_t CMRefTestMark(const CMRefRecord* record);
// The range of a name's record (kinds 5 and 12 followed) made relative to the name's file.
uint32_t CMRefEntryRange(const CMRefRecord* entry, CMRefRecord* out);
// The cell at the offsets from the reference's first corner: 0, 1 when it lies in a link whose
// file is not loaded (its own sheets), -1 when unresolvable or outside the range.
int32_t CMRangeCellAt(const CMRefRecord* record, uint32_t dc, uint32_t dr, uint32_t ds, CMCellAddr* out);
// 1 when the reference's range (ordered) meets the box: first row, column, sheet, then last ones.
uint32_t CMRefOverlaps(const CMRefRecord* record, const uint32_t box[6]);

// --- Files and sheets (on the store's file table) ---
// The first global sheet of a file and its last in *last; a file the store does not know
// spans sheets 0 to 255.
uint32_t CMFileSheetRange(int16_t fileId, uint32_t* last);
// The global sheet of a file named by the first `length` bytes of name (case ignored), or -1.
int32_t CMSheetIndexByName(const char* name, uint32_t length, int16_t fileId);

// --- Range names ---
// Defines (or redefines) a name of a file for a plain range; 0 or kCMErrOutOfMemory.
uint32_t CMNameDefine(const char* name, const CMRefRecord* range, int16_t fileId, CMRefHandle* out);
// The name record (kind 5) whose whole text equals the first `length` bytes of text, or 0.
CMRefHandle CMNameLookup(const char* text, uint32_t length, int16_t fileId);
const char* CMRefNameText(CMRefHandle handle);  // the text of a name record, or null
// Reads a name at *cursor (letters, digits, "_" and "."); when the file has it, moves the cursor,
// stores its record (no use counted) and answers 0, else kCMRefErrUnusable.
uint32_t CMNameParse(const char** cursor, int16_t fileId, CMRefHandle* out);
// Deletes a name: its reference becomes a deleted reference; 0, or kCMRefErrUnusable for no name.
uint32_t CMNameDelete(CMRefHandle handle);
void CMNameDeleteAll();  // every name of every file
// Calls back with every range name of the name table in the table's order (its text, its file
// and its record) until an answer is true; the table must not change meanwhile.
using CMNameWalkFn = bool (*)(const char* text, int16_t fileId, CMRefHandle name, void* user);
void CMRangeNameWalk(CMNameWalkFn callback, void* user);

// --- The range-name index: which name names a range ---
// Table 0 holds the names of open documents, table 1 those that refer to external files.
// The name of a reference record: a name record answers its own; a range (kinds 2 and 15)
// only when its six relative bits are uniform, unless flag 0x80 forces it. Null for none.
const char* CMRefFindName(const CMRefRecord* record, uint32_t flag);
const char* CMRefFindNameAlways(const CMRefRecord* record);
// The name of exactly one cell; without the flag only when its three relative bits are uniform.
const char* CMCellFindName(CMCellAddr address, uint8_t flags, uint32_t flag);
const char* CMCellFindNameAny(CMCellAddr address, uint8_t flags);
const char* CMRangeNameLookup(const CMRefRecord* range, int table);  // the first name in name order
// Calls back for every entry of a table in order (-1: the table used last); an answer of 1
// stops the walk with 0, other non-zero answers stop it and are returned.
using CMRangeNameFn = int32_t (*)(const CMRefRecord* range, const char* name, void* user);
int32_t CMRangeNameForEach(CMRangeNameFn callback, void* user, int table);
void CMRangeNameMarkPurge(uint32_t ignored, int table);
void CMRangeNameIndexClear();  // forgets both tables
// The index follows the name table: a name's entry made or moved to its range (0 or
// kCMErrOutOfMemory), and dropped.
uint32_t CMRangeNameIndexPut(CMRefHandle name, const char* text, const CMRefRecord* range, int16_t fileId);
void CMRangeNameIndexDrop(CMRefHandle name);
// Swaps corners so that each first coordinate is not past the last; 0x12 rows, 0x09 columns,
// 0x24 sheets swapped. The flags byte is not changed.
uint32_t CMRangeNormalise(CMRefRecord* range);
// Names a range after normalising it (bit 6 of the flags kept only with flags 0x40); an empty
// text names nothing. 0 or an error code.
uint32_t CMNameCreateForRange(const char* text, CMCellAddr first, CMCellAddr last, uint32_t flags,
                              CMRefHandle* out);

// --- Text of references (written at a cursor with room capacity; a NUL ends the text and the
// cursor is left on it; false, with an empty text, when it does not fit; flags of cmaddr.h) ---
// Where text is written for: the base cell (its sheet relative to its file) and the file.
struct CMTextContext {
    CMCellAddr base;
    int16_t fileId;
};
// A range of file-relative sheets with its file id; another file's (or a link's) with its file part.
bool CMRangeToText(const CMRefRecord* range, const CMTextContext* context, char** cursor, size_t capacity,
                   uint32_t flags);
// A range of global sheets seen from a cell of a global sheet, as a range of the file given.
bool CMGlobalRangeToText(const CMRefRecord* range, CMCellAddr base, int16_t fileId, char** cursor,
                         size_t capacity, uint32_t flags);
bool CMGlobalRangeToTextAtSheet(const CMRefRecord* range, uint32_t sheet, char** cursor, size_t capacity,
                                uint32_t flags);  // from cell A1 of that sheet, in its first sheet's file
// One cell with its marks, seen from the sheet of the context address.
bool CMAddrToText(uint8_t marks, CMCellAddr a, CMCellAddr context, char** cursor, size_t capacity,
                  uint32_t flags);
// A name record's text, after the file part when asked or when the file id is a link's.
bool CMAppendNameText(char** cursor, size_t capacity, const CMRefRecord* entry, int16_t fileId,
                      uint32_t flags);
// Any reference: ranges by their corners, names by their text (0x08: range names by their range).
bool CMRefToTextInFile(const CMRefRecord* reference, const CMTextContext* context, char** cursor,
                       size_t capacity, uint32_t flags);

// --- External links ---
// Accepts a file name for an external reference: copies it into out (room bytes); kCMRefErrFileName
// for an empty name, one with control characters, or one that does not fit.
uint32_t CMFileNameCheck(char* out, uint32_t room, const char* name);
// The link id (a negative file id) of a file name, made on first use; kCMRefErrFileName in *code when
// the link table is full.
int16_t CMLinkFind(const char* name, uint32_t* code);
const char* CMLinkName(int16_t linkId);  // the file name of a link, or null
bool CMLinkIsLoaded(int16_t linkId);
// The extent a link's file was read with: its last sheet (own numbering) and last row; until it
// is read, the whole grid. SetExtent records it (an error read gives sheet 0, row 65535).
void CMLinkExtent(int16_t linkId, uint32_t* lastSheet, uint32_t* lastRow);
void CMLinkSetExtent(int16_t linkId, uint32_t lastSheet, uint32_t lastRow);
void CMLinkForgetAll();

// Frees the reference table with every record in it (the store's termination; records still
// in use become invalid).
void CMRefTableTerm();

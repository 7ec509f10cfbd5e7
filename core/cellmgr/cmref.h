// Reference records of the cell store as the formula engine uses them: packed addresses, the
// reference table behind compiled code and names, resolution to ranges, the file and sheet
// table, and reference text. Compiled code holds a reference as a 32-bit handle (CMRefHandle)
// into this table, so that its elements keep their widths on every platform. Names are in
// cmnames.h, external-file links in cmlinks.h.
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
    kCMRefCell = 2,  // a range with its own file id
    kCMRefLocalName = 3,  // a range name
    kCMRefGenerated = 4,  // a generated name of a file or of a loaded link
    kCMRefName = 5,  // a use of a name
    kCMRefDefinedName = 6,  // a name defined directly
    kCMRefExternalName = 7,  // a name of a linked file, read from that file
    kCMRefGeneratedCached = 8,  // a generated name of a link whose file is not loaded
    kCMRefDeleted = 10,  // an undefined name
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

// The 12-byte reference record. A name's entry record (kinds 3, 4, 6 to 8 and 10 to 13) holds
// the handle of its definition in `first` (a record of the name's kind with the range; for 12
// the handle of the target, for 13 a range name while exactly one file defines the name); a use
// (kind 5) holds the handle of its name's entry record; kinds 2 and 15 hold the corners.
struct CMRefRecord {
    uint8_t kind;  // low four bits: CMRefKind
    uint8_t flags;  // relative bits 0-5, kCMRefTwoCorners, kCMRefInOrder
    int16_t fileId;  // -1 global sheets, -2 unspecified file, other negatives external links
    CMCellAddr first;
    CMCellAddr last;
};
static_assert(sizeof(CMRefRecord) == 12);

// A file id of an external link (the link's index with bit 15 set); -1 and -2 are none.
inline bool CMIsLinkId(int16_t fileId) { return fileId < -2; }

// --- Records ---
void CMRefInit(CMRefRecord* record, int16_t fileId);  // clears a record for a parse
// Fills a plain range (kind 15, flags 0xff, file id -1) and returns it.
CMRefRecord* CMRefMakeRange(CMRefRecord* record, CMCellAddr first, CMCellAddr last);
// Swaps corners that are out of order, with their relative bits; the swapped bits of the second
// corner, 0 when nothing moved.
uint8_t CMRangeNormalize(CMRefRecord* record);
// Sets kCMRefInOrder when no first coordinate lies after the last, else clears it.
CMRefRecord* CMRefOrderedMark(CMRefRecord* record);

// --- The shared table ---
// The shared reference record of a formula's operand of the kind with that content, made when
// new, one more use counted on it. A use of a name (kind 5) that is made holds one use of its
// name. 0 when no memory is left.
CMRefHandle CMRefIntern(uint8_t kind, const CMRefRecord* reference, uint32_t sheet);
// A range interned as kind 2, its in-order mark set (CMRefOrderedMark) and 0x40 set or cleared
// by the flag.
CMRefHandle CMRefInternRange(const CMRefRecord* range, uint32_t sheet, int flag);
// A use of a name record (kind 5, marks 0xC0 plus the given bits) interned for a formula.
CMRefHandle CMRefInternName(CMRefHandle name, int16_t fileId, uint32_t sheet, uint8_t marks);
const CMRefRecord* CMRefGet(CMRefHandle handle);  // the record, or null for a handle not in use
// Flag 1 adds a use of a record, flag 0 drops one: a formula's record goes with its last use, a
// name decides itself (CMNameUsesGone); a name's definition is its entry's and is left alone.
void CMRefUse(CMRefHandle handle, int flag);
uint32_t CMRefUseCount(CMRefHandle handle);  // uses held now, 0 for a free handle
uint32_t CMRefLiveCount();  // records in use (leak checks)
// Records in use that are no name's: a parse may leave names that wait for a link's file.
uint32_t CMRefFormulaLiveCount();
// Recalculation marks of a record (kCMRefChanged), kept beside it: 0 for a free handle.
uint8_t CMRefMarks(CMRefHandle handle);
void CMRefMarksSet(CMRefHandle handle, uint8_t bits);
void CMRefMarksClear(bool shared, bool counted, uint8_t bits);  // over the records of those classes
// Calls fn for every record in use, which may change it in place and answers whether it did;
// the shared records are then indexed by their new content (one equal to another stops being
// shared). Used when sheets move.
void CMRefEditAll(bool (*fn)(CMRefHandle handle, CMRefRecord* record, void* user), void* user);
// One record rewritten and indexed again; a use of a name it stops or starts being drops or
// adds its use of the name.
void CMRefRewrite(CMRefHandle handle, const CMRefRecord* content);
// Journals a record as it is before a change rewrites it (operation 12): undo copies the twelve
// bytes back and recalculates what reads it. 0 or kCMErrOutOfMemory.
uint32_t CMRefSaveUndo(CMRefHandle handle);
uint32_t CMRefRewriteUndoable(CMRefHandle handle,
                              const CMRefRecord* content);  // CMRefSaveUndo, then rewritten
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
// The range of a name entry of kind 3, 4, 6, 7 or 8 (kinds 5 and 12 followed first), file id -1
// and ordered corners; a link's own sheets converted as CMRangeFromExternal does without its
// row check. Errors as CMRefResolve.
uint32_t CMRefEntryRangeRaw(const CMRefRecord* entry, CMRefRecord* out, uint32_t flags);
// CMRefEntryRangeRaw made relative to the entry's file.
uint32_t CMRefEntryRange(const CMRefRecord* entry, CMRefRecord* out);
// The cell at the offsets from the reference's first corner: 0, 1 when it lies in a link whose
// file is not loaded (its own sheets), -1 when unresolvable or outside the range.
int32_t CMRangeCellAt(const CMRefRecord* record, uint32_t dc, uint32_t dr, uint32_t ds, CMCellAddr* out);
// The cell engine's document of the loaded file that the reference's target lies in (an
// indirect name followed, the any-file space and links mapped to their loaded file); or null.
void* CMRefDocument(const CMRefRecord* reference);
// 1 when the reference's range (ordered) meets the box: first row, column, sheet, then last ones.
uint32_t CMRefOverlaps(const CMRefRecord* record, const uint32_t box[6]);

// --- Files and sheets (on the store's file table) ---
// The first global sheet of a file and its last in *last; a file the store does not know
// spans sheets 0 to 255.
uint32_t CMFileSheetRange(int16_t fileId, uint32_t* last);
// The global sheet of a file named by the first `length` bytes of name (case ignored), or -1.
int32_t CMSheetIndexByName(const char* name, uint32_t length, int16_t fileId);

// Swaps the coordinates of the corners so that each first one is not past the last: 0x12 rows,
// 0x09 columns, 0x24 sheets swapped. The marks are not touched.
uint32_t CMRangeOrder(CMRefRecord* range);
// Calls back with every range name (kind 3) of loaded files in the order of the list of names by
// range (CMRangeNameForEach): its text, its file and its entry record, until an answer is true;
// the names must not change meanwhile.
using CMNameWalkFn = bool (*)(const char* text, int16_t fileId, CMRefHandle name, void* user);
void CMRangeNameWalk(CMNameWalkFn callback, void* user);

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

// Accepts a file name for an external reference: copies it into out (room bytes);
// kCMRefErrFileName for an empty name, one with control characters, or one that does not fit.
uint32_t CMFileNameCheck(char* out, uint32_t room, const char* name);

// Frees the reference table with every record in it (the store's termination; records still
// in use become invalid).
void CMRefTableTerm();

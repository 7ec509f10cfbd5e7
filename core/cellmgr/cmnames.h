// Range names of the store. Every name is an entry of the store-wide name index, keyed by its
// text (upper-cased, cut to 46 bytes) and the file it belongs to: a loaded file, an external
// link or -2, the any-file space. An entry is named by the handle of its entry record, whose
// kind says what the name stands for (3 range name, 4 and 8 generated names, 6 defined name, 7 a
// linked file's name, 10 undefined, 11 the data-analysis tool's, 12 indirect, 13 any-file) and
// whose first word is the handle of its definition. Formulas hold uses of names (kind 5
// records) or, for range names, inline ranges that are shown by the name again. Every change is
// journalled (operations 8 to 12 and 14). Results are 0 or a code; user-interface thread only.
#pragma once

#include "core/cellmgr/cmref.h"
#include "framework/ids/ids.h"

#include <cstdint>

// X(name, code)  what the name operations answer besides those of cmref.h
#define CM_NAME_ERROR_CODES(X) \
    X(kCMNameErrTooLong, 0x800cc104) /* a name of more than 15 characters */ \
    X(kCMNameErrFilePart, 0x800cc10c) /* a name that begins with a file part */ \
    X(kCMNameErrSeveral, 0x800cc119) /* a name that several loaded files define */ \
    X(kCMNameErrNotRange, 0x800cc123) /* labels of something that is not a range */

enum CMNameErrorCode : uint32_t {
#define CM_NAME_ERROR_ENUM(name, code) name = code,
    CM_NAME_ERROR_CODES(CM_NAME_ERROR_ENUM)
#undef CM_NAME_ERROR_ENUM
};

inline constexpr uint32_t kCMNameUserMax = 15;  // characters of a name a user gives
inline constexpr uint32_t kCMNamePartMax = 46;  // bytes of a name part in parsed text
inline constexpr char kCMGeneratedLead = 0x19;  // first byte of a generated name's text

// --- Texts ---
// A name a user gives: 0, kCMNameErrFilePart or kCMNameErrTooLong.
uint32_t CMNameCheckText(const char* text);
// 1 when the file has a defined name of the text (not kind 10); *out its entry record or 0.
uint32_t CMLookupName(const char* text, int16_t file, CMRefHandle* out);
// The entry record of the name of the file whose text is the first length bytes, or 0.
CMRefHandle CMNameLookup(const char* text, uint32_t length, int16_t file);
// Reads an optional file part and a name at the cursor (seen from the context sheet) and finds
// its entry: 0 with the cursor past the name, kCMRefErrFileName for a file part that names no
// single file, kCMRefErrUnusable for no such name, kCMNameErrSeveral for an any-file name that
// several files define.
uint32_t CMParseNameRef(const char** cursor, int32_t sheet, CMRefHandle* out);
// The entry of a text (the whole text) in a file, a link or the any-file space. Switches: 1
// checks the text (cut at the first operator, shorter than 47 bytes) and indexes it, 2 makes a
// missing entry (undefined, or kind 7 for a link whose file is not loaded).
uint32_t CMNameResolveText(const char* text, int16_t file, CMRefHandle* out, uint32_t switches);
// The text of the name that a reference uses: kinds 2 and 5 the range's or the use's name (null
// when none), null for kind 15, else its own entry's text.
const char* CMRefGetName(const CMRefRecord* reference);
const char* CMNameAnnotation(CMRefHandle entry);  // null for kind 8 or none
// Copies the text (null drops it) and journals the old one (operation 11); 0 or kCMErrOutOfMemory.
uint32_t CMNameSetAnnotation(const char* text, CMRefHandle entry);
int16_t CMNameFileOf(CMRefHandle entry);  // the file the name belongs to

// Tells the application's number-format manager, whose lists show names, that names changed.
void CMNamesChanged();

// --- Creation ---
// Creates or redefines a range name (kind 3) of the range's file (kind 15, file id of the name's
// file); flag 1 checks for the existing name and re-points references. *out the entry or 0.
uint32_t CMNameCreate(const char* text, const CMRefRecord* range, CMRefHandle* out, uint32_t flags);
// CMNameCreate of a range of global sheets after ordering it; bit 6 of the marks survives only
// with flag 0x40; an empty text makes nothing and answers 0.
uint32_t CMNameCreateForRange(const char* text, CMCellAddr first, CMCellAddr last, uint32_t flags,
                              CMRefHandle* out);
// Defines a name of file for a range (kind 15); another file's range, or direct off, gives an
// indirect name (kind 12) to a generated name of that file.
uint32_t CMNameDefine(const char* text, const CMRefRecord* range, int16_t file, CMRefHandle* out,
                      uint32_t direct);
uint32_t CMNameDefineRange(const char* text, CMCellAddr first, CMCellAddr last, CMRefHandle* out,
                           int16_t file);  // CMNameDefine direct of {first, last}
// Makes the name an indirect name (kind 12) standing for the reference; 0 or kCMErrOutOfMemory.
uint32_t CMNameDefineRef(const char* text, CMRefHandle reference, CMRefHandle* out, int16_t file,
                         uint32_t direct);
// Defines a kind-11 name for an object of the data-analysis tool.
uint32_t CMNameDefineObject(const char* text, void* object, int16_t file, CMRefHandle* out);
void* CMNameObject(CMRefHandle entry);  // the object of a kind-11 name, or null
void* CMRefObject(const CMRefRecord* reference);  // of the kind-11 name a record is or uses, or null
// The routine that hears when a kind-11 name lets its object go (the name deleted, redefined or
// its file's names dropped); null: no one hears.
void CMSetNameObjectRelease(void (*release)(void* object));
// Writes the next generated text (0x19, "T", the counter) into out (16 bytes); the position of
// its NUL.
uint32_t CMNameMakeTempText(char* out);
// A generated name for a reference of a file; 0 when it cannot be made (see the kinds below).
CMRefHandle CMNameMakeTemp(CMRefHandle reference, int16_t file);
CMRefHandle CMNameMakeTempFor(CMRefHandle reference, int16_t file);

// --- Release and deletion ---
// Kinds 4, 6 and 11 become undefined with one use dropped (the entry goes with its last use and
// annotation); 12 the same but stays 12; 10 nothing; others become undefined keeping uses.
uint32_t CMRefRelease(CMRefHandle entry);
// Kinds 3 and 11 are removed from their file's names (references re-pointed to the undefined
// name); 15 nothing; others CMRefRelease.
uint32_t CMRefDelete(CMRefHandle entry);
uint32_t CMRefFree(CMRefHandle entry);  // undefined without journalling and freed at once
// Deletes a range name: indirect names that stand for it are defined directly, the entry goes
// and formulas keep its range as an address. text may be null (the entry's own).
uint32_t CMNameDelete(CMRefHandle entry, const char* text);
uint32_t CMNameDeleteAll(int16_t file);  // every range name (kind 3) of the file
// A name from each label of the range for the cell at the offsets from it, in the document of
// file: 0 or an error (kCMNameErrNotRange, kCMNameErrFilePart, kCMRefErrAnalysis).
uint32_t CMNamesFromLabels(int16_t file, const CMRefRecord* reference, int32_t columns, int32_t rows);
// The cells a reference stands for marked changed (mode 3); 0 or an error.
uint32_t CMRefMarkChanged(const CMRefRecord* reference);
// A range change opened on the range, its cells marked with mode or 4, the change closed and a
// compaction pass requested.
uint32_t CMRangeMarkChanged(const CMRefRecord* range, uint32_t mode);

// --- Files closed ---
// The names of a file that is closed: the caches of the links bound to it dropped, every name
// of the file without its annotation and removed. 0 or an error.
uint32_t CMFileNamesDrop(int16_t file);
// The names of the store when its last file closes: annotations dropped, the lists and the
// name index taken away (operations 29 and 25; their memory goes with the step).
uint32_t CMNamesReset();
uint32_t CMNameListsReset();  // the lists of names by range emptied (operation 29)

// --- Which name names a range ---
// List 0 holds the range names (kind 3) of loaded files and of links bound to them, list 1 the
// names read from linked files (kind 7), ordered by range.
// The name of a record: a use (kind 5) answers its name; a range (kinds 2 and 15) only when its
// six relative bits are uniform, unless flag 0x80 forces it. Null for none.
const char* CMRefFindName(const CMRefRecord* record, uint32_t flag);
const char* CMRefFindNameAlways(const CMRefRecord* record);
// The name of exactly one cell (global address); without the flag only when its three relative
// bits are uniform.
const char* CMCellFindName(CMCellAddr address, uint8_t flags, uint32_t flag);
const char* CMCellFindNameAny(CMCellAddr address, uint8_t flags);
const char* CMRangeNameLookup(const CMRefRecord* range, int list);  // the first name in name order
// Calls back for every name of a list in order (-1: the list used last) with its range (the
// entry's definition, file id of the name) and text; 1 stops the walk with 0, other non-zero
// answers stop it and are returned.
using CMRangeNameFn = int32_t (*)(const CMRefRecord* range, const char* name, void* user);
int32_t CMRangeNameForEach(CMRangeNameFn callback, void* user, int list);
void CMRangeListsChanged();  // ranges of names moved: both lists sorted and purged again

// Calls back for every name of the file in key order, with its text as first given and its
// entry record (null for a freed one), until an answer is non-zero, which is returned.
using CMFileNameFn = int32_t (*)(const char* text, const CMRefRecord* entry, void* user);
int32_t CMNameWalkFile(int16_t file, CMFileNameFn callback, void* user);

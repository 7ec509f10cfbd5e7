// Between the files of the names, the links and their replays: the name entry and the state the
// name operations share.
#pragma once

#include "core/cellmgr/cmnameindex.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmref_internal.h"

#include <cstdint>

// The data of a name's index record. The entry record (kind, marks, file id, first word the
// definition's handle, last word the private cache of kind 8) counts the name's uses.
struct CMNameEntry {
    CMRefHandle record;
    char* annotation;  // in "CELLDATAHEAP", or null
    void* object;  // kind 11: the data-analysis tool's object
};

struct CMNameState {
    CMNameIndex* index = nullptr;  // the store-wide name index
    uint32_t generated = 0;  // counter of generated texts
    CMNameEntry* lastCreated = nullptr;  // the entry the last creation made
    CMNameEntry* current = nullptr;  // the current entry of a replay (operations 9 to 11, 14)
    void (*releaseObject)(void* object) = nullptr;  // hears a kind-11 name let its object go
};
extern CMNameState gCMNames;

// Operation 9: a definition as it was (the entry's text follows).
struct CMNameDefUndo {
    CMRefRecord definition;
    uint8_t entryKind;
    uint8_t marks;
    int16_t file;
    uint32_t uses;
};
// Operation 10: an indirect name's definition, by its target's text and file (the entry's text
// follows).
struct CMNameIndirectUndo {
    int16_t file;
    uint8_t marks;
    int16_t targetFile;
    char target[kCMNameKeyMax + 1];
};

// Release flags of CMNameRelease.
enum : uint32_t {
    kCMReleaseChanged = 0x01,  // the store's name-changed step runs
    kCMReleaseFree = 0x02,  // the entry leaves the index
    kCMReleaseDropUse = 0x04,  // one use off; none left and no annotation: freed
    kCMReleaseUndoable = 0x08,  // the entry's memory goes with the step
    kCMReleaseKeepDependants = 0x10,  // dependants neither relinked nor dropped
};

CMNameEntry* CMNameEntryOf(CMRefHandle entry);  // the entry of an entry record, or null
void CMNameLetObjectGo(CMNameEntry* e);  // a kind-11 name's object released and forgotten
const char* CMNameText(const CMNameEntry* e);  // its text as first given
int16_t CMNameFile(const CMNameEntry* e);
const CMRefRecord* CMNameRecord(const CMNameEntry* e);  // the entry record
CMRefHandle CMNameDefHandle(const CMNameEntry* e);
const CMRefRecord* CMNameDef(const CMNameEntry* e);
uint8_t CMNameKind(const CMNameEntry* e);  // the entry record's kind
uint8_t CMNameDefKind(const CMNameEntry* e);
void CMNameSetKinds(CMNameEntry* e, uint8_t entryKind, uint8_t defKind);
void CMNameDefSetRange(CMNameEntry* e, const CMRefRecord* range);  // marks, file id, corners

// The entry of the text and file (found or made) with a definition of the kind, made the
// current definition; null on failure. A new entry is journalled (operation 8).
CMNameEntry* CMNameFindOrMake(const char* text, uint8_t kind, int16_t file);
// Releases a name's definition to a new kind (see the flags); journalled first (operations 9
// and 10). 0 or an error.
uint32_t CMNameRelease(CMNameEntry* e, uint8_t kind, uint32_t flags);
// Takes the entry out of the lists and the index (undoably or at once) with its records.
uint32_t CMNameFree(CMNameEntry* e, bool undoable);
// Removes a range name or a name of the data-analysis tool; with repoint, inline ranges equal to
// its range become uses of the undefined name. 0 or an error.
uint32_t CMNameRemove(CMNameEntry* e, bool repoint);
uint32_t CMNameSetAnnotationQuietly(CMNameEntry* e, const char* text);  // replays: not journalled
// Range names and names read from linked files in their lists.
uint32_t CMRangeListReserve(const CMNameEntry* e);  // room for the entry in its list
void CMRangeListInsert(CMNameEntry* e, bool sorted);
void CMRangeListForget(const CMNameEntry* e);  // out of both lists at once
// A range name whose definition came back (a replay) is in its list once again: a compaction may
// have dropped it while the definition was dead.
void CMRangeListRestore(CMNameEntry* e);
void CMRangeListsInit();
void CMRangeListsFree();
// Formulas that read the name are linked again and recalculated.
void CMNameUsesChanged(CMNameEntry* e);
// Every formula's use (kind 5) of the entry becomes an inline range (kind 2) of its range;
// with an old range, inline ranges equal to it take the new range. 0 or an error.
uint32_t CMNameRepointUses(CMNameEntry* e, const CMRefRecord* oldRange, int16_t file);
// The entry of the any-file space of the text brought up to date after a creation, a deletion.
void CMNameAnyOnCreate(const char* text, const CMRefRecord* range);
void CMNameRecheckAny(const char* text);
// A loaded file's defined name of the text taken over by the entry of a link bound to it.
uint32_t CMNameRedefineFrom(CMNameEntry* linkEntry, const CMNameEntry* from);
// Calls fn for every entry of the text that belongs to a link bound to the file.
uint32_t CMNameWalkLinkedRecords(const char* text, int16_t file, uint32_t (*fn)(CMNameEntry* e, void* user),
                                 void* user);
CMNameEntry* CMNameFindAny(const char* text);  // the any-file entry of the text's shortest key prefix
// The kind the any-file space gives a text: 3 when exactly one loaded file has a range name of
// it (*match that entry), 13 when several do, 10 when none.
uint8_t CMNameFindUnique(const char* text, const CMNameEntry** match);
// The range's file: -1 becomes the file of its first sheet; a loaded file's sheets are made
// global (file id -1 then); a link's range is left as it is.
int16_t CMNameRangeToGlobal(CMRefRecord* range);
// The entry of the text in the range's file with a definition of the kind holding the range.
CMNameEntry* CMNameMakeRangeEntry(uint8_t kind, const char* text, const CMRefRecord* range);
// The name-creation routine's entry: made or reused as kind 3, listed, uses re-pointed.
CMNameEntry* CMNameCreateEntry(const char* text, const CMRefRecord* range, int16_t file, uint32_t flags);
// The entry of a text and file in the index, or null.
CMNameEntry* CMNameFind(const char* text, int16_t file);
// A generated name of the kind for the range in the file; null when it cannot be made.
CMNameEntry* CMNameMakeGenerated(uint8_t kind, int16_t file, const CMRefRecord* range);
void CMRegisterNameReplays();  // operations 3, 8 to 12, 14 and the deferred release -12
void CMNamesTerm();  // every name goes without journalling (termination)

// Persistence records: the archive record given to every save and load, and the header
// (tag 256) that numbers shared objects so that references can be rebuilt on loading.
// The code that starts a save or a load supplies the number allocator and the load map.
#pragma once

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

// Bits of an archive record's flags.
enum : uint32_t { kTKPersistDeep = 0x01, kTKPersistNoNumbers = 0x08 };

// Gives shared objects their numbers in a save.
struct TKObjectNumbers {
    uint32_t next = 1;
};

class TKcPtrFixup;

// Numbers to the objects loaded under them; each entry holds a reference (AddRef). Cells
// that name an object not loaded yet wait on the map's fix-ups.
struct TKLoadMap {
    TKcRefCountObj** entries = nullptr;  // general pool
    uint32_t capacity = 0;
    uint32_t highest = 0;  // the highest number a cell referred to
    TKcPtrFixup* fixups = nullptr;  // newest first
};
// A pass number for a new save or load, one that no earlier pass of the process had, so that
// numbers and marks of an earlier pass are never taken for its own. Above 0xFFFF: the fixed
// passes that one-off transfers give stay apart.
uint32_t TKPersistNewPass();

// The most numbers a load map takes; a file that names a higher one is damaged.
inline constexpr uint32_t kTKLoadMapLimit = 1u << 20;

struct TKArchiveRecord {
    uint32_t flags;
    uint32_t pass;  // of this save or load
    TKcArchive* loading;
    TKcArchive* saving;
    TKObjectNumbers* numbers;  // needed to save headers
    TKLoadMap* loadMap;  // null: numbers are read but not kept
};

// Saves the header of a counted object: a record of tag 256 with its number when it is in
// use elsewhere (numbered once per pass); the pass becomes its last saved pass.
void TKPersistSaveHeader(TKcRefCountObj* object, TKArchiveRecord* record);
// Reads the header when the next record has tag 256 and enters the object in the load map
// under its number (unless the record asks for no numbers); another tag reads nothing.
// A number of kTKLoadMapLimit or more is refused with kTKErrReadFailed.
void TKPersistLoadHeader(TKcRefCountObj* object, TKArchiveRecord* record);
// The object's number in this save: taken from the allocator the first time in the pass.
uint32_t TKPersistNumber(TKcRefCountObj* object, TKArchiveRecord* record);
// Records the current pass in the object.
void TKPersistMarkPass(TKcRefCountObj* object, const TKArchiveRecord* record);
// True for a deep save (0x01 without 0x08) or an object marked in this pass.
bool TKPersistInPass(const TKcRefCountObj* object, const TKArchiveRecord* record);

// The object loaded under a number, or null.
TKcRefCountObj* TKLoadMapFind(const TKLoadMap* map, uint32_t number);
// Ends a load that went through: every waiting cell, newest first, gets the object loaded
// under its number (watched cells linked), the fix-ups are deleted and the map is freed
// (TKLoadMapFree). A number that no object was loaded under is refused with kTKErrReadFailed
// before any cell changes, the map freed all the same.
void TKResolveLoadFixups(TKLoadMap* map);
// Drops the fix-ups without touching their cells, releases every entry and frees the map's
// storage: what a failed load does.
void TKLoadMapFree(TKLoadMap* map);

// --- Kernel-internal ---
void TKPtrFixupsDiscard(TKLoadMap* map);  // deletes the waiting fix-ups, cells untouched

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

// Numbers to the objects loaded under them; each entry holds a reference (AddRef).
struct TKLoadMap {
    TKcRefCountObj** entries = nullptr;   // general pool
    uint32_t capacity = 0;
};
// The most numbers a load map takes; a file that names a higher one is damaged.
inline constexpr uint32_t kTKLoadMapLimit = 1u << 20;

struct TKArchiveRecord {
    uint32_t flags;
    uint32_t pass;                 // of this save or load
    TKcArchive* loading;
    TKcArchive* saving;
    TKObjectNumbers* numbers;      // needed to save headers
    TKLoadMap* loadMap;            // null: numbers are read but not kept
};

// Saves the header of a counted object: a record of tag 256 with its number when it is in
// use elsewhere (numbered once per pass); the pass becomes its last saved pass.
void TKPersistSaveHeader(TKcRefCountObj* object, TKArchiveRecord* record);
// Reads the header when the next record has tag 256 and enters the object in the load map
// under its number (unless the record asks for no numbers); another tag reads nothing.
// A number of kTKLoadMapLimit or more is refused with 0x803FC11B.
void TKPersistLoadHeader(TKcRefCountObj* object, TKArchiveRecord* record);
// Records the current pass in the object.
void TKPersistMarkPass(TKcRefCountObj* object, const TKArchiveRecord* record);
// True for a deep save (0x01 without 0x08) or an object marked in this pass.
bool TKPersistInPass(const TKcRefCountObj* object, const TKArchiveRecord* record);

// The object loaded under a number, or null.
TKcRefCountObj* TKLoadMapFind(const TKLoadMap* map, uint32_t number);
// Releases every entry and frees the map's storage.
void TKLoadMapFree(TKLoadMap* map);

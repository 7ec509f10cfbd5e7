// Persistence headers and the load map.
#include "framework/kernel/tkpersist.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkstream_internal.h"

#include <cstring>

// The object's persistence fields: saveId and savePass hold its number and the pass that
// gave it, loadPass the pass it was last marked in, savedPass the pass it was last saved in.

uint32_t TKPersistNewPass()
{
    static uint32_t last = 0xFFFF;  // user-interface thread only
    if (++last == 0) last = 0x10000;
    return last;
}

uint32_t TKPersistNumber(TKcRefCountObj* object, TKArchiveRecord* record)
{
    if (object->savePass != record->pass || object->saveId == 0) {
        object->saveId = record->numbers->next++;
        object->savePass = record->pass;
    }
    return object->saveId;
}

void TKPersistSaveHeader(TKcRefCountObj* object, TKArchiveRecord* record)
{
    if (object->useCount > 0) {
        const uint32_t number = TKPersistNumber(object, record);
        TKcArchive* a = record->saving;
        a->BeginRecord(kTKTagPersistHeader);
        TKArchivePutWord(a, number);
        a->EndRecord();
    }
    object->savedPass = record->pass;
}

namespace {

void Enter(TKLoadMap* map, uint32_t number, TKcRefCountObj* object)
{
    if (number >= kTKLoadMapLimit) TKStreamFail(kTKErrReadFailed);
    if (number >= map->capacity) {
        const uint32_t grown = (number + 64) / 64 * 64;
        auto* entries = static_cast<TKcRefCountObj**>(
            TKMemRealloc(map->entries, grown * uint32_t(sizeof(TKcRefCountObj*)), 0, kTKCleanupKeep));
        std::memset(entries + map->capacity, 0, (grown - map->capacity) * sizeof(TKcRefCountObj*));
        map->entries = entries;
        map->capacity = grown;
    }
    object->AddRef(0);
    TKcRefCountObj* old = map->entries[number];
    map->entries[number] = object;
    if (old) old->Release(0);
}

}  // namespace

void TKPersistLoadHeader(TKcRefCountObj* object, TKArchiveRecord* record)
{
    TKcArchive* a = record->loading;
    uint16_t tag = 0;
    if (!a->Peek(&tag, nullptr) || tag != kTKTagPersistHeader) return;
    a->BeginRecord(kTKTagPersistHeader);
    if (!(record->flags & kTKPersistNoNumbers)) {
        const uint32_t number = TKArchiveGetWord(a);
        if (record->loadMap) Enter(record->loadMap, number, object);
    }
    a->EndRecord();
}

void TKPersistMarkPass(TKcRefCountObj* object, const TKArchiveRecord* record)
{
    object->loadPass = record->pass;
}

bool TKPersistInPass(const TKcRefCountObj* object, const TKArchiveRecord* record)
{
    return (record->flags & (kTKPersistDeep | kTKPersistNoNumbers)) == kTKPersistDeep ||
           object->loadPass == record->pass;
}

TKcRefCountObj* TKLoadMapFind(const TKLoadMap* map, uint32_t number)
{
    return number < map->capacity ? map->entries[number] : nullptr;
}

void TKLoadMapFree(TKLoadMap* map)
{
    TKPtrFixupsDiscard(map);
    for (uint32_t i = 0; i < map->capacity; ++i)
        if (TKcRefCountObj* o = map->entries[i]) o->Release(0);
    TKMemFree(map->entries);
    map->entries = nullptr;
    map->capacity = 0;
    map->highest = 0;
}

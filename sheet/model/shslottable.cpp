// The slot table: stable indexes from 1, reuse of freed slots, marks for partial saves and
// the remap array of a load from another table.
#include "sheet/model/shnamedstyle.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// Hands out indexes that stay fixed while their entries live, and owns those entries. Slots 1 to
// highWater - 1 have been handed out, a null among them is free for reuse, and 0 stands for no
// entry. Add and Remove store through SetSlot, which logs the old pointer, and log the counters
// word by word, so undo brings slots and counts back together. Marks and the remap array are not
// logged.
struct SlotBody {
    SHSlotTable* table;
    uint32_t index;
    SHSlotEntry* old;
};

// Slots are logged by index: the items block may move when it grows.
void RestoreSlot(void* owner, void* body)
{
    auto* b = static_cast<SlotBody*>(body);
    static_cast<SHSlotTable*>(owner)->items[b->index] = b->old;
}

uint32_t* Logged(uint32_t* word, bool undo) { return TKUndoSaveWord(word, undo ? kTKUndoMode : 0); }

}  // namespace

SHSlotTable::SHSlotTable() : TKcObject(kTKModeBase)
{
    // The zero fill matters: a null item is a free slot, and a zero remap word means no entry.
    items = static_cast<SHSlotEntry**>(
        TKMemAlloc(kTKGeneralPool, capacity * sizeof(SHSlotEntry*), kTKMemZeroFill, kTKCleanupKeep));
    remap = static_cast<uint32_t*>(
        TKMemAlloc(kTKGeneralPool, remapCapacity * sizeof(uint32_t), kTKMemZeroFill, kTKCleanupKeep));
    token = SHUndoTokenNew();
}

SHSlotTable::~SHSlotTable()
{
    for (uint32_t i = 1; i < highWater; ++i) delete items[i];
    TKMemFree(items);
    TKMemFree(remap);
    SHUndoTokenEnd(token);
}

void SHSlotTable::SetSlot(uint32_t index, SHSlotEntry* entry, bool undo)
{
    if (undo && !TKUndoIsSuspended()) {
        auto* b =
            static_cast<SlotBody*>(SHUndoReserveFor(token, this, RestoreSlot, nullptr, sizeof(SlotBody)));
        b->table = this;
        b->index = index;
        // The old pointer has to be taken before the slot is overwritten, and the body filled
        // before the commit.
        b->old = items[index];
        TKUndoCommit();
    }
    items[index] = entry;
}

uint32_t SHSlotTable::Add(SHSlotEntry* entry, bool undo)
{
    uint32_t index = 0;
    // With highWater 4 and live 2, slots 1 to 3 hold two entries, so the scan finds a gap; with
    // live 3 there is none and the scan is skipped.
    if (live < highWater - 1) {
        for (uint32_t i = 1; i < highWater; ++i) {
            if (!items[i]) {
                index = i;
                break;
            }
        }
    }
    if (!index) {
        if (highWater >= capacity) {
            uint32_t grown = capacity * 2;
            items = static_cast<SHSlotEntry**>(
                TKMemRealloc(items, grown * sizeof(SHSlotEntry*), 0, kTKCleanupKeep));
            // The reallocation asks for no zero fill, so the new half is cleared here, while
            // capacity still holds the old size.
            std::memset(items + capacity, 0, (grown - capacity) * sizeof(SHSlotEntry*));
            *Logged(&capacity, undo) = grown;
        }
        index = highWater;
        *Logged(&highWater, undo) = highWater + 1;
    }
    *Logged(&live, undo) = live + 1;
    SetSlot(index, entry, undo);
    return index;
}

void SHSlotTable::Remove(uint32_t index, bool undo)
{
    SHSlotEntry* entry = At(index);
    if (!entry) return;
    SetSlot(index, nullptr, undo);
    *Logged(&live, undo) = live - 1;
    // The undo record still points to the entry, so it is deleted outright only when SetSlot
    // logged nothing.
    if (undo && !TKUndoIsSuspended())
        entry->UndoableDelete();
    else
        delete entry;
}

uint32_t SHSlotTable::Remapped(uint32_t index) const
{
    // In remap mode an index the remap does not cover stands for no entry.
    if (!remapMode) return index;
    return index < remapCapacity ? remap[index] : 0;
}

void SHSlotTable::PrepareRemap(uint32_t n)
{
    // A block that is large enough is cleared in full, so no mapping of an earlier load survives.
    // n counts words and must therefore exceed the highest index to be mapped.
    if (n <= remapCapacity) {
        std::memset(remap, 0, remapCapacity * sizeof(uint32_t));
        return;
    }
    auto* grown = static_cast<uint32_t*>(
        TKMemAlloc(kTKGeneralPool, n * sizeof(uint32_t), kTKMemZeroFill, kTKCleanupKeep));
    TKMemFree(remap);
    remap = grown;
    remapCapacity = n;
}

bool SHSlotTable::Mark(uint32_t index)
{
    SHSlotEntry* entry = At(index);
    if (!entry) return false;
    // Marking an entry twice must not count it twice.
    if (!entry->mark) {
        entry->mark = 1;
        ++marked;
    }
    return true;
}

void SHSlotTable::ClearMarks()
{
    if (!marked) return;
    marked = 0;
    for (uint32_t i = 1; i < highWater; ++i)
        if (items[i]) items[i]->mark = 0;
}

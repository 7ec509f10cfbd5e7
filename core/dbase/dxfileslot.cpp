// File slots of database files opened as worksheets: which external table a workbook file shows,
// its columns and the range of its data; taken when a file opens, freed when it closes, both
// journalled so that undo frees a slot again or gives a closed one back.
#include "core/dbase/dxfileslot_internal.h"

#include "core/cellmgr/cellmgr.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkframe.h"

#include <cstring>
#include <vector>

namespace {

constexpr int kUndoOp = 39;
// What replaying a record does: kUndoFree belongs to an open and empties the slot, kUndoRestore
// belongs to a close and fills it again.
enum : uint32_t { kUndoFree = 0, kUndoRestore = 2 };

// The entry at index kDXFileSlots is the slot for combining. Searches and closing by file stop
// before it, while DXSlotAt, undo and shutdown include it.
DXFileSlot gSlots[kDXFileSlots + 1];
uint8_t gInUse = 0;
bool gReady = false;

// The journal's record: the operation, the slot and what it held, the texts after the columns.
struct UndoHead {
    uint32_t operation;
    uint32_t slot;
    int16_t file;
    int16_t columnCount;
    CMRefHandle dataName, tableName;
    char dataText[kDXSlotNameSize];
    char tableText[kDXSlotNameSize];
    CMRefRecord range;
    uint8_t block[kDXSlotBlockSize];
    uint8_t inUse;
    char path[kDXPathSize];
};
// A column with its name held inline. The record must outlive the slot, whose own name pointers
// are freed when it closes.
struct UndoColumn {
    uint16_t type, width, decimals;
    char name[kDXSlotNameSize];
};

void Replay(const void* data, uint32_t)
{
    const auto* head = static_cast<const UndoHead*>(data);
    if (head->slot > kDXFileSlots) return;
    if (head->operation == kUndoFree) {
        DXFreeFileSlot(head->slot, true);
        // The count never goes below 0, where the unsigned byte would wrap to 255.
        if (gInUse) --gInUse;
        return;
    }
    if (head->operation != kUndoRestore) return;
    TKCatch([&] {
        // Releases whatever the slot holds now, before its pointers are overwritten.
        DXFreeFileSlot(head->slot, true);
        DXFileSlot& s = gSlots[head->slot];
        s.file = head->file;
        s.columnCount = head->columnCount;
        s.dataName = head->dataName;
        s.tableName = head->tableName;
        std::memcpy(s.dataText, head->dataText, sizeof s.dataText);
        std::memcpy(s.tableText, head->tableText, sizeof s.tableText);
        s.range = head->range;
        s.block = static_cast<uint8_t*>(DBAlloc(DXTreePool(), kDXSlotBlockSize));
        std::memcpy(s.block, head->block, kDXSlotBlockSize);
        const auto* columns = reinterpret_cast<const UndoColumn*>(head + 1);
        s.columns = static_cast<DXSlotColumn*>(
            DBAlloc(DXTreePool(), uint32_t((s.columnCount + 1) * sizeof(DXSlotColumn))));
        for (int16_t i = 0; i < s.columnCount; ++i) {
            s.columns[i] = {columns[i].type, columns[i].width, columns[i].decimals, nullptr};
            s.columns[i].name = DBStrDup(DXTreePool(), columns[i].name);
        }
        // The record was written before the close lowered the count, so this puts back the count
        // that included the slot.
        gInUse = head->inUse;
    });
}

// Static storage starts as zeros, which would read as slots held by file 0; clearing sets the file
// to -1. The replay function is registered here too, before a record can be written through the
// slot functions that call this.
void Ready()
{
    if (gReady) return;
    for (uint32_t i = 0; i <= kDXFileSlots; ++i) DXClearFileSlot(i);
    CMUndoRegister(kUndoOp, Replay);
    gReady = true;
}

// Packs the slot into one flat block, the head followed by its columns, since pointers would be
// stale by the time of an undo. Three columns add 3 * 70 = 210 bytes. Returns 0 without writing
// when nothing is being journalled.
uint32_t Journal(uint32_t operation, uint32_t index)
{
    if (!CMUndoJournalling()) return 0;
    const DXFileSlot& s = gSlots[index];
    std::vector<uint8_t> bytes(sizeof(UndoHead) +
                               sizeof(UndoColumn) * size_t(s.columnCount > 0 ? s.columnCount : 0));
    auto* head = reinterpret_cast<UndoHead*>(bytes.data());
    head->operation = operation;
    head->slot = index;
    head->file = s.file;
    head->columnCount = s.columnCount;
    head->dataName = s.dataName;
    head->tableName = s.tableName;
    std::memcpy(head->dataText, s.dataText, sizeof head->dataText);
    std::memcpy(head->tableText, s.tableText, sizeof head->tableText);
    head->range = s.range;
    if (s.block) std::memcpy(head->block, s.block, kDXSlotBlockSize);
    head->inUse = gInUse;
    const CMStoreHooks* hooks = CMStoreGetHooks();
    if (hooks && hooks->fileName && s.file >= 0) hooks->fileName(uint16_t(s.file), head->path, kDXPathSize);
    head->path[kDXPathSize - 1] = 0;
    auto* columns = reinterpret_cast<UndoColumn*>(head + 1);
    for (int16_t i = 0; i < s.columnCount; ++i) {
        columns[i] = {s.columns[i].type, s.columns[i].width, s.columns[i].decimals, {}};
        // The block starts out zeroed and at most 63 bytes are copied, so the name stays
        // terminated.
        std::strncpy(columns[i].name, s.columns[i].name ? s.columns[i].name : "", kDXSlotNameSize - 1);
    }
    return CMSaveUndoBytes(kUndoOp, bytes.data(), bytes.size());
}

}  // namespace

DXFileSlot* DXSlotAt(uint32_t index)
{
    Ready();
    return index <= kDXFileSlots ? &gSlots[index] : nullptr;
}

uint8_t& DXSlotsInUse() { return gInUse; }

int32_t DXFindFileSlot(int16_t file)
{
    Ready();
    for (uint32_t i = 0; i < kDXFileSlots; ++i)
        if (gSlots[i].file == file) return int32_t(i);
    return -1;
}

// Marks the slot but does not raise the count in use. That is left to whoever holds the reference
// from DXSlotsInUse.
uint32_t DXTakeFileSlot(int16_t file)
{
    Ready();
    for (uint32_t i = 0; i < kDXFileSlots; ++i)
        if (gSlots[i].file == -1) {
            gSlots[i].file = file;
            return i;
        }
    return kDXNoSlot;
}

// Overwrites the pointers without freeing them, so a slot that owns columns or a block has to go
// through DXFreeFileSlot.
void DXClearFileSlot(uint32_t index)
{
    gSlots[index] = DXFileSlot{};
    gSlots[index].file = -1;
    gSlots[index].columnCount = -1;
}

// Releases the columns, their names and the block. Without clear, the file and the range names
// stay in the slot; the nulled pointers let it be freed again.
void DXFreeFileSlot(uint32_t index, bool clear)
{
    DXFileSlot& s = gSlots[index];
    for (int16_t i = 0; s.columns && i < s.columnCount; ++i) TKMemFree(s.columns[i].name);
    TKMemFree(s.columns);
    TKMemFree(s.block);
    s.columns = nullptr;
    s.block = nullptr;
    if (clear) DXClearFileSlot(index);
}

uint32_t DXJournalOpen(uint32_t index) { return Journal(kUndoFree, index); }

void DXCloseFileSlot(uint32_t index)
{
    if (index >= kDXFileSlots || gSlots[index].file == -1) return;
    // Must come before the freeing, as it copies the columns and the block and notes the count
    // before it drops.
    Journal(kUndoRestore, index);
    DXFreeFileSlot(index, true);
    if (gInUse) --gInUse;
}

void DXCloseFileSlots(int16_t file, bool all)
{
    // Leaves at once while no slot is counted, so a slot taken but not yet counted is not closed
    // here.
    if (!gReady || !gInUse) return;
    if (all) {
        for (uint32_t i = 0; i < kDXFileSlots; ++i) DXCloseFileSlot(i);
        return;
    }
    if (int32_t i = DXFindFileSlot(file); i >= 0) DXCloseFileSlot(uint32_t(i));
}

void DXFileSlotsShutdown()
{
    if (!gReady) return;
    // Not journalled, unlike a close. The combining slot is included, and a later use sets
    // everything up anew.
    for (uint32_t i = 0; i <= kDXFileSlots; ++i) DXFreeFileSlot(i, true);
    gInUse = 0;
    gReady = false;
}

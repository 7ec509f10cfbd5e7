// Undo replays of cell changes: contents, empty slots, prefixes and whole blocks; and the two
// slots that no change of the store journals today (a changed reference, nothing).
#include "core/cellmgr/cmcells_internal.h"

#include "core/system/cmpool.h"
#include "core/system/cmundo.h"

#include <cstring>

namespace {

template <typename T>
T Read(const void* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

// Operation 1: the cell was empty.
void RestoreEmpty(const void* data, uint32_t)
{
    CMReplayScope scope;
    CMCellErase(Read<CMCellAddr>(data), 0);
}

// Operation 2: the cell's old contents come back; what it holds now goes.
void RestoreContents(const void* data, uint32_t)
{
    CMReplayScope scope;
    auto u = Read<CMCellUndo>(data);
    CMCellBlock* b = CMSlotReserve(u.address);
    if (!b) return;
    uint32_t slot = b->cachedSlot;
    CMRecordFree(CMBlockTypes(b)[slot], CMBlockPayloads(b)[slot]);
    CMBlockPayloads(b)[slot] = u.payload;
    CMBlockTypes(b)[slot] = uint8_t(u.type);
    CMStore().storedValid = false;
    CMCellChanged(u.address);
}

// Operation 5: the label's old prefix byte.
void RestorePrefix(const void* data, uint32_t)
{
    CMReplayScope scope;
    auto u = Read<CMPrefixUndo>(data);
    uint8_t kind;
    auto* label = static_cast<char*>(CMCellLookup(u.address, &kind));
    if (kind == kCMKindLabel) label[0] = char(u.prefix);
}

// Operation 23: a freed or shrunk block comes back. The block in the span now, if any, is
// folded into it; when the saved block does not cover that block's used slots, a block
// covering both is made instead of writing past the saved one.
void RestoreBlock(const void* data, uint32_t)
{
    CMReplayScope scope;
    auto u = Read<CMBlockUndo>(data);
    if (!CMSheetSelectCurrent(u.sheet)) return;
    CMColumnEntry* column = CMColumnEntryAt(u.column, u.sheet);
    if (!column || !column->blocks || u.index >= column->count) return;
    CMCellBlock* saved = u.block;
    CMCellBlock* now = column->blocks[u.index];
    if (now) {
        uint32_t first = saved->firstRow < now->firstRow ? saved->firstRow : now->firstRow;
        uint32_t savedEnd = saved->firstRow + saved->slotCount, nowEnd = now->firstRow + now->slotCount;
        uint32_t end = savedEnd > nowEnd ? savedEnd : nowEnd;
        if (first != saved->firstRow || end != savedEnd) {
            auto* wide = static_cast<CMCellBlock*>(CMHeapAlloc(u.pool, CMBlockBytes(end - first)));
            if (!wide) return;
            *wide = *saved;
            wide->firstRow = first;
            wide->slotCount = end - first;
            uint32_t at = saved->firstRow - first;
            std::memcpy(CMBlockPayloads(wide) + at, CMBlockPayloads(saved),
                        saved->slotCount * sizeof(uint64_t));
            std::memcpy(CMBlockTypes(wide) + at, CMBlockTypes(saved), saved->slotCount);
            CMPoolFree(u.pool, saved, CMBlockBytes(saved->slotCount));
            saved = wide;
        }
        for (uint32_t i = 0; i < now->slotCount; ++i) {
            if (!CMBlockTypes(now)[i]) continue;
            uint32_t at = now->firstRow + i - saved->firstRow;
            CMBlockPayloads(saved)[at] = CMBlockPayloads(now)[i];
            CMBlockTypes(saved)[at] = CMBlockTypes(now)[i];
        }
        if (now->highRow > saved->highRow) saved->highRow = now->highRow;
        CMPoolFree(u.pool, now, CMBlockBytes(now->slotCount));
    }
    saved->cachedSlot = 0;
    CMHotForget();
    column->blocks[u.index] = saved;
    column->flags |= kCMColHasBlocks | kCMColEmptied;
    CMStore().storedValid = false;
}

// Operation 7: a reference record whose target changed: relinked and reported changed.
void RestoreRefChanged(const void* data, uint32_t)
{
    CMReplayScope scope;
    CMRefChangedRelink(Read<uint32_t>(data));
}

// Operation 32 does nothing.
void RestoreNothing(const void*, uint32_t) {}

}  // namespace

void CMRegisterCellReplays()
{
    CMUndoRegister(1, RestoreEmpty);
    CMUndoRegister(2, RestoreContents);
    CMUndoRegister(5, RestorePrefix);
    CMUndoRegister(7, RestoreRefChanged);
    CMUndoRegister(32, RestoreNothing);
    CMUndoRegister(23, RestoreBlock);
}

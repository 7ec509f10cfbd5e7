// Slots of a block: looking up, reserving, storing and clearing a cell's payload and type byte.
#include "core/cellmgr/cmstore_internal.h"

#include "core/system/cmerror.h"

namespace {

// Bypasses the hot block that CMBlockForAddr tries first, because the caller also needs the column
// entry to flag it as changed. *column is set even when the column has no block for the row, and
// is null when there is no column.
CMCellBlock* Find(CMCellAddr a, CMColumnEntry** column)
{
    CMColumnEntry* c = CMColumnFor(a);
    *column = c;
    return c ? CMBlockForRow(c, CMAddrRow(a)) : nullptr;
}

// Runs after the type byte is rewritten, since it tests the new value: a slot that keeps flags
// still counts as used and holds highRow where it is. With firstRow 256 and highRow 261, only
// emptying slot 5 makes the high row be searched again.
void AfterClear(CMColumnEntry* column, CMCellBlock* b, uint32_t slot)
{
    column->flags |= kCMColChanged;
    if (int32_t(b->firstRow + slot) == b->highRow && CMBlockTypes(b)[slot] == 0)
        CMBlockRecomputeHigh(column, b, slot);
}

}  // namespace

CMCellBlock* CMBlockForAddr(CMCellAddr a)
{
    uint32_t slot;
    if (CMCellBlock* b = CMBlockHot(a, &slot)) {
        // Callers index the block's arrays by cachedSlot, so the quick path must set it too; a
        // later lookup in the same block moves it.
        b->cachedSlot = slot;
        return b;
    }
    CMColumnEntry* c = CMColumnFor(a);
    CMCellBlock* b = c ? CMBlockForRow(c, CMAddrRow(a)) : nullptr;
    if (b) CMHotSet(a, b);
    return b;
}

void* CMCellLookup(CMCellAddr a, uint8_t* kind)
{
    CMCellBlock* b = CMBlockForAddr(a);
    uint8_t k = b ? CMBlockTypes(b)[b->cachedSlot] & kCMKindMask : 0;
    *kind = k;
    if (!k) return nullptr;
    uint64_t* p = CMBlockPayloads(b) + b->cachedSlot;
    // For these three kinds the payload is itself a pointer to the record; for others the answer
    // points into the slot and sees whatever is stored there next.
    return k == kCMKindLabel || k == kCMKindFormula || k == kCMKindError
               ? reinterpret_cast<void*>(uintptr_t(*p))
               : static_cast<void*>(p);
}

uint8_t CMCellTypeByte(CMCellAddr a)
{
    CMCellBlock* b = CMBlockForAddr(a);
    return b ? CMBlockTypes(b)[b->cachedSlot] : 0;
}

void* CMCellRecord(CMCellAddr a)
{
    uint8_t kind;
    return CMCellLookup(a, &kind);
}

CMCellBlock* CMSlotReserve(CMCellAddr a)
{
    uint32_t column = CMAddrColumn(a), row = CMAddrRow(a);
    CMCellBlock* b = CMBlockForAddr(a);
    if (!b) {
        CMColumnEntry* c = CMColumnReserve(column, CMAddrSheet(a));
        if (!c) return nullptr;
        if (!CMBlockReserve(c, column, row, 1)) return nullptr;
        // Looked up again so that cachedSlot stands on this row before the block is returned.
        b = CMBlockForRow(c, row);
        if (!b) return nullptr;
    }
    if (b->highRow < int32_t(row)) b->highRow = int32_t(row);
    return b;
}

// Overwrites the old payload without releasing it, and keeps the slot's high four flag bits.
uint32_t CMSlotStore(CMCellAddr a, uint64_t payload, uint8_t kind)
{
    CMCellBlock* b = CMSlotReserve(a);
    if (!b) return 1;
    uint8_t& type = CMBlockTypes(b)[b->cachedSlot];
    CMBlockPayloads(b)[b->cachedSlot] = payload;
    type = uint8_t((type & 0xF0) | (kind & kCMKindMask));
    CMStore().storedValid = false;
    return 0;
}

uint32_t CMSlotSetBits(CMCellAddr a, uint8_t bits)
{
    CMCellBlock* b = CMSlotReserve(a);
    if (!b) return kCMErrOutOfMemory;
    CMBlockTypes(b)[b->cachedSlot] |= bits;
    return 0;
}

// Hands the payload over to the caller and zeroes the slot. Without mode bit 1 the flags stay
// behind: type 0x53 becomes 0x50.
uint8_t CMCellTake(CMCellAddr a, uint64_t* payload, uint32_t mode)
{
    CMColumnEntry* column;
    CMCellBlock* b = Find(a, &column);
    *payload = 0;
    CMStore().storedValid = false;
    if (!b) return 0;
    uint32_t slot = b->cachedSlot;
    uint8_t& type = CMBlockTypes(b)[slot];
    uint8_t old = type;
    if (!old) return 0;
    *payload = CMBlockPayloads(b)[slot];
    CMBlockPayloads(b)[slot] = 0;
    type = (mode & 1) ? 0 : uint8_t(type & 0xF0);
    AfterClear(column, b, slot);
    return (mode & 1) ? old : uint8_t(old & kCMKindMask);
}

// Works on block->cachedSlot, not on the row of the address, so the block must have just been
// looked up for this cell. Mode bits add up: 1 drops the contents, 2 the flags, 4 frees a block
// left with no used row. The payload is not released here.
uint32_t CMSlotClear(CMCellAddr a, CMCellBlock* block, uint32_t mode)
{
    CMStore().storedValid = false;
    CMColumnEntry* column = CMColumnFor(a);
    if (!column || !block) return 0;
    uint32_t slot = block->cachedSlot;
    uint8_t& type = CMBlockTypes(block)[slot];
    if (!type) return 0;
    if (mode & 1) {
        CMBlockPayloads(block)[slot] = 0;
        type &= 0xF0;
    }
    if (mode & 2) type &= kCMKindMask;
    AfterClear(column, block, slot);
    // A block that cannot be freed now stays marked for the next compaction pass.
    if ((mode & 4) && block->highRow == -1 &&
        !CMBlockFreeAt(column, CMAddrColumn(a), CMAddrRow(a) >> kCMSpanShift))
        CMCompactRaise();
    return 0;
}

uint32_t CMCellClear(CMCellAddr a, uint32_t mode)
{
    CMCellBlock* b = CMBlockForAddr(a);
    return b ? CMSlotClear(a, b, mode) : 0;
}

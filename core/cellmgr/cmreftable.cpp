// The shared reference table: records in blocks of 64, addressed by handle (index + 1), with a
// hash over the content of shared records so that equal references share one record.
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"

#include "framework/kernel/tkhash.h"
#include "framework/kernel/tkmemory.h"

namespace {

constexpr uint32_t kBlockRecords = 64;
constexpr uint32_t kMaxBlocks = 1u << 16;

enum EntryState : uint8_t { kFree = 0, kShared = 1, kCounted = 2 };

struct Entry {
    CMRefRecord record;
    uint32_t uses;
    uint32_t nextFree;  // index + 1 of the next free entry
    uint8_t state;
};

struct Table {
    Entry* blocks[kMaxBlocks];
    uint32_t blockCount;
    uint32_t freeHead;  // index + 1, 0 when none
    uint32_t live;
    TKHashTable* shared;  // content of shared records -> index
};
Table g_table;

Entry* At(CMRefHandle handle)
{
    if (handle == 0) return nullptr;
    uint32_t index = handle - 1;
    if (index / kBlockRecords >= g_table.blockCount) return nullptr;
    Entry* e = &g_table.blocks[index / kBlockRecords][index % kBlockRecords];
    return e->state == kFree ? nullptr : e;
}

// A free entry's handle, growing the table by one block when needed; 0 without memory.
CMRefHandle Take()
{
    if (!g_table.freeHead) {
        if (g_table.blockCount == kMaxBlocks) return 0;
        auto* block = static_cast<Entry*>(
            TKMemAlloc(kTKGeneralPool, sizeof(Entry) * kBlockRecords, kTKMemZeroFill, kTKCleanupNone));
        if (!block) return 0;
        uint32_t base = g_table.blockCount * kBlockRecords;
        g_table.blocks[g_table.blockCount++] = block;
        for (uint32_t i = kBlockRecords; i-- > 0;) {
            block[i].nextFree = g_table.freeHead;
            g_table.freeHead = base + i + 1;
        }
    }
    CMRefHandle handle = g_table.freeHead;
    Entry* e = &g_table.blocks[(handle - 1) / kBlockRecords][(handle - 1) % kBlockRecords];
    g_table.freeHead = e->nextFree;
    ++g_table.live;
    return handle;
}

void Give(CMRefHandle handle, Entry* e)
{
    if (e->state == kShared) TKHashOp(&g_table.shared, uintptr_t(&e->record), 0, kTKHashRemove);
    e->state = kFree;
    e->uses = 0;
    e->nextFree = g_table.freeHead;
    g_table.freeHead = handle;
    --g_table.live;
}

CMRefHandle NewCounted(const CMRefRecord& record)
{
    CMRefHandle handle = Take();
    if (!handle) return 0;
    Entry* e = &g_table.blocks[(handle - 1) / kBlockRecords][(handle - 1) % kBlockRecords];
    e->record = record;
    e->uses = 1;
    e->state = kCounted;
    return handle;
}

bool IsName(const CMRefRecord& r)
{
    return (r.kind & 0x0F) == kCMRefName || (r.kind & 0x0F) == kCMRefIndirectName;
}

}  // namespace

CMRefHandle CMRefMakeShared(const CMRefRecord* range, uint32_t, int flag)
{
    CMRefRecord key = *range;
    CMRefNormaliseFlag(&key);
    key.flags = flag ? uint8_t(key.flags | kCMRefTwoCorners) : uint8_t(key.flags & ~kCMRefTwoCorners);
    if (!g_table.shared) {
        // Untied, so that exhaustion answers null instead of raising.
        g_table.shared = TKHashCreate(1024, sizeof(CMRefRecord), kTKHashBytes, 0);
        if (!g_table.shared) return 0;
    }
    int32_t found = TKHashOp(&g_table.shared, uintptr_t(&key), 0, kTKHashLookup);
    if (found != kTKHashMissing) {
        Entry* e = At(CMRefHandle(found) + 1);
        ++e->uses;
        return CMRefHandle(found) + 1;
    }
    CMRefHandle handle = NewCounted(key);
    if (!handle) return 0;
    Entry* e = At(handle);
    e->state = kShared;
    TKHashOp(&g_table.shared, uintptr_t(&e->record), int32_t(handle - 1), kTKHashInsert);
    return handle;
}

CMRefHandle CMRangeRecordMake(uint8_t kind, int16_t fileId, const CMRefRecord* range)
{
    CMRefRecord r = *range;
    r.kind = kind;
    r.fileId = fileId;
    return NewCounted(r);
}

CMRefHandle CMRefNewCounted(const CMRefRecord* record) { return NewCounted(*record); }

void CMRefFreeRecord(CMRefHandle handle)
{
    if (Entry* e = At(handle)) Give(handle, e);
}

CMRefRecord* CMRefEdit(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e && e->state == kCounted ? &e->record : nullptr;
}

const CMRefRecord* CMRefGet(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e ? &e->record : nullptr;
}

void CMRefRelease(uint32_t, CMRefHandle handle, int32_t)
{
    Entry* e = At(handle);
    if (!e || IsName(e->record) || (e->record.kind & 0x40)) return;
    if (--e->uses == 0) Give(handle, e);
}

void CMRefUse(CMRefHandle handle, int flag)
{
    Entry* e = At(handle);
    if (!e || (e->record.kind & 0x0F) == kCMRefPlainRange) return;
    if (flag) {
        ++e->uses;
        return;
    }
    if (--e->uses == 0) {
        if (IsName(e->record)) CMNameForgetRecord(handle);
        Give(handle, e);
    }
}

uint32_t CMRefUseCount(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e ? e->uses : 0;
}

uint32_t CMRefLiveCount() { return g_table.live; }

uint32_t CMRefResolve(const CMRefRecord* record, CMRefRecord* out, uint32_t flags)
{
    const CMRefRecord* r = record;
    for (int hops = 0; r && IsName(*r); ++hops) {
        if (hops > 8) return 0x800cc107;  // a name chain that loops
        r = CMRefGet(r->first);
    }
    if (!r) return 0x800cc107;
    switch (r->kind & 0x0F) {
    case kCMRefExternalUnloaded:
        if (flags & 2) return 0x800cc105;
        [[fallthrough]];
    case kCMRefCell:
    case kCMRefExternalLoaded:
    case kCMRefPlainRange:
        break;
    default:
        return 0x800cc107;
    }
    CMRefMakeRange(out, r->first, r->last);
    out->flags = r->flags;
    if (!(flags & 4) && !(r->flags & kCMRefInOrder)) {
        CMRefNormalise(out);
        out->flags |= kCMRefInOrder;
    }
    return 0;
}

void CMRefTableTerm()
{
    TKHashFree(g_table.shared);
    for (uint32_t b = 0; b < g_table.blockCount; ++b) TKMemFree(g_table.blocks[b]);
    g_table.shared = nullptr;
    g_table.blockCount = 0;
    g_table.freeHead = 0;
    g_table.live = 0;
}

// The shared reference table: records in blocks of 64, addressed by handle (index + 1), with an
// index over the content of shared records so that equal references share one record. The
// compiler asks it for every range it reads, so the index is an open-addressed table of
// handles of its own (linear probing, kept at most half full).
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/cmref_internal.h"

#include "core/cellmgr/cmrecalc_internal.h"

#include "framework/kernel/tkmemory.h"

#include <cstring>

namespace {

constexpr uint32_t kBlockRecords = 64;
constexpr uint32_t kMaxBlocks = 1u << 16;

enum EntryState : uint8_t { kFree = 0, kShared = 1, kCounted = 2 };

struct Entry {
    CMRefRecord record;
    uint32_t uses;
    uint32_t nextFree;  // index + 1 of the next free entry
    uint8_t state;
    uint8_t marks;  // recalculation marks, kept beside the record so that its content stays its key
    uint8_t role;  // CMRefRole
    union {
        void* orderCache;  // shared: the highest-numbered formula of its range while ordering
        void* owner;  // a name's record: its name entry
    };
};

struct Table {
    Entry* blocks[kMaxBlocks];
    uint32_t blockCount;
    uint32_t freeHead;  // index + 1, 0 when none
    uint32_t live;
    CMRefHandle* slots;  // the shared records by content; 0 is a free slot
    uint32_t slotCount, sharedCount;
    uint32_t orderCaches;  // records whose order cache is set
    // Records that got the changed mark since it was last cleared, so that clearing it costs
    // what was marked; when the list could not grow every record is looked at.
    CMRefHandle* changed;
    uint32_t changedCount, changedRoom;
    bool changedOverflow;
};
Table g_table;

void NoteChanged(CMRefHandle handle)
{
    Table& t = g_table;
    if (t.changedOverflow) return;
    if (t.changedCount == t.changedRoom) {
        uint32_t room = t.changedRoom ? t.changedRoom * 2 : 64;
        void* grown = t.changed ? TKMemRealloc(t.changed, room * sizeof(CMRefHandle), 0, kTKCleanupNone)
                                : TKMemAlloc(kTKGeneralPool, room * sizeof(CMRefHandle), 0, kTKCleanupNone);
        if (!grown) {
            t.changedOverflow = true;
            return;
        }
        t.changed = static_cast<CMRefHandle*>(grown);
        t.changedRoom = room;
    }
    t.changed[t.changedCount++] = handle;
}

bool InClasses(const Entry& e, bool shared, bool counted)
{
    return (e.state == kShared && shared) || (e.state == kCounted && counted);
}

Entry* At(CMRefHandle handle)
{
    if (handle == 0) return nullptr;
    uint32_t index = handle - 1;
    if (index / kBlockRecords >= g_table.blockCount) return nullptr;
    Entry* e = &g_table.blocks[index / kBlockRecords][index % kBlockRecords];
    return e->state == kFree ? nullptr : e;
}

uint32_t HashOf(const CMRefRecord& r)
{
    uint64_t a = uint64_t(r.kind) | uint64_t(r.flags) << 8 | uint64_t(uint16_t(r.fileId)) << 16 |
                 uint64_t(r.first) << 32;
    uint64_t h = (a ^ (uint64_t(r.last) * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull;
    return uint32_t(h >> 32 ^ h);
}

bool Same(const CMRefRecord& a, const CMRefRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The slot that holds a shared record equal to r, or the free slot where it would go.
uint32_t SlotOf(const CMRefRecord& r)
{
    uint32_t mask = g_table.slotCount - 1;
    uint32_t slot = HashOf(r) & mask;
    while (g_table.slots[slot] && !Same(At(g_table.slots[slot])->record, r)) slot = (slot + 1) & mask;
    return slot;
}

// Room for one more shared record; false without memory.
bool Grow()
{
    if (g_table.slotCount && (g_table.sharedCount + 1) * 2 <= g_table.slotCount) return true;
    uint32_t count = g_table.slotCount ? g_table.slotCount * 2 : 1024;
    auto* slots = static_cast<CMRefHandle*>(
        TKMemAlloc(kTKGeneralPool, count * sizeof(CMRefHandle), kTKMemZeroFill, kTKCleanupNone));
    if (!slots) return false;
    CMRefHandle* old = g_table.slots;
    uint32_t oldCount = g_table.slotCount;
    g_table.slots = slots;
    g_table.slotCount = count;
    for (uint32_t i = 0; i < oldCount; ++i)
        if (old[i]) g_table.slots[SlotOf(At(old[i])->record)] = old[i];
    TKMemFree(old);
    return true;
}

// Takes a shared record out of the index, moving later members of its run back.
void Unindex(const CMRefRecord& r)
{
    uint32_t mask = g_table.slotCount - 1;
    uint32_t hole = SlotOf(r);
    g_table.slots[hole] = 0;
    --g_table.sharedCount;
    for (uint32_t slot = (hole + 1) & mask; g_table.slots[slot]; slot = (slot + 1) & mask) {
        uint32_t home = HashOf(At(g_table.slots[slot])->record) & mask;
        // The member stays when its home lies cyclically after the hole, up to its own slot.
        bool stays = hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
        if (stays) continue;
        g_table.slots[hole] = g_table.slots[slot];
        g_table.slots[slot] = 0;
        hole = slot;
    }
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
    if (e->state == kShared) Unindex(e->record);
    e->state = kFree;
    e->uses = 0;
    if (e->marks & kCMRefOrderCached) --g_table.orderCaches;
    e->marks = 0;
    e->role = kCMRefRoleFormula;
    e->orderCache = nullptr;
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

// Uses of a name's use record reached 0: the record goes and with it its use of the name.
void GiveUse(CMRefHandle handle, Entry* e)
{
    CMRefHandle name = (e->record.kind & 0x0F) == kCMRefName ? e->record.first : 0;
    Give(handle, e);
    if (name) CMRefUse(name, 0);
}

}  // namespace

CMRefHandle CMRefIntern(uint8_t kind, const CMRefRecord* reference, uint32_t)
{
    // Every record is shared by its content, relative and linked ones too: whatever changes one
    // (span shifts, names re-pointed, links bound) changes all records of that content alike,
    // and rewriting indexes it again.
    CMRefRecord key = *reference;
    key.kind = uint8_t(kind & 0x0F);
    if (!Grow()) return 0;
    uint32_t slot = SlotOf(key);
    if (CMRefHandle found = g_table.slots[slot]) {
        ++At(found)->uses;
        return found;
    }
    CMRefHandle handle = NewCounted(key);
    if (!handle) return 0;
    At(handle)->state = kShared;
    g_table.slots[slot] = handle;
    ++g_table.sharedCount;
    // A use of a name made now holds one use of the name while it lives.
    if (key.kind == kCMRefName) CMRefUse(key.first, 1);
    return handle;
}

CMRefHandle CMRefInternRange(const CMRefRecord* range, uint32_t sheet, int flag)
{
    CMRefRecord key = *range;
    CMRefOrderedMark(&key);
    key.flags = flag ? uint8_t(key.flags | kCMRefTwoCorners) : uint8_t(key.flags & ~kCMRefTwoCorners);
    return CMRefIntern(kCMRefCell, &key, sheet);
}

CMRefHandle CMRefInternName(CMRefHandle name, int16_t fileId, uint32_t sheet, uint8_t marks)
{
    CMRefRecord use{kCMRefName, uint8_t(0xC0 | marks), fileId, name, 0};
    return CMRefIntern(kCMRefName, &use, sheet);
}

CMRefHandle CMRefNewCounted(const CMRefRecord* record) { return NewCounted(*record); }

CMRefHandle CMRefNewOwned(const CMRefRecord* record, CMRefRole role, void* owner)
{
    CMRefHandle handle = NewCounted(*record);
    if (Entry* e = At(handle)) {
        e->role = role;
        e->owner = owner;
        if (role == kCMRefRoleEntry) e->uses = 0;
    }
    return handle;
}

void* CMRefOwner(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e && e->role != kCMRefRoleFormula ? e->owner : nullptr;
}

CMRefRole CMRefRoleOf(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e ? CMRefRole(e->role) : kCMRefRoleFormula;
}

void CMRefFreeRecord(CMRefHandle handle)
{
    if (Entry* e = At(handle)) Give(handle, e);
}

CMRefRecord* CMRefEdit(CMRefHandle handle)
{
    Entry* e = At(handle);
    if (!e || e->state != kCounted) return nullptr;
    CMReadersForget();
    return &e->record;
}

const CMRefRecord* CMRefGet(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e ? &e->record : nullptr;
}

void CMRefUse(CMRefHandle handle, int flag)
{
    Entry* e = At(handle);
    // A name's definition belongs to its entry, which alone lets it go.
    if (!e || e->role == kCMRefRoleDefinition) return;
    if (flag) {
        ++e->uses;
        return;
    }
    if (e->uses == 0 || --e->uses) return;
    // A name whose last use went may stay (annotated, defined, held for a link): its entry decides.
    if (e->role == kCMRefRoleEntry)
        CMNameUsesGone(handle);
    else
        GiveUse(handle, e);
}

void CMRefEditAll(bool (*fn)(CMRefHandle handle, CMRefRecord* record, void* user), void* user)
{
    bool changed = false;
    for (uint32_t b = 0; b < g_table.blockCount; ++b)
        for (uint32_t i = 0; i < kBlockRecords; ++i)
            if (Entry* e = &g_table.blocks[b][i]; e->state != kFree && e->role != kCMRefRoleEntry)
                changed |= fn(b * kBlockRecords + i + 1, &e->record, user);
    // Formulas read other cells now: the readers index no longer knows them.
    if (changed) CMReadersForget();
    if (!changed || !g_table.slotCount) return;
    std::memset(g_table.slots, 0, g_table.slotCount * sizeof(CMRefHandle));
    g_table.sharedCount = 0;
    for (uint32_t b = 0; b < g_table.blockCount; ++b)
        for (uint32_t i = 0; i < kBlockRecords; ++i) {
            Entry* e = &g_table.blocks[b][i];
            if (e->state != kShared) continue;
            uint32_t slot = SlotOf(e->record);
            if (g_table.slots[slot]) {
                e->state = kCounted;
                continue;
            }
            g_table.slots[slot] = b * kBlockRecords + i + 1;
            ++g_table.sharedCount;
        }
}

void CMRefVisitAll(void (*fn)(CMRefHandle handle, const CMRefRecord* record, CMRefRole role, void* user),
                   void* user)
{
    for (uint32_t b = 0; b < g_table.blockCount; ++b)
        for (uint32_t i = 0; i < kBlockRecords; ++i)
            if (Entry* e = &g_table.blocks[b][i]; e->state != kFree)
                fn(b * kBlockRecords + i + 1, &e->record, CMRefRole(e->role), user);
}

void CMRefRewrite(CMRefHandle handle, const CMRefRecord* content)
{
    Entry* e = At(handle);
    if (!e) return;
    CMReadersForget();
    // A use of a name holds one use of it while it is one.
    bool wasUse = (e->record.kind & 0x0F) == kCMRefName, isUse = (content->kind & 0x0F) == kCMRefName;
    CMRefHandle dropped = wasUse && (!isUse || e->record.first != content->first) ? e->record.first : 0;
    if (isUse && (!wasUse || e->record.first != content->first)) CMRefUse(content->first, 1);
    if (e->state != kShared) {
        e->record = *content;
    } else {
        Unindex(e->record);
        e->record = *content;
        uint32_t slot = SlotOf(e->record);
        if (g_table.slots[slot]) {
            e->state = kCounted;
        } else {
            g_table.slots[slot] = handle;
            ++g_table.sharedCount;
        }
    }
    if (dropped) CMRefUse(dropped, 0);
}

uint32_t CMRefUseCount(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e ? e->uses : 0;
}

uint32_t CMRefLiveCount() { return g_table.live; }

uint32_t CMRefFormulaLiveCount()
{
    uint32_t n = 0;
    for (uint32_t b = 0; b < g_table.blockCount; ++b)
        for (uint32_t i = 0; i < kBlockRecords; ++i)
            if (g_table.blocks[b][i].state != kFree && g_table.blocks[b][i].role == kCMRefRoleFormula) ++n;
    return n;
}

void CMRefHold(CMRefHandle handle)
{
    if (Entry* e = At(handle)) ++e->uses;
}

void CMRefUseTakeBack(CMRefHandle handle)
{
    if (Entry* e = At(handle); e && e->uses) --e->uses;
}

bool CMRefIsShared(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e && e->state == kShared;
}

uint8_t CMRefMarks(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e ? e->marks : 0;
}

void CMRefMarksSet(CMRefHandle handle, uint8_t bits)
{
    Entry* e = At(handle);
    if (!e) return;
    if ((bits & kCMRefChanged) && !(e->marks & kCMRefChanged)) NoteChanged(handle);
    e->marks |= bits;
}

void* CMRefOrderCache(CMRefHandle handle)
{
    Entry* e = At(handle);
    return e && (e->marks & kCMRefOrderCached) ? e->orderCache : nullptr;
}

void CMRefOrderCacheSet(CMRefHandle handle, void* formula)
{
    Entry* e = At(handle);
    if (!e || e->state != kShared) return;
    if (!(e->marks & kCMRefOrderCached)) ++g_table.orderCaches;
    e->marks |= kCMRefOrderCached;
    e->orderCache = formula;
}

void CMRefOrderCachesClear()
{
    if (!g_table.orderCaches) return;
    CMRefMarksClear(true, false, kCMRefOrderCached);
}

void CMRefMarksClear(bool shared, bool counted, uint8_t bits)
{
    Table& t = g_table;
    if (bits == kCMRefChanged && !t.changedOverflow) {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < t.changedCount; ++i) {
            Entry* e = At(t.changed[i]);
            if (!e || !(e->marks & kCMRefChanged)) continue;
            if (InClasses(*e, shared, counted))
                e->marks &= uint8_t(~kCMRefChanged);
            else
                t.changed[kept++] = t.changed[i];
        }
        t.changedCount = kept;
        return;
    }
    if ((bits & kCMRefChanged) && shared && counted) {
        t.changedCount = 0;
        t.changedOverflow = false;
    }
    for (uint32_t b = 0; b < g_table.blockCount; ++b) {
        for (uint32_t i = 0; i < kBlockRecords; ++i) {
            Entry& e = g_table.blocks[b][i];
            if (!InClasses(e, shared, counted)) continue;
            if (e.marks & bits & kCMRefOrderCached) {
                --g_table.orderCaches;
                e.orderCache = nullptr;
            }
            e.marks &= uint8_t(~bits);
        }
    }
}

void CMRefTableTerm()
{
    TKMemFree(g_table.changed);
    g_table.changed = nullptr;
    g_table.changedCount = g_table.changedRoom = 0;
    g_table.changedOverflow = false;
    TKMemFree(g_table.slots);
    for (uint32_t b = 0; b < g_table.blockCount; ++b) TKMemFree(g_table.blocks[b]);
    g_table.slots = nullptr;
    g_table.slotCount = g_table.sharedCount = 0;
    g_table.blockCount = 0;
    g_table.freeHead = 0;
    g_table.live = 0;
}

// Hash tables: creating, probing, growing and freeing them.
#include "framework/kernel/tkhash_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

namespace {

// From this many buckets on, a growing open table turns into the chained form.
constexpr uint16_t kTKHashOpenLimit = 4093;

uint16_t BucketsFor(int64_t expected)
{
    int64_t n = expected > 0 ? expected * 4 / 3 : 0;
    if (n >= 8185) n = 4092;
    uint32_t buckets = 32;
    while (buckets < n) buckets <<= 1;
    return uint16_t(buckets);
}

TKHashSlot* NewSlots(uint16_t buckets)
{
    return static_cast<TKHashSlot*>(
        TKMemAlloc(kTKGeneralPool, uint32_t(buckets) * sizeof(TKHashSlot), kTKMemZeroFill, kTKCleanupKeep));
}

void OpenBody(TKHashTable* table, uint16_t buckets)
{
    TKHashSetGeometry(table, buckets);
    table->chained = false;
    table->slots = NewSlots(buckets);
}

// The open form's probe: from the home bucket down by an odd step, wrapping. Answers the
// slot that holds the key, or null with *empty at the empty slot that ended the search.
// Growth keeps a quarter of the slots empty, so every search ends.
TKHashSlot* Probe(const TKHashTable* table, uintptr_t key, uint16_t hash, TKHashSlot** empty)
{
    int32_t buckets = table->buckets;
    int32_t step = int32_t(((uint32_t(buckets) - 1) & (uint32_t(hash) * table->multiplier)) | 1);
    int32_t i = TKHashBucketOf(table, hash);
    for (;;) {
        TKHashSlot* slot = &table->slots[i];
        if (slot->state == kTKSlotEmpty) {
            *empty = slot;
            return nullptr;
        }
        if (slot->state == kTKSlotUsed && TKHashKeyEqual(table, slot->key, key)) return slot;
        i -= step;
        if (i < 0) i += buckets;
    }
}

void FreeBody(TKHashTable* table)
{
    if (table->pool) TKPoolDestroy(table->pool);
    TKMemFree(table->slots);
    table->pool = 0;
    table->slots = nullptr;
    table->nodes = nullptr;
}

// Enters a key known to be absent, without growing.
void Enter(TKHashTable* table, uintptr_t key, int32_t value, uint16_t hash)
{
    if (table->chained) {
        TKHashChainInsert(table, key, value, hash);
        return;
    }
    TKHashSlot* empty = nullptr;
    Probe(table, key, hash, &empty);
    *empty = {key, value, kTKSlotUsed};
    table->used++;
}

// Moves every key into a new body: open slots for twice the keys, or the chained form once
// the table has 4096 buckets or more. On failure the table is left as it was.
void Grow(TKHashTable* table)
{
    TKHashTable grown = *table;
    grown.slots = nullptr;
    grown.nodes = nullptr;
    grown.pool = 0;
    grown.used = grown.removed = 0;
    TKCaught caught = TKCatch([&] {
        if (table->buckets >= kTKHashOpenLimit)
            TKHashChainInit(&grown);
        else
            OpenBody(&grown, BucketsFor(int64_t(table->used) * 2));
        for (uint32_t i = 0; i < table->buckets; i++) {
            const TKHashSlot& slot = table->slots[i];
            if (slot.state == kTKSlotUsed)
                Enter(&grown, slot.key, slot.value, TKHashKeyValue(table, slot.key));
        }
    });
    if (caught) {
        FreeBody(&grown);
        TKThrow(caught.code);
    }
    FreeBody(table);
    *table = grown;
}

int32_t OpenOp(TKHashTable* table, uintptr_t key, int32_t value, int operation, uint16_t hash)
{
    TKHashSlot* empty = nullptr;
    TKHashSlot* slot = Probe(table, key, hash, &empty);
    if (operation == kTKHashInsert) {
        if (slot) return slot->value;
        *empty = {key, value, kTKSlotUsed};
        table->used++;
        uint32_t buckets = table->buckets;
        if (buckets / 4 < buckets - table->used - table->removed) return kTKHashMissing;
        TKCaught caught = TKCatch([&] { Grow(table); });
        if (caught) {
            // The slot was empty before, so clearing it restores the table exactly.
            *empty = {};
            table->used--;
            TKThrow(caught.code);
        }
        return kTKHashMissing;
    }
    if (!slot) return kTKHashMissing;
    int32_t old = slot->value;
    if (operation == kTKHashRemove) {
        slot->state = kTKSlotRemoved;
        table->used--;
        table->removed++;
    } else if (operation == kTKHashReplace) {
        slot->value = value;
    }
    return old;
}

}  // namespace

void TKHashSetGeometry(TKHashTable* table, uint16_t buckets)
{
    table->buckets = buckets;
    table->shift = 0;
    while ((1u << table->shift) < buckets) table->shift++;
    table->multiplier = uint16_t((uint32_t(buckets) * 13 / 21) | ((uint32_t(buckets) * 11 / 40) << 8));
}

TKHashTable* TKHashCreate(int32_t expected, int32_t keyLength, uint8_t keyKind, uint16_t cleanup)
{
    if (keyKind < kTKHashText || keyKind > kTKHashWord || (keyKind == kTKHashBytes && keyLength <= 0))
        TKThrow(kTKErrBadArgument);
    auto* table = static_cast<TKHashTable*>(
        TKMemAlloc(kTKGeneralPool, sizeof(TKHashTable), kTKMemZeroFill, kTKCleanupKeep));
    table->codePage = TKHashCodePage();
    table->keyLength = keyLength;
    table->keyKind = keyKind;
    TKCaught caught = TKCatch([&] {
        if (expected == kTKHashChainedCount)
            TKHashChainInit(table);
        else
            OpenBody(table, BucketsFor(expected));
    });
    if (caught) {
        TKMemFree(table);
        TKThrow(caught.code);
    }
    table->cleanup = cleanup;
    if (cleanup != kTKCleanupKeep) TKRegisterCleanup(table, TKHashFreeCallback, cleanup);
    return table;
}

int32_t TKHashOp(TKHashTable** cell, uintptr_t key, int32_t value, int operation)
{
    TKHashTable* table = cell ? *cell : nullptr;
    if (!table || (key == 0 && table->keyKind != kTKHashWord)) TKThrow(kTKErrBadArgument);
    uint16_t hash = TKHashKeyValue(table, key);
    if (!table->chained) return OpenOp(table, key, value, operation, hash);
    if (operation == kTKHashRemove) return TKHashChainRemove(table, key, hash);
    TKHashNode* node = TKHashChainFind(table, key, hash);
    if (node) {
        int32_t old = node->value;
        if (operation == kTKHashReplace) node->value = value;
        return old;
    }
    if (operation == kTKHashInsert) TKHashChainInsert(table, key, value, hash);
    return kTKHashMissing;
}

void TKHashFreeCallback(void* resource)
{
    auto* table = static_cast<TKHashTable*>(resource);
    FreeBody(table);
    TKMemFree(table);
}

void TKHashFree(TKHashTable* table)
{
    if (!table) return;
    if (table->cleanup != kTKCleanupKeep) TKWithdrawCleanup(table, 0, TKHashFreeCallback);
    TKHashFreeCallback(table);
}

void TKHashTableFree(TKHashTable** cell)
{
    TKHashFree(*cell);
    *cell = nullptr;
}

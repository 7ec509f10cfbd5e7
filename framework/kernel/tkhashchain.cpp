// The chained form of hash tables: finding, inserting and removing nodes.
#include "framework/kernel/tkhash_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

namespace {

// Works on chains that start at a key's home node in the array and run through next, over array
// nodes borrowed from other buckets and nodes from the pool. A borrowed node is also the home of
// its own bucket, so chains can run together and share a tail. That is why removal only marks
// array nodes and frees just the pool ones, which this test tells apart.
bool InArray(const TKHashTable* table, const TKHashNode* node)
{
    return node >= table->nodes && node < table->nodes + kTKHashChainNodes;
}

// A node for the end of a chain: an array node never used yet, sought down from the free
// mark, else a new node from the table's pool. Nodes that were removed stay linked in their
// chains, so only never-used ones are free to move.
TKHashNode* FreeNode(TKHashTable* table)
{
    // The mark starts at 4097 and is capped at 4096, so the first node tried is 4095. Nodes at or
    // above the mark never turn empty again, so the search need not go back up.
    uint32_t i = table->freeMark < kTKHashChainNodes ? table->freeMark : kTKHashChainNodes;
    while (i > 0) {
        i--;
        if (table->nodes[i].state == kTKSlotEmpty) {
            table->freeMark = i;
            return &table->nodes[i];
        }
    }
    table->freeMark = 0;
    auto* node =
        static_cast<TKHashNode*>(TKMemAlloc(table->pool, sizeof(TKHashNode), kTKMemZeroFill, kTKCleanupNone));
    if (!node) TKThrow(kTKErrOutOfMemory);
    return node;
}

}  // namespace

void TKHashChainInit(TKHashTable* table)
{
    TKPoolId pool = TKPoolCreate(0, 0, "HASH", kTKCleanupNone);
    if (pool == 0) TKThrow(kTKErrOutOfMemory);
    auto* nodes = static_cast<TKHashNode*>(
        TKMemAlloc(pool, uint32_t(kTKHashChainNodes) * sizeof(TKHashNode), kTKMemZeroFill, kTKCleanupNone));
    if (!nodes) {
        TKPoolDestroy(pool);
        TKThrow(kTKErrOutOfMemory);
    }
    // The table is changed only after both allocations succeeded, so a failure leaves it in the
    // form it had.
    TKHashSetGeometry(table, kTKHashChainNodes);
    table->chained = true;
    table->pool = pool;
    table->nodes = nodes;
    table->freeMark = kTKHashChainNodes + 1;
}

TKHashNode* TKHashChainFind(TKHashTable* table, uintptr_t key, uint16_t hash)
{
    for (TKHashNode* node = &table->nodes[TKHashBucketOf(table, hash)]; node; node = node->next)
        if (node->state == kTKSlotUsed && TKHashKeyEqual(table, node->key, key)) return node;
    return nullptr;
}

void TKHashChainInsert(TKHashTable* table, uintptr_t key, int32_t value, uint16_t hash)
{
    TKHashNode* node = &table->nodes[TKHashBucketOf(table, hash)];
    if (node->state != kTKSlotEmpty) {
        TKHashNode* last = node;
        TKHashNode* reuse = nullptr;
        for (TKHashNode* n = node; n; n = n->next) {
            if (!reuse && n->state == kTKSlotRemoved) reuse = n;
            last = n;
        }
        if (reuse) {
            // A reused node keeps its next, since later nodes of the chain hang on it.
            node = reuse;
        } else {
            // FreeNode can throw, so the chain is linked only after it returns.
            node = FreeNode(table);
            node->next = nullptr;
            last->next = node;
        }
    }
    node->key = key;
    node->value = value;
    node->state = kTKSlotUsed;
    table->used++;
}

int32_t TKHashChainRemove(TKHashTable* table, uintptr_t key, uint16_t hash)
{
    TKHashNode* prev = nullptr;
    for (TKHashNode* node = &table->nodes[TKHashBucketOf(table, hash)]; node;
         prev = node, node = node->next) {
        if (node->state != kTKSlotUsed || !TKHashKeyEqual(table, node->key, key)) continue;
        int32_t value = node->value;
        table->used--;
        if (InArray(table, node)) {
            node->state = kTKSlotRemoved;
        } else {
            // A pool node is never a bucket's home, so the loop has passed a node before it and
            // prev is set.
            prev->next = node->next;
            TKMemFree(node);
        }
        return value;
    }
    return kTKHashMissing;
}

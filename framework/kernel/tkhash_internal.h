// The layout of hash tables, shared by the table, chain and key files. Kernel-internal.
#pragma once

#include "framework/kernel/tkhash.h"
#include "framework/kernel/tkmemory.h"

#include <cstddef>

// Slot and node states. Keys of every bit pattern are valid (kind 5 has 0 and -1 too), so
// the state, not the key, tells empty and removed slots apart.
enum : uint8_t { kTKSlotEmpty = 0, kTKSlotUsed = 1, kTKSlotRemoved = 2 };

struct TKHashSlot {  // open form
    uintptr_t key;
    int32_t value;
    uint8_t state;
};

struct TKHashNode {  // chained form
    TKHashNode* next;
    uintptr_t key;
    int32_t value;
    uint8_t state;
};

constexpr uint16_t kTKHashChainNodes = 4096;

// The table's header stays where it was made, so its frame registration and its callers'
// pointers survive growth; the slots or nodes are replaced behind it.
struct TKHashTable {
    uintptr_t codePage;  // the record of code page index 1 at creation (text keys)
    uint16_t buckets;  // a power of two, 32 to 8192; 4096 in the chained form
    uint16_t shift;  // log2 of buckets
    uint16_t multiplier;
    int32_t keyLength;
    uint8_t keyKind;
    bool chained;
    uint32_t used;  // keys in the table
    uint32_t removed;  // open form: removed slots, which still lengthen searches
    uint32_t freeMark;  // chained form: free nodes are sought below this index
    TKPoolId pool;  // chained form: the pool "HASH"
    uint16_t cleanup;  // the kind its release was registered under
    TKHashSlot* slots;  // open form: `buckets` slots
    TKHashNode* nodes;  // chained form: kTKHashChainNodes nodes
};

// Sets buckets, shift and multiplier for a power-of-two bucket count.
void TKHashSetGeometry(TKHashTable* table, uint16_t buckets);

// --- Keys (tkhashkey.cpp) ---
uint16_t TKHashFold(const uint8_t* bytes, size_t count);  // the 16-bit fold of bytes
uint16_t TKHashKeyValue(const TKHashTable* table, uintptr_t key);  // the 16-bit hash
bool TKHashKeyEqual(const TKHashTable* table, uintptr_t a, uintptr_t b);
uint16_t TKHashBucketOf(const TKHashTable* table, uint16_t value);  // the home bucket
// --- Text keys (tkhashtext.cpp): kinds 1 and 2, folded for kind 2 ---
uintptr_t TKHashCodePage();  // the record of code page index 1, for text keys
uint16_t TKHashTextValue(const TKHashTable* table, uintptr_t key, bool folded);
bool TKHashTextEqual(const TKHashTable* table, uintptr_t a, uintptr_t b, bool folded);

// --- Chained form (tkhashchain.cpp) ---
void TKHashChainInit(TKHashTable* table);  // the pool and the nodes; raises when out of memory
TKHashNode* TKHashChainFind(TKHashTable* table, uintptr_t key, uint16_t value);
// Enters a key known to be absent; raises when out of memory with the table unchanged.
void TKHashChainInsert(TKHashTable* table, uintptr_t key, int32_t value, uint16_t hash);
int32_t TKHashChainRemove(TKHashTable* table, uintptr_t key, uint16_t hash);

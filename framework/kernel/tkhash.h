// Hash tables: keys of five kinds mapped to 32-bit values. Open addressing up to 8192
// buckets; past 4096 a table grows into the chained form (4096 nodes in a pool "HASH" of its
// own, with further nodes taken as needed). Keys are the caller's: the table keeps their
// addresses (kind 5: the value itself). User-interface thread only.
#pragma once

#include <cstdint>

struct TKHashTable;

// Key kinds.
enum TKHashKeyKind : uint8_t {
    kTKHashText = 1,  // text of up to key-length characters (-1: all of it), exact
    kTKHashTextFolded = 2,  // text, case and accents ignored
    kTKHashBytes = 3,  // key-length bytes
    kTKHashCounted = 4,  // a 16-bit length, then that many bytes
    kTKHashWord = 5,  // the 32-bit value itself
};

// Operations of TKHashOp; any other value looks the key up.
enum TKHashOperation : int {
    kTKHashInsert = 1,  // an existing key keeps its value, which is answered; a new key answers -1
    kTKHashLookup = 2,
    kTKHashRemove = 3,  // answers the removed value
    kTKHashReplace = 4,  // answers the old value
};

inline constexpr int32_t kTKHashMissing = -1;
inline constexpr int32_t kTKHashChainedCount = -1;  // TKHashCreate: the chained form at once

// A new table for about `expected` keys; owned by the caller (TKHashFree). Its release is
// registered with the current error frame under `cleanup` (0: none). Out of memory raises
// kTKErrOutOfMemory; a kind outside 1..5, or kind 3 without a positive key length, kTKErrBadArgument.
TKHashTable* TKHashCreate(int32_t expected, int32_t keyLength, uint8_t keyKind, uint16_t cleanup);
// Runs an operation on the table at *table (which stays the same table as it grows). A missing
// key answers -1 for every operation but insert. Only insert allocates: out of memory raises
// kTKErrOutOfMemory with the table as it was before the call. A null text or byte key
// raises kTKErrBadArgument.
int32_t TKHashOp(TKHashTable** table, uintptr_t key, int32_t value, int operation);
// Frees the table, its nodes and its pool, withdrawing its frame registration. Null is ignored.
void TKHashFree(TKHashTable* table);
// TKHashFree of the table in *cell; the cell is cleared.
void TKHashTableFree(TKHashTable** cell);
// The release that error frames run (the registration is theirs; use TKHashFree otherwise).
void TKHashFreeCallback(void* table);

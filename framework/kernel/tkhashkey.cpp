// Hash keys: their values, equality, folding and buckets.
#include "framework/kernel/tkhash_internal.h"

#include <cstring>

// The 16-bit fold of a key's bytes: an odd count starts from the first byte; each pair
// (low byte first) rotates the value left by 5 and XORs in the pair plus 1.
uint16_t TKHashFold(const uint8_t* bytes, size_t count)
{
    uint16_t value = 0;
    size_t i = 0;
    if (count & 1) value = bytes[i++];
    for (; i < count; i += 2) {
        uint16_t pair = uint16_t(bytes[i] | bytes[i + 1] << 8);
        value = uint16_t((value << 5) | (value >> 11)) ^ uint16_t(pair + 1);
    }
    return value;
}

namespace {

const uint8_t* Bytes(uintptr_t key) { return reinterpret_cast<const uint8_t*>(key); }

uint16_t CountedLength(uintptr_t key)
{
    uint16_t length;
    memcpy(&length, Bytes(key), sizeof length);
    return length;
}

}  // namespace

uint16_t TKHashBucketOf(const TKHashTable* table, uint16_t value)
{
    return uint16_t(uint16_t(uint32_t(value) * table->multiplier) >> (16 - table->shift));
}

uint16_t TKHashKeyValue(const TKHashTable* table, uintptr_t key)
{
    switch (table->keyKind) {
    case kTKHashText:
        return TKHashTextValue(table, key, false);
    case kTKHashTextFolded:
        return TKHashTextValue(table, key, true);
    case kTKHashBytes:
        return TKHashFold(Bytes(key), size_t(table->keyLength));
    case kTKHashCounted:
        return TKHashFold(Bytes(key) + 2, CountedLength(key));
    default: {
        uint32_t word = uint32_t(key);
        uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
        return TKHashFold(bytes, 4);
    }
    }
}

bool TKHashKeyEqual(const TKHashTable* table, uintptr_t a, uintptr_t b)
{
    switch (table->keyKind) {
    case kTKHashText:
        return TKHashTextEqual(table, a, b, false);
    case kTKHashTextFolded:
        return TKHashTextEqual(table, a, b, true);
    case kTKHashBytes:
        return memcmp(Bytes(a), Bytes(b), size_t(table->keyLength)) == 0;
    case kTKHashCounted:
        return CountedLength(a) == CountedLength(b) &&
               memcmp(Bytes(a) + 2, Bytes(b) + 2, CountedLength(a)) == 0;
    default:
        return uint32_t(a) == uint32_t(b);
    }
}

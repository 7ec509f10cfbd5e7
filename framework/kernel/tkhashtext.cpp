// Text keys of hash tables: their values and equality in a code page.
#include "framework/kernel/tkhash_internal.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tktext.h"

namespace {

// Folded keys are hashed through a buffer of this size; longer keys hash by their start.
constexpr uint32_t kTKFoldedKeyBytes = 513;

enum : uint32_t { kTKCompareExact = 3, kTKCompareFolded = 0 };

}  // namespace

uintptr_t TKHashCodePage() { return TKCodePageOf(TKGetCodePage(0)); }

uint16_t TKHashTextValue(const TKHashTable* table, uintptr_t key, bool folded)
{
    const char* text = reinterpret_cast<const char*>(key);
    if (!folded) {
        uint32_t bytes = 0;
        TKStrByteLen(text, table->keyLength, &bytes, table->codePage);
        return TKHashFold(reinterpret_cast<const uint8_t*>(text), bytes);
    }
    char mapped[kTKFoldedKeyBytes];
    TKCopyMappedRecord record{
        text, table->keyLength, mapped, sizeof mapped, kTKMapUpper | kTKMapBaseLetters, table->codePage};
    TKStrCopyMapped(&record);
    return TKHashFold(reinterpret_cast<const uint8_t*>(mapped), record.targetSize);
}

bool TKHashTextEqual(const TKHashTable* table, uintptr_t a, uintptr_t b, bool folded)
{
    int sign = 1;
    TKStrCompareByChar(reinterpret_cast<const char*>(a), table->keyLength, reinterpret_cast<const char*>(b),
                       table->keyLength, &sign, folded ? kTKCompareFolded : kTKCompareExact, table->codePage);
    return sign == 0;
}

// Catalogue numbers of earlier file versions: those versions had no entries 22 and 72 (the
// comma forms of the currency categories) and none for the hidden currency entries.
#include "cellengine/cefmtword.h"

namespace {

void SetNumber(uint32_t* word, uint32_t n) { *word = (*word & 0x8000FFFFu) | (n & 0x7FFF) << 16; }

}  // namespace

void CEFormatNumberForOldFile(uint32_t* word, bool newest)
{
    if (!(*word & kCEFmtCatalogue)) return;
    uint32_t n = (*word >> 16) & 0x7FFF;
    if (n < 22) return;
    if (n == 22 || n == 72) {
        if (!newest) {
            *word = (*word & 0xFFFF) | kCEKindComma;
            return;
        }
        n = n == 22 ? 55 : 105;
    }
    if (n <= 55)
        n -= 1;
    else if (n <= 71)
        n -= 6;
    else if (n <= 105)
        n -= 7;
    else
        n -= 12;
    SetNumber(word, n);
}

void CEFormatNumberFromOldFile(uint32_t* word, bool newest)
{
    if (!(*word & kCEFmtCatalogue)) return;
    uint32_t n = (*word >> 16) & 0x7FFF;
    if (n <= 21) return;
    if (n <= 54)
        n += 1;
    else if (n <= 65)
        n += 6;
    else if (n <= 98)
        n += 7;
    else
        n += 12;
    if (newest && n == 55)
        n = 22;
    else if (newest && n == 105)
        n = 72;
    SetNumber(word, n);
}

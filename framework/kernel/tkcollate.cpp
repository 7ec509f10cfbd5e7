// Collation of texts through the code-page library, with the kernel's tie-break, and
// comparison one character pair at a time.
#include "framework/kernel/tkcollate.h"

#include "framework/kernel/tktext.h"
#include "framework/kernel/tktext_internal.h"
#include "framework/kernel/tktextsearch.h"

#include <algorithm>

namespace {

uint32_t collationMode = 1;

// The bytes of a text of a length in characters (-1: terminated).
size_t Measure(const char* text, int32_t length, const TKCharsetRecord* record)
{
    return TKBytesOfChars(text, length, record, nullptr);
}

uint16_t Collate(const char* a, size_t aBytes, const char* b, size_t bBytes, uint32_t options,
                 const TKCharsetRecord* record, int* sign)
{
    return CPLCollate(a, int32_t(aBytes), b, int32_t(bBytes), options, record, sign);
}

}  // namespace

void TKSetCollationMode(uint32_t mode) { collationMode = mode; }

uint16_t TKStrCompare(const char* a, int32_t aLength, const char* b, int32_t bLength, int* sign,
                      uint32_t flags, TKCodePage cp)
{
    *sign = 0;
    const TKCharsetRecord* record = TKRecordOf(cp);
    uint32_t options = 0;
    if (flags & kTKCompareIgnorePunct) options |= kCPLIgnorePunct;
    if (flags & kTKCompareIgnoreAll)
        options |= kCPLIgnoreCase | kCPLIgnoreAccents | kCPLIgnoreWidth | kCPLIgnoreKana;
    // Both texts are collated whole: a text that equals the start of a longer one is not
    // equal to it.
    const size_t aBytes = Measure(a, aLength, record);
    const size_t bBytes = Measure(b, bLength, record);
    int s;
    if (uint16_t status = Collate(a, aBytes, b, bBytes, options, record, &s)) return status;
    if (s != 0 && collationMode == 1 && flags & kTKCompareTieBreak) {
        // Texts that differ only in case come out in the reversed order. Texts that differ
        // otherwise keep their order, so that sorting stays consistent.
        int again;
        if (uint16_t status = Collate(a, aBytes, b, bBytes, kCPLIgnoreCase, record, &again)) return status;
        if (again == 0) s = -s;
    }
    *sign = s < 0 ? -1 : s > 0 ? 1 : 0;
    return kTKTextDone;
}

uint16_t TKStrCompareByChar(const char* a, int32_t aLimit, const char* b, int32_t bLimit, int* sign,
                            uint32_t flags, TKCodePage cp)
{
    *sign = 0;
    const TKCharsetRecord* record = TKRecordOf(cp);
    const bool wild = flags & kTKFoldWildcards;
    uint32_t options = 0;
    if (wild) {
        // Wildcard matches start from the options that the folding bits do not keep.
        options = (flags & 0x27) ^ 0x27;
        flags &= ~uint32_t(kTKFoldWildcards);
    }
    if (!(flags & kTKFoldKeepCase)) options |= kCPLIgnoreCase;
    if (!(flags & kTKFoldKeepAccents)) options |= kCPLIgnoreAccents;
    if (flags & kTKFoldGroup10Accents) options |= kCPLIgnoreKana;
    if (flags & kTKFoldWidth) options |= kCPLIgnoreWidth;

    int32_t aLeft = aLimit, bLeft = bLimit;
    for (;;) {
        size_t m = aLeft == 0 ? 0 : TKCharLengthAt(a, record, aLimit >= 0);
        size_t n = bLeft == 0 ? 0 : TKCharLengthAt(b, record, bLimit >= 0);
        if (n != 0 && wild && n == 1 && *b == '*') return kTKTextDone;  // the rest matches
        if (m == 0 || n == 0) {
            *sign = m != 0 ? 1 : n != 0 ? -1 : 0;
            return kTKTextDone;
        }
        if (!(wild && n == 1 && *b == '?') && !(m == n && std::equal(a, a + m, b))) {
            int pair;
            if (uint16_t status = Collate(a, m, b, n, options, record, &pair)) return status;
            if (pair != 0) {
                *sign = pair < 0 ? -1 : 1;
                return kTKTextDone;
            }
        }
        a += m;
        b += n;
        if (aLeft > 0) --aLeft;
        if (bLeft > 0) --bLeft;
    }
}

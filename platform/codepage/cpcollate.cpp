// Collation of two texts of a code page, through the Unicode collator.
#include "platform/codepage/cpcharset_internal.h"

#include <unicode/ucol.h>
#include <unicode/unorm2.h>

namespace {

// One collator per combination of case, accent and punctuation options.
UCollator* gCollators[8] = {};

// Returns a shared collator that stays owned by gCollators; callers must not close it. A failed
// open is not stored, so the next call tries again.
UCollator* CollatorFor(uint32_t options)
{
    // Kana and width are not part of the key, because Prepare folds them in the text itself.
    unsigned key = (options & kCPLIgnoreCase ? 1 : 0) | (options & kCPLIgnoreAccents ? 2 : 0) |
                   (options & kCPLIgnorePunct ? 4 : 0);
    if (gCollators[key]) return gCollators[key];
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("", &status);
    if (U_FAILURE(status)) return nullptr;
    UColAttributeValue strength = UCOL_TERTIARY;
    if (key & 1) strength = UCOL_SECONDARY;
    // Comes after the case test because primary strength drops case differences along with
    // accents.
    if (key & 2) strength = UCOL_PRIMARY;
    ucol_setStrength(c, strength);
    // With accents ignored but case not, the case level brings back the case difference that
    // primary strength dropped.
    if ((key & 3) == 2) ucol_setAttribute(c, UCOL_CASE_LEVEL, UCOL_ON, &status);
    if (key & 4) ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
    gCollators[key] = c;
    return c;
}

// The text as UTF-16 in scratch memory, folded as the options ask.
uint16_t Prepare(const char* text, int32_t length, const CPLRecord& record, uint32_t options, UChar** out,
                 int32_t* outLength)
{
    char32_t* chars;
    size_t count;
    bool substituted = false;
    uint16_t status = CPLDecodeText(text, length, record, &chars, &count, &substituted);
    if (status != kCPLOk) return status;
    // A character above 0xFFFF needs two units, and U16_APPEND_UNSAFE checks no bounds.
    UChar* units = static_cast<UChar*>(CPLScratchAlloc((count * 2 + 1) * sizeof(UChar)));
    if (!units) {
        CPLScratchFree(chars);
        return kCPLNoMemory;
    }
    int32_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        char32_t c = chars[i];
        // Maps katakana to the hiragana 0x60 below: 0x30A2 becomes 0x3042.
        if (options & kCPLIgnoreKana && c >= 0x30A1 && c <= 0x30F6) c -= 0x60;
        U16_APPEND_UNSAFE(units, n, c);
    }
    CPLScratchFree(chars);
    if (options & kCPLIgnoreWidth) {
        UErrorCode err = U_ZERO_ERROR;
        const UNormalizer2* nfkc = unorm2_getNFKCInstance(&err);
        // A measuring call: with no buffer it returns the needed length and normally reports an
        // overflow, which is not counted as a failure.
        int32_t need = U_SUCCESS(err) ? unorm2_normalize(nfkc, units, n, nullptr, 0, &err) : -1;
        if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) need = -1;
        UChar* folded =
            need >= 0 ? static_cast<UChar*>(CPLScratchAlloc((need + 1) * sizeof(UChar))) : nullptr;
        if (!folded) {
            CPLScratchFree(units);
            return need < 0 ? kCPLBadArgument : kCPLNoMemory;
        }
        // err may still hold the overflow, and ICU calls do nothing when handed a failure status.
        err = U_ZERO_ERROR;
        n = unorm2_normalize(nfkc, units, n, folded, need + 1, &err);
        CPLScratchFree(units);
        units = folded;
    }
    *out = units;
    *outLength = n;
    return kCPLOk;
}

}  // namespace

// The sign is -1, 0 or 1 and counts only when kCPLOk is returned.
uint16_t CPLCollate(const char* a, int32_t aLength, const char* b, int32_t bLength, uint32_t options,
                    const CPLRecord* record, int* sign)
{
    if (!a || !b || !record || !sign) return kCPLBadArgument;
    *sign = 0;
    UCollator* collator = CollatorFor(options);
    if (!collator) return kCPLUnknownSet;
    UChar *ua, *ub;
    int32_t na, nb;
    uint16_t status = Prepare(a, aLength, *record, options, &ua, &na);
    if (status != kCPLOk) return status;
    status = Prepare(b, bLength, *record, options, &ub, &nb);
    if (status != kCPLOk) {
        // The first text is already prepared here and would leak if the second failed.
        CPLScratchFree(ua);
        return status;
    }
    UCollationResult r = ucol_strcoll(collator, ua, na, ub, nb);
    CPLScratchFree(ua);
    CPLScratchFree(ub);
    *sign = r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
    return kCPLOk;
}

void CPLFreeCollators()
{
    for (UCollator*& c : gCollators) {
        if (c) ucol_close(c);
        // Emptying the slot lets CollatorFor open a new collator later and makes a second call
        // harmless.
        c = nullptr;
    }
}

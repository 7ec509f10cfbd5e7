// Searching and comparing core texts: characters, substrings, keywords and wildcards.
#include "core/string/cmstring.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tktextsearch.h"

#include <cstring>

namespace {

// Compares and searches core texts one whole character at a time, so a trail byte equal to the
// wanted letter is not a hit. Collation and wildcards go to the kernel; keywords, prefixes and
// searches are walked here. Searches work on a copy of the cursor and store it only on success, so
// a failed search leaves the caller's position alone.
constexpr TKCodePage kCoreCp = 1;

uint32_t UpperAt(const char* p)
{
    const char* c = p;
    return CMNextCharUpper(&c);
}

}  // namespace

int CMStrCompare(const char* a, const char* b, uint32_t tieBreak)
{
    int sign = 0;
    // A failed kernel comparison falls back to byte order, where case does count.
    if (TKStrCompare(a, -1, b, -1, &sign, kTKCompareIgnoreAll, kCoreCp) != 0) sign = std::strcmp(a, b);
    // The second comparison runs only for texts the first calls equal, so it never overturns an
    // order already found.
    if (sign == 0 && tieBreak && TKStrCompare(a, -1, b, -1, &sign, kTKCompareTieBreak, kCoreCp) != 0)
        sign = 0;
    return sign < 0 ? -1 : sign > 0 ? 1 : 0;
}

int CMStrWildCompare(const char* pattern, const char* text)
{
    int sign = 0;
    TKStrCompareByChar(text, -1, pattern, -1, &sign, kTKFoldWildcards, kCoreCp);
    // The text was passed first and the pattern second, so the sign is turned to give the
    // pattern's order against the text.
    return sign < 0 ? 1 : sign > 0 ? -1 : 0;
}

int CMStrMatchKeyword(const char* keyword, const char** cursor)
{
    const char* t = *cursor;
    for (const char* k = keyword; *k;) {
        if (!*t || CMNextCharUpper(&k) != CMNextCharUpper(&t)) return 1;
    }
    *cursor = t;
    return *t ? -1 : 0;
}

int CMMbComparePrefix(const char* pattern, const char** cursor)
{
    const char* t = *cursor;
    const char* p = pattern;
    while (*p) {
        if (!*t) return 1;
        uint32_t pc = CMMbReadChar(&p), tc = CMMbReadChar(&t);
        // Codes hold the first byte lowest, so for longer characters the last byte weighs most in
        // this order.
        if (pc != tc) return pc > tc ? 1 : -1;
    }
    *cursor = t;
    return 0;
}

uint32_t CMMbFindChar(const char** cursor, uint32_t code)
{
    for (const char* p = *cursor; *p; p += CMMbCharLength(p)) {
        if (CMMbCharAt(p) == code) {
            *cursor = p;
            return 1;
        }
    }
    return 0;
}

uint32_t CMStrFind(const char** cursor, const char* pattern)
{
    // An empty pattern matches where the cursor stands.
    if (!*pattern) return 1;
    uint32_t first = CMMbCharAt(pattern);
    const char* p = *cursor;
    while (CMMbFindChar(&p, first)) {
        const char* at = p;
        if (CMMbComparePrefix(pattern, &at) == 0) {
            *cursor = p;
            return 1;
        }
        // Moves one character past the failed start, not past the part that matched: "ab" in "aab"
        // is found at 1.
        p += CMMbCharLength(p);
    }
    return 0;
}

uint32_t CMStrFindChar(const char** cursor, uint32_t upperCode)
{
    for (const char* p = *cursor; *p; p += CMMbCharLength(p)) {
        // upperCode must already be upper case; a plain lower-case letter would match nothing.
        if (UpperAt(p) == upperCode) {
            *cursor = p;
            return 1;
        }
    }
    return 0;
}

uint32_t CMStrFindCharAfter(const char** cursor, uint32_t upperCode)
{
    const char* p = *cursor;
    if (*p) p += CMMbCharLength(p);
    if (!CMStrFindChar(&p, upperCode)) return 0;
    *cursor = p;
    return 1;
}

uint32_t CMStrFindNextCharAfter(const char** cursor, uint32_t code)
{
    const char* p = *cursor;
    if (*p) p += CMMbCharLength(p);
    if (!CMMbFindChar(&p, code)) return 0;
    *cursor = p;
    return 1;
}

uint32_t CMStrFindLastChar(const char** cursor, const char* text, uint32_t code)
{
    const char* found = nullptr;
    // Walks from the start and keeps the latest hit; a character beginning at the cursor is not
    // included.
    for (const char* p = text; *p && p < *cursor; p += CMMbCharLength(p))
        if (CMMbCharAt(p) == code) found = p;
    if (!found) return 0;
    *cursor = found;
    return 1;
}

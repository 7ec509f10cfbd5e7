// Searching and scanning text, wildcard matches, numbers and qualified names.
#include "framework/kernel/tktextsearch.h"

#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktext_internal.h"

#include <cstring>

namespace {

// Whether the character c (len bytes) is one of the characters of set.
bool InSet(const char* c, size_t len, const char* set, uint32_t flags, TKCodePage cp,
           const TKCharsetRecord* record)
{
    // The set must be terminated, as it has no limit of its own. It is walked by whole characters,
    // so the second byte of a longer character can't count as a member.
    for (const char* s = set; *s;) {
        size_t slen = TKCharLengthAt(s, record, false);
        if (slen == 0) break;
        // Exact comparison needs just the bytes. Otherwise the comparison decides by the fold
        // flags, and one that fails counts as no match.
        if ((flags & kTKFoldExact) == kTKFoldExact) {
            if (slen == len && std::memcmp(s, c, len) == 0) return true;
        } else {
            int sign;
            if (TKStrCompareByChar(c, 1, s, 1, &sign, flags & kTKFoldExact, cp) == kTKTextDone && sign == 0)
                return true;
        }
        s += slen;
    }
    return false;
}

// Folds the character at p into out; false when folding fails (the status in *status).
bool Fold(const char* p, size_t len, const TKCharsetRecord* record, uint32_t flags, char* out, size_t* outLen,
          uint16_t* status)
{
    *status = TKFoldChar(p, len, record, flags, out, outLen);
    return *status == kTKTextDone;
}

}  // namespace

// Moves the cursor to the first character starting with byte, or to the end of the text if there
// is none. The return value tells the two apart: the byte itself or 0.
uint8_t TKStrScanToChar(const char** cursor, uint8_t byte, TKCodePage cp)
{
    const TKCharsetRecord* record = TKRecordOf(cp);
    const char* p = *cursor;
    // Stepping by characters keeps a trailing byte of the same value from being taken for a hit.
    for (size_t len; uint8_t(*p) != byte && (len = TKCharLengthAt(p, record, false)) != 0;) p += len;
    *cursor = p;
    return uint8_t(*p) == byte ? byte : 0;
}

uint16_t TKStrFindChar(const char** cursor, int32_t limit, uint8_t byte, TKCodePage cp)
{
    const TKCharsetRecord* record = TKRecordOf(cp);
    const char* p = *cursor;
    // A positive limit counts down by characters to 0. A negative one is never changed, so a
    // terminated text ends the loop through the length of 0 below.
    for (int32_t left = limit; left != 0; left > 0 ? --left : 0) {
        size_t len = TKCharLengthAt(p, record, limit >= 0);
        if (len == 0) break;
        // The length test rejects longer characters whose first byte happens to equal the one
        // sought.
        if (len == 1 && uint8_t(*p) == byte) {
            *cursor = p;
            return kTKTextDone;
        }
        p += len;
    }
    return kTKTextNotFound;
}

// Stops at the first character in the set, outside it, or at once if both stop flags are given.
// Without a hit the cursor stays, unless kTKScanToEnd moves it to the end; the status is
// kTKTextNotFound even then.
uint16_t TKStrScanSet(const char** cursor, int32_t limit, const char* set, uint32_t flags, TKCodePage cp)
{
    const TKCharsetRecord* record = TKRecordOf(cp);
    const char* p = *cursor;
    for (int32_t left = limit; left != 0; left > 0 ? --left : 0) {
        size_t len = TKCharLengthAt(p, record, limit >= 0);
        if (len == 0) break;
        bool in = InSet(p, len, set, flags, cp, record);
        if ((flags & kTKScanStopInSet && in) || (flags & kTKScanStopNotInSet && !in)) {
            *cursor = p;
            return kTKTextDone;
        }
        p += len;
    }
    if (flags & kTKScanToEnd) *cursor = p;
    return kTKTextNotFound;
}

// Passes over the first character before scanning, so a caller standing on a hit can go on to the
// next. If there is no first character the cursor stays put, even with kTKScanToEnd.
uint16_t TKStrScanSetAfter(const char** cursor, int32_t limit, const char* set, uint32_t flags, TKCodePage cp)
{
    const char* p = *cursor;
    if (limit == 0 || TKStrNextChar(&p, limit, nullptr, cp) != kTKTextDone) return kTKTextNotFound;
    const char* start = p;
    uint16_t status = TKStrScanSet(&start, limit < 0 ? -1 : limit - 1, set, flags, cp);
    if (status == kTKTextDone || flags & kTKScanToEnd) *cursor = start;
    return status;
}

// Searches from start up to but not including *cursor. It goes forward and remembers the latest
// hit, because character boundaries are found by walking from the start.
uint16_t TKStrFindLast(const char** cursor, const char* start, const char* set, uint32_t flags, TKCodePage cp)
{
    TKCharCountRecord count = {start, int32_t(*cursor - start), 0, cp};
    // Turns the distance in bytes into characters, the unit in which TKStrScanSet takes its limit.
    TKStrCharCount(&count);
    const char* p = start;
    const char* found = nullptr;
    int32_t left = int32_t(count.count);
    while (left > 0) {
        const char* hit = p;
        if (TKStrScanSet(&hit, left, set, flags, cp) != kTKTextDone) break;
        found = hit;
        // Continue after the hit.
        TKCharCountRecord passed = {p, int32_t(hit - p), 0, cp};
        TKStrCharCount(&passed);
        // Takes off the characters before the hit and the hit itself. For "a.b.c" and the set ".",
        // left goes from 5 to 3 to 1, and the hit at offset 3 is the one kept.
        left -= int32_t(passed.count) + 1;
        p = hit;
        TKStrNextChar(&p, -1, nullptr, cp);
    }
    if (!found) return kTKTextNotFound;
    *cursor = found;
    return kTKTextDone;
}

// Tries the pattern at each character in turn, comparing folded characters. The cursor moves only
// on a match, and then to its start. Only the fold bits in 0x33 are used.
uint16_t TKStrFind(const char** cursor, int32_t limit, const char* pattern, int32_t patternLimit,
                   uint32_t flags, TKCodePage cp)
{
    const TKCharsetRecord* record = TKRecordOf(cp);
    const uint32_t fold = flags & 0x33;
    // An empty pattern matches where the cursor already stands, even in an empty text.
    if (patternLimit == 0 || (patternLimit < 0 && pattern[0] == 0)) return kTKTextDone;
    const char* start = *cursor;
    for (int32_t left = limit; left != 0; left > 0 ? --left : 0) {
        size_t first = TKCharLengthAt(start, record, limit >= 0);
        if (first == 0) break;
        // Does the pattern match here?
        const char* t = start;
        const char* q = pattern;
        int32_t tLeft = left, qLeft = patternLimit;
        bool match = true;
        while (qLeft != 0) {
            size_t qlen = TKCharLengthAt(q, record, patternLimit >= 0);
            if (qlen == 0) break;
            size_t tlen = tLeft == 0 ? 0 : TKCharLengthAt(t, record, limit >= 0);
            // Later starting points have even fewer characters left, so the whole search can end
            // here, not just this attempt.
            if (tlen == 0) return kTKTextNotFound;  // the text ends before the pattern could
            char a[16], b[16];
            size_t alen, blen;
            uint16_t status;
            if (!Fold(t, tlen, record, fold, a, &alen, &status) ||
                !Fold(q, qlen, record, fold, b, &blen, &status))
                return status;
            // Folded forms may differ in length, so the lengths have to agree before the bytes are
            // compared.
            if (alen != blen || std::memcmp(a, b, alen) != 0) {
                match = false;
                break;
            }
            t += tlen;
            q += qlen;
            if (tLeft > 0) --tLeft;
            if (qLeft > 0) --qLeft;
        }
        if (match) {
            *cursor = start;
            return kTKTextDone;
        }
        start += first;
    }
    return kTKTextNotFound;
}

uint16_t TKStrFindExact(const char** cursor, int32_t limit, const char* pattern, int32_t patternLimit,
                        TKCodePage cp)
{
    return TKStrFind(cursor, limit, pattern, patternLimit, kTKFoldExact, cp);
}

// Matches the pattern at the cursor only, without searching further. Text may remain after the
// pattern; on success the cursor is left there. On other returns the cursor is unchanged and
// mismatch stays 1.
uint16_t TKStrMatchWild(TKMatchWildRecord* record)
{
    const TKCharsetRecord* rec = TKRecordOf(record->cp);
    const bool wild = record->flags & kTKFoldWildcards;
    // The wildcard flag is ours alone and is removed before the flags go to the folding.
    const uint32_t fold = record->flags & ~uint32_t(kTKFoldWildcards);
    const char* t = *record->cursor;
    const char* q = record->pattern;
    int32_t tLeft = record->limit, qLeft = record->patternLimit;
    record->mismatch = 1;
    while (qLeft != 0) {
        size_t qlen = TKCharLengthAt(q, rec, record->patternLimit >= 0);
        if (qlen == 0) break;
        // Ends the match at once, so pattern characters after the "*" are not looked at.
        if (wild && qlen == 1 && *q == '*') {
            // The rest of the text matches.
            while (tLeft != 0) {
                size_t tlen = TKCharLengthAt(t, rec, record->limit >= 0);
                if (tlen == 0) break;
                t += tlen;
                if (tLeft > 0) --tLeft;
            }
            record->mismatch = 0;
            *record->cursor = t;
            return kTKTextDone;
        }
        size_t tlen = tLeft == 0 ? 0 : TKCharLengthAt(t, rec, record->limit >= 0);
        // This holds for "?" too, which needs a character to stand for.
        if (tlen == 0) return kTKTextNotFound;  // pattern characters left over
        // A "?" takes one whole character, whatever its length in bytes, and skips the folding.
        if (!(wild && qlen == 1 && *q == '?')) {
            char a[16], b[16];
            size_t alen, blen;
            uint16_t status;
            if (!Fold(t, tlen, rec, fold, a, &alen, &status) || !Fold(q, qlen, rec, fold, b, &blen, &status))
                return status;
            if (alen != blen || std::memcmp(a, b, alen) != 0) return kTKTextNotFound;
        }
        t += tlen;
        q += qlen;
        if (tLeft > 0) --tLeft;
        if (qLeft > 0) --qLeft;
    }
    record->mismatch = 0;
    *record->cursor = t;
    return kTKTextDone;
}

// Returns 0 on success and 1 on failure. A failure leaves the cursor where it was and *value 0.
// "-12x" gives -12 with the cursor on the "x".
int TKParseInt(const char** cursor, int32_t* value)
{
    const char* p = *cursor;
    *value = 0;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t v = 0;
    bool digit = false;
    for (;;) {
        const char* next = p;
        uint8_t b;
        // Reads through a copy of the position, so the character that ends the number isn't
        // consumed.
        if (TKStrGetCharAsByte(&next, &b) != kTKTextDone || b < '0' || b > '9') break;
        v = v * 10 + (b - '0');
        // Checked after each digit, so v is at most INT32_MAX before it is multiplied and can't
        // overflow 64 bits. The sign comes later, so -2147483648 is refused as well.
        if (v > INT32_MAX) return 1;
        digit = true;
        p = next;
    }
    if (!digit) return 1;
    *value = int32_t(negative ? -v : v);
    *cursor = p;
    return 0;
}

// Finds the next equal character, ignoring case where possible. The cursor moves only when one is
// found.
uint16_t TKTextSeekChar(const char** cursor, const char* character)
{
    const TKCodePage cp = 1;
    const TKCharsetRecord* record = TKRecordOf(cp);
    const size_t clen = TKCharLengthAt(character, record, false);
    if (clen == 0) return kTKTextNotFound;
    auto upper = [](const char* p) {
        const char* q = p;
        uint8_t b = 0;
        TKStrGetUpperChar(&q, &b);
        return b;
    };
    const uint8_t want = upper(character);
    for (const char* p = *cursor;;) {
        size_t len = TKCharLengthAt(p, record, false);
        if (len == 0) return kTKTextNotFound;
        // When TKStrGetUpperChar yields 255 for the wanted character, that value can't tell
        // characters apart, so the original bytes are compared instead.
        bool same = want != 255 ? upper(p) == want : len == clen && std::memcmp(p, character, len) == 0;
        if (same) {
            *cursor = p;
            return kTKTextDone;
        }
        p += len;
    }
}

int TKTextHasControl(const void*, const char* text)
{
    // Bytes 32 to 127 pass; everything else up to the terminator gives 1. An empty text gives 0.
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p)
        if (*p < 32 || *p >= 128) return 1;
    return 0;
}

// Splits a text of the form prefix, colons, name when the name begins with ownName. For
// "Base::Size" and "Size" the name part is at offset 6 and the prefix length is 4. If it returns 0
// the results are null and 0.
int TKSplitQualifiedName(const char* ownName, const char* text, const char** namePart, const char** outText,
                         uint32_t* prefixLength)
{
    *namePart = nullptr;
    *outText = nullptr;
    *prefixLength = 0;
    if (!ownName || !text) return 0;
    const char* colon = text;
    if (TKStrScanToChar(&colon, ':', 1) != ':') return 0;
    // One colon or several in a row count as a single separator.
    const char* after = colon;
    while (*after == ':') ++after;
    TKCharCountRecord name = {ownName, -1, 0, 1}, whole = {text, -1, 0, 1}, rest = {after, -1, 0, 1};
    TKStrCharCount(&name);
    TKStrCharCount(&whole);
    TKStrCharCount(&rest);
    // Rejects a remainder shorter than the name, so the comparison below has enough characters to
    // work on.
    if (name.count >= whole.count || rest.count < name.count) return 0;
    int sign;
    // Compares just as many characters as ownName has, so the remainder may go on after them.
    if (TKStrCompareByChar(after, int32_t(name.count), ownName, -1, &sign, 0, 1) != kTKTextDone || sign != 0)
        return 0;
    *namePart = after;
    *outText = text;
    *prefixLength = uint32_t(colon - text);
    return 1;
}

// Building and cutting core texts: appending, decimals, integers, tokens and the argument separator.
#include "core/string/cmstring.h"

#include "framework/kernel/tkassert.h"
#include "framework/kernel/tktext.h"

#include <cstring>

namespace {

// Writes texts through caller-held cursors and cuts tokens out of an input text. A token runs to
// the end, the argument separator or a listed delimiter, is copied by whole characters, and is
// then case-mapped in place. The separator is one process-wide setting, so changing it alters how
// later tokens are cut. The append functions check no room; the caller must provide it.
constexpr TKCodePage kCoreCp = 1;
constexpr uint32_t kNormalizeRoom = 513;
char gArgSeparator = ';';  // the formula language's until its settings say otherwise

}  // namespace

void CMStrAppend(char** cursor, const char* text)
{
    size_t n = std::strlen(text);
    std::memcpy(*cursor, text, n + 1);
    *cursor += n;
}

void CMStrAppendCopy(char** cursor, const char* text)
{
    if (text) CMStrAppend(cursor, text);
}

void CMAppendDecimal(uint32_t number, char** cursor)
{
    // Ten digits hold the largest 32-bit number, 4294967295.
    char digits[10];
    int n = 0;
    // The body runs once even for 0, which gives "0"; digits come out lowest first and are written
    // back in reverse.
    do {
        digits[n++] = char('0' + number % 10);
        number /= 10;
    } while (number);
    while (n) *(*cursor)++ = digits[--n];
}

uint32_t CMParseInt(const char** cursor, int32_t* value)
{
    const char* p = *cursor;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    int32_t v = 0;
    bool any = false;
    while (CMCharIsDigit(uint8_t(*p))) {
        // Tested before the next digit is added: 6553 may still become 65539, but 6554 with a
        // digit to come fails.
        if (v > 6553) {
            *value = v;
            *cursor = p;
            return 1;
        }
        v = v * 10 + (*p++ - '0');
        any = true;
    }
    *cursor = p;
    *value = negative ? -v : v;
    return any ? 0 : 1;
}

char CMArgSeparator() { return gArgSeparator; }
void CMSetArgSeparator(char separator) { gArgSeparator = separator; }

uint32_t CMStrToken(CMTokenRecord* r)
{
    if (!r->pmax) {
        TKAssertFailed(0, "pmax", "core/string/mstring", 986, 0);
        return 0;
    }
    uint32_t used = 0;
    const char*& p = *r->cursor;
    // Only the first byte of each character is compared, and the stopping byte stays unread at the
    // cursor.
    while (*p && *p != gArgSeparator && !std::memchr(r->delimiters, *p, r->delimiterCount)) {
        uint32_t n = CMMbCharLength(p);
        // One byte of pmax is kept for the NUL; a character that does not fit whole stays in the
        // input.
        if (used + n > r->pmax - 1) break;
        std::memcpy(r->out + used, p, n);
        used += n;
        p += n;
    }
    r->out[used] = 0;
    CMStrNormalize(r->out, r->mapping);
    return uint32_t(std::strlen(r->out));
}

void CMStrNormalize(char* text, uint32_t mapping)
{
    uint32_t flags =
        ((mapping & 1) ? uint32_t(kTKMapUpper) : 0) | ((mapping & 2) ? uint32_t(kTKMapLower) : 0) |
        ((mapping & 4) ? uint32_t(kTKMapFullPitch) : 0) | ((mapping & 8) ? uint32_t(kTKMapBaseLetters) : 0);
    if (!flags) return;
    char out[kNormalizeRoom];
    TKCopyMappedRecord r{text, -1, out, kNormalizeRoom - 1, flags, kCoreCp};
    size_t length = std::strlen(text);
    // The result goes back into the caller's buffer, whose known room is the old length, so a
    // longer mapping is not used.
    if (TKStrCopyMapped(&r) == 0 && r.targetSize <= length) {
        std::memcpy(text, out, r.targetSize);
        text[r.targetSize] = 0;
        return;
    }
    // Without the code page's tables the plain letters are mapped here.
    for (char* c = text; *c; c += CMMbCharLength(c)) {
        if ((mapping & 1) && *c >= 'a' && *c <= 'z') *c = char(*c - 32);
        if ((mapping & 2) && *c >= 'A' && *c <= 'Z') *c = char(*c + 32);
    }
}

// Character classes and case of core texts, and skipping blanks and words.
#include "core/string/cmstring.h"

#include "framework/kernel/tktext.h"
#include "framework/kernel/tktextclass.h"

namespace {

// Answers class and case questions about character codes: codes below 128 by plain ASCII ranges,
// the rest by the kernel's tests on the character's bytes. Those tests answer 0 for yes, hence the
// == 0. The cursor functions below build on this, reading whole multibyte characters so that a
// trail byte is not taken for a letter or a blank.
constexpr TKCodePage kCoreCp = 1;

// The character's bytes, NUL-terminated, for the kernel's tests.
struct Bytes {
    // Three bytes at most plus the NUL; code 0 writes nothing and leaves an empty text.
    char b[4] = {};
    explicit Bytes(uint32_t code) { *CMMbPutChar(b, code) = 0; }
};

}  // namespace

bool CMCharIsUpper(uint32_t code)
{
    if (code < 128) return code >= 'A' && code <= 'Z';
    return TKCharTypeBit01(Bytes(code).b, kCoreCp) == 0;
}

bool CMCharIsLower(uint32_t code)
{
    if (code < 128) return code >= 'a' && code <= 'z';
    return TKCharClass80(Bytes(code).b, kCoreCp) == 0;
}

bool CMCharIsLetter(uint32_t code)
{
    if (code < 128) return CMCharIsUpper(code) || CMCharIsLower(code);
    return TKCharTypeBit100(Bytes(code).b, kCoreCp) == 0;
}

bool CMCharIsDigit(uint32_t code)
{
    if (code < 128) return code >= '0' && code <= '9';
    return TKCharTypeBit02(Bytes(code).b, kCoreCp) == 0;
}

bool CMCharIsBlank(uint32_t code)
{
    if (code < 128) return code == ' ' || code == '\t';
    return TKCharIsSpace(Bytes(code).b, kCoreCp) == 0;
}

uint32_t CMCharSetCase(uint32_t code, uint32_t mode)
{
    if (mode != 1 && mode != 2) return code;
    Bytes in(code);
    char out[8] = {};
    // One byte of out is held back for the NUL set after the mapping.
    TKCopyMappedRecord r{
        in.b, 1, out, sizeof out - 1, mode == 1 ? uint32_t(kTKMapUpper) : uint32_t(kTKMapLower), kCoreCp};
    if (TKStrCopyMapped(&r) != 0 || r.targetSize == 0) {
        // If the kernel maps nothing, plain letters still change case: 'a' is 97, 97 - 32 = 65,
        // 'A'.
        if (code < 128 && mode == 1 && code >= 'a' && code <= 'z') return code - 32;
        if (code < 128 && mode == 2 && code >= 'A' && code <= 'Z') return code + 32;
        return code;
    }
    out[r.targetSize < sizeof out ? r.targetSize : sizeof out - 1] = 0;
    return CMMbCharAt(out);
}

uint32_t CMNextCharUpper(const char** cursor)
{
    uint8_t first = uint8_t(**cursor);
    if (!first) return 0;
    // Control bytes below 128 can lead a longer character, so the class must be 1 before the byte
    // counts as a whole character.
    if (first < 128 && CMCharClass(first) == 1) {
        ++*cursor;
        return first >= 'a' && first <= 'z' ? first - 32u : first;
    }
    uint32_t code = CMMbCharAt(*cursor);
    *cursor += CMMbCharLength(*cursor);
    return CMCharSetCase(code, 1);
}

uint32_t CMStrSkipBlanks(const char** cursor)
{
    const char* start = *cursor;
    TKStrSkipBlanks(cursor, kCoreCp);
    return uint32_t(*cursor - start);
}

uint32_t CMStrSkipWord(const char** cursor)
{
    uint32_t passed = 0;
    // The end is tested first, since code 0 is not a blank and would not stop the loop.
    while (**cursor && !CMCharIsBlank(CMMbCharAt(*cursor))) {
        *cursor += CMMbCharLength(*cursor);
        ++passed;
    }
    return passed;
}

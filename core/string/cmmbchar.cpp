// Multibyte characters of core texts: their lengths, widths, stepping, reading and writing.
#include "core/string/cmstring.h"

#include "framework/kernel/tktextclass.h"

#include <cstring>

namespace {

// Splits core texts into characters by their first byte and packs each character into a code, low
// byte first. The width test feeds the length function, which adds the check for the end of the
// text, and reading, stepping and counting rest on that length. Trail bytes can have the value of
// ordinary letters, so a boundary is found only by walking forward from a known one. That is why
// the backward operations need the start of the text.
constexpr TKCodePage kCoreCp = 1;

bool SingleByte(uint8_t b) { return b == 9 || b == 10 || b == 13 || b == 25 || (b >= 32 && b <= 127); }

}  // namespace

uint32_t CMMbCharWidth(uint8_t first, TKCodePage cp)
{
    if (SingleByte(first)) return 1;
    if (first == 0) return 0;
    if (first >= 128) {
        // Only the lead byte decides; a trail byte stands in so that the probe is no cut character.
        const char probe[3] = {char(first), '@', 0};
        return TKCharIsDouble(probe, cp) == 0 ? 2 : 1;
    }
    // Bytes 0x10 to 0x17 lead three: 0x12 & 0x18 is 0x10. The control bytes left over, such as
    // 0x05, lead two.
    return (first & 0x18) == 0x10 ? 3 : 2;
}

uint32_t CMCharClass(uint8_t first) { return CMMbCharWidth(first, kCoreCp); }

uint32_t CMMbCharLength(const char* position)
{
    uint32_t width = CMCharClass(uint8_t(*position));
    // A lead or control byte never swallows the end of the text.
    for (uint32_t i = 1; i < width; ++i)
        if (position[i] == 0) return i;
    return width;
}

uint32_t CMMbCharAt(const char* position)
{
    uint32_t n = CMMbCharLength(position);
    uint32_t code = 0;
    // Runs from the last byte down so that the first ends lowest: 05 41 gives 0x4105.
    for (uint32_t i = n; i-- > 0;) code = (code << 8) | uint8_t(position[i]);
    return code;
}

uint32_t CMMbReadChar(const char** cursor)
{
    uint32_t code = CMMbCharAt(*cursor);
    *cursor += CMMbCharLength(*cursor);
    return code;
}

uint32_t CMMbNextChar(const char** cursor) { return CMMbReadChar(cursor); }

uint32_t CMMbStepChar(const char** cursor)
{
    uint32_t n = CMMbCharLength(*cursor);
    *cursor += n;
    return n;
}

uint32_t CMCharByteCount(uint32_t code) { return code < 0x100 ? 1 : code < 0x10000 ? 2 : 3; }

char* CMMbPutChar(char* out, uint32_t code)
{
    // Code 0 is the end and takes no room, though CMCharByteCount(0) is 1.
    if (code == 0) return out;
    for (uint32_t n = CMCharByteCount(code); n > 0; --n, code >>= 8) *out++ = char(code & 0xFF);
    return out;
}

void CMMbPutCharAndEnd(char** cursor, uint32_t code)
{
    *cursor = CMMbPutChar(*cursor, code);
    **cursor = 0;
}

void CMMbAlignChar(const char** cursor, const char* start)
{
    const char* p = start;
    while (p < *cursor) {
        uint32_t n = CMMbCharLength(p);
        // A character reaching past the cursor contains it, so p already stands on its first byte.
        if (n == 0 || p + n > *cursor) break;
        p += n;
    }
    *cursor = p;
}

int32_t CMMbStepBack(const char** cursor, const char* start)
{
    if (*cursor <= start) return 0;
    const char* p = start;
    const char* prev = start;
    while (p < *cursor) {
        // prev trails p by one character and ends on the last one that begins before the cursor.
        prev = p;
        uint32_t n = CMMbCharLength(p);
        if (n == 0) break;
        p += n;
    }
    int32_t moved = int32_t(*cursor - prev);
    *cursor = prev;
    return -moved;
}

uint32_t CMMbPrevChar(const char** cursor, const char* start)
{
    if (CMMbStepBack(cursor, start) == 0) return 0;
    return CMMbCharAt(*cursor);
}

uint32_t CMMbCharCount(const char* text)
{
    uint32_t count = 0;
    while (*text) {
        text += CMMbCharLength(text);
        ++count;
    }
    return count;
}

size_t CMMbCutLength(const char* text, size_t limit)
{
    size_t used = 0;
    while (text[used]) {
        uint32_t n = CMMbCharLength(text + used);
        // A character is taken whole or not at all: with limit 3, "ab" and a two-byte character
        // give 2.
        if (used + n > limit) break;
        used += n;
    }
    return used;
}

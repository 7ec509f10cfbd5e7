// The character-length rule and the operations that step and measure through text.
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktext_internal.h"

namespace {

// Lengths of the characters that begin with a QMBCS group byte 1 to 31.
constexpr uint8_t kGroupLength[32] = {
    0, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2,
};

// Joins two bytes, low byte first, into a 16-bit unit and asks the combining table about it. A
// zero unit never continues a character, so a run of combining units cannot swallow the
// terminator.
bool Continues(const uint8_t* table, const uint8_t* p, const TKCharsetRecord* record)
{
    char out[4];
    TKConvResult r;
    uint32_t unit = p[0] | uint32_t(p[1]) << 8;
    return unit != 0 && TKTableLookup(table, unit, record, 0, out, sizeof out, &r) && r.length && out[0];
}

}  // namespace

// Ids 18 and 97 share group 0x10. A result of 0 means the id names no group, and TKIsLeadByte then
// keeps the record's own group.
uint8_t TKGroupOfId(uint16_t id)
{
    switch (id) {
    case 18:
    case 97:
        return 0x10;
    case 24:
        return 0x11;
    case 26:
        return 0x12;
    case 27:
        return 0x13;
    default:
        return 0;
    }
}

// The sources are asked in a fixed order: the charset's own lead-byte table, then its group, then
// the platform's code page. The first one that applies decides alone.
bool TKIsLeadByte(const TKCharsetRecord* record, uint8_t byte, bool byId)
{
    if (byte < 0x80) return false;
    if (const uint8_t* leads = TKTableOf(record, kTKTableLeadBytes)) {
        char out[4];
        TKConvResult r;
        return TKTableLookup(leads, byte, record, 0, out, sizeof out, &r) && r.length && out[0];
    }
    uint8_t group = record->group;
    // A record whose own group lies outside 0x10 to 0x17 can still borrow the group of its id: id
    // 24 with group 0 is tested as group 0x11.
    if (byId && (group < 0x10 || group > 0x17) && TKGroupOfId(record->id)) group = TKGroupOfId(record->id);
    if (group >= 0x10 && group <= 0x17) return TKQmbcsLeadByte(group, byte);
    if (group != 0) return false;
    return CPLIsLeadByte(byte);
}

// With counted set the result is never 0, and the forward scans below rely on that to make
// progress. Without it, 0 marks the end of the text. The length is not checked against any buffer
// end, so callers with a byte limit compare it themselves.
size_t TKCharLength(const uint8_t* p, const TKCharsetRecord* record, bool counted)
{
    if (TKIsUnit16Id(record->id)) {
        if (!counted && p[0] == 0 && p[1] == 0) return 0;
        // A base unit takes up to six combining units with it, so a 16-bit character spans 2 to 14
        // bytes.
        size_t n = 2;
        if (const uint8_t* combining = TKTableOf(record, kTKTableCombining))
            while (n < 14 && Continues(combining, p + n, record)) n += 2;
        return n;
    }
    const uint8_t b = p[0];
    if (TKIsOneByte(b)) return 1;
    if (b == 0) return counted ? 1 : 0;
    // Below 32 the group table decides: bytes 16 to 23 begin three-byte characters, while 9, 10
    // and 13 stand alone. From 32 on, a lead byte means two bytes and anything else one.
    size_t n = b < 32 ? kGroupLength[b] : TKIsLeadByte(record, b) ? 2 : 1;
    if (!counted)
        for (size_t i = 1; i < n; ++i)
            if (p[i] == 0) return 0;  // cut short by the terminator: the text ends here
    return n;
}

// A negative n walks to the terminator; otherwise n characters are taken and zeros count as
// characters. A character that would pass maxBytes is left out whole: with maxBytes 5 and two-byte
// characters the result is 4 bytes and 2 characters.
size_t TKBytesOfChars(const char* text, int32_t n, const TKCharsetRecord* record, size_t* chars,
                      size_t maxBytes)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    const bool counted = n >= 0;
    size_t bytes = 0, count = 0;
    while (!counted || count < size_t(n)) {
        // Runs of one-byte characters need no length rule.
        if (bytes < maxBytes && TKIsOneByte(p[bytes]) && !TKIsUnit16Id(record->id)) {
            ++bytes;
            ++count;
            continue;
        }
        if (bytes >= maxBytes) break;
        size_t len = TKCharLength(p + bytes, record, counted);
        if (len == 0 || bytes + len > maxBytes) break;
        bytes += len;
        ++count;
    }
    if (chars) *chars = count;
    return bytes;
}

// Only the sign of the limit and whether it is zero matter here: zero is the end, a positive limit
// makes a zero byte an ordinary character, and a negative one makes it the terminator. At the end
// the cursor stays and the length is 0.
uint16_t TKStrNextChar(const char** cursor, int32_t limit, uint32_t* length, TKCodePage cp)
{
    if (length) *length = 0;
    if (limit == 0) return kTKTextEnd;
    size_t n = TKCharLengthAt(*cursor, TKRecordOf(cp), limit >= 0);
    if (n == 0) return kTKTextEnd;
    *cursor += n;
    if (length) *length = uint32_t(n);
    return kTKTextDone;
}

uint32_t TKStrAdvanceChar(const char** cursor, TKCodePage cp)
{
    uint32_t n;
    return TKStrNextChar(cursor, -1, &n, cp) == kTKTextDone ? n : 0;
}

uint16_t TKStrSkipChars(const char** cursor, int32_t limit, uint32_t n, uint32_t* bytes, TKCodePage cp)
{
    size_t chars;
    // The smaller of the limit and n wins: limit 3 with n 5 asks for 3 characters.
    int32_t want = limit >= 0 && uint32_t(limit) < n ? limit : int32_t(n);
    const TKCharsetRecord* record = TKRecordOf(cp);
    size_t moved;
    if (limit >= 0) {
        moved = TKBytesOfChars(*cursor, want, record, &chars);
    } else {
        // A terminated text: stop at the terminator, counting up to n characters.
        moved = 0;
        chars = 0;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(*cursor);
        while (chars < n) {
            size_t len = TKCharLength(p + moved, record, false);
            if (len == 0) break;
            moved += len;
            ++chars;
        }
    }
    *cursor += moved;
    if (bytes) *bytes = uint32_t(moved);
    // A partial skip still counts as done: asking for 5 with 2 characters left moves over 2 and
    // returns kTKTextDone. The end is reported only when nothing moved although n was not 0.
    return chars == 0 && n != 0 ? kTKTextEnd : kTKTextDone;
}

// Scans from start, which must itself be a character boundary, since a trailing byte cannot be
// recognised on its own. With two-byte characters, position 3 gives 2, while position 4 is already
// a boundary and gives 4.
uint32_t TKStrCharStart(const char* position, const char* start, TKCodePage cp)
{
    const TKCharsetRecord* record = TKRecordOf(cp);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(start);
    const size_t target = size_t(position - start);
    size_t at = 0;
    while (at < target) {
        size_t len = TKCharLength(p + at, record, true);
        if (at + len > target) break;
        at += len;
    }
    return uint32_t(at);
}

// Each call rescans from start, so stepping backwards through a long text costs more the further
// the cursor is from it. As the scan is counted, zero bytes before the cursor are stepped over
// like other characters.
uint16_t TKStrPrevChar(const char** cursor, const char* start, uint32_t* length, TKCodePage cp)
{
    if (length) *length = 0;
    if (*cursor <= start) return kTKTextStart;
    // Scan forward from the start: the character before the cursor is the last one that
    // starts before it.
    const TKCharsetRecord* record = TKRecordOf(cp);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(start);
    const size_t target = size_t(*cursor - start);
    size_t at = 0, last = 0;
    while (at < target) {
        last = at;
        size_t len = TKCharLength(p + at, record, true);
        at += len;
    }
    // Measured to the old cursor, not by the character's full length: with two-byte characters and
    // the cursor at 3, the cursor moves to 2 and the length is 1.
    if (length) *length = uint32_t(target - last);
    *cursor = start + last;
    return kTKTextDone;
}

uint32_t TKStrBackChar(const char** cursor, const char* start, TKCodePage cp)
{
    uint32_t n;
    return TKStrPrevChar(cursor, start, &n, cp) == kTKTextDone ? n : 0;
}

uint16_t TKStrCharCount(TKCharCountRecord* record)
{
    const TKCharsetRecord* r = TKRecordOf(record->cp);
    size_t chars = 0;
    // A negative byte length means terminated text, where counting stops at the terminator.
    if (record->byteLength < 0) {
        TKBytesOfChars(record->text, -1, r, &chars);
    } else {
        // Counted bytes: zeros are ordinary characters, and a character cut by the length is
        // not counted.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(record->text);
        size_t at = 0, max = size_t(record->byteLength);
        while (at < max) {
            size_t len = TKCharLength(p + at, r, true);
            if (at + len > max) break;
            at += len;
            ++chars;
        }
    }
    record->count = uint32_t(chars);
    return kTKTextDone;
}

uint16_t TKStrByteLen(const char* text, int32_t n, uint32_t* bytes, TKCodePage cp)
{
    const TKCharsetRecord* r = TKRecordOf(cp);
    size_t b = TKBytesOfChars(text, n, r, nullptr);
    // The walk above may stop early at a character cut short by the terminator, so its result is
    // replaced by a raw scan. For "ab", a lone lead byte and a zero, the walk gives 2 and this
    // gives 4. With n of 0 or more no terminator is added.
    if (n < 0) {
        // The whole text: up to the real terminator, with it.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
        if (TKIsUnit16Id(r->id)) {
            b = 0;
            while (p[b] || p[b + 1]) b += 2;
            b += 2;
        } else {
            while (p[b]) ++b;
            b += 1;
        }
    }
    *bytes = uint32_t(b);
    return kTKTextDone;
}

// Mapping characters through a record's tables: case, base letters, width and full pitch,
// folding for comparison, blanks, and characters built from descriptions.
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktext_internal.h"

#include <cstdlib>
#include <cstring>

namespace {

// The largest result in bytes that a character may grow to through the tables. The working buffers
// of 16 bytes in the callers rely on it.
constexpr size_t kMapRoom = 7;

bool IsSingleAscii(const char* buf, size_t len) { return len == 1 && uint8_t(buf[0]) < 128; }

// The tests use the original byte in b, so with both flags set the case is swapped: "a" becomes
// "A" and "A" becomes "a".
void AsciiCase(char* buf, uint32_t flags)
{
    uint8_t b = uint8_t(buf[0]);
    if (flags & kTKMapUpper && b >= 'a' && b <= 'z') buf[0] = char(b - 32);
    if (flags & kTKMapLower && b >= 'A' && b <= 'Z') buf[0] = char(b + 32);
}

}  // namespace

// Replaces the contents of buf by their mapping. The result is collected in out, so buf and *len
// change only on success. It loops because an earlier mapping may have turned one character into
// several.
uint16_t TKMapThrough(char* buf, size_t* len, size_t cap, unsigned type, const TKCharsetRecord* record)
{
    const uint8_t* table = TKTableOf(record, type);
    if (!table) return kTKTextNoTable;
    char out[16];
    size_t n = 0;
    for (size_t at = 0; at < *len;) {
        const char* cursor = buf + at;
        TKConvResult r;
        size_t used =
            TKTableConvertChar(&cursor, int32_t(*len - at), table, out + n, sizeof out - n, &r, record, 0);
        if (used == 0 || r.result != kTKConvOk) {
            // Not mapped: the character stays as it is.
            size_t c = TKCharLength(reinterpret_cast<const uint8_t*>(buf + at), record, true);
            // A length of 0 or one running past the end takes all remaining bytes as one piece,
            // which keeps the loop advancing and inside buf.
            if (c == 0 || at + c > *len) c = *len - at;
            if (n + c > sizeof out) return kTKTextNoTable;
            std::memcpy(out + n, buf + at, c);
            n += c;
            at += c;
            continue;
        }
        n += r.length;
        at += used;
    }
    if (n > cap) return kTKTextNoTable;
    std::memcpy(buf, out, n);
    *len = n;
    return kTKTextDone;
}

// targetSize is the room on entry and the number of bytes written on return, also after a failure.
// No terminator is written. sourceLimit counts characters, and a negative one reads on until
// TKStrNextChar finds no more.
uint16_t TKStrCopyMapped(TKCopyMappedRecord* record)
{
    const TKCharsetRecord* rec = TKRecordOf(record->cp);
    const bool allThroughTables = (record->flags & 0x07) != 0;
    const uint32_t room = record->targetSize;
    const char* p = record->source;
    uint32_t written = 0;
    uint16_t status = kTKTextDone;
    for (int32_t count = 0; record->sourceLimit < 0 || count < record->sourceLimit; ++count) {
        uint32_t n;
        const char* start = p;
        // Running out of source is the normal end, so status stays kTKTextDone here.
        if (TKStrNextChar(&p, record->sourceLimit < 0 ? -1 : record->sourceLimit - count, &n, record->cp) !=
            kTKTextDone)
            break;
        if (n > kTKMaxCharBytes) {
            status = kTKTextNoTable;
            break;
        }
        char buf[16];
        size_t len = n;
        std::memcpy(buf, start, n);
        // Unless one of the low three flag bits is set, a one-byte character gets just the ASCII
        // case change, and the steps for width, base letters and full pitch are skipped for it.
        if (!allThroughTables && len == 1 && TKIsOneByte(uint8_t(buf[0]))) {
            AsciiCase(buf, record->flags);
        } else {
            struct Step {
                uint32_t flag;
                unsigned table;
            };
            // The order matters, as each step works on the result of the one before. Width and
            // base letters come before case, so a character reduced to a plain ASCII letter can
            // take the short way through AsciiCase.
            static const Step steps[] = {{kTKMapWidth, kTKTableWidth},
                                         {kTKMapBaseLetters, kTKTableBaseLetters},
                                         {kTKMapUpper, kTKTableUpper},
                                         {kTKMapLower, kTKTableLower},
                                         {kTKMapFullPitch, kTKTableFullPitch}};
            for (const Step& s : steps) {
                if (!(record->flags & s.flag) || status != kTKTextDone) continue;
                if ((s.flag == kTKMapUpper || s.flag == kTKMapLower) && IsSingleAscii(buf, len)) {
                    // Passes the flag of this step alone. With both case flags set, the lower step
                    // therefore undoes the upper one, and ASCII letters on this path end in lower
                    // case.
                    AsciiCase(buf, s.flag);
                } else if (s.flag == kTKMapUpper && rec->group == 1 && len == 1 && uint8_t(buf[0]) == 0x98) {
                    buf[0] = 'Y';  // the y with diaeresis has no capital in group 1
                } else {
                    status = TKMapThrough(buf, &len, kMapRoom, s.table, rec);
                }
            }
            if (status != kTKTextDone) break;
        }
        // Checked for the whole mapped character, so none is written in part: with room 10 and 9
        // bytes written, a result of 2 bytes stops the copy at 9.
        if (written + len > room) {
            status = kTKTextCut;
            break;
        }
        std::memcpy(record->target + written, buf, len);
        written += uint32_t(len);
    }
    record->targetSize = written;
    return status;
}

// Brings a character to a form that callers compare byte by byte. Bit 0x01 keeps case, 0x02 keeps
// the letter from being reduced to its base letter, and 0x20 also evens out width.
uint16_t TKFoldChar(const char* p, size_t len, const TKCharsetRecord* record, uint32_t flags, char* out,
                    size_t* outLen)
{
    std::memcpy(out, p, len);
    *outLen = len;
    // One-byte characters need no tables: at most a small letter becomes a capital, as 97 becomes
    // 65. The other flags don't affect them.
    if (len == 1 && TKIsOneByte(uint8_t(p[0]))) {
        if (!(flags & 0x01) && p[0] >= 'a' && p[0] <= 'z') out[0] = char(p[0] - 32);
        return kTKTextDone;
    }
    if (len > kTKMaxCharBytes) return kTKTextNoTable;
    uint32_t keep = flags & 0x03;
    // In group 0x10, flag 0x10 overrides 0x02, so base letters are mapped there even when the
    // caller asked to keep them.
    if (flags & 0x10 && record->group == 0x10) keep &= ~0x02u;
    // Returning s on any nonzero value relies on kTKTextDone being zero. The same form is used for
    // the steps below.
    if (flags & 0x20)
        if (uint16_t s = TKMapThrough(out, outLen, kMapRoom, kTKTableWidth, record)) return s;
    if (keep == 0x03) return kTKTextDone;
    if (!(keep & 0x02))
        if (uint16_t s = TKMapThrough(out, outLen, kMapRoom, kTKTableBaseLetters, record)) return s;
    if (!(keep & 0x01)) {
        // Reducing to the base letter may have left a plain ASCII letter, which needs no upper
        // case table.
        if (IsSingleAscii(out, *outLen)) {
            AsciiCase(out, kTKMapUpper);
        } else if (uint16_t s = TKMapThrough(out, outLen, kMapRoom, kTKTableUpper, record)) {
            return s;
        }
    }
    return kTKTextDone;
}

// Skips spaces and also longer characters whose base letter is a single space. The cursor advances
// blank by blank, so on an error it stands on the character that couldn't be mapped.
uint16_t TKStrSkipBlanks(const char** cursor, TKCodePage cp)
{
    const TKCharsetRecord* rec = TKRecordOf(cp);
    for (;;) {
        const uint8_t b = uint8_t(**cursor);
        if (b == ' ') {
            ++*cursor;
            continue;
        }
        // The terminator and one-byte characters other than a space end the run without a table
        // lookup.
        if (TKIsOneByte(b) || b == 0) return kTKTextDone;
        size_t n = TKCharLength(reinterpret_cast<const uint8_t*>(*cursor), rec, false);
        if (n == 0) return kTKTextDone;
        if (n > kTKMaxCharBytes) return kTKTextNoTable;
        char buf[16];
        size_t len = n;
        std::memcpy(buf, *cursor, n);
        if (uint16_t s = TKMapThrough(buf, &len, kMapRoom, kTKTableBaseLetters, rec)) return s;
        if (len != 1 || buf[0] != ' ') return kTKTextDone;
        *cursor += n;
    }
}

// Accepts either "group-code" in decimal or a name of up to four bytes looked up in a table. The
// character is written without a terminator and *out moves past it; on failure *out stays.
uint16_t TKStrCharFromCode(const TKCharFromCodeRecord* record)
{
    const TKCharsetRecord* rec = TKRecordOf(record->cp);
    const char* s = record->source;
    char** out = record->out;
    // "group-code": both decimal.
    const char* q = s;
    while (*q >= '0' && *q <= '9') ++q;
    if (q > s && *q == '-' && q[1] >= '0' && q[1] <= '9') {
        long group = std::atol(s), code = std::atol(q + 1);
        if (group < 1 || group > 31 || code <= 0 || code > 0xFFFF) return kTKTextBadArgument;
        const bool wide = code > 255;
        // A code above 255 takes two bytes, high byte first: 33088 is 0x8140 and gives 0x81, 0x40.
        // The high byte has to be a lead byte of the group.
        if (wide && !TKQmbcsLeadByte(uint8_t(group), uint8_t(code >> 8))) return kTKTextBadArgument;
        char* o = *out;
        // The group byte is left out only when the code page's own group gives the same meaning.
        // In a group 1 code page "1-233" becomes the byte 0xE9, while "1-65" or a foreign group
        // keeps the group byte in front.
        if (!(group <= 15 && group == rec->group && code >= 128)) *o++ = char(group);
        if (wide) *o++ = char(code >> 8);
        *o++ = char(code);
        *out = o;
        return kTKTextDone;
    }
    const uint8_t* table = TKTableOf(rec, kTKTableCharNames);
    if (!table) return kTKTextNoTable;
    uint8_t key[4] = {};
    for (size_t i = 0; i < 4 && s[i]; ++i) key[i] = uint8_t(s[i]);
    // Packs the name with its first byte highest and zeros behind a short one: "ab" gives
    // 0x61620000. The swapped key exchanges the bytes within each pair, giving 0x62610000.
    const uint32_t code = uint32_t(key[0]) << 24 | uint32_t(key[1]) << 16 | uint32_t(key[2]) << 8 | key[3];
    const uint32_t swapped = uint32_t(key[1]) << 24 | uint32_t(key[0]) << 16 | uint32_t(key[3]) << 8 | key[2];
    char buf[8];
    TKConvResult r;
    // The swapped key is tried only if the name as given isn't found, so the two characters of a
    // name may be typed in either order. r belongs to the lookup that succeeded.
    if (!TKTableLookup(table, code, rec, 0, buf, kTKMaxCharBytes, &r) &&
        !TKTableLookup(table, swapped, rec, 0, buf, kTKMaxCharBytes, &r))
        return kTKTextNotFound;
    std::memcpy(*out, buf, r.length);
    *out += r.length;
    return kTKTextDone;
}

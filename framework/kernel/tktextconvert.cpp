// The character converter: one character of a record through one of its tables.
#include "framework/kernel/tktext_internal.h"

#include "platform/codepage/cptable.h"

#include <cstring>

namespace {

// Turns one source character into a code, finds that code in a table's chain of entries and writes
// the element found in the table's output form. Decode applies the rule of the record's id, Select
// picks the table of a set, Find searches, and Write checks the room before it copies.
// TKTableConvertChar runs all of these and applies the table's default rule to a miss;
// TKTableLookup starts from a ready code and has no default. Decode itself uses the lookup to join
// combining units.
constexpr size_t kMaxElement = 12;

// Only the first width bytes hold data; the rest are left unset.
struct Element {
    uint8_t bytes[kMaxElement];
    size_t width;
};

// Stores the high byte first, so 0x10A6 becomes 00 00 10 A6.
void FromValue(uint32_t v, Element* e)
{
    e->width = 4;
    for (int i = 0; i < 4; ++i) e->bytes[i] = uint8_t(v >> (8 * (3 - i)));
}

// Works in unsigned 32-bit arithmetic that wraps. A false return makes Find report a miss.
bool Compute(uint8_t op, uint32_t code, uint32_t operand, uint32_t* out)
{
    switch (op) {
    // Code 0x41 with operand 0x42 gives 0x00410042.
    case kCPLOpIntoHigh:
        *out = code << 16 | (operand & 0xFFFF);
        return true;
    case kCPLOpAdd:
        *out = code + operand;
        return true;
    case kCPLOpSub:
        *out = code - operand;
        return true;
    case kCPLOpMul:
        *out = code * operand;
        return true;
    case kCPLOpDiv:
        // Refused before the division, which is undefined for 0.
        if (operand == 0) return false;
        *out = code / operand;
        return true;
    // The mask keeps the count below 32, since a shift by the full width is undefined.
    case kCPLOpShl:
        *out = code << (operand & 31);
        return true;
    case kCPLOpShr:
        *out = code >> (operand & 31);
        return true;
    case kCPLOpAnd:
        *out = code & operand;
        return true;
    case kCPLOpOr:
        *out = code | operand;
        return true;
    // Each zero byte of the code is taken from the operand: code 0x4100 with operand 0x01020304
    // gives 0x01024104.
    case kCPLOpFillEmpty: {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            uint32_t b = code >> (8 * i) & 0xFF;
            v = v << 8 | (b ? b : operand >> (8 * i) & 0xFF);
        }
        *out = v;
        return true;
    }
    case kCPLOpByHighByte: {
        // The code's high byte (0 to 3) picks one byte of the operand, high byte first.
        uint32_t high = code > 0xFFFFFF ? code >> 24 : code > 0xFFFF ? code >> 16 : code >> 8;
        // Only four bytes can be picked. Code 0x0241 with operand 0xAABBCCDD has high byte 2 and
        // gives 0xCC.
        if (high > 3) return false;
        *out = operand >> (8 * (3 - high)) & 0xFF;
        return true;
    }
    case kCPLOpOperandTop:
        *out = operand << 24 | (code & 0xFFFFFF);
        return true;
    // The whole operand is added, so unlike kCPLOpIntoHigh it can change the high half.
    case kCPLOpHighPlus:
        *out = (code << 16) + operand;
        return true;
    case kCPLOpHighMinus:
        *out = (code << 16) - operand;
        return true;
    default:
        return false;
    }
}

// Finds the element of a code in the entry chain. 1: found, 0: none, -1: bad entry kind.
int Find(const uint8_t* table, uint32_t code, Element* e)
{
    // Limits what is copied into Element. The distance between elements stays table[3], so the
    // indexing below must not use width.
    const size_t width = table[3] > kMaxElement ? kMaxElement : table[3];
    // Entries are linked by offsets from the table's start, and 0 ends the chain. The first entry
    // that holds the code wins, so their order matters.
    for (uint32_t at = CPLRead32(table + 4); at != 0;) {
        const uint8_t* entry = table + at;
        const uint8_t kind = entry[4];
        const uint32_t low = CPLRead32(entry + 8), high = CPLRead32(entry + 12),
                       operand = CPLRead32(entry + 16);
        const uint8_t* data = entry + kCPLEntryHeaderSize;
        switch (kind) {
        case kCPLEntryDense:
            if (code >= low && code <= high) {
                e->width = width;
                // With low 0x80 and 2-byte elements, code 0x83 is read at byte 6 of the data.
                std::memcpy(e->bytes, data + size_t(code - low) * table[3], width);
                return 1;
            }
            break;
        case kCPLEntrySorted: {
            const unsigned keyWidth = entry[5];
            const size_t pair = keyWidth + table[3];
            // Here high is the number of pairs, not the last code. The halving needs keys in
            // ascending order, and a miss goes on to the next entry.
            size_t lo = 0, hi = high;
            while (lo < hi) {
                size_t mid = (lo + hi) / 2;
                uint32_t key = CPLReadN(data + mid * pair, keyWidth);
                if (key == code) {
                    e->width = width;
                    std::memcpy(e->bytes, data + mid * pair + keyWidth, width);
                    return 1;
                }
                if (key < code)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            break;
        }
        case kCPLEntryFixed:
            if (code >= low && code <= high) {
                FromValue(operand, e);
                return 1;
            }
            break;
        case kCPLEntryComputed:
            if (code >= low && code <= high) {
                uint32_t v;
                // A failed computation ends the whole search as a miss; later entries that hold
                // the code are not tried.
                if (!Compute(entry[6], code, operand, &v)) return 0;
                FromValue(v, e);
                return 1;
            }
            break;
        case kCPLEntrySkip:
            break;
        default:
            // An unknown kind stops the search at once, so entries behind it are never reached.
            return -1;
        }
        at = CPLRead32(entry);
    }
    return 0;
}

// Writes one QMBCS code; a group byte equal to the record's group is left out for bytes
// from 128 on.
size_t PutQmbcs(uint32_t code, uint8_t group, uint8_t* out)
{
    size_t n = 0;
    if (code < 0x80) {
        out[n++] = uint8_t(code);
    } else if (code <= 0xFFFF) {
        uint8_t g = uint8_t(code >> 8), b = uint8_t(code);
        // With group 1, code 0x01E1 is written as E1 alone, but 0x0141 stays 01 41, because a bare
        // 41 would read back as ASCII.
        if (g && !(g == group && b >= 0x80)) out[n++] = g;
        out[n++] = b;
    } else {
        uint8_t g = uint8_t(code >> 16), lead = uint8_t(code >> 8);
        // Code 0x1088A0 becomes 88 A0 for a record of group 0x10 and 10 88 A0 for others.
        if (g && !(g == group && lead >= 0x80)) out[n++] = g;
        out[n++] = lead;
        out[n++] = uint8_t(code);
    }
    return n;
}

// The element in its output form; false when it does not fit.
bool Write(uint8_t form, const Element& e, const TKCharsetRecord* record, char* out, size_t room,
           TKConvResult* result)
{
    uint8_t buf[16];
    size_t n = 0;
    // Forms that write a number use at most the last four bytes of the element; the others go
    // through its bytes directly.
    uint32_t value = CPLReadN(e.bytes + (e.width > 4 ? e.width - 4 : 0), e.width > 4 ? 4 : unsigned(e.width));
    switch (form) {
    case kCPLOutputNonZero:
        for (size_t i = 0; i < e.width; ++i)
            if (e.bytes[i]) buf[n++] = e.bytes[i];
        break;
    // High byte first, so 0x1234 gives 12 34; kCPLOutputUnit16 gives 34 12.
    case kCPLOutputTwo:
        buf[n++] = uint8_t(value >> 8);
        buf[n++] = uint8_t(value);
        break;
    case kCPLOutputFour:
        for (int i = 3; i >= 0; --i) buf[n++] = uint8_t(value >> (8 * i));
        break;
    case kCPLOutputTerminated:
        for (size_t i = 0; i < e.width && e.bytes[i]; ++i) buf[n++] = e.bytes[i];
        break;
    case kCPLOutputQmbcs:
        // Each four bytes hold one code, and a zero code is skipped. A full element yields three
        // codes of at most 3 bytes, within buf.
        for (size_t w = 0; w + 4 <= e.width; w += 4)
            if (uint32_t code = CPLRead32(e.bytes + w)) n += PutQmbcs(code, record->group, buf + n);
        break;
    case kCPLOutputCounted:
        // The first byte is the count, and the element's width bounds it if it claims more.
        for (size_t i = 1; i <= e.bytes[0] && i < e.width; ++i) buf[n++] = e.bytes[i];
        break;
    case kCPLOutputUnit16:
        buf[n++] = uint8_t(value);
        buf[n++] = uint8_t(value >> 8);
        break;
    case kCPLOutputUnit32:
        for (int i = 0; i < 4; ++i) buf[n++] = uint8_t(value >> (8 * i));
        break;
    default:
        result->result = kTKConvBadTable;
        return false;
    }
    if (n > room) {
        result->result = kTKConvRoom;
        // Reports the room needed while out stays untouched, so the caller can try again with
        // more.
        result->length = uint16_t(n);
        return false;
    }
    std::memcpy(out, buf, n);
    result->result = kTKConvOk;
    result->length = uint16_t(n);
    return true;
}

// The table of the record's id when the table is a set.
const uint8_t* Select(const uint8_t* table, const TKCharsetRecord* record, uint32_t flags)
{
    if (!(flags & kTKConvTableSet)) return table;
    if (table[0] != kCPLSetMarker) return nullptr;
    const uint32_t count = CPLRead16(table + 2);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* item = table + 4 + i * kCPLSetItemSize;
        // The offset found here counts from the start of the set, not from the item.
        if (CPLRead16(item) == record->id) return table + CPLRead32(item + 2);
    }
    return nullptr;
}

bool Available(const uint8_t* p, size_t i, int32_t limit)
{
    // In a terminated text byte 0 always counts as present, because a 16-bit unit may begin with a
    // zero byte. Decode must therefore test for the terminator itself.
    return limit < 0 ? p[i] != 0 || i == 0 : i < size_t(limit);
}

// Decodes the source character into a code; returns the bytes it takes (0: none there).
size_t Decode(const uint8_t* p, int32_t limit, const TKCharsetRecord* record, const uint8_t* combining,
              uint32_t flags, uint32_t* code, bool* leadAnswer)
{
    const uint16_t id = record->id;
    *leadAnswer = false;
    if (!Available(p, 0, limit) || (limit < 0 && p[0] == 0 && !TKIsUnit16Id(id))) return 0;
    if (TKIsDoubleByteId(id)) {
        if (p[0] >= 0x80 && TKIsLeadByte(record, p[0], true)) {
            // A lead byte without its second byte counts as no character, so nothing is consumed.
            if (!Available(p, 1, limit)) return 0;
            *code = uint32_t(p[0]) << 8 | p[1];
            return 2;
        }
        *code = p[0];
        return 1;
    }
    if (TKIsUnit16Id(id)) {
        // Only a counted text can be cut here. In a terminated one a zero second byte is ordinary:
        // 41 00 is the unit 0x0041.
        if (!Available(p, 1, limit) && limit >= 0) return 0;
        uint32_t unit = p[0] | uint32_t(p[1]) << 8;
        size_t n = 2;
        // The first unit moves to the high half: 41 00 42 00 gives 0x00410042 and takes 4 bytes.
        if (flags & kTKConvLowHalf && (limit < 0 || size_t(limit) >= 4)) {
            unit = unit << 16 | p[2] | uint32_t(p[3]) << 8;
            n = 4;
        }
        // Units that the combining table marks as continuing join the character.
        for (int joined = 1; combining && joined < 7; ++joined) {
            if (limit >= 0 && size_t(limit) < n + 2) break;
            // Joined units, at most six, lengthen what is consumed but do not enter the code.
            uint32_t next = p[n] | uint32_t(p[n + 1]) << 8;
            char out[4];
            TKConvResult r;
            // Flags 0 searches the combining table directly, not as a set. A miss, an empty result
            // or a first byte of 0 means the unit does not join.
            if (next == 0 || !TKTableLookup(combining, next, record, 0, out, sizeof out, &r) || !r.length ||
                !out[0])
                break;
            n += 2;
        }
        *code = unit;
        return n;
    }
    // The low byte of flags serves as the code's high byte: flags 0x03 and byte 0x41 give 0x0341.
    if (id == kCPLPseudoByte) {
        *code = (flags & 0xFF) << 8 | p[0];
        return 1;
    }
    if (id == kCPLPseudoUnit) {
        if (!Available(p, 1, limit)) return 0;
        *code = uint32_t(p[0]) << 8 | p[1];
        return 2;
    }
    if (id != kTKQmbcs) {
        *code = p[0];
        return 1;
    }
    const uint8_t b = p[0];
    size_t n;
    uint8_t group;
    // A control byte other than tab, line feed and carriage return names the group of what
    // follows. A bare byte from 0x80 on belongs to the record's own group.
    if (b < 32 && !TKIsOneByte(b) && b != 0) {
        group = b;
        n = 1;
    } else if (b >= 0x80) {
        group = record->group;
        n = 0;
    } else {
        *code = b;
        return 1;
    }
    if (!Available(p, n, limit)) return 0;
    uint8_t first = p[n];
    bool dbl;
    // After an explicit group byte, groups 16 to 23 are always double-byte. A bare byte needs the
    // lead-byte test, since its group may also hold one-byte characters.
    if (n == 1)
        dbl = group >= 16 && group <= 23;
    else if (group == 0)
        dbl = CPLIsLeadByte(first);
    else
        dbl = TKQmbcsLeadByte(group, first);
    // Both spellings meet in one code: 10 88 A0, and 88 A0 in a record of group 0x10, give
    // 0x1088A0.
    if (dbl) {
        if (!Available(p, n + 1, limit)) return 0;
        *code = uint32_t(group) << 16 | uint32_t(first) << 8 | p[n + 1];
        n += 2;
    } else {
        *code = uint32_t(group) << 8 | first;
        n += 1;
    }
    // A half-width kana followed by its sound mark is one character.
    if (group == 0x10 && *code >= 0x10A6 && *code <= 0x10DD) {
        size_t m = n;
        // The mark may carry its own group byte. B6 DE takes 2 bytes and B6 10 DE takes 3, and
        // both give 0x10B6DE.
        if (Available(p, m, limit) && p[m] == 0x10) ++m;
        if (Available(p, m, limit) && (p[m] == 0xDE || p[m] == 0xDF) && (m > n || record->group == 0x10)) {
            *code = *code << 8 | p[m];
            n = m + 1;
        }
    }
    *leadAnswer = dbl;
    return n;
}

}  // namespace

bool TKTableLookup(const uint8_t* table, uint32_t code, const TKCharsetRecord* record, uint32_t flags,
                   char* out, size_t room, TKConvResult* result)
{
    *result = TKConvResult{};
    // A null table and a set without a list for the record's id both end as no match.
    table = table ? Select(table, record, flags) : nullptr;
    if (!table) {
        result->result = kTKConvNoMatch;
        return false;
    }
    Element e;
    int found = Find(table, code, &e);
    if (found < 0) result->result = kTKConvBadTable;
    if (found <= 0) {
        if (found == 0) result->result = kTKConvNoMatch;
        return false;
    }
    return Write(table[2], e, record, out, room, result);
}

size_t TKTableConvertChar(const char** cursor, int32_t limit, const uint8_t* table, char* out, size_t room,
                          TKConvResult* result, const TKCharsetRecord* record, uint32_t flags)
{
    *result = TKConvResult{};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*cursor);
    uint32_t code = 0;
    bool isDouble;
    size_t n = Decode(p, limit, record, TKTableOf(record, kTKTableCombining), flags, &code, &isDouble);
    // Also the answer at the end of the text or at a cut character; the cursor stays where it was.
    if (n == 0) {
        result->result = kTKConvNoMatch;
        return 0;
    }
    // With less than 3 bytes of room, a double-byte id gets only the character's length as its
    // answer. Nothing is written and no table is consulted, yet the cursor moves past the
    // character.
    if (TKIsDoubleByteId(record->id) && room < 3) {
        result->result = kTKConvRoom;
        result->length = uint16_t(n);
        *cursor += n;
        return n;
    }
    const uint8_t* t = table ? Select(table, record, flags) : nullptr;
    if (!t) {
        result->result = kTKConvNoMatch;
        return 0;
    }
    // The table states the room it demands, and the call fails without it even if this one
    // character's output would be shorter.
    if ((t[0] & kCPLRoomMask) > room) {
        result->result = kTKConvRoom;
        result->length = t[0] & kCPLRoomMask;
        return 0;
    }
    Element e;
    int found = Find(t, code, &e);
    if (found < 0) {
        result->result = kTKConvBadTable;
        return 0;
    }
    // A miss is settled by the table's default rule in t[1]; only kCPLDefaultCopy passes on the
    // source bytes themselves.
    if (found == 0) {
        uint8_t buf[4];
        size_t m = 0;
        switch (t[1]) {
        case kCPLDefaultFail:
            result->result = kTKConvNoMatch;
            return 0;
        case kCPLDefaultCopy:
            if (n > room) {
                result->result = kTKConvRoom;
                result->length = uint16_t(n);
                return 0;
            }
            std::memcpy(out, p, n);
            result->length = uint16_t(n);
            *cursor += n;
            return n;
        case kCPLDefaultZero16:
        case kCPLDefaultTwoZero:
            buf[m++] = 0;
            buf[m++] = 0;
            break;
        case kCPLDefaultOne16:
            buf[m++] = 0;
            buf[m++] = 1;
            break;
        case kCPLDefaultZero8:
            buf[m++] = 0;
            break;
        case kCPLDefaultFourZero:
            for (int i = 0; i < 4; ++i) buf[m++] = 0;
            break;
        case kCPLDefaultMarker: {
            // The marker carries the code within it: 5 gives 0x000005FF, 0x41 gives 0xFF0041FF and
            // 0x1088A0 gives 0xFF1088A0.
            uint32_t marker = code >= 65536 ? 0xFF000000 + code
                              : code > 31   ? code * 256 + 0xFF0000FF
                                            : code * 256 + 255;
            for (int i = 3; i >= 0; --i) buf[m++] = uint8_t(marker >> (8 * i));
            break;
        }
        default:
            result->result = kTKConvBadTable;
            return 0;
        }
        // The cursor moves only after this test, so a default that does not fit can be tried again
        // from the same character.
        if (m > room) {
            result->result = kTKConvRoom;
            result->length = uint16_t(m);
            return 0;
        }
        std::memcpy(out, buf, m);
        result->length = uint16_t(m);
        *cursor += n;
        return n;
    }
    // Write has already recorded why it failed. Returning 0 with the cursor unmoved lets the
    // caller repeat the call with more room.
    if (!Write(t[2], e, record, out, room, result)) return 0;
    *cursor += n;
    return n;
}

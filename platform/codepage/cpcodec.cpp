// One character to and from Unicode in each kind of character set, over byte maps that
// are read once from the ICU converters.
#include "platform/codepage/cpcharset_internal.h"

#include <unicode/ucnv.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// A two-way table filled wholly by the constructor, which tries each candidate code on the
// converter. Afterwards it neither changes nor touches the converter, so CPLMapOf can close that
// at once.
class IcuByteMap final : public CPLByteMap {
public:
    explicit IcuByteMap(UConverter* conv, bool isDouble)
    {
        // The double-byte size lets lead << 8 | trail serve directly as the index. Codes that
        // Learn refuses keep kCPLNoChar.
        decode_.assign(isDouble ? 65536 : 256, kCPLNoChar);
        // ASCII is set without asking the converter and is left out of encode_, because Encode
        // answers characters below 128 itself.
        for (uint32_t b = 0; b < 128; ++b) decode_[b] = b;
        UBool starters[256] = {};
        // For a single-byte set the starters stay zero, so each high byte is learned as a code of
        // its own.
        if (isDouble) {
            UErrorCode status = U_ZERO_ERROR;
            ucnv_getStarters(conv, starters, &status);
        }
        for (uint32_t b = 128; b < 256; ++b) {
            if (starters[b]) {
                lead_[b] = true;
                // A lead byte is not learned alone, just with trails from 0x40 up: lead 0x81 with
                // trail 0x40 becomes code 0x8140.
                for (uint32_t t = 0x40; t < 0x100; ++t) Learn(conv, b << 8 | t, 2);
            } else {
                Learn(conv, b, 1);
            }
        }
    }

    bool IsLead(uint8_t byte) const override { return lead_[byte]; }
    char32_t Decode(uint32_t code) const override
    {
        return code < decode_.size() ? decode_[code] : kCPLNoChar;
    }
    uint32_t Encode(char32_t c) const override
    {
        if (c < 128) return c;
        auto it = encode_.find(c);
        return it == encode_.end() ? kCPLNoCode : it->second;
    }

private:
    // Takes a code only when it is one character that comes back to the same bytes.
    void Learn(UConverter* conv, uint32_t code, int n)
    {
        // For a one-byte code both elements hold the same byte, and the converter is given the
        // second.
        char bytes[2] = {char(n == 2 ? code >> 8 : code), char(code)};
        UChar u[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(conv);
        int32_t len = ucnv_toUChars(conv, u, 4, n == 2 ? bytes : bytes + 1, n, &status);
        // Relies on the stop callbacks set in CPLMapOf: an invalid sequence fails here instead of
        // yielding a substitute character.
        if (U_FAILURE(status) || len < 1) return;
        UChar32 c;
        int32_t i = 0;
        U16_NEXT(u, i, len, c);
        // Refuses codes that give several characters, the substitutes U+FFFD and 0x1A, and high
        // codes that decode to ASCII, since Encode would never return those codes.
        if (i != len || c == 0xFFFD || c == 0x1A || (c < 0x80 && code >= 0x80)) return;
        char back[8];
        status = U_ZERO_ERROR;
        ucnv_reset(conv);
        int32_t blen = ucnv_fromUChars(conv, back, sizeof back, u, len, &status);
        if (U_FAILURE(status) || blen != n) return;
        // When two codes decode to one character, just the code the converter writes back is kept,
        // so encode_ holds a single code per character.
        if (n == 2 ? (uint8_t(back[0]) != code >> 8 || uint8_t(back[1]) != (code & 0xFF))
                   : uint8_t(back[0]) != code)
            return;
        decode_[code] = char32_t(c);
        encode_.emplace(char32_t(c), code);
    }

    std::vector<char32_t> decode_;
    std::unordered_map<char32_t, uint32_t> encode_;
    bool lead_[256] = {};
};

// The static sits inside the function so that it is built on first use. A null entry records a
// converter that could not be opened.
std::unordered_map<uint16_t, std::unique_ptr<CPLByteMap>>& Maps()
{
    static std::unordered_map<uint16_t, std::unique_ptr<CPLByteMap>> maps;
    return maps;
}

void* DefaultAlloc(size_t bytes, void*) { return std::malloc(bytes); }
void DefaultFree(void* block, void*) { std::free(block); }
const CPLAllocator kDefaultAllocator = {DefaultAlloc, DefaultFree, nullptr};
const CPLAllocator* gAllocator = &kDefaultAllocator;

// QMBCS: characters of group 15 are the control bytes 1 to 31 raised by 32.
constexpr uint8_t kControlGroup = 15;

// The bytes that stand for themselves in QMBCS. Zero is left out and handled by the callers; the
// other low bytes act as group bytes.
bool IsOneByte(uint8_t b) { return b == 9 || b == 10 || b == 13 || (b >= 32 && b < 128); }

char32_t DecodeInGroup(uint8_t group, uint32_t code)
{
    if (group == kControlGroup) {
        // The pair 15, 33 gives control 1. The pair 15, 41 would give tab, which is written as a
        // plain byte, so it is refused.
        return code >= 33 && code < 64 && !IsOneByte(uint8_t(code - 32)) ? char32_t(code - 32) : kCPLNoChar;
    }
    const CPLByteMap* map = CPLMapOf(CPLGroupCharset(group));
    return map ? map->Decode(code) : kCPLNoChar;
}

// The result is at least 1 even for bad input, which keeps the loop in CPLDecodeText moving.
size_t DecodeQmbcs(const uint8_t* p, size_t avail, uint8_t ownGroup, char32_t* c)
{
    uint8_t b = p[0];
    *c = kCPLNoChar;
    if (b < 128 && (IsOneByte(b) || b == 0)) {
        *c = b;
        return 1;
    }
    // A high byte without a group byte before it belongs to the record's own group.
    if (b >= 128) {
        if (ownGroup >= 0x10 && ownGroup <= 0x17 && CPLQmbcsIsLead(ownGroup, b)) {
            // A pair cut short takes just its lead byte, so a terminating zero is not swallowed as
            // a trail.
            if (avail < 2 || p[1] == 0) return 1;
            *c = DecodeInGroup(ownGroup, uint32_t(b) << 8 | p[1]);
            return 2;
        }
        *c = DecodeInGroup(ownGroup, b);
        return 1;
    }
    // A group byte: the whole character must be there.
    size_t n = b >= 16 && b <= 23 ? 3 : 2;
    // On a cut, the bytes before it are consumed as one invalid character: 0x10, 0x81 at the end
    // of the text returns 2.
    for (size_t i = 1; i < n; ++i)
        if (i >= avail || p[i] == 0) return i;
    if (b >= 24) return n;  // 16-bit codes without a code page behind them
    *c = n == 3 ? (CPLQmbcsIsLead(b, p[1]) ? DecodeInGroup(b, uint32_t(p[1]) << 8 | p[2]) : kCPLNoChar)
                : DecodeInGroup(b, p[1]);
    return n;
}

size_t EncodeQmbcs(char32_t c, uint8_t ownGroup, uint8_t* out)
{
    if (c < 128 && (IsOneByte(uint8_t(c)) || c == 0)) {
        out[0] = uint8_t(c);
        return 1;
    }
    // The controls that remain are escaped: character 1 becomes the bytes 15, 33.
    if (c < 32) {
        out[0] = kControlGroup;
        out[1] = uint8_t(c + 32);
        return 2;
    }
    // Writes the character in one group and returns its length, or returns 0 with out untouched so
    // that the next group can be tried. The group byte is left out for the record's own group.
    auto tryGroup = [&](uint8_t group, bool own) -> size_t {
        const CPLByteMap* map = CPLMapOf(CPLGroupCharset(group));
        if (!map) return 0;
        uint32_t code = map->Encode(c);
        if (code == kCPLNoCode || code < 128) return 0;
        size_t n = 0;
        if (code > 0xFF) {
            // The map takes its lead bytes from ICU, but DecodeQmbcs splits by this test. A pair
            // whose lead fails it could not be read back.
            if (!CPLQmbcsIsLead(group, uint8_t(code >> 8))) return 0;
            if (!own) out[n++] = group;
            out[n++] = uint8_t(code >> 8);
            out[n++] = uint8_t(code);
        } else {
            if (group >= 0x10 && CPLQmbcsIsLead(group, uint8_t(code))) return 0;
            if (!own) out[n++] = group;
            out[n++] = uint8_t(code);
        }
        return n;
    };
    const CPLCharset* own = CPLGroupCharset(ownGroup);
    // The own group goes first because it needs no group byte, which gives the shortest form.
    if (own)
        if (size_t n = tryGroup(ownGroup, true)) return n;
    size_t count;
    const uint8_t* order = CPLGroupOrder(&count);
    for (size_t i = 0; i < count; ++i)
        if (order[i] != ownGroup)
            if (size_t n = tryGroup(order[i], false)) return n;
    return 0;
}

size_t DecodeUtf8(const uint8_t* p, size_t avail, char32_t* c)
{
    uint8_t b = p[0];
    *c = kCPLNoChar;
    if (b < 0x80) {
        *c = b;
        return 1;
    }
    // Continuation bytes and the leads 0xC0 and 0xC1, which could only start overlong forms, get
    // length 0.
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // Bytes from 0xF5 land in the three-byte arm above and are turned away here.
    if (n == 0 || b > 0xF4) return 1;
    // The shift leaves the payload bits of the lead: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. For E2 82 AC, v runs 2, 0x82, 0x20AC.
    char32_t v = b & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        // The offending byte is not consumed, so it is decoded afresh as a possible start of the
        // next character.
        if (i >= avail || (p[i] & 0xC0) != 0x80) return i;
        v = v << 6 | (p[i] & 0x3F);
    }
    static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as E0 80 80 with v = 0 below 0x800, as well as surrogates and
    // values past the Unicode range. The whole sequence counts as one invalid character.
    if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return n;
    *c = v;
    return n;
}

size_t EncodeUtf8(char32_t c, uint8_t* out)
{
    if (c < 0x80) {
        out[0] = uint8_t(c);
        return 1;
    }
    // For example 0xE9 becomes C3 A9.
    if (c < 0x800) {
        out[0] = uint8_t(0xC0 | c >> 6);
        out[1] = uint8_t(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        // Surrogates are not characters, and DecodeUtf8 would refuse them.
        if (c >= 0xD800 && c < 0xE000) return 0;
        out[0] = uint8_t(0xE0 | c >> 12);
        out[1] = uint8_t(0x80 | (c >> 6 & 0x3F));
        out[2] = uint8_t(0x80 | (c & 0x3F));
        return 3;
    }
    if (c > 0x10FFFF) return 0;
    out[0] = uint8_t(0xF0 | c >> 18);
    out[1] = uint8_t(0x80 | (c >> 12 & 0x3F));
    out[2] = uint8_t(0x80 | (c >> 6 & 0x3F));
    out[3] = uint8_t(0x80 | (c & 0x3F));
    return 4;
}

size_t DecodeUnit16(const uint8_t* p, size_t avail, char32_t* c)
{
    *c = kCPLNoChar;
    // An odd last byte is consumed as one invalid character.
    if (avail < 2) return avail;
    char32_t u = p[0] | char32_t(p[1]) << 8;
    if (u < 0xD800 || u >= 0xE000) {
        *c = u;
        return 2;
    }
    // A low surrogate without a high one before it, or a high one at the end of the text, takes
    // its own two bytes.
    if (u >= 0xDC00 || avail < 4) return 2;
    char32_t low = p[2] | char32_t(p[3]) << 8;
    // Just the high unit is consumed, so the unit after it is decoded on its own.
    if (low < 0xDC00 || low >= 0xE000) return 2;
    *c = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    return 4;
}

size_t EncodeUnit16(char32_t c, uint8_t* out)
{
    if (c >= 0xD800 && c < 0xE000) return 0;
    if (c < 0x10000) {
        out[0] = uint8_t(c);
        out[1] = uint8_t(c >> 8);
        return 2;
    }
    if (c > 0x10FFFF) return 0;
    // For 0x1F600, v is 0xF600, which gives the units 0xD83D and 0xDE00.
    char32_t v = c - 0x10000;
    char32_t hi = 0xD800 + (v >> 10), lo = 0xDC00 + (v & 0x3FF);
    out[0] = uint8_t(hi);
    out[1] = uint8_t(hi >> 8);
    out[2] = uint8_t(lo);
    out[3] = uint8_t(lo >> 8);
    return 4;
}

}  // namespace

// The map stays owned by Maps, and the returned pointer is valid until CPLFreeMaps.
const CPLByteMap* CPLMapOf(const CPLCharset* charset)
{
    if (!charset || !charset->converter) return nullptr;
    auto& maps = Maps();
    auto it = maps.find(charset->id);
    // A stored null is returned too, so a missing converter is not opened again on each call.
    if (it != maps.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(charset->converter, &status);
    std::unique_ptr<CPLByteMap> map;
    if (conv && U_SUCCESS(status)) {
        // ICU substitutes by default; stopping instead lets Learn see which codes have no mapping.
        ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        map = std::make_unique<IcuByteMap>(conv, charset->kind == CPLKind::Double);
    }
    if (conv) ucnv_close(conv);
    // Taken before the move below empties map.
    const CPLByteMap* result = map.get();
    maps.emplace(charset->id, std::move(map));
    return result;
}

// Ends the life of all pointers got from CPLMapOf; the next call builds its map again.
void CPLFreeMaps() { Maps().clear(); }

size_t CPLDecodeChar(const uint8_t* p, size_t avail, const CPLRecord& record, const CPLCharset& charset,
                     char32_t* c)
{
    switch (charset.kind) {
    case CPLKind::Qmbcs:
        return DecodeQmbcs(p, avail, record.group, c);
    case CPLKind::Utf8:
        return DecodeUtf8(p, avail, c);
    case CPLKind::Unit16:
        return DecodeUnit16(p, avail, c);
    case CPLKind::Single:
    case CPLKind::Double:
        break;
    }
    const CPLByteMap* map = CPLMapOf(&charset);
    *c = kCPLNoChar;
    // ASCII is answered without the map, so it still decodes when the converter is missing.
    if (p[0] < 128) {
        *c = p[0];
        return 1;
    }
    if (!map) return 1;
    if (charset.kind == CPLKind::Double && map->IsLead(p[0])) {
        // As in QMBCS, a zero trail is left to be read as the next character.
        if (avail < 2 || p[1] == 0) return 1;
        *c = map->Decode(uint32_t(p[0]) << 8 | p[1]);
        return 2;
    }
    *c = map->Decode(p[0]);
    return 1;
}

size_t CPLEncodeChar(char32_t c, const CPLRecord& record, const CPLCharset& charset, uint8_t* out)
{
    switch (charset.kind) {
    case CPLKind::Qmbcs:
        return EncodeQmbcs(c, record.group, out);
    case CPLKind::Utf8:
        return EncodeUtf8(c, out);
    case CPLKind::Unit16:
        return EncodeUnit16(c, out);
    case CPLKind::Single:
    case CPLKind::Double:
        break;
    }
    if (c < 128) {
        out[0] = uint8_t(c);
        return 1;
    }
    const CPLByteMap* map = CPLMapOf(&charset);
    uint32_t code = map ? map->Encode(c) : kCPLNoCode;
    // Covers both a missing map and a character the set lacks.
    if (code == kCPLNoCode) return 0;
    // One-byte codes end at 0xFF, so a larger code is a lead and a trail.
    if (code > 0xFF) {
        out[0] = uint8_t(code >> 8);
        out[1] = uint8_t(code);
        return 2;
    }
    out[0] = uint8_t(code);
    return 1;
}

size_t CPLTerminatorSize(const CPLCharset& charset) { return charset.kind == CPLKind::Unit16 ? 2 : 1; }

char32_t CPLSubstitute(const CPLCharset& charset)
{
    // The byte sets get '?' because it is ASCII, which each of them can encode.
    return charset.kind == CPLKind::Unit16 || charset.kind == CPLKind::Utf8 ? 0xFFFD : '?';
}

// Keeps the pointer without copying the struct, so the allocator must outlive its use. Null brings
// back malloc and free.
void CPLSetAllocator(const CPLAllocator* allocator)
{
    gAllocator = allocator ? allocator : &kDefaultAllocator;
}

void* CPLScratchAlloc(size_t bytes) { return gAllocator->alloc(bytes, gAllocator->context); }
// Uses the allocator set at this moment, so the allocator must not be changed while a scratch
// block is still held.
void CPLScratchFree(void* block)
{
    if (block) gAllocator->free(block, gAllocator->context);
}

uint16_t CPLDecodeText(const char* text, int32_t length, const CPLRecord& record, char32_t** out,
                       size_t* count, bool* substituted)
{
    *out = nullptr;
    *count = 0;
    const CPLCharset* charset = CPLCharsetById(record.id);
    if (!charset) return kCPLUnknownSet;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t avail;
    // A negative length means that the text ends at its terminator.
    if (length >= 0) {
        avail = size_t(length);
    } else if (charset->kind == CPLKind::Unit16) {
        // Steps by whole units, so the single zero byte in 41 00 does not end the text.
        avail = 0;
        while (p[avail] || p[avail + 1]) avail += 2;
    } else {
        avail = 0;
        while (p[avail]) ++avail;
    }
    // Each decoded character takes at least one byte, so avail characters plus the terminator are
    // enough: 5 bytes of text get 6 elements.
    char32_t* buffer = static_cast<char32_t*>(CPLScratchAlloc((avail + 1) * sizeof(char32_t)));
    if (!buffer) return kCPLNoMemory;
    size_t n = 0;
    for (size_t i = 0; i < avail;) {
        char32_t c;
        i += CPLDecodeChar(p + i, avail - i, record, *charset, &c);
        // The flag is only ever raised here, so the caller must clear it first.
        if (c == kCPLNoChar) {
            c = 0xFFFD;
            *substituted = true;
        }
        buffer[n++] = c;
    }
    buffer[n] = 0;
    *out = buffer;
    *count = n;
    return kCPLOk;
}

// Reading and writing single characters.
#include "framework/kernel/tktext.h"
#include "framework/kernel/tktext_internal.h"

#include <cstring>

namespace {

// Reads, writes and maps single characters for callers that step through a text. Readers find the
// character's extent with TKStrNextChar or TKStrPrevChar and pass it to CopyOut, which needs one
// byte beyond the character for the terminator and refuses characters over kTKMaxCharBytes with an
// empty output. Writers measure the character by the record's rule before touching the
// destination. The readers that yield one byte answer plain ASCII themselves and send the rest
// through TKStrCopyMapped.
uint16_t CopyOut(const char* p, size_t n, char* out)
{
    if (n > kTKMaxCharBytes) {
        out[0] = 0;
        return kTKTextNoTable;
    }
    std::memcpy(out, p, n);
    out[n] = 0;
    return kTKTextDone;
}

uint8_t AsciiUpper(uint8_t b) { return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b; }

}  // namespace

uint16_t TKStrGetChar(const char* text, int32_t limit, char* out, TKCodePage cp)
{
    const char* p = text;
    uint32_t n;
    // Whatever status the step fails with, the caller sees the end and an empty character.
    if (TKStrNextChar(&p, limit, &n, cp) != kTKTextDone) {
        out[0] = 0;
        return kTKTextEnd;
    }
    return CopyOut(text, n, out);
}

uint16_t TKStrReadChar(const char** cursor, int32_t limit, char* out, TKCodePage cp)
{
    uint16_t status = TKStrGetChar(*cursor, limit, out, cp);
    // Only the end leaves the cursor in place. A character that CopyOut refuses is still passed
    // below, so a reading loop moves on.
    if (status == kTKTextEnd) return status;
    const char* p = *cursor;
    TKStrNextChar(&p, limit, nullptr, cp);
    *cursor = p;
    return status;
}

uint16_t TKStrGetPrevChar(const char** cursor, const char* start, char* out, TKCodePage cp)
{
    uint32_t n;
    if (TKStrPrevChar(cursor, start, &n, cp) != kTKTextDone) {
        out[0] = 0;
        return kTKTextStart;
    }
    // TKStrPrevChar has already moved the cursor back, so the copy starts at the cursor itself.
    return CopyOut(*cursor, n, out);
}

uint16_t TKStrWriteChar(char** out, size_t room, const char* character, TKCodePage cp)
{
    // A terminator measures 0, so it writes nothing, moves nothing and still succeeds.
    size_t n = TKCharLengthAt(character, TKRecordOf(cp), false);
    if (n > room) return kTKTextCut;
    std::memcpy(*out, character, n);
    *out += n;
    return kTKTextDone;
}

uint16_t TKStrPutChar(char** out, size_t room, const char* character, TKCodePage cp)
{
    // Tested first because the cut below stores a terminator, which itself takes one byte.
    if (room == 0) return kTKTextCut;
    size_t n = TKCharLengthAt(character, TKRecordOf(cp), false);
    // A 2-byte character needs 3 bytes of room here, but only 2 in TKStrWriteChar.
    if (n + 1 > room) {
        **out = 0;
        return kTKTextCut;
    }
    std::memcpy(*out, character, n);
    (*out)[n] = 0;
    *out += n;
    return kTKTextDone;
}

uint16_t TKStrPutByte(char** out, uint8_t byte)
{
    **out = char(byte);
    // After a 0 the pointer stays on it, so the next write replaces the terminator.
    if (byte) ++*out;
    return kTKTextDone;
}

uint16_t TKStrPutCode16(char** out, uint16_t code)
{
    (*out)[0] = char(code >> 8);
    (*out)[1] = char(code);
    *out += 2;
    return kTKTextDone;
}

uint16_t TKStrGetCode16(const char* text, uint16_t* code)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    *code = 0;
    // A 0 in second place is the terminator, not half of a code. The bytes 0x18 0x41 give 0x1841.
    if (p[0] < 24 || p[0] > 31 || p[1] == 0) return kTKTextNotFound;
    *code = uint16_t(p[0] << 8 | p[1]);
    return kTKTextDone;
}

uint16_t TKStrGetCode16N(const char* text, int32_t limit, uint16_t* code)
{
    *code = 0;
    if (limit == 0 || (limit < 0 && text[0] == 0)) return kTKTextEnd;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    // In a counted text a second byte of 0 is data, so 0x18 0x00 gives 0x1800.
    if (p[0] < 24 || p[0] > 31 || (limit < 0 && p[1] == 0)) return kTKTextNotFound;
    *code = uint16_t(p[0] << 8 | p[1]);
    return kTKTextDone;
}

uint16_t TKStrControlChar(uint8_t byte, char* out, uint32_t* length, TKCodePage cp)
{
    uint32_t n = byte == 0 ? 1 : byte < 32 ? 2 : 0;
    // Byte 7 becomes 0x0F, 39, 0 with length 3, replacing the length chosen above.
    if (byte >= 1 && byte < 32 && TKRecordOf(cp)->id == kTKQmbcs) {
        out[0] = 0x0F;
        out[1] = char(byte + 32);
        out[2] = 0;
        n = 3;
    } else {
        out[0] = 0;
    }
    if (length) *length = n;
    return kTKTextDone;
}

uint16_t TKStrGetMappedByte(const char** cursor, uint8_t* out, uint32_t flags, TKCodePage cp)
{
    const uint8_t b = uint8_t(**cursor);
    *out = 0;
    if (b == 0) return kTKTextEnd;
    // 0x68 is upper case, base letters and width together. Any other flag takes even an ASCII byte
    // through the mapping.
    if (TKIsOneByte(b) && (flags & ~uint32_t(0x68)) == 0) {
        *out = flags & kTKMapUpper ? AsciiUpper(b) : b;
        ++*cursor;
        return kTKTextDone;
    }
    const char* p = *cursor;
    uint32_t n;
    if (TKStrNextChar(&p, -1, &n, cp) != kTKTextDone) return kTKTextEnd;
    char buf[8];
    // Maps exactly one character. targetSize goes in as the room and comes back as the bytes
    // written, which decides between the byte and 255.
    TKCopyMappedRecord r = {*cursor, 1, buf, 7, flags, cp};
    uint16_t status = TKStrCopyMapped(&r);
    *cursor = p;
    // The cursor has moved by now, so a failed mapping does not hold the caller on the same
    // character.
    if (status != kTKTextDone) return status;
    *out = r.targetSize == 1 ? uint8_t(buf[0]) : 255;
    return kTKTextDone;
}

uint16_t TKStrGetCharAsByte(const char** cursor, uint8_t* out)
{
    const uint8_t b = uint8_t(**cursor);
    // A 0 byte fails this test, so the terminator reaches TKStrGetMappedByte, which reports the
    // end without moving.
    if (TKIsOneByte(b)) {
        *out = b;
        ++*cursor;
        return kTKTextDone;
    }
    return TKStrGetMappedByte(cursor, out, kTKMapBaseLetters, 1);
}

uint16_t TKStrGetUpperChar(const char** cursor, uint8_t* out)
{
    const uint8_t b = uint8_t(**cursor);
    if (TKIsOneByte(b)) {
        *out = AsciiUpper(b);
        ++*cursor;
        return kTKTextDone;
    }
    return TKStrGetMappedByte(cursor, out, kTKMapUpper | kTKMapBaseLetters, 1);
}

uint16_t TKStrGetFoldedChar(const char** cursor, uint8_t* out)
{
    const uint8_t b = uint8_t(**cursor);
    if (TKIsOneByte(b)) {
        *out = AsciiUpper(b);
        ++*cursor;
        return kTKTextDone;
    }
    return TKStrGetMappedByte(cursor, out, kTKMapUpper | kTKMapBaseLetters | kTKMapWidth, 1);
}

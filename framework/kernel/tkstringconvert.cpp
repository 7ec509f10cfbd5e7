// String objects converted between kinds and character sets, and their conversion buffer.
#include "framework/kernel/tkstring_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tktext.h"
#include "framework/kernel/tkundo.h"

#include <cstring>

namespace {

// One scratch block serves all conversions: a result in it lasts only until the next conversion or
// case change, so callers copy it out at once.
char* gConv = nullptr;
uint32_t gConvSize = 0;

uint32_t TextBytes(const char* source, uint32_t length, uint8_t kind)
{
    uint32_t term = TKStringTerm(kind);
    if (length < term) return length;
    for (uint32_t i = length - term; i < length; i++)
        if (source[i] != 0) return length;
    return length - term;
}

}  // namespace

// Called after the string pool is destroyed; the block came from that pool, so the pointer is
// dropped and not freed.
void TKStringForgetConvBuffer()
{
    gConv = nullptr;
    gConvSize = 0;
}

char* TKStringReserveConvBuffer(void*, uint32_t n)
{
    // Worked out in 64 bits so that a large n cannot wrap: n = 100 needs 301 bytes.
    uint64_t needed = uint64_t(n) * 3 + 1;
    if (needed > UINT32_MAX) TKThrow(kTKErrOutOfMemory);
    if (gConvSize >= needed) return gConv;
    // Grows by at least 1024 bytes to save reallocations: a need of 301 takes an empty buffer to
    // 1024, and a need of 1501 then takes it to 2048.
    uint64_t grown = uint64_t(gConvSize) + 1024 > needed ? uint64_t(gConvSize) + 1024 : needed;
    if (grown > UINT32_MAX) grown = needed;
    char* block = gConv ? static_cast<char*>(TKMemRealloc(gConv, uint32_t(grown), 0, kTKCleanupKeep))
                        : static_cast<char*>(TKMemAlloc(TKStringPool(), uint32_t(grown), 0, kTKCleanupKeep));
    gConv = block;
    gConvSize = uint32_t(grown);
    return gConv;
}

char* TKStringConvBuffer() { return gConv; }
uint32_t TKStringConvBufferSize() { return gConvSize; }

// Leaves the result in gConv and returns its size with the terminator. The source must not lie in
// gConv, which may move or be overwritten here.
uint32_t TKStringConvertKinds(const char* source, uint32_t length, uint8_t sourceKind, uint8_t targetKind)
{
    uint32_t text = TextBytes(source, length, sourceKind);
    // Room for three bytes a byte, and a terminator of two.
    TKStringReserveConvBuffer(nullptr, text + 1);
    uint32_t size = gConvSize;
    uint16_t status = TKStringConvertText(source, text, sourceKind, gConv, &size, targetKind);
    if (status == kTKTextDone) return size;
    if (status == kTKTextNoMemory) TKThrow(kTKErrOutOfMemory);
    // Text the character sets cannot carry over stays as it was.
    uint32_t term = TKStringTerm(sourceKind);
    memcpy(gConv, source, text);
    memset(gConv + text, 0, term);
    return text + term;
}

void TKStringSetConverted(TKcString* string, const char* source, uint32_t length, uint8_t sourceKind,
                          uint8_t targetKind)
{
    uint32_t size = TKStringConvertKinds(source, length, sourceKind, targetKind);
    TKStringSetText(string, gConv, size, targetKind);
}

void TKStringConvertTo(TKcString* string, uint8_t kind)
{
    if (string->kind == kind) return;
    bool interfaceAndWestern = string->kind + kind == kTKKindInterface + kTKKindWestern;
    // These cases need no change of bytes, only of the label: there is no text, it has no kind
    // yet, or both kinds resolve to the same character set.
    if (string->length == 0 || string->kind == kTKKindNone ||
        (interfaceAndWestern && TKStringSameCharSet(string->kind, kind))) {
        TKStringSetKind(string, kind);
        return;
    }
    uint32_t size = TKStringConvertKinds(string->buffer, string->length, string->kind, kind);
    TKStringSetText(string, gConv, size, kind);
}

// The size includes the terminator, and a null text gives 0. The first parameter is unused.
uint32_t TKStrSizeInCharSet(void*, const char* text, uint8_t kind)
{
    if (!text) return 0;
    if (kind == kTKKindUnits) {
        // A single zero byte does not end 16-bit text, since it may be half of a unit; only a zero
        // pair does. Two units give 2 * 2 + 2 = 6 bytes.
        uint32_t units = 0;
        while (text[2 * units] || text[2 * units + 1]) units++;
        return 2 * units + 2;
    }
    const TKCharsetRecord* record = TKStringRecordOf(kind);
    if (!record) return uint32_t(strlen(text) + 1);
    uint32_t bytes = 0;
    TKStrByteLen(text, -1, &bytes, TKCodePageOf(record));
    return bytes;
}

void TKStringChangeCase(TKcString* string, int upper)
{
    uint32_t term = TKStringTerm(string->kind);
    if (string->length < term || string->kind == kTKKindNone) return;
    // The stored length counts the terminator, which is left out of the mapping and put back by
    // TKStringSetText.
    uint32_t text = string->length - term;
    TKStringReserveConvBuffer(nullptr, text);
    uint32_t size = gConvSize;
    // Mapping goes through the scratch block, so a failure leaves the string's own text untouched.
    if (TKStringMapCase(string->buffer, text, gConv, &size, string->kind, upper != 0) != kTKTextDone) return;
    TKStringSetText(string, gConv, size, string->kind);
}

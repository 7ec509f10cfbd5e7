// The character-set work of string objects: which code page codes each kind, conversion,
// collation and case mapping, all through the kernel's code pages and the code-page library.
#include "framework/kernel/tkstring_internal.h"

#include "framework/kernel/tktext.h"

#include <cstring>

namespace {

// The text of 16-bit units is coded as UTF-16, little-endian units.
constexpr uint16_t kTKUnitsCharset = 160;

const TKCharsetRecord* UnitsRecord()
{
    static TKCharsetRecord record;
    if (record.id == 0) CPLLoadTableSet(&record, 0, "", kTKUnitsCharset);
    return &record;
}

// Code page 4 becomes a copy of code page 1 in group 1.
const TKCharsetRecord* WesternRecord()
{
    TKCharsetRecord* record = TKGetCodePage(3);
    TKCharsetSetInfo(TKCodePageOf(record), record->id, 1);
    return record;
}

// The record that codes a kind for conversion: plain bytes travel as the interface's text.
const TKCharsetRecord* ConversionRecord(uint8_t kind)
{
    switch (kind) {
    case kTKKindInterface:
    case kTKKindBytes:
        return TKGetCodePage(0);
    case kTKKindWestern:
        return WesternRecord();
    case kTKKindSystem:
        return TKGetCodePage(1);
    case kTKKindUnits:
        return UnitsRecord();
    default:
        return nullptr;
    }
}

uint32_t ToCplOptions(uint32_t options)
{
    uint32_t cpl = 0;
    if (!(options & kTKCompareCase)) cpl |= kCPLIgnoreCase;
    if (!(options & kTKCompareAccents)) cpl |= kCPLIgnoreAccents;
    if (!(options & kTKCompareWidth)) cpl |= kCPLIgnoreWidth;
    return cpl;
}

uint8_t AsciiCase(uint8_t c, bool upper)
{
    if (upper && c >= 'a' && c <= 'z') return uint8_t(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') return uint8_t(c + 32);
    return c;
}

}  // namespace

const TKCharsetRecord* TKStringRecordOf(uint8_t kind)
{
    return kind == kTKKindInterface || kind == kTKKindWestern || kind == kTKKindSystem
               ? ConversionRecord(kind)
               : nullptr;
}

bool TKStringSameCharSet(uint8_t a, uint8_t b)
{
    const TKCharsetRecord* ra = ConversionRecord(a);
    const TKCharsetRecord* rb = ConversionRecord(b);
    return ra && rb && ra->id == rb->id && ra->group == rb->group;
}

uint16_t TKStringConvertText(const char* source, uint32_t length, uint8_t sourceKind, char* target,
                             uint32_t* size, uint8_t targetKind)
{
    uint32_t term = TKStringTerm(targetKind);
    const TKCharsetRecord* from = ConversionRecord(sourceKind);
    const TKCharsetRecord* to = ConversionRecord(targetKind);
    if (!from || !to || from == to) {
        if (*size < length + term) return kTKTextCut;
        memcpy(target, source, length);
        memset(target + length, 0, term);
        *size = length + term;
        return kTKTextDone;
    }
    if (sourceKind + targetKind == kTKKindInterface + kTKKindWestern) {
        TKConvertRecord record{source, int32_t(length), TKCodePageOf(from), target, size, TKCodePageOf(to)};
        uint16_t status = TKCharConvertRec(&record);
        if (status == kTKTextDone) *size += term;
        return status;
    }
    return CPLConvert(source, int32_t(length), from, target, size, kCPLTerminate, to, nullptr);
}

int TKStringCollate(const char* a, uint32_t aLength, const char* b, uint32_t bLength, uint8_t kind,
                    uint32_t options)
{
    int sign = 0;
    const TKCharsetRecord* record = ConversionRecord(kind);
    if (record &&
        CPLCollate(a, int32_t(aLength), b, int32_t(bLength), ToCplOptions(options), record, &sign) == kCPLOk)
        return sign;
    int bytes = memcmp(a, b, aLength < bLength ? aLength : bLength);
    if (bytes) return bytes;
    return aLength < bLength ? -1 : aLength > bLength;
}

uint16_t TKStringMapCase(const char* text, uint32_t length, char* target, uint32_t* size, uint8_t kind,
                         bool upper)
{
    const TKCharsetRecord* record = TKStringRecordOf(kind);
    if (record) {
        uint32_t flags = upper ? kTKMapUpper : kTKMapLower;
        TKCopyMappedRecord mapped{text, -1, target, *size, flags, TKCodePageOf(record)};
        // The text is counted: map it as characters up to its length.
        TKCharCountRecord count{text, int32_t(length), 0, TKCodePageOf(record)};
        TKStrCharCount(&count);
        mapped.sourceLimit = int32_t(count.count);
        uint16_t status = TKStrCopyMapped(&mapped);
        *size = mapped.targetSize;
        return status;
    }
    if (*size < length) return kTKTextCut;
    // Units and plain bytes: the ASCII letters, unit by unit (the high byte of a unit stays).
    bool units = kind == kTKKindUnits;
    for (uint32_t i = 0; i < length; i++) {
        bool letter = !units || (i % 2 == 0 && i + 1 < length && text[i + 1] == 0);
        target[i] = char(letter ? AsciiCase(uint8_t(text[i]), upper) : uint8_t(text[i]));
    }
    *size = length;
    return kTKTextDone;
}

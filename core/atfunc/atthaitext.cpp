// Texts of the Thai bodies: the conversion between code page 1 and TIS-620 through a code-page
// record of the bodies' own, the display widths of TIS-620 bytes, and the Thai text builder.
#include "core/atfunc/atthai_internal.h"

#include "framework/kernel/tkcodepage.h"

#include <array>
#include <cstring>

namespace {

constexpr uint16_t kTis620 = 12;

// The Thai code page, loaded on first use; a record without a handle converts nothing.
const CPLRecord& ThaiRecord()
{
    static CPLRecord record;
    if (!record.handle) CPLLoadTableSet(&record, 0, "", kTis620);
    return record;
}

// Converts a terminated text between code pages into room bytes; false when a character has no
// form in the target or the text does not fit.
bool Convert(const char* text, TKCodePage from, TKCodePage to, char* out, uint32_t room, uint32_t* length)
{
    const CPLRecord& thai = ThaiRecord();
    if (!thai.handle) return false;
    uint32_t size = room;
    uint16_t substituted = 0;
    if (TKCharConvert(text, -1, from, out, &size, kCPLTerminate, to, &substituted) != kTKTextDone ||
        substituted)
        return false;
    *length = size;
    return true;
}

constexpr std::array<uint8_t, 256> kCellWidths = [] {
    std::array<uint8_t, 256> w{};
    for (uint32_t b = 0; b < 256; ++b)
        w[b] = !(b < 0x20 || (b >= 0x80 && b <= 0x9F) || b == 0xD1 || (b >= 0xD4 && b <= 0xDE) ||
                 (b >= 0xE7 && b <= 0xEE) || b >= 0xFC);
    return w;
}();

}  // namespace

bool ATThaiText::Append(const char* text)
{
    size_t n = std::strlen(text);
    if (length + n > kATTextMost) return false;
    std::memcpy(bytes + length, text, n + 1);
    length += uint32_t(n);
    return true;
}

bool ATThaiFromStack(const char* text, ATThaiText* out)
{
    return Convert(text, 1, TKCodePageOf(&ThaiRecord()), out->bytes, kATTextRoom, &out->length);
}

void ATThaiReplaceArgs(int32_t count, const ATThaiText& text)
{
    char converted[kATTextRoom];
    uint32_t length = 0;
    if (Convert(text.bytes, TKCodePageOf(&ThaiRecord()), 1, converted, kATTextRoom, &length))
        ATReplaceArgsByText(count, converted);
    else
        ATReplaceArgsByErr(count);
}

uint32_t AtThaiCellWidth(uint8_t byte) { return kCellWidths[byte]; }

// Reading another file's print settings record, every field within the record.
#include "print/prsetfile.h"

#include <algorithm>
#include <cstring>

namespace {

// Low byte first and read bytewise, so odd offsets are fine: 0x34 0x12 gives 0x1234.
uint16_t Word(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }
uint32_t Long(const uint8_t* at) { return uint32_t(Word(at)) | uint32_t(Word(at + 2)) << 16; }
// Hundredths of an inch to twips, rounded down: 850 gives 12240. The largest word, 65535, gives
// 94370400 and cannot overflow.
int32_t Twips(const uint8_t* at) { return int32_t(Word(at)) * 1440 / 100; }

PRFileRange Range(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn, uint16_t lastRow)
{
    PRFileRange range;
    // Only the rows decide presence; an absent range keeps its zero coordinates.
    range.present = firstRow != 0xFFFF && lastRow != 0xFFFF;
    if (range.present) {
        range.firstColumn = firstColumn;
        range.firstRow = firstRow;
        range.lastColumn = lastColumn;
        range.lastRow = lastRow;
    }
    return range;
}

PRFileRange Titles(const uint8_t* at) { return Range(Word(at), Word(at + 2), Word(at + 4), Word(at + 6)); }

// The text from at up to its terminator before end, split at the first two bars; the bytes
// taken with the terminator, or 0 when it has none.
size_t Parts(const uint8_t* at, const uint8_t* end, std::string parts[3])
{
    const auto* zero = static_cast<const uint8_t*>(std::memchr(at, 0, size_t(end - at)));
    if (!zero) return 0;
    std::string text(reinterpret_cast<const char*>(at), size_t(zero - at));
    // "a|b|c|d" gives "a", "b" and "c|d"; a text without a bar goes whole into the first part and
    // leaves the others empty.
    for (int i = 0; i < 2; ++i) {
        const size_t bar = text.find('|');
        parts[i] = text.substr(0, bar);
        text = bar == std::string::npos ? std::string() : text.substr(bar + 1);
    }
    parts[2] = text;
    // An empty text still counts its terminator and returns 1, so 0 is free to mean failure.
    return size_t(zero - at) + 1;
}

}  // namespace

bool PRReadSettingsFile(const uint8_t* bytes, size_t size, PRSettingsFile* out)
{
    if (!bytes || size < kPRSettingsFileBytes) return false;
    const uint8_t* end = bytes + kPRSettingsFileBytes;
    // Filled locally and moved out at the end, so a refused record leaves *out untouched.
    PRSettingsFile r;
    const size_t n = Parts(bytes + 42, end, r.header);
    if (!n) return false;
    const size_t m = Parts(bytes + 42 + n, end, r.footer);
    if (!m) return false;
    const size_t p = 42 + n + m;
    // The fixed fields after the texts reach from p to p + 20, the last byte of the print range,
    // so p may be at most 521.
    if (p + 21 > kPRSettingsFileBytes) return false;

    const uint8_t options = bytes[16];
    const bool landscape = options & 0x10;
    r.orientation = landscape ? 257 : 256;
    // A landscape record with 850 at offset 3 and 1100 at offset 5 becomes 15840 wide and 12240
    // high.
    r.paperWidth = Twips(bytes + (landscape ? 5 : 3));
    r.paperHeight = Twips(bytes + (landscape ? 3 : 5));
    r.leftMargin = Twips(bytes + 8);
    r.rightMargin = Twips(bytes + 10);
    r.topMargin = Twips(bytes + 12);
    r.bottomMargin = Twips(bytes + 14);
    r.gridLines = options & 0x02;
    r.sheetFrame = options & 0x04;
    // This bit is inverted: set, it keeps drawn objects from printing.
    r.drawnObjects = !(bytes[17] & 0x10);
    r.rowTitles = Titles(bytes + 18);
    r.columnTitles = Titles(bytes + 26);

    const uint16_t what = Word(bytes + 40);
    // Bit 0x100 counts only with 0x200: 0x300 gives 256, 0x200 alone 258, anything without 0x200
    // gives 257.
    r.printWhat = !(what & 0x200) ? 257 : (what & 0x100) ? 256 : 258;
    r.centerLeftToRight = what & 0x400;
    r.centerTopToBottom = what & 0x800;

    const uint32_t fit = Long(bytes + p);
    const uint16_t scale = Word(bytes + p + 4);
    const bool tall = fit & 0x80000000u, wide = fit & 0x40000000u;
    // The fit bits win over the scale, which matters only when both are clear; a scale of 0 or 100
    // then counts as unscaled.
    r.fitToPage = tall && wide ? 257 : wide ? 258 : tall ? 259 : (scale != 0 && scale != 100) ? 260 : 256;
    r.scalePercent = uint16_t(std::clamp<uint32_t>(scale ? scale : 100, 15, 1000));

    // Each long holds the column in its low word and the row in its high word: 0x00090002 is
    // column 2, row 9.
    const uint32_t first = Long(bytes + p + 13), last = Long(bytes + p + 17);
    r.printRange = Range(uint16_t(first), uint16_t(first >> 16), uint16_t(last), uint16_t(last >> 16));
    *out = std::move(r);
    return true;
}

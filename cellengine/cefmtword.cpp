// Format words: the classic format byte, the category of a code and the catalogue's numbers.
#include "cellengine/cefmtword.h"
#include "cellengine/ceformatintl.h"

#include <cstddef>

namespace {

struct SpecialRow {
    uint32_t other, japan, asian;
};
// The low four bits of a format word index this table, so its sixteen rows cover every index
// without a range check. A row that CE_SPECIAL_CODES does not fill stays zero.
constexpr SpecialRow kSpecialRows[16] = {
#define CE_SPECIAL_ROW(name, code, other, japan, asian) {other, japan, asian},
    CE_SPECIAL_CODES(CE_SPECIAL_ROW)
#undef CE_SPECIAL_ROW
};

// Bits 16 to 30 carry the catalogue number, so a word with 111 << 16 gives 111; bit 31 is masked
// off.
uint32_t CatalogueNumberOf(uint32_t word) { return (word >> 16) & 0x7FFF; }

struct DateRow {
    uint32_t number, code;
};
// Date entries back to classic codes; the last row of each table is the code for any other.
constexpr DateRow kDatesOther[] = {{111, 0x79}, {112, 0x7A}, {113, 0x72},
                                   {114, 0x73}, {115, 0x74}, {0, 0x79}};
// The same number can map to another code than in the table above: 112 is 0x74 here and 0x7A
// there, so the country has to be settled before the lookup.
constexpr DateRow kDatesJapan[] = {{112, 0x74}, {122, 0x72}, {123, 0x73}, {125, 0x7A}, {133, 0x79},
                                   {134, 0x79}, {130, 0x79}, {131, 0x79}, {0, 0x72}};
constexpr DateRow kDatesAsian[] = {{112, 0x74}, {122, 0x72}, {123, 0x73}, {125, 0x7A},
                                   {130, 0x79}, {131, 0x79}, {0, 0x72}};
constexpr DateRow kTimes[] = {{136, 0x7C}, {143, 0x7C}, {144, 0x7C}, {137, 0x77},
                              {138, 0x77}, {139, 0x78}, {140, 0x78}, {0, 0x7B}};

// The first matching row wins and the last row is the fallback, so each table must end with its
// default: in kDatesOther 113 gives 0x72, while 200 matches nothing and gives 0x79.
template <std::size_t N>
uint32_t Lookup(const DateRow (&rows)[N], uint32_t number)
{
    for (const DateRow& row : rows)
        if (row.number == number) return row.code;
    return rows[N - 1].code;
}

}  // namespace

// Only the currency kind needs the tool; without one it yields 0, which CEFormatCategoryOfCode
// treats as no entry.
uint32_t UFFormatNumberFromCode(CENumberFormatTool* tool, uint32_t word)
{
    if (word & kCEFmtCatalogue) return CatalogueNumberOf(word);
    switch (word & kCEFmtKind) {
    case kCEKindFixed:
        return 2;
    case kCEKindScientific:
        return 4;
    case kCEKindCurrency:
        return tool ? tool->FormatCode(kUFCategoryCurrencies) : 0;
    case kCEKindPercent:
        return 5;
    case kCEKindComma:
        return 3;
    case kCEKindSpecial:
        break;
    default:
        return 1;
    }
    const SpecialRow& row = kSpecialRows[word & 0x0F];
    if (CEIsAsianCountry(8)) return row.japan;
    return CEIsAsianCountry(7) ? row.asian : row.other;
}

// Category 0 stands for every failure: no tool, number 0 or an entry the tool does not find.
uint32_t CEFormatCategoryOfCode(uint32_t word)
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    uint32_t number = UFFormatNumberFromCode(tool, word);
    uint32_t category = 0, flags = 0;
    if (!tool || !number || !tool->EntryAt(number, &category, &flags)) return 0;
    return category;
}

int CEClassicFormatByte(uint32_t word, uint32_t* out)
{
    // The order of the tests matters: hidden wins over everything, and the default byte is
    // recognised before the catalogue bit is looked at.
    uint32_t code;
    if (word & kCEFmtHidden)
        code = kCEFmtHiddenCode;
    else if ((word & 0xFF) == kCEFmtDefault)
        code = kCEFmtDefault;
    else if (!(word & kCEFmtCatalogue))
        code = word & 0x7F;
    else {
        uint32_t number = CatalogueNumberOf(word);
        switch (CEFormatCategoryOfCode(word)) {
        case kUFCategoryCurrencies:
        case kUFCategoryIsoCurrencies:
            code = kCEKindCurrency | (word & kCEFmtDecimals);
            break;
        case kUFCategoryDates:
            code = CEIsAsianCountry(8)   ? Lookup(kDatesJapan, number)
                   : CEIsAsianCountry(7) ? Lookup(kDatesAsian, number)
                                         : Lookup(kDatesOther, number);
            break;
        case kUFCategoryTimes:
            code = Lookup(kTimes, number);
            break;
        default:
            code = kCEFmtDefault;
            break;  // numbers, special, and entries no tool knows
        }
    }
    *out = code | (word & kCEFmtCarried);
    // The answer is 1 on every path, as unknown entries fall back to the default code.
    return 1;
}

// The pair holds the bits concerned, then their value. False means that the tool is null or has no
// such entry, and out is then untouched.
bool UFMapFormatCode(CENumberFormatTool* tool, int type, uint32_t index, uint32_t d, UFFormatPair* out)
{
    if (type == kUFMapDecimalsOnly) {
        *out = {kCEFmtDecimals, d};
        return true;
    }
    // The index counts from 0 and catalogue numbers from 1: index 110 asks for entry 111.
    uint32_t number = index + 1, category = 0, flags = 0;
    if (!tool || !tool->EntryAt(number, &category, &flags)) return false;
    if ((flags & kUFEntryNoInputMatch) &&
        (category == kUFCategoryNumbers || category == kUFCategorySpecial)) {
        // Keeping the decimals leaves the low four bits out of the mask.
        uint32_t m = type == kUFMapKeepDecimals ? 0xFFFF0070u : 0xFFFF007Fu;
        switch (flags & kUFEntrySubkind) {
        case 1:
            *out = {0xFFFF007Fu, kCEFmtGeneral};
            break;
        case 2:
            *out = {m, d};
            break;
        case 3:
            *out = {m, d | kCEKindComma};
            break;
        case 4:
            *out = {m, d | kCEKindScientific};
            break;
        case 5:
            *out = {m, d | kCEKindPercent};
            break;
        case 6:
            *out = {m, d | kCEKindCurrency};
            break;
        case 7:
            *out = {0xFFFF007Fu, kCEFmtAutomatic};
            break;
        case 8:
            *out = {0xFFFF007Fu, kCEFmtText};
            break;
        default:
            // The answer is still true, so a caller must fill the pair beforehand.
            break;  // subkind 0 leaves the pair as it was
        }
        return true;
    }
    // The shift binds before the or: number 111 with d 2 gives 0x006F0002 plus the catalogue bit
    // when the entry's decimals vary. d must stay below 0x10000, or the addition would carry into
    // the number.
    uint32_t value = kCEFmtCatalogue | number << 16;
    if (type != kUFMapKeepDecimals && (flags & kUFEntryDecimalsVary)) value += d;
    *out = {0xFFFF007Fu, value};
    return true;
}

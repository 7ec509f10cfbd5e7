// The 32-bit format word of every cell, range and style. Bit 31 clear: a classic code
// (decimals in bits 0..3, kind in bits 4..6, negative numbers in parentheses at bit 9, hidden
// at bit 13); bit 31 set: the catalogue entry in bits 16..30 (decimals in bits 0..3). Bits 7,
// 8 and 10 ride along unchanged through every conversion here.
#pragma once

#include "cellengine/ceformattool.h"
#include "core/formula/fmcellvalue.h"

#include <cstdint>

inline constexpr uint32_t kCEFmtCatalogue = 0x80000000u;
inline constexpr uint32_t kCEFmtDecimals = 0x0F;
inline constexpr uint32_t kCEFmtKind = 0x70;
inline constexpr uint32_t kCEFmtParentheses = 0x200;
inline constexpr uint32_t kCEFmtHidden = 0x2000;
inline constexpr uint32_t kCEFmtCarried = 0x780;  // bits 7..10 kept by the classic byte
inline constexpr uint32_t kCEFmtDefault = 0xFF;  // low byte: the sheet's default

// X(name, value, meaning)  kinds of a classic code
#define CE_FORMAT_KINDS(X) \
    X(kCEKindFixed, 0x00, "the value with the given decimals") \
    X(kCEKindScientific, 0x10, "mantissa and three-digit exponent") \
    X(kCEKindCurrency, 0x20, "the country's currency format") \
    X(kCEKindPercent, 0x30, "the value times 100 and '%'") \
    X(kCEKindComma, 0x40, "grouped thousands") \
    X(kCEKindNone5, 0x50, "no text") \
    X(kCEKindNone6, 0x60, "no text") \
    X(kCEKindSpecial, 0x70, "special: the low bits choose")

enum CEFormatKind : uint32_t {
#define CE_KIND_ENUM(name, value, meaning) name = value,
    CE_FORMAT_KINDS(CE_KIND_ENUM)
#undef CE_KIND_ENUM
};

// X(name, code, catalogue number: other countries, Japan, Korea China Taiwan)  special codes
#define CE_SPECIAL_CODES(X) \
    X(kCEFmtBar, 0x70, 1, 1, 1) \
    X(kCEFmtGeneral, 0x71, 1, 1, 1) \
    X(kCEFmtDate1, 0x72, 113, 122, 122) \
    X(kCEFmtDate2, 0x73, 114, 123, 123) \
    X(kCEFmtDate3, 0x74, 115, 112, 112) \
    X(kCEFmtText, 0x75, 152, 152, 152) \
    X(kCEFmtHiddenCode, 0x76, 1, 1, 1) \
    X(kCEFmtTime1, 0x77, 137, 137, 137) \
    X(kCEFmtTime2, 0x78, 139, 139, 139) \
    X(kCEFmtDateIntl, 0x79, 111, 134, 130) \
    X(kCEFmtDateIntlShort, 0x7A, 112, 125, 125) \
    X(kCEFmtTime3, 0x7B, 141, 141, 141) \
    X(kCEFmtTime4, 0x7C, 143, 143, 143) \
    X(kCEFmtAutomatic, 0x7D, 151, 151, 151) \
    X(kCEFmtGeneral2, 0x7E, 1, 1, 1) \
    X(kCEFmtDefaultCode, 0x7F, 1, 1, 1)

enum CESpecialCode : uint32_t {
#define CE_SPECIAL_ENUM(name, code, other, japan, asian) name = code,
    CE_SPECIAL_CODES(CE_SPECIAL_ENUM)
#undef CE_SPECIAL_ENUM
};

// Catalogue categories.
enum : uint32_t {
    kUFCategoryNumbers = 1,
    kUFCategoryCurrencies = 2,
    kUFCategoryIsoCurrencies = 3,
    kUFCategoryDates = 4,
    kUFCategoryTimes = 5,
    kUFCategorySpecial = 6,
};
// Catalogue entry flags read outside the catalogue.
inline constexpr uint32_t kUFEntrySubkind = 0x0F;
inline constexpr uint32_t kUFEntryNoInputMatch = 0x100;
inline constexpr uint32_t kUFEntryDecimalsVary = 0x200;
inline constexpr uint32_t kUFEntryFrequent = 0x10;  // listed among the frequently used

// The catalogue number that word stands for, by the country of the settings; 0 for the
// currency kind while no number-format tool is there. tool may be null.
uint32_t UFFormatNumberFromCode(CENumberFormatTool* tool, uint32_t word);
// The category (1..6) of the entry that word maps to; 0 while no tool knows the entry.
uint32_t CEFormatCategoryOfCode(uint32_t word);
// The classic code of word (for classic file formats) with its bits 0x780 kept, into *out; 1.
int CEClassicFormatByte(uint32_t word, uint32_t* out);

struct UFFormatPair {
    uint32_t mask;  // the bits of a format word to replace
    uint32_t value;  // what they become
};
// Types of UFMapFormatCode.
inline constexpr int kUFMapKeepDecimals = 1;
inline constexpr int kUFMapDecimalsOnly = 2;
inline constexpr int kUFMapFormatAndDecimals = 3;
// The pair with which a range applies catalogue entry index + 1 (with decimals d) to its
// format words. False, and *out unchanged, when the entry is unknown.
bool UFMapFormatCode(CENumberFormatTool* tool, int type, uint32_t index, uint32_t d, UFFormatPair* out);

// Renumber the catalogue number of *word in place for files of earlier versions; newest is set
// for the newest of them. Classic codes are left alone.
void CEFormatNumberForOldFile(uint32_t* word, bool newest);
void CEFormatNumberFromOldFile(uint32_t* word, bool newest);

// Formats value by the classic code word into buffer (at least 512 bytes), NUL-terminated;
// width limits the +/- bar. The length of the text.
uint16_t UFFormatByCode(char* buffer, uint32_t width, const CECellValue* value, uint32_t word);
// The general form of value (at least 512 bytes of buffer); 0, with nothing written, when the
// value needs exponential notation.
uint32_t UFFormatGeneral(char* buffer, const CECellValue* value);

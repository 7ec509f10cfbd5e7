// What the Asian sub-codes of the format code language share: the countries with numerals and
// calendar words, the numeral and date-digit tables (stored in the published code page of each
// country and written in code page 1), the Japanese era table, and the resource words.
#pragma once

#include "udf/udf_internal.h"

#include "cellengine/ceformatdate.h"

#include <cstdint>

enum class UFAsianCountry : uint8_t { kOther, kJapan, kChina, kKorea, kTaiwan };
UFAsianCountry UFAsianCountryOf(int32_t country);  // by the international dialling code
UFAsianCountry UFSettingsAsianCountry();  // of the international settings

// The tables of a country: the date digits 0..10, and the plain and formal numerals 0..18.
enum class UFAsianTable : uint8_t { kDateDigits, kPlain, kFormal };
// Indexes of the numeral tables beyond the digits.
inline constexpr int kUFNumeralTen = 10;  // then hundred and thousand
inline constexpr int kUFNumeralTenThousand = 13;  // then 10^8, 10^12, 10^16
inline constexpr int kUFNumeralZeroSign = 17;  // between non-zero digits
inline constexpr int kUFNumeralPoint = 18;

// Writes entry index of a country's table in code page 1; false when the country has none.
bool UFWriteAsianDigit(UFOut& out, UFAsianCountry country, UFAsianTable table, int index);
// The index of the entry in first..last of a country's table that the text at *cursor (before
// end) begins with, the cursor moved past it; -1 (the cursor left) when none does.
int UFReadAsianDigit(const char** cursor, const char* end, UFAsianCountry country, UFAsianTable table,
                     int first, int last);

// Resource words of the sub-codes (each in the code page of the country that uses it): the
// markers of years before and since the Republic of China calendar (Taiwan), the morning words
// of China, Korea, Taiwan and Japan (each followed by its evening word), and the two words of
// negative numbers (Japan).
inline constexpr uint32_t kUFResBeforeRepublic = 459826;
inline constexpr uint32_t kUFResRepublic = 459827;
inline constexpr uint32_t kUFResChinaMorning = 459828;
inline constexpr uint32_t kUFResKoreaMorning = 459830;
inline constexpr uint32_t kUFResTaiwanMorning = 459832;
inline constexpr uint32_t kUFResJapanMorning = 459842;
inline constexpr uint32_t kUFResNegative = 459845;
inline constexpr int32_t kUFRepublicStart = 1912;
// The morning word of the clock of China, Korea or Taiwan; 0 for other countries.
uint32_t UFAsianClockWords(UFAsianCountry country);
// The country whose date digits a year or day sub-code names: 'I' and 'K' China, 'M' and 'N'
// Korea, 'P' and 'Q' Taiwan.
UFAsianCountry UFDigitsCountryOf(uint8_t subcode);

// A text in a country's code page written in code page 1 into a buffer of room bytes: the
// length, 0 when it does not convert or fit.
uint32_t UFCountryTextToFirst(UFAsianCountry country, const char* text, char* out, uint32_t room);
// A resource word of a country in code page 1 (room bytes): its length, 0 when it is missing.
uint32_t UFAsianWord(uint32_t id, UFAsianCountry country, char* out, uint32_t room);

// Numerals of a digit string ('.' before the fraction) of a country: type 1 with units, 2 with
// units in the formal numerals, 3 digit by digit, 4 digit by digit formal. The bytes written;
// none for an integer part of 17 or more digits or a country without numerals.
uint32_t UFAsianNumerals(UFOut& out, const char* digits, int type, UFAsianCountry country);

// The Japanese eras and their first days; the dates begin in the first era's year 33.
struct UFEra {
    int32_t year, month, day;  // year 1 of the era is the year of its first day
    int32_t firstYearRead, lastYearRead;  // the era years that typed text may give
};
inline constexpr int kUFEraCount = 5;
extern const UFEra kUFEras[kUFEraCount];
// The era of a full year, month and day: the number of start dates on or before it.
int UFEraIndex(int32_t year, int32_t month, int32_t day);

// Readers of date numerals in a country's date digits, the cursor moved past what they read:
// a four-numeral year 1900..9999, a month 1..12, a day 1..31; the value, or -1.
int32_t UFReadAsianYear(const char** cursor, const char* end, UFAsianCountry country);
int32_t UFReadAsianMonth(const char** cursor, const char* end, UFAsianCountry country);
int32_t UFReadAsianDay(const char** cursor, const char* end, UFAsianCountry country);

// The resource id of the name of an era in its first form (one letter) or its second.
uint32_t UFEraNameId(int era, bool secondForm);

// The sub-code at the code cursor (the byte after 0x83) written for the request's value: the
// cursor moved past it; 0, or the negative status of date or time parts that could not be made.
int UFAsianSubcodeFormat(const UFFormatRequest* request, const uint8_t** code, UFOut& out);

// What the sub-codes read from typed text: the date and time parts (the year since 1900), and
// the number after the word of a negative number.
struct UFAsianRead {
    const char* text;  // the cursor, moved past what was read
    const char* end;
    CEDateTimeParts* parts;
    bool dateWalk;  // the date-and-time scanner: no numbers
    bool packed;  // the number may be read as a packed number
    bool hasNumber = false;
    CECellValue number{};
    uint32_t detected = 0;  // the format word the number was typed in
};
// The sub-code at the code cursor (the byte after 0x83) read from the text: the cursor moved past
// it; 0, or the status -9 (a date part), -10 (a clock word) or -11.
int UFAsianSubcodeParse(const uint8_t** code, UFAsianRead* read);

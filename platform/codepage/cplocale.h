// The locale-item service: the text of a published Win32 locale item for a locale id, taken
// from ICU's locale data (UTF-8, the system's character set here); US English (1033) and a
// user locale of "C" or "POSIX" answer from a fixed table, so that they are the same on every
// machine. The user's locale comes from the process's locale variables (LC_ALL, LC_CTYPE,
// LANG), with a setter for tests.
#pragma once

#include <cstddef>
#include <cstdint>

// Locale ids with a meaning of their own.
inline constexpr uint32_t kCPLLocaleUserDefault = 0x0400;
inline constexpr uint32_t kCPLLocaleSystemDefault = 0x0800;
inline constexpr uint32_t kCPLLocaleUsEnglish = 0x0409;

// The locale items the service answers, by their published numbers.
enum : uint32_t {
    kCPLItemCountry = 5,  // the international dialling code
    kCPLItemList = 12,  // the list separator
    kCPLItemMeasure = 13,  // 0 metric, 1 US
    kCPLItemDecimal = 14,
    kCPLItemThousand = 15,
    kCPLItemDigits = 17,  // fractional digits of amounts
    kCPLItemNegCurrency = 28,  // the negative amount's form, 0 to 15
    kCPLItemDate = 29,  // the date separator
    kCPLItemTime = 30,  // the time separator
    kCPLItemDateOrder = 33,  // 0 month, day, year; 1 day, month, year; 2 year, month, day
    kCPLItemTimeFormat = 35,  // 0 the 12-hour clock, 1 the 24-hour one
    kCPLItemCentury = 36,  // 1: four-digit years in short dates
    kCPLItemMorning = 40,
    kCPLItemAfternoon = 41,
    kCPLItemDayName1 = 42,  // Monday; to 48, Sunday
    kCPLItemAbbrevDayName1 = 49,  // to 55
    kCPLItemMonthName1 = 56,  // January; to 67
    kCPLItemAbbrevMonthName1 = 68,  // to 79
};
// The size of the buffer the preferences read items into.
inline constexpr size_t kCPLLocaleItemBytes = 128;

// Writes the item's text, ended by a zero byte, into buffer; the bytes written with the zero,
// or 0 for an unknown item or locale, or a buffer too small (it is then left empty).
size_t CPLGetLocaleItem(uint32_t localeId, uint32_t item, char* buffer, size_t size);

// Test API: the user's locale by name ("de_DE", "ja_JP"); null: the locale variables again.
void CPLSetUserLocale(const char* name);

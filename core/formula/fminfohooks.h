// What the cell engine lends the date and information @functions: the conversions between day
// serials and dates or clock times, date and time text read by the number-format tool, values
// written by a format word, the category of a format word, and the international settings'
// decimal separator (their country comes with the conversion table, fmvalueconv.h). The
// engine registers its table at start-up; until it does, no date converts, no text is a date or
// a time, no value has a text and there are no settings.
#pragma once

#include "core/formula/fmcellvalue.h"

#include <cstdint>

inline constexpr uint32_t kFMInfoTextRoom = 513;  // bytes of every text buffer passed here

// A date: year counted from 1900 (0..8099), month 1..12, day 1..31.
struct FMDateRecord {
    int16_t year, month, day;
};
// A clock time: hour 0..23, minute and second 0..59.
struct FMTimeRecord {
    int16_t hour, minute, second;
};

// Modes of a date or time text.
enum : int { kFMParseDate = 3, kFMParseTime = 4 };

struct FMInfoHooks {
    // The serial of a date into *serial: 0, or 1 for a date that does not exist.
    uint32_t (*dateToSerial)(const FMDateRecord* date, double* serial) = nullptr;
    // The date of the whole serial of x: 1, or 0 outside 1..2958465.
    uint32_t (*serialToDate)(double x, FMDateRecord* date) = nullptr;
    // The clock time of x's fraction of a day, to the nearest second (a negative fraction counts
    // plus one day; 24:00:00 is 0:00:00).
    void (*timeOfDay)(double x, FMTimeRecord* time) = nullptr;
    // Date (kFMParseDate) or time (kFMParseTime) text of length bytes into *out; the bytes it used,
    // 0 for none.
    uint32_t (*parseDateTime)(int mode, const char* text, uint32_t length, CECellValue* out) = nullptr;
    // x written by a format word (a classic code or a catalogue entry) into out; the length, 0 for
    // no text.
    uint32_t (*formatValue)(char* out, double x, uint32_t word) = nullptr;
    // The catalogue category (1 numbers .. 6 special) of the entry a format word stands for; 0
    // when no catalogue knows it.
    uint32_t (*formatCategory)(uint32_t word) = nullptr;
    // The decimal separator of the settings into text (at least 4 bytes, NUL-terminated) and
    // *length; asked of the settings object itself, or of the number-format service.
    void (*settingsDecimal)(char* text, uint32_t* length) = nullptr;
    void (*formatDecimal)(char* text, uint32_t* length) = nullptr;
};
void FMSetInfoHooks(const FMInfoHooks* hooks);  // the table stays the caller's; null: none
const FMInfoHooks* FMGetInfoHooks();  // the registered table, or null

// The entries of the table, or their answers without one: no date converts (1 and 0), the time
// is 0:00:00, no text is used or written, category 0, and the separators are false.
uint32_t FMDateToSerial(const FMDateRecord* date, double* serial);
uint32_t FMSerialToDate(double x, FMDateRecord* date);
void FMTimeOfDay(double x, FMTimeRecord* time);
uint32_t FMParseDateTime(int mode, const char* text, uint32_t length, CECellValue* out);
uint32_t FMFormatValue(char* out, double x, uint32_t word);  // out holds kFMInfoTextRoom bytes
uint32_t FMFormatCategory(uint32_t word);
bool FMSettingsDecimal(char* text, uint32_t* length);
bool FMFormatDecimal(char* text, uint32_t* length);

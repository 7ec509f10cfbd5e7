// Day serial numbers and their calendar and clock parts. Serial 1 is 1 January 1900; 1900
// counts as a leap year, so serial 60 is 29 February 1900; the largest serial is 2958465
// (31 December 9999). A time is the fraction of a day.
#pragma once

#include "core/formula/fmcellvalue.h"

#include <cstdint>

inline constexpr int32_t kCELastSerial = 2958465;

struct CEDateRecord {
    int16_t year;  // since 1900, 0..8099
    int16_t month;  // 1..12
    int16_t day;
};

struct CETimeRecord {
    int16_t hour, minute, second;
};

// The formats' working record; -1 marks a part not given.
struct CEDateTimeParts {
    int32_t year;  // full year from CEValueToDateParts; since 1900 into CEDatePartsToValue
    int32_t month, day;
    int32_t weekday;  // 0 Sunday .. 6 Saturday
    int32_t hour, minute, second;
    int32_t afternoon;  // 1 for hours 12..23
};

// The serial of date into *out: 0, or 1 (and the number 0) for a date that does not exist.
int TKDateToSerial(const CEDateRecord* date, CECellValue* out);
// The date of the whole serial of value: 1, or 0 outside 1..2958465.
int CEValueToDate(const CECellValue* value, CEDateRecord* date);
// The clock time of the value's fraction of a day, to the nearest second (24:00:00 is 0:00:00);
// 1 (zeros for values that are not numbers).
int CEValueToTime(const CECellValue* value, CETimeRecord* time);
// Year (full), month, day and weekday into parts: 0, or -9 outside 1..2958465.
int CEValueToDateParts(const CECellValue* value, CEDateTimeParts* parts);
// Hour, minute, second and the afternoon flag into parts: 0.
int CEValueToTimeParts(const CECellValue* value, CEDateTimeParts* parts);
// The serial of parts (year since 1900; a missing year is the current one, a missing month or
// day 1; a weekday alone gives the first such day of the current year): 0, or -10.
int CEDatePartsToValue(const CEDateTimeParts* parts, CECellValue* out);
// The fraction of a day of hour, minute and second (a missing minute or second is 0): 0, or -10.
int CETimePartsToValue(const CEDateTimeParts* parts, CECellValue* out);

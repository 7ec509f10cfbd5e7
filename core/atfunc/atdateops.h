// The date operations that the date, financial and bond @functions share: valid serials, leap
// years, dates to serials and back through the engine's date conversion, weekdays, month
// lengths and a date part taken from the value stack. Serial 1 is 1 January 1900, 1900 counts
// as a leap year (serial 60 is 29 February 1900), and 2958465 is 31 December 9999.
#pragma once

#include "core/formula/fminfohooks.h"

#include <cstdint>

inline constexpr int32_t kATLastSerial = 2958465;
inline constexpr int32_t kATBadDatePart = -32767;  // a part that every conversion refuses

// True when x lies in 1..2958465, so that its whole part is the serial of a day.
bool AtDateSerialValid(double x);
// 1 in a leap year (counted from 1900, the cell store's rule: 1900 is one), else 0.
uint32_t AtIsLeapYear(int32_t year);
// Pushes the serial of a date; ERR when the date does not exist.
void AtDateRecordToSerial(const FMDateRecord* date);
// Pops the top number into *date; false when its serial lies outside 1..2958465.
bool AtSerialToDateRecord(FMDateRecord* date);
// The weekday number of a serial: 0 Monday .. 6 Sunday, (serial + 5) mod 7.
int32_t AtWeekdayOfSerial(int32_t serial);
// Pops a date part: a number between -32767 and 32767 truncated (nudged) to an integer;
// anything else kATBadDatePart.
int32_t AtDatePartArg();

// The days of a month of a year counted from 1900.
int32_t ATMonthLength(int32_t year, int32_t month);
// The serial of a date, or 0 when it does not exist.
int32_t ATSerialOfDate(int32_t year, int32_t month, int32_t day);
// The serial of a date whose day is lowered until the date exists (the last of a shorter
// month); 0 when the year or month is out of range.
int32_t ATSerialOfDayInMonth(int32_t year, int32_t month, int32_t day);
// The date of a whole serial; false outside 1..2958465.
bool ATDateOfSerial(int32_t serial, FMDateRecord* date);
// The nudged truncation of x, or 0 (no serial) when its magnitude passes the last serial.
int32_t ATWholeSerial(double x);

// The units of the date difference, numbered as its keywords.
enum ATDateUnit : int32_t {
    kATUnitDays = 1,
    kATUnitMonths,
    kATUnitYears,
    kATUnitDaysOfMonth,  // days, months and years ignored
    kATUnitMonthsOfYear,  // months, years ignored
    kATUnitDaysOfYear,  // days, years ignored
};
// The difference from the serial start to the serial end in a unit, negated when end is the
// earlier; false when a serial is outside 1..2958465 or a date the unit needs does not exist.
bool ATDateDifferenceValue(int32_t unit, int32_t start, int32_t end, int32_t* out);
// The days from a to b on the 30/360 basis: by the US month-end rules, and by the European rule.
int32_t ATDays360USValue(const FMDateRecord& a, const FMDateRecord& b);
int32_t ATDays360EuropeanValue(const FMDateRecord& a, const FMDateRecord& b);

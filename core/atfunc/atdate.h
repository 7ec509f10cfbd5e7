// Date and time @functions: serials from parts and from texts, the parts of a serial, the
// clock, weekdays, day counts, date information and working days. Weekdays are numbered
// 0 Monday .. 6 Sunday and years are counted from 1900 (the shared date operations of
// atdateops.h). Each body takes its argument count, the arguments on the value stack, and
// leaves one result.
#pragma once

#include <cstdint>

// Serials from parts and the clock (opcodes 54, 64, 55 and 131).
void AtDateFromParts(int32_t count);  // year (from 1900 below 1900), month, day
void AtTimeFromParts(int32_t count);  // hour, minute, second: a fraction of a day
void AtNowSerial(int32_t count);  // the local date and time
void AtTodaySerial(int32_t count);  // the local date; also exported by ordinal
// The parts of a serial (opcodes 60 to 62, 65 to 67, extended 293).
void AtDayOfSerial(int32_t count);
void AtMonthOfSerial(int32_t count);
void AtYearOfSerial(int32_t count);  // counted from 1900
void AtYearOfSerialOpt(int32_t count);  // date [, 0 from 1900 or 1 the full year]
void AtHourOfSerial(int32_t count);
void AtMinuteOfSerial(int32_t count);
void AtSecondOfSerial(int32_t count);
// Texts (opcodes 77, 78, 145).
void AtDateValueOfText(int32_t count);  // a date text as a serial; other values stay
void AtTimeValueOfText(int32_t count);  // a time text as a fraction of a day
void AtLocalDateText(int32_t count);  // the country's long date text of a serial
// Weekdays and day counts (opcodes 141, 142, 137, 214).
void AtWeekdayOfDate(int32_t count);
void AtDateDifference(int32_t count);  // start, end, unit keyword
void AtDays360European(int32_t count);  // start, end on the 30/360 basis, European rule
void AtDays360US(int32_t count);  // start, end on the 30/360 basis, US month ends
// Date information and working days (extended 240, 285, 254).
void AtDateInfo(int32_t count);  // date, item 1..13
void AtWorkdaysBetween(int32_t count);  // start, end [, holidays [, weekend digits]]
void AtWorkdayOffset(int32_t count);  // start, days [, holidays [, weekend digits]]

// Day serial numbers to and from calendar dates and times of day.
#include "cellengine/ceformatdate.h"
#include "cellengine/ceformat_internal.h"
#include "platform/win32/w32clock.h"

#include <cmath>

namespace {

// Converts day serials to calendar dates and day fractions to clock times, and back. Years are
// held as offsets from 1900, and both directions share the leap-year rule of IsLeap, so Serial and
// CEValueToDate must change together to stay inverses. The functions that fill or read
// CEDateTimeParts wrap this arithmetic and report failure by negative codes. Nothing is kept
// between calls, and the local clock is read only for a missing year.
constexpr int kBefore[12] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};  // a leap year
constexpr int kLengths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeap(int y)
{
    if (y == 0) return true;  // 1900 counts as a leap year
    int year = 1900 + y;
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int y, int month) { return month == 2 && !IsLeap(y) ? 28 : kLengths[month - 1]; }

int YearLength(int y) { return IsLeap(y) ? 366 : 365; }

// The serial of a checked date.
int32_t Serial(int y, int month, int day)
{
    // Counts the days before 1 January of year y. The quotients add a leap day for every fourth
    // year, drop the centuries and restore those divisible by 400; the final 1 is the extra day of
    // 1900. 1 March 1901 gives 366 + 60 - 1 + 1 = 426.
    int32_t s = y == 0 ? 0 : y * 365 + (y + 299) / 400 + (y - 1) / 4 - (y - 1) / 100 + 1;
    s += kBefore[month - 1] - (month > 2 && !IsLeap(y) ? 1 : 0);
    return s + day;
}

bool ValidDate(int y, int month, int day)
{
    // The month is tested before MonthLength uses it as an index.
    return y >= 0 && y <= 8099 && month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(y, month);
}

void SetNumber(CECellValue* out, double x)
{
    *out = CECellValue{};
    out->kind = kCEValueNumber;
    out->payload.number = x;
}

// The whole serial of a value, or 0 when it is none of 1..2958465.
int32_t WholeSerial(const CECellValue* value)
{
    double x = 0;
    if (!CENumberOfValue(value, &x)) return 0;
    double s = std::trunc(x);
    // The range is compared as a double before the cast, so a huge number or a NaN gives 0 instead
    // of an overflowing conversion.
    return s >= 1 && s <= kCELastSerial ? int32_t(s) : 0;
}

// Seconds into the day of the value's fraction, rounded; 86400 possible.
int32_t DaySeconds(const CECellValue* value)
{
    double x = 0;
    if (!CENumberOfValue(value, &x)) return 0;
    double fraction = x - std::trunc(x);
    // A negative value still gives a time within the day: -0.25 becomes 0.75, which is 64800
    // seconds or 18:00.
    if (fraction < 0) fraction += 1;
    return int32_t(std::nearbyint(fraction * 86400));
}

}  // namespace

int TKDateToSerial(const CEDateRecord* date, CECellValue* out)
{
    if (!ValidDate(date->year, date->month, date->day)) {
        SetNumber(out, 0);
        return 1;
    }
    SetNumber(out, Serial(date->year, date->month, date->day));
    return 0;
}

int CEValueToDate(const CECellValue* value, CEDateRecord* date)
{
    int32_t s = WholeSerial(value);
    if (!s) return 0;
    int y = 0, dayOfYear = s;
    if (s >= 367) {
        y = (s - 366) / 365;
        // The split into 365-day years ignores leap days, so they are taken off here; the loop
        // then borrows from the year before if the day falls below 1. Serial 1461 gives y = 3 and
        // day 0, which becomes day 365 of year 3, 31 December 1903.
        dayOfYear = (s - 366) % 365 + y / 100 - y / 4 - (y + 300) / 400;
        while (dayOfYear < 1) {
            dayOfYear += YearLength(y);
            --y;
        }
        ++y;
    }
    int month = 1;
    while (dayOfYear > MonthLength(y, month)) dayOfYear -= MonthLength(y, month++);
    *date = {int16_t(y), int16_t(month), int16_t(dayOfYear)};
    return 1;
}

int CEValueToTime(const CECellValue* value, CETimeRecord* time)
{
    int32_t seconds = DaySeconds(value);
    int hour = seconds / 3600;
    *time = {int16_t(hour == 24 ? 0 : hour), int16_t(seconds / 60 % 60), int16_t(seconds % 60)};
    return 1;
}

int CEValueToDateParts(const CECellValue* value, CEDateTimeParts* parts)
{
    CEDateRecord date;
    if (!CEValueToDate(value, &date)) return -9;
    int32_t s = WholeSerial(value);
    parts->year = 1900 + date.year;
    parts->month = date.month;
    parts->day = date.day;
    // Serial 1 counts as a Sunday, which makes weekdays agree with the real calendar from serial
    // 61 on.
    parts->weekday = (s - 1) % 7;
    return 0;
}

int CEValueToTimeParts(const CECellValue* value, CEDateTimeParts* parts)
{
    CETimeRecord time;
    CEValueToTime(value, &time);
    parts->hour = time.hour;
    parts->minute = time.minute;
    parts->second = time.second;
    parts->afternoon = time.hour >= 12 ? 1 : 0;
    return 0;
}

int CEDatePartsToValue(const CEDateTimeParts* parts, CECellValue* out)
{
    bool noDate = parts->year < 0 && parts->month < 0 && parts->day < 0;
    if (noDate && parts->weekday < 0) return -10;
    int y = parts->year;
    if (y < 0) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        y = now.wYear - 1900;
    }
    int month = parts->month < 0 ? 1 : parts->month;
    int day = parts->day < 0 ? 1 : parts->day;
    if (!ValidDate(y, month, day)) return -10;
    int32_t s = Serial(y, month, day);
    if (noDate) {
        if (parts->weekday > 6) return -10;
        // Here s is 1 January, and it moves forward by 0 to 6 days. If that day is a Monday (1),
        // asking for Sunday (0) adds (0 - 1 + 7) % 7 = 6.
        s += ((parts->weekday - (s - 1) % 7) + 7) % 7;
    }
    SetNumber(out, s);
    return 0;
}

int CETimePartsToValue(const CEDateTimeParts* parts, CECellValue* out)
{
    int minute = parts->minute < 0 ? 0 : parts->minute;
    int second = parts->second < 0 ? 0 : parts->second;
    // A missing hour is refused, unlike a missing minute or second.
    if (parts->hour < 0 || parts->hour > 23 || minute > 59 || second > 59) return -10;
    SetNumber(out, (parts->hour * 3600 + minute * 60 + second) / 86400.0);
    return 0;
}

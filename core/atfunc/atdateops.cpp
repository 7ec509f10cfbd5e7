// The date operations shared by the date, financial and bond @functions.
#include "core/atfunc/atdateops.h"

#include "core/formula/fmnumeric.h"
#include "core/formula/fmstack.h"
#include "core/string/cmstring.h"

#include <cmath>

// Converts between serials and dates, partly on the value stack and partly on plain integers. Both
// ways go through the engine, where FMDateToSerial returns true on failure but FMSerialToDate true
// on success. The integer helpers can use 0 for no date because serials start at 1.
bool AtDateSerialValid(double x) { return x >= 1 && x < kATLastSerial + 1.0; }

uint32_t AtIsLeapYear(int32_t year) { return year >= 0 && CMIsLeapYear(uint32_t(year)) ? 1 : 0; }

void AtDateRecordToSerial(const FMDateRecord* date)
{
    double serial = 0;
    if (FMDateToSerial(date, &serial))
        FMNStackPushErr();
    else
        NStackPushReal(serial);
}

bool AtSerialToDateRecord(FMDateRecord* date)
{
    double x = 0;
    FMNStackPopDouble(&x);
    return std::isfinite(x) && FMSerialToDate(x, date);
}

int32_t AtWeekdayOfSerial(int32_t serial) { return (serial + 5) % 7; }

int32_t AtDatePartArg()
{
    double x = 0;
    FMNStackPopDouble(&x);
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(x >= -32767 && x <= 32767)) return kATBadDatePart;
    return int32_t(FMTruncNudgedValue(x));
}

int32_t ATMonthLength(int32_t year, int32_t month)
{
    static constexpr int8_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kLengths[month - 1] + (month == 2 ? int32_t(AtIsLeapYear(year)) : 0);
}

int32_t ATSerialOfDate(int32_t year, int32_t month, int32_t day)
{
    // The record holds 16-bit fields; unchecked, a year of 65537 would wrap to 1 and pass as a
    // real date.
    if (year < -32768 || year > 32767 || month < -32768 || month > 32767 || day < -32768 || day > 32767)
        return 0;
    FMDateRecord date{int16_t(year), int16_t(month), int16_t(day)};
    double serial = 0;
    return FMDateToSerial(&date, &serial) ? 0 : int32_t(serial);
}

int32_t ATSerialOfDayInMonth(int32_t year, int32_t month, int32_t day)
{
    int32_t length = ATMonthLength(year, month);
    // Only lowers the day: 31 in February of year 1 becomes 28, while a day below 1 goes on
    // unchanged.
    return ATSerialOfDate(year, month, day > length ? length : day);
}

bool ATDateOfSerial(int32_t serial, FMDateRecord* date)
{
    return serial >= 1 && serial <= kATLastSerial && FMSerialToDate(serial, date);
}

int32_t ATWholeSerial(double x)
{
    double whole = FMTruncNudgedValue(x);
    // Negative values within the limit are returned as they are, so a nonzero result need not be a
    // valid serial.
    return whole >= -kATLastSerial && whole <= kATLastSerial ? int32_t(whole) : 0;
}

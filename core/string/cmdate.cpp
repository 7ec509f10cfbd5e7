// The local date and time as core date and time words, and leap years.
#include "core/string/cmstring.h"

#include "platform/win32/w32clock.h"

CMDateWords CMLocalDateTime(CMTimeWords* time, CMDateWords* date)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    *time = {now.wHour, now.wMinute, now.wSecond};
    *date = {uint16_t(now.wYear - 1900), now.wMonth, now.wDay};
    return *date;
}

uint32_t CMIsLeapYear(uint32_t year)
{
    if (year == 0) return 1;
    uint32_t y = year + 1900;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 1 : 0;
}

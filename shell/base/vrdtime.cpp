// Clock times as fractions of a day, and the local time of day and date.
#include "shell/base/vrdtime.h"

#include "platform/win32/w32clock.h"

uint32_t VRDTimeToDayFraction(const VRDTimeRecord* time, double* out)
{
    // Checking before the division keeps the result below one day: 23:59:59 gives 86399 / 86400,
    // and 06:00:00 gives 21600 / 86400 = 0.25. A second of 60 is refused.
    if (time->hour < 0 || time->hour > 23 || time->minute < 0 || time->minute > 59 || time->second < 0 ||
        time->second > 59)
        return 1;
    *out = (time->hour * 3600 + time->minute * 60 + time->second) / 86400.0;
    return 0;
}

VRDTimeRecord* VRDGetLocalTime(VRDTimeRecord* time)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    time->hour = int16_t(now.wHour);
    time->minute = int16_t(now.wMinute);
    time->second = int16_t(now.wSecond);
    return time;
}

VRDDateRecord* VRDGetLocalDate(VRDDateRecord* date)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The system gives the full year, so 2024 becomes 124.
    date->year = int16_t(now.wYear - 1900);
    date->month = int16_t(now.wMonth);
    date->day = int16_t(now.wDay);
    return date;
}

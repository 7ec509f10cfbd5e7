// Clock times as fractions of a day.
#include "shell/vrdtime.h"

uint32_t VRDTimeToDayFraction(const VRDTimeRecord* time, double* out)
{
    if (time->hour < 0 || time->hour > 23 || time->minute < 0 || time->minute > 59 || time->second < 0 ||
        time->second > 59)
        return 1;
    *out = (time->hour * 3600 + time->minute * 60 + time->second) / 86400.0;
    return 0;
}

// Clock times as fractions of a day, and the local time of day and date.
#pragma once

#include <cstdint>

struct VRDTimeRecord {
    int16_t hour, minute, second;
};
struct VRDDateRecord {
    int16_t year;  // since 1900
    int16_t month;  // 1 to 12
    int16_t day;
};

// (hour x 3600 + minute x 60 + second) / 86400 into *out: 0; 1, with *out untouched, for an hour
// outside 0..23 or a minute or second outside 0..59.
uint32_t VRDTimeToDayFraction(const VRDTimeRecord* time, double* out);
// The platform's local time of day into time; answers time.
VRDTimeRecord* VRDGetLocalTime(VRDTimeRecord* time);
// The platform's local date into date; answers date.
VRDDateRecord* VRDGetLocalDate(VRDDateRecord* date);

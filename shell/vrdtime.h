// Clock times as fractions of a day, and the local time of day.
#pragma once

#include <cstdint>

struct VRDTimeRecord {
    int16_t hour, minute, second;
};

// (hour x 3600 + minute x 60 + second) / 86400 into *out: 0; 1, with *out untouched, for an hour
// outside 0..23 or a minute or second outside 0..59.
uint32_t VRDTimeToDayFraction(const VRDTimeRecord* time, double* out);
// The platform's local time of day into time; answers time.
VRDTimeRecord* VRDGetLocalTime(VRDTimeRecord* time);

// Date serials of the language: days since 30 December 1899, the time as the fraction (for
// serials below zero the fraction still counts forward from midnight).
#pragma once

#include <cstdint>
#include <string_view>

#include "script/engine/lang/selang.h"

struct SEDateParts {
    int32_t year = 1899, month = 12, day = 30;
    int32_t hour = 0, minute = 0, second = 0;
    int32_t weekday = 7;  // 1 Sunday .. 7 Saturday
};

// Months and days outside their ranges roll over, as DateSerial does. False past years 100..9999.
bool SEDateSerial(int32_t year, int32_t month, int32_t day, double* out);
double SETimeSerial(int32_t hour, int32_t minute, int32_t second);  // may leave 0..1
bool SESplitDate(double serial, SEDateParts* out);  // false outside years 100..9999
// "y-m-d", "m/d/y", "#...#" contents, with an optional "h:n[:s] [AM|PM]"; two-digit years by
// the window (year, pivot). False when it is no date.
bool SEParseDate(std::u16string_view text, uint32_t windowYear, uint32_t pivot, double* out);
int32_t SEWindowYear(int32_t twoDigits, uint32_t windowYear, uint32_t pivot);
// The host's window; without a host, the century of 2000 up to its year 29.
void SEYearWindowOf(SEHost* host, uint32_t* windowYear, uint32_t* pivot);
double SENowSerial();  // the platform's local time

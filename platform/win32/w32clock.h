// The tick count and local time of the Win32 layer, with a test clock.
// The tick count is the system-wide monotonic clock in milliseconds as an unsigned
// 32-bit value: it wraps after 49.7 days, so callers compare differences unsigned.
#pragma once

#include "platform/win32/w32types.h"

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;  // 1..12
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// Milliseconds of the monotonic clock (or of the test clock), wrapping at 2^32.
DWORD GetTickCount();
// The local date and time (or the test clock's).
void GetLocalTime(SYSTEMTIME* time);
// Splits a file time into its date and time; FALSE for a null record or a time past 30827.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

// Test API. The test clock stands still until stepped; waiting threads look at their
// timers again on every step. Local time runs with it from the given start.
void W32ClockSetTest(DWORD tick, const SYSTEMTIME* localStart = nullptr);
void W32ClockStep(DWORD milliseconds);  // wraps like the real tick count
void W32ClockUseSystem();  // back to the real clocks
bool W32ClockIsTest();

// The tick count, file times and the test clock.
#include "platform/win32/w32shim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Show(const SYSTEMTIME& t)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u.%03u w%u", t.wYear, t.wMonth, t.wDay,
                  t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
    return buf;
}

TEST(W32Clock, FileTimesSplitIntoDates)
{
    // Units are steps of 100 ns since 1601. In the third case 59 days after 1 January 1999 is 1
    // March, and the 12345678 units left over are 1.2345678 s, shown cut to 01.234.
    struct Case {
        unsigned long long units;
        const char* want;
    } cases[] = {
        {0, "1601-01-01 00:00:00.000 w1"},
        {116444736000000000ull, "1970-01-01 00:00:00.000 w4"},
        {125596224000000000ull + 864000000000ull * 59 + 12345678, "1999-03-01 00:00:01.234 w1"},
        {125911584000000000ull + 864000000000ull * 59, "2000-02-29 00:00:00.000 w2"},  // a leap year
    };
    for (const Case& c : cases) {
        FILETIME ft{static_cast<DWORD>(c.units), static_cast<DWORD>(c.units >> 32)};
        SYSTEMTIME st{};
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
        EXPECT_EQ(Show(st), c.want);
    }
    // With the top bit set the 64-bit value is past what the call converts, so it answers FALSE.
    FILETIME tooLate{0, 0x80000000u};
    SYSTEMTIME st{};
    EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &st));
    EXPECT_FALSE(FileTimeToSystemTime(nullptr, &st));
}

TEST(W32Clock, TheTestClockStepsTickAndLocalTimeTogether)
{
    // SYSTEMTIME puts the weekday before the day: Tuesday (2), then the 2nd.
    SYSTEMTIME start{1999, 3, 2, 2, 23, 59, 59, 900};
    W32ClockSetTest(0xFFFFFF00u, &start);
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    // 0xFFFFFF00 + 0x200 wraps to 0x100, and 512 ms after 23:59:59.900 is 00:00:00.412.
    W32ClockStep(0x200);  // across the wrap and past midnight
    EXPECT_EQ(GetTickCount(), 0x100u);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(Show(now), "1999-03-03 00:00:00.412 w3");
    W32ClockUseSystem();
    DWORD a = GetTickCount();
    DWORD b = GetTickCount();
    // Unsigned subtraction gives the right distance even when the tick wraps between the two
    // reads.
    EXPECT_LE(b - a, 1000u);  // the real clock goes forward
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2020);
}

}  // namespace

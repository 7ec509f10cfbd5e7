// Day serials: 1900 as a leap year, the range 1..2958465, clock times and the formats' parts.
#include "platform/win32/w32clock.h"
#include "testsupport/engine/format_fixture.h"

#include <cmath>

namespace {

using FormatDatesTest = FormatTest;

// Day serials are turned into dates, clock times and separate parts, and back again. A
// CEDateRecord counts its years from 1900, so 100 is the year 2000, and CEDatePartsToValue takes
// years the same way, while CEValueToDateParts gives the full year. The date side uses the whole
// part of a value and refuses serials outside the range; the time side uses the fraction. Success
// is 1 from CEValueToDate but 0 from TKDateToSerial and the functions for parts.
TEST_F(FormatDatesTest, SerialsAndDates)
{
    struct Case {
        double serial;
        int16_t year, month, day;
    };
    // Serial 60 is 29 February 1900, a day the real calendar lacks, so 1 March is 61 and the year
    // has 366 days: 1901 begins at 367.
    const Case cases[] = {
        {1, 0, 1, 1},       {31, 0, 1, 31},      {59, 0, 2, 28},     {60, 0, 2, 29},
        {61, 0, 3, 1},      {366, 0, 12, 31},    {367, 1, 1, 1},     {1462, 4, 1, 1},
        {36526, 100, 1, 1}, {36585, 100, 2, 29}, {73110, 200, 3, 1}, {2958465, 8099, 12, 31},
        {60.99, 0, 2, 29},
    };
    for (const Case& c : cases) {
        CECellValue v = Number(c.serial);
        CEDateRecord d{};
        ASSERT_EQ(CEValueToDate(&v, &d), 1) << c.serial;
        EXPECT_EQ(d.year, c.year) << c.serial;
        EXPECT_EQ(d.month, c.month) << c.serial;
        EXPECT_EQ(d.day, c.day) << c.serial;
        CEDateRecord whole{c.year, c.month, c.day};
        CECellValue back{};
        EXPECT_EQ(TKDateToSerial(&whole, &back), 0);
        // The way back gives whole days, so 60.99 returns as 60.
        EXPECT_EQ(back.payload.number, std::trunc(c.serial));
    }
    // 0.5 has the whole part 0, just below the range, and 2958466 is one above it; 1e300 would not
    // even fit an integer.
    for (double serial : {0.0, 0.5, -1.0, 2958466.0, 1e300}) {
        CECellValue v = Number(serial);
        CEDateRecord d{};
        EXPECT_EQ(CEValueToDate(&v, &d), 0) << serial;
        CEDateTimeParts parts{};
        EXPECT_EQ(CEValueToDateParts(&v, &parts), -9) << serial;
    }
    CECellValue err{};
    err.kind = kCEValueErr;
    CEDateRecord d{};
    EXPECT_EQ(CEValueToDate(&err, &d), 0);
}

TEST_F(FormatDatesTest, DatesThatDoNotExist)
{
    // Year 200 is 2100, which has no 29 February, although year 0 does; 8100 is the year 10000,
    // one past the last.
    const CEDateRecord invalid[] = {
        {1, 2, 29}, {200, 2, 29}, {8100, 1, 1}, {-1, 12, 31}, {5, 0, 1}, {5, 13, 1}, {5, 4, 31}, {5, 1, 0},
    };
    for (const CEDateRecord& date : invalid) {
        // The 7 shows that a refused date still writes its output: the value must come back as the
        // number 0.
        CECellValue v = Number(7);
        EXPECT_EQ(TKDateToSerial(&date, &v), 1) << date.year << "-" << date.month << "-" << date.day;
        EXPECT_EQ(v.kind, kCEValueNumber);
        EXPECT_EQ(v.payload.number, 0);
    }
}

TEST_F(FormatDatesTest, EveryMonthRoundTrips)
{
    // The first and last day of every month of every year, and no gap between months.
    int32_t previous = 0;
    for (int16_t y = 0; y <= 8099; ++y) {
        for (int16_t m = 1; m <= 12; ++m) {
            // Day 28 exists in every month, so the loop needs no table of month lengths.
            for (int16_t day : {int16_t(1), int16_t(28)}) {
                CEDateRecord date{y, m, day};
                CECellValue v{};
                ASSERT_EQ(TKDateToSerial(&date, &v), 0);
                if (day == 1) {
                    ASSERT_GT(int32_t(v.payload.number), previous);
                    // From the 28th to the next first is 1 day after a 28-day February and 4 days
                    // after a month of 31, so a larger step would be a gap.
                    ASSERT_LE(int32_t(v.payload.number), previous + 4) << y << "-" << m;
                }
                CEDateRecord back{};
                ASSERT_EQ(CEValueToDate(&v, &back), 1);
                ASSERT_TRUE(back.year == y && back.month == m && back.day == day)
                    << y << "-" << m << "-" << day;
                if (day == 28) previous = int32_t(v.payload.number);
            }
        }
    }
    // The loop ends on 28 December 9999, serial 2958462, and three days more give the last serial.
    EXPECT_EQ(previous + 3, kCELastSerial);
}

TEST_F(FormatDatesTest, ClockTimes)
{
    struct Case {
        double value;
        int16_t hour, minute, second;
    };
    // A negative value counts up from the whole number below it, so -0.25 is 18:00. 0.99999999 of
    // a day is 86399.999 seconds, which rounds to a full day and wraps to 0:00:00; 0.49999 is
    // 43199.136 seconds and stays at 11:59:59.
    const Case cases[] = {
        {0, 0, 0, 0},      {0.5, 12, 0, 0},     {0.75, 18, 0, 0},       {0.99999999, 0, 0, 0},
        {-0.25, 18, 0, 0}, {36526.5, 12, 0, 0}, {1.0 / 86400, 0, 0, 1}, {0.49999, 11, 59, 59},
    };
    for (const Case& c : cases) {
        CECellValue v = Number(c.value);
        CETimeRecord t{};
        EXPECT_EQ(CEValueToTime(&v, &t), 1);
        EXPECT_TRUE(t.hour == c.hour && t.minute == c.minute && t.second == c.second)
            << c.value << " gives " << t.hour << ":" << t.minute << ":" << t.second;
    }
    CECellValue na{};
    na.kind = kCEValueNA;
    CETimeRecord t{1, 1, 1};
    CEValueToTime(&na, &t);
    EXPECT_TRUE(t.hour == 0 && t.minute == 0 && t.second == 0);
}

TEST_F(FormatDatesTest, PartsOfValues)
{
    CEDateTimeParts parts{};
    CECellValue v = Number(61.75);
    ASSERT_EQ(CEValueToDateParts(&v, &parts), 0);
    EXPECT_EQ(parts.year, 1900);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 1);
    // The weekday is the remainder of serial - 1 by 7: 60 leaves 4.
    EXPECT_EQ(parts.weekday, 4);  // a Thursday; serial 1 is a Sunday
    ASSERT_EQ(CEValueToTimeParts(&v, &parts), 0);
    EXPECT_EQ(parts.hour, 18);
    EXPECT_EQ(parts.afternoon, 1);
    v = Number(1.25);
    CEValueToDateParts(&v, &parts);
    CEValueToTimeParts(&v, &parts);
    EXPECT_EQ(parts.weekday, 0);
    EXPECT_EQ(parts.afternoon, 0);
}

TEST_F(FormatDatesTest, ValuesOfParts)
{
    SYSTEMTIME start{2026, 5, 0, 17, 9, 0, 0, 0};
    // The clock is fixed at 17 May 2026, since parts without a year take the current one.
    W32ClockSetTest(0, &start);
    struct Case {
        CEDateTimeParts parts;
        int status;
        double value;
    };
    // A part of -1 is missing. A missing month or day counts as 1, so year 126 alone gives 1
    // January 2026; a weekday alone gives its first day in the current year. With no parts at all
    // there is no date.
    const Case cases[] = {
        {{0, 2, 29, -1, -1, -1, -1, -1}, 0, 60},
        {{126, -1, -1, -1, -1, -1, -1, -1}, 0, 46023},  // 1 January 2026
        {{-1, 3, -1, -1, -1, -1, -1, -1}, 0, 46082},  // 1 March of the current year
        {{-1, -1, -1, 0, -1, -1, -1, -1}, 0, 46026},  // the first Sunday of 2026
        {{-1, -1, -1, 4, -1, -1, -1, -1}, 0, 46023},  // 1 January 2026 is a Thursday
        {{-1, -1, -1, -1, -1, -1, -1, -1}, -10, 0},
        {{1, 2, 29, -1, -1, -1, -1, -1}, -10, 0},
        {{8100, 1, 1, -1, -1, -1, -1, -1}, -10, 0},
    };
    for (const Case& c : cases) {
        CECellValue v = Number(-1);
        EXPECT_EQ(CEDatePartsToValue(&c.parts, &v), c.status) << c.value;
        if (c.status == 0) {
            EXPECT_EQ(v.payload.number, c.value);
        }
    }
    // The checks above are EXPECTs, so a failed case still reaches this line and the fixed clock
    // doesn't stay in force for later tests.
    W32ClockUseSystem();

    struct TimeCase {
        int32_t hour, minute, second;
        int status;
        double value;
    };
    // A missing second counts as 0, so 18:30 is 18.5 / 24, but a missing hour is refused.
    const TimeCase times[] = {
        {12, 0, 0, 0, 0.5},
        {18, 30, -1, 0, 0.7708333333333334},
        {23, 59, 59, 0, 86399.0 / 86400},
        {24, 0, 0, -10, 0},
        {-1, 0, 0, -10, 0},
        {1, 60, 0, -10, 0},
        {1, 0, 60, -10, 0},
    };
    for (const TimeCase& c : times) {
        CEDateTimeParts parts{-1, -1, -1, -1, c.hour, c.minute, c.second, -1};
        CECellValue v = Number(-1);
        EXPECT_EQ(CETimePartsToValue(&parts, &v), c.status) << c.hour << ":" << c.minute;
        if (c.status == 0) {
            EXPECT_DOUBLE_EQ(v.payload.number, c.value);
        }
    }
}

}  // namespace

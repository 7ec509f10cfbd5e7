// Date and time @functions: the case table over the cells of the working-day cases, with the
// engine's dates and a stand-in of the format catalogue for date and time texts; the clock; the
// long date texts of the countries; and the holiday lists' memory on every path.
#include "cellengine/tests/engine_func_fixture.h"
#include "platform/win32/w32clock.h"
#include "testsupport/engine/format_fixture.h"

#include <cstring>

namespace {

// Cells of the working-day cases: K1..K3 Monday 20 and Tuesday 21 March 1995 and Monday again;
// M1..M2 Monday and a label; N1..N2 Monday and NA; O1..O2 NA and ERR; Q1 0.
class DateTest : public EngineFuncTest {
protected:
    void SetUp() override
    {
        EngineFuncTest::SetUp();
        CESetNumberFormatTool(&catalogue_);
        struct {
            uint32_t column, row;
            double number;
        } numbers[] = {{10, 0, 34778}, {10, 1, 34779}, {10, 2, 34778},
                       {12, 0, 34778}, {13, 0, 34778}, {16, 0, 0}};
        for (const auto& c : numbers) ASSERT_EQ(CMPutNumber(CMAddrMake(c.column, c.row, 0), &c.number), 0u);
        ASSERT_EQ(CMPutLabel(CMAddrMake(12, 1, 0), "x", '\''), 0u);
        ASSERT_EQ(CMPutError(CMAddrMake(13, 1, 0), kCMValueNA), 0u);
        ASSERT_EQ(CMPutError(CMAddrMake(14, 0, 0), kCMValueNA), 0u);
        ASSERT_EQ(CMPutError(CMAddrMake(14, 1, 0), kCMValueErr), 0u);
    }
    void TearDown() override
    {
        W32ClockUseSystem();
        EngineFuncTest::TearDown();
    }

    StandInCatalogue catalogue_;
};

TEST_F(DateTest, DateCases) { RunCases("date_cases.txt"); }

TEST_F(DateTest, ClockGivesTodayAndNow)
{
    SYSTEMTIME local{1995, 3, 3, 15, 18, 0, 0, 0};
    W32ClockSetTest(1000, &local);
    EXPECT_EQ(Eval("@TODAY"), "34773");
    EXPECT_EQ(Eval("@NOW"), "34773.75");
    EXPECT_EQ(Eval("@DAY(@TODAY)+@HOUR(@NOW)"), "33");
    // The last second of the day, and the last day of the serials.
    local = {9999, 12, 5, 31, 23, 59, 59, 0};
    W32ClockSetTest(1000, &local);
    EXPECT_EQ(Eval("@TODAY"), "2958465");
    EXPECT_EQ(Eval("@SECOND(@NOW)+@MINUTE(@NOW)"), "118");
}

// Without a catalogue no text is a date or a time, and no serial has a long date text.
TEST_F(DateTest, WithoutCatalogueNoDateText)
{
    CESetNumberFormatTool(nullptr);
    EXPECT_EQ(Eval("@DATEVALUE(\"3/15/1995\")"), "ERR");
    EXPECT_EQ(Eval("@TIMEVALUE(\"12:00\")"), "ERR");
    EXPECT_EQ(Eval("@LOCALDATETEXT(34773)"), "ERR");
    EXPECT_EQ(Eval("@DATEVALUE(7)"), "7");
}

// Without the engine no date converts.
TEST_F(DateTest, WithoutEngineNoDate)
{
    FMSetInfoHooks(nullptr);
    EXPECT_EQ(Eval("@DATE(1995;3;15)"), "ERR");
    EXPECT_EQ(Eval("@DAY(34773)"), "ERR");
    EXPECT_EQ(Eval("@WEEKDAY(34773)"), "2");
    FMSetInfoHooks(CEInfoHooks());
}

// A catalogue whose Korean, Chinese and Taiwanese long date (entry 0x82) writes a two-digit
// era year, byte 0xB3 third, and whose Japanese one (0x85) a text of its own.
class EraCatalogue : public StandInCatalogue {
public:
    int FormatValue(UFFormatRequest* r) override
    {
        const char* text = r->number == 0x82 ? "95\xB3 3\xBF\xF9" : r->number == 0x85 ? "H7.3.15" : nullptr;
        if (!text) return StandInCatalogue::FormatValue(r);
        size_t n = std::strlen(text);
        std::memcpy(r->buffer, text, n + 1);
        r->length = uint32_t(n);
        return int(n);
    }
};

TEST_F(DateTest, LocalDateTextByCountry)
{
    EraCatalogue era;
    CESetNumberFormatTool(&era);
    struct {
        int32_t country;
        const char* text;
    } cases[] = {
        {1, "\"3/15/1995\""},
        {81, "\"H7.3.15\""},
        {82, "\"1995\xB3 3\xBF\xF9\""},
        {86, "\"1995\xB3 3\xBF\xF9\""},
        {886, "\"1995\xB3 3\xBF\xF9\""},
        {49, "\"3/15/1995\""},
    };
    for (const auto& c : cases) {
        intl_.country = c.country;
        EXPECT_EQ(Eval("@LOCALDATETEXT(34773)"), c.text) << c.country;
        EXPECT_EQ(Eval("@LOCALDATETEXT(0)"), c.country == 1 || c.country == 49 ? "ERR" : c.text) << c.country;
    }
    intl_.country = 1;
}

// The holiday list is the only temporary; without memory for it the result is ERR, and the pool
// is back at its start after every call.
TEST_F(DateTest, HolidayListsReturnToThePool)
{
    struct {
        const char* formula;
        bool needsMemory;
    } cases[] = {
        {"@WORKDAYSBETWEEN(34775;34779;K1..K3)", true},  {"@WORKDAYOFFSET(34775;1;K1..K3)", true},
        {"@WORKDAYSBETWEEN(34775;34778;34778)", true},   {"@WORKDAYSBETWEEN(34775;34778;M1..M2)", true},
        {"@WORKDAYSBETWEEN(34775;34778;N1..N2)", true},  {"@WORKDAYOFFSET(34775;1;O1..O2;\"56\")", true},
        {"@WORKDAYOFFSET(34775;1;\"x\")", false},        {"@WORKDAYOFFSET(34775;1;A2..A3)", false},
        {"@WORKDAYOFFSET(34775;1;K1..K3;\"9\")", false},
    };
    SpendKernelReserve();
    for (const auto& c : cases) ExpectPoolReturns(c.formula, c.needsMemory ? "ERR" : nullptr);
}

}  // namespace

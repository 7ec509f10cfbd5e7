// Locale items: the fixed US English table, items of other locales from ICU, refusals.
#include "platform/codepage/cplibrary.h"
#include "platform/codepage/cplocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Item(uint32_t localeId, uint32_t item)
{
    char buffer[kCPLLocaleItemBytes];
    return CPLGetLocaleItem(localeId, item, buffer, sizeof buffer) ? buffer : "<none>";
}

class LocaleItems : public ::testing::Test {
protected:
    // gtest runs this after a failed assertion too, so a German or Japanese setting does not reach
    // the next test.
    void TearDown() override { CPLSetUserLocale(nullptr); }
};

TEST_F(LocaleItems, UsEnglishAndTheCLocaleFromTheFixedTable)
{
    struct Case {
        uint32_t item;
        const char* text;
    };
    // Day names count from Monday and month names from January, so an offset of 6 is Sunday, 2 is
    // Wednesday and 11 is December.
    const Case cases[] = {
        {kCPLItemCountry, "1"},
        {kCPLItemList, ","},
        {kCPLItemMeasure, "1"},
        {kCPLItemDecimal, "."},
        {kCPLItemThousand, ","},
        {kCPLItemDigits, "2"},
        {kCPLItemNegCurrency, "0"},
        {kCPLItemDate, "/"},
        {kCPLItemTime, ":"},
        {kCPLItemDateOrder, "0"},
        {kCPLItemTimeFormat, "0"},
        {kCPLItemCentury, "0"},
        {kCPLItemMorning, "AM"},
        {kCPLItemAfternoon, "PM"},
        {kCPLItemDayName1, "Monday"},
        {kCPLItemDayName1 + 6, "Sunday"},
        {kCPLItemAbbrevDayName1 + 2, "Wed"},
        {kCPLItemMonthName1 + 11, "December"},
        {kCPLItemAbbrevMonthName1, "Jan"},
    };
    // With "C" as the user's locale the user default must give the same texts as US English, so
    // each row is checked under both ids.
    CPLSetUserLocale("C");
    for (const Case& c : cases) {
        EXPECT_EQ(Item(kCPLLocaleUsEnglish, c.item), c.text) << c.item;
        EXPECT_EQ(Item(kCPLLocaleUserDefault, c.item), c.text) << c.item;
    }
}

TEST_F(LocaleItems, OtherLocalesFromTheLocaleData)
{
    CPLSetUserLocale("de_DE");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemDecimal), ",");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemThousand), ".");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemList), ";");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemCountry), "49");
    // Metric is "0"; US English gives "1".
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemMeasure), "0");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemDate), ".");
    // "0" puts the month first, "1" the day and "2" the year, as the US, German and Japanese
    // checks show.
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemDateOrder), "1");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemTimeFormat), "1");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemNegCurrency), "8");  // -1,00 €
    // Item text is UTF-8: the a umlaut takes the two bytes C3 A4.
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemMonthName1 + 2), "M\xC3\xA4rz");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemDayName1), "Montag");
    // US English stays the fixed table whatever the user's locale.
    EXPECT_EQ(Item(kCPLLocaleUsEnglish, kCPLItemDecimal), ".");

    CPLSetUserLocale("ja_JP");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemDateOrder), "2");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemCentury), "1");
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemCountry), "81");
    // The yen is written without decimals, where US English gives "2".
    EXPECT_EQ(Item(kCPLLocaleUserDefault, kCPLItemDigits), "0");
    // A locale given by its id.
    EXPECT_EQ(Item(0x040C, kCPLItemDecimal), ",");  // French
}

TEST_F(LocaleItems, UnknownItemsAndShortBuffersGiveNothing)
{
    // Starts non-empty so that the checks can see a refused call clear it.
    char buffer[4] = "x";
    EXPECT_EQ(CPLGetLocaleItem(kCPLLocaleUsEnglish, 3, buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], 0);
    // "Monday" needs 7 bytes with its terminator; a buffer of 4 gets an empty string, not a
    // shortened name.
    EXPECT_EQ(CPLGetLocaleItem(kCPLLocaleUsEnglish, kCPLItemDayName1, buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], 0);
    // The count includes the terminator: one character and a zero byte.
    EXPECT_EQ(CPLGetLocaleItem(kCPLLocaleUsEnglish, kCPLItemDecimal, buffer, sizeof buffer), 2u);
    EXPECT_EQ(CPLGetLocaleItem(0xFFFF, kCPLItemDecimal, buffer, sizeof buffer), 0u);
    // Unlike GetLocaleInfo in Win32, a size of 0 does not ask for the length needed.
    EXPECT_EQ(CPLGetLocaleItem(kCPLLocaleUsEnglish, kCPLItemDecimal, nullptr, 0), 0u);
}

TEST(SystemCodePage, TheTestSettingAnswersUntilCleared)
{
    CPLSetSystemCodePage(932);
    EXPECT_EQ(CPLSystemCodePage(), 932u);
    CPLSetSystemCodePage(0);
    // The answer now depends on the machine's own settings, so only a non-zero page can be
    // expected.
    EXPECT_NE(CPLSystemCodePage(), 0u);
}

}  // namespace

// The catalogue behind the cell engine: the engine's start-up finds the UDF tool in the
// application's registry and registers its number-format part, so that values show in date,
// time and currency formats and typed dates, times and amounts are read as values.
#include "testsupport/udf/udf_engine_fixture.h"

#include <cstring>

namespace {

constexpr uint32_t Entry(uint32_t number, uint32_t decimals = 0)
{
    return kCEFmtCatalogue | number << 16 | decimals;
}

TEST_F(UdfEngineTest, TheStartUpRegistersTheCataloguesNumberFormatPart)
{
    CENumberFormatTool* tool = CENumberFormatToolGet();
    ASSERT_NE(tool, nullptr);
    uint32_t category = 0, flags = 0;
    ASSERT_TRUE(tool->EntryAt(113, &category, &flags));
    EXPECT_EQ(category, kUFCategoryDates);
    EXPECT_EQ(tool->FormatCode(kUFCategoryCurrencies), 54u);
    EXPECT_EQ(CEFormatCategoryOfCode(0x72), kUFCategoryDates);
    EXPECT_EQ(CEFormatCategoryOfCode(0x22), kUFCategoryCurrencies);
}

TEST_F(UdfEngineTest, ValuesShowInDateTimeAndCurrencyFormats)
{
    struct Case {
        double value;
        uint32_t word;
        const char* text;
    };
    const Case cases[] = {
        {35430, 0x72, "31-Dec-96"},
        {35430, 0x73, "31-Dec"},
        {35430, 0x74, "Dec-96"},
        {35430, 0x79, "12/31/96"},
        {35430, 0x7A, "12/31"},
        {0.958322, 0x77, "10:59:59 PM"},
        {0.958322, 0x78, "10:59 PM"},
        {0.958322, 0x7B, "22:59:59"},
        {0.958322, 0x7C, "22:59"},
        {1234.5, 0x22, "$1,234.50"},
        {-1234.5, 0x20, "-$1,235"},
        {35430, Entry(116), "December 31, 1996"},
        {35430.958322, Entry(129), "31-Dec-96 22:59"},
        {1234.5, Entry(16, 2),
         "\x9C"
         "1,234.50"},  // the pound sign of the interface code page
        {1234.5, Entry(75, 1), "DEM 1,234.5"},
        {5, Entry(24, 2) | kCEFmtParentheses, "(5.00 F)"},
        {2958466, 0x72, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.value, c.word), c.text) << std::hex << c.word;
    CESetSheetFourDigitYears(true);
    EXPECT_EQ(Shown(35430, 0x72), "31-Dec-1996");
    CESetSheetFourDigitYears(false);
}

TEST_F(UdfEngineTest, TypedDatesTimesAndAmountsAreReadAsValues)
{
    struct Case {
        const char* text;
        double value;
        uint32_t word;
    };
    const Case cases[] = {
        {"12/31/96", 35430, Entry(111)},
        {"12/31/1996", 35430, Entry(111)},
        {"31-Dec-96", 35430, Entry(113)},
        {"31-dec", 0, Entry(114)},  // this year
        {"December 31, 1996", 35430, Entry(116)},
        {"10:30 PM", 0.9375, Entry(136)},
        {"10:30:15 PM", (22 * 3600 + 30 * 60 + 15) / 86400.0, Entry(135)},
        {"22:30", 0.9375, Entry(143)},
        {"$1,234.50", 1234.5, Entry(54, 2)},
        {"$5", 5, Entry(54)},
        {"-$5", -5, Entry(54)},
        {"5.00 DM", 5, Entry(25, 2)},
    };
    for (const Case& c : cases) {
        Typed t = Type(c.text);
        EXPECT_EQ(t.used, std::strlen(c.text)) << c.text;
        if (c.value != 0) {
            EXPECT_NEAR(t.value, c.value, 1e-9) << c.text;
        }
        EXPECT_EQ(t.word, c.word) << c.text << " " << std::hex << t.word;
    }
    for (const char* text : {"13/32/96", "$", "10:75 PM", "31-Dex-96"})
        EXPECT_EQ(Type(text).used, 0u) << text;
}

// Typed text is in the interface code page, as the catalogue's symbols are; a letter, accented
// or not, is no currency symbol, so such a text is no value and the entry is a label.
TEST_F(UdfEngineTest, OnlyTheCurrencySymbolsOfTheUsersFormatsMakeAnAmount)
{
    struct Case {
        const char* text;
        double value;  // 0: not a value
        uint32_t word;
    };
    const Case cases[] = {
        {"\xBE"
         "1",
         1, Entry(33)},  // the yen sign
        {"\xBE"
         "1,000",
         1000, Entry(33)},
        {"\x9C"
         "2.50",
         2.5, Entry(16, 2)},  // the pound sign
        {"$1", 1, Entry(54)},
        {"1e3", 1000, 0x12},
        {"n1", 0, 0},
        {"N1", 0, 0},
        {"\xA5"
         "1",
         0, 0},  // a capital N with a tilde
        {"\xA4"
         "1",
         0, 0},  // a small one
        {"u1", 0, 0},
        {"e1", 0, 0},
        {"x1", 0, 0},
        {"1$", 0, 0},
        {"1n", 0, 0},
    };
    for (const Case& c : cases) {
        Typed t = Type(c.text);
        EXPECT_EQ(t.used, c.value != 0 ? std::strlen(c.text) : 0u) << c.text;
        if (c.value == 0) continue;
        EXPECT_NEAR(t.value, c.value, 1e-9) << c.text;
        EXPECT_EQ(t.word, c.word) << c.text << " " << std::hex << t.word;
    }
}

TEST_F(UdfEngineTest, TheCatalogueComesOnFirstUseOnceTheRegistryIsThereAndNotAfterARegistrationByHand)
{
    CEReleaseNumberFormatTool();
    EXPECT_EQ(CENumberFormatToolGet(), nullptr);
    TKToolRegistry* registry = TKAppToolRegistry();
    TKSetAppToolRegistry(nullptr);
    EXPECT_FALSE(CELoadNumberFormatTool()) << "no registry yet";
    TKSetAppToolRegistry(registry);
    EXPECT_EQ(Shown(35430, 0x72), "31-Dec-96") << "loaded by the first use";
    CEReleaseNumberFormatTool();
    CELoadNumberFormatTool();
    CESetNumberFormatTool(nullptr);
    EXPECT_EQ(CENumberFormatToolGet(), nullptr);
    EXPECT_EQ(Shown(35430, 0x72), "");
}

}  // namespace

// The digit generator, the positional and exponential layouts and the value helpers.
#include "testsupport/engine/format_fixture.h"

namespace {

using FormatDigitsTest = FormatTest;

// Numbers become text in layers, tested from the bottom up. DRDecimalDigits gives rounded digits
// with an exponent and a sign, CEFormatDigits and CEFormatExponential lay such numbers out, and
// CEFormatValueText chooses a layout from a format word. The layout functions return the length
// without the NUL, and 0 tells the caller that there is no text. Some tests change the fixture's
// separators or its catalogue, which the formatting calls then read.
TEST_F(FormatDigitsTest, DigitGenerator)
{
    struct Case {
        double x;
        int n;
        const char* digits;
        int exponent;
        char sign;
        bool carried;
    };
    // The carry flag is set when rounding adds a place: 9.96 to two digits becomes 10, so the
    // exponent goes from 0 to 1, while 1234.5678 to four digits becomes 1235 with no carry. The
    // double nearest to 2.675 lies slightly below it, so rounding the exact binary value would
    // give 267.
    const Case cases[] = {
        {1234.5678, 4, "1235", 3, '+', false}, {1234.5678, 15, "123456780000000", 3, '+', false},
        {9.96, 2, "10", 1, '+', true},         {999.5, 3, "100", 3, '+', true},
        {-0.000456, 2, "46", -4, '-', false},  {0, 3, "000", 0, '+', false},
        {2.675, 3, "268", 0, '+', false},  // the 15-digit form rounds half up
        {0.125, 2, "13", -1, '+', false},      {1e308, 1, "1", 308, '+', false},
        {5e-324, 3, "494", -324, '+', false},
    };
    for (const Case& c : cases) {
        // Room for the 15 digits of the longest case and the NUL.
        char out[16];
        int e = 99;
        char sign = '?';
        EXPECT_EQ(DRDecimalDigits(c.x, c.n, out, &e, &sign), c.carried) << c.x;
        EXPECT_STREQ(out, c.digits) << c.x;
        EXPECT_EQ(e, c.exponent) << c.x;
        EXPECT_EQ(sign, c.sign) << c.x;
    }
}

TEST_F(FormatDigitsTest, PositionalLayout)
{
    char buffer[kCETextRoom];
    char sign = '?';
    CECellValue v = Number(-1234567.891);
    // The minus sign comes back through its own argument and is neither in the text nor in the
    // length of 12.
    EXPECT_EQ(CEFormatDigits(&v, buffer, sizeof buffer, 0, 2, true, false, nullptr, &sign, false), 12u);
    EXPECT_STREQ(buffer, "1,234,567.89");
    EXPECT_EQ(sign, '-');
    // In exponential use a carry raises the exponent passed in, and the last position with it.
    v = Number(9.99);
    int exponent = 0;
    // 9.99 to one decimal is 10.0, which is written as 1.0 with the exponent raised from 0 to 1.
    EXPECT_EQ(CEFormatDigits(&v, buffer, sizeof buffer, 0, 1, false, true, &exponent, &sign, true), 3u);
    EXPECT_STREQ(buffer, "1.0");
    EXPECT_EQ(exponent, 1);
    // General keeps the decimal separator for the callers to drop.
    v = Number(1500);
    EXPECT_EQ(CEFormatDigits(&v, buffer, sizeof buffer, 0, -1, false, true, nullptr, &sign, false), 5u);
    EXPECT_STREQ(buffer, "1500.");
    // A layout that does not fit gives no text.
    v = Number(12345);
    // Five digits and the NUL need 6 bytes, so a size of 5 fails and 6 is just enough.
    EXPECT_EQ(CEFormatDigits(&v, buffer, 5, 0, 0, false, true, nullptr, &sign, false), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(CEFormatDigits(&v, buffer, 6, 0, 0, false, true, nullptr, &sign, false), 5u);
}

TEST_F(FormatDigitsTest, LongTextsStayInTheBuffer)
{
    // Three-byte thousands separators make 1E300 with grouping longer than any buffer.
    std::snprintf(intl_.thousands, sizeof intl_.thousands, "%s", "\xE3\x80\x80");
    // The length is kept beside the text and counts bytes, so the two must be changed together.
    intl_.thousandsLength = 3;
    char buffer[kCETextRoom + 8];
    std::memset(buffer, 'x', sizeof buffer);
    CECellValue v = Number(-1e300);
    EXPECT_EQ(CEFormatValueText(buffer, 20, &v, 0x24F, nullptr), 0u);
    EXPECT_STREQ(buffer, "");
    // The array has 8 bytes beyond kCETextRoom; the first of them must keep its x, even for a text
    // that doesn't fit.
    EXPECT_EQ(buffer[kCETextRoom], 'x');
    intl_.thousandsLength = 1;
    std::snprintf(intl_.thousands, sizeof intl_.thousands, "%s", ",");
    uint32_t n = CEFormatValueText(buffer, 20, &v, 0x24F, nullptr);
    // 1E300 has 301 digits, which take 100 separators in groups of three, and 15 decimals follow
    // the decimal separator.
    EXPECT_EQ(n, 1u + 1 + 301 + 100 + 1 + 15 + 1);
    EXPECT_EQ(std::strlen(buffer), n);
}

TEST_F(FormatDigitsTest, ExponentialAndGeneral)
{
    struct Case {
        double x;
        uint32_t decimals;
        const char* text;
    };
    // General decimals keep up to 15 significant digits and drop trailing zeros. 1e-309 is below
    // the normal range of a double and gives no text. 99999.5 without decimals rounds from 9.99995
    // to 10, so it becomes 1 with the exponent 5.
    const Case cases[] = {
        {1.0 / 3, kCEGeneralDecimals, "3.33333333333333E-001"},
        {1e308, kCEGeneralDecimals, "1E+308"},
        {-2.5e-300, kCEGeneralDecimals, "-2.5E-300"},
        {1e-309, kCEGeneralDecimals, ""},
        {0, 3, "0.000E+000"},
        {99999.5, 0, "1E+005"},
    };
    for (const Case& c : cases) {
        char buffer[kCETextRoom];
        CECellValue v = Number(c.x);
        EXPECT_EQ(CEFormatExponential(buffer, &v, c.decimals), std::strlen(c.text)) << c.x;
        EXPECT_STREQ(buffer, c.text) << c.x;
    }
    char buffer[kCETextRoom];
    CECellValue v = Number(1e20);
    EXPECT_EQ(UFFormatGeneral(buffer, &v), 0u);  // the caller falls back to exponential
    v = Number(-0.0001);
    EXPECT_EQ(UFFormatGeneral(buffer, &v), 7u);
    EXPECT_STREQ(buffer, "-0.0001");
    char end[8] = "E";
    EXPECT_EQ(CEWriteExponent(end, -5) - end, 5);
    EXPECT_STREQ(end, "E-005");
    char digits[] = "1.500";
    // The text is compared only if the returned end is right, so one check covers both the end
    // pointer and the NUL put there.
    EXPECT_STREQ(CETrimTrailingZeros(digits, digits + 5) == digits + 3 ? digits : "wrong end", "1.5");
    char zeros[] = "000";
    EXPECT_EQ(CETrimTrailingZeros(zeros, zeros + 3), zeros);
}

TEST_F(FormatDigitsTest, SignsExponentsAndSpecialTexts)
{
    CECellValue packed{};
    packed.kind = kCEValuePacked;
    packed.payload.packed = 0x3D1;  // 1.5
    EXPECT_EQ(CEValueSign(&packed), 1);
    EXPECT_EQ(CEDecimalExponent(&packed), 0);
    CENegateValue(&packed);
    // Negation flips the bit 0x20, from 0x3D1 to 0x3F1. A packed zero is left as it is, so there
    // is no negative zero.
    EXPECT_EQ(packed.payload.packed, 0x3F1u);
    EXPECT_EQ(CEValueSign(&packed), -1);
    packed.payload.packed = kFMPackedZero;
    CENegateValue(&packed);
    EXPECT_EQ(packed.payload.packed, kFMPackedZero);
    EXPECT_EQ(CEDecimalExponent(&packed), kCEZeroExponent);

    CECellValue v = Number(-0.0);
    EXPECT_EQ(CEValueSign(&v), 0);
    // A value just under 1000 keeps the exponent 2, and 1e-310 still has one although
    // CEFormatExponential gives no text for numbers that small.
    for (auto [x, e] : {std::pair{1000.0, 3}, {999.9999999, 2}, {0.001, -3}, {1e-310, -310}, {-7e22, 22}}) {
        v = Number(x);
        EXPECT_EQ(CEDecimalExponent(&v), e) << x;
    }
    CECellValue err{};
    err.kind = kCEValueErr;
    EXPECT_EQ(CEValueSign(&err), 0);
    CENegateValue(&err);
    EXPECT_EQ(err.kind, kCEValueErr);

    char buffer[8];
    // 192 holds both the 128 and the 64 bit, and NA wins over ERR; with neither bit the text is
    // PEND.
    for (auto [kind, text] : {std::pair{128u, "NA"}, {64u, "ERR"}, {192u, "NA"}, {0u, "PEND"}}) {
        EXPECT_EQ(CESpecialValueText(buffer, kind), std::strlen(text));
        EXPECT_STREQ(buffer, text);
    }
}

TEST_F(FormatDigitsTest, ZeroTextAndCatalogueFlags)
{
    char buffer[kCETextRoom];
    CECellValue zero = Number(0), five = Number(5);
    EXPECT_EQ(CEFormatValueText(buffer, 20, &zero, 0x02, "nil"), 3u);
    EXPECT_STREQ(buffer, "nil");
    std::memset(buffer, 'x', 8);
    EXPECT_EQ(CEFormatValueCounted(buffer, 20, &zero, 0x02, "nil"), 3u);
    EXPECT_EQ(std::string(buffer, 4), "nilx");  // counted: not terminated
    EXPECT_EQ(CEFormatValueText(buffer, 20, &five, 0x02, "nil"), 4u);
    EXPECT_STREQ(buffer, "5.00");

    UseCatalogue();
    CESetSheetFourDigitYears(true);
    CECellValue serial = Number(60);
    const uint32_t word = kCEFmtCatalogue | 113u << 16 | kCEFmtParentheses;
    EXPECT_EQ(CEFormatValueText(buffer, 20, &serial, word, nullptr), 9u);
    // lastFlags holds the flags of the latest call, so it is checked after each one.
    // CEFormatValueText adds the sheet's four-digit years to the parentheses, CEFormatValueCounted
    // does not.
    EXPECT_EQ(catalogue_.lastFlags, kUFFormatParentheses | kUFFormatFourDigitYears);
    EXPECT_EQ(CEFormatValueCounted(buffer, 20, &serial, word, nullptr), 9u);
    EXPECT_EQ(catalogue_.lastFlags, kUFFormatParentheses);
    EXPECT_EQ(UFFormatByCode(buffer, 20, &serial, 0x72), 9u);
    EXPECT_EQ(catalogue_.lastFlags, kUFFormatFourDigitYears);
    EXPECT_EQ(CEFormatCurrency(buffer, &five, 1), 4u);
    EXPECT_STREQ(buffer, "$5.0");
}

}  // namespace

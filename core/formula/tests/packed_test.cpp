// Packed numbers, the digit record and the decimal helpers.
#include "core/formula/fmnumscan.h"
#include "core/formula/fmpacked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(PackedTest, PackingPicksTheFirstFittingPower)
{
    struct Case {
        double x;
        bool packs;
        // The value sits above bit 6 as a whole number, 0x20 marks a negative one, and the low
        // four bits hold a power of ten that multiplies, or divides when 0x10 is set. So 0.5 is 5
        // with 0x11, that is 5 / 10.
        FMPacked32 packed;
    };
    // The whole number has 26 bits, so 67108863 is the largest. 1e9 and 1e8 are both too big for
    // it, which makes 10000000 with power 2 the first fit. 0.1 + 0.2 is 0.30000000000000004 as a
    // double and still packs as 3 / 10, while 1.0 / 3 has no short decimal form and is refused.
    const Case cases[] = {
        {1, true, 0x40},
        {-1, true, 0x60},
        {0.5, true, (5u << 6) | 0x11},
        {1e9, true, (10000000u << 6) | 2},
        {0.1 + 0.2, true, (3u << 6) | 0x11},
        {0, true, 0x14},
        {67108863, true, 67108863u << 6},
        {1e30, false, 0},
        {1e-30, false, 0},
        {std::nan(""), false, 0},
        {1.0 / 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        FMPacked32 packed = 0;
        EXPECT_EQ(FMPackDouble(c.x, &packed), c.packs);
        if (c.packs) {
            EXPECT_EQ(packed, c.packed);
        }
    }
    EXPECT_EQ(FMUnpack32(0x14), 0.0);
    EXPECT_EQ(FMUnpack32((3u << 6) | 0x11), 0.3);  // divided, so the nearest double to 0.3
}

TEST(PackedTest, PackedNumbersToDigits)
{
    char digits[32];
    int16_t exponent = 0;
    // Starts as true so that the check below proves the call writes the sign for a positive number
    // too.
    bool negative = true;
    FMPackedToDigits(digits, (5u << 6) | 0x11, 3, 0, &exponent, &negative);
    EXPECT_STREQ(digits, "500");
    EXPECT_EQ(exponent, 0);
    EXPECT_FALSE(negative);
    // The exponent counts from a decimal point in front of the first digit. -999 cut to two digits
    // rounds up to 1000, which is 0.10 times 10 to the 4th.
    FMPackedToDigits(digits, 999u << 6 | 0x20, 2, 0, &exponent, &negative);
    EXPECT_STREQ(digits, "10");
    EXPECT_EQ(exponent, 4);
    EXPECT_TRUE(negative);
    FMPackedToDigits(digits, 7u << 6, 0, 0, &exponent, &negative);  // no digits asked: the rounding's one
    EXPECT_STREQ(digits, "1");
    EXPECT_EQ(exponent, 2);  // 7 rounds to 10
    // With 1 as the fourth argument the digits start at digits + 1, so the text is read from
    // there.
    FMPackedToDigits(digits, (1234u << 6) | 0x12, 15, 1, &exponent, &negative);  // 12.34
    EXPECT_STREQ(digits + 1, "123400000000000");
    EXPECT_EQ(exponent, 2);
}

// Builds a record whose digits are padded with zeros on the right. They are read as a 15-digit
// whole number times ten to the exponent, so "456" with exponent 0 means 456000000000000, not 456.
// The text must fit in the digits field.
FMDigitRecord Record(const char* digits, int16_t exponent, char sign = '+')
{
    FMDigitRecord r{};
    std::memset(r.digits, '0', sizeof r.digits);
    std::memcpy(r.digits, digits, std::strlen(digits));
    r.exponent = exponent;
    r.sign = sign;
    return r;
}

TEST(PackedTest, DigitRecordsToValues)
{
    FMDigitValue v;
    FMDigitRecord r = Record("456", 0);
    FMDigitsToValue(&r, &v, true);
    EXPECT_EQ(v.kind, kFMValuePacked);
    // 456000000000000 is 456 times 10 to the 12th, hence the power 12 in the low bits.
    EXPECT_EQ(v.packed, (456u << 6) | 12);
    r.exponent = 4;
    FMDigitsToValue(&r, &v, true);
    EXPECT_EQ(v.kind, kFMValueNumber);
    EXPECT_EQ(v.number, 4.56e18);
    FMDigitsToValue(&r, &v, false);
    EXPECT_EQ(v.kind, kFMValueNumber);
    r = Record("1", 32000);  // far past the table of powers
    FMDigitsToValue(&r, &v, true);
    EXPECT_EQ(v.kind, kFMValueErr);
    // Too small a number becomes zero, whereas too large a one above is ERR. The comparison with
    // 0.0 holds for a zero of either sign.
    r = Record("1", -32000, '-');
    FMDigitsToValue(&r, &v, true);
    EXPECT_EQ(v.kind, kFMValueNumber);
    EXPECT_EQ(v.number, 0.0);
    r = Record("12x", 0);
    FMDigitsToValue(&r, &v, true);
    EXPECT_EQ(v.kind, kFMValueErr);
}

// A literal read, made a value, and written back as 15 digits keeps every digit.
TEST(PackedTest, LiteralsRoundTripWithoutLosingADigit)
{
    // 67108863 and 67108864 lie on either side of the largest whole number that packs, so both
    // kinds of value pass through the loop.
    const char* literals[] = {"0.3",
                              "1",
                              "12.34",
                              "67108863",
                              "67108864",
                              "123456789012345",
                              "0.000123456789012345",
                              "9.99999999999999E+300",
                              "1.5E-300",
                              "2.5%",
                              "0.1"};
    for (const char* text : literals) {
        SCOPED_TRACE(text);
        const char* cursor = text;
        FMDigitRecord record;
        ASSERT_TRUE(FMScanNumber(&cursor, '.', &record));
        EXPECT_EQ(*cursor, '\0');
        FMDigitValue value;
        FMDigitsToValue(&record, &value, true);
        double x = value.kind == kFMValuePacked ? FMUnpack32(value.packed) : value.number;
        ASSERT_NE(value.kind, kFMValueErr);
        // strtod stops at the percent sign, so "2.5%" reads as 2.5 and is divided by 100 here.
        double expected = std::strtod(text, nullptr) / (std::strchr(text, '%') ? 100 : 1);
        EXPECT_EQ(x, expected);
        char printed[40], original[40];
        std::snprintf(printed, sizeof printed, "%.14e", x);
        std::snprintf(original, sizeof original, "%.14e", expected);
        EXPECT_STREQ(printed, original);
        if (value.kind == kFMValuePacked) {
            char digits[32];
            int16_t exponent = 0;
            bool negative = false;
            FMPackedToDigits(digits, value.packed, 15, 0, &exponent, &negative);
            // FMPackedToDigits puts the decimal point before the first digit and the record puts
            // it after the fifteenth, hence the 15. For 12.34 the exponent 2 becomes -13, and
            // 123400000000000 times 10 to the -13th is 12.34 again.
            FMDigitRecord back = Record(digits, int16_t(exponent - 15));
            FMDigitValue again;
            FMDigitsToValue(&back, &again, true);
            EXPECT_EQ(again.packed, value.packed);
        }
    }
}

TEST(PackedTest, SixteenDigitsRoundTheLastHalfUp)
{
    const char* text = "1234567890123456";
    FMDigitRecord r;
    ASSERT_TRUE(FMScanNumber(&text, '.', &r));
    // The sixteenth digit, 6, rounds the fifteenth up, and the exponent 1 stands for the dropped
    // place. With all nines the carry runs through every digit and adds one more place, which
    // makes the exponent 2.
    EXPECT_EQ(std::string(r.digits, 15), "123456789012346");
    EXPECT_EQ(r.exponent, 1);
    const char* nines = "9999999999999999";
    ASSERT_TRUE(FMScanNumber(&nines, '.', &r));
    EXPECT_EQ(std::string(r.digits, 15), "100000000000000");
    EXPECT_EQ(r.exponent, 2);
}

TEST(PackedTest, SixteenBitForms)
{
    EXPECT_EQ(FMUnpack16(7), 0.0);
    EXPECT_EQ(FMUnpack16(0xFFFE), -1.0);
    // 16383 and -16384 are the ends of a signed 15-bit integer; the larger values and the
    // fractions need another form. Each number must survive both the direct unpacking and the
    // widening to 32 bits.
    for (double x : {0.0, 1.0, -1.0, 16383.0, -16384.0, 0.5, 0.015625, 2047.0 / 64, 1e6, 1.05, -0.25, 1e7}) {
        SCOPED_TRACE(x);
        FMPacked16 w = 0;
        ASSERT_TRUE(FMPackShort(x, &w));
        EXPECT_EQ(FMUnpack16(w), x);
        EXPECT_EQ(FMUnpack32(FMPackedShortTo32(w)), x);
    }
    FMPacked16 w = 0;
    EXPECT_TRUE(FMPackShort(0, &w));
    EXPECT_EQ(w, kFMPackedShortZero);
    EXPECT_FALSE(FMPackShort(1.0 / 3, &w));
    EXPECT_FALSE(FMPackShort(1e12, &w));
}

TEST(PackedTest, DecimalHelpers)
{
    // Powers of ten as the C library reads them: the table holds the same, and each gives its k.
    for (int k = -300; k <= 300; k += 7) {
        // The double nearest to a power of ten can lie slightly below it, and FMDecimalExponent
        // must still give k and not k - 1.
        double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        EXPECT_EQ(FMPowerOfTen(k), p) << k;
        EXPECT_EQ(FMDecimalExponent(p), k) << k;
    }
    // Zero has no decimal exponent and gets the lowest 16-bit value instead. 999.9 gives 2 because
    // the exponent is not rounded up.
    EXPECT_EQ(FMDecimalExponent(0), -32768);
    EXPECT_EQ(FMDecimalExponent(999.9), 2);
    EXPECT_TRUE(FMIsZeroOrTiny(5e-324));
    double x = 0.1 + 0.2;
    FMRound15(&x);
    EXPECT_EQ(x, 0.3);
    x = -2.5e-5 / 3;
    FMRound15(&x);
    EXPECT_EQ(x, -8.33333333333333e-6);
    // The remainder takes the sign of x, and a zero divisor is refused. A plain fmod(0.3, 0.1)
    // gives almost 0.1, since neither number is exact in binary, but the result wanted here is 0.
    struct Case {
        double x, y, r;
        bool ok;
    } cases[] = {
        {10, 3, 1, true}, {-10, 3, -1, true}, {1, 0, 0, false}, {0.3, 0.1, 0, true}, {5.3, 1.1, 0.9, true}};
    for (const Case& c : cases) {
        // A start value that matches no case shows up a call that reports success without writing
        // r.
        double r = 99;
        EXPECT_EQ(FMRemainder(c.x, c.y, &r), c.ok) << c.x << " " << c.y;
        if (c.ok) {
            EXPECT_NEAR(r, c.r, 1e-15) << c.x << " " << c.y;
        }
    }
    // One double step above 1 still counts as equal and four steps do not. Near zero there is no
    // such tolerance: 5e-324 differs from 0, although FMIsZeroOrTiny accepts it.
    EXPECT_TRUE(FMNumbersEqual(1, 1 + std::ldexp(1, -52)));
    EXPECT_FALSE(FMNumbersEqual(1, 1 + std::ldexp(1, -50)));
    EXPECT_FALSE(FMNumbersEqual(0, 5e-324));
}

}  // namespace

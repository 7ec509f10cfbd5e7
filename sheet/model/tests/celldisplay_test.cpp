// Cell value display text with the fixed-metric backend (a 10-point character is 8 pixels
// wide): a table of values, format codes and widths with the text drawn, the overflow marks
// when no form fits, and the shortening of decimals.
#include "cellengine/ceformatintl.h"
#include "framework/kernel/tkcodepage.h"
#include "sheet/model/sheetmodel.h"
#include "sheet/model/tests/textlayout_fixture.h"

#include <string>

namespace {

class CellDisplay : public TextLayoutTest {
protected:
    // What a cell of width characters shows of the number in the format.
    std::string Shown(double number, uint32_t format, int32_t width)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = number;
        WGLInitLayout(layout_, 0, 16, 0, ctx_);
        WGLSetLayoutStyle(layout_, plain_);
        WGLRECT cell{0, 0, width * 8, 16};
        EXPECT_EQ(SHCellDisplayText(&display_, &v, format, width * 8, &cell, layout_), 1u);
        WGLRUNINFO run{};
        if (WGLGetRunInfo(layout_, 0, &run) != kWglOk) return "<nothing>";
        return std::string(run.text, size_t(run.length));
    }

    SHDisplayContext display_{".", 1, false, 8};
};

TEST_F(CellDisplay, FormsAreTriedInTheirOrderUntilOneFits)
{
    struct Case {
        double number;
        uint32_t format;
        int32_t width;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0x71, 10, "0"},
        {1234.5, 0x71, 10, "1234.5"},
        {-2.5, 0x7E, 10, "-2.5"},
        {5, 0x271, 10, "(5)"},  // parentheses
        {1234567890123.0, 0x71, 10, "1.235E+012"},  // too long: exponential, most decimals that fit
        {1234567890123.0, 0x75, 20, "1234567890123"},
        {1e20, 0x71, 5, "*****"},  // neither fits: overflow marks
        {0.000123456, 0x71, 8, "1.2E-004"},
        {0.000123456, 0x71, 4, "0"},  // a negative exponent: the digits without decimals
        {12345, 0x12, 12, "1.23E+004"},  // scientific, two decimals
        {-12345, 0x212, 14, "(-1.23E+004)"},  // a negative scientific value in parentheses
        {3.5, 0x02, 10, "3.50"},  // any other format: by its code
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.number, c.format, c.width), c.shown) << c.number << " " << std::hex << c.format;
}

TEST_F(CellDisplay, ShorteningDropsDecimalsButNeverDigitsBeforeTheSeparator)
{
    struct Case {
        const char* text;
        int32_t width;
        bool shortening;
        const char* fitted;
    };
    const Case cases[] = {
        {"12.345", 6, false, "12.345"}, {"12.345", 5, false, ""},      {"12.345", 4, true, "12.3"},
        {"12.345", 3, true, "12"},      {"(12.345)", 5, true, "(12)"}, {"12345", 4, true, ""},
    };
    for (const Case& c : cases) {
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.text);
        const uint32_t n =
            SHFitCellText(&display_, text, uint32_t(std::strlen(text)), c.width * 8, c.shortening);
        EXPECT_EQ(n ? std::string(text, n) : std::string(), c.fitted) << c.text << " in " << c.width;
    }
}

TEST_F(CellDisplay, ATextWithOtherThanPlainCharactersIsConvertedForTheDisplay)
{
    CEIntlSettingsRecord intl = *CEIntlSettings();
    std::snprintf(intl.decimal, sizeof intl.decimal, "\xB7");  // a separator beyond ASCII
    CESetIntlSettings(&intl);
    display_.decimal = intl.decimal;
    EXPECT_EQ(Shown(1.5, 0x71, 10),
              "1\xB7"
              "5");
    display_.convertTexts = true;
    char expected[kSHCellConvertBytes];
    ASSERT_EQ(TKStrToSecondCodePage("1\xB7"
                                    "5",
                                    expected, sizeof expected),
              0u);
    EXPECT_EQ(Shown(1.5, 0x71, 10), expected);
    CESetIntlSettings(nullptr);
}

}  // namespace

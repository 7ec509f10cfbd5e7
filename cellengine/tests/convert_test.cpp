// Number and text conversion @functions: the case table, the numerals of each country, and
// bodies called directly with counts they do not take.
#include "cellengine/tests/text_fixture.h"

#include "cellengine/ceformatintl.h"

#include <cstring>

namespace {

TEST_F(TextTest, ConvertCases) { RunTextCases("convert_cases.txt"); }

// Texts are read and written with the separators of the international settings.
TEST_F(TextTest, ConversionsFollowTheInternationalSettings)
{
    CEIntlSettingsRecord settings;
    std::strcpy(settings.decimal, ",");
    std::strcpy(settings.thousands, ".");
    CESetIntlSettings(&settings);
    const struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"@VALUE(\"1.234,5\")", "1234.5"},
        {"@VALUE(\"2,5\")", "2.5"},
        {"@VALUE(\"2.5\")", "ERR"},
        {"@VALUE(\"3/4\")", "0.75"},
        {"@STRING(2.5;2)", "\"2,50\""},
        {"@STRING(4567.5;1002)", "\"4.567,50\""},
        {"@STRING(4567.5;-3)", "\"4,57E+003\""},
        {"@STRING(0.5;10010)", "\"0,5\""},
        {"@VALUE(@STRING(-1234.25;1002))", "-1234.25"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.formula), c.value) << c.formula;
    CESetIntlSettings(nullptr);
}

// The numerals follow the country of the international settings; others use Japan's.
TEST_F(TextTest, NumeralsOfEachCountry)
{
    const struct {
        int32_t country;
        double value;
        int style;
        const char* numerals;  // UTF-8
    } cases[] = {
        {81, 110, 1, "百十"},
        {81, 1000, 1, "一千"},
        {81, 20000, 1, "二万"},
        {81, 0, 1, "〇"},
        {81, 7, 1, "七"},
        {81, 15, 1, "十五"},
        {81, -15, 1, "-十五"},
        {81, 1234, 1, "一千二百三十四"},
        {81, 100010000, 1, "一億一万"},
        {81, 123456789, 1, "一億二千三百四十五万六千七百八十九"},
        {81, 999999999999999.0, 1, "九百九十九兆九千九百九十九億九千九百九十九万九千九百九十九"},
        {81, 110, 2, "百拾"},
        {81, 105, 3, "一〇五"},
        {81, 105, 4, "一〇五"},
        {81, 2.6, 1, "三"},
        {1, 110, 1, "百十"},
        {1, 20, 2, "弐拾"},
        {86, 105, 1, "一百零五"},
        {86, 15, 1, "十五"},
        {86, -15, 1, "-一十五"},
        {86, 10, 1, "十"},
        {86, 1005, 1, "一千零五"},
        {86, 20300, 1, "二万零三百"},
        {86, 105, 3, "一０五"},
        {86, 105, 2, "壹佰零伍"},
        {86, 105, 4, "壹零伍"},
        {886, 20000, 1, "二萬"},
        {886, 105, 1, "一百零五"},
        {886, 105, 2, "壹佰零伍"},
        {82, 15, 1, "십오"},
        {82, 105, 1, "일백오"},
        {82, 15, 2, "拾五"},
        {82, 105, 3, "일영오"},
    };
    CEIntlSettingsRecord settings;
    CESetIntlSettings(&settings);
    for (const auto& c : cases) {
        settings.country = c.country;
        std::string formula =
            "@SPELLNUMBERCJK(" + std::to_string(c.value) + ";" + std::to_string(c.style) + ")";
        std::string value = Eval(formula);
        EXPECT_EQ(value.size() > 2 ? Utf8(value.substr(1, value.size() - 2)) : value, c.numerals)
            << c.country << " " << formula;
    }
    CESetIntlSettings(nullptr);
}

// On a Japanese system the numerals come in the interface code page's own form, without the
// group byte that the tables carry.
TEST_F(TextTest, NumeralsInTheInterfaceGroup)
{
    CEIntlSettingsRecord settings;
    settings.country = 81;
    CESetIntlSettings(&settings);
    EXPECT_EQ(Eval("@CODE(@SPELLNUMBERCJK(1;1))"), "1083626");
    ASSERT_EQ(TKSetUpCodePages(0x10, 81, "", 932, ""), 0);
    EXPECT_EQ(Eval("@CODE(@SPELLNUMBERCJK(1;1))"), "35050");
    EXPECT_EQ(Eval("@BYTELENGTH(@SPELLNUMBERCJK(110;1))"), "4");
    TKSetUpCodePages(1, 0, "", 1252, "");
    CESetIntlSettings(nullptr);
}

// Without the cell engine's value text no text is a value but a fraction, and no number has a text.
TEST_F(TextTest, WithoutTheEnginesValueText)
{
    FMSetValueConvHooks(nullptr);
    EXPECT_EQ(Eval("@VALUE(\"3/4\")"), "0.75");
    EXPECT_EQ(Eval("@VALUE(\"5\")"), "ERR");
    EXPECT_EQ(Eval("@STRING(5;2)"), "ERR");
    EXPECT_EQ(Eval("@SPELLNUMBERCJK(5;1)"), "ERR");
    EXPECT_EQ(Eval("@NUMTOHEX(255)"), "\"FF\"");
}

TEST_F(TextTest, ConversionBodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtTextToNumber, 0},    {AtTextToNumber, 2},    {AtNumberToText, 1},   {AtNumberToText, 3},
        {AtHexTextToNumber, 2}, {AtNumberToHexText, 0}, {AtSpellNumberCJK, 1}, {AtSpellNumberCJK, 3},
    };
    ExpectCountsRefused(cases, [] { NStackPushReal(1); });
}

}  // namespace

// Base and unit conversion: the case tables, texts under other decimal separators, the length
// limit of digit texts, and the bodies called directly with counts they do not take.
#include "core/atfunc/atbase_internal.h"
#include "core/atfunc/tests/engine_func_fixture.h"

#include <string>

namespace {

using ConversionTest = EngineFuncTest;

TEST_F(ConversionTest, BaseCases) { RunCases("base_cases.txt"); }
TEST_F(ConversionTest, UnitCases) { RunCases("units_cases.txt"); }

// Digit texts are read and written with the separator of the international settings, of one
// character or of several.
TEST_F(ConversionTest, BaseTextsFollowTheDecimalSeparator)
{
    const struct {
        const char* separator;
        const char* formula;
        const char* value;
    } cases[] = {
        {",", "@BASE(2.5;10;16;0;1)", "\"02,8\""},       {",", "@BASE(\"01,1\";2;10;0;1)", "1.5"},
        {",", "@BASE(\"01.1\";2;10;0;1)", "ERR"},        {",", "@BASE(1.5;10;60;0;1)", "\" 01 , 30\""},
        {",", "@BASE(\" 01 , 30\";60;10;0;1)", "1.5"},   {",", "@BASE(2.25;10;10;0;1)", "2.25"},
        {"::", "@BASE(\"02::8\";16;10;0;1)", "2.5"},     {"::", "@BASE(\"02:8\";16;10;0;1)", "ERR"},
        {"::", "@BASE(\" 01 :: 30\";60;10;0;1)", "1.5"}, {"::", "@BASE(0.5;10;2;0;1)", "\"00::1\""},
    };
    for (const auto& c : cases) {
        std::strcpy(intl_.decimal, c.separator);
        intl_.decimalLength = uint32_t(std::strlen(c.separator));
        EXPECT_EQ(Eval(c.formula), c.value) << c.separator << " " << c.formula;
    }
}

// No digit text of 513 integer digits reads as a number, even where its value is finite.
TEST_F(ConversionTest, DigitTextsStopAt513IntegerDigits)
{
    const ATBaseSeparator separator{".", 1};
    const ATBaseParseMode binary{2, 0, false, false};
    double x = 0;
    EXPECT_TRUE(AtBaseParse(("0" + std::string(511, '1')).c_str(), binary, separator, &x));
    EXPECT_EQ(x, std::ldexp(1.0, 511) - 1);
    EXPECT_FALSE(AtBaseParse(("0" + std::string(512, '1')).c_str(), binary, separator, &x));
    EXPECT_TRUE(AtBaseParse(("0." + std::string(600, '1')).c_str(), binary, separator, &x));
    EXPECT_NEAR(x, 1, 1e-15);
}

TEST_F(ConversionTest, BodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtBaseConvert, 2}, {AtBaseConvert, 6},  {AtBinToDec, 0},     {AtBinToDec, 2}, {AtHexToDec, 2},
        {AtOctToDec, 0},    {AtBinToHex, 0},     {AtBinToHex, 3},     {AtBinToOct, 3}, {AtDecToBin, 3},
        {AtDecToHex, 0},    {AtDecToOct, 3},     {AtHexToBin, 3},     {AtHexToOct, 3}, {AtOctToBin, 0},
        {AtOctToHex, 3},    {AtConvertUnits, 2}, {AtConvertUnits, 4},
    };
    ExpectCountsRefused(cases);
}

}  // namespace

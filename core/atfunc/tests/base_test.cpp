// Base conversion: the length limit of digit texts, and the bodies called directly with counts
// they do not take.
#include "core/atfunc/atbase_internal.h"
#include "testsupport/atfunc/atfunc_fixture.h"

#include <cmath>
#include <string>

namespace {

using ConversionTest = AtFuncTest;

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

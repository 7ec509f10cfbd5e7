// Base and unit conversion with the engine's value texts: the case tables and texts under other
// decimal separators.
#include "cellengine/tests/engine_func_fixture.h"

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

}  // namespace

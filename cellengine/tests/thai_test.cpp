// Thai-language @functions: the case table (formulas and texts in UTF-8), the count argument that
// is ERR or NA, and the bodies called directly with counts they do not take.
#include "cellengine/tests/engine_func_fixture.h"

#include "testsupport/kernel/utf8_text.h"

#include <string>

namespace {

class ThaiTest : public EngineFuncTest {};

TEST_F(ThaiTest, ThaiCases)
{
    std::vector<Case> cases = ReadCases("thai_cases.txt");
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases)
        EXPECT_EQ(ConvertUtf8(Eval(ConvertUtf8(c.formula, false)), true), c.value)
            << "thai_cases.txt line " << c.line << ": " << c.formula;
}

// An ERR or NA count of the first or last cells stands for the whole text.
TEST_F(ThaiTest, LeftAndRightTakeAnErrOrNaCountAsTheWholeText)
{
    const std::string text = ConvertUtf8("สวัสดี", false);
    for (FMBody body : {AtThaiLeft, AtThaiRight}) {
        for (bool na : {false, true}) {
            FMNStackPushString(text.c_str());
            na ? FMNStackPushNA() : FMNStackPushErr();
            body(2);
            ASSERT_EQ(FMNStackDepth(), 1u);
            EXPECT_EQ(ConvertUtf8(Describe(), true), "\"สวัสดี\"");
            FMNStackDrop();
        }
    }
}

TEST_F(ThaiTest, BodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtThaiBahtText, 0},       {AtThaiBahtText, 3},    {AtThaiLongDate, 2},
        {AtThaiShortDate, 0},      {AtThaiWeekdayName, 2}, {AtThaiToArabicDigits, 2},
        {AtArabicToThaiDigits, 0}, {AtThaiLength, 2},      {AtThaiLeft, 1},
        {AtThaiRight, 3},          {AtThaiMid, 2},         {AtThaiFind, 4},
        {AtThaiReplace, 3},
    };
    ExpectCountsRefused(cases);
}

}  // namespace

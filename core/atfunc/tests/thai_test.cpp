// Thai-language @functions: the case table (formulas and texts in UTF-8), the count argument that
// is ERR or NA, and the bodies called directly with counts they do not take.
#include "core/atfunc/tests/engine_func_fixture.h"

#include "framework/kernel/tkcodepage.h"

#include <string>

namespace {

class ThaiTest : public EngineFuncTest {
protected:
    // A text converted between code page 1 and UTF-8, or a note that it did not convert.
    static std::string Convert(const std::string& text, bool toUtf8)
    {
        CPLRecord utf8;
        if (CPLLoadTableSet(&utf8, 0, "", 0xF100) != 0) return "no UTF-8";
        char out[2048];
        uint32_t size = sizeof out;
        uint16_t secondary = 0;
        const TKCodePage other = TKCodePageOf(&utf8);
        uint16_t rc = TKCharConvert(text.c_str(), -1, toUtf8 ? 1 : other, out, &size, kCPLTerminate,
                                    toUtf8 ? other : 1, &secondary);
        CPLReleaseTableSet(&utf8);
        if (rc != 0 || secondary != 0) return "not converted";
        return std::string(out, size);
    }
};

TEST_F(ThaiTest, ThaiCases)
{
    std::vector<Case> cases = ReadCases("thai_cases.txt");
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases)
        EXPECT_EQ(Convert(Eval(Convert(c.formula, false)), true), c.value)
            << "thai_cases.txt line " << c.line << ": " << c.formula;
}

// An ERR or NA count of the first or last cells stands for the whole text.
TEST_F(ThaiTest, LeftAndRightTakeAnErrOrNaCountAsTheWholeText)
{
    const std::string text = Convert("สวัสดี", false);
    for (FMBody body : {AtThaiLeft, AtThaiRight}) {
        for (bool na : {false, true}) {
            FMNStackPushString(text.c_str());
            na ? FMNStackPushNA() : FMNStackPushErr();
            body(2);
            ASSERT_EQ(FMNStackDepth(), 1u);
            EXPECT_EQ(Convert(Describe(), true), "\"สวัสดี\"");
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

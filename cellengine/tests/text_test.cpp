// Text @functions: the case table, text in the Japanese code page's own double-byte group, and
// bodies called directly (as the sibling libraries do) with counts they do not take or with
// texts longer than a result may be.
#include "cellengine/tests/text_fixture.h"

#include "framework/kernel/tkcodepage.h"

namespace {

TEST_F(TextTest, TextCases) { RunTextCases("text_cases.txt"); }

// The interface code page of a Japanese system: its double-byte characters are a lead and a trail
// byte without a group byte, and it has a full-pitch mapping.
class JapaneseTextTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_EQ(TKSetUpCodePages(0x10, 81, "", 932, ""), 0);
    }
    void TearDown() override
    {
        TKSetUpCodePages(1, 0, "", 1252, "");
        TextTest::TearDown();
    }
};

TEST_F(JapaneseTextTest, DoubleByteCharactersOfTheInterfaceGroup)
{
    const struct {
        std::string formula, value;
    } cases[] = {
        {"@LENGTH(\"a\x88\x9F"
         "b\")",
         "3"},
        {"@BYTELENGTH(\"a\x88\x9F"
         "b\")",
         "4"},
        {"@CODE(\"\x88\x9F\")", "34975"},
        {"@CODE(@MID(\"a\x88\x9F"
         "b\";1;1))",
         "34975"},
        {"@BYTELEFT(\"a\x88\x9F"
         "b\";2)",
         "\"a \""},
        {"@BYTEMID(\"a\x88\x9F"
         "b\";2;2)",
         "\" b\""},
        {"@BYTEFIND(\"b\";\"a\x88\x9F"
         "b\";2)",
         "3"},
        // A lead byte alone, or with no valid trail, is no character; a single-byte kana is one.
        {"@CHAR(136)", "ERR"},
        {"@CHAR(34975)", "\"\x88\x9F\""},
        {"@CHAR(34832)", "ERR"},
        {"@CHAR(177)", "\"\xB1\""},
        // The group's own codes lose their group byte on a Japanese system.
        {"@CHAR(1083551)", "\"\x88\x9F\""},
        {"@CHAR(1052849)", "\"\xB1\""},
        {"@CHAR(1052808)", "ERR"},
        {"@CHAR(1048641)", "ERR"},
        // Full pitch for letters and digits; base letters make the full-width space a space.
        {"@TEXTWIDTHMAP4(\"A1 \")", "\"\x82\x60\x82\x50 \""},
        {"@TEXTWIDTHMAP8(\"a\x81\x40"
         "b\")",
         "\"a b\""},
        {"@LENGTH(@TEXTWIDTHMAP4(@REPEAT(\"a\";300)))", "256"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.formula), c.value) << c.formula;
}

TEST_F(TextTest, BodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtTextLength, 2}, {AtTextMid, 2},    {AtCharFromCode, 0},  {AtCodeOfFirstChar, 2},
        {AtTextFind, 4},   {AtTextRepeat, 1}, {AtTextUpper, 0},     {AtTextLower, 2},
        {AtTextLeft, 3},   {AtTextRight, 1},  {AtTextReplace, 3},   {AtTextProper, 2},
        {AtTextTrim, 0},   {AtTextClean, 2},  {AtTextWidthMap4, 2}, {AtTextWidthMap8, 0},
        {AtTextPad, 1},    {AtTextPad, 4},    {AtByteFind, 2},      {AtByteLeft, 1},
        {AtByteLength, 2}, {AtByteMid, 4},    {AtByteReplace, 5},   {AtByteRight, 3},
    };
    ExpectCountsRefused(cases, [] { FMNStackPushStringRef("abc"); });
}

// A caller's text may be longer than any result: what is measured or cut from it stays within the
// work buffer, and a result that would pass 512 bytes is ERR.
TEST_F(TextTest, TextsLongerThanAResultAreMeasuredAndCut)
{
    const std::string digits = Repeat("0123456789", 200);
    const struct {
        FMBody body;
        std::vector<double> numbers;
        std::string value;
    } cases[] = {
        {AtTextLength, {}, "2000"},
        {AtByteLength, {}, "2000"},
        {AtTextMid, {1990, 5}, "\"01234\""},
        {AtByteMid, {1995, 100}, "\"56789\""},
        {AtTextRight, {3}, "\"789\""},
        {AtTextUpper, {}, "ERR"},
        {AtTextTrim, {}, "ERR"},
        {AtTextClean, {}, "ERR"},
        {AtTextLeft, {513}, "ERR"},
        {AtByteReplace, {0, 1997}, "\"x789\""},
        {AtByteReplace, {0, 1488}, "ERR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        FMNStackPushStringRef(digits.c_str());
        for (double x : c.numbers) NStackPushReal(x);
        int32_t count = int32_t(c.numbers.size()) + 1;
        if (c.body == AtByteReplace) {
            FMNStackPushStringRef("x");
            ++count;
        }
        c.body(count);
        ASSERT_EQ(FMNStackDepth(), 1u);
        EXPECT_EQ(Describe(), c.value);
        FMNStackDrop();
    }
}

}  // namespace

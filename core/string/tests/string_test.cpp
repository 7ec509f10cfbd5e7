// The core's multibyte text library.
#include "core/string/cmstring.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "platform/win32/w32clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the text library against real code pages, with expected values worked out from the byte
// patterns, and the date functions against a clock set by the test. The suite's set-up starts the
// kernel memory and loads the code pages once for the text tests. Code pages, the argument
// separator and the clock are process-wide, so a test that changes one puts it back before it
// ends. The date tests need no code pages and stand outside the fixture.
class CoreTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TKMMInit();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    }
};

TEST_F(CoreTextTest, CharactersOfOneTwoAndThreeBytes)
{
    // 0x12 leads three bytes, so Z is already the next character and must not be read.
    const char three[] = "\x12\x34\x56Z";
    const char* p = three;
    EXPECT_EQ(CMMbReadChar(&p), 0x56u * 65536 + 0x34 * 256 + 0x12);
    EXPECT_EQ(p, three + 3);
    // The trail byte 0x41 is the letter A on its own; here it belongs to the character led by
    // 0x05.
    const char two[] = "\x05\x41";
    p = two;
    EXPECT_EQ(CMMbReadChar(&p), 0x41u * 256 + 0x05);
    EXPECT_EQ(p, two + 2);
    // At the end the code is 0 and the cursor stays, so reading again does no harm.
    EXPECT_EQ(CMMbReadChar(&p), 0u);
    EXPECT_EQ(p, two + 2);
    EXPECT_EQ(CMCharByteCount(0xFF), 1u);
    EXPECT_EQ(CMCharByteCount(0x100), 2u);
    EXPECT_EQ(CMCharByteCount(0x10000), 3u);
    char out[8];
    char* end = CMMbPutChar(out, 0x563412);
    EXPECT_EQ(std::string(out, size_t(end - out)), "\x12\x34\x56");
}

TEST_F(CoreTextTest, ALeadOrControlByteNeverSwallowsTheEnd)
{
    // 0x12 announces three bytes but only the NUL follows, so its length drops to 1.
    const char cut[] = "a\x12";  // a three-byte character cut by the end
    const char* p = cut + 1;
    EXPECT_EQ(CMMbStepChar(&p), 1u);
    EXPECT_EQ(*p, 0);
    EXPECT_EQ(CMMbCharCount(cut), 2u);
    // The two-byte character would need bytes 3 and 4, so the cut falls before it.
    EXPECT_EQ(CMMbCutLength("ab\x05\x41", 3), 2u);
}

// In a double-byte group the group's own characters are a lead and a trail byte.
TEST_F(CoreTextTest, LeadBytesOfTheInterfaceGroupStartTwoByteCharacters)
{
    ASSERT_EQ(TKSetUpCodePages(0x10, 81, "", 932, "codepages"), 0);
    // The literal is split because a is a hex digit and would otherwise be read as part of the
    // escape \x9F.
    const char text[] =
        "\x88\x9F"
        "a\xB1";  // a kanji, a letter and a half-width kana
    // Measured while the group is active but checked after group 1 is back, so a failed check does
    // not leave the other group to later tests.
    uint32_t length = CMMbCharLength(text), count = CMMbCharCount(text);
    ASSERT_EQ(TKSetUpCodePages(1, 0, "", 932, "codepages"), 0);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(CMMbCharLength(text), 1u);  // group 1 has no double-byte characters of its own
}

TEST_F(CoreTextTest, StepsBackToThePreviousCharacter)
{
    const char text[] = "a\x05\x41z";
    const char* p = text + 3;
    // From z back over 05 41: the code is 0x4105, low byte first.
    EXPECT_EQ(CMMbPrevChar(&p, text), 0x4105u);
    EXPECT_EQ(p, text + 1);
    EXPECT_EQ(CMMbPrevChar(&p, text), uint32_t('a'));
    // At the start nothing precedes: the answer is 0 and the cursor does not move.
    EXPECT_EQ(CMMbPrevChar(&p, text), 0u);
    EXPECT_EQ(p, text);
}

struct IntCase {
    const char* text;
    uint32_t result;
    int32_t value;
    // Bytes the cursor must have moved, sign included.
    size_t consumed;
};

TEST_F(CoreTextTest, WritesAndAlignsCharacters)
{
    char out[8] = "xxxxxxx";
    char* cursor = out;
    // The code goes out low byte first, 05 then 41, with the NUL behind it at the cursor.
    CMMbPutCharAndEnd(&cursor, 0x4105);
    EXPECT_EQ(cursor, out + 2);
    EXPECT_STREQ(out, "\x05\x41");
    const char text[] = "a\x12\x34\x56z";
    const char* p = text + 3;  // inside the three-byte character
    // The character spans offsets 1 to 3; offset 3 lies inside it, so the cursor returns to 1.
    CMMbAlignChar(&p, text);
    EXPECT_EQ(p, text + 1);
    EXPECT_EQ(CMMbNextChar(&p), 0x563412u);
    EXPECT_EQ(p, text + 4);
    CMMbAlignChar(&p, text);  // already on a character
    EXPECT_EQ(p, text + 4);
}

TEST_F(CoreTextTest, LettersBlanksAndWords)
{
    EXPECT_TRUE(CMCharIsLetter('a'));
    EXPECT_TRUE(CMCharIsLetter('Z'));
    EXPECT_FALSE(CMCharIsLetter('5'));
    EXPECT_FALSE(CMCharIsLetter(' '));
    const char text[] = "  two\x05\x41 words";
    const char* p = text;
    EXPECT_EQ(CMStrSkipBlanks(&p), 2u);
    // Counts characters while the cursor moves by bytes: four characters, five bytes, from offset
    // 2 to 7.
    EXPECT_EQ(CMStrSkipWord(&p), 4u);  // t, w, o and one two-byte character
    EXPECT_EQ(p, text + 7);
    EXPECT_EQ(CMStrSkipBlanks(&p), 1u);
    EXPECT_EQ(CMStrSkipWord(&p), 5u);
    EXPECT_EQ(*p, 0);
    EXPECT_EQ(CMStrSkipWord(&p), 0u);
}

TEST_F(CoreTextTest, TokensEndAtTheLanguagesSeparator)
{
    char out[16];
    const char* text = "one;two,three";
    // With no delimiters given, only the argument separator or the end stops the token.
    CMTokenRecord r{out, sizeof out, &text, "", 0, 0};
    EXPECT_EQ(CMArgSeparator(), ';');
    EXPECT_EQ(CMStrToken(&r), 3u);
    EXPECT_STREQ(out, "one");
    CMSetArgSeparator(',');
    // The first call left the cursor on the semicolon, so the text is set again.
    text = "one;two,three";
    EXPECT_EQ(CMStrToken(&r), 7u);
    EXPECT_STREQ(out, "one;two");
    // The separator outlives the test; later ones expect the semicolon.
    CMSetArgSeparator(';');
}

TEST_F(CoreTextTest, ParsesIntegersUpTo65539)
{
    const IntCase cases[] = {
        {"-456x", 0, -456, 4},
        {"x", 1, 0, 0},
        {"65539", 0, 65539, 5},
        {"+7", 0, 7, 2},
    };
    for (const IntCase& c : cases) {
        const char* p = c.text;
        int32_t v = -1;
        EXPECT_EQ(CMParseInt(&p, &v), c.result) << c.text;
        // The value is compared only on success; the cursor is checked in both cases.
        if (!c.result) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(size_t(p - c.text), c.consumed) << c.text;
    }
    // 6554 is past the limit with a digit still to come, so the parse fails.
    const char* p = "65540";
    int32_t v;
    EXPECT_EQ(CMParseInt(&p, &v), 1u);
}

TEST_F(CoreTextTest, KeywordsMatchWithoutCase)
{
    const char* p = "sum";
    EXPECT_EQ(CMStrMatchKeyword("SUM", &p), 0);
    EXPECT_EQ(*p, 0);
    p = "summary";
    // The keyword is only the start of the word, so -1 comes back, yet the cursor still moves past
    // it.
    EXPECT_EQ(CMStrMatchKeyword("SUM", &p), -1);
    EXPECT_STREQ(p, "mary");
    p = "avg";
    EXPECT_EQ(CMStrMatchKeyword("SUM", &p), 1);
    // A mismatch leaves the cursor where it was.
    EXPECT_STREQ(p, "avg");
}

TEST_F(CoreTextTest, TokensAreCutToTheirCapacity)
{
    char out[5];
    const char* text = "seventy,next";
    CMTokenRecord r{out, sizeof out, &text, ";", 1, 1};
    // Five bytes hold four characters and the NUL; mapping 1 then upper-cases them.
    EXPECT_EQ(CMStrToken(&r), 4u);
    EXPECT_STREQ(out, "SEVE");
    const char* list = "ab;cd";
    CMTokenRecord s{out, sizeof out, &list, ";", 1, 0};
    EXPECT_EQ(CMStrToken(&s), 2u);
    EXPECT_STREQ(out, "ab");
    // The delimiter is left for the caller to step over.
    EXPECT_EQ(*list, ';');
}

TEST_F(CoreTextTest, SearchesAndComparisons)
{
    const char* text = "alpha beta";
    const char* p = text;
    // "beta" begins at offset 6, after five letters and the space.
    EXPECT_EQ(CMStrFind(&p, "bet"), 1u);
    EXPECT_EQ(p, text + 6);
    p = text;
    EXPECT_EQ(CMStrFindChar(&p, 'B'), 1u);
    EXPECT_EQ(p, text + 6);
    p = text;
    // The a at offset 0 is stepped over, so the hit is the one at 4.
    EXPECT_EQ(CMStrFindCharAfter(&p, 'A'), 1u);
    EXPECT_EQ(p, text + 4);
    p = text + 4;
    EXPECT_EQ(CMStrFindNextCharAfter(&p, 'a'), 1u);  // the one under the cursor is passed over
    EXPECT_EQ(p, text + 9);
    // The only a left is under the cursor, so the search fails and the cursor stays at 9.
    EXPECT_EQ(CMStrFindNextCharAfter(&p, 'a'), 0u);
    EXPECT_EQ(p, text + 9);
    p = text + 10;
    EXPECT_EQ(CMStrFindLastChar(&p, text, 'a'), 1u);
    EXPECT_EQ(p, text + 9);
    p = "abd";
    // c is below d, so the pattern sorts before the text.
    EXPECT_EQ(CMMbComparePrefix("abc", &p), -1);
    EXPECT_EQ(CMStrCompare("Alpha", "alpha", 0), 0);
    EXPECT_EQ(CMStrCompare("alpha", "beta", 0), -1);
    EXPECT_EQ(CMStrWildCompare("al*", "alpha"), 0);
    EXPECT_EQ(CMStrWildCompare("a?pha", "alpha"), 0);
    EXPECT_NE(CMStrWildCompare("b*", "alpha"), 0);
}

TEST_F(CoreTextTest, BuildsDecimalsAndTexts)
{
    char buffer[32];
    char* p = buffer;
    CMAppendDecimal(65536, &p);
    // The decimal leaves no NUL; this append supplies it.
    CMStrAppend(&p, "..");
    EXPECT_EQ(*p, 0);
    CMStrAppendCopy(&p, nullptr);
    EXPECT_STREQ(buffer, "65536..");
}

TEST_F(CoreTextTest, ConvertsIntoACharacterGroupWithinItsRoom)
{
    EXPECT_EQ(CMCodePageByte(), 1);
    char out[8];
    EXPECT_EQ(CMStrConvertToGroup(1, out, sizeof out, "Sales", -1), 1u);
    EXPECT_STREQ(out, "Sales");
    EXPECT_EQ(CMStrConvertToGroup(1, out, 0, "Sales", -1), 0u);
    // Room for 3 leaves two bytes before the NUL, too few for the five letters.
    EXPECT_EQ(CMStrConvertToGroup(1, out, 3, "Sales", -1), 0u);  // cut, and refused
    // The text is ended at the last byte of the room even on failure.
    EXPECT_EQ(out[2], 0);
}

TEST_F(CoreTextTest, ConvertsToTheSecondCodePageAndBack)
{
    char second[8], back[8];
    EXPECT_EQ(CMStrToSecond(second, sizeof second, "Sales", -1), 1u);
    EXPECT_STREQ(second, "Sales");
    EXPECT_EQ(CMStrConvert(back, sizeof back, second, -1), 1u);
    EXPECT_STREQ(back, "Sales");
    // No room at all is refused before the kernel is called.
    EXPECT_EQ(CMStrToSecond(second, 0, "Sales", -1), 0u);
}

TEST(CoreDates, LocalDateAndTimeComeFromTheClock)
{
    SYSTEMTIME start{};
    // A leap day two seconds before midnight, so that every field has its own value.
    start.wYear = 2024, start.wMonth = 2, start.wDay = 29, start.wHour = 23, start.wMinute = 59;
    start.wSecond = 58;
    W32ClockSetTest(1000, &start);
    CMTimeWords time{};
    CMDateWords date{};
    CMDateWords answered = CMLocalDateTime(&time, &date);
    // The system clock is restored before the checks, so a failing one cannot leave the set time
    // behind.
    W32ClockUseSystem();
    // Years count from 1900: 2024 - 1900 = 124.
    EXPECT_EQ(date.year, 124);
    EXPECT_EQ(date.month, 2);
    EXPECT_EQ(date.day, 29);
    EXPECT_EQ(answered.day, 29);
    EXPECT_EQ(time.hour, 23);
    EXPECT_EQ(time.minute, 59);
    EXPECT_EQ(time.second, 58);
}

TEST(CoreDates, LeapYearsCountFrom1900)
{
    // Year 0 is answered as leap ahead of the calendar rule, which would say no to 1900.
    EXPECT_EQ(CMIsLeapYear(0), 1u);
    // 100 is 2000, divisible by 400 and leap; 200 is 2100, divisible by 100 only and not leap.
    EXPECT_EQ(CMIsLeapYear(100), 1u);
    EXPECT_EQ(CMIsLeapYear(200), 0u);
    EXPECT_EQ(CMIsLeapYear(96), 1u);
    EXPECT_EQ(CMIsLeapYear(97), 0u);
}

}  // namespace

// Collation, wildcard and folded searches, scanning and integer parsing of texts.
#include "framework/kernel/tests/text_fixture.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tktextsearch.h"

namespace {

// A length of -1 means up to the terminating zero. sign is the expected order of a against b, and
// 0 means equal.
struct CompareCase {
    const char* id;
    const char* a;
    int32_t aLength;
    const char* b;
    int32_t bLength;
    uint32_t flags;
    uint32_t mode;
    int sign;
    friend void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.id; }
};

class Comparing : public TextTest, public ::testing::WithParamInterface<CompareCase> {};

// Each case is run in both directions: swapping the texts must give exactly the opposite sign,
// which an ordering needs to be usable for sorting.
TEST_P(Comparing, Collates)
{
    const CompareCase& c = GetParam();
    // The mode is a setting of the kernel and not of the call, so it is put back to 1 at the end;
    // otherwise the case in mode 0 would affect the tests after it.
    TKSetCollationMode(c.mode);
    // A value no case expects, so a call that failed to write the sign would be noticed.
    int sign = 99;
    EXPECT_EQ(TKStrCompare(c.a, c.aLength, c.b, c.bLength, &sign, c.flags, 1), kTKTextDone);
    EXPECT_EQ(sign, c.sign);
    EXPECT_EQ(TKStrCompare(c.b, c.bLength, c.a, c.aLength, &sign, c.flags, 1), kTKTextDone);
    EXPECT_EQ(sign, -c.sign);
    TKSetCollationMode(1);
}

// Flag 0x01 ignores case, accents and width. Flag 0x02 turns round the order of texts that differ
// in case alone, and only in mode 1: abc then comes after ABC, but still before ABD because c and
// d differ. Flag 0x04 skips punctuation, so a-b equals ab.
INSTANTIATE_TEST_SUITE_P(
    Cases, Comparing,
    ::testing::Values(CompareCase{"prefix_is_not_equal", "abc", -1, "abcd", -1, 0, 1, -1},
                      CompareCase{"counted_prefix_is_not_equal", "abc", 3, "abcd", -1, 0, 1, -1},
                      CompareCase{"counted_equal", "abcx", 3, "abcd", 3, 0, 1, 0},
                      CompareCase{"order", "abc", -1, "abd", -1, 0, 1, -1},
                      CompareCase{"lower_first", "abc", -1, "ABC", -1, 0, 1, -1},
                      CompareCase{"ignoring_case", "abc", -1, "ABC", -1, 0x01, 1, 0},
                      CompareCase{"tie_break_reverses", "abc", -1, "ABC", -1, 0x02, 1, 1},
                      CompareCase{"tie_break_only_for_case_alone", "abcz", -1, "ABCa", -1, 0x02, 1, 1},
                      CompareCase{"no_tie_break_in_mode_0", "abc", -1, "ABC", -1, 0x02, 0, -1},
                      CompareCase{"tie_break_keeps_real_order", "abc", -1, "ABD", -1, 0x02, 1, -1},
                      CompareCase{"accents_ignored", "r\x82sum\x82", -1, "resume", -1, 0x01, 1, 0},
                      CompareCase{"accent_after_base", "cote", -1, "c\x93te", -1, 0, 1, -1},
                      CompareCase{"full_width_ignored", "\x10\x82\x60", -1, "A", -1, 0x01, 1, 0},
                      CompareCase{"punctuation_ignored", "a-b", -1, "ab", -1, 0x04, 1, 0}),
    [](const ::testing::TestParamInfo<CompareCase>& info) { return std::string(info.param.id); });

struct ByCharCase {
    const char* id;
    const char* a;
    const char* b;
    uint32_t flags;
    int sign;
    // One character may take several bytes: 10 88 A0 counts as one. The default of -1 sets no
    // limit, so the cases without limits can leave both out.
    int32_t aLimit = -1;  // in characters
    int32_t bLimit = -1;
    friend void PrintTo(const ByCharCase& c, std::ostream* os) { *os << c.id; }
};

class ComparingByChar : public TextTest, public ::testing::WithParamInterface<ByCharCase> {};

// The flags work the other way from TKStrCompare: 0 folds case and accents, and the bits in 3 make
// the comparison stricter. Flag 8 lets * and ? in the second text act as wildcards.
TEST_P(ComparingByChar, ComparesPairs)
{
    const ByCharCase& c = GetParam();
    int sign = 99;
    EXPECT_EQ(TKStrCompareByChar(c.a, c.aLimit, c.b, c.bLimit, &sign, c.flags, 1), kTKTextDone);
    EXPECT_EQ(sign, c.sign);
}

// Some cases turn on where a limit falls. With 2 characters the pattern a*z is only a*, so it
// matches abc. With a limit of 3 a zero is an ordinary character, so a, 0, b is still compared up
// to b against c. Without flag 8 a question mark is plain text, and b sorts after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComparingByChar,
    ::testing::Values(ByCharCase{"case_folded", "ABC", "abc", 0, 0}, ByCharCase{"exact", "ABC", "abc", 3, 1},
                      ByCharCase{"accents_folded", "caf\x82", "cafe", 0, 0},
                      ByCharCase{"accents_kept", "caf\x82", "cafe", 2, 1},
                      ByCharCase{"longer_a", "abcd", "abc", 0, 1},
                      ByCharCase{"longer_b", "abc", "abcd", 0, -1},
                      ByCharCase{"star_matches_rest", "abcdef", "ab*", 8, 0},
                      ByCharCase{"question_one", "abc", "a?c", 8, 0},
                      ByCharCase{"question_then_differs", "abc", "a?d", 8, -1},
                      ByCharCase{"no_wildcards_without_flag", "abc", "a?c", 0, 1},
                      ByCharCase{"double_byte_pairs", "\x10\x88\xA0x", "\x10\x88\xA0x", 3, 0},
                      ByCharCase{"limits_end_both", "abcx", "abcd", 3, 0, 3, 3},
                      ByCharCase{"limit_leaves_a_longer", "abcd", "abcd", 3, 1, 4, 3},
                      ByCharCase{"limit_leaves_b_longer", "abcd", "abcd", 3, -1, 3, 4},
                      ByCharCase{"limit_counts_characters", "\x10\x88\xA0x", "\x10\x88\xA0y", 3, 0, 1, 1},
                      ByCharCase{"counted_zero_is_a_character", "a\0b", "a\0c", 3, -1, 3, 3},
                      ByCharCase{"star_within_limit", "abc", "a*z", 8, 0, 3, 2},
                      ByCharCase{"limit_zero_is_empty", "abc", "", 0, 1, -1, 0}),
    [](const ::testing::TestParamInfo<ByCharCase>& info) { return std::string(info.param.id); });

// The text need only begin with the pattern, and the cursor moves behind the matched part. On
// failure the cursor stays and mismatch becomes 1. It starts as 9 in the records, so both answers
// have to be written by the call.
TEST_F(TextTest, MatchWildIsAPrefixTest)
{
    const char* text = "abcdef";
    TKMatchWildRecord r = {&text, -1, "abc", -1, 9, 0, 1};
    EXPECT_EQ(TKStrMatchWild(&r), kTKTextDone);
    EXPECT_EQ(r.mismatch, 0u);
    EXPECT_STREQ(text, "def");

    const char* shorter = "abc";
    TKMatchWildRecord longer = {&shorter, -1, "abcd", -1, 9, 0, 1};
    EXPECT_EQ(TKStrMatchWild(&longer), kTKTextNotFound);
    EXPECT_EQ(longer.mismatch, 1u);
    EXPECT_STREQ(shorter, "abc");

    const char* wild = "aXcdef";
    // Case is folded, so A takes a; ? takes X and c itself. The star then takes the rest, which
    // leaves the cursor at the end of the text.
    TKMatchWildRecord star = {&wild, -1, "A?c*", -1, 9, 0x08, 1};
    EXPECT_EQ(TKStrMatchWild(&star), kTKTextDone);
    EXPECT_STREQ(wild, "");
}

// A search moves the cursor to the start of the match and leaves it alone when nothing is found.
// With folding, cafe matches the five characters' worth of text at offset 3 despite capitals and
// accent; the exact search does not.
TEST_F(TextTest, FindWithFolding)
{
    const char* text = "Au CAF\x82 au lait";
    const char* p = text;
    EXPECT_EQ(TKStrFind(&p, -1, "cafe", -1, 0, 1), kTKTextDone);
    EXPECT_EQ(p, text + 3);
    p = text;
    EXPECT_EQ(TKStrFindExact(&p, -1, "cafe", -1, 1), kTKTextNotFound);
    EXPECT_EQ(p, text);
    EXPECT_EQ(TKStrFindExact(&p, -1, "lait", -1, 1), kTKTextDone);
    EXPECT_STREQ(p, "lait");
    p = text;
    // An empty pattern is found at once, where the cursor stands.
    EXPECT_EQ(TKStrFind(&p, -1, "", -1, 0, 1), kTKTextDone);
    EXPECT_EQ(p, text);
    EXPECT_EQ(TKStrFind(&p, 4, "cafe", -1, 0, 1), kTKTextNotFound);  // the limit ends the text first
}

TEST_F(TextTest, ScanningIsMultibyteAware)
{
    // The trail byte of the double-byte character is a backslash.
    const char* text = "\x95\x5C\\x";
    const char* p = text;
    // In code page 2 the bytes 95 5C are one character, so its second byte is no backslash; the
    // real one is at offset 2. A search by single bytes would stop at 1.
    EXPECT_EQ(TKStrFindChar(&p, -1, '\\', 2), kTKTextDone);
    EXPECT_EQ(p, text + 2);
    p = text;
    EXPECT_EQ(TKStrScanToChar(&p, '\\', 2), '\\');
    EXPECT_EQ(p, text + 2);
    p = text;
    // A miss answers 0 and leaves the cursor on the terminating zero, not at the start.
    EXPECT_EQ(TKStrScanToChar(&p, '?', 2), 0);
    EXPECT_EQ(*p, 0);
    p = text;
    // A limit of 0 makes the text empty, whatever it holds.
    EXPECT_EQ(TKStrFindChar(&p, 0, '\\', 2), kTKTextNotFound);

    const char* list = "hello, world";
    p = list;
    EXPECT_EQ(TKStrScanSet(&p, -1, ", ", 0x13, 1), kTKTextDone);
    EXPECT_EQ(p, list + 5);
    p = list;
    // Flag 0x20 turns the test round: the scan stops at the first character outside the set, here
    // the o at offset 4.
    EXPECT_EQ(TKStrScanSet(&p, -1, "HEL", 0x20, 1), kTKTextDone);  // folded: h, e and l are in the set
    EXPECT_EQ(p, list + 4);
    p = list;
    EXPECT_EQ(TKStrScanSet(&p, -1, "#", 0x10, 1), kTKTextNotFound);
    EXPECT_EQ(p, list);
    // Adding 0x40 changes where a miss leaves the cursor: at the end of the text, where the call
    // before left it at the start.
    EXPECT_EQ(TKStrScanSet(&p, -1, "#", 0x50, 1), kTKTextNotFound);
    EXPECT_EQ(*p, 0);

    const char* twice = "hah";
    p = twice;
    // The search begins behind the character at the cursor, so the first h is passed over and the
    // one at offset 2 is found. In an empty text there is nothing behind the cursor.
    EXPECT_EQ(TKStrScanSetAfter(&p, -1, "h", 0x13, 1), kTKTextDone);
    EXPECT_EQ(p, twice + 2);
    p = "";
    EXPECT_EQ(TKStrScanSetAfter(&p, -1, "h", 0x13, 1), kTKTextNotFound);

    const char* csv = "a,b,c";
    // Searches backwards from the cursor to csv without looking at the cursor's own character.
    // From the end it finds the comma at 3; from offset 1, itself a comma, only the a is left and
    // nothing is found.
    p = csv + 5;
    EXPECT_EQ(TKStrFindLast(&p, csv, ",", 0x13, 1), kTKTextDone);
    EXPECT_EQ(p, csv + 3);
    p = csv + 1;
    EXPECT_EQ(TKStrFindLast(&p, csv, ",", 0x13, 1), kTKTextNotFound);
}

// The result is 0 for success and 1 for failure. A failure also sets the value to 0 and leaves the
// cursor where it was, be it for a number above 2147483647 or a sign without digits. Parsing stops
// at the first character that is no digit, so -42x uses 3.
TEST_F(TextTest, ParseInt)
{
    struct Case {
        const char* text;
        int result;
        int32_t value;
        size_t consumed;
    } cases[] = {
        {"2147483647", 0, 2147483647, 10},
        {"2147483648", 1, 0, 0},
        {"12345678901", 1, 0, 0},
        {"-42x", 0, -42, 3},
        {"+7", 0, 7, 2},
        {"x", 1, 0, 0},
        {"+", 1, 0, 0},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        int32_t v = 99;
        EXPECT_EQ(TKParseInt(&p, &v), c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(size_t(p - c.text), c.consumed) << c.text;
    }
}

TEST_F(TextTest, SeekControlAndQualifiedNames)
{
    const char* text = "xy\x10\x88\xA0Z";
    const char* p = text;
    EXPECT_EQ(TKTextSeekChar(&p, "z"), kTKTextDone);
    // The search for z folds case and counts 10 88 A0 as one character, so it passes x, y and
    // those three bytes and stops at Z, offset 5.
    EXPECT_EQ(p, text + 5);
    p = text;
    EXPECT_EQ(TKTextSeekChar(&p, "\x10\x88\xA0"), kTKTextDone);
    EXPECT_EQ(p, text + 2);
    EXPECT_EQ(TKTextSeekChar(&p, "q"), kTKTextNotFound);
    EXPECT_EQ(TKTextHasControl(nullptr, "plain"), 0);
    // The accented letter 0x82 counts here too, so the answer is not limited to codes below a
    // space.
    EXPECT_EQ(TKTextHasControl(nullptr, "caf\x82"), 1);

    const char *name, *whole;
    uint32_t prefix;
    // The part behind the colons has to begin with the first argument, case folded: Sheet1 begins
    // with sheet. prefix is the length of Book, without the colons.
    EXPECT_EQ(TKSplitQualifiedName("sheet", "Book::Sheet1", &name, &whole, &prefix), 1);
    EXPECT_STREQ(name, "Sheet1");
    EXPECT_EQ(prefix, 4u);
    // Without a colon the answer is 0 and name is cleared to null. The two calls after it also
    // answer 0, since neither text has sheet behind its colon.
    EXPECT_EQ(TKSplitQualifiedName("sheet", "Book", &name, &whole, &prefix), 0);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(TKSplitQualifiedName("sheet", "B:Other", &name, &whole, &prefix), 0);
    EXPECT_EQ(TKSplitQualifiedName("sheet", ":she", &name, &whole, &prefix), 0);
}

}  // namespace

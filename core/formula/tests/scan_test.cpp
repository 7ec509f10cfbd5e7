// The edit-line scanner on a table of texts and cursor positions: help topics, position codes,
// the "$" cycle of a reference and the replacement by a range name.
#include "core/formula/fmscan.h"
#include "core/formula/tests/decompile_fixture.h"

#include <cstring>

namespace {

class ScanTest : public DecompileTest {
protected:
    void TearDown() override
    {
        FMSetFormulaState(0);
        FMSetArgSeparator(0);
        DecompileTest::TearDown();
    }
    // "|" in a case text marks the cursor.
    static std::pair<std::string, uint32_t> Cursor(const std::string& marked)
    {
        size_t at = marked.find('|');
        return {marked.substr(0, at) + marked.substr(at + 1), uint32_t(at)};
    }
    static std::pair<uint32_t, std::string> Command(uint32_t mode, const std::string& text, uint32_t at)
    {
        char buffer[128];
        char* out = buffer;
        uint32_t length = 0;
        uint32_t code = FMRangeTextCommand(mode, text.c_str(), &at, &length, &out, sizeof buffer);
        std::string replaced = code == kFMPosReference || code == kFMPosOperand
                                   ? text.substr(0, at) + buffer + text.substr(at + length)
                                   : std::string(buffer);
        return {code, replaced};
    }
};

TEST_F(ScanTest, HelpTopicAtTheCursor)
{
    struct {
        const char* text;
        uint32_t mode, topic;
    } cases[] = {
        {"+@N|A", 0, 2216},  // the entry of the first function
        {"@A|BS(-1)", 0, 2048},
        {"@ABS|", 0, 2048},  // just after the name
        {"+1+@SQ|RT(4)", 0, kFMTopicNoFunction},  // a function without a topic of its own
        {"@SUMX|(", 0, kFMTopicNoFunction},  // not a function
        {"@ABS(\"a|b\")", 0, kFMTopicFormula},  // inside a string
        {"+A|1", 0, kFMTopicFormula},
        {"+A|1", kFMScanHelpMode, kFMTopicHelpMode},
        {"label |text", 0, kFMTopicLabel},
        {"label {go|to x}", 0, kFMTopicBraces},
        {"label \"{not|}\"", 0, kFMTopicLabel},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto [text, at] = Cursor(c.text);
        EXPECT_EQ(FMFormulaCodeAt(text.c_str(), at, c.mode), c.topic);
    }
    FMSetFormulaState(0x10);
    EXPECT_EQ(FMFormulaCodeAt("label text", 2, 0), kFMTopicFormula);
}

TEST_F(ScanTest, PositionCodesAndTokens)
{
    struct {
        const char* text;
        uint32_t code;
        const char* token;
        int parse;
    } cases[] = {
        {"+A|1*2", kFMPosReference, "A1", kCMParseCell},
        {"+A1*|2", kFMPosOperand, "2", kCMParseNotAddress},  // "2" as the token after the operator
        {"@SUM(A1..|B3)", kFMPosReference, "A1..B3", kCMParseRange},
        {"+Tot|als", kFMPosOperand, "Totals", kCMParseNotAddress},
        {"+A1..|", kFMPosOperand, "A1..", kCMParseOpenRange},
        {"+<<f.wk>>A|1", kFMPosOperand, "<<f.wk>>A1", kCMParseNotAddress},  // an unknown file
        {"@S|UM(A1)", kFMPosFunctionName, "", 0},
        {"lab|el", kFMPosNothing, "", 0},
        {"x {b|races}", kFMPosBraces, "", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto [text, at] = Cursor(c.text);
        uint32_t length = 0;
        CMRefRecord range;
        int parse = -1;
        EXPECT_EQ(FMRangeTextAt(text.c_str(), &at, &length, &range, &parse), c.code);
        if (c.code == kFMPosReference || c.code == kFMPosOperand) {
            EXPECT_EQ(text.substr(at, length), c.token);
            EXPECT_EQ(parse, c.parse);
        }
    }
}

TEST_F(ScanTest, DotSeparatorSplitsOperandsButNotRanges)
{
    FMSetArgSeparator('.');
    struct {
        const char* text;
        const char* token;
    } cases[] = {{"@F(A|1.B2)", "A1"}, {"@F(A1.B|2)", "B2"}, {"@F(A|1..B2)", "A1..B2"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto [text, at] = Cursor(c.text);
        uint32_t length = 0;
        CMRefRecord range;
        int parse = 0;
        FMRangeTextAt(text.c_str(), &at, &length, &range, &parse);
        EXPECT_EQ(text.substr(at, length), c.token);
    }
}

TEST_F(ScanTest, CyclingTheAbsoluteMarksRunsThroughAllEight)
{
    // From all relative to all absolute, then the column, the row, the sheet counted on; a sheet
    // part once written stays.
    const char* cycle[] = {"+$A$1*2",  "+$A:A$1*2", "+$A:$A1*2", "+$A:A1*2",  "+A:$A$1*2",
                           "+A:A$1*2", "+A:$A1*2",  "+A:A1*2",   "+$A:$A$1*2"};
    std::string text = "+A1*2";
    for (const char* expected : cycle) {
        SCOPED_TRACE(text);
        auto [code, next] = Command(kFMScanCycleAbsolute, text, 2);
        EXPECT_EQ(code, kFMPosReference);
        EXPECT_EQ(next, expected);
        text = next;
    }
    // The cursor just after a reference, or after the operator that follows it, finds it too.
    EXPECT_EQ(Command(kFMScanCycleAbsolute, "+B2+", 4).second, "+$B$2+");
    EXPECT_EQ(Command(kFMScanCycleAbsolute, "+B2..C3", 7).second, "+$B$2..$C$3");
    // Not an address: a "$" put in front, after the file part, or taken away.
    EXPECT_EQ(Command(kFMScanCycleAbsolute, "+Totalz", 3),
              std::make_pair(uint32_t(kFMPosOperand), std::string("+$Totalz")));
    EXPECT_EQ(Command(kFMScanCycleAbsolute, "+$Totalz", 3).second, "+Totalz");
    EXPECT_EQ(Command(kFMScanCycleAbsolute, "+<<f.wk>>Nam", 11).second, "+<<f.wk>>$Nam");
}

TEST_F(ScanTest, AReferenceIntoAKnownFileKeepsItsFilePart)
{
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("f.wk", &link), 0u);
    ASSERT_LT(link, -2);
    uint32_t at = 11, length = 0;
    CMRefRecord range;
    int parse = 0;
    EXPECT_EQ(FMRangeTextAt("+<<f.wk>>A1", &at, &length, &range, &parse), kFMPosReference);
    EXPECT_EQ(at, 1u);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(range.fileId, link);
    EXPECT_EQ(Command(kFMScanCycleAbsolute, "+<<f.wk>>A1*2", 11).second, "+<<f.wk>>$A$1*2");
}

TEST_F(ScanTest, ReplacingByTheRangeName)
{
    struct {
        const char* text;
        uint32_t code;
        const char* replaced;
    } cases[] = {
        {"+A1..|B4", kFMPosReference, "+Totals"},  // all relative: the plain name
        {"+$A$1..$B$4|", kFMPosReference, "+$Totals"},
        {"+C|3*2", kFMPosReference, "+Rate*2"},
        {"+D|9", kFMPosNoName, ""},  // no name, and the file has three sheets
        {"@SUM(A1,|", kFMPosNoName, ""},  // an empty operand at the end
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto [text, at] = Cursor(c.text);
        auto [code, replaced] = Command(kFMScanReplaceByName, text, at);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(replaced, c.replaced);
    }
    // The empty operand lies at the end of the text.
    char buffer[8];
    char* out = buffer;
    uint32_t at = 8, length = 9;
    EXPECT_EQ(FMRangeTextCommand(kFMScanReplaceByName, "@SUM(A1,", &at, &length, &out, sizeof buffer),
              kFMPosNoName);
    EXPECT_EQ(at, 8u);
    EXPECT_EQ(length, 0u);
    // A second name of the same range makes the choice ambiguous.
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameCreateForRange("Again", CMAddrMake(2, 2, 0), CMAddrMake(2, 2, 0), 0, &name), 0u);
    EXPECT_EQ(Command(kFMScanReplaceByName, "+C3", 2).first, kFMPosNoName);
}

TEST_F(ScanTest, TextsEndingInsideACharacterStayWithinTheText)
{
    // "\x10" leads a three-byte character and "\x05" a two-byte one in the text code page.
    const char* texts[] = {"+@\x10", "+A\x05", "+\"\x10", "x {\x10", "+<<\x10", "\x10", "+A1..\x05"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Exactly its own bytes on the heap, so that a read past the end is caught.
        std::vector<char> copy(text, text + std::strlen(text) + 1);
        const char* t = copy.data();
        for (uint32_t at = 0; at <= copy.size() + 1; ++at) {
            FMFormulaCodeAt(t, at, 0);
            for (uint32_t mode : {kFMScanCycleAbsolute, kFMScanReplaceByName}) {
                char buffer[64];
                char* out = buffer;
                uint32_t position = at, length = 0;
                uint32_t code = FMRangeTextCommand(mode, t, &position, &length, &out, sizeof buffer);
                if (code == kFMPosReference || code == kFMPosOperand) {
                    EXPECT_LT(position + length, copy.size());
                }
            }
        }
    }
}

TEST_F(ScanTest, OutputThatDoesNotFitIsNotWritten)
{
    char buffer[4] = "xyz";
    char* out = buffer;
    uint32_t at = 2, length = 0;
    EXPECT_EQ(FMRangeTextCommand(kFMScanCycleAbsolute, "+A1..B2", &at, &length, &out, sizeof buffer),
              kFMPosNoName);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(out, buffer);
}

}  // namespace

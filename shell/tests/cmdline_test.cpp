// The command line: tokens, the pre-scan with the timing priority and the suite-server
// switch, the full parse into options and values, and when the splash window is wanted.
#include "shell/vrdcmdline.h"
#include "shell/vrdsplash.h"

#include "framework/kernel/tkmemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// TKNextCommandToken gives back two things: the token goes into the buffer, and the return value
// points at the next token or is null when none follows.
TEST(CommandToken, QuotesBlanksAndTokensThatDoNotFit)
{
    char token[kVRDTokenBytes];
    // The leading blanks and both quotes are dropped, while the blank between the quotes stays in
    // the token. The returned pointer has already skipped the blanks before "/Q".
    const char* rest = TKNextCommandToken("  \"MY BOOK.WK4\"  /Q", token, sizeof token);
    EXPECT_STREQ(token, "MY BOOK.WK4");
    EXPECT_STREQ(rest, "/Q");
    // Null is returned although the buffer holds a valid last token, so a loop has to use the
    // token before it tests the pointer.
    EXPECT_EQ(TKNextCommandToken(rest, token, sizeof token), nullptr);
    EXPECT_STREQ(token, "/Q");
    EXPECT_EQ(TKNextCommandToken(nullptr, token, sizeof token), nullptr);
    EXPECT_STREQ(token, "");
    // This many characters leave no room for the closing zero. The token comes back empty rather
    // than cut short, the flag is set, and scanning still goes on to "B".
    std::string line = std::string(kVRDTokenBytes, 'A') + " B";
    bool tooLong = false;
    rest = TKNextCommandToken(line.c_str(), token, sizeof token, &tooLong);
    EXPECT_TRUE(tooLong);
    EXPECT_STREQ(token, "");
    EXPECT_STREQ(rest, "B");
    EXPECT_EQ(VRDCommandLineTooLong(line.c_str()), 1u);
    // One character fewer fills the buffer exactly, zero included, so it is accepted.
    EXPECT_EQ(VRDCommandLineTooLong(("/W " + std::string(kVRDTokenBytes - 1, 'A')).c_str()), 0u);
}

// The priority is read as hexadecimal: "1F" gives 31. "FF" would be 255 but comes out as 254,
// which is also the result when the value is missing, unreadable or a switch of its own, as in "/T
// /Q".
TEST(PreScan, TimingPriorityAndSuiteServer)
{
    struct Case {
        const char* line;
        bool performance;
        uint8_t priority;
        bool suite;
    } cases[] = {
        {"/T1F", true, 31, false},           {"-t 1f BOOK.WK4", true, 31, false},
        {"/TFF", true, 254, false},          {"/T", true, 254, false},
        {"/T /Q", true, 254, false},         {"/TZZ", true, 254, false},
        {"/vornelserver", false, 254, true}, {"BOOK.WK4", false, 254, false},
        {nullptr, false, 254, false},
    };
    for (const Case& c : cases) {
        VRDPreScan scan;
        VRDPreScanCommandLine(c.line, &scan);
        const char* shown = c.line ? c.line : "(null)";
        EXPECT_EQ(scan.performance, c.performance) << shown;
        EXPECT_EQ(scan.priority, c.priority) << shown;
        EXPECT_EQ(scan.suiteServer, c.suite) << shown;
        // The suite-server switch sets both flags, so in these cases the general server flag has
        // to equal the suite flag.
        EXPECT_EQ(scan.server, c.suite) << shown;
    }
}

// The options are freed after each test. A test that parses more than once also frees them in
// between, so that a value from the earlier line cannot satisfy the next check.
class ParseTest : public ::testing::Test {
protected:
    void SetUp() override { TKMMInit(); }
    void TearDown() override { VRDFreeOptions(&options); }
    VRDOptions options;
};

TEST_F(ParseTest, SwitchesTakeTheirValueAttachedOrFromTheNextToken)
{
    // Values are stored in capitals, whether they are attached to the switch or taken from the
    // next token.
    VRDParseCommandLine(&options, "/Rscript");
    EXPECT_STREQ(VRDGetOption(&options, kVRDOptR), "SCRIPT");
    VRDFreeOptions(&options);
    VRDParseCommandLine(&options, "/R script");
    EXPECT_STREQ(VRDGetOption(&options, kVRDOptR), "SCRIPT");
    VRDFreeOptions(&options);
    // A token that is itself a switch is not taken as a value. R is then present without a value,
    // so only VRDHasOption tells this case from an absent switch.
    VRDParseCommandLine(&options, "/R /Q");
    EXPECT_TRUE(VRDHasOption(&options, kVRDOptR));
    EXPECT_EQ(VRDGetOption(&options, kVRDOptR), nullptr);
    EXPECT_TRUE(VRDHasOption(&options, kVRDOptQ));
}

TEST_F(ParseTest, FileNamesEmbeddingAndWhatIsIgnored)
{
    // A bare name is filed under the W option. "/EMBEDDINGX" still counts as the embedding switch,
    // and its extra letter is not kept as a value.
    VRDParseCommandLine(&options, "\"my book.wk4\" /EMBEDDINGX /1 -l de");
    EXPECT_STREQ(VRDGetOption(&options, kVRDOptW), "MY BOOK.WK4");
    EXPECT_TRUE(VRDHasOption(&options, kVRDOptEmbedding));
    EXPECT_EQ(VRDGetOption(&options, kVRDOptEmbedding), nullptr);
    EXPECT_STREQ(VRDGetOption(&options, kVRDOptL), "DE");
    EXPECT_EQ(options.count, 2u);  // the name and the language; "/1" left nothing
}

TEST_F(ParseTest, ElevenNamesKeepTenValues)
{
    std::string line;
    for (int i = 0; i < 11; ++i) line += "F" + std::to_string(i) + ".WK4 ";
    VRDParseCommandLine(&options, line.c_str());
    EXPECT_TRUE(VRDHasOption(&options, kVRDOptW));
    // The count stops at the limit and the first name keeps its place, so the name dropped is a
    // later one.
    EXPECT_EQ(options.count, kVRDOptionValueMax);
    EXPECT_STREQ(VRDGetOption(&options, kVRDOptW), "F0.WK4");
}

TEST(Splash, IsWantedUnlessASwitchOrAFileSaysOtherwise)
{
    // "/L" takes the token after it as its value, so "/L DE" still wants the splash, while the
    // further name in "/L DE BOOK.WK4" turns it off.
    struct Case {
        const char* line;
        int wanted;
    } cases[] = {
        {nullptr, 1},      {"", 1},
        {"/L DE", 1},      {"-l de", 1},
        {"/L", 1},         {"/Q", 0},
        {"/p", 0},         {"/S", 0},
        {"-W", 0},         {"BOOK.WK4", 0},
        {"/embedding", 0}, {"/E", 1},
        {"/T1F", 1},       {"/L DE BOOK.WK4", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VRDSplashWanted(c.line), c.wanted) << (c.line ? c.line : "(null)");
}

}  // namespace

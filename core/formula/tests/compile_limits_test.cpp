// Limits, separators, flags and the release of records on every failure.
#include "testsupport/formula/formula_fixture.h"

#include "core/string/cmstring.h"

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Arguments "1;1;...;1" of @SUM.
std::string SumOf(int n, const std::string& arg = "1")
{
    std::string text = "@SUM(" + arg;
    for (int i = 1; i < n; ++i) text += ";" + arg;
    return text + ")";
}

class CompileLimitsTest : public FormulaTest {};

TEST_F(CompileLimitsTest, ParenthesesNestUntilTheParseStackIsFull)
{
    // The bottom marker, 46 "(", an operand and a ")" fill the 49 places.
    EXPECT_EQ(Compile(Repeat("(", 46) + "1" + Repeat(")", 46)).result, 0u);
    Compiled past = Compile(Repeat("(", 47) + "1" + Repeat(")", 47));
    EXPECT_EQ(past.result, uint32_t(kFMErrTooComplex));
    EXPECT_EQ(past.length, 0u);
}

TEST_F(CompileLimitsTest, FiftyPendingValuesAreTooDeep)
{
    Compiled at = Compile(SumOf(49));
    ASSERT_EQ(at.result, 0u);
    uint32_t flags = 0;
    EXPECT_EQ(FMCodeCheckDepth(at.code.data(), &flags), 0u);
    EXPECT_EQ(Compile(SumOf(50)).result, uint32_t(kFMErrTooDeep));
}

TEST_F(CompileLimitsTest, CodeStopsShortOfTheCountedLimit)
{
    // A text of L bytes writes L + 2 bytes, the end opcode one more: 1091 counted bytes fit.
    Compiled fits = Compile("\"" + std::string(1088, 'x') + "\"");
    ASSERT_EQ(fits.result, 0u);
    EXPECT_EQ(fits.length, 1091u);
    EXPECT_EQ(Compile("\"" + std::string(1089, 'x') + "\"").result, uint32_t(kFMErrTooComplex));
    // Inline cells are counted without their flags byte: 160 of them and their operators
    // write 1120 bytes but count 960.
    Compiled many = Compile("A1" + Repeat("+A1", 159));
    ASSERT_EQ(many.result, 0u);
    EXPECT_EQ(many.length, 160u * 6 + 159 + 1);
}

TEST_F(CompileLimitsTest, RecordsWrittenBeforeAFailureAreReleased)
{
    uint32_t before = CMRefLiveCount();
    for (const char* text : {"A1..B2+", "@SUM(A1..B2;C1..C9", "A1..B2+\"open", "<<x.wk>>A1..B2+<<*>>A1"}) {
        SCOPED_TRACE(text);
        Compiled c = Compile(text);
        EXPECT_NE(c.result, 0u);
        EXPECT_EQ(CMRefLiveCount(), before);
    }
    std::string longText = "A1..B2+\"" + std::string(1100, 'x') + "\"";
    EXPECT_EQ(Compile(longText).result, uint32_t(kFMErrTooComplex));
    EXPECT_EQ(CMRefLiveCount(), before);
}

TEST_F(CompileLimitsTest, EqualRangesShareOneRecord)
{
    Compiled a = Compile("A1..B2", false), b = Compile("@SUM(B2..A1)", false);
    ASSERT_EQ(a.result, 0u);
    ASSERT_EQ(b.result, 0u);
    CMRefHandle handle = FMGet32(&a.code[1]);
    EXPECT_EQ(FMGet32(&b.code[1]), handle);
    EXPECT_EQ(CMRefUseCount(handle), 2u);
    FMFormulaReleaseRefs(kCell, a.code.data());
    FMFormulaReleaseRefs(kCell, b.code.data());
    EXPECT_EQ(CMRefUseCount(handle), 0u);
}

TEST_F(CompileLimitsTest, ErrorCodesOfFileParts)
{
    EXPECT_EQ(Compile("<<*>>A1").result, uint32_t(kCMRefErrFileName));
    EXPECT_EQ(Compile("<<" + std::string(259, 'f') + ">>A1").result, uint32_t(kCMRefErrFileName));
    EXPECT_EQ(Compile("<<>>A1").result, uint32_t(kCMRefErrFileName));
    // Without its closing pair the text is no file part, and then no name either.
    EXPECT_EQ(Compile("<<name.wk").result, kFMCompileSyntax);
}

TEST_F(CompileLimitsTest, ArgumentCountsAreChecked)
{
    // A count byte holds at most 255: many short texts would pass the length limits.
    EXPECT_EQ(Compile(SumOf(300, "\"\"")).result, uint32_t(kFMErrTooComplex));
    EXPECT_EQ(Compile(SumOf(255, "\"\"")).result, uint32_t(kFMErrTooComplex));  // too deep first
    // Extended function 381 takes at most 30 arguments.
    const char* name = FMFunctionName(381 - kFMFirstFunction);
    ASSERT_NE(name, nullptr);
    std::string call = std::string("@") + name + "(A1..A2";
    EXPECT_EQ(Compile(call + Repeat(";1", 29) + ")").result, 0u);
    EXPECT_EQ(Compile(call + Repeat(";1", 30) + ")").result, kFMCompileSyntax);
}

TEST_F(CompileLimitsTest, SeparatorSettings)
{
    FMSetArgSeparator(',');
    Compiled comma = Compile("@SUM(1,2;3)");
    ASSERT_EQ(comma.result, 0u);
    EXPECT_EQ(comma.code.back(), kFMOpEnd);
    EXPECT_EQ(comma.code[comma.code.size() - 2], 3);  // three arguments
    FMSetArgSeparator(0);
    EXPECT_EQ(Compile("@SUM(1,2)").result, kFMCompileSyntax);

    FMSetArgSeparator('.');
    Compiled dot = Compile("@SUM(A1.B2)");
    ASSERT_EQ(dot.result, 0u);
    EXPECT_EQ(dot.code[0], kFMOpCell);  // A1, then B2: two cells
    EXPECT_EQ(dot.code[6], kFMOpCell);
    EXPECT_EQ(Compile("@SUM(A1..B2)").code[0], kFMOpRef);
    FMSetArgSeparator(0);
}

TEST_F(CompileLimitsTest, TheCoreHoldsTheLanguagesSeparator)
{
    EXPECT_EQ(CMArgSeparator(), ';');
    FMSetArgSeparator(',');
    EXPECT_EQ(CMArgSeparator(), ',');
    FMSetArgSeparator(0);
    EXPECT_EQ(CMArgSeparator(), ';');
}

TEST_F(CompileLimitsTest, FlagsWordAndUsedMarks)
{
    const char* dsum = FMFunctionName(91 - kFMFirstFunction);
    ASSERT_NE(dsum, nullptr);
    Compiled volatileCall = Compile(std::string("@") + dsum + "(A1..B4;0;A1..A2)");
    ASSERT_EQ(volatileCall.result, 0u);
    EXPECT_EQ(volatileCall.flags & kFMFlagVolatile, kFMFlagVolatile);
    EXPECT_EQ(Compile("@SUM(1)").flags, 0u);
    // Bits 5 and 6 come from the attribute byte of every function used.
    const char* text = FMFunctionName(71 - kFMFirstFunction);  // attribute 0x21
    ASSERT_NE(text, nullptr);
    Compiled attr = Compile(std::string("@") + text + "(\"1\")");
    ASSERT_EQ(attr.result, 0u);
    EXPECT_EQ(attr.flags, kFMFlagAttr5);
    EXPECT_TRUE(FMOpInfo[71] & kFMOpUsed);
}

TEST_F(CompileLimitsTest, SingleReferenceCheck)
{
    CMRefRecord range;
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameDefine("Gone", CMRefMakeRange(&range, 0, CMAddrMake(1, 1, 0)), 0, &name, 1), 0u);
    EXPECT_EQ(Compile("Gone", true, true).result, 0u);
    // A name whose target is deleted no longer resolves.
    auto* record = const_cast<CMRefRecord*>(CMRefGet(name));
    CMRefHandle target = record->first;
    record->first = 0;
    EXPECT_EQ(Compile("Gone", true, true).result, kFMCompileSyntax);
    EXPECT_EQ(Compile("+Gone", true, true).result, 0u);  // a leading "+" skips the check
    EXPECT_EQ(Compile("Gone", true, false).result, 0u);
    record->first = target;
}

}  // namespace

namespace {

class SharedRecordsTest : public FormulaTest {};

// Thousands of ranges taken and given back in an order unlike the taking: each text finds
// its own record again while it is held, and nothing is left at the end.
TEST_F(SharedRecordsTest, ManyRangesShareAndLeave)
{
    const uint32_t before = CMRefLiveCount();
    std::vector<std::vector<uint8_t>> held;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) texts.push_back("A1..B" + std::to_string(i % 1500 + 2));
    for (const std::string& text : texts) {
        Compiled c = Compile(text, false);
        ASSERT_EQ(c.result, 0u);
        held.push_back(c.code);
    }
    EXPECT_EQ(CMRefLiveCount(), before + 1500);
    for (size_t i = 0; i < held.size(); i += 2) FMFormulaReleaseRefs(kCell, held[i].data());
    for (size_t i = 1; i < held.size(); i += 2) {
        Compiled again = Compile(texts[i], false);
        EXPECT_EQ(FMGet32(&again.code[1]), FMGet32(&held[i][1])) << texts[i];
        FMFormulaReleaseRefs(kCell, again.code.data());
    }
    for (size_t i = held.size(); i-- > 1;)
        if (i % 2) FMFormulaReleaseRefs(kCell, held[i].data());
    EXPECT_EQ(CMRefLiveCount(), before);
}

}  // namespace

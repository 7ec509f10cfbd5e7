// Every @function name of the English texts, the argument counts the compiler enforces, and
// add-in calls.
#include "core/formula/fmfunctions.h"
#include "testsupport/formula/formula_fixture.h"

#include <algorithm>
#include <cstring>

namespace {

// Checks the function table against the compiler by walking the function numbers and compiling
// generated calls with too few, enough and too many arguments. Add-in calls go through a finder
// registered for the test and removed again in TearDown, and their code is compared byte by byte.
// The last test switches the decimal character and restores it.
class FunctionsTest : public FormulaTest {
protected:
    void TearDown() override
    {
        FMSetAddInFinder(nullptr);
        FormulaTest::TearDown();
    }
    static std::string Call(const char* name, int args)
    {
        // Call("SUM", 2) gives "@SUM(1;1)"; without arguments the name stands alone, with no
        // parentheses.
        std::string text = std::string("@") + name;
        for (int i = 0; i < args; ++i) text += (i ? ";" : "(") + std::string("1");
        return args ? text + ")" : text;
    }
};

TEST_F(FunctionsTest, EveryNameResolvesAndItsCountIsEnforced)
{
    for (uint32_t number = kFMFirstFunction; number <= kFMLastFunction; ++number) {
        const char* name = FMFunctionName(number - kFMFirstFunction);
        ASSERT_NE(name, nullptr) << number;
        SCOPED_TRACE(name);
        // The widened forms' names are alternative spellings; the functions they widen take more.
        bool alternative = std::any_of(kFMWidenings.begin(), kFMWidenings.end(),
                                       [&](const auto& pair) { return pair[0] == number; });
        bool widens = FMWidenedForm(number) != 0;
        EXPECT_EQ(FMFunctionIndex(name, uint32_t(std::strlen(name))),
                  alternative ? -1 : int32_t(number - kFMFirstFunction));
        // These names are refused in typed text even with an argument, so the count checks below
        // do not apply to them.
        if (alternative || number == kFMOpAddIn || number == kFMOpExtended) {
            EXPECT_EQ(Compile(Call(name, 1)).result, kFMCompileSyntax);
            continue;
        }
        // A negative count means "at least": -1 asks for one argument or more.
        int count = FMOpArgCount(number);
        int least = count < 0 ? -count : count;
        EXPECT_EQ(Compile(Call(name, least)).result, 0u) << least << " arguments";
        if (least > 0) {
            EXPECT_EQ(Compile(Call(name, least - 1)).result, kFMCompileSyntax);
        }
        if (count >= 0) {
            // One argument too many is normally a syntax error, but a function with a widened form
            // accepts it.
            EXPECT_EQ(Compile(Call(name, least + 1)).result, widens ? 0u : kFMCompileSyntax);
        } else {
            EXPECT_EQ(Compile(Call(name, least + 3)).result, 0u);
        }
    }
    EXPECT_EQ(FMFunctionIndex("sum", 3), 80 - int32_t(kFMFirstFunction));  // case does not count
}

// The cursor arrives behind the @ sign and is moved past the name only on a match. The stored name
// includes the @ and its terminator in the size.
bool FindAddIn(const char** cursor, int16_t, FMAddInMatch* out)
{
    static const char kTwo[] = "@TWO(";
    static const char kNone[] = "@NONE";
    if (std::strncmp(*cursor, "TWO", 3) == 0) {
        *cursor += 3;
        *out = FMAddInMatch{kTwo, sizeof kTwo, 2};
        return true;
    }
    if (std::strncmp(*cursor, "NONE", 4) == 0) {
        *cursor += 4;
        *out = FMAddInMatch{kNone, sizeof kNone, 0};
        return true;
    }
    return false;
}

TEST_F(FunctionsTest, AddInCalls)
{
    FMSetAddInFinder(FindAddIn);
    Compiled two = Compile("@TWO(1;2)");
    ASSERT_EQ(two.result, 0u);
    // Two packed numbers of five bytes each, 1 as 1<<6 = 0x40 and 2 as 0x80. Then the add-in code,
    // its argument count 2, the name's size 6 with the low byte first, and the name with its
    // terminator.
    const uint8_t expected[] = {kFMOpPacked, 0x40, 0,   0,          0,   kFMOpPacked, 0x80,
                                0,           0,    0,   kFMOpAddIn, 2,   6,           0,
                                '@',         'T',  'W', 'O',        '(', 0,           kFMOpEnd};
    ASSERT_EQ(two.code.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(two.code.data(), expected, sizeof expected), 0);
    EXPECT_EQ(two.flags, kFMFlagAttr5);
    Compiled none = Compile("@NONE+1");
    ASSERT_EQ(none.result, 0u);
    EXPECT_EQ(none.flags, kFMFlagAttr6);
    // One byte of code, one of argument count, two of size and the six bytes of "@NONE" with its
    // terminator.
    EXPECT_EQ(CMCodeElemLength(none.code.data()), 10u);
    EXPECT_EQ(Compile("@TWO(1)").result, kFMCompileSyntax);
    // Twenty-four add-in calls may be open at once.
    std::string nested;
    // One call more than the limit of twenty-four.
    for (int i = 0; i < 25; ++i) nested += "@TWO(1;";
    EXPECT_EQ(Compile(nested).result, uint32_t(kFMErrTooComplex));
}

TEST_F(FunctionsTest, DecimalCharacterSetting)
{
    FMSetDecimalChar(',');
    // The semicolon still separates arguments while the comma is the decimal character, so @SUM
    // receives 2 and ,5.
    Compiled c = Compile("1,5+@SUM(2;,5)");
    ASSERT_EQ(c.result, 0u);
    // The digits 15 are packed without their decimal character, above the six low bits.
    EXPECT_EQ(FMGet32(&c.code[1]), (15u << 6) | 0x11);
    EXPECT_EQ(FMDecimalChar(), ',');
    FMSetDecimalChar(0);
    EXPECT_EQ(FMDecimalChar(), '.');
}

}  // namespace

// The mathematical @functions: the case table, the generator's sequence, and bodies called
// directly (as the sibling libraries do) with counts they do not take.
#include "testsupport/atfunc/atfunc_fixture.h"

#include "platform/win32/w32clock.h"

#include <cmath>
#include <cstdlib>

namespace {

TEST_F(AtFuncTest, MathCases) { RunCases("math_cases.txt"); }

constexpr uint64_t kModulus = 2147483647;

uint64_t NextState()
{
    AtRandom(0);
    double r = FMNStackAt(0)->number;
    FMNStackDrop();
    EXPECT_GT(r, 0.0);
    EXPECT_LT(r, 1.0);
    return uint64_t(std::llround(r * double(kModulus)));
}

TEST_F(AtFuncTest, RandomFollowsTheMinimalStandardGenerator)
{
    uint64_t s = NextState();
    for (int i = 0; i < 50; ++i) {
        uint64_t next = NextState();
        EXPECT_EQ(next, 16807 * s % kModulus);
        s = next;
    }
}

// The first number after seeding from a test clock at 16:34:56 is the seed's first step.
bool FirstNumberFollowsTheSeed()
{
    SYSTEMTIME start{2026, 12, 1, 21, 16, 34, 56, 789};
    W32ClockSetTest(1000, &start);
    uint64_t seed = (56u << 24) + (34u << 16) + (34u << 8) + 56 + 1;
    bool ok = NextState() == 16807 * seed % kModulus;
    W32ClockUseSystem();
    return ok;
}

// The generator is seeded once per process, so the seed is looked at in a fresh one.
TEST_F(AtFuncTest, RandomIsSeededFromTheLocalTimeOnFirstUse)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstNumberFollowsTheSeed() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(AtFuncTest, RandomIntegerTakesOneStepAndStaysInItsBounds)
{
    uint64_t s = NextState();
    NStackPushReal(1);
    NStackPushReal(6);
    AtRandomInteger(2);
    double r = FMNStackAt(0)->number;
    FMNStackDrop();
    EXPECT_EQ(r, std::trunc(1 + double(16807 * s % kModulus) / double(kModulus) * 6));
    EXPECT_EQ(NextState(), 16807 * 16807 % kModulus * s % kModulus);
    for (int i = 0; i < 200; ++i) {
        NStackPushReal(-3);
        NStackPushReal(3);
        AtRandomInteger(2);
        double v = FMNStackAt(0)->number;
        FMNStackDrop();
        ASSERT_EQ(v, std::trunc(v));
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
}

TEST_F(AtFuncTest, BodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtAbsolute, 2},
        {AtTruncate, 0},
        {AtSquareRoot, 2},
        {AtLog10, 2},
        {AtNaturalLog, 0},
        {AtPi, 1},
        {AtSine, 2},
        {AtCosine, 0},
        {AtTangent, 2},
        {AtArcTangent2, 1},
        {AtArcTangent, 2},
        {AtArcSine, 2},
        {AtArcCosine, 3},
        {AtExponential, 2},
        {AtRemainder, 3},
        {AtRandom, 1},
        {AtRoundDigits, 1},
        {AtFlooredModulo, 1},
        {AtFracPriceToDecimal, 3},
        {AtDecimalToFracPrice, 1},
        {AtRandomInteger, 3},
        {AtRoundUp, 4},
        {AtRoundDown, 0},
        {AtRoundToMultiple, 1},
        {AtRoundTowardZero, 3},
        {AtRoundOdd, 2},
        {AtRoundEven, 0},
        {AtQuotient, 1},
    };
    ExpectCountsRefused(cases, [] { NStackPushReal(1.5); });
}

}  // namespace

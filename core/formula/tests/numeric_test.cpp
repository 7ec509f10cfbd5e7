// The nudged truncation and the numeric helpers on the top of the value stack.
#include "core/formula/fmnumeric.h"
#include "testsupport/formula/eval_fixture.h"

#include <cmath>

namespace {

// The nudge makes up for an error in the last bits before the fraction is dropped. 0.29 * 100 is
// stored as 28.999999999999996 and must give 29, while 2.9999999999999 lies about 1e-13 below 3,
// some two hundred double steps away, and must stay 2.
TEST(NumericNudge, TruncationJustBelowAndAboveIntegersAndHalves)
{
    struct {
        double x, expected;
    } cases[] = {
        {28.999999999999996, 29},  // 0.29 * 100
        {0.29 * 100, 29},
        {-2.9999999999999996, -3},
        {2.9999999999999996, 3},
        {2.5, 2},
        {-2.5, -2},
        {2.4999999999999996, 2},
        {3.0000000000000004, 3},
        {2.9999999999999, 2},  // far more than the nudge below 3
        {-2.7, -2},
        {0.9999999999999999, 1},
        {0.5, 0},
        {0, 0},
        {std::ldexp(1, 47) - 0.5, 140737488355327},  // past the nudge limit
        {std::ldexp(1, 46) - 0.5, 70368744177663},  // the largest nudged magnitudes stay honest
        {1e300, 1e300},
        {5e-324, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FMTruncNudgedValue(c.x), c.expected);
    }
}

TEST(NumericNudge, NudgeMovesAwayFromZeroOnlyBelowTheLimit)
{
    EXPECT_EQ(AtNudgeAwayFromZero(0.0), 0.0);
    EXPECT_GT(AtNudgeAwayFromZero(1.0), 1.0);
    EXPECT_LT(AtNudgeAwayFromZero(-1.0), -1.0);
    // Doubles just above 1 are about 2.2e-16 apart, so this bound allows a nudge of four such
    // steps at most.
    EXPECT_LT(AtNudgeAwayFromZero(1.0) - 1.0, 1e-15);
    double big = std::ldexp(1.5, 46);
    EXPECT_EQ(AtNudgeAwayFromZero(big), big);
    EXPECT_EQ(AtNudgeAwayFromZero(-big), -big);
    EXPECT_TRUE(std::isinf(AtNudgeAwayFromZero(INFINITY)));
}

// AtTruncNudged replaces the top entry in place, so one drop matches each push. ERR and NA must
// come out with their tags intact instead of being truncated as numbers.
TEST_F(EvalTest, TruncNudgedOnTheStackKeepsErrAndNA)
{
    NStackPushReal(-2.9999999999999996);
    AtTruncNudged();
    EXPECT_EQ(FMNStackAt(0)->number, -3);
    FMNStackDrop();
    FMNStackPushErr();
    AtTruncNudged();
    EXPECT_EQ(FMNStackClassifyTop(), kFMTagErr);
    FMNStackDrop();
    FMNStackPushNA();
    AtTruncNudged();
    EXPECT_EQ(FMNStackClassifyTop(), kFMTagNA);
    FMNStackDrop();
}

TEST_F(EvalTest, ExpFlushedGivesExactZeroOnUnderflow)
{
    struct {
        double x;
        const char* expected;
    } cases[] = {{0, "1"},    {1, "2.71828182845905"},   {-800, "0"},
                 {-745, "0"}, {-2, "0.135335283236613"}, {800, "ERR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        NStackPushReal(c.x);
        AtExpFlushed();
        EXPECT_EQ(Describe(), c.expected);
        // exp(-745) is still a denormal of about 5e-324 in double arithmetic, so the stored number
        // is checked as well as its text. The sign needs its own check because -0.0 compares equal
        // to 0.0.
        if (c.x <= -745) {
            EXPECT_EQ(FMNStackAt(0)->number, 0.0);
            EXPECT_FALSE(std::signbit(FMNStackAt(0)->number));
        }
        FMNStackDrop();
    }
    NStackPushReal(-708);  // still a normal number
    AtExpFlushed();
    EXPECT_GT(FMNStackAt(0)->number, 0.0);
    FMNStackDrop();
    FMNStackPushErr();
    AtExpFlushed();
    EXPECT_EQ(Describe(), "ERR");
    FMNStackDrop();
    FMNStackPushNA();
    AtExpFlushed();
    EXPECT_EQ(Describe(), "NA");
    FMNStackDrop();
}

TEST_F(EvalTest, IntegerComparisonsOfTheTop)
{
    struct {
        double top;
        int32_t n;
        int compare, truncCompare;
        double truncated;
    } cases[] = {
        {3.0, 3, 0, 0, 3},
        {2.9999, 3, -1, -1, 2},
        {3.7, 3, 1, 0, 3},
        {-3.7, -3, -1, 0, -3},
        {2.9999999999999996, 3, -1, 0, 3},
        {-1e10, 0, -1, -1, -1e10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.top);
        NStackPushReal(c.top);
        // The plain comparison has to come first, because AtTruncCompareInt leaves the truncated
        // number on the stack. For 3.7 against 3 this gives 1, then the top becomes 3 and the
        // second comparison gives 0.
        EXPECT_EQ(AtCompareToInt(c.n), c.compare);
        EXPECT_EQ(FMNStackDepth(), 1u);
        EXPECT_EQ(AtTruncCompareInt(c.n), c.truncCompare);
        EXPECT_EQ(FMNStackAt(0)->number, c.truncated);
        FMNStackDrop();
    }
    // ERR and NA compare as greater than the integer, even 1000 in the case of ERR, so a result of
    // 1 does not prove that the top is a number.
    FMNStackPushErr();
    EXPECT_EQ(AtCompareToInt(0), 1);
    EXPECT_EQ(AtTruncCompareInt(1000), 1);
    FMNStackDrop();
    FMNStackPushNA();
    EXPECT_EQ(AtCompareToInt(0), 1);
    FMNStackDrop();
}

TEST_F(EvalTest, SquaredDifferenceAccumulatesAndPopsOne)
{
    NStackPushReal(2);  // the mean
    double s = 0;
    for (double x : {1.0, 2.0, 4.0}) {
        // The call pops x but leaves the mean for the next round: 0 + 1 + 0 + 4 gives 5.
        NStackPushReal(x);
        s = AtAddSquaredDiff(s);
        EXPECT_EQ(FMNStackDepth(), 1u);
    }
    EXPECT_EQ(s, 5);
    FMNStackDrop();
    EXPECT_EQ(FMNumberErrKind(AtReturnErr(42)), kFMTagErr);
}

}  // namespace

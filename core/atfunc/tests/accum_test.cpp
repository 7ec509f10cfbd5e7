// Statistics accumulators and the bisection root finder, called as the bodies call them: the
// arguments on the stack, ranges over stored cells, the callbacks under the argument walks.
#include "testsupport/atfunc/atfunc_fixture.h"

#include <cmath>

namespace {

class AccumTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        // B1..B4 1, 2, 3, 4; C1..C3 1, 0, 4; D1..D2 1, -2; E1..E2 1E308, 1E308.
        const struct {
            uint32_t column, row;
            double number;
        } cells[] = {{1, 0, 1}, {1, 1, 2}, {1, 2, 3},  {1, 3, 4},     {2, 0, 1},    {2, 1, 0},
                     {2, 2, 4}, {3, 0, 1}, {3, 1, -2}, {4, 0, 1e308}, {4, 1, 1e308}};
        for (const auto& c : cells) ASSERT_EQ(CMPutNumber(CMAddrMake(c.column, c.row, 0), &c.number), 0u);
    }
    void TearDown() override
    {
        for (CMRefHandle h : refs_) CMRefUse(h, 0);
        AtFuncTest::TearDown();
    }
    // Pushes the range of column c, rows first to last (1-based), as a range argument.
    void PushColumn(uint32_t c, uint32_t first, uint32_t last)
    {
        CMRefRecord r;
        CMRefHandle h = CMRefInternRange(
            CMRefMakeRange(&r, CMAddrMake(c, first - 1, 0), CMAddrMake(c, last - 1, 0)), 0, 0);
        ASSERT_NE(h, 0u);
        refs_.push_back(h);
        FMNStackPushRange(h, 0.0);
    }
    // The sum that a callback leaves over the range of column c with the mean below it.
    std::string Walked(FMCellCallback callback, uint32_t c, uint32_t last, double mean)
    {
        NStackPushReal(mean);
        FMNStackPushZero();
        PushColumn(c, 1, last);
        FMArgForEachCell(callback);
        std::string sum = Describe();
        FMNStackDrop2();
        return sum;
    }
    std::vector<CMRefHandle> refs_;
};

TEST_F(AccumTest, MeanAndVarianceOfTheValuesOfEveryArgument)
{
    PushColumn(1, 1, 2);  // 1, 2
    NStackPushReal(3);
    FMNStackPushLabel("'x");  // a label counts as a value of 0
    uint32_t n = 0;
    double mean = 0, variance = 0, deviation = 0;
    ASSERT_EQ(AtStatMean(3, &n, &mean), kATStatClean);
    EXPECT_EQ(n, 4u);
    EXPECT_DOUBLE_EQ(mean, 1.5);
    EXPECT_EQ(FMNStackDepth(), 3u) << "the arguments stay for the caller";
    FMNStackDropN(3);

    PushColumn(1, 1, 4);  // 1, 2, 3, 4
    ASSERT_EQ(AtStatVariance(1, false, &n, &mean, &variance), kATStatClean);
    EXPECT_EQ(n, 4u);
    EXPECT_DOUBLE_EQ(mean, 2.5);
    EXPECT_DOUBLE_EQ(variance, 1.25);
    ASSERT_EQ(AtStatVariance(1, true, &n, &mean, &variance), kATStatClean);
    EXPECT_DOUBLE_EQ(variance, 5.0 / 3);
    ASSERT_EQ(AtStatStdDev(1, true, &n, &mean, &deviation), kATStatClean);
    EXPECT_DOUBLE_EQ(deviation, std::sqrt(5.0 / 3));
    EXPECT_EQ(FMNStackDepth(), 1u);
    FMNStackDrop();

    // One value: the sample divisor is zero.
    NStackPushReal(7);
    ASSERT_EQ(AtStatVariance(1, true, &n, &mean, &variance), kATStatClean);
    EXPECT_EQ(FMNumberErrKind(variance), kFMTagErr);
    ASSERT_EQ(AtStatStdDev(1, true, &n, &mean, &deviation), kATStatClean);
    EXPECT_EQ(FMNumberErrKind(deviation), kFMTagErr);
    ASSERT_EQ(AtStatVariance(1, false, &n, &mean, &variance), kATStatClean);
    EXPECT_EQ(variance, 0);
    FMNStackDrop();

    // No values: mean 0, variance 0.
    PushColumn(5, 1, 3);
    ASSERT_EQ(AtStatStdDev(1, true, &n, &mean, &deviation), kATStatClean);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(deviation, 0);
    FMNStackDrop();
}

TEST_F(AccumTest, ErrAndNaValuesGiveTheirStatus)
{
    uint32_t n = 99;
    double mean = 99, variance = 99;
    const struct {
        uint32_t column, last;  // a range of column A (cells of the fixture) or of this test
        uint32_t status;
    } cases[] = {
        {0, 4, kATStatErr},  // A1..A4 holds ERR
        {0, 5, kATStatErr},  // ERR and NA: ERR wins
    };
    for (const auto& c : cases) {
        PushColumn(c.column, 1, c.last);
        EXPECT_EQ(AtStatVariance(1, false, &n, &mean, &variance), c.status) << c.column << " " << c.last;
        FMNStackDrop();
    }
    PushColumn(0, 5, 5);  // A5: NA
    PushColumn(1, 1, 4);
    EXPECT_EQ(AtStatMean(2, &n, &mean), kATStatNA);
    FMNStackDrop2();
    FMNStackPushRange(0, 0.0);  // a range that cannot be read
    EXPECT_EQ(AtStatMean(1, &n, &mean), kATStatErr);
    EXPECT_EQ(FMNStackDepth(), 1u);
    FMNStackDrop();
    EXPECT_EQ(n, 99u) << "outputs untouched on a failed status";

    // The sum runs in extended precision: two values of 1E308 have the mean 1E308.
    PushColumn(4, 1, 2);
    EXPECT_EQ(AtStatVariance(1, false, &n, &mean, &variance), kATStatClean);
    EXPECT_EQ(mean, 1e308);
    EXPECT_EQ(variance, 0);
    FMNStackDrop();
}

TEST_F(AccumTest, CallbacksAddTheirTermsToTheSumBelowTheValue)
{
    EXPECT_EQ(Walked(AtSumDev2, 1, 4, 2.5), "5");
    EXPECT_EQ(Walked(AtSumDev3, 1, 4, 2.5), "0");
    EXPECT_EQ(Walked(AtSumDev4, 1, 4, 2.5), "10.25");
    EXPECT_EQ(Walked(AtSumAbsDev, 1, 4, 2.5), "4");
    EXPECT_EQ(Walked(AtSumDev3, 1, 4, 1), "36");  // 0 + 1 + 8 + 27
    EXPECT_EQ(Walked(AtSumLog, 1, 4, 0), "3.17805383034795");  // ln 24
    EXPECT_EQ(Walked(AtSumReciprocal, 1, 4, 0), "2.08333333333333");
    EXPECT_EQ(Walked(AtSumReciprocal, 2, 3, 0), "ERR");  // 1, 0, 4
    EXPECT_EQ(Walked(AtSumReciprocal, 3, 2, 0), "ERR");  // 1, -2
    EXPECT_EQ(Walked(AtSumLog, 3, 2, 0), "ERR");
    EXPECT_EQ(Walked(AtSumDev2, 0, 5, 0), "ERR");  // A1..A5: ERR, then NA
    EXPECT_EQ(Walked(AtSumDev2, 0, 3, 0), "1");  // 1, "abc" as 0, the absent A3 skipped

    // ERR outranks NA whichever comes first, and a term that cannot be formed outranks an NA sum.
    const struct {
        FMCellCallback callback;
        double mean, sum, x;
        const char* value;
    } cases[] = {
        {AtSumReciprocal, 0, 1, 4, "1.25"},         {AtSumReciprocal, 0, FMNAValue(), 0, "ERR"},
        {AtSumReciprocal, 0, FMNAValue(), 4, "NA"}, {AtSumLog, 0, 0, FMNAValue(), "NA"},
        {AtSumDev2, FMNAValue(), 0, 1, "NA"},       {AtSumDev2, FMNAValue(), FMErrValue(), 1, "ERR"},
        {AtSumDev4, 0, 1e300, 1e100, "ERR"},        {AtSumAbsDev, 3, 0, -1, "4"},
    };
    for (const auto& c : cases) {
        NStackPushReal(c.mean);
        NStackPushReal(c.sum);
        NStackPushReal(c.x);
        c.callback();
        EXPECT_EQ(FMNStackDepth(), 2u);
        EXPECT_EQ(Describe(), c.value) << c.value;
        FMNStackDrop2();
    }
    EXPECT_EQ(Walked(AtSumReciprocal, 1, 2, 0), "1.5");
}

void SquareLessTwo(double x, void*) { NStackPushReal(x * x - 2); }
void Identity(double x, void*) { NStackPushReal(x); }
void Unbalanced(double x, void*)
{
    NStackPushReal(x);
    NStackPushReal(x);
}
// Counts its calls in the context.
void CountedLinear(double x, void* context)
{
    ++*static_cast<int*>(context);
    NStackPushReal(x - 0.25);
}

TEST_F(AccumTest, BisectionHalvesTheBracketOntoTheRoot)
{
    AtBisectRoot(SquareLessTwo, 0, 2, nullptr);
    ASSERT_EQ(FMNStackClassifyTop(), kFMTagNumber);
    EXPECT_NEAR(FMNStackAt(0)->number, std::sqrt(2.0), 1e-10);
    FMNStackDrop();

    // No change of sign: the bracket shrinks onto its far end.
    AtBisectRoot(SquareLessTwo, 2, 3, nullptr);
    ASSERT_EQ(FMNStackClassifyTop(), kFMTagNumber);
    EXPECT_NEAR(FMNStackAt(0)->number, 3, 1e-12);
    FMNStackDrop();

    // A root at zero: the bracket is narrow, its midpoint tiny.
    AtBisectRoot(Identity, -0.01, 0.0001, nullptr);
    ASSERT_EQ(FMNStackClassifyTop(), kFMTagNumber);
    EXPECT_NEAR(FMNStackAt(0)->number, 0, 1e-30);
    FMNStackDrop();

    int calls = 0;
    AtBisectRoot(CountedLinear, 0, 1, &calls);
    EXPECT_EQ(Describe(), "0.25");
    EXPECT_EQ(calls, 101);
    FMNStackDrop();

    // A function that leaves more than its one value ends the search.
    AtBisectRoot(Unbalanced, 0, 1, nullptr);
    EXPECT_EQ(FMNStackDepth(), 1u);
    EXPECT_EQ(Describe(), "ERR");
    FMNStackDrop();
}

// Without room for a pass the mean reports ERR and leaves the stack as it was.
TEST_F(AccumTest, FullStackGivesErrStatus)
{
    while (FMNStackRoom() > 2) FMNStackPushOne();
    uint32_t depth = FMNStackDepth(), n;
    double mean;
    EXPECT_EQ(AtStatMean(1, &n, &mean), kATStatErr);
    EXPECT_EQ(FMNStackDepth(), depth);
    FMNStackPushOne();
    EXPECT_EQ(FMNStackDepth(), depth + 1);
    FMNStackDropN(FMNStackDepth());
}

}  // namespace

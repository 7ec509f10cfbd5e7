// The bodies of the list aggregates, the financial @functions and the order statistics on a
// stack with little room left: each answers in place of its arguments, with its value once the
// room suffices, and never touches what lies below.
#include "testsupport/atfunc/atfunc_fixture.h"

#include <vector>

namespace {

using FullStackTest = AtFuncTest;

TEST_F(FullStackTest, BodiesAnswerInPlaceOfTheirArguments)
{
    const struct {
        FMBody body;
        std::vector<double> args;
        const char* value;
    } cases[] = {
        {AtProduct, {2, 3}, "6"},
        {AtSumSquares, {2, 3}, "13"},
        {AtSumNonNegative, {-2, 3}, "3"},
        {AtSumNonPositive, {-2, 3}, "-2"},
        {AtSumEveryNth, {0, 1, 5}, "5"},
        {AtSeriesSum, {2, 1, 1, 1}, "2"},
        {AtSumSquaredDiff, {5, 3}, "4"},
        {AtAnnuityPayment, {1000, 0, 10}, "100"},
        {AtVariableDecliningDepreciation, {10000, 1000, 5, 0, 1}, "4000"},
        {AtNetPresentValue, {0.1, 110}, "100"},
        {AtMedian, {1, 2}, "1.5"},
        {AtKthLargest, {5, 1}, "5"},
        {AtKthSmallest, {5, 1}, "5"},
    };
    for (const auto& c : cases) {
        uint32_t n = uint32_t(c.args.size());
        for (uint32_t room = 0; room <= 5; ++room) {
            while (FMNStackRoom() > room + n) FMNStackPushOne();
            for (double x : c.args) NStackPushReal(x);
            FMCallBody(c.body, int32_t(n));
            EXPECT_EQ(FMNStackRoom(), room + n - 1) << c.value << " with room " << room;
            std::string value = Describe();
            if (room == 5) {
                EXPECT_EQ(value, c.value);
            } else {
                EXPECT_TRUE(value == c.value || value == "ERR") << value << " with room " << room;
            }
            FMNStackDrop();
            EXPECT_EQ(Describe(), "1") << c.value << " with room " << room;
            FMNStackDropN(FMNStackDepth());
        }
    }
    EXPECT_EQ(gFMBodyImbalances, imbalances_);
}

}  // namespace

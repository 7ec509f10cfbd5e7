// Directed rounding: the case table of the rounding @functions, and the core routine on values
// just below and above integers and halves.
#include "testsupport/atfunc/atfunc_fixture.h"

#include <cmath>

namespace {

TEST_F(AtFuncTest, RoundingCases) { RunCases("round_cases.txt"); }

TEST_F(AtFuncTest, DirectedRoundingNearIntegersAndHalves)
{
    const double below3 = std::nextafter(3.0, 0.0), above3 = std::nextafter(3.0, 4.0);
    const double belowHalf = std::nextafter(2.5, 0.0), aboveHalf = std::nextafter(2.5, 3.0);
    struct {
        double x;
        int32_t places;
        double up, down;  // directions 1 and 2
    } cases[] = {
        {below3, 0, 3, 3},
        {above3, 0, 3, 3},
        {-below3, 0, -3, -3},
        {-above3, 0, -3, -3},
        {3 + 1e-13, 0, 4, 3},
        {3 - 1e-13, 0, 3, 2},
        {2.5, 0, 3, 2},
        {belowHalf, 0, 3, 2},
        {aboveHalf, 0, 3, 2},
        {-2.5, 0, -2, -3},
        {0.29, 2, 0.29, 0.29},
        {0.285, 2, 0.29, 0.28},
        {1456, -2, 1500, 1400},
        {-1456, -2, -1400, -1500},
        {1e-310, 0, 1, 0},  // subnormal: all of it a fraction
        {-1e-310, 0, 0, -1},
        {1e-310, 2, 0.01, 0},
        {1e-300, -100, 1e100, 0},  // scaled below every place
        {1e300, 100, 1e300, 1e300},  // too large to scale: no digits at these places
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " at " << c.places);
        for (int direction : {kATRoundTowardPlus, kATRoundTowardMinus}) {
            NStackPushReal(c.x);
            AtRoundDirectedEval(direction, c.places);
            ASSERT_EQ(FMNStackClassifyTop(), kFMTagNumber);
            EXPECT_DOUBLE_EQ(FMNStackAt(0)->number, direction == kATRoundTowardPlus ? c.up : c.down)
                << direction;
            FMNStackDrop();
        }
    }
}

TEST_F(AtFuncTest, DirectedRoundingRefusesNonNumbersAndPlacesOutOfRange)
{
    FMNStackPushNA();
    AtRoundDirectedEval(kATRoundTowardPlus, 0);
    EXPECT_EQ(Describe(), "ERR");
    FMNStackDrop();
    FMNStackPushString("x");
    AtRoundDirectedEval(kATRoundTowardPlus, 0);
    EXPECT_EQ(Describe(), "ERR");
    FMNStackDrop();
    for (int32_t places : {-101, 101, -32768}) {
        NStackPushReal(1.5);
        AtRoundDirectedEval(kATRoundTowardMinus, places);
        EXPECT_EQ(Describe(), "ERR") << places;
        FMNStackDrop();
    }
}

}  // namespace

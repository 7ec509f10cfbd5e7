// The dialogs of names and choices driven headless to their results: each row of a table hands
// a dialog's item event its arguments and reads what the dialog made of them.
#include "dialogs/dialogs.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Checks three conversions with tables of cases: eight argument boxes to a paste mask, five item
// values to a clear mask, and one number to acceptance or refusal. Each case struct holds a name,
// an input and the expected result; the test reads it through GetParam, and the name ends the name
// of the generated test. The functions are called directly on values built in the test, so no case
// depends on another.
struct MaskCase {
    const char* name;
    std::vector<double> boxes;  // arguments 0 to 7
    uint32_t mask;
};

class PasteMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PasteMask, TheBoxesGiveTheMaskOfPaste)
{
    DLGItemEvent event;
    // Only the boxes listed become arguments, so {1} passes a single argument and {} none, which
    // tests absent arguments rather than zeros.
    for (double b : GetParam().boxes) event.args.push_back(DLGNumberArg(b));
    EXPECT_EQ(DLGPasteOptionsMask(event), GetParam().mask);
}

// 0x177 has seven bits set for eight boxes, because the fourth adds nothing. The first box gives
// 0x001 and the eighth 0x100, and -2 counts as on like any other non-zero value.
INSTANTIATE_TEST_SUITE_P(Dialogs, PasteMask,
                         ::testing::Values(MaskCase{"OnlyTheFourthIsNotRead", {0, 0, 0, 1, 0, 0, 0, 0}, 0},
                                           MaskCase{"AllEight", {1, 1, 1, 1, 1, 1, 1, 1}, 0x177},
                                           MaskCase{"TheFirstAlone", {1}, 0x001},
                                           MaskCase{"TheLastAnyNonZero", {0, 0, 0, 0, 0, 0, 0, -2}, 0x100},
                                           MaskCase{"MissingArgumentsReadAsOff", {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClearCase {
    const char* name;
    std::array<int32_t, kDLGClearItems> items;  // item values 1 to 5
    uint32_t mask;
};

class ClearMask : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearMask, TheItemsGiveTheMaskOfClear)
{
    EXPECT_EQ(DLGClearOptionsMask(GetParam().items), GetParam().mask);
}

// The single rows give 0x06, 0x01 and 0x08, together 0x0F. The second and fifth items add the
// remaining 0x30 of 0x3F, but only at exactly 1: with both at 2 the mask stays 0.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ClearMask,
    ::testing::Values(ClearCase{"TheFirstAloneGivesStylesAndFormats", {1, 0, 0, 0, 0}, 0x06},
                      ClearCase{"TheContents", {0, 0, 1, 0, 0}, 0x01},
                      ClearCase{"TheBorders", {0, 0, 0, 1, 0}, 0x08},
                      ClearCase{"CommentsAndScriptsOnlyAtOne", {0, 2, 0, 0, 2}, 0},
                      ClearCase{"AllAtOne", {1, 1, 1, 1, 1}, 0x3F},
                      ClearCase{"NoneChosen", {0, 0, 0, 0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    double value;
    bool refused;
};

class PositiveNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PositiveNumber, OnlyAWholeNumberOfOneOrMoreIsAccepted)
{
    const NumberCase& c = GetParam();
    DLGItemEvent event;
    event.args = {DLGNumberArg(c.value)};
    TKQuietSection quiet;
    // A refusal leaves the handler by raising, so the call runs inside TKCatch. The event is read
    // afterwards and must count as handled in both outcomes.
    const TKCaught caught = TKCatch([&] { DLGcPositiveNumberDlg::OnItemEvent(&event); });
    EXPECT_EQ(event.handled, 1u);
    EXPECT_EQ(caught.code, c.refused ? kDLGErrNotPositive : 0u) << "a refusal is shown and raised";
    EXPECT_EQ(event.status, c.refused ? kDLGStatusRefused : 0u);
    EXPECT_EQ(event.failedIndex, 0u);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, PositiveNumber,
                         ::testing::Values(NumberCase{"One", 1, false}, NumberCase{"Many", 40, false},
                                           NumberCase{"Zero", 0, true}, NumberCase{"Negative", -3, true},
                                           NumberCase{"AFraction", 0.5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

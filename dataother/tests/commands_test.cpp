// The DATAOTHER tool's commands through the dispatch on small sheets: what-if tables repeated
// from their presets and reset, a regression with the tool's labels, a backsolve undone, the
// backsolver's answers when it finds no solution, the matrices and the distribution, and the
// presets each command leaves.
#include "dataother/tests/dataother_fixture.h"

#include "dataother/docommands.h"

#include "core/cellmgr/cellmgr.h"
#include "core/dbase/doanalysis.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32msgbox.h"

#include <cmath>

namespace {

using Extent = std::vector<uint16_t>;

TEST_F(DataOtherTest, TheToolMakesItsDataSetWithTheCommandTrait)
{
    EXPECT_EQ(tool_->CreateObject(kDOcDSetId + 0x200, folder_, nullptr, 0), nullptr) << "another class";
    EXPECT_EQ(set_->GetClassId(), 0x017A0200u);
    EXPECT_NE(set_->CastTo(0x01780200), nullptr);
    EXPECT_EQ(set_->OwnerDocument(), folder_);
    // The low byte of the id is the command's position: 0x00 is the first and 0x0A the eleventh.
    // Both names being right shows that the name table is in step with the ids from end to end.
    EXPECT_STREQ(TKCommandName(0x01780300), "Distribution");
    EXPECT_STREQ(TKCommandName(0x0178030A), "RunLastWhatIfTable");
    // Creation succeeds without an owner; the lack of a document shows only when a command looks
    // for it.
    auto* orphan = static_cast<DOcDSet*>(tool_->CreateObject(kDOcDSetId, nullptr, nullptr, 0));
    TKValue none;
    TKValueInitRecord(&none);
    TKCaught caught =
        TKCatch([&] { TKExecuteCommand(orphan, nullptr, kDOCmdRegressionReset, &none, 0, 0, 0); });
    EXPECT_EQ(caught.code, kTKErrNoTarget) << "a data set without a worksheet document";
    delete orphan;
}

TEST_F(DataOtherTest, WhatIfTablesRunRepeatFromTheirPresetsAndReset)
{
    // One input: E1 feeds B1; the table A1..B4 collects B1 for 1, 2, 3.
    Number(4, 0, 0, 5);
    // Cells are given as column, row and sheet from 0, so this is B1. With E1 at 5 it starts out
    // as 50.
    Formula(1, 0, 0, "+E1*10");
    for (uint16_t r = 1; r <= 3; ++r) Number(0, r, 0, r);
    // An extent is the first corner followed by the last, each as column, row and sheet: 0, 0, 0,
    // 1, 3, 0 is A1..B4 on the first sheet.
    ASSERT_EQ(Run(kDOCmdWhatIfTable1, {RangeArg({0, 0, 0, 1, 3, 0}), RangeArg({4, 0, 0, 4, 0, 0})}), 0u);
    for (uint16_t r = 1; r <= 3; ++r) EXPECT_EQ(Value(1, r, 0), 10.0 * r) << r;
    EXPECT_EQ(Value(4, 0, 0), 5) << "the input is given back";
    EXPECT_EQ(Preset(kDOPresetWhatIf1Output), (Extent{0, 0, 0, 1, 3, 0}));
    EXPECT_EQ(Preset(kDOPresetWhatIf1Input), (Extent{4, 0, 0, 4, 0, 0}));
    EXPECT_EQ(Setting(kDOPresetLastWhatIf), 1);
    // Repeated from the presets after the formula changed.
    Formula(1, 0, 0, "+E1*100");
    // The stored kind is 1, so the table and its input come from the two presets of that kind. A4
    // holds 3, and 3 * 100 gives the 300 expected in B4.
    ASSERT_EQ(Run(kDOCmdRunLastWhatIfTable), 0u);
    EXPECT_EQ(Value(1, 3, 0), 300);

    // Two inputs: the formula in the table's corner, E1 down the first column, E2 along the row.
    Number(4, 1, 0, 1);
    Formula(6, 0, 0, "+E1*E2");
    Number(6, 1, 0, 2);
    Number(6, 2, 0, 3);
    Number(7, 0, 0, 10);
    Number(8, 0, 0, 20);
    ASSERT_EQ(Run(kDOCmdWhatIfTable2,
                  {RangeArg({6, 0, 0, 8, 2, 0}), RangeArg({4, 0, 0, 4, 0, 0}), RangeArg({4, 1, 0, 4, 1, 0})}),
              0u);
    // For H2, G2 = 2 goes into E1 and H1 = 10 into E2, which makes 2 * 10 = 20. In the same way I3
    // is 3 * 20 = 60.
    EXPECT_EQ(Value(7, 1, 0), 20);
    EXPECT_EQ(Value(8, 1, 0), 40);
    EXPECT_EQ(Value(7, 2, 0), 30);
    EXPECT_EQ(Value(8, 2, 0), 60);
    EXPECT_EQ(Setting(kDOPresetLastWhatIf), 2);
    EXPECT_EQ(Preset(kDOPresetWhatIf2Input2), (Extent{4, 1, 0, 4, 1, 0}));

    // A table of one row is refused as too small, and the input is untouched.
    EXPECT_EQ(Run(kDOCmdWhatIfTable1, {RangeArg({0, 0, 0, 1, 0, 0}), RangeArg({4, 0, 0, 4, 0, 0})}),
              kDOMissingTableReport);
    EXPECT_EQ(Value(4, 0, 0), 5);

    ASSERT_EQ(Run(kDOCmdWhatIfTableReset), 0u);
    // The last kind is reset to the number 0, which lies outside 1 to 3 and makes the repeat
    // command return at once.
    EXPECT_EQ(Setting(kDOPresetLastWhatIf), 0);
    EXPECT_TRUE(Preset(kDOPresetWhatIf1Output).empty());
    EXPECT_TRUE(Preset(kDOPresetWhatIf2Output).empty());
    // H1 feeds the second table. Had that table been repeated, H2 would now be 2 * 1000 = 2000, so
    // the old 20 proves that nothing ran.
    Number(7, 0, 0, 1000);
    ASSERT_EQ(Run(kDOCmdRunLastWhatIfTable), 0u);
    EXPECT_EQ(Value(7, 1, 0), 20) << "nothing is repeated after a reset";
}

TEST_F(DataOtherTest, ARegressionWritesTheToolsLabelsAndKeepsItsArguments)
{
    for (uint16_t r = 0; r < 4; ++r) {
        // x is 1, 2, 3, 4 and y is 3, 5, 7, 9, so y = 2x + 1 holds exactly and the fit must give
        // the constant 1 and the coefficient 2.
        Number(0, r, 0, r + 1);
        Number(1, r, 0, 2 * r + 3);
    }
    ASSERT_EQ(Run(kDOCmdRegression, {RangeArg({0, 0, 0, 0, 3, 0}), RangeArg({1, 0, 0, 1, 3, 0}),
                                     RangeArg({3, 0, 0, 3, 0, 0}), LongArg(0)}),
              0u);
    // The output argument is the single cell D1, and the block spreads from there: the title in
    // E1, the constant in G2, the coefficient in F8.
    EXPECT_EQ(Text(4, 0, 0), "'Regression output");
    EXPECT_EQ(Text(3, 8, 0), "'Std errors of coefficients");
    EXPECT_NEAR(Value(6, 1, 0), 1, 1e-12) << "the constant";
    EXPECT_NEAR(Value(5, 7, 0), 2, 1e-12) << "the coefficient";
    EXPECT_EQ(Value(6, 4, 0), 4) << "observations";
    // Four observations less two fitted terms, the constant and the coefficient, leave 2.
    EXPECT_EQ(Value(6, 5, 0), 2) << "degrees of freedom";
    EXPECT_EQ(Preset(kDOPresetRegressionX), (Extent{0, 0, 0, 0, 3, 0}));
    EXPECT_EQ(Preset(kDOPresetRegressionOutput), (Extent{3, 0, 0, 3, 0, 0}));
    EXPECT_EQ(Setting(kDOPresetRegressionYIntercept), 0);
    // Forced through the origin: mode 1.
    ASSERT_EQ(Run(kDOCmdRegression, {RangeArg({0, 0, 0, 0, 3, 0}), RangeArg({1, 0, 0, 1, 3, 0}),
                                     RangeArg({3, 0, 0, 3, 0, 0}), LongArg(1)}),
              0u);
    EXPECT_EQ(Value(6, 1, 0), 0);
    // Without a constant only the coefficient is fitted, so 4 - 1 = 3 degrees of freedom remain.
    EXPECT_EQ(Value(6, 5, 0), 3);
    EXPECT_EQ(Setting(kDOPresetRegressionYIntercept), 1);
    ASSERT_EQ(Run(kDOCmdRegressionReset), 0u);
    EXPECT_TRUE(Preset(kDOPresetRegressionY).empty());
    EXPECT_EQ(Setting(kDOPresetRegressionYIntercept), 0);
    // Two observations leave no degrees of freedom.
    EXPECT_EQ(Run(kDOCmdRegression, {RangeArg({0, 0, 0, 0, 1, 0}), RangeArg({1, 0, 0, 1, 1, 0}),
                                     RangeArg({3, 0, 0, 3, 0, 0}), LongArg(0)}),
              kDOErrNoFreedom);
}

TEST_F(DataOtherTest, ABacksolveThroughTheToolIsUndoneAsOneStep)
{
    Number(0, 0, 0, 1);
    // B1 is the square of A1 and starts at 1. The wanted 4 is reached at A1 = 2.
    Formula(1, 0, 0, "+A1*A1");
    // The wanted value as a text, read as a formula.
    ASSERT_EQ(
        Run(kDOCmdBacksolve, {RangeArg({1, 0, 0, 1, 0, 0}), TextArg("2+2"), RangeArg({0, 0, 0, 0, 0, 0})}),
        0u);
    EXPECT_EQ(Value(0, 0, 0), 2) << "the whole number nearest the root";
    EXPECT_EQ(Value(1, 0, 0), 4);
    // The preset holds the number 4 and not the text, because the command converts its argument in
    // place before it stores it.
    EXPECT_EQ(Setting(kDOPresetBacksolveEqualTo), 4);
    EXPECT_EQ(Preset(kDOPresetBacksolveMakeCell), (Extent{1, 0, 0, 1, 0, 0}));
    // A single undo has to take back the changed cell and the presets alike, so both are checked
    // below.
    TKUndoPerform(nullptr);
    // The undo restores A1; B1 is a formula and is brought up to date before it is read.
    CMRecalcIfNeeded(1);
    EXPECT_EQ(Value(0, 0, 0), 1) << "the cell to change as it was";
    EXPECT_EQ(Value(1, 0, 0), 1);
    EXPECT_EQ(Setting(kDOPresetBacksolveEqualTo), 0);
    EXPECT_TRUE(Preset(kDOPresetBacksolveMakeCell).empty());
}

TEST_F(DataOtherTest, WhenNoSolutionIsFoundTheFourthArgumentDecides)
{
    // A1 * A1 + 1 never reaches 0.
    struct Case {
        const char* id;
        int32_t action;  // -1: omitted
        int answer;  // the user's answer to the question, 0 when none is asked
        uint32_t code;
    };
    // The action numbers go in as the fourth argument. 256 drops the error without a question, 258
    // asks just as an omitted argument does, and 257 matches neither branch of the command, so the
    // error stays.
    const Case cases[] = {
        {"accepted silently", 256, 0, 0},    {"kept as an error", 257, 0, kDOErrNoSolution},
        {"asked and accepted", -1, IDOK, 0}, {"asked and refused", -1, IDCANCEL, kDOErrNoSolution},
        {"asked when given", 258, IDOK, 0},
    };
    for (const Case& c : cases) {
        // Set again for each case, since an accepted search leaves A1 changed. From A1 = 3 the
        // formula starts at 10.
        Number(0, 0, 0, 3);
        Formula(1, 0, 0, "+A1*A1+1");
        // Queued ahead of the run, because the question is put while the command is still running.
        if (c.answer) W32QueueMessageBoxAnswer(c.answer, "closest");
        TKValue* formula = RangeArg({1, 0, 0, 1, 0, 0});
        TKValue* changing = RangeArg({0, 0, 0, 0, 0, 0});
        // An omitted action is left out of the call altogether and not passed as an empty record;
        // the member table has a variant with three arguments for it.
        uint32_t code = c.action < 0
                            ? Run(kDOCmdBacksolve, {formula, NumberArg(0), changing})
                            : Run(kDOCmdBacksolve, {formula, NumberArg(0), changing, LongArg(c.action)});
        EXPECT_EQ(code, c.code) << c.id;
        // Checked in each case, so that a question put where none is expected fails as well as a
        // missing one.
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), c.answer ? 1u : 0u) << c.id;
        if (!code) {
            // A1 * A1 + 1 is smallest at A1 = 0, where it is 1. The closest point therefore lies
            // near 0, well away from the starting 3.
            EXPECT_LT(std::fabs(Value(0, 0, 0)), 0.1) << c.id << ": the best point is kept";
        }
    }
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

TEST_F(DataOtherTest, TheBacksolversSettingsAreKeptWhenItsFailureIsReported)
{
    // Called as the dispatch would, outside its step: the report raises after the presets.
    Number(0, 0, 0, 1);
    // B1 holds a plain 7 and no formula, so changing A1 can't move it and the search has nothing
    // to solve.
    Number(1, 0, 0, 7);
    TKValue* formula = RangeArg({1, 0, 0, 1, 0, 0});
    TKValue* wanted = NumberArg(4.5);
    TKValue* changing = RangeArg({0, 0, 0, 0, 0, 0});
    // The command writes into its records, so it gets an array of its own, cleared at the end of
    // the test; the fixture releases the three source records itself.
    TKValue args[3];
    for (int i = 0; i < 3; ++i) TKValueInitRecord(&args[i]);
    TKValueToArg(formula, &args[0], nullptr, nullptr);
    TKValueToArg(wanted, &args[1], nullptr, nullptr);
    TKValueToArg(changing, &args[2], nullptr, nullptr);
    EXPECT_EQ(TKCatch([&] { DOBacksolveCmd(set_, args, 3); }).code, kDOErrMakeCell) << "a constant";
    EXPECT_EQ(Setting(kDOPresetBacksolveEqualTo), 4.5);
    EXPECT_EQ(Preset(kDOPresetBacksolveMakeCell), (Extent{1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Value(0, 0, 0), 1) << "nothing changed";
    for (TKValue& v : args) TKValueClear(&v);
}

TEST_F(DataOtherTest, MatricesAndTheDistributionKeepTheirRanges)
{
    const double a[4] = {4, 7, 2, 6};
    // The array is read row by row, with i % 2 as the column and i / 2 as the row: i = 2 puts 2
    // into A2. The matrix is 4, 7 over 2, 6.
    for (uint16_t i = 0; i < 4; ++i) Number(i % 2, i / 2, 0, a[i]);
    ASSERT_EQ(Run(kDOCmdMatrixInvert, {RangeArg({0, 0, 0, 1, 1, 0}), RangeArg({3, 0, 0, 3, 0, 0})}), 0u);
    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is 6, -7, -2 and 4, each divided by
    // 10.
    const double inverse[4] = {0.6, -0.7, -0.2, 0.4};
    for (uint16_t i = 0; i < 4; ++i) EXPECT_NEAR(Value(3 + i % 2, i / 2, 0), inverse[i], 1e-15) << i;
    EXPECT_EQ(Preset(kDOPresetInvertInput), (Extent{0, 0, 0, 1, 1, 0}));
    // The second factor is the inverse left in D1..E2 by the run above, so the product written
    // from G1 on is the identity; its first row, 1 and 0, is checked.
    ASSERT_EQ(Run(kDOCmdMatrixMultiply,
                  {RangeArg({0, 0, 0, 1, 1, 0}), RangeArg({3, 0, 0, 4, 1, 0}), RangeArg({6, 0, 0, 6, 0, 0})}),
              0u);
    EXPECT_NEAR(Value(6, 0, 0), 1, 1e-12);
    EXPECT_NEAR(Value(7, 0, 0), 0, 1e-12);
    EXPECT_EQ(Preset(kDOPresetMultiplyOutput), (Extent{6, 0, 0, 6, 0, 0}));
    EXPECT_EQ(Run(kDOCmdMatrixInvert, {RangeArg({0, 0, 0, 1, 0, 0}), RangeArg({3, 0, 0, 3, 0, 0})}),
              kDOErrNotSquare);

    const double values[4] = {5, 10, 15, 35};
    for (uint16_t r = 0; r < 4; ++r) Number(0, r + 10, 0, values[r]);
    for (uint16_t r = 0; r < 3; ++r) Number(10, r, 0, 10.0 * (r + 1));
    ASSERT_EQ(Run(kDOCmdDistribution, {RangeArg({0, 10, 0, 0, 13, 0}), RangeArg({10, 0, 0, 10, 2, 0})}), 0u);
    // The bins are 10, 20 and 30, and a value equal to a bin belongs to it: 5 and 10 give 2, 15
    // gives 1, the third bin gets 0. The 35 lies above the last bin and is counted in an extra row
    // below it.
    const double counts[4] = {2, 1, 0, 1};
    for (uint16_t r = 0; r < 4; ++r) EXPECT_EQ(Value(11, r, 0), counts[r]) << r;
    EXPECT_EQ(Preset(kDOPresetDistributionBins), (Extent{10, 0, 0, 10, 2, 0}));
    EXPECT_EQ(Preset(kDOPresetDistributionValues), (Extent{0, 10, 0, 0, 13, 0}));
}

}  // namespace

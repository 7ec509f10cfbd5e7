// List aggregates: the case table over stored cells, and references that no longer resolve.
#include "core/atfunc/tests/sheet_cells.h"
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

class ListAggTest : public AtFuncTest {
protected:
    // The base set-up comes first because it starts the store that the cells below are written to.
    void SetUp() override
    {
        AtFuncTest::SetUp();
        // Column A is left to the base fixture's own cells. J2 and J4 stay empty, so J1..J5 is a
        // range with gaps, and L1 and L2 hold formulas, one giving 6 and one a text.
        PutSheetCells({
            {"B1", "1"},      {"B2", "2"}, {"B3", "3"},   {"B4", "4"},  {"B5", "5"},  {"C1", "2"},
            {"C2", "'x"},     {"C3", "3"}, {"D1", "-1"},  {"D2", "2"},  {"D3", "-3"}, {"E1", "-1"},
            {"E2", "NA"},     {"E3", "2"}, {"E4", "ERR"}, {"F1", "1"},  {"G1", "2"},  {"H1", "3"},
            {"F2", "4"},      {"G2", "5"}, {"H2", "6"},   {"F4", "1"},  {"F5", "2"},  {"F6", "3"},
            {"G4", "4"},      {"G5", "5"}, {"G6", "6"},   {"I1", "'a"}, {"I2", "'b"}, {"J1", "1"},
            {"J3", "3"},      {"J5", "5"}, {"K1", "1"},   {"K2", "1"},  {"K3", "1"},  {"L1", "+2*3"},
            {"L2", "+\"t\""},
        });
    }
};

TEST_F(ListAggTest, ListAggCases) { RunCases("listagg_cases.txt"); }

TEST_F(ListAggTest, ReferencesThatDoNotResolveGiveErr)
{
    // GONE stands alone, after valid arguments and on either side of a pair: @PRODUCT(2;GONE) must
    // give ERR, not 2.
    const char* formulas[] = {
        "@PRODUCT(GONE)",
        "@PRODUCT(2;GONE)",
        "@SUMSQ(GONE)",
        "@SUMNONNEGATIVE(GONE)",
        "@SUMNONPOSITIVE(1;GONE)",
        "@SUMEVERYNTH(0;1;GONE)",
        "@SERIESSUM(2;1;1;GONE)",
        "@SUMSQUAREDDIFF(GONE;B1..B2)",
        "@SUMSQUAREDDIFF(1;GONE)",
    };
    // A failed define, compile or delete returns another text, such as "no name", so it cannot
    // pass for ERR.
    for (const char* formula : formulas) EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

}  // namespace

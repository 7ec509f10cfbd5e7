// Order statistics: the case table over stored cells, references that no longer resolve, and
// the general pool's figures around every body, also when its array cannot be had.
#include "core/atfunc/tests/sheet_cells.h"
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

class OrderStatTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        PutSheetCells({
            {"B1", "1"},  {"B2", "2"},  {"B3", "3"},  {"B4", "4"},  {"C1", "3"},  {"C2", "1"},
            {"C3", "2"},  {"D1", "5"},  {"D2", "9"},  {"D3", "9"},  {"D4", "1"},  {"E1", "1"},
            {"E2", "'x"}, {"E3", "3"},  {"F1", "1"},  {"F2", "NA"}, {"F3", "3"},  {"F4", "ERR"},
            {"G1", "1"},  {"G2", "2"},  {"G3", "2"},  {"G4", "3"},  {"H1", "7"},  {"I1", "10"},
            {"I2", "20"}, {"I3", "30"}, {"I4", "40"}, {"I5", "50"}, {"J1", "'a"}, {"J2", "'b"},
        });
    }
};

TEST_F(OrderStatTest, OrderStatCases) { RunCases("orderstat_cases.txt"); }

TEST_F(OrderStatTest, ReferencesThatDoNotResolveGiveErr)
{
    const char* formulas[] = {
        "@MEDIAN(GONE)",        "@MEDIAN(1;GONE)",       "@PUREMEDIAN(GONE)", "@LARGE(GONE;1)",
        "@SMALL(GONE;1)",       "@PERCENTILE(0.5;GONE)", "@DECILE(5;GONE)",   "@QUARTILE(1;GONE)",
        "@PERCENTRANK(1;GONE)", "1+@MEDIAN(GONE)",
    };
    for (const char* formula : formulas) EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

// The array is freed on every path: values, NA, ERR, bad arguments after the array was filled;
// without memory for it the result is ERR.
TEST_F(OrderStatTest, GeneralPoolReturnsToItsStart)
{
    const struct {
        const char* formula;
        const char* withoutMemory;  // an NA or ERR among the values is found before the array is asked for
    } cases[] = {
        {"@MEDIAN(B1..B4;C1..C3)", "ERR"}, {"@PUREMEDIAN(E1..E4)", "ERR"},     {"@LARGE(D1..D4;2)", "ERR"},
        {"@SMALL(D1..D4;5)", "ERR"},       {"@PERCENTILE(0.9;I1..I5)", "ERR"}, {"@QUARTILE(3;I1..I5)", "ERR"},
        {"@PERCENTRANK(2;G1..G4)", "ERR"}, {"@PERCENTRANK(2;F1..F3)", "NA"},   {"@MEDIAN(F1..F4)", "ERR"},
    };
    SpendKernelReserve();
    for (const auto& c : cases) ExpectPoolReturns(c.formula, c.withoutMemory);
}

}  // namespace

// Financial @functions: the case table over stored cells, flows over a long column, and the
// general pool's figures around the dated flows, also when their array cannot be had.
#include "core/atfunc/tests/sheet_cells.h"
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

class FinancialTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        PutSheetCells({
            {"B1", "110"},    {"B2", "121"},   {"C1", "110"},   {"C3", "121"},   {"D1", "-100"},
            {"D2", "110"},    {"E1", "-100"},  {"F1", "-100"},  {"F2", "50"},    {"F3", "-100"},
            {"G1", "-1000"},  {"G2", "300"},   {"G3", "400"},   {"G4", "400"},   {"G5", "300"},
            {"H1", "-10000"}, {"H2", "2750"},  {"H3", "4250"},  {"H4", "3250"},  {"H5", "2750"},
            {"I1", "39448"},  {"I2", "39508"}, {"I3", "39751"}, {"I4", "39859"}, {"I5", "39904"},
            {"J1", "39508"},  {"J2", "39448"}, {"K1", "-100"},  {"K2", "100"},   {"L1", "39448"},
            {"L2", "39814"},  {"M1", "100"},   {"M2", "100"},   {"N1", "-100"},  {"N2", "NA"},
            {"O1", "39448"},  {"O2", "ERR"},
        });
    }
};

TEST_F(FinancialTest, FinancialCases) { RunCases("financial_cases.txt"); }

// 8000 periods at 10 %: growing the flows and dividing at the end would overflow.
TEST_F(FinancialTest, NetPresentValueOfALongColumn)
{
    double one = 1;
    for (uint32_t row = 0; row < 8000; ++row) ASSERT_EQ(CMPutNumber(CMAddrMake(25, row, 0), &one), 0u);
    EXPECT_EQ(Eval("@ROUND(@NPV(0.1;Z1..Z8000);10)"), "10");
    EXPECT_EQ(Eval("@ROUND(@NPV(0;Z1..Z8000);10)"), "8000");
}

TEST_F(FinancialTest, ReferencesThatDoNotResolveGiveErr)
{
    const char* formulas[] = {
        "@NPV(0.1;GONE)",
        "@IRR(0.1;GONE)",
        "@DATEDNETPRESENTVALUE(0.1;GONE;A1..A2)",
        "@DATEDINTERNALRATE(0.1;A1..A2;GONE)",
    };
    for (const char* formula : formulas) EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

TEST_F(FinancialTest, DatedFlowsGiveTheirArrayBack)
{
    const char* formulas[] = {
        "@DATEDNETPRESENTVALUE(0.09;H1..H5;I1..I5)", "@DATEDINTERNALRATE(0.1;H1..H5;I1..I5)",
        "@DATEDINTERNALRATE(0.1;M1..M2;L1..L2)",  // no change of sign
        "@DATEDINTERNALRATE(0.1;N1..N2;L1..L2)",  // NA
        "@DATEDNETPRESENTVALUE(0.09;H1..H2;J1..J2)",  // dates out of order
    };
    SpendKernelReserve();
    for (const char* formula : formulas) ExpectPoolReturns(formula, "ERR");
}

}  // namespace

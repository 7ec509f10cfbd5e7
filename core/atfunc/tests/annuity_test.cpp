// Annuity @functions with optional arguments: the case table over stored flows, and the
// modified internal rate of a column long enough that its grown flows pass the largest double.
#include "core/atfunc/tests/sheet_cells.h"
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

class AnnuityTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        PutSheetCells({
            {"B1", "110"},
            {"B2", "121"},
            {"G1", "-1000"},
            {"G2", "300"},
            {"G3", "400"},
            {"G4", "500"},
            {"G5", "-200"},
            {"H1", "-100"},
            {"H2", "NA"},
            {"H3", "100"},
            {"H4", "ERR"},
        });
    }
};

TEST_F(AnnuityTest, AnnuityCases) { RunCases("annuity_cases.txt"); }

// -1000 and then 7999 flows of 1: grown at 10 % they reach 1.1^7998 / 0.1, about 1E332.
// Reference values from the definition at 40 digits.
TEST_F(AnnuityTest, ModifiedRateOfALongColumn)
{
    double flow = -1000;
    ASSERT_EQ(CMPutNumber(CMAddrMake(25, 0, 0), &flow), 0u);
    flow = 1;
    for (uint32_t row = 1; row < 8000; ++row) ASSERT_EQ(CMPutNumber(CMAddrMake(25, row, 0), &flow), 0u);
    EXPECT_TRUE(AgreesTo12Digits(Eval("@MIRR(Z1..Z8000;0.1;0.1)"), "0.09936697131720818"));
    EXPECT_TRUE(AgreesTo12Digits(Eval("@MIRR(Z1..Z8000;0.1;0.1;1)"), "0.09936689220150907"));
}

TEST_F(AnnuityTest, ReferencesThatDoNotResolveGiveErr)
{
    for (const char* formula : {"@MIRR(GONE;0.1;0.12)", "@MIRR(GONE;0.1;0.12;1)", "@NPV(0.1;GONE;1)"})
        EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

TEST_F(AnnuityTest, BodiesCalledWithWrongCountsLeaveOneErrAndSpareWhatLiesBelow)
{
    const WrongCount cases[] = {
        {AtFutureValueEx, 2},
        {AtFutureValueEx, 6},
        {AtPresentValueEx, 2},
        {AtPresentValueEx, 6},
        {AtPaymentEx, 2},
        {AtPaymentEx, 6},
        {AtTermEx, 2},
        {AtTermEx, 6},
        {AtCumulativePrincipal, 3},
        {AtCumulativePrincipal, 8},
        {AtCumulativeInterest, 3},
        {AtCumulativeInterest, 8},
        {AtRateEx, 2},
        {AtRateEx, 7},
        {AtModifiedInternalRate, 2},
        {AtModifiedInternalRate, 4},
        {AtModifiedInternalRateFlag, 2},
        {AtModifiedInternalRateFlag, 5},
        {AtNetPresentValueEx, 1},
        {AtNetPresentValueEx, 4},
        {AtSemiannualMortgagePayment, 2},
        {AtSemiannualMortgagePayment, 4},
        {AtCompoundFutureValue, 2},
        {AtCompoundFutureValue, 5},
        {AtCompoundPresentValue, 0},
        {AtCompoundPresentValue, 5},
    };
    ExpectCountsRefused(cases);
}

}  // namespace

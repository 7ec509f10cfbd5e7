// Descriptive statistics, paired-range statistics and tests: the case table over stored cells
// (reference values worked out to 30 digits), references that no longer resolve, and the
// general pool's figures around every body, also when the chi-square table's margins cannot be
// had.
#include "testsupport/atfunc/sheet_fixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

class DescStatTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        Put({"B1 2.1",  "B2 3.4",  "B3 1.9",  "B4 5.6",  "B5 4.4",  "B6 3.3",  "B7 2.8",  "B8 4.9",
             "C1 3.9",  "C2 5.1",  "C3 4.7",  "C4 6.2",  "C5 5.5",  "C6 4.8",  "D1 1",    "D2 2",
             "D3 3",    "E1 1",    "E2 4",    "F1 1",    "F2 0",    "F3 4",    "G1 1",    "G2 'x",
             "G3 3",    "G4 5",    "H1 1",    "H2 #ERR", "I1 #NA",  "I2 2",    "J1 10.1", "J2 12.3",
             "J3 9.8",  "J4 11.5", "J5 10.9", "J6 13.2", "K1 9.7",  "K2 11.9", "K3 9.9",  "K5 10.2",
             "K6 12.5", "L1 2",    "L2 4",    "L3 7",    "M1 3.1",  "M2 4.9",  "M3 7.2",  "M4 8.8",
             "M5 11.1", "N1 1",    "N2 2",    "N3 3",    "N4 4",    "N5 5",    "O1 10",   "P1 20",
             "Q1 30",   "O2 20",   "P2 25",   "Q2 15",   "S1 18",   "S2 22",   "S3 31",   "S4 29",
             "T1 25",   "T2 25",   "T3 25",   "T4 25",   "U1 2",    "U2 4",    "U3 6",    "V1 1",
             "V2 2",    "V3 3",    "W1 1",    "W3 3",    "X1 2",    "X2 4",    "X3 6",    "Y1 7",
             "Y2 7",    "Y3 7",    "B:O1 10", "B:P1 20", "B:Q1 30", "B:O2 20", "B:P2 25", "B:Q2 15"});
    }
};

TEST_F(DescStatTest, DescStatCases) { RunCases("descstat_cases.txt"); }

TEST_F(DescStatTest, ReferencesThatDoNotResolveGiveErr)
{
    const char* formulas[] = {
        "@MEANABSDEV(GONE)",         "@SUMSQDEV(1;GONE)",         "@GEOMEAN(GONE)",
        "@HARMEAN(GONE;1)",          "@KURTOSIS(GONE)",           "@SKEWNESS(GONE;1)",
        "@STDERRMEAN(GONE)",         "@WEIGHTEDAVG(GONE;D1..D2)", "@COVARIANCE(GONE;D1..D2)",
        "@CORRELATION(D1..D2;GONE)", "@FORECAST(1;GONE;D1..D2)",  "@FTEST(GONE;D1..D3)",
        "@TTEST(D1..D3;GONE)",       "@TTEST(GONE;D1..D3;2)",     "@ZTEST(GONE;1;1)",
        "@ZTEST(D1..D3;1;1;2;GONE)", "@CHISQUARETEST(GONE)",      "@CHISQUARETEST(D1..D2;GONE)",
        "1+@GEOMEAN(GONE)",
    };
    for (const char* formula : formulas) EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

// The chi-square table's margins are the family's own temporary (the weighted average's comes
// from the sum of products); they go back on every path, and without memory the result is ERR.
TEST_F(DescStatTest, GeneralPoolReturnsToItsStart)
{
    const struct {
        const char* formula;
        const char* withoutMemory;
    } cases[] = {
        {"@CHISQUARETEST(O1..Q2)", "ERR"},
        {"@CHISQUARETEST(A:O1..B:Q2)", "ERR"},
        {"@CHISQUARETEST(D1..D3)", "ERR"},
        {"@CHISQUARETEST(H1..I2)", "ERR"},
        {"@CHISQUARETEST(S1..S4;T1..T4)", "0.221385387189488"},
        {"@WEIGHTEDAVG(U1..U3;V1..V3)", "ERR"},
        {"@TTEST(J1..J6;K1..K6;2)", "0.0454200326745537"},
        {"@KURTOSIS(B1..B8;1)", "-1.11336678086687"},
    };
    SpendKernelReserve();
    for (const auto& c : cases) ExpectPoolReturns(c.formula, c.withoutMemory);
}

// Called with counts the compiler never lets through, the bodies leave one ERR and spare what lies
// below their arguments.
TEST_F(DescStatTest, WrongArgumentCountsLeaveOneErr)
{
    const WrongCount cases[] = {
        {AtMeanAbsDeviation, 0}, {AtSumSqDeviation, 0},  {AtGeometricMean, 0}, {AtHarmonicMean, 0},
        {AtKurtosis, 0},         {AtKurtosis, 3},        {AtSkewness, 3},      {AtStdErrMean, 0},
        {AtWeightedAverage, 1},  {AtWeightedAverage, 4}, {AtCovariance, 1},    {AtCovariance, 4},
        {AtCorrelation, 3},      {AtForecast, 2},        {AtForecast, 4},      {AtFTestProb, 3},
        {AtTTestProb, 1},        {AtTTestProb, 5},       {AtZTestProb, 2},     {AtZTestProb, 8},
        {AtChiSquareTest, 0},    {AtChiSquareTest, 3},
    };
    ExpectCountsRefused(cases, [] { NStackPushReal(1); });
}

// On a stack with no room above their arguments the bodies that walk through the stack answer
// ERR in their place; the pair walks need none.
TEST_F(DescStatTest, FullStackGivesErr)
{
    const struct {
        FMBody body;
        const char* args;  // ranges of sheet A, a number where it begins with a digit
        const char* value = "ERR";
    } cases[] = {
        {AtMeanAbsDeviation, "B1..B8"},
        {AtSumSqDeviation, "B1..B8"},
        {AtGeometricMean, "B1..B8"},
        {AtHarmonicMean, "B1..B8"},
        {AtKurtosis, "B1..B8"},
        {AtSkewness, "B1..B8"},
        {AtStdErrMean, "B1..B8"},
        {AtWeightedAverage, "U1..U3 V1..V3"},
        {AtCovariance, "J1..J6 K1..K6", "1.4496"},
        {AtFTestProb, "B1..B8 C1..C6"},
        {AtTTestProb, "B1..B8 C1..C6"},
        {AtZTestProb, "B1..B8 3 1.2"},
        {AtChiSquareTest, "O1..Q2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::vector<std::string> args;
        for (std::istringstream in(c.args); !in.eof();) args.emplace_back(), in >> args.back();
        while (FMNStackRoom() > args.size()) FMNStackPushOne();
        for (const std::string& a : args) {
            if (a[0] >= '0' && a[0] <= '9') {
                NStackPushReal(std::strtod(a.c_str(), nullptr));
                continue;
            }
            CMRefRecord r;
            size_t dots = a.find("..");
            NStackPushTempRange(CMRefMakeRange(&r, At(a.substr(0, dots)), At(a.substr(dots + 2))));
        }
        FMCallBody(c.body, int32_t(args.size()));
        EXPECT_EQ(Describe(), c.value);
        EXPECT_EQ(FMNStackRoom(), args.size() - 1);
        FMNStackDropN(FMNStackDepth());
    }
    EXPECT_EQ(gFMBodyImbalances, imbalances_);
}

}  // namespace

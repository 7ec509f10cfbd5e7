// Regression and correlation @functions: the case table over published reference data sets
// (their certified statistics, and exact designs whose statistics are known in closed form),
// references that no longer resolve, and the general pool's figures around every body.
#include "testsupport/atfunc/sheet_fixture.h"

#include "cellengine/ceconvert.h"
#include "core/dbase/dbase.h"
#include "core/formula/fminterp.h"

#include <iomanip>
#include <sstream>

namespace {

// The reference data sets of the statistical reference data for linear least squares, a row of
// the table a line, the response first.
constexpr const char* kNorris = R"(
0.1 0.2
338.8 337.4
118.1 118.2
888.0 884.6
9.2 10.1
228.1 226.5
668.5 666.3
998.5 996.3
449.1 448.6
778.9 777.0
559.2 558.2
0.3 0.4
0.1 0.6
778.1 775.5
668.8 666.9
339.3 338.0
448.9 447.5
10.8 11.6
557.7 556.0
228.3 228.1
998.0 995.8
888.8 887.6
119.6 120.2
0.3 0.3
0.6 0.3
557.6 556.8
339.3 339.1
888.0 887.2
998.5 999.0
778.9 779.0
10.2 11.1
117.6 118.3
228.9 229.2
668.4 669.1
449.2 448.9
0.2 0.5)";

constexpr const char* kLongley = R"(
60323 83.0 234289 2356 1590 107608 1947
61122 88.5 259426 2325 1456 108632 1948
60171 88.2 258054 3682 1616 109773 1949
61187 89.5 284599 3351 1650 110929 1950
63221 96.2 328975 2099 3099 112075 1951
63639 98.1 346999 1932 3594 113270 1952
64989 99.0 365385 1870 3547 115094 1953
63761 100.0 363112 3578 3350 116219 1954
66019 101.2 397469 2904 3048 117388 1955
67857 104.6 419180 2822 2857 118734 1956
68169 108.4 442769 2936 2798 120445 1957
66513 110.8 444546 4681 2637 121950 1958
68655 112.6 482704 3813 2552 123366 1959
69564 114.2 502601 3931 2514 125368 1960
69331 115.7 518173 4806 2572 127852 1961
70551 116.9 554894 4007 2827 130081 1962)";

// The load x and its square beside the deflection.
constexpr const char* kPontius = R"(
0.11019 150000 22500000000
0.21956 300000 90000000000
0.32949 450000 202500000000
0.43899 600000 360000000000
0.54803 750000 562500000000
0.65694 900000 810000000000
0.76562 1050000 1102500000000
0.87487 1200000 1440000000000
0.98292 1350000 1822500000000
1.09146 1500000 2250000000000
1.20001 1650000 2722500000000
1.30822 1800000 3240000000000
1.41599 1950000 3802500000000
1.52399 2100000 4410000000000
1.63194 2250000 5062500000000
1.73947 2400000 5760000000000
1.84646 2550000 6502500000000
1.95392 2700000 7290000000000
2.06128 2850000 8122500000000
2.16844 3000000 9000000000000
0.11052 150000 22500000000
0.22018 300000 90000000000
0.32939 450000 202500000000
0.43886 600000 360000000000
0.54798 750000 562500000000
0.65739 900000 810000000000
0.76596 1050000 1102500000000
0.87474 1200000 1440000000000
0.983 1350000 1822500000000
1.0915 1500000 2250000000000
1.20004 1650000 2722500000000
1.30818 1800000 3240000000000
1.41613 1950000 3802500000000
1.52408 2100000 4410000000000
1.63159 2250000 5062500000000
1.73965 2400000 5760000000000
1.84696 2550000 6502500000000
1.95445 2700000 7290000000000
2.06177 2850000 8122500000000
2.16829 3000000 9000000000000)";

// Filip: the response and x, whose powers to the tenth are the predictors; their normal
// equations are singular to every working precision.
constexpr const char* kFilip = R"(
0.8116 -6.860120914
0.9072 -4.324130045
0.9052 -4.358625055
0.9039 -4.358426747
0.8053 -6.955852379
0.8377 -6.661145254
0.8667 -6.355462942
0.8809 -6.118102026
0.7975 -7.115148017
0.8162 -6.815308569
0.8515 -6.519993057
0.8766 -6.204119983
0.8885 -5.853871964
0.8859 -6.109523091
0.8959 -5.79832982
0.8913 -5.482672118
0.8959 -5.171791386
0.8971 -4.851705903
0.9021 -4.517126416
0.909 -4.143573228
0.9139 -3.709075441
0.9199 -3.499489089
0.8692 -6.300769497
0.8872 -5.953504836
0.89 -5.642065153
0.891 -5.031376979
0.8977 -4.680685696
0.9035 -4.329846955
0.9078 -3.928486195
0.7675 -8.56735134
0.7705 -8.363211311
0.7713 -8.107682739
0.7736 -7.823908741
0.7775 -7.522878745
0.7841 -7.218819279
0.7971 -6.920818754
0.8329 -6.628932138
0.8641 -6.323946875
0.8804 -5.991399828
0.7668 -8.781464495
0.7633 -8.663140179
0.7678 -8.473531488
0.7697 -8.247337057
0.77 -7.971428747
0.7749 -7.676129393
0.7796 -7.352812702
0.7897 -7.072065318
0.8131 -6.774174009
0.8498 -6.478861916
0.8741 -6.159517513
0.8061 -6.835647144
0.846 -6.53165267
0.8751 -6.224098421
0.8856 -5.910094889
0.8919 -5.598599459
0.8934 -5.290645224
0.894 -4.974284616
0.8957 -4.64454848
0.9047 -4.290560426
0.9129 -3.885055584
0.9209 -3.408378962
0.9219 -3.13200249
0.7739 -8.726767166
0.7681 -8.66695597
0.7665 -8.511026475
0.7703 -8.165388579
0.7702 -7.886056648
0.7761 -7.588043762
0.7809 -7.283412422
0.7961 -6.995678626
0.8253 -6.691862621
0.8602 -6.392544977
0.8809 -6.067374056
0.8301 -6.684029655
0.8664 -6.378719832
0.8834 -6.065855188
0.8898 -5.752272167
0.8964 -5.132414673
0.8963 -4.811352704
0.9074 -4.098269308
0.9119 -3.66174277
0.9228 -3.2644011)";

class RegressionTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        saved_ = FMGetEvalHooks();
        FMSetEvalHooks(CEEvalHooks());
        PutTable("B:A1", kNorris);
        PutTable("C:A1", kLongley);
        PutTable("B:D1", kPontius);
        std::istringstream filip(kFilip);
        std::ostringstream filipPowers;
        for (double y, x; filip >> y >> x;) {
            filipPowers << std::setprecision(17) << y;
            for (double power = x, p = 1; p <= 10; ++p, power *= x) filipPowers << ' ' << power;
            filipPowers << '\n';
        }
        PutTable("C:I1", filipPowers.str().c_str());
        std::ostringstream noInt1, wampler1;
        for (int x = 60; x <= 70; ++x) noInt1 << x + 70 << ' ' << x << '\n';
        PutTable("B:H1", noInt1.str().c_str());
        PutTable("B:K1", "3 4\n4 5\n4 6");
        // The polynomial of degree 5 with every coefficient 1, exactly, at x = 0..20.
        for (int64_t x = 0; x <= 20; ++x) {
            int64_t power = 1, y = 1;
            std::ostringstream powers;
            for (int p = 1; p <= 5; ++p) {
                power *= x;
                y += power;
                powers << ' ' << power;
            }
            wampler1 << y << powers.str() << '\n';
        }
        PutTable("B:N1", wampler1.str().c_str());
        Put({"A1 1",    "A2 2",    "A3 3",   "A4 4",    "B1 3",    "B2 5",   "B3 7",    "B4 9",   "C1 1",
             "C2 2",    "C3 3",    "D1 2",   "D2 4",    "D3 6",    "D4 8",   "E1 'x",   "E2 2",   "E3 3",
             "E4 4",    "F1 1",    "F2 2",   "G1 1",    "G2 4",    "G3 'x",  "G4 8",    "H1 1",   "H2 3",
             "H3 4",    "H4 2",    "I1 5",   "I3 2",    "I4 6",    "J1 1",   "J2 #ERR", "K1 #NA", "K2 2",
             "L1 7",    "L2 7",    "L3 7",   "L4 7",    "N1 1",    "N2 2",   "N3 3",    "N4 4",   "O1 2",
             "O2 4",    "O3 6",    "O4 8",   "P1 10",   "Q1 20",   "R1 30",  "P2 20",   "Q2 25",  "R2 15",
             "T1 10.1", "T2 12.3", "T3 9.8", "T4 11.5", "T5 10.9", "T6 13.2"});
    }
    void TearDown() override
    {
        FMSetEvalHooks(saved_);
        SheetTest::TearDown();
    }

    // Numbers written from a corner, a line a row.
    static void PutTable(const char* corner, const char* rows)
    {
        CMCellAddr first = At(corner);
        std::istringstream lines(rows);
        std::string line;
        uint32_t row = CMAddrRow(first);
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            std::istringstream fields(line);
            uint32_t column = CMAddrColumn(first);
            for (double x; fields >> x; ++column)
                ASSERT_EQ(CMPutNumber(CMAddrMake(column, row, CMAddrSheet(first)), &x), 0u) << corner;
            ++row;
        }
    }

    const FMEvalHooks* saved_ = nullptr;
};

TEST_F(RegressionTest, RegressionCases) { RunCases("regression_cases.txt"); }

// An inverse of half the size: each correction takes only half the coefficients' error away.
uint32_t HalfInverse(const long double* source, uint32_t rows, uint32_t columns, long double* target)
{
    uint32_t rc = DOMatrixInvert(source, rows, columns, target);
    for (uint32_t i = 0; i < rows * columns; ++i) target[i] /= 2;
    return rc;
}

// Coefficients that do not settle, or no matrix routines at all, give ERR rather than a number
// on the way; the counts need no solve.
TEST_F(RegressionTest, SolvesThatDoNotConvergeGiveErr)
{
    const FMEvalHooks poor{.matrixInvert = HalfInverse, .matrixMultiply = DOMatrixMultiply};
    const FMEvalHooks none{};
    for (const FMEvalHooks* hooks : {&poor, &none}) {
        FMSetEvalHooks(hooks);
        for (const char* selector : {"1", "2", "3", "101", "206"})
            EXPECT_EQ(Eval(std::string("@REGRESSIONSTAT(C:B1..C:G16;C:A1..C:A16;") + selector + ")"), "ERR")
                << selector << (hooks == &none ? " without routines" : "");
        EXPECT_EQ(Eval("@REGRESSIONSTAT(C:B1..C:G16;C:A1..C:A16;5)"), "9");
    }
    FMSetEvalHooks(CEEvalHooks());
}

TEST_F(RegressionTest, ReferencesThatDoNotResolveGiveErr)
{
    const char* formulas[] = {
        "@REGRESSIONSTAT(GONE;B1..B2;4)",     "@REGRESSIONSTAT(A1..A2;GONE;4)",
        "@CORRELATIONSQUARED(GONE;B1..B2)",   "@REGRESSIONSTDERROR(B1..B2;GONE)",
        "1+@CORRELATIONSQUARED(B1..B2;GONE)",
    };
    for (const char* formula : formulas) EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

// The observations and the working matrices come from the general pool and go back on every
// path; without memory for them the statistic is ERR.
TEST_F(RegressionTest, GeneralPoolReturnsToItsStart)
{
    const struct {
        const char* formula;
        const char* withoutMemory;
    } cases[] = {
        {"@REGRESSIONSTAT(C:B1..C:G16;C:A1..C:A16;101)", "ERR"},
        {"@REGRESSIONSTAT(A1..A4;B1..B4;4)", "ERR"},
        {"@REGRESSIONSTAT(A1..B4;H1..H4;101)", "ERR"},
        {"@REGRESSIONSTAT(E1..E4;B1..B4;1)", "ERR"},
        {"@REGRESSIONSTAT(A1..A4;B1..B4;1;0)", "0"},
        {"@CORRELATIONSQUARED(B:A1..B:A36;B:B1..B:B36)", "0.999993745883712"},
    };
    SpendKernelReserve();
    for (const auto& c : cases) ExpectPoolReturns(c.formula, c.withoutMemory);
}

// Called with counts the compiler never lets through, the bodies leave one ERR and spare what lies
// below their arguments.
TEST_F(RegressionTest, WrongArgumentCountsLeaveOneErr)
{
    const WrongCount cases[] = {
        {AtRegressionStat, 2},     {AtRegressionStat, 5},     {AtCorrelationSquared, 1},
        {AtCorrelationSquared, 3}, {AtRegressionStdError, 0},
    };
    ExpectCountsRefused(cases, [] { NStackPushReal(1); });
}

}  // namespace

// List statistics @functions: the case table over stored cells, argument lists at the
// variance bodies' limit, bodies on a full stack, references that no longer resolve, and the
// general pool's figures around every body, also when its temporary array cannot be had.
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

class StatTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        struct {
            const char* cell;  // column letter and row
            const char* label;
            double number;
        } cells[] = {
            {"B1", nullptr, 7},     {"B2", nullptr, 5},     {"B3", nullptr, 3}, {"C1", nullptr, 1},
            {"C2", "x", 0},         {"C4", nullptr, 3},     {"D1", nullptr, 2}, {"D3", nullptr, 4},
            {"E1", nullptr, 2},     {"F1", nullptr, 1},     {"F2", nullptr, 2}, {"F3", nullptr, 3},
            {"G1", nullptr, 4},     {"G2", nullptr, 5},     {"G3", nullptr, 6}, {"F5", nullptr, 1},
            {"G5", nullptr, 2},     {"H5", nullptr, 3},     {"H1", "", 0},      {"H2", "y", 0},
            {"H4", nullptr, 5},     {"I1", nullptr, 5},     {"I2", nullptr, 5}, {"I3", nullptr, 3},
            {"J1", nullptr, 1e308}, {"J2", nullptr, 1e308},
        };
        for (const auto& c : cells) {
            CMCellAddr a = CMAddrMake(uint32_t(c.cell[0] - 'A'), uint32_t(c.cell[1] - '1'), 0);
            ASSERT_EQ(c.label ? CMPutLabel(a, c.label, '\'') : CMPutNumber(a, &c.number), 0u) << c.cell;
        }
        ASSERT_EQ(CMPutError(CMAddrMake(3, 1, 0), kCMValueNA), 0u);  // D2
        ASSERT_EQ(CMPutError(CMAddrMake(4, 1, 0), kCMValueErr), 0u);  // E2
        ASSERT_EQ(CMPutError(CMAddrMake(4, 2, 0), kCMValueNA), 0u);  // E3
        // Formula cells with a text, a number and an NA result.
        const char* formulas[] = {"+\"t\"", "+1+1", "+A5"};
        for (uint32_t row = 0; row < 3; ++row) {
            FMCode code[kFMCodeBuffer];
            uint32_t offset, length;
            FMFormulaFlags flags;
            CMCellAddr a = CMAddrMake(11, row, 0);
            ASSERT_EQ(FMCompileFormula(formulas[row], {a, 0}, code, &offset, &length, &flags, false), 0u);
            ASSERT_EQ(CMFormulaStore(a, 0, code, length, 0, nullptr, 0), 0u);
        }
        CMRecalcAll();
        ASSERT_EQ(FMRecalcLoop(0), 0u);
    }
};

TEST_F(StatTest, StatCases) { RunCases("stat_cases.txt"); }

// More arguments than the compiler lets a formula have reach the bodies from other callers.
TEST_F(StatTest, VariancesTakeAtMost96Arguments)
{
    for (uint32_t opcode : {87u, 88u, 135u, 136u, 157u, 158u, 159u, 160u}) {
        for (int32_t count : {96, 97}) {
            for (int32_t i = 0; i < count; ++i) FMNStackPushOne();
            FMCallBody(FMOpBody(opcode), count);
            EXPECT_EQ(FMNStackDepth(), 1u) << opcode;
            EXPECT_EQ(Describe(), count == 96 ? "0" : "ERR") << opcode << " with " << count;
            FMNStackDropN(FMNStackDepth());
        }
    }
}

// A body needs room above its arguments for its working entries; on a full stack it answers
// ERR in their place and leaves what lies below alone.
TEST_F(StatTest, FullStackGivesErr)
{
    struct {
        FMBody body;
        uint32_t room;  // entries it needs above the arguments 0 and 1
        const char* value;  // its value with that room
    } cases[] = {
        {AtListSum, 3, "1"},      {AtListAverage, 3, "0.5"},   {AtListCount, 3, "2"},
        {AtListMin, 3, "0"},      {AtListVarSample, 3, "0.5"}, {AtListStdDevPopulation, 3, "0.5"},
        {AtNumericCount, 3, "2"}, {AtCountBlankCells, 3, "0"}, {AtChooseArgument, 1, "1"},
    };
    for (const auto& c : cases) {
        for (uint32_t room : {c.room - 1, c.room}) {
            while (FMNStackRoom() > room + 2) FMNStackPushOne();
            FMNStackPushZero();
            FMNStackPushOne();
            FMCallBody(c.body, 2);
            EXPECT_EQ(Describe(), room < c.room ? "ERR" : c.value) << c.value << " with room " << room;
            EXPECT_EQ(FMNStackRoom(), room + 1);
            FMNStackDropN(FMNStackDepth());
        }
    }
    EXPECT_EQ(gFMBodyImbalances, imbalances_);
}

// A name deleted after the formula was compiled leaves a reference that does not resolve: the
// walks report it and the result is ERR, also inside a larger expression.
TEST_F(StatTest, ReferencesThatDoNotResolveGiveErr)
{
    const char* formulas[] = {
        "@SUM(GONE)",        "@SUM(1;GONE;2)", "@AVG(GONE)",        "@COUNT(GONE)",
        "@PURECOUNT(GONE)",  "@MIN(GONE)",     "@MAX(1;GONE)",      "@VAR(GONE)",
        "@STDS(1;GONE)",     "@RANK(1;GONE)",  "@SUMPRODUCT(GONE)", "@SUMPRODUCT(F1..F2;GONE)",
        "@COUNTBLANK(GONE)", "1+@COUNT(GONE)",
    };
    for (const char* formula : formulas) EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

// The array of resolved ranges is the only temporary; without memory for it the result is ERR.
TEST_F(StatTest, GeneralPoolReturnsToItsStart)
{
    struct {
        const char* formula;
        bool needsMemory;
    } cases[] = {
        {"@SUM(C1..C4;D1..D3)", false},
        {"@AVG(!C3)", false},
        {"@COUNT(A1..A5)", false},
        {"@MIN(D1..D3;A4)", false},
        {"@VARS(5)", false},
        {"@STD(1;2;3;4)", false},
        {"@PURESTDS(C1..C4)", false},
        {"@RANK(4;B1..B3)", false},
        {"@RANK(5;B1..B3;2)", false},
        {"@COUNTBLANK(H1..H4)", false},
        {"@SUMPRODUCT(F1..F3;G1..G3)", true},
        {"@SUMPRODUCT(F1..F3;F5..H5)", true},
        {"@SUMPRODUCT(F1..F3;@NA)", true},
        {"@SUMPRODUCT(F1..F3;G1..G3;F1..F3;G1..G3;F1..F3)", true},
    };
    SpendKernelReserve();
    for (const auto& c : cases) ExpectPoolReturns(c.formula, c.needsMemory ? "ERR" : nullptr);
}

}  // namespace

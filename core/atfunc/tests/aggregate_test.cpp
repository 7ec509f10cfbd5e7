// Aggregates by function code and subtotals: the case table over stored cells with nested
// aggregates and subtotals, the call test on compiled code, the part of a row or a column after
// its last subtotal, and references that no longer resolve.
#include "core/atfunc/tests/sheet_cells.h"
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

const SheetCells kCells = {
    {"B1", "1"},
    {"B2", "2"},
    {"B3", "'x"},
    {"B4", "+@AGGREGATE(9;B1..B3)"},
    {"B5", "4"},
    {"B6", "+@SUBTOTAL(B1..B2)"},
    {"D1", "5"},
    {"E1", "1"},
    {"E2", "NA"},
    {"E3", "ERR"},
    {"F1", "+\"t\""},
    {"G1", "1"},
    {"G2", "2"},
    {"G3", "+@SUBTOTAL(G1..G2)"},
    {"G4", "5"},
    {"G5", "+@SUBTOTAL(G4)"},
    {"G6", "7"},
    {"H1", "NA"},
    {"H2", "+@SUBTOTAL(H1)"},
    {"I1", "1"},
    {"J1", "+@SUBTOTAL(I1)"},
    {"K1", "2"},
    {"L1", "3"},
    {"M1", "+381+1"},  // the number alone is no call
    {"M2", "+@SUM(@AGGREGATE(9;D1))"},
};

class AggregateTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        PutSheetCells(kCells);
    }
    void TearDown() override
    {
        EraseSheetCells(kCells);
        AtFuncTest::TearDown();
    }
};

TEST_F(AggregateTest, AggregateCases) { RunCases("aggregate_cases.txt"); }

TEST_F(AggregateTest, CallTestFindsTheExtendedNumberBeforeItsCall)
{
    EXPECT_TRUE(ATCellCallsExtended(SheetCell("B4"), kATAggregateNumber));
    EXPECT_FALSE(ATCellCallsExtended(SheetCell("B4"), kATSubtotalNumber));
    EXPECT_TRUE(ATCellCallsExtended(SheetCell("B6"), kATSubtotalNumber));
    EXPECT_TRUE(ATCellCallsExtended(SheetCell("M2"), kATAggregateNumber)) << "nested inside another call";
    EXPECT_FALSE(ATCellCallsExtended(SheetCell("M1"), kATAggregateNumber));
    EXPECT_FALSE(ATCellCallsExtended(SheetCell("B1"), kATAggregateNumber)) << "no formula";
    EXPECT_FALSE(ATCellCallsExtended(SheetCell("Z9"), kATAggregateNumber)) << "no cell";
    EXPECT_EQ(Eval("@AGGREGATE(9;M1..M2)"), "382");
}

TEST_F(AggregateTest, RangeAfterTheLastSubtotal)
{
    struct {
        const char* first;
        const char* last;
        uint32_t result;
        const char* outFirst;  // with result 1, the part from here to the last cell
    } cases[] = {
        {"G1", "G6", 1, "G6"},  // after the subtotal in G5
        {"G1", "G5", 0, nullptr},  // the last cell is a subtotal
        {"G1", "G2", 1, "G1"},  // no subtotal: the whole column
        {"G3", "G4", 1, "G4"},    {"I1", "L1", 1, "K1"},  // along a row
        {"B1", "C2", 0, nullptr},  // a block
    };
    for (const auto& c : cases) {
        CMRefRecord in, out = {};
        CMRefMakeRange(&in, SheetCell(c.first), SheetCell(c.last));
        ASSERT_EQ(AtRangeAfterSubtotals(&in, &out), c.result) << c.first << ".." << c.last;
        if (!c.result) continue;
        EXPECT_EQ(out.first, SheetCell(c.outFirst)) << c.first << ".." << c.last;
        EXPECT_EQ(out.last, SheetCell(c.last)) << c.first << ".." << c.last;
        EXPECT_EQ(out.fileId, 0) << "file-relative sheets of file 0";
    }
    EXPECT_EQ(AtRangeAfterSubtotals(nullptr, nullptr), 0u);
}

TEST_F(AggregateTest, ReferencesThatDoNotResolveGiveErr)
{
    const char* formulas[] = {
        "@AGGREGATE(9;GONE)",  "@AGGREGATE(2;B1..B2;GONE)", "@AGGREGATE(10;GONE)",
        "@SUMSUBTOTALS(GONE)", "@SUBTOTAL(GONE)",           "1+@AGGREGATE(3;GONE)",
    };
    for (const char* formula : formulas) EXPECT_EQ(EvalWithNameGone(formula), "ERR") << formula;
}

}  // namespace

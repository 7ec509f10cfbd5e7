// One-click sums: a blank cell under a column of numbers gets its sum, a cell between runs
// totals the nearer one (the column on a tie), a block totals into its empty last row, its empty
// last column or both, and a cell that holds something, a shape with no empty line or a range
// over several sheets is left alone.
#include "framework/kernel/tkdispatch.h"
#include "sheet/range/tests/scanner_fixture.h"

#include <string>

namespace {

class ZintSum : public ScannerTest {
protected:
    uint32_t Sum(std::initializer_list<uint16_t> e)
    {
        SHcRange* r = Range(e);
        return Try([&] { TKExecuteCommand(r, nullptr, kSHMethodZintSum, nullptr, 0, 0, 0); });
    }
    std::string Shown(uint16_t column, uint16_t row)
    {
        char text[kSHDisplayTextRoom] = "";
        SHCellDisplayTextAt(Range({0, 0, 0, 0, 0, 0}), 0, column, row, text, sizeof text);
        return text;
    }
};

TEST_F(ZintSum, ABlankCellUnderAColumnOfNumbersGetsItsSum)
{
    Fill({{"'Sales"}, {"1"}, {"2"}, {"3"}});
    ASSERT_EQ(Sum({0, 4, 0, 0, 4, 0}), 0u);
    EXPECT_EQ(Entries(0, 4, 0, 4), "@SUM(A2..A4)|");
    EXPECT_EQ(Shown(0, 4), "6");
}

TEST_F(ZintSum, ACellBetweenTwoRunsTotalsTheNearerOne)
{
    // D4: numbers three rows above it, and two columns to its left.
    Fill({{"", "", "", "5"}, {"", "", "", "5"}, {"", "", "", "5"}, {"", "7", "8", ""}});
    ASSERT_EQ(Sum({3, 3, 0, 3, 3, 0}), 0u);
    EXPECT_EQ(Entries(3, 3, 3, 3), "@SUM(B4..C4)|") << "the run on the left is nearer";
    // F4: three rows above and three columns to the left: the column.
    Fill({{"4"}, {"4"}, {"4"}}, 5, 0);
    Fill({{"1", "1", "1"}}, 2, 3);
    ASSERT_EQ(Sum({5, 3, 0, 5, 3, 0}), 0u);
    EXPECT_EQ(Entries(5, 3, 5, 3), "@SUM(F1..F3)|") << "a tie totals the column";
}

TEST_F(ZintSum, ABlockTotalsIntoItsEmptyLastRowAndColumn)
{
    Fill({{"1", "2"}, {"3", "4"}, {"5", "6"}});
    ASSERT_EQ(Sum({0, 0, 0, 2, 3, 0}), 0u);
    // The row of totals comes second and writes the corner over the column's sum.
    EXPECT_EQ(Entries(0, 3, 2, 3), "@SUM(A1..A3)|@SUM(B1..B3)|@SUM(C1..C3)|");
    EXPECT_EQ(Entries(2, 0, 2, 2), "@SUM(A1..B1)|@SUM(A2..B2)|@SUM(A3..B3)|");
    EXPECT_EQ(Shown(2, 3), "21");

    // One column with an empty last row: the column alone.
    Fill({{"2"}, {"3"}}, 5, 0);
    ASSERT_EQ(Sum({5, 0, 0, 5, 2, 0}), 0u);
    EXPECT_EQ(Entries(5, 2, 6, 2), "@SUM(F1..F2)||");
    EXPECT_EQ(Entries(6, 0, 6, 1), "||");
}

TEST_F(ZintSum, WhatHasNoEmptyLineOrIsNotBlankIsLeftAlone)
{
    Fill({{"1", "2"}, {"3", "4"}});
    const Bytes before = Settled();
    const std::string cells = Entries(0, 0, 2, 2);
    for (auto e : {std::vector<uint16_t>{0, 1, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 0}, {0, 2, 0, 0, 2, 1}})
        EXPECT_EQ(Sum({e[0], e[1], e[2], e[3], e[4], e[5]}), 0u);
    EXPECT_EQ(Entries(0, 0, 2, 2), cells) << "a filled cell, a full block, two sheets";
    EXPECT_EQ(Kind(0, 2, 1), 0u);
    EXPECT_EQ(Settled(), before);
}

}  // namespace

// The cell scanner over a worksheet: nearest numbers, blocks bridged over gaps and bounded by
// labels, formulas from a template put under columns and beside rows, the sum's source cut after
// sums already there, protected targets skipped, and the format results the callers rely on.
#include "sheet/range/tests/scanner_fixture.h"
#include "shell/vrdcellscanner.h"

#include <string>

namespace {

class CellScanner : public ScannerTest {
protected:
    void SetUp() override
    {
        ScannerTest::SetUp();
        PREFScanInit(&scanner_, Range({0, 0, 0, 0, 0, 0}));
    }
    // The fill as one command: its result.
    uint32_t FillBlock(const char* formula, std::initializer_list<uint16_t> block, uint32_t direction,
                       uint32_t fixed, int32_t format = kPREFScanAutoFormat)
    {
        std::vector<uint16_t> e(block);
        scanner_.formula = formula;
        scanner_.format = format;
        uint32_t result = 0;
        EXPECT_EQ(Try([&] { result = PREFScanFillBlock(&scanner_, e.data(), direction, fixed); }), 0u);
        return result;
    }
    uint16_t StartUp(uint16_t column, uint16_t row, int32_t gap)
    {
        scanner_.gap = gap;
        const uint16_t cell[3] = {column, row, 0};
        return PREFScanBlockStartUp(&scanner_, cell);
    }
    uint16_t StartLeft(uint16_t column, uint16_t row, int32_t gap)
    {
        scanner_.gap = gap;
        const uint16_t cell[3] = {column, row, 0};
        return PREFScanBlockStartLeft(&scanner_, cell);
    }

    PREFScanner scanner_;
};

TEST_F(CellScanner, TheNearestNumberLeftOrAbove)
{
    Fill({{"1", "'x", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "", "7"}});
    uint16_t cell[3] = {4, 0, 0};
    ASSERT_EQ(PREFScanNumberLeft(&scanner_, cell), 1u);
    EXPECT_EQ(cell[0], 0u) << "past a label and blanks";
    uint16_t edge[3] = {0, 2, 0};
    EXPECT_EQ(PREFScanNumberLeft(&scanner_, edge), 0u);
    EXPECT_EQ(edge[0], 0u);
    uint16_t below[3] = {4, 5, 0};
    ASSERT_EQ(PREFScanNumberAbove(&scanner_, below), 1u);
    EXPECT_EQ(below[1], 2u);
    uint16_t none[3] = {3, 5, 0};
    EXPECT_EQ(PREFScanNumberAbove(&scanner_, none), 0u);
    EXPECT_EQ(none[1], 5u);
}

TEST_F(CellScanner, GapsAreBridgedUpToTheToleranceAndLabelsBoundTheBlock)
{
    // Column A: 1, blank, blank, 2, 3 (rows 1-5); column B: label, blank, 4, 5.
    Fill({{"1", "'Net"}, {"", ""}, {"", "4"}, {"2", "5"}, {"3", ""}});
    const struct {
        uint16_t column, row;
        int32_t gap;
        uint16_t start;
    } cases[] = {
        {0, 4, 1, 3},  // a blank ends the block
        {0, 4, 2, 3},  // one bridged, two are not
        {0, 4, 3, 0},  // two bridged: the block reaches row 0
        {1, 3, 1, 2},  // a label right above the numbers
        {1, 3, 3, 1},  // a label within the gap: the blank belongs to the block
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartUp(c.column, c.row, c.gap), c.start) << c.column << "," << c.row << " gap " << c.gap;
    // Along a row: 1, 2 from column 0, then a blank and 3.
    Fill({{"1", "2", "", "3"}}, 0, 8);
    EXPECT_EQ(StartLeft(3, 8, 1), 3u);
    EXPECT_EQ(StartLeft(3, 8, 2), 0u) << "numbers reaching column 0";
}

TEST_F(CellScanner, SumsUnderColumnsTakeTheirRowsFromTheFirstColumnWithNumbers)
{
    // B and C hold numbers in rows 2-4 under a label; A has none.
    Fill({{"", "'B", "'C"}, {"", "1", "10"}, {"", "2", "20"}, {"", "3", "30"}});
    FillBlock("@SUM({range})", {0, 0, 0, 2, 4, 0}, 0, 0);
    EXPECT_EQ(Entries(0, 4, 2, 4), "|@SUM(B2..B4)|@SUM(C2..C4)|");
    // Fixed: every row above the targets, beside rows.
    Fill({{"1", "2"}, {"3", "4"}}, 5, 0);
    FillBlock("@AVG({range})+@COUNT({range})", {5, 0, 0, 7, 1, 0}, 1, 1);
    EXPECT_EQ(Entries(7, 0, 7, 1), "@AVG(F1..G1)+@COUNT(F1..G1)|@AVG(F2..G2)+@COUNT(F2..G2)|");
}

TEST_F(CellScanner, ASumSkipsThePartsAlreadySummedAndProtectedTargets)
{
    Fill({{"1"}, {"2"}, {"@SUM(A1..A2)"}, {"5"}, {"6"}});
    FillBlock("@SUM({range})", {0, 0, 0, 0, 5, 0}, 0, 1);
    EXPECT_EQ(Entries(0, 5, 0, 5), "@SUM(A4..A5)|");

    Fill({{"1", "2"}}, 0, 10);
    Command([&] { SetFormat(0, 11, 0x80, 0); });  // A12 unprotected, B12 protected
    ProtectSheet(0);
    FillBlock("@SUM({range})", {0, 10, 0, 1, 11, 0}, 0, 1);
    EXPECT_EQ(Entries(0, 11, 1, 11), "@SUM(A11..A11)||");
}

TEST_F(CellScanner, AGeneralTargetTakesTheSuggestedFormatAndTheResultSaysSo)
{
    Fill({{"1", "1"}, {"2", "2"}});
    for (uint16_t row : {0, 1})
        for (uint16_t column : {0, 1}) Command([&] { SetFormat(column, row, 0xFFFF007F, 0x22); });
    Command([&] { SetFormat(1, 2, 0xFFFF007F, 0x72); });
    ASSERT_EQ(FillBlock("@SUM({range})", {0, 0, 0, 1, 2, 0}, 0, 1), 1u);
    EXPECT_EQ(FormatAt(0, 2) & 0xFFFF007F, 0x22u) << "General takes the currency of the sum";
    EXPECT_EQ(FormatAt(1, 2) & 0xFFFF007F, 0x72u) << "another format stays";
    EXPECT_EQ(Entries(0, 2, 1, 2), "@SUM(A1..A2)|@SUM(B1..B2)|");

    // Nothing changed format: 0; a given format: 1 over the whole block.
    Fill({{"3"}, {"4"}}, 4, 0);
    EXPECT_EQ(FillBlock("@SUM({range})", {4, 0, 0, 4, 2, 0}, 0, 1), 0u);
    EXPECT_EQ(FillBlock("@SUM({range})", {4, 0, 0, 4, 2, 0}, 0, 1, 0x22), 1u);
    EXPECT_EQ(FormatAt(4, 0) & 0xFFFF007F, 0x22u);
}

TEST_F(CellScanner, TextsThatDoNotCompileOrDoNotFitLeaveTheirCells)
{
    Fill({{"1", "2"}, {"3", "4"}});
    FillBlock("@SUM({range}", {0, 0, 0, 1, 2, 0}, 0, 1);
    EXPECT_EQ(Kind(0, 2), 0u);
    const std::string longTemplate = "@SUM({range})" + std::string(600, ' ');
    FillBlock(longTemplate.c_str(), {0, 0, 0, 1, 2, 0}, 0, 1);
    EXPECT_EQ(Kind(0, 2), 0u);
    EXPECT_EQ(FillBlock("@SUM({range})", {0, 0, 0, 1, 2, 0}, 2, 1), 0u) << "no such direction";
    EXPECT_EQ(Kind(0, 2), 0u);
    scanner_.formula = nullptr;
    EXPECT_EQ(FillBlock(nullptr, {0, 0, 0, 1, 2, 0}, 0, 1), 0u);
    EXPECT_EQ(Kind(0, 2), 0u);
}

}  // namespace

// Label synonyms at entry: a label of the lists left of an empty row under numbers puts its
// formula under each column, one above an empty column beside numbers beside each row; the
// block stops before the next thing in the label's line, the data must start within ten lines,
// a given format formats the block, and ExecuteZintLabel runs the same.
#include "framework/kernel/tkdispatch.h"
#include "sheet/range/shzintlabel.h"
#include "sheet/range/tests/scanner_fixture.h"
#include "testsupport/sheet/zintlabel_app.h"

#include <string>

namespace {

class ZintLabel : public ScannerTest {
protected:
    void SetUp() override
    {
        ScannerTest::SetUp();
        app_ = new (kTKAllocUnmanaged, kTKGeneralPool) ZintLabelAppl;
        app_->Add("Total", "@SUM({range})");
        app_->Add("Mean", "@AVG({range})", 0x22);
    }
    void TearDown() override
    {
        delete app_;
        ScannerTest::TearDown();
    }
    // SHRangeApplyZintLabel on the one cell as one command.
    uint32_t Apply(uint16_t column, uint16_t row)
    {
        SHcRange* r = Range({column, row, 0, column, row, 0});
        uint32_t answer = 9;
        EXPECT_EQ(Try([&] { answer = SHRangeApplyZintLabel(r); }), 0u);
        return answer;
    }

    ZintLabelAppl* app_ = nullptr;
};

TEST_F(ZintLabel, ALabelLeftOfAnEmptyRowSumsTheColumnsAboveIt)
{
    Fill({{"", "'Jan", "'Feb"}, {"", "1", "10"}, {"", "2", "20"}, {"Total"}});
    ASSERT_EQ(Apply(0, 3), 1u);
    EXPECT_EQ(Entries(0, 3, 3, 3), "'Total|@SUM(B2..B3)|@SUM(C2..C3)||");
    // In another letter case, stopped before the next cell of the label's row.
    Fill({{"4", "5", "6"}, {"7", "8", "9"}, {"", "'x"}}, 11, 0);
    Fill({{"total"}}, 10, 2);
    ASSERT_EQ(Apply(10, 2), 1u);
    EXPECT_EQ(Entries(11, 2, 13, 2), "@SUM(L1..L2)|'x||");
}

TEST_F(ZintLabel, ALabelAboveAnEmptyColumnSumsTheRowsBesideIt)
{
    Fill({{"'x", "'y", "Total"}, {"1", "2"}, {"3", "4"}});
    ASSERT_EQ(Apply(2, 0), 1u);
    EXPECT_EQ(Entries(2, 1, 2, 3), "@SUM(A2..B2)|@SUM(A3..B3)||");
}

TEST_F(ZintLabel, TheDataMustStartWithinTenLines)
{
    struct Case {
        uint16_t column, labelRow;
        uint32_t answer;
        const char* under;
    };
    for (const Case& c : {Case{0, 11, 1, "@SUM(B1..B2)|"}, Case{3, 12, 0, "|"}}) {
        Fill({{"1"}, {"2"}}, uint16_t(c.column + 1), 0);
        Fill({{"Total"}}, c.column, c.labelRow);
        EXPECT_EQ(Apply(c.column, c.labelRow), c.answer) << c.labelRow;
        EXPECT_EQ(Entries(c.column + 1, c.labelRow, c.column + 1, c.labelRow), c.under) << c.labelRow;
    }
}

TEST_F(ZintLabel, AGivenFormatFormatsTheBlock)
{
    Fill({{"", "1", "2"}, {"", "3", "4"}, {"Mean"}});
    ASSERT_EQ(Apply(0, 2), 1u);
    EXPECT_EQ(Entries(1, 2, 2, 2), "@AVG(B1..B2)|@AVG(C1..C2)|");
    for (uint16_t column : {1, 2}) EXPECT_EQ(FormatAt(column, 2) & 0xFFFF007F, 0x22u) << column;
    EXPECT_NE(FormatAt(3, 2) & 0xFFFF007F, 0x22u);
}

TEST_F(ZintLabel, AnythingElseIsLeftAlone)
{
    // Not in the lists, a number, a label with its line full, a label with no data near it.
    Fill({{"", "1", "2"}, {"", "3", "4"}, {"Totals"}, {"5"}, {"Total", "6"}});
    Fill({{"Total"}}, 8, 8);
    const std::string before = Entries(0, 0, 9, 9);
    for (auto [column, row] : {std::pair{0, 2}, {0, 3}, {0, 4}, {8, 8}})
        EXPECT_EQ(Apply(uint16_t(column), uint16_t(row)), 0u) << column << "," << row;
    EXPECT_EQ(Entries(0, 0, 9, 9), before);
}

TEST_F(ZintLabel, ExecuteZintLabelAppliesTheLabel)
{
    Fill({{"", "1"}, {"", "2"}, {"Total"}});
    SHcRange* r = Range({0, 2, 0, 0, 2, 0});
    ASSERT_EQ(Try([&] { TKExecuteCommand(r, nullptr, kSHCmdExecuteZintLabel, nullptr, 0, 0, 0); }), 0u);
    EXPECT_EQ(Entries(1, 2, 1, 2), "@SUM(B1..B2)|");
}

}  // namespace

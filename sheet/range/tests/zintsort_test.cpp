// One-click sorts: the sort block around a cell or a column (grown to the first blank cells,
// blank edge rows dropped, up to three rows of bold labels as headers), the table sorted by the
// selected column below its headers, the header preset put back, and the shapes refused.
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "platform/gfx/wsm.h"
#include "testsupport/range/format_fixture.h"

#include <string>
#include <vector>

namespace {

class ZintSort : public RangeMethodTest {
protected:
    void Bold(uint16_t column, uint16_t row)
    {
        SetElement(SHBlock(0, column, row, 0, column, row), kWsmFontStyle, 1);
    }
    std::vector<uint16_t> Block(std::initializer_list<uint16_t> e, uint32_t* headers)
    {
        uint16_t b[6];
        SHFindSortBlock(Range(e), b, headers);
        return {b, b + 6};
    }
    uint32_t Sort(std::initializer_list<uint16_t> e, TKUndoStep** step = nullptr)
    {
        SHcRange* r = Range(e);
        return Try([&] { TKExecuteCommand(r, nullptr, kSHMethodZintSort, nullptr, 0, 0, 0); }, step);
    }
};

TEST_F(ZintSort, TheBlockOfACellIsItsTableLessABoldLabelRow)
{
    // A table in B2:D5 with a bold label row; a blank column F beyond E's gap.
    Fill({{"'Name", "'Qty", "'Price"}, {"'pear", "3", "2"}, {"'fig", "1", "5"}, {"'apple", "2", "4"}}, 1, 1);
    Fill({{"9"}}, 6, 2);
    Bold(3, 1);
    uint32_t headers = 9;
    EXPECT_EQ(Block({2, 3, 0, 2, 3, 0}, &headers), (std::vector<uint16_t>{1, 2, 0, 3, 4, 0}));
    EXPECT_EQ(headers, 1u);
    // Without the bold face the label row is data.
    SetElement(SHBlock(0, 3, 1, 0, 3, 1), kWsmFontStyle, 0);
    EXPECT_EQ(Block({2, 3, 0, 2, 3, 0}, &headers), (std::vector<uint16_t>{1, 1, 0, 3, 4, 0}));
    EXPECT_EQ(headers, 0u);
}

TEST_F(ZintSort, TwoSelectedColumnsGrowToTheTablesWidthAndKeepTheirRows)
{
    Fill({{"1", "2", "3", "4"}, {"5", "6", "7", "8"}, {"9", "1", "2", "3"}, {"4", "5", "6", "7"}});
    uint32_t headers = 9;
    EXPECT_EQ(Block({1, 1, 0, 2, 2, 0}, &headers), (std::vector<uint16_t>{0, 1, 0, 3, 2, 0}));
    EXPECT_EQ(headers, 0u);
}

TEST_F(ZintSort, AtMostThreeBoldLabelRowsAreHeaders)
{
    // Four rows of bold labels above two rows of numbers: the fourth is sorted with the data.
    Fill({{"'a", "'b"}, {"'c", "'d"}, {"'e", "'f"}, {"'g", "'h"}, {"1", "2"}, {"3", "4"}});
    for (uint16_t r = 0; r < 4; ++r) Bold(1, r);
    uint32_t headers = 0;
    EXPECT_EQ(Block({0, 4, 0, 0, 4, 0}, &headers), (std::vector<uint16_t>{0, 3, 0, 1, 5, 0}));
    EXPECT_EQ(headers, 3u);
}

TEST_F(ZintSort, ABlankFirstRowStartsTheBlockOneLower)
{
    // A selected column whose first row is blank across the table.
    Fill({{"'x", "5"}, {"'y", "7"}}, 0, 1);
    uint32_t headers = 9;
    EXPECT_EQ(Block({0, 0, 0, 0, 2, 0}, &headers), (std::vector<uint16_t>{0, 1, 0, 1, 2, 0}));
    EXPECT_EQ(headers, 0u);
}

TEST_F(ZintSort, ACellSortsItsTableBelowTheHeadersByItsColumn)
{
    Fill({{"'Name", "'Qty"}, {"'pear", "3"}, {"'fig", "1"}, {"'apple", "2"}});
    Bold(1, 0);
    folder_->words[3] = 0;
    ASSERT_EQ(Sort({1, 2, 0, 1, 2, 0}), 0u);
    EXPECT_EQ(Entries(0, 0, 1, 3), "'Name|'Qty|'fig|1|'apple|2|'pear|3|");
    EXPECT_EQ(folder_->words[3], 0u) << "the header preset is back";
    EXPECT_EQ(folder_->words[5], 1u) << "one key";
    // A selected column of data: every row of the block is sorted, no header row.
    Fill({{"'b", "9"}, {"'a", "8"}, {"'c", "7"}}, 4, 0);
    folder_->words[3] = 1;
    ASSERT_EQ(Sort({4, 0, 0, 4, 2, 0}), 0u);
    EXPECT_EQ(Entries(4, 0, 5, 2), "'a|8|'b|9|'c|7|");
    EXPECT_EQ(folder_->words[3], 1u);
}

TEST_F(ZintSort, SortedRowsTakeTheirTextStylesAlong)
{
    Fill({{"'pear", "3"}, {"'fig", "1"}, {"'apple", "2"}});
    Bold(0, 0);  // pear
    folder_->words[3] = 1;
    TKUndoStep* step = nullptr;
    ASSERT_EQ(Sort({0, 0, 0, 0, 2, 0}, &step), 0u);
    EXPECT_EQ(Entries(0, 0, 1, 2), "'apple|2|'fig|1|'pear|3|");
    EXPECT_EQ(Element(0, 0, kWsmFontStyle), 0) << "apple";
    EXPECT_EQ(Element(0, 1, kWsmFontStyle), 0) << "fig";
    EXPECT_EQ(Element(0, 2, kWsmFontStyle), 1) << "pear";
    TKUndoPerform(step);
    EXPECT_EQ(Entries(0, 0, 1, 2), "'pear|3|'fig|1|'apple|2|");
    EXPECT_EQ(Element(0, 0, kWsmFontStyle), 1) << "pear, undone";
    EXPECT_EQ(Element(0, 2, kWsmFontStyle), 0) << "apple, undone";
}

TEST_F(ZintSort, OtherShapesAreRefusedBeforeAnythingChanges)
{
    Fill({{"2", "1"}, {"1", "2"}});
    const std::string cells = Entries(0, 0, 1, 1);
    EXPECT_EQ(Sort({0, 0, 0, 1, 1, 0}), 0x8006C116u) << "two columns";
    EXPECT_EQ(Sort({0, 0, 0, 1, 0, 0}), 0x8006C116u) << "one row";
    EXPECT_EQ(Entries(0, 0, 1, 1), cells);
    EXPECT_EQ(folder_->words[5], 0u) << "no key defined";
}

}  // namespace

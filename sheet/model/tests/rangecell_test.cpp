// A range's first cell's text attachment read, replaced and removed (watchers told only of a
// change); the first unprotected cell of a range; and the example's formats copied onto the
// target of a fill.
#include "framework/kernel/tkvalue.h"
#include "sheet/model/shrangecell.h"
#include "sheet/model/tests/range_fixture.h"

#include <string>

namespace {

// Each test makes range objects over the document's cells, calls one model function and reads the
// outcome back through the cells. Text passes through SHRangeCellText both ways, the request kind
// choosing between filling the value and storing it. What is stored belongs to the document and
// not to the range object, so another range starting at the same cell sees it.
class RangeCell : public RangeTest {
protected:
    std::string Text(RGcRange* range)
    {
        TKValue v;
        TKValueInitRecord(&v);
        EXPECT_EQ(SHRangeCellText(range, &v, kSHRequestGet), 0u);
        std::string s = v.payload ? TKValueText(&v) : "<none>";
        TKValueClear(&v);
        return s;
    }
    void SetText(RGcRange* range, const char* text)
    {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSetString(&v, text, 0);
        EXPECT_EQ(SHRangeCellText(range, &v, 0), 0u);
        TKValueClear(&v);
    }
    // Cells are protected until unprotected.
    void Unprotect(uint32_t s1, uint32_t c1, uint32_t r1, uint32_t s2, uint32_t c2, uint32_t r2)
    {
        SHFormatChange change{0x80, 0, 0x71, 0};
        // Corners go in as sheet, column, row here, while range extents are column, row, sheet.
        cadb_->formatLayer->SetSheets(int32_t(s1), int32_t(c1), int32_t(r1), int32_t(s2), int32_t(c2),
                                      int32_t(r2), &change, false, false, false, false);
    }
};

TEST_F(RangeCell, TheFirstCellsTextIsReadReplacedAndRemoved)
{
    RGcRange* range = Range({2, 4, 0, 5, 9, 0});
    EXPECT_EQ(Text(range), "");
    SetText(range, "checked by Ann");
    EXPECT_EQ(Text(range), "checked by Ann");
    EXPECT_EQ(Text(Cell(2, 4)), "checked by Ann") << "the first cell holds it";
    EXPECT_EQ(Text(Cell(3, 4)), "");
    SetText(range, "checked by Bo");
    EXPECT_EQ(Text(range), "checked by Bo");
    SetText(range, "");
    EXPECT_EQ(Text(range), "");
    // Reading "" cannot tell an empty attachment from a missing one, so the cell's attachment
    // kinds are checked as well.
    EXPECT_EQ(CMAttachKinds(CMAddrMake(2, 4, 0), uint16_t(doc_->fileId)), 0u);
}

TEST_F(RangeCell, TheFirstUnprotectedCellOrTheRangeCode)
{
    Unprotect(0, 4, 1, 0, 6, 6);
    uint16_t cell[3] = {};
    // Columns 4 to 6 of rows 1 to 6 are open, so the first such cell in this range is column 4,
    // row 1, returned as column, row, sheet. The second range ends at column 3, one short of the
    // open block, and gives false.
    ASSERT_TRUE(SHRangeCheckUnprotected(Range({1, 1, 0, 6, 6, 0}), cell));
    EXPECT_EQ(cell[0], 4u);
    EXPECT_EQ(cell[1], 1u);
    EXPECT_EQ(cell[2], 0u);
    EXPECT_FALSE(SHRangeCheckUnprotected(Range({0, 0, 0, 3, 2, 0}), cell));
}

TEST_F(RangeCell, AFillCopiesTheExamplesFormatsOntoItsTarget)
{
    const uint32_t code = 0x12;  // two decimals
    SHFormatChange change{0xFFFFFFFF, code, 0x71, 0};
    cadb_->formatLayer->SetSheets(0, 1, 1, 0, 1, 1, &change, false, false, false, false);
    Number(1, 1, 4);
    const uint16_t example[6] = {1, 1, 0, 1, 1, 0};
    // The example is the cell at column 1, row 1; the target is columns 1 to 3 of the row below
    // it.
    SHFillItem* item = SHFillItemForCell(Range({1, 2, 0, 3, 2, 0}), example, 0);
    ASSERT_NE(item, nullptr);
    // Paired with the Release at the end of the test.
    item->AddRef(0);
    SHFillCopyExampleFormat(item);
    for (uint32_t column = 1; column <= 3; ++column) {
        auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, column, 2));
        EXPECT_EQ(SHCellFormatCode(cadb_->formatLayer, e, 0), code) << column;
    }
    // Column 4 lies just past the target and must not take the example's format.
    auto* outside = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, 4, 2));
    EXPECT_NE(SHCellFormatCode(cadb_->formatLayer, outside, 0), code);
    item->Release(0);
}

}  // namespace

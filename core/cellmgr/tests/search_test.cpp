// Searching the store: edges, columns, rows and sheets.
#include "testsupport/store/store_fixture.h"

#include "core/cellmgr/cmstore_internal.h"

namespace {

// Sheet 0: column A rows 0-2 and 5 and 65533-65535; row 10 columns B-D and F; a lone cell
// at H20; column J filled from 65530 to the sheet's end. Sheets 1 and 3 hold C3.
class SearchTest : public StoreTest {
protected:
    // Base setup runs first because the cells go into the store it prepares. The layout leaves
    // gaps on purpose: the edge, seek and boundary tests take their expected addresses from it, so
    // adding or moving a cell here changes their answers.
    void SetUp() override
    {
        StoreTest::SetUp();
        for (uint32_t row : {0u, 1u, 2u, 5u, 65533u, 65534u, 65535u}) Put(0, row, 0);
        for (uint32_t column : {1u, 2u, 3u, 5u}) Put(column, 10, 0);
        Put(7, 20, 0);
        for (uint32_t row = 65530; row <= 65535; ++row) Put(9, row, 0);
        Put(2, 3, 1);
        Put(2, 3, 3);
    }
    // A failed assertion returns only from this helper, not from SetUp, so the remaining cells are
    // still placed and later tests may fail as well.
    static void Put(uint32_t column, uint32_t row, uint32_t sheet)
    {
        ASSERT_EQ(CMPutPacked(CMAddrMake(column, row, sheet), 1), 0u);
    }
};

struct EdgeCase {
    const char* id;
    CMCellAddr from;
    // As the table uses them: 1 left, 2 down, 3 right, 4 up, 6 previous sheet, 8 next sheet.
    uint32_t direction;
    CMCellAddr to;
};

// From a used cell whose neighbour is used too, the move stops at the end of that run: row 0 down
// gives 2. Otherwise it goes to the next used cell, as from row 2 over the empty rows 3 and 4 to
// 5, or to the grid's edge when nothing is left, as from column 5 right to 255. Sheets behave
// alike going back, so sheet 1 leads to the empty sheet 0, while sheet 3 going forward stays put.
const EdgeCase kEdges[] = {
    {"down run to its end", CMAddrMake(0, 0, 0), 2, CMAddrMake(0, 2, 0)},
    {"down over a gap", CMAddrMake(0, 2, 0), 2, CMAddrMake(0, 5, 0)},
    {"down from a single cell", CMAddrMake(0, 5, 0), 2, CMAddrMake(0, 65533, 0)},
    {"down run ending at the sheet edge", CMAddrMake(0, 65533, 0), 2, CMAddrMake(0, 65535, 0)},
    {"down at the last row", CMAddrMake(0, 65535, 0), 2, CMAddrMake(0, 65535, 0)},
    {"down in an empty column", CMAddrMake(4, 7, 0), 2, CMAddrMake(4, 65535, 0)},
    {"down from empty onto a run", CMAddrMake(9, 100, 0), 2, CMAddrMake(9, 65530, 0)},
    {"down within a run to the edge", CMAddrMake(9, 65530, 0), 2, CMAddrMake(9, 65535, 0)},
    {"up run to its start", CMAddrMake(0, 2, 0), 4, CMAddrMake(0, 0, 0)},
    {"up over a gap", CMAddrMake(0, 5, 0), 4, CMAddrMake(0, 2, 0)},
    {"up from empty", CMAddrMake(0, 4, 0), 4, CMAddrMake(0, 2, 0)},
    {"up to the first row", CMAddrMake(4, 300, 0), 4, CMAddrMake(4, 0, 0)},
    {"up from the sheet edge", CMAddrMake(0, 65535, 0), 4, CMAddrMake(0, 65533, 0)},
    {"right run", CMAddrMake(1, 10, 0), 3, CMAddrMake(3, 10, 0)},
    {"right over a gap", CMAddrMake(3, 10, 0), 3, CMAddrMake(5, 10, 0)},
    {"right from the last cell", CMAddrMake(5, 10, 0), 3, CMAddrMake(255, 10, 0)},
    {"right from empty", CMAddrMake(0, 10, 0), 3, CMAddrMake(1, 10, 0)},
    {"left run", CMAddrMake(3, 10, 0), 1, CMAddrMake(1, 10, 0)},
    {"left to column A", CMAddrMake(1, 10, 0), 1, CMAddrMake(0, 10, 0)},
    {"left from far right", CMAddrMake(200, 10, 0), 1, CMAddrMake(5, 10, 0)},
    {"single cell right", CMAddrMake(7, 20, 0), 3, CMAddrMake(255, 20, 0)},
    {"next sheet", CMAddrMake(2, 3, 1), 8, CMAddrMake(2, 3, 3)},
    {"next sheet to the file's last", CMAddrMake(2, 3, 3), 8, CMAddrMake(2, 3, 3)},
    {"previous sheet", CMAddrMake(2, 3, 3), 6, CMAddrMake(2, 3, 1)},
    {"previous sheet from empty", CMAddrMake(2, 3, 2), 6, CMAddrMake(2, 3, 1)},
    {"previous sheet to the first", CMAddrMake(2, 3, 1), 6, CMAddrMake(2, 3, 0)},
};

TEST_F(SearchTest, EdgeNavigation)
{
    for (const EdgeCase& c : kEdges) {
        CMCellAddr got = CMNavigateEdge(c.from, c.direction);
        // An expectation rather than an assertion, so one wrong move does not hide the remaining
        // cases. The address is split into its parts because the packed number is hard to read.
        EXPECT_EQ(got, c.to) << c.id << ": got column " << CMAddrColumn(got) << " row " << CMAddrRow(got)
                             << " sheet " << CMAddrSheet(got);
    }
}

TEST_F(SearchTest, SeeksDownColumns)
{
    CMCellAddr cursor = CMAddrMake(0, 3, 0);
    void* record = nullptr;
    EXPECT_EQ(CMCursorNextUsed(&cursor, &record, 0), kCMKindPacked);
    EXPECT_EQ(CMAddrRow(cursor), 5u);
    ASSERT_NE(record, nullptr);
    cursor = CMAddrMake(0, 0, 0);
    // Mask 1 accepts an empty cell: the seek passes the used rows 0 to 2 and stops at row 3.
    EXPECT_EQ(CMCursorSeek(&cursor, 1), 1u);
    EXPECT_EQ(CMAddrRow(cursor), 3u);
    // A row in a gap before the column's first block is itself empty.
    cursor = CMAddrMake(9, 40, 0);
    EXPECT_EQ(CMCursorSeek(&cursor, 1), 1u);
    EXPECT_EQ(CMAddrRow(cursor), 40u);
    cursor = CMAddrMake(9, 65531, 0);
    // Column 9 is filled from 65530 to the last row, so no empty cell lies below and the answer is
    // 0.
    EXPECT_EQ(CMCursorSeek(&cursor, 1), 0u);
    cursor = CMAddrMake(0, 6, 0);
    EXPECT_EQ(CMCursorSeek(&cursor, 0x40), 1u);
    EXPECT_EQ(CMAddrRow(cursor), 65533u);
    cursor = CMAddrMake(0, 6, 0);
    // From the same row 0x40 alone found 65533. The added bit makes the seek fail, so bits in a
    // mask narrow the match instead of widening it.
    EXPECT_EQ(CMCursorSeek(&cursor, 0x44), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 7, 0), "'l", 0), 0u);
    cursor = CMAddrMake(0, 6, 0);
    // The label just put in row 7 is nearer, yet the seek passes it and stops at the packed
    // number, so this mask does not accept labels.
    EXPECT_EQ(CMCursorSeek(&cursor, 0x800), 1u);
    EXPECT_EQ(CMAddrRow(cursor), 65533u);
}

// The block of the first used slot at or below a row of a column, with the row moved to it.
TEST_F(SearchTest, NextUsedInAColumn)
{
    struct Case {
        uint32_t column, from;
        int64_t row;  // -1: none below
    };
    // The start row itself counts when it is used, as in rows 0 and 65535 of column 0. Columns 7
    // and 1 are asked one row below their last cell, which gives no block.
    const Case cases[] = {{0, 0, 0},     {0, 3, 5},   {0, 6, 65533}, {0, 65535, 65535},
                          {9, 0, 65530}, {7, 21, -1}, {1, 11, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " from " + std::to_string(c.from));
        // Each column in the table holds at least one cell, so an entry is expected even where the
        // search below finds nothing.
        CMColumnEntry* column = CMColumnFor(CMAddrMake(c.column, 0, 0));
        ASSERT_NE(column, nullptr);
        uint32_t row = c.from;
        CMCellBlock* block = CMNextUsedInColumn(column, &row);
        if (c.row < 0) {
            EXPECT_EQ(block, nullptr);
            continue;
        }
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(row, uint32_t(c.row));
        // The search also leaves the block's cached slot on the cell it found, so the block and
        // the returned row must name the same place.
        EXPECT_EQ(block->firstRow + block->cachedSlot, row);
    }
}

TEST_F(SearchTest, RowsColumnsAndSheets)
{
    CMCellAddr cursor = CMAddrMake(1, 10, 0);
    void* record;
    // The start cell is skipped: column 1 is used itself, but the answer is column 2.
    EXPECT_EQ(CMNextUsedInRow(&cursor, 255, &record), kCMKindPacked);
    EXPECT_EQ(CMAddrColumn(cursor), 2u);
    cursor = CMAddrMake(3, 10, 0);
    // The limit is 4, so the used cell in column 5 is out of reach.
    EXPECT_EQ(CMNextUsedInRow(&cursor, 4, &record), 0u);
    // The failed search must have left the cursor on column 3. Had it moved on to 4, the previous
    // used cell would be 3, not 2.
    EXPECT_EQ(CMPrevUsedInRow(&cursor, &record), kCMKindPacked);
    EXPECT_EQ(CMAddrColumn(cursor), 2u);
    uint32_t column = 6;
    ASSERT_NE(CMNextUsedColumn(&column, 255, 0), nullptr);
    EXPECT_EQ(column, 7u);
    column = 6;
    ASSERT_NE(CMPrevUsedColumn(&column, 0, 0), nullptr);
    EXPECT_EQ(column, 5u);
    column = 10;
    EXPECT_EQ(CMNextUsedColumn(&column, 255, 0), nullptr);
    EXPECT_EQ(CMLastUsedSheet(), 3);
    // With 0 the answer is the nearest used row above, with 1 the nearest empty one. Above row
    // 65535 the run reaches up to 65533, giving 65532; above row 2 all rows are used, giving -1.
    EXPECT_EQ(CMRowBoundary(CMAddrMake(0, 5, 0), 0), 2);
    EXPECT_EQ(CMRowBoundary(CMAddrMake(0, 2, 0), 1), -1);
    EXPECT_EQ(CMRowBoundary(CMAddrMake(0, 65535, 0), 1), 65532);
    EXPECT_EQ(CMNextUsedSheet(2), 3u);
}

// Built on the plain store fixture, so none of the cells of the search layout exist.
TEST_F(StoreTest, AnEmptyStoreHasNoLastUsedSheet)
{
    EXPECT_EQ(CMLastUsedSheet(), -1);
    CMCellAddr cursor = CMAddrMake(0, 0, 0);
    void* record;
    EXPECT_EQ(CMCursorNextUsed(&cursor, &record, 1), 0u);
    // An empty cell is still found where there are no cells at all, unlike the next used one.
    EXPECT_EQ(CMCursorSeek(&cursor, 1), 1u);
    EXPECT_EQ(CMNavigateEdge(CMAddrMake(5, 5, 0), 2), CMAddrMake(5, 65535, 0));
}

}  // namespace

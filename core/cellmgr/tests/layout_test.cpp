// The store's layout: spans, pointer arrays, blocks, compaction and exhausted pools.
#include "core/cellmgr/tests/store_cells.h"
#include "testsupport/store/store_fixture.h"

namespace {

// Columns 0..7 of sheet 0 reach rows 0 and 65535, so that column entries, block pointer
// arrays and the mark group have their full size before a test measures the pool.
void Settle()
{
    // Undo is off so that the journal keeps nothing of these puts and erases in the pool; the old
    // setting is put back at the end.
    uint32_t old = CMSetUndoEnabled(0);
    for (uint32_t c = 0; c < 8; ++c) {
        ASSERT_EQ(CMPutPacked(CMAddrMake(c, 0, 0), 1), 0u);
        ASSERT_EQ(CMPutPacked(CMAddrMake(c, 65535, 0), 1), 0u);
        ASSERT_EQ(CMCellErase(CMAddrMake(c, 0, 0), 1), 0u);
        ASSERT_EQ(CMCellErase(CMAddrMake(c, 65535, 0), 1), 0u);
    }
    CMSetUndoEnabled(old);
}

TEST_F(StoreTest, ARowBeyondTheFirstSpanExtendsThePointerArray)
{
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 600, 0), 1), 0u);
    CMColumnEntry* c = CMColumnFor(CMAddrMake(0, 600, 0));
    ASSERT_NE(c, nullptr);
    // A span is 512 rows, so row 600 belongs to span 1 and the pointer array needs two entries.
    // The block itself covers only the eight rows from 600, a multiple of 8.
    EXPECT_EQ(c->count, 2);
    CMCellBlock* b = c->blocks[1];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->firstRow, 600u);
    EXPECT_EQ(b->slotCount, 8u);
    // 20 rows above widens the block at the front by 24 slots and keeps every cell.
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 580, 0), 2), 0u);
    // The block is fetched again, since widening may have moved it. Row 580 rounds down to 576,
    // and rows 576 to 607 make 32 slots.
    b = c->blocks[1];
    EXPECT_EQ(b->firstRow, 576u);
    EXPECT_EQ(b->slotCount, 32u);
    EXPECT_EQ(Value(CMAddrMake(0, 600, 0)), "P1");
    EXPECT_EQ(Value(CMAddrMake(0, 580, 0)), "P2");
    ASSERT_EQ(CMPutPacked(CMAddrMake(255, 3, 0), 2), 0u);
    EXPECT_EQ(CMSheetTable(0)->lastColumn, 255);
}

TEST_F(StoreTest, BackgroundCompactionTrimsAndFreesBlocks)
{
    for (uint32_t row : {512u, 530u, 560u}) ASSERT_EQ(CMPutPacked(CMAddrMake(1, row, 0), 1), 0u);
    CMSetUndoEnabled(0);
    ASSERT_EQ(CMCellErase(CMAddrMake(1, 560, 0), 0), 0u);
    CompactAll();
    // With row 560 gone the highest used row is 530. The block is cut to rows 512 to 535, the next
    // multiple of 8, which is 24 slots.
    CMCellBlock* b = CMColumnFor(CMAddrMake(1, 512, 0))->blocks[1];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->firstRow, 512u);
    EXPECT_EQ(b->slotCount, 24u);
    // Clearing the only cell leaves an empty block for the next pass to free.
    ASSERT_EQ(CMPutPacked(CMAddrMake(2, 9, 0), 1), 0u);
    ASSERT_EQ(CMCellClear(CMAddrMake(2, 9, 0), 1), 0u);
    CMColumnEntry* c = CMColumnFor(CMAddrMake(2, 9, 0));
    // A highRow of -1 marks a block without cells. The column's flag tells the pass that there is
    // work here, and the pass clears it once the block is freed.
    EXPECT_EQ(c->blocks[0]->highRow, -1);
    EXPECT_TRUE(c->flags & 2);
    CompactAll();
    EXPECT_EQ(c->blocks[0], nullptr);
    EXPECT_EQ(c->flags, 0);
}

struct EraseCase {
    const char* name;
    bool journalled;
};

class EraseTest : public StoreTest, public ::testing::WithParamInterface<EraseCase> {};

// Fills eight columns at every 97th row, labels in the odd columns and numbers in the even ones,
// then erases everything. The pool must return to the same byte count, so a block, label or
// journal entry left behind shows up.
TEST_P(EraseTest, ErasingThenCompactingReturnsThePoolToItsStart)
{
    // Without this the column entries and pointer arrays made by the first puts would stay after
    // the erases and spoil the comparison.
    Settle();
    CompactAll();
    size_t start = SheetBytes();
    bool journalled = GetParam().journalled;
    CMSetUndoEnabled(journalled ? 1 : 0);
    if (journalled) Begin();
    for (uint32_t c = 0; c < 8; ++c)
        for (uint32_t row = 0; row < 65536; row += 97) {
            double v = row;
            ASSERT_EQ(
                c % 2 ? CMPutLabel(CMAddrMake(c, row, 0), "'abc", 0) : CMPutNumber(CMAddrMake(c, row, 0), &v),
                0u);
        }
    EXPECT_GT(SheetBytes(), start);
    for (uint32_t c = 0; c < 8; ++c)
        for (uint32_t row = 0; row < 65536; row += 97) ASSERT_EQ(CMCellEraseAll(CMAddrMake(c, row, 0)), 0u);
    if (journalled) {
        // Compaction runs while the step is still open, so what it frees is journalled too. The
        // step must be discarded before measuring, as it holds on to the old contents.
        ASSERT_EQ(CMCompact(1), 0u);
        TKUndoEndStep();
        CMUndoDiscardStep();
    }
    CompactAll();
    EXPECT_EQ(SheetBytes(), start);
    EXPECT_TRUE(Cells().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, EraseTest,
                         ::testing::Values(EraseCase{"plain", false}, EraseCase{"journalled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, UndoOfPutsAndErasesLeavesTheStoreExactlyAsBefore)
{
    CMSetUndoEnabled(0);
    double v = 3.25;
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &v), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 3, 0), "'west", 0), 0u);
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 1000, 0), 77), 0u);
    ASSERT_EQ(CMPutError(CMAddrMake(1, 2000, 0), kCMValueNA), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(2, 1500, 0), "\"east", 0), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(3, 5, 2), &v), 0u);
    // Blocks are trimmed before the sizes are noted, so that they can be compared with the trimmed
    // state after the undo.
    CompactAll();
    CMSetUndoEnabled(1);
    std::vector<std::string> before = Cells();
    size_t bytes = SheetBytes();
    size_t tables = TKPoolBytesInUse(CMDataHeap());

    // The step mixes changes of kind, widened and new blocks, a changed prefix, erases and a
    // compaction. Undo has to reverse them in the opposite order, since later changes rest on the
    // blocks left by earlier ones.
    Begin();
    double w = -8;
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 0, 0), "'over a number", 0), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 3, 0), &w), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(0, 100, 0), "'widens the first block", 0), 0u);
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 1020, 0), 5), 0u);
    ASSERT_EQ(CMCellErase(CMAddrMake(1, 2000, 0), 1), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(2, 600, 0), &w), 0u);
    ASSERT_EQ(CMSetLabelPrefix(CMAddrMake(2, 1500, 0), '^'), 0u);
    ASSERT_EQ(CMPutError(CMAddrMake(3, 5, 2), kCMValueErr), 0u);
    ASSERT_EQ(CMCellErase(CMAddrMake(2, 600, 0), 0), 0u);
    ASSERT_EQ(CMCompact(1), 0u);
    EXPECT_NE(Cells(), before);
    EndAndUndo();

    EXPECT_EQ(Cells(), before);
    // Undo restores the cells but may leave blocks wider than before. Only after another
    // compaction are the bytes compared, and the cells are checked again to show that it took
    // none.
    CompactAll();
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(SheetBytes(), bytes);
    EXPECT_EQ(TKPoolBytesInUse(CMDataHeap()), tables);
}

TEST_F(StoreTest, AFreedBlockComesBackEvenWhenAnotherSitsInItsSpan)
{
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 600, 0), 1), 0u);
    Begin();
    ASSERT_EQ(CMCellErase(CMAddrMake(0, 600, 0), 0), 0u);  // frees the block of rows 600..607
    TKUndoEndStep();
    // With undo off the two puts stay out of the journal, so the erase remains the step that
    // TKUndoPerform takes back.
    CMSetUndoEnabled(0);
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 1000, 0), 2), 0u);  // a later block in the same span
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 1020, 0), 3), 0u);
    CMSetUndoEnabled(1);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Value(CMAddrMake(0, 600, 0)), "P1");
    EXPECT_EQ(Value(CMAddrMake(0, 1000, 0)), "P2");
    EXPECT_EQ(Value(CMAddrMake(0, 1020, 0)), "P3");
    // A span has one block pointer, so the restored row 600 and the later rows 1000 and 1020 have
    // to end up in one block from 600 to 1020.
    CMCellBlock* b = CMColumnFor(CMAddrMake(0, 600, 0))->blocks[1];
    EXPECT_EQ(b->firstRow, 600u);
    EXPECT_EQ(b->highRow, 1020);
}

TEST_F(StoreTest, RowsReserveCoversARunAcrossSpans)
{
    CMColumnEntry* c = CMColumnReserve(4, 1);
    ASSERT_NE(c, nullptr);
    CMCellBlock* last = nullptr;
    // Rows 500 to 1100 touch spans 0, 1 and 2, so three blocks are needed. The run starts at 496,
    // which is 500 rounded down to a multiple of 8.
    c = CMRowsReserve(c, 4, 500, 1100, &last);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(last, nullptr);
    for (uint32_t row : {496u, 511u, 512u, 1023u, 1024u, 1100u})
        EXPECT_NE(CMBlockForRow(c, row), nullptr) << row;
    // Reserving makes slots only; they still read as empty cells.
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(4, 700, 1)), 0u);
}

TEST_F(StoreTest, AnAlternativeTableKeepsItsCellsApart)
{
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 0, 0), 1), 0u);
    TKPoolId pool = CMPoolCreate(0, "alternative");
    CMSheetEntry alt[2] = {};
    // Until the matching end, addresses resolve in this table, new cells come from the given pool
    // and undo is off. The end brings back both the store's own table and its undo setting.
    CMAltSheetTableBegin(alt, 2, pool);
    EXPECT_EQ(CMUndoEnabled(), 0u);
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(0, 0, 0)), 0u);
    ASSERT_EQ(CMPutPacked(CMAddrMake(0, 0, 1), 2), 0u);
    EXPECT_GT(TKPoolBytesInUse(pool), 0u);
    CMAltSheetTableEnd();
    EXPECT_EQ(CMUndoEnabled(), 1u);
    EXPECT_EQ(Value(CMAddrMake(0, 0, 0)), "P1");
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(0, 0, 1)), 0u);
    // Destroyed only after the table is out of use, since its cells live in this pool.
    TKPoolDestroy(pool);
}

TEST_F(StoreTest, ExhaustedPoolsGiveTheCoreCodeAndLeaveTheCellAsItWas)
{
    for (uint32_t journalled = 0; journalled < 2; ++journalled) {
        CMSetUndoEnabled(journalled);
        for (uint32_t n = 1; n < 40; ++n) {
            CMCellAddr a = CMAddrMake(40 + n, 600 * (n % 5), n % 4);
            ASSERT_EQ(CMPutLabel(a, "'before", 0), 0u);
            // Armed before three calls in a row and moved on by n, so that the failure falls at
            // different points of a label put into a fresh column, a number put over a label and
            // an erase.
            SvcFailAllocation(n, true);
            uint32_t rc = CMPutLabel(CMAddrMake(100 + n, 700 * n % 65536, n % 4), "'x", 0);
            double v = n;
            uint32_t rc2 = CMPutNumber(a, &v);
            uint32_t rc3 = CMCellErase(a, 0);
            SvcFailAllocation(0);
            for (uint32_t r : {rc, rc2, rc3}) EXPECT_TRUE(r == 0 || r == kCMErrOutOfMemory) << n << " " << r;
            std::string now = Value(a);
            // Each call may succeed or fail by itself, so three contents are right: the old label,
            // the number, or nothing after the erase. Anything else would be a half-made change.
            EXPECT_TRUE(now == "'before" || now == std::to_string(v) || now.empty()) << n << " " << now;
        }
    }
}

}  // namespace

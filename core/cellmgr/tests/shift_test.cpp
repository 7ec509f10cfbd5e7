// Span shifts of the store: the limits of an insert, cells and formula addresses that move,
// large-row marks, retargeted operands, every allocation failure of a journalled shift, and the
// worksheet's display data told where its cells went.
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/tests/store_cells.h"

#include "core/cellmgr/cmshift.h"
#include "core/cellmgr/cmworksheet.h"
#include "framework/kernel/tkframe.h"

#include <algorithm>

namespace {

CMRefRecord Rows(uint32_t first, uint32_t last, uint32_t c1 = 0, uint32_t c2 = 0)
{
    CMRefRecord r;
    return *CMRefMakeRange(&r, A(c1, first), A(c2, last));
}

class ShiftTest : public FormulaTest {
public:
    // The code of a formula cell as bytes, or empty.
    static Code CodeOf(CMCellAddr a)
    {
        const CMFormulaRecord* r = CMCellFormula(a);
        return r ? Code(CMFormulaCode(r), CMFormulaCode(r) + CMFormulaLength(r)) : Code{};
    }
};

TEST_F(ShiftTest, AnInsertThatWouldPushCellsPastTheGridChangesNothing)
{
    PutNumber(A(0, 65530), 1);
    PutNumber(A(0, 65535), 2);
    std::vector<std::string> before = Cells();
    CMRefRecord rows = Rows(0, 9);
    EXPECT_EQ(CMInsertRows(&rows, 0), uint32_t(kCMErrShiftPastEnd));
    EXPECT_EQ(Cells(), before);
    // The cells of a range only: its own column is empty where the cells would pass.
    PutNumber(A(1, 100), 3);
    CMRefRecord column = Rows(0, 9, 1, 1);
    ASSERT_EQ(CMInsertRows(&column, 1), 0u);
    EXPECT_EQ(CMCellNumber(A(1, 110)), 3);
    EXPECT_EQ(CMCellNumber(A(0, 65535)), 2);
    PutNumber(A(1, 65530), 4);
    EXPECT_EQ(CMInsertRows(&column, 1), uint32_t(kCMErrShiftPastEnd));

    PutNumber(A(250, 0), 5);
    CMRefRecord columns;
    CMRefMakeRange(&columns, A(0, 0), A(9, 0));
    before = Cells();
    EXPECT_EQ(CMInsertColumns(&columns, 0), uint32_t(kCMErrColumnsPastEnd));
    EXPECT_EQ(Cells(), before);
}

TEST_F(ShiftTest, CellsAndFormulaAddressesMoveWithTheirRows)
{
    for (uint32_t r = 0; r < 20; ++r) PutNumber(A(0, r), r);
    Put(A(1, 15), Formula({Cell(A(0, 14)), Cell(A(0, 2)), Op(15)}));
    Put(A(1, 1), Formula({Cell(A(0, 16)), Num(1), Op(15)}));
    CMRefRecord rows = Rows(5, 9);
    ASSERT_EQ(CMDeleteRows(&rows, 0), 0u);
    EXPECT_EQ(CMCellNumber(A(0, 5)), 10);
    EXPECT_EQ(CMCellNumber(A(0, 14)), 19);
    EXPECT_EQ(CMCellTypeByte(A(0, 15)), 0u);
    EXPECT_EQ(CMCellFormula(A(1, 15)), nullptr);
    ASSERT_NE(CMCellFormula(A(1, 10)), nullptr);
    EXPECT_EQ(CMCellFormula(A(1, 10))->address, A(1, 10));
    EXPECT_EQ(CodeOf(A(1, 10)), Formula({Cell(A(0, 9)), Cell(A(0, 2)), Op(15)}));
    EXPECT_EQ(CodeOf(A(1, 1)), Formula({Cell(A(0, 11)), Num(1), Op(15)}));
    RunRecalc();
    EXPECT_EQ(Value(A(1, 10)), 16);
    EXPECT_EQ(Value(A(1, 1)), 17);
    uint32_t count = 0;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) ++count;
    EXPECT_EQ(count, 2u);
}

TEST_F(ShiftTest, DeletingTheLastCellsKillsWhatReferredToThem)
{
    PutNumber(A(0, 3), 1);
    Put(A(1, 0), Formula({Cell(A(0, 3)), Num(1), Op(15)}));
    CMRefRecord rows = Rows(3, 3);
    ASSERT_EQ(CMDeleteRows(&rows, 0), 0u);
    EXPECT_EQ(CodeOf(A(1, 0))[0], kCMOpDeadCell);
    RunRecalc();
    EXPECT_TRUE(CMValueKind(CMCellFormula(A(1, 0))->value) == kCMValueErr);
}

TEST_F(ShiftTest, OperandsShiftedPastRow8192MarkTheirFile)
{
    PutNumber(A(0, 8190), 1);
    PutNumber(A(0, 8191), 1);
    Put(A(1, 0), Formula({Cell(A(0, 8190)), Cell(A(0, 8191)), Op(15)}));
    CMStore().files[0].largeRowMarks = 0;
    CMRefRecord two = Rows(5, 6);
    ASSERT_EQ(CMInsertRows(&two, 0), 0u);
    EXPECT_EQ(CMStore().files[0].largeRowMarks & 5, 1);
    CMRefRecord many = Rows(5, 5 + 8191);
    ASSERT_EQ(CMInsertRows(&many, 0), 0u);
    EXPECT_EQ(CMStore().files[0].largeRowMarks & 5, 5);
}

TEST_F(ShiftTest, RetargetedOperandsComeBackWithTheStep)
{
    PutNumber(A(0, 0), 3);
    PutNumber(A(0, 1), 4);
    Put(A(1, 0), Formula({Cell(A(0, 0)), Cell(A(0, 0)), Op(17)}));
    Code before = CodeOf(A(1, 0));
    CMSetUndoEnabled(1);
    Begin();
    ASSERT_EQ(CMRetargetOperands(A(0, 0), A(0, 1)), 0u);
    EXPECT_EQ(CodeOf(A(1, 0)), Formula({Cell(A(0, 1)), Cell(A(0, 1)), Op(17)}));
    RunRecalc();
    EXPECT_EQ(Value(A(1, 0)), 16);
    EndAndUndo();
    EXPECT_EQ(CodeOf(A(1, 0)), before);
}

// Every allocation of a journalled delete and insert fails in turn: a shift that fails leaves
// every cell, code and the chain as the one before it left them (the undo log's own blocks
// running out discard the log, so the test does not undo then); one that succeeds undoes back
// to them.
TEST_F(ShiftTest, EveryAllocationFailureOfAShiftLeavesTheStoreAsItWas)
{
    // Cells that reach into the next span, and formulas that read the deleted rows, so that the
    // journal and the blocks must grow; filled again after a run that changed them.
    auto fill = [] {
        CMSetUndoEnabled(0);
        for (const std::string& cell : Cells()) ASSERT_EQ(CMCellErase(std::stoul(cell), 1), 0u);
        for (uint32_t r = 0; r < 1024; ++r) PutNumber(A(0, r), r);
        for (uint32_t r = 0; r < 900; ++r)
            Put(A(1 + r % 3, r), Formula({Cell(A(0, 10 + r % 11)), Num(1), Op(15)}));
        Put(A(2, 0), Formula({Word5(2, Range(A(0, 30), A(0, 90))), Num(2), Op(15)}));
        CMSetUndoEnabled(1);
    };
    fill();
    auto state = [] {
        std::vector<std::string> s = Cells();
        for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) {
            s.push_back("chain " + std::to_string(r->address));
            for (uint32_t i = 0; i < CMFormulaLength(r); ++i)
                s.back() += " " + std::to_string(CMFormulaCode(r)[i]);
        }
        std::sort(s.begin(), s.end());
        return s;
    };
    const std::vector<std::string> before = state();
    uint32_t failures = 0, n = 1;
    for (; n < 4000; ++n) {
        Begin();
        CMRefRecord rows = Rows(10, 20);
        SvcFailAllocation(n, true);
        uint32_t rc = CMDeleteRows(&rows, 0);
        std::vector<std::string> between = rc ? before : state();
        if (!rc) rc = CMInsertRows(&rows, 0);
        bool injected = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        EXPECT_TRUE(rc == 0 || rc == kCMErrOutOfMemory) << n << " " << rc;
        if (rc) {
            ++failures;
            EXPECT_EQ(state(), between) << "allocation " << n;
            // The undo log may have been flushed for its own blocks: the next run starts on a new one.
            TKUndoEndStep();
            TKUndoTerminate();
            TKUndoCreate();
            if (between != before) fill();
        } else {
            EndAndUndo();
            EXPECT_EQ(state(), before) << "allocation " << n;
        }
        if (!injected) break;
    }
    EXPECT_GT(failures, 2u);
    EXPECT_LT(n, 4000u);
}

struct Recorded {
    std::string op;
    uint16_t file;
    CMDisplayBlock block;
};
std::vector<Recorded> gRecorded;

uint32_t Record(const char* op, uint16_t file, const CMDisplayBlock& b)
{
    gRecorded.push_back({op, file, b});
    return 0;
}

const CMWorksheetHooks kRecording = {
    .deleteRows = [](uint16_t f, const CMDisplayBlock& b) { return Record("delete rows", f, b); },
    .insertRows = [](uint16_t f, const CMDisplayBlock& b) { return Record("insert rows", f, b); },
    .deleteColumns = [](uint16_t f, const CMDisplayBlock& b) { return Record("delete columns", f, b); },
    .insertColumns = [](uint16_t f, const CMDisplayBlock& b) { return Record("insert columns", f, b); },
    .sheetBounds =
        [](uint16_t, uint32_t* first, uint32_t* last) {
            *first = 0;
            *last = 1;
            return true;
        },
};

TEST_F(ShiftTest, TheWorksheetHearsWhichDisplayCellsWentInItsOwnSheets)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(4, 3, -1, 0, &second), 0u);
    CMWorksheetSetHooks(&kRecording);
    gRecorded.clear();
    PutNumber(CMAddrMake(0, 9, 5), 1);
    CMRefRecord rows;
    CMRefMakeRange(&rows, CMAddrMake(2, 3, 4), CMAddrMake(2, 5, 6));
    ASSERT_EQ(CMDeleteRows(&rows, 0), 0u);
    CMRefRecord cells;
    CMRefMakeRange(&cells, CMAddrMake(2, 3, 5), CMAddrMake(4, 3, 5));
    ASSERT_EQ(CMInsertColumns(&cells, 1), 0u);
    CMWorksheetSetHooks(nullptr);
    ASSERT_EQ(gRecorded.size(), 2u);
    // The worksheet keeps sheets 0 and 1 of the file: the range is clamped to them.
    EXPECT_EQ(gRecorded[0].op, "delete rows");
    EXPECT_EQ(gRecorded[0].file, uint16_t(second));
    EXPECT_EQ(gRecorded[0].block.firstSheet, 0u);
    EXPECT_EQ(gRecorded[0].block.lastSheet, 1u);
    EXPECT_EQ(gRecorded[0].block.firstColumn, 0u);
    EXPECT_EQ(gRecorded[0].block.lastColumn, 255u);
    EXPECT_EQ(gRecorded[0].block.firstRow, 3u);
    EXPECT_EQ(gRecorded[0].block.lastRow, 5u);
    EXPECT_EQ(CMCellNumber(CMAddrMake(0, 6, 5)), 1);
    EXPECT_EQ(gRecorded[1].op, "insert columns");
    EXPECT_EQ(gRecorded[1].block.firstColumn, 2u);
    EXPECT_EQ(gRecorded[1].block.lastColumn, 4u);
    EXPECT_EQ(gRecorded[1].block.firstRow, 3u);
    EXPECT_EQ(gRecorded[1].block.lastRow, 3u);
}

TEST_F(ShiftTest, ARangeThatIsNoTargetIsRefused)
{
    CMRefRecord cell;
    CMRefMakeRange(&cell, A(0, 0), A(0, 0));
    cell.kind = kCMRefCell;
    EXPECT_EQ(CMDeleteRows(&cell, 0), uint32_t(kCMRefErrNotLoaded));
}

}  // namespace

// Range changes: one check, one journal block and one report for many cell changes; range
// erases with the document's protection codes; walks over the cells a column's blocks hold.
#include "core/cellmgr/tests/store_cells.h"
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmref.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkframe.h"

namespace {

// The hook below answers with these codes. They differ from each other and from 0, which means
// allowed, so a test can tell which refusal came back.
constexpr uint32_t kSheetProtected = 0x8006c102;
constexpr uint32_t kCellProtected = 0x8006c103;

CMRefRecord Box(CMCellAddr first, CMCellAddr last)
{
    CMRefRecord r;
    CMRefMakeRange(&r, first, last);
    return r;
}

// Sheet 1 is protected; so is the cell F6 of sheet 0.
const CMStoreHooks kProtecting = {
    .allowChange = [](CMCellAddr first, CMCellAddr last, uint16_t) -> uint32_t {
        // An overlap test on sheet numbers: sheets 0 to 2 are refused because sheet 1 lies between
        // them, while sheet 2 alone passes.
        if (CMAddrSheet(first) <= 1 && CMAddrSheet(last) >= 1) return kSheetProtected;
        // Rows and columns count from 0, so F6 is column 5, row 5. A1..J10 covers it; A1..E5 ends
        // at column 4, row 4 and does not.
        bool covers = CMAddrColumn(first) <= 5 && CMAddrColumn(last) >= 5 && CMAddrRow(first) <= 5 &&
                      CMAddrRow(last) >= 5;
        // Ranges touching sheet 1 have already been answered, so one that starts on sheet 0 also
        // ends there.
        return CMAddrSheet(first) == 0 && covers ? kCellProtected : 0;
    },
    .contentsChanged = [](CMCellAddr, CMCellAddr) { gEngine.contentReports++; },
};

class RangeChangeTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        CMSetUndoEnabled(1);
    }
    // Every kind of cell in two columns, over two blocks, and a formula reading a range.
    void Fill()
    {
        // Six cells in all: A1, A2, A701, B3, B4 and B901. B4 is SUM(A1..A4) + 1, which gives 1.5
        // + 1 = 2.5. The erase tests count on both numbers.
        PutNumber(A(0, 0), 1.5);
        ASSERT_EQ(CMPutLabel(A(0, 1), "'text", 0), 0u);
        ASSERT_EQ(CMPutPacked(A(0, 700), 5 << 6 | 20), 0u);
        ASSERT_EQ(CMPutError(A(1, 2), kCMValueNA), 0u);
        range_ = Range(A(0, 0), A(0, 3));
        Put(A(1, 3), Formula({Word5(2, range_), Num(1), Op(15)}));
        PutNumber(A(1, 900), 7);
        RunRecalc();
    }
    // What an undo or a refused change must leave equal. The reference counts are included so that
    // a range reference lost or released twice shows even when every cell looks right.
    struct Snapshot {
        std::vector<std::string> cells;
        double formulaValue;
        uint8_t formulaFlags;
        uint32_t chain, refs, rangeUses;
        bool operator==(const Snapshot&) const = default;
    };
    // Needs Fill to have run, since it reads B4 and range_. The dirty flag is masked out because a
    // formula put back by undo may still await its recalculation and count as restored.
    Snapshot Take() const
    {
        return {Cells(),        Value(A(1, 3)),   uint8_t(Flags(A(1, 3)) & ~kCMFormulaDirty),
                CMChainCount(), CMRefLiveCount(), CMRefUseCount(range_)};
    }
    CMRefHandle range_ = 0;
};

TEST_F(RangeChangeTest, AnEraseInsideAJournalledChangeIsUndoneCellForCell)
{
    Fill();
    Snapshot before = Take();
    CMRefRecord all = Box(A(0, 0), A(1, 1000));
    Begin();
    ASSERT_EQ(CMRangeChangeBegin(&all, 1), 0u);
    ASSERT_EQ(CMRangeErase(&all, nullptr, nullptr, 1), 0u);
    PutNumber(A(0, 5), 99);  // written over during the change, gone after undo
    CMRangeChangeEnd();
    // Of all the cells in the range only the number stored after the erase is left; the six from
    // Fill are gone.
    EXPECT_EQ(Cells(), (std::vector<std::string>{std::to_string(A(0, 5)) + "/4/99.000000"}));
    EndAndUndo();
    EXPECT_EQ(Take(), before);
    RunRecalc();
    EXPECT_EQ(Value(A(1, 3)), 2.5);  // the formula is back in the chain and reads its range again
}

// Every allocation of the journal block failing in turn: the change either opens or reports
// out of memory, unopened, with every cell as it was.
TEST_F(RangeChangeTest, AJournalBlockThatRunsOutOfMemoryLeavesTheChangeUnopened)
{
    Fill();
    Snapshot before = Take();
    CMRefRecord all = Box(A(0, 0), A(1, 1000));
    // Each round makes the nth allocation fail. The loop ends at the first n for which no failure
    // was injected, when the call has succeeded without reaching that many allocations; the limit
    // of 200 keeps a faulty run from looping forever.
    for (uint32_t n = 1;; ++n) {
        Begin();
        // Armed after Begin and disarmed straight after the call, so that only allocations made by
        // CMRangeChangeBegin are counted and the checks below run with memory available.
        SvcFailAllocation(n, true);
        uint32_t rc = CMRangeChangeBegin(&all, 1);
        uint32_t failures = SvcFailuresInjected();
        SvcFailAllocation(0);
        ASSERT_TRUE(rc == 0 || rc == kCMErrOutOfMemory) << n;
        EXPECT_EQ(CMStore().changeOpen, rc == 0) << n;
        // Only an opened change may be closed, but the undo step from Begin has to end on both
        // paths before the next round.
        if (!rc) CMRangeChangeEnd();
        TKUndoEndStep();
        EXPECT_EQ(Take(), before) << n;
        if (!failures) break;
        ASSERT_LT(n, 200u);
    }
}

TEST_F(RangeChangeTest, AnEraseOutsideAChangeJournalsEachCellAndReportsIt)
{
    Fill();
    Snapshot before = Take();
    CMRefRecord all = Box(A(0, 0), A(1, 1000));
    uint32_t reports = gEngine.contentReports;
    Begin();
    ASSERT_EQ(CMRangeErase(&all, nullptr, nullptr, 1), 0u);
    // One report for each of the six cells from Fill, as no range change is open to gather them
    // into one.
    EXPECT_EQ(gEngine.contentReports - reports, 6u);
    EXPECT_TRUE(Cells().empty());
    EndAndUndo();
    EXPECT_EQ(Take(), before);
}

TEST_F(RangeChangeTest, TheVetoKeepsCellsAndFlagTwoClearsFlagsOnlySlots)
{
    Fill();
    // C5 gets a flag but no contents, and the range reaches to column C to take it in.
    ASSERT_EQ(CMSlotSetBits(A(2, 4), kCMTypeAttached), 0u);
    CMRefRecord all = Box(A(0, 0), A(2, 1000));
    // A nonzero answer keeps the cell, so the first erase spares the label in A2 and nothing else
    // that has contents.
    CMEraseVeto keepLabels = [](CMCellAddr a, void*) -> uint32_t {
        return CMCellTypeByte(a) == kCMKindLabel;
    };
    ASSERT_EQ(CMRangeErase(&all, keepLabels, nullptr, 1), 0u);
    EXPECT_EQ(CMCellTypeByte(A(0, 1)), kCMKindLabel);
    EXPECT_EQ(CMCellTypeByte(A(2, 4)), kCMTypeAttached);  // flag 1 leaves flags alone
    // 3 is flag 1 with flag 2: without a veto the label goes as well, and flag 2 clears the slot
    // at C5 that held only flags.
    ASSERT_EQ(CMRangeErase(&all, nullptr, nullptr, 3), 0u);
    EXPECT_TRUE(Cells().empty());
}

TEST_F(RangeChangeTest, ProtectedTargetsGetTheirCodesAndKeepTheirCells)
{
    Fill();
    // Stored before the protecting hooks are set, so that the protected sheet holds a cell whose
    // survival can be checked.
    PutNumber(CMAddrMake(0, 0, 1), 3);
    Snapshot before = Take();
    CMStoreSetHooks(&kProtecting);
    struct Case {
        const char* id;
        CMRefRecord range;
        uint32_t code;
    } cases[] = {
        {"sheet", Box(CMAddrMake(0, 0, 1), CMAddrMake(3, 3, 1)), kSheetProtected},
        {"sheets", Box(A(0, 0), CMAddrMake(3, 3, 2)), kSheetProtected},
        {"cell", Box(A(0, 0), A(9, 9)), kCellProtected},
        {"free", Box(A(0, 0), A(4, 4)), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMRangeChangeBegin(&c.range, 0), c.code) << c.id;
        if (c.code) {
            // The erase has to ask for itself: the refused begin left no change open, and the same
            // code must come back with no cell touched.
            EXPECT_EQ(CMRangeErase(&c.range, nullptr, nullptr, 1), c.code) << c.id;
        } else {
            // The free range is only opened and closed, never erased, so one snapshot serves all
            // the cases.
            CMRangeChangeEnd();
        }
        EXPECT_EQ(Take(), before) << c.id;
    }
    // A document may raise its refusal instead of answering it.
    CMStoreHooks raising{};
    // TKThrow does not return, hence no return statement. The erase must turn the raised code into
    // its result instead of letting it pass through to the caller.
    raising.allowChange = [](CMCellAddr, CMCellAddr, uint16_t) -> uint32_t { TKThrow(kCellProtected); };
    CMStoreSetHooks(&raising);
    EXPECT_EQ(CMRangeErase(&cases[2].range, nullptr, nullptr, 1), kCellProtected);
    EXPECT_EQ(Take(), before);
    CMStoreSetHooks(&kTestStoreHooks);
}

TEST_F(RangeChangeTest, StoresInsideAChangeAreReportedOnceAtItsEnd)
{
    ASSERT_EQ(CMSetUndoEnabled(0), 1u);
    Put(A(3, 0), Formula({Cell(A(0, 2)), Num(1), Op(15)}));  // reads a cell of the range
    Put(A(3, 1), Formula({Cell(A(2, 2)), Num(1), Op(15)}));  // reads a cell outside it
    RunRecalc();
    uint32_t before = gEngine.evaluations, reports = gEngine.contentReports;
    CMRefRecord r = Box(A(0, 0), A(1, 9));
    ASSERT_EQ(CMRangeChangeBegin(&r, 0), 0u);
    EXPECT_EQ(CMRangeChangeBegin(&r, 0), kCMErrChangeRefused);  // one change at a time
    for (uint32_t row = 0; row < 10; ++row) PutNumber(A(0, row), row);
    PutNumber(A(2, 2), 1);  // outside: reported as usual
    // The ten stores into A1..A10 are held back; the single report and the single changed entry
    // come from C3, which lies outside the range.
    EXPECT_EQ(gEngine.contentReports - reports, 1u);
    EXPECT_EQ(CMChangedCount(), 1u);
    CMRangeChangeEnd();
    EXPECT_EQ(gEngine.contentReports - reports, 2u);
    // B10 was never stored to, yet it is marked: closing the change marks the whole range, not
    // just the cells written. C10, one column further, stays unmarked.
    EXPECT_EQ(CMCellMarkTest(A(1, 9)), 1u);
    EXPECT_EQ(CMCellMarkTest(A(2, 9)), 0u);
    RunRecalc();
    // D1 is A3 + 1 = 2 + 1 and D2 is C3 + 1 = 1 + 1. Each is evaluated once, although ten cells
    // were stored inside the change.
    EXPECT_EQ(Value(A(3, 0)), 3);
    EXPECT_EQ(Value(A(3, 1)), 2);
    EXPECT_EQ(gEngine.evaluations - before, 2u);
}

TEST_F(RangeChangeTest, AProtectingChangeLeavesTheFormulasItMovesClean)
{
    ASSERT_EQ(CMSetUndoEnabled(0), 1u);
    Put(A(0, 0), Formula({Num(1)}));
    Put(A(0, 1), Formula({Num(2)}), kCMFormulaByName);
    RunRecalc();
    CMRefRecord r = Box(A(0, 0), A(1, 9));
    // Flips after each round: the formulas go from A to B under flag 2, then from B back to A
    // under flag 8, always inside A1..B10.
    uint32_t column = 0;  // where both formulas are
    for (uint32_t flags : {2u, 8u}) {
        ASSERT_EQ(CMRangeChangeBegin(&r, flags), 0u);
        for (uint32_t row : {0u, 1u}) {
            CMCellContents moved;
            ASSERT_EQ(CMGetCell(A(column, row), &moved, 0, 1), 0u);
            ASSERT_EQ(CMPutCell(A(1 - column, row), &moved, 1), 0u);
        }
        CMRangeChangeEnd();
        column = 1 - column;
        EXPECT_EQ(Flags(A(column, 0)) & kCMFormulaDirty, 0) << flags;
        EXPECT_EQ(Flags(A(column, 1)) & kCMFormulaDirty, kCMFormulaDirty) << flags;  // kept dirty by its name
        // Cleans the formula left dirty by its name, so the next round starts with both formulas
        // clean.
        RunRecalc();
    }
}

TEST_F(RangeChangeTest, FlagFourErasesTheRangeFirstAndUndoBringsItBack)
{
    Fill();
    Snapshot before = Take();
    CMRefRecord all = Box(A(0, 0), A(1, 1000));
    Begin();
    ASSERT_EQ(CMRangeChangeBegin(&all, 4), 0u);
    EXPECT_TRUE(Cells().empty());
    // Lands where the formula was, so undo must remove this number, bring back the formula and
    // restore its use of the range.
    PutNumber(A(1, 3), 4);
    CMRangeChangeEnd();
    EndAndUndo();
    EXPECT_EQ(Take(), before);
}

// Rows visited by a flagged walk of column A, with the block each came in.
struct Visits {
    std::vector<uint32_t> rows;
    std::vector<CMCellBlock*> blocks;
    // Lies beyond the last row, 65535, so by default no visit matches it and the walk runs to its
    // end.
    uint32_t stopAt = 0xFFFFFFFF;
};

// A nonzero result ends the walk and becomes the walk's own result. The row is noted first, so the
// row that stops the walk is still in the list.
uint32_t Record(CMFlaggedWalk* w, CMCellBlock* block)
{
    auto* v = static_cast<Visits*>(w->context);
    v->rows.push_back(CMAddrRow(w->cell));
    v->blocks.push_back(block);
    return CMAddrRow(w->cell) == v->stopAt ? 9 : 0;
}

TEST_F(FormulaTest, FlaggedWalksVisitExactlyTheUsedCellsAcrossBlocks)
{
    PutNumber(A(0, 3), 1);
    Put(A(0, 600), Formula({Num(1)}));
    ASSERT_EQ(CMSlotSetBits(A(0, 601), kCMTypeAttached), 0u);
    ASSERT_EQ(CMPutLabel(A(0, 1500), "'x", 0), 0u);
    // The last row of the column, to show that the upper bound of a walk is included.
    Put(A(0, 65535), Formula({Num(2)}));
    PutNumber(A(1, 4), 1);  // another column
    struct Case {
        const char* id;
        uint32_t first, last, mode, stopAt;
        std::vector<uint32_t> rows;
        uint32_t result;
    } cases[] = {
        {"all", 0, 65535, 0, 0xFFFFFFFF, {3, 600, 1500, 65535}, 0},
        {"attached too", 0, 65535, 0x1000, 0xFFFFFFFF, {3, 600, 601, 1500, 65535}, 0},
        {"formulas", 0, 65535, 4, 0xFFFFFFFF, {600, 65535}, 0},
        {"rows", 4, 1500, 0, 0xFFFFFFFF, {600, 1500}, 0},
        {"stopped", 0, 65535, 0, 600, {3, 600}, 9},
    };
    for (const Case& c : cases) {
        Visits v;
        v.stopAt = c.stopAt;
        CMFlaggedWalk w{A(0, 0), c.first, c.last, Record, c.mode, &v, false};
        EXPECT_EQ(CMSheetForEachFlagged(&w), c.result) << c.id;
        EXPECT_EQ(v.rows, c.rows) << c.id;
    }
    Visits v;
    CMFlaggedWalk w{A(0, 0), 0, 65535, Record, 0, &v, false};
    CMSheetForEachFlagged(&w);
    EXPECT_NE(v.blocks[0], v.blocks[1]);  // rows 3 and 600 lie in different spans
    CMCellBlock* b = v.blocks[2];
    b->cachedSlot = 0;
    // Slots count from the block's first row, so the sum is the row in the sheet. The cached slot
    // is set to 0 beforehand, and the lookup must still find row 1500.
    EXPECT_EQ(uint32_t(CMBlockFirstFlagged(b)) + b->firstRow, 1500u);
}

TEST_F(FormulaTest, AWalkWhoseCallbackErasesGoesOnAtTheNextRow)
{
    for (uint32_t row : {2u, 3u, 700u}) PutNumber(A(0, row), row);
    Visits v;
    CMFlaggedWalk w{A(0, 0),
                    0,
                    65535,
                    [](CMFlaggedWalk* walk, CMCellBlock* block) {
                        // Must come before the erase, which may free the block. Afterwards the
                        // noted block pointers may be stale, so the test looks only at the rows.
                        Record(walk, block);
                        CMCellErase(walk->cell, 1);  // frees the emptied block
                        // Tells the walk that the block it was in may be gone, so it has to look
                        // up its place again. Rows 2, 3 and 700 must each still come exactly once.
                        walk->restart = true;
                        return 0u;
                    },
                    0,
                    &v,
                    false};
    EXPECT_EQ(CMSheetForEachFlagged(&w), 0u);
    EXPECT_EQ(v.rows, (std::vector<uint32_t>{2, 3, 700}));
    EXPECT_TRUE(Cells().empty());
}

// Global because the replay handler captures nothing and has no other way to hand its bytes to the
// test.
std::vector<uint8_t> gReplayed;

TEST_F(RangeChangeTest, ARangeChangeRecordCarriesTheSheetBeforeItsData)
{
    constexpr int kTestOp = 39;  // a slot the store leaves to another module
    CMUndoRegister(kTestOp, [](const void* data, uint32_t) {
        auto* p = static_cast<const uint8_t*>(data);
        // Four bytes: one for the sheet, then the three of the payload. The range lies on sheet 2,
        // so the record reads 2, 7, 8, 9.
        gReplayed.assign(p, p + 4);
    });
    CMRefRecord r = Box(CMAddrMake(0, 0, 2), CMAddrMake(3, 3, 2));
    const uint8_t payload[] = {7, 8, 9};
    Begin();
    ASSERT_EQ(CMSaveRangeChangeUndo(kTestOp, &r, payload, sizeof payload), 0u);
    EndAndUndo();
    EXPECT_EQ(gReplayed, (std::vector<uint8_t>{2, 7, 8, 9}));
    CMSetUndoEnabled(0);
    gReplayed.clear();
    EXPECT_EQ(CMSaveRangeChangeUndo(kTestOp, &r, payload, sizeof payload), 0u);  // nothing written
    // Takes the handler out again so that the slot does not stay filled for later tests.
    CMUndoRegister(kTestOp, nullptr);
}

}  // namespace

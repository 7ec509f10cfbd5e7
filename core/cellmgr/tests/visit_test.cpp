// Cell visits: sheet walks by columns and rows, stopped at the deadline and resumed, callbacks
// that free their block, column and range visits.
#include "core/cellmgr/cmvisit.h"
#include "testsupport/store/formula_fixture.h"

#include <algorithm>
#include <set>

namespace {

// Column comes before row, and the sheet defaults to 0, so At(5, 2) is column 5, row 2 of the
// first sheet.
constexpr CMCellAddr At(uint32_t column, uint32_t row, uint32_t sheet = 0)
{
    return CMAddrMake(column, row, sheet);
}

// What one or more walks gathered. Nothing here clears the list, so a test that reuses a Seen adds
// the next walk's cells to the earlier ones.
struct Seen {
    std::vector<CMCellAddr> cells;
    uint32_t stopAfter = 0;  // answer 7 after this many cells (0: never)
};

// The cell is stored before the count is tested, so the cell that stops the walk is in the list
// too. The answer 7 differs from 0 (finished) and from 1, which a walk stopped at its deadline
// answers.
uint32_t Record(CMCellAddr a, void*, uint8_t, void* user)
{
    auto* seen = static_cast<Seen*>(user);
    seen->cells.push_back(a);
    return seen->stopAfter && seen->cells.size() == seen->stopAfter ? 7 : 0;
}

class VisitTest : public FormulaTest {
protected:
    // A whole walk that must finish with 0. A failed expectation does not end the helper, so the
    // cells gathered so far still come back for the caller's comparison.
    static std::vector<CMCellAddr> Iterate(uint32_t sheet, uint32_t rowOrder, uint32_t flags = 0)
    {
        Seen seen;
        EXPECT_EQ(CMSheetIterate(sheet, Record, &seen, rowOrder, flags), 0u);
        return seen.cells;
    }
};

TEST_F(VisitTest, RowOrderVisitsRowByRowAcrossColumns)
{
    PutNumber(At(0, 1), 1);
    PutNumber(At(0, 3), 2);
    PutNumber(At(5, 2), 3);
    // By rows, column 5's cell at row 2 falls between rows 1 and 3 of column 0; by columns, column
    // 0 is finished first.
    EXPECT_EQ(Iterate(0, 1), (std::vector<CMCellAddr>{At(0, 1), At(5, 2), At(0, 3)}));
    EXPECT_EQ(Iterate(0, 0), (std::vector<CMCellAddr>{At(0, 1), At(0, 3), At(5, 2)}));
}

TEST_F(VisitTest, ACellOnTheLastRowEndsTheRowWalk)
{
    // Row 65535 is the largest 16-bit number, so the row walk has to end after it instead of
    // stepping to a next row. The cell at row 65534 of the other column checks that the row just
    // before it is not lost.
    PutNumber(At(0, 65535), 1);
    PutNumber(At(1, 65534), 2);
    PutNumber(At(1, 0), 3);
    EXPECT_EQ(Iterate(0, 1), (std::vector<CMCellAddr>{At(1, 0), At(1, 65534), At(0, 65535)}));
}

TEST_F(VisitTest, FormulasOnlyAndAttachedSlots)
{
    PutNumber(At(0, 0), 1);
    Put(At(0, 1), Formula({Num(2)}));
    // This slot gets only the attached bit and no value. A plain walk passes over it, and
    // kCMVisitAttached adds it to the cells with values instead of replacing them.
    ASSERT_EQ(CMSlotSetBits(At(0, 2), kCMTypeAttached), 0u);
    for (uint32_t rows : {0u, 1u}) {
        EXPECT_EQ(Iterate(0, rows, kCMVisitFormulas), std::vector<CMCellAddr>{At(0, 1)});
        EXPECT_EQ(Iterate(0, rows), (std::vector<CMCellAddr>{At(0, 0), At(0, 1)}));
        EXPECT_EQ(Iterate(0, rows, kCMVisitAttached),
                  (std::vector<CMCellAddr>{At(0, 0), At(0, 1), At(0, 2)}));
    }
}

TEST_F(VisitTest, EmptySheetsAndSheetsWithoutTablesVisitNothing)
{
    // Sheet 200 is far beyond anything stored. Iterate also checks that these walks answer 0, so
    // an empty sheet is no error.
    EXPECT_TRUE(Iterate(1, 0).empty());
    EXPECT_TRUE(Iterate(1, 1).empty());
    EXPECT_TRUE(Iterate(200, 0).empty());
}

// Every cell once over walks stopped by the deadline, in both orders: the clock passes the
// deadline at every cell and input is waiting.
TEST_F(VisitTest, AWalkStoppedAtItsDeadlineResumesAndVisitsEveryCellOnce)
{
    // Columns 0, 3, 6 and 9 with empty columns between them. The rows start at the column number
    // and step by 7, so no two columns share a row and the walk by rows has to change column from
    // one cell to the next.
    std::set<CMCellAddr> cells;
    for (uint32_t c = 0; c < 12; c += 3)
        for (uint32_t r = c; r < 1500; r += 7) cells.insert(At(c, r));
    for (CMCellAddr a : cells) PutNumber(a, 1);
    gEngine.inputWaiting = 1;
    for (uint32_t rows : {0u, 1u}) {
        struct Walk {
            std::vector<CMCellAddr> cells;
        } walk;
        auto visit = [](CMCellAddr a, void*, uint8_t, void* user) -> uint32_t {
            static_cast<Walk*>(user)->cells.push_back(a);
            W32ClockStep(200);  // every cell takes past the slice
            return 0;
        };
        // The deadline is renewed once per order, before the first call. The resumed calls below
        // get no renewal from the test.
        CMRecalcDeadlineRenew();
        // An answer of 1 means stopped and to be resumed. The count of calls is bounded so that a
        // walk that never finishes fails the test instead of hanging it.
        uint32_t calls = 1, rc = CMSheetIterate(0, visit, &walk, rows, kCMVisitDeadline);
        while (rc == 1 && calls < 100000)
            rc = CMSheetIterate(0, visit, &walk, rows, kCMVisitDeadline | kCMVisitResume), ++calls;
        EXPECT_EQ(rc, 0u);
        EXPECT_GT(calls, 3u) << "the walk stopped and resumed";
        // Sorting removes the difference between the two orders but keeps duplicates, so a cell
        // visited twice fails the comparison just as a missed one does.
        std::vector<CMCellAddr> sorted = walk.cells;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, std::vector<CMCellAddr>(cells.begin(), cells.end())) << "row order " << rows;
    }
}

TEST_F(VisitTest, ACallbackAnswerStopsAndANewWalkStartsOver)
{
    for (uint32_t r = 0; r < 5; ++r) PutNumber(At(0, r), r);
    Seen seen;
    seen.stopAfter = 2;
    EXPECT_EQ(CMSheetIterate(0, Record, &seen, 0, 0), 7u);
    seen.stopAfter = 0;
    EXPECT_EQ(CMSheetIterate(0, Record, &seen, 0, 0), 0u);
    // 2 cells from the stopped walk plus all 5 from the new one. Had the second call resumed after
    // row 1, the total would be 5.
    EXPECT_EQ(seen.cells.size(), 7u);
}

// A callback that erases its cell frees the block it is in: the walk takes the table up again.
TEST_F(VisitTest, ACallbackThatFreesItsBlockLetsTheWalkGoOn)
{
    // Two pairs of neighbouring rows far apart: the walk must find the next cell of a pair after
    // its neighbour was erased, and also the distant pair.
    for (uint32_t r : {3u, 4u, 600u, 601u}) PutNumber(At(2, r), r);
    auto erase = [](CMCellAddr a, void*, uint8_t, void* user) -> uint32_t {
        static_cast<Seen*>(user)->cells.push_back(a);
        CMCellEraseAll(a);
        StoreTest::CompactAll();
        return 0;
    };
    for (uint32_t rows : {0u, 1u}) {
        Seen seen;
        EXPECT_EQ(CMSheetIterate(0, erase, &seen, rows, 0), 0u);
        EXPECT_EQ(seen.cells, (std::vector<CMCellAddr>{At(2, 3), At(2, 4), At(2, 600), At(2, 601)}));
        // The callback erased all four cells, so they are put back for the walk in the other
        // order.
        for (uint32_t r : {3u, 4u, 600u, 601u}) PutNumber(At(2, r), r);
    }
}

TEST_F(VisitTest, AColumnIsVisitedUpwardsToItsLowestRow)
{
    for (uint32_t r : {0u, 5u, 511u, 512u, 900u, 2000u}) PutNumber(At(1, r), r);
    Seen seen;
    // From row 1000 up to row 5: row 2000 lies below the start and row 0 above the end, so neither
    // is visited, while row 5 itself is.
    EXPECT_EQ(CMColumnVisitUp(At(1, 1000), 5, Record, &seen), 0u);
    EXPECT_EQ(seen.cells, (std::vector<CMCellAddr>{At(1, 900), At(1, 512), At(1, 511), At(1, 5)}));
    // A fresh Seen drops the four cells of the first visit. The next visit starts on a used cell,
    // which shows that the starting row is included.
    seen = Seen{};
    seen.stopAfter = 1;
    EXPECT_EQ(CMColumnVisitUp(At(1, 2000), 0, Record, &seen), 7u);
    EXPECT_EQ(seen.cells, std::vector<CMCellAddr>{At(1, 2000)});
}

TEST_F(VisitTest, ARangeIsVisitedSheetBySheetColumnByColumn)
{
    // Three of these lie outside the range made below: column 0, sheet 2 and column 9. The cells
    // at rows 2 and 9 of column 1 lie on its edges.
    for (CMCellAddr a : {At(0, 0, 0), At(3, 4, 0), At(1, 2, 1), At(1, 9, 1), At(2, 2, 2), At(9, 2, 1)})
        PutNumber(a, 1);
    CMRefRecord r;
    // Only the sheets are reversed, 1 before 0. The range still covers columns 1 to 3, rows 2 to 9
    // and sheets 0 to 1, and the visit begins with sheet 0.
    CMRefMakeRange(&r, At(1, 2, 1), At(3, 9, 0));  // corners out of order
    Seen seen;
    EXPECT_EQ(CMRangeVisit(&r, Record, &seen, 0), 0u);
    EXPECT_EQ(seen.cells, (std::vector<CMCellAddr>{At(3, 4, 0), At(1, 2, 1), At(1, 9, 1)}));
}

TEST_F(VisitTest, AFileRelativeRangeIsMadeGlobal)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(4, 2, -1, 0, &second), 0u);
    CMRefRecord local, global;
    CMRefMakeRange(&local, At(1, 2, 0), At(3, 4, 1));
    // With a file id the sheets count within that file: its sheets 0 and 1 are the store's sheets
    // 4 and 5, as the global corners below show. A global record has file id -1.
    local.fileId = int16_t(second);
    ASSERT_EQ(CMRangeToGlobal(&local, &global), 0u);
    EXPECT_EQ(global.fileId, -1);
    EXPECT_EQ(global.first, At(1, 2, 4));
    EXPECT_EQ(global.last, At(3, 4, 5));
    // No file has id 9, so the conversion is refused with an error.
    local.fileId = 9;
    EXPECT_EQ(CMRangeToGlobal(&local, &global), kCMErrOutOfBounds);
    PutNumber(At(3, 4, 5), 1);
    local.fileId = int16_t(second);
    Seen seen;
    // The visit takes the file-relative record as it is and hands the callback the global address,
    // on sheet 5.
    EXPECT_EQ(CMRangeVisit(&local, Record, &seen, 0), 0u);
    EXPECT_EQ(seen.cells, std::vector<CMCellAddr>{At(3, 4, 5)});
}

TEST_F(VisitTest, TheUsedExtentOfASheet)
{
    int32_t column;
    // An empty sheet answers -1 for the row and also writes -1 to the column, which the test left
    // unset.
    EXPECT_EQ(CMUsedColumnExtent(0, &column), -1);
    EXPECT_EQ(column, -1);
    PutNumber(At(4, 70), 1);
    PutNumber(At(2, 900), 1);
    // The two maxima are independent: row 900 comes from column 2 and column 4 from the cell at
    // row 70, so the extent's corner need not be a used cell.
    EXPECT_EQ(CMUsedColumnExtent(0, &column), 900);
    EXPECT_EQ(column, 4);
}

}  // namespace

namespace {

// A fixed-order pass that gives way between columns evaluates every formula once per iteration
// over its slices.
TEST_F(VisitTest, AFixedOrderPassStoppedBetweenColumnsEvaluatesEveryFormulaOnce)
{
    ASSERT_EQ(CMSetOrder1(), 0u);
    ASSERT_EQ(CMSetIterations(2), 0u);
    // 24 formulas with distinct values, column * 10 + row, so the last one, column 5 row 3, gives
    // 53.
    for (uint32_t c = 0; c < 6; ++c)
        for (uint32_t r = 0; r < 4; ++r) Put(At(c, r), Formula({Num(c * 10 + r)}));
    // A fresh engine state drops evaluations recorded while the formulas were entered, so that the
    // count below covers the recalculation alone.
    gEngine = TestEngine{};
    gEngine.stepPerEvaluation = 100;
    gEngine.inputWaiting = 1;
    gEngine.keepOrder = true;
    CMRecalcAll();
    CMRecalcMarkDirty();
    EXPECT_GT(RunRecalc(), 2u);
    // 6 columns of 4 rows evaluated in 2 iterations make 48. A column repeated or skipped after a
    // pause would change the count.
    EXPECT_EQ(gEngine.evaluated.size(), 48u);
    // The first 24 evaluations are the first iteration, which must run down each column in turn
    // despite the pauses.
    std::vector<CMCellAddr> once(gEngine.evaluated.begin(), gEngine.evaluated.begin() + 24);
    std::vector<CMCellAddr> expected;
    for (uint32_t c = 0; c < 6; ++c)
        for (uint32_t r = 0; r < 4; ++r) expected.push_back(At(c, r));
    EXPECT_EQ(once, expected);
    EXPECT_EQ(Value(At(5, 3)), 53);
}

}  // namespace

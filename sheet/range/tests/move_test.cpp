// Moving within a range: Enter and Tab steps over the shown cells with their wraps and the
// sheet step, the protected-sheet movement over cells that may be changed, the all-hidden
// tests, and the table finder and grower around a cell.
#include "testsupport/range/range_fixture.h"

#include <array>
#include <utility>
#include <vector>

namespace {

using Cell = std::array<uint16_t, 3>;

// Moves a cell position through a range and checks both the cell reached and the result code that
// tells which step ran out. Positions are column, row, sheet, all counted from 0, so B2 on the
// first sheet is {1, 1, 0}; ranges and table blocks hold two such triples. The movement tests go
// through Move, which in protected mode lands only on cells whose protection Unprotect has
// cleared. The table tests call the finder and the grower directly, and these rewrite the array
// they are given.
class RangeMove : public RangeTest {
protected:
    // The position comes in by value and SHMoveInRange overwrites that copy, so the caller's cell
    // stays as it was and the copy is returned. Mode 0 ignores protection; kSHRangeMoveProtected
    // restricts where the move may stop.
    Cell Move(SHcRange* r, uint16_t code, Cell at, uint8_t* result = nullptr, uint16_t mode = 0)
    {
        uint8_t got = SHMoveInRange(r, code, at.data(), mode);
        if (result) *result = got;
        return at;
    }
    // ASSERT_EQ leaves only the function it stands in, so a refused entry is recorded as a failure
    // while the calling test runs on.
    void Put(uint16_t column, uint16_t row, const char* text) { ASSERT_EQ(Enter(column, row, text), 0u); }
    void Protect(uint16_t column, uint16_t row, uint16_t sheet = 0)
    {
        // The first 0x80 selects the protection bit and the second gives its new value; Unprotect
        // selects the same bit with the value 0. Other format bits are left alone.
        SHFormatChange change{0x80, 0x80, 0, 0};
        cadb_->formatLayer->SetSheets(sheet, column, row, sheet, column, row, &change, false, false, false,
                                      false);
    }
    void Unprotect(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2, uint16_t sheet = 0)
    {
        SHFormatChange change{0x80, 0, 0, 0};
        cadb_->formatLayer->SetSheets(sheet, c1, r1, sheet, c2, r2, &change, false, false, false, false);
    }
};

TEST_F(RangeMove, OneCellOnOneSheetDoesNotMove)
{
    uint8_t result = 9;
    EXPECT_EQ(Move(Range({1, 1, 0, 1, 1, 0}), kSHRangeStepDown, {1, 1, 0}, &result), (Cell{1, 1, 0}));
    EXPECT_EQ(result, kSHMovedNone);
}

TEST_F(RangeMove, StepsWrapAtTheRangesEdges)
{
    SHcRange* r = Range({1, 1, 0, 2, 3, 0});  // B2..C4
    const struct {
        const char* id;
        // The code picks the line that is used up first: down and up exhaust a column before
        // changing column, across and 0x20 exhaust a row before changing row. 0x20 is the backward
        // counterpart of kSHRangeStepAcross.
        uint16_t code;
        Cell from, to;
        // kSHMovedFirst means the first step succeeded. A row or column failure means that step
        // ran off the range and the other one took over. kSHMovedSheet here means both ran off
        // and, with a single sheet, the move came round to the opposite corner.
        uint8_t result;
    } cases[] = {
        {"down a column", kSHRangeStepDown, {1, 1, 0}, {1, 2, 0}, kSHMovedFirst},
        {"down off the last row to the next column",
         kSHRangeStepDown,
         {1, 3, 0},
         {2, 1, 0},
         kSHMovedRowFailed},
        {"down off the last cell to the first", kSHRangeStepDown, {2, 3, 0}, {1, 1, 0}, kSHMovedSheet},
        {"up off the first row to the previous column",
         kSHRangeStepUp,
         {2, 1, 0},
         {1, 3, 0},
         kSHMovedRowFailed},
        {"up off the first cell to the last", kSHRangeStepUp, {1, 1, 0}, {2, 3, 0}, kSHMovedSheet},
        {"across a row", kSHRangeStepAcross, {1, 1, 0}, {2, 1, 0}, kSHMovedFirst},
        {"across off the last column to the next row",
         kSHRangeStepAcross,
         {2, 1, 0},
         {1, 2, 0},
         kSHMovedColumnFailed},
        {"back off the first column to the previous row", 0x20, {1, 2, 0}, {2, 1, 0}, kSHMovedColumnFailed},
    };
    for (const auto& c : cases) {
        uint8_t result = 0;
        EXPECT_EQ(Move(r, c.code, c.from, &result), c.to) << c.id;
        EXPECT_EQ(result, c.result) << c.id;
    }
}

TEST_F(RangeMove, HiddenLinesAreSkipped)
{
    SHHideColumns(ws_, 2, 2);
    SHHideRows(ws_, 1, 1);
    SHcRange* r = Range({1, 0, 0, 3, 2, 0});  // B1..D3, column C and row 2 hidden
    EXPECT_EQ(Move(r, kSHRangeStepAcross, {1, 0, 0}), (Cell{3, 0, 0})) << "over column C";
    EXPECT_EQ(Move(r, kSHRangeStepDown, {1, 0, 0}), (Cell{1, 2, 0})) << "over row 2";
    // B3 is the last row, so the move goes to the next column; C is hidden, which leaves D,
    // entered at its first shown row.
    EXPECT_EQ(Move(r, kSHRangeStepDown, {1, 2, 0}), (Cell{3, 0, 0})) << "on past the hidden column";
    EXPECT_EQ(Move(r, kSHRangeStepAcross, {3, 2, 0}), (Cell{1, 0, 0})) << "round to the first cell";
}

TEST_F(RangeMove, WrapsOnToTheNextSheet)
{
    SHcRange* r = Range({0, 0, 0, 1, 0, 1});  // A1..B1 on sheets 0 and 1
    uint8_t result = 0;
    // From B1 the column step runs off the range, then the row step does too, as there is only one
    // row; the sheet step then gives A1 of sheet 1.
    EXPECT_EQ(Move(r, kSHRangeStepAcross, {1, 0, 0}, &result), (Cell{0, 0, 1}));
    EXPECT_EQ(result, kSHMovedRowFailed) << "both steps failed, the sheet step did not";
    EXPECT_EQ(Move(r, kSHRangeStepAcross, {1, 0, 1}), (Cell{0, 0, 0})) << "the last sheet wraps to the first";
    EXPECT_EQ(Move(r, 0x20, {0, 0, 1}), (Cell{1, 0, 0})) << "backward to the previous sheet";
}

TEST_F(RangeMove, AllHiddenRowsOrColumns)
{
    SHcRange* r = Range({1, 1, 0, 2, 2, 0});
    EXPECT_EQ(SHRangeAllRowsHidden(r), 0u);
    SHHideRows(ws_, 1, 1);
    EXPECT_EQ(SHRangeAllRowsHidden(r), 0u) << "row 3 still shown";
    // Hides rows 3 to 5, more than the range holds; with row 2 already hidden, both of its rows
    // are now covered.
    SHHideRows(ws_, 2, 4);
    EXPECT_EQ(SHRangeAllRowsHidden(r), 1u);
    EXPECT_EQ(SHRangeAllColumnsHidden(r), 0u);
    uint8_t result = 0;
    EXPECT_EQ(Move(r, kSHRangeStepDown, {1, 1, 0}, &result), (Cell{1, 1, 0})) << "the movement ends in place";
    EXPECT_EQ(result, kSHMovedSheet);
    SHHideColumns(ws_, 1, 2);
    EXPECT_EQ(SHRangeAllColumnsHidden(r), 1u);
    // The columns are hidden on sheet 0 only, and a range over several sheets counts as hidden
    // only if no sheet shows any of its columns.
    SHcRange* over = Range({1, 1, 0, 2, 2, 1});
    EXPECT_EQ(SHRangeAllColumnsHidden(over), 0u) << "sheet 1 shows them";
}

TEST_F(RangeMove, ProtectedSheetVisitsOnlyCellsThatMayChange)
{
    SHcRange* r = Range({0, 0, 0, 2, 2, 0});  // A1..C3
    // With all nine cells protected first, the three opened next are the only possible stops. Down
    // visits them as A3, C1, C3, across as C1, A3, C3.
    for (uint16_t c = 0; c <= 2; ++c)
        for (uint16_t row = 0; row <= 2; ++row) Protect(c, row);
    Unprotect(0, 2, 0, 2);  // A3
    Unprotect(2, 0, 2, 0);  // C1
    Unprotect(2, 2, 2, 2);  // C3
    uint8_t result = 0;
    EXPECT_EQ(Move(r, kSHRangeStepDown, {0, 0, 0}, &result, kSHRangeMoveProtected), (Cell{0, 2, 0}));
    EXPECT_EQ(result, kSHMovedFirst);
    EXPECT_EQ(Move(r, kSHRangeStepDown, {0, 2, 0}, nullptr, kSHRangeMoveProtected), (Cell{2, 0, 0}));
    EXPECT_EQ(Move(r, kSHRangeStepDown, {2, 2, 0}, nullptr, kSHRangeMoveProtected), (Cell{0, 2, 0}))
        << "round to the first";
    EXPECT_EQ(Move(r, kSHRangeStepUp, {2, 0, 0}, nullptr, kSHRangeMoveProtected), (Cell{0, 2, 0}));
    EXPECT_EQ(Move(r, kSHRangeStepUp, {0, 2, 0}, nullptr, kSHRangeMoveProtected), (Cell{2, 2, 0}))
        << "backward from the first wraps to the last";
    // Across from C1 finds nothing in row 2 and stops at A3, the first open cell of row 3; 0x20
    // then retraces this path.
    EXPECT_EQ(Move(r, kSHRangeStepAcross, {2, 0, 0}, nullptr, kSHRangeMoveProtected), (Cell{0, 2, 0}));
    EXPECT_EQ(Move(r, 0x20, {0, 2, 0}, nullptr, kSHRangeMoveProtected), (Cell{2, 0, 0}));
    Protect(0, 2);
    Protect(2, 0);
    Protect(2, 2);
    // The search starts from B2, itself protected, and still hands it back unchanged when it finds
    // no stop.
    EXPECT_EQ(Move(r, kSHRangeStepDown, {1, 1, 0}, &result, kSHRangeMoveProtected), (Cell{1, 1, 0}))
        << "no cell may change";
    EXPECT_EQ(result, kSHMovedSheet);
}

TEST_F(RangeMove, ProtectedWholeSheetsAreSearchedLineByLine)
{
    // Cells are protected until unprotected: one far cell may change, then none.
    SHcRange* sheet = Range({0, 0, 0, 255, 65535, 1});
    // The range spans 256 x 65536 x 2 = 33,554,432 cells, so a search testing them one at a time
    // would make this test very slow.
    Unprotect(200, 60000, 200, 60000, 1);
    uint8_t result = 0;
    EXPECT_EQ(Move(sheet, kSHRangeStepDown, {0, 0, 0}, &result, kSHRangeMoveProtected),
              (Cell{200, 60000, 1}));
    // In protected mode a landing on another sheet gives kSHMovedSheet, where the unprotected move
    // from B1 to the next sheet gives kSHMovedRowFailed.
    EXPECT_EQ(result, kSHMovedSheet);
    EXPECT_EQ(Move(sheet, kSHRangeStepUp, {0, 0, 0}, nullptr, kSHRangeMoveProtected), (Cell{200, 60000, 1}))
        << "backward from the first cell wraps to the last sheet";
    Protect(200, 60000, 1);
    EXPECT_EQ(Move(sheet, kSHRangeStepAcross, {5, 5, 0}, &result, kSHRangeMoveProtected), (Cell{5, 5, 0}));
    EXPECT_EQ(result, kSHMovedSheet);
}

TEST_F(RangeMove, ProtectedSheetStepsOverSheets)
{
    SHcRange* r = Range({0, 0, 0, 0, 0, 2});  // A1 on sheets 0 to 2
    Unprotect(0, 0, 0, 0, 0);
    Protect(0, 0, 1);
    Unprotect(0, 0, 0, 0, 2);
    uint8_t result = 0;
    // Sheet 1 is passed over because its A1 is protected. The same skip applies backward, from
    // sheet 2 to sheet 0.
    EXPECT_EQ(Move(r, kSHRangeStepNextSheet, {0, 0, 0}, &result, kSHRangeMoveProtected), (Cell{0, 0, 2}));
    EXPECT_EQ(result, kSHMovedSheet);
    EXPECT_EQ(Move(r, kSHRangeStepNextSheet, {0, 0, 2}, nullptr, kSHRangeMoveProtected), (Cell{0, 0, 0}));
    EXPECT_EQ(Move(r, kSHRangeStepPrevSheet, {0, 0, 2}, nullptr, kSHRangeMoveProtected), (Cell{0, 0, 0}));
}

TEST_F(RangeMove, TableFinderTriesTheCellThenItsNeighbours)
{
    // The range only supplies the worksheet: the cells searched below lie outside A1.
    SHcRange* r = Range({0, 0, 0, 0, 0, 0});
    // Each case around its own cell, ten columns apart; the first non-blank in the order wins.
    const struct {
        const char* id;
        std::vector<std::pair<int, int>> filled;  // offsets from the cell
        std::pair<int, int> found;
    } cases[] = {
        {"the cell itself", {{0, 0}, {0, -1}}, {0, 0}},
        {"above before below", {{0, 1}, {0, -1}}, {0, -1}},
        {"below before left", {{-1, 0}, {0, 1}}, {0, 1}},
        {"left before right", {{1, 0}, {-1, 0}}, {-1, 0}},
        {"right", {{1, 0}}, {1, 0}},
    };
    uint16_t base = 3;
    for (const auto& c : cases) {
        for (const auto& [dc, dr] : c.filled) Put(uint16_t(base + dc), uint16_t(3 + dr), "7");
        Cell at{base, 3, 0};
        EXPECT_EQ(SHTableFindCell(r, at.data()), 1u) << c.id;
        EXPECT_EQ(at, (Cell{uint16_t(base + c.found.first), uint16_t(3 + c.found.second), 0})) << c.id;
        // Neighbours are at most one column away, so a gap of ten keeps one case's entries out of
        // the next. After five cases base is 53, a fresh spot for the diagonal check.
        base += 10;
    }
    Put(base + 1, 4, "1");
    Cell diagonal{base, 3, 0};
    EXPECT_EQ(SHTableFindCell(r, diagonal.data()), 0u) << "a diagonal cell is not a neighbour";
    EXPECT_EQ(diagonal, (Cell{base, 3, 0}));
    // The top-left cell of the sheet looks neither up nor left (the bounds, not a wrap).
    Put(255, 0, "1");
    // Row 0 less one is 65535 in 16 bits, and column 0 less one is 255 in 8 bits. A finder that
    // wrapped instead of stopping at the bounds would report one of these two filled cells.
    Put(0, 65535, "1");
    Cell corner{0, 0, 0};
    EXPECT_EQ(SHTableFindCell(r, corner.data()), 0u);
    EXPECT_EQ(corner, (Cell{0, 0, 0}));
}

TEST_F(RangeMove, TableGrowsOverSingleBlankCells)
{
    // B2..B3 with data; a single blank C then D; two blanks below before row 7.
    for (const auto& [c, row] : {std::pair{1, 1}, {1, 2}, {3, 1}, {1, 6}, {0, 2}})
        Put(uint16_t(c), uint16_t(row), "1");
    SHcRange* r = Range({1, 1, 0, 1, 1, 0});
    // The block is both input and output: its first and last cells, B2 and B3, are replaced by the
    // grown edges.
    uint16_t block[6] = {1, 1, 0, 1, 2, 0};
    SHTableGrow(r, block);
    EXPECT_EQ(block[0], 1) << "left along the first row: A2 is blank, A3 is not on it";
    EXPECT_EQ(block[1], 1) << "up from row 2 along column B: B1 blank, the bound after it";
    EXPECT_EQ(block[3], 1) << "right along the last row (row 3): C3 and D3 blank";
    EXPECT_EQ(block[4], 2) << "down along column B: B4, B5 blank stop before B7";
    uint16_t wider[6] = {1, 1, 0, 1, 1, 0};
    SHTableGrow(r, wider);
    // The right edge is sought along row 2, the last row as passed in. Had the block first grown
    // down to B3, the search would run along row 3, where C3 and D3 are blank, and the edge would
    // stay at 1.
    EXPECT_EQ(wider[3], 3) << "across the single blank C2 to D2";
    uint16_t lower[6] = {0, 2, 0, 0, 2, 0};
    SHTableGrow(r, lower);
    EXPECT_EQ(lower[0], 0) << "at the worksheet's first column the edge stays";
    // B3 is filled and joins at once; the two blanks C3 and D3 then end the growth.
    EXPECT_EQ(lower[3], 1) << "right along row 3 to B3";
}

}  // namespace

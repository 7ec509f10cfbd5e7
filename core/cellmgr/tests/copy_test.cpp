// Copying, moving and transposing blocks: repetition of a source one deep, the order that reads
// overlapping cells before they are written over, relocation of relative operands and of an
// absolute sheet into another file, moves that refuse another file, references that follow a
// copied block, and the shapes and limits of a transposition.
#include "core/cellmgr/tests/store_cells.h"
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmcells_internal.h"
#include "core/cellmgr/cmcopy.h"

namespace {

// Each test fills a few cells, runs one copy, move or transposition on them and reads the
// destination back as numbers, type bytes or formula code. Blocks travel as reference records
// built from cell addresses, and a one-cell destination marks only the corner from which a deeper
// source is laid out. Formulas are written as raw code in which an inline operand takes six bytes,
// the last four being its address, so relocation is checked by reading addresses straight out of
// the copied code.
CMRefRecord Block(CMCellAddr first, CMCellAddr last)
{
    CMRefRecord r;
    return *CMRefMakeRange(&r, first, last);
}
CMRefRecord Block(CMCellAddr cell) { return Block(cell, cell); }

// An inline operand with its marks (bit 0 column, 1 row, 2 sheet relative).
Code Rel(CMCellAddr a, uint8_t marks)
{
    Code c = Cell(a);
    // The marks fill the second byte, just before the address that Operand reads at offset 2. So
    // 0x07 lets column, row and sheet move, 0x03 column and row, 0x02 the row alone, and 0x00
    // fixes all three.
    c[1] = marks;
    return c;
}

class CopyTest : public FormulaTest {
public:
    static CMCellAddr Operand(CMCellAddr formula)
    {
        const CMFormulaRecord* r = CMCellFormula(formula);
        // Only the first operand is read here; the address of a second inline operand starts at
        // offset 8. A cell without a formula gives all bits set, an address no test here expects.
        return r ? Get32(CMFormulaCode(r) + 2) : 0xFFFFFFFF;
    }
};

TEST_F(CopyTest, ASourceOneDeepRepeatsAndADeeperOneKeepsItsExtent)
{
    PutNumber(A(0, 0), 7);
    PutNumber(A(0, 1), 8);
    PutNumber(A(0, 2), 9);
    CMRefRecord one = Block(A(0, 0)), three = Block(A(0, 0), A(0, 2)), target = Block(A(1, 0), A(1, 9));
    ASSERT_EQ(CMCopyRange(&one, &target, kCMCopyContents), 0u);
    // The one source row fills all ten rows of the target.
    for (uint32_t r = 0; r < 10; ++r) EXPECT_EQ(CMCellNumber(A(1, r)), 7) << r;
    CMRefRecord other = Block(A(2, 0), A(2, 9));
    ASSERT_EQ(CMCopyRange(&three, &other, kCMCopyContents), 0u);
    EXPECT_EQ(CMCellNumber(A(2, 2)), 9);
    // Three rows deep, the source is laid down once: 7, 8 and 9 reach rows 0 to 2, and the other
    // seven rows of the target stay empty.
    EXPECT_EQ(CMCellTypeByte(A(2, 3)), 0u);
}

TEST_F(CopyTest, OverlappingBlocksAreReadBeforeTheyAreWrittenOver)
{
    for (uint32_t r = 0; r < 5; ++r) PutNumber(A(0, r), r + 1);
    CMRefRecord source = Block(A(0, 0), A(0, 4)), target = Block(A(0, 2));
    ASSERT_EQ(CMCopyRange(&source, &target, kCMCopyMove | kCMCopyContents), 0u);
    // Rows 0 and 1 belong to the source but not to the destination, so the move has to empty them,
    // while rows 2 to 4 belong to both and must keep what was written.
    EXPECT_EQ(CMCellTypeByte(A(0, 0)), 0u);
    EXPECT_EQ(CMCellTypeByte(A(0, 1)), 0u);
    // The values 1 to 5 now stand in rows 2 to 6. Working from the top down would put 1 into row 2
    // before its 3 had been read, and row 4 would then get 1 instead of 3.
    for (uint32_t r = 2; r < 7; ++r) EXPECT_EQ(CMCellNumber(A(0, r)), r - 1) << r;
    // A copy onto an overlapping block reads in the same order.
    CMRefRecord moved = Block(A(0, 2), A(0, 6)), down = Block(A(0, 4));
    ASSERT_EQ(CMCopyRange(&moved, &down, kCMCopyContents), 0u);
    // A copy leaves the part of the source outside the destination alone: rows 2 and 3 keep 1 and
    // 2, and rows 4 to 8 hold 1 to 5.
    EXPECT_EQ(CMCellNumber(A(0, 2)), 1);
    EXPECT_EQ(CMCellNumber(A(0, 3)), 2);
    for (uint32_t r = 4; r < 9; ++r) EXPECT_EQ(CMCellNumber(A(0, r)), r - 3) << r;
}

TEST_F(CopyTest, RelativeOperandsMoveByTheCopyAndWrapAtTheGridsEdge)
{
    PutNumber(A(1, 3), 4);
    Put(A(1, 4), Formula({Rel(A(1, 3), 0x07), Rel(A(0, 0), 0x00), Op(15)}));
    CMRefRecord source = Block(A(1, 4)), top = Block(A(1, 0)), right = Block(A(3, 6));
    ASSERT_EQ(CMCopyRange(&source, &top, kCMCopyContents), 0u);
    // The copy goes up four rows, so the operand's row 3 becomes -1 and wraps to 65535 instead of
    // turning into an error.
    EXPECT_EQ(Operand(A(1, 0)), A(1, 65535));
    ASSERT_EQ(CMCopyRange(&source, &right, kCMCopyContents), 0u);
    // Two columns right and two rows down take the operand from column 1, row 3 to column 3, row
    // 5, still the cell just above the formula.
    EXPECT_EQ(Operand(A(3, 6)), A(3, 5));
    const uint8_t* code = CMFormulaCode(CMCellFormula(A(3, 6)));
    EXPECT_EQ(Get32(code + 8), A(0, 0));  // the absolute operand stays
    // Copied onto itself a formula is evaluated again and stays what it was.
    ASSERT_EQ(CMCopyRange(&source, &source, kCMCopyContents), 0u);
    EXPECT_EQ(Operand(A(1, 4)), A(1, 3));
    RunRecalc();
    // The 4 in A(1, 3) plus the empty A(0, 0), which counts as zero.
    EXPECT_EQ(Value(A(1, 4)), 4);
}

TEST_F(CopyTest, AnAbsoluteSheetKeepsItsDistanceToTheFilesFirstSheet)
{
    int32_t second = -1;
    // The added file takes sheets 4 and 5, behind the first file's sheets 0 to 3.
    ASSERT_EQ(CMFileAddSheets(4, 2, -1, 0, &second), 0u);
    Put(A(0, 0), Formula({Rel(CMAddrMake(0, 0, 1), 0x03), Rel(CMAddrMake(0, 0, 3), 0x03), Op(15)}));
    CMRefRecord source = Block(A(0, 0)), target = Block(CMAddrMake(0, 0, 4));
    ASSERT_EQ(CMCopyRange(&source, &target, kCMCopyContents), 0u);
    const uint8_t* code = CMFormulaCode(CMCellFormula(CMAddrMake(0, 0, 4)));
    // Sheet 1 lies one past the first sheet of its own file, so in the other file the operand
    // names sheet 4 + 1 = 5.
    EXPECT_EQ(CMAddrSheet(Get32(code + 2)), 5u);
    EXPECT_EQ(CMAddrSheet(Get32(code + 8)), 5u);  // sheet 7 would lie past the file: its last
}

TEST_F(CopyTest, AMoveOntoItselfChangesNothingAndAMoveBetweenFilesIsRefused)
{
    PutNumber(A(0, 0), 1);
    std::vector<std::string> before = Cells();
    CMRefRecord block = Block(A(0, 0), A(1, 1));
    // Source and destination are the same cells, so a move that emptied its source after writing
    // would lose the number.
    ASSERT_EQ(CMCopyRange(&block, &block, kCMCopyMove | kCMCopyContents), 0u);
    EXPECT_EQ(Cells(), before);
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(4, 1, -1, 0, &second), 0u);
    CMRefRecord there = Block(CMAddrMake(0, 0, 4));
    EXPECT_EQ(CMCopyRange(&block, &there, kCMCopyMove | kCMCopyContents), uint32_t(kCMErrMoveAcrossFiles));
    // The refusal has to come before any cell is written or emptied, which comparing the whole
    // store shows.
    EXPECT_EQ(Cells(), before);
    // The block is two columns wide and two rows deep. From column 255 it would need column 256,
    // and from row 65535 below it would need row 65536; the two cases answer different errors.
    CMRefRecord edge = Block(A(255, 0));
    EXPECT_EQ(CMCopyRange(&block, &edge, kCMCopyContents), uint32_t(kCMErrColumnsPastEnd));
    CMRefRecord bottom = Block(A(0, 65535));
    EXPECT_EQ(CMCopyRange(&block, &bottom, kCMCopyMove | kCMCopyContents), uint32_t(kCMErrShiftPastEnd));
}

TEST_F(CopyTest, ValuesOnlyCopiesGiveTheFormulasValues)
{
    PutNumber(A(0, 0), 6);
    Put(A(1, 0), Formula({Cell(A(0, 0)), Num(7), Op(17)}));
    // A values-only copy takes the value the formula holds, so 6 times 7 is worked out first.
    RunRecalc();
    CMRefRecord source = Block(A(1, 0)), target = Block(A(2, 0));
    ASSERT_EQ(CMCopyRange(&source, &target, kCMCopyValues | kCMCopyContents), 0u);
    EXPECT_EQ(CMCellFormula(A(2, 0)), nullptr);
    EXPECT_EQ(CMCellNumber(A(2, 0)), 42);
}

TEST_F(CopyTest, UndoingACopyGivesTheDestinationBack)
{
    CMSetUndoEnabled(1);
    PutNumber(A(0, 0), 1);
    PutNumber(A(0, 1), 2);
    // One destination cell is occupied and the others are empty, so the undo must both restore a
    // value and remove cells that the copy made.
    PutNumber(A(1, 1), 3);
    Put(A(0, 2), Formula({Cell(A(0, 0)), Num(1), Op(15)}));
    std::vector<std::string> before = Cells();
    CMRefRecord source = Block(A(0, 0), A(0, 2)), target = Block(A(1, 0));
    Begin();
    ASSERT_EQ(CMCopyRange(&source, &target, kCMCopyContents), 0u);
    EXPECT_EQ(CMCellNumber(A(1, 1)), 2);
    // The copied formula is checked before the undo, so that its absence afterwards proves it was
    // removed and not that it was never there.
    ASSERT_NE(CMCellFormula(A(1, 2)), nullptr);
    EndAndUndo();
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(CMCellFormula(A(1, 2)), nullptr);
}

TEST_F(CopyTest, ACopiedBlockTakesTheReferencesIntoItsSource)
{
    PutNumber(A(0, 0), 5);
    PutNumber(A(0, 1), 6);
    CMRefHandle range = Range(A(0, 0), A(0, 1));
    Put(A(3, 0), Formula({Word5(2, range), Num(0), Op(15)}));
    CMRefRecord source = Block(A(0, 0), A(0, 1)), target = Block(A(5, 10));
    ASSERT_EQ(CMCopyBlock(&source, &target, kCMCopyContents), 0u);
    // The source keeps its cells, unlike after a move; only the references to it change over.
    EXPECT_EQ(CMCellNumber(A(0, 0)), 5);
    EXPECT_EQ(CMCellNumber(A(5, 11)), 6);
    CMRefRecord now;
    // The operand is one byte followed by the range's handle, hence offset 1. The formula was
    // never rewritten by the test, so the range it now resolves to shows the change made by the
    // block copy.
    ASSERT_EQ(CMRefResolve(CMRefGet(Get32(CMFormulaCode(CMCellFormula(A(3, 0))) + 1)), &now, 0), 0u);
    EXPECT_EQ(now.first, A(5, 10));
    EXPECT_EQ(now.last, A(5, 11));
}

TEST_F(CopyTest, AFormulaMovedToAnotherRowKeepsItsRelativeRows)
{
    PutNumber(A(0, 3), 1);
    PutNumber(A(0, 6), 2);
    Put(A(1, 4), Formula({Rel(A(0, 3), 0x02), Rel(A(0, 3), 0x00), Op(15)}));
    ASSERT_EQ(CMCellMove(A(1, 4), A(1, 7)), 0u);
    EXPECT_EQ(CMCellFormula(A(1, 4)), nullptr);
    ASSERT_NE(CMCellFormula(A(1, 7)), nullptr);
    // The record carries its own address, which has to follow the cell.
    EXPECT_EQ(CMCellFormula(A(1, 7))->address, A(1, 7));
    // Three rows down turn the relative row 3 into 6, while the second operand stays at row 3. The
    // sum is therefore 2 + 1 = 3.
    EXPECT_EQ(Operand(A(1, 7)), A(0, 6));
    // The formula must be in the chain once, neither lost nor entered again by the move.
    EXPECT_EQ(CMChainCount(), 1u);
    RunRecalc();
    EXPECT_EQ(Value(A(1, 7)), 3);
}

TEST_F(CopyTest, DetachedCellsAttachElsewhereWithTheirRowsRelocated)
{
    PutNumber(A(0, 2), 5);
    Put(A(1, 2), Formula({Rel(A(0, 2), 0x02), Num(1), Op(15)}));
    uint64_t number, formula;
    // Detaching hands the slot's contents and type to the caller and empties the cell; both are
    // needed to attach it again.
    uint8_t numberType = CMCellDetach(A(0, 2), &number), formulaType = CMCellDetach(A(1, 2), &formula);
    EXPECT_EQ(CMCellTypeByte(A(1, 2)), 0u);
    ASSERT_EQ(CMCellAttach(A(0, 9), number, numberType, 7), 0u);
    // The last argument is the distance in rows, 9 - 2 = 7, and moves the row-relative operand
    // from row 2 to row 9, where the number was attached.
    ASSERT_EQ(CMCellAttach(A(1, 9), formula, formulaType, 7), 0u);
    EXPECT_EQ(CMCellNumber(A(0, 9)), 5);
    EXPECT_EQ(Operand(A(1, 9)), A(0, 9));
    EXPECT_EQ(CMChainCount(), 1u);
    RunRecalc();
    EXPECT_EQ(Value(A(1, 9)), 6);
}

TEST_F(CopyTest, CellsCopiedAcrossSheetsLandOnTheSameRowsAndColumns)
{
    PutNumber(A(2, 3), 1);
    PutNumber(A(3, 4), 2);
    // Only the sheet of this destination counts; its column 9 and row 9 are ignored, as the empty
    // cell there shows at the end.
    CMRefRecord source = Block(A(2, 3), A(3, 4)), target = Block(CMAddrMake(9, 9, 2));
    ASSERT_EQ(CMCopyAcrossSheets(&source, &target), 0u);
    EXPECT_EQ(CMCellNumber(CMAddrMake(2, 3, 2)), 1);
    EXPECT_EQ(CMCellNumber(CMAddrMake(3, 4, 2)), 2);
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(9, 9, 2)), 0u);
}

TEST_F(CopyTest, TranspositionShapesAndLimits)
{
    for (uint32_t c = 0; c < 3; ++c) PutNumber(A(c, 0), c + 1);
    CMRefRecord row = Block(A(0, 0), A(2, 0)), at = Block(A(4, 4));
    ASSERT_EQ(CMTranspose(&row, &at, 0), 0u);
    for (uint32_t r = 0; r < 3; ++r) EXPECT_EQ(CMCellNumber(A(4, 4 + r)), r + 1) << r;
    // A destination of four columns repeats the transposed column in each of them.
    CMRefRecord wide = Block(A(10, 0), A(13, 0));
    ASSERT_EQ(CMTranspose(&row, &wide, 0), 0u);
    // The source is one row, so its transposition is one column wide and is repeated; row 2 holds
    // the third value in each column.
    for (uint32_t c = 10; c < 14; ++c) EXPECT_EQ(CMCellNumber(A(c, 2)), 3) << c;
    // In place: the source is read before the transposition writes over it.
    PutNumber(A(1, 1), 5);
    PutNumber(A(0, 1), 4);
    CMRefRecord square = Block(A(0, 0), A(1, 1)), corner = Block(A(0, 0));
    ASSERT_EQ(CMTranspose(&square, &corner, 0), 0u);
    // The square held 1 and 2 over 4 and 5, so the 2 and the 4 change places while the diagonal
    // stays.
    EXPECT_EQ(CMCellNumber(A(1, 0)), 4);
    EXPECT_EQ(CMCellNumber(A(0, 1)), 2);
    EXPECT_EQ(CMCellNumber(A(1, 1)), 5);

    CMRefRecord ten = Block(A(0, 0), A(9, 0)), low = Block(A(0, 65530));
    // Ten columns become ten rows, which from row 65530 would end at 65539, past the last row
    // 65535.
    EXPECT_EQ(CMTranspose(&ten, &low, 0), uint32_t(kCMErrColumnsPastEnd));
    CMRefRecord columns = Block(A(0, 0), A(2, 0)), last = Block(CMAddrMake(0, 0, 3));
    // With 1 as the last argument the three columns are spread over sheets, and from sheet 3 they
    // would need sheets up to 5.
    EXPECT_EQ(CMTranspose(&columns, &last, 1), uint32_t(kCMErrPastLastSheet));
    EXPECT_EQ(CMTranspose(&columns, &at, 3), uint32_t(kCMRefErrNotLoaded));
    // A source whose last row lies before its first copies nothing.
    CMRefRecord backwards;
    CMRefMakeRange(&backwards, A(20, 5), A(20, 3));
    PutNumber(A(20, 4), 9);
    CMRefRecord there = Block(A(30, 0));
    // The reversed source is no error: the call succeeds and leaves the destination empty.
    ASSERT_EQ(CMTranspose(&backwards, &there, 0), 0u);
    EXPECT_EQ(CMCellTypeByte(A(30, 0)), 0u);
}

}  // namespace

// The class of selection kinds and the context menu each one shows; renumbering sheets from a
// middle one, the guard of a hidden sheet, and the outline flags of the pane-layout part.
#include "sheet/model/shmenus.h"
#include "sheet/model/tests/range_fixture.h"

namespace {

TEST(SelectionKinds, ClassesAndContextMenusFollowTheKindBits)
{
    struct Case {
        const char* name;
        uint32_t word;
        // Matters for a plain cell selection: a word of 0 gives the cells menu when it is true and
        // no menu when it is false. The rows and chart cases get their menus with it false.
        bool byDefault;
        uint32_t classBits, popup, checked;
    };
    // Some bits act together. 0x00010000 alone is columns with a checked item, but with 0x00020000
    // the class changes and nothing is checked. A drawing gives way to columns or to rows, and
    // with both present gets a menu of its own.
    const Case cases[] = {
        {"cells", 0, true, 0, kSHPopupCells, 0},
        {"cells without the default", 0, false, 0, 0, 0},
        {"several ranges", 0x00400000, true, 0x40, kSHPopupCells, 0},
        {"whole sheet", 0x80000000, true, 0x2000000, kSHPopupSheet, 0},
        {"kind B", 0x40000000, true, 0x2000000, kSHPopupCells, 0},
        {"kind C", 0x20000000, true, 0, kSHPopupCells, 0},
        {"columns", 0x00010000, true, 0x100000, kSHPopupColumns, kSHItemColumnsChecked},
        {"all columns", 0x00030000, true, 0x2000000, kSHPopupColumns, 0},
        {"rows", 0x00040000, true, 0x8000000, kSHPopupRows, kSHItemRowsChecked},
        {"all rows", 0x000C0000, false, 0x2000000, kSHPopupRows, 0},
        {"drawing", 0x00100000, true, 0, kSHPopupDrawing, 0},
        {"drawing over columns", 0x00110000, true, 0x100000, kSHPopupColumns, 0},
        {"drawing over rows", 0x00140000, true, 0x8000000, kSHPopupRows, 0},
        {"drawing over both", 0x00150000, true, 0, kSHPopupDrawingBands, 0},
        {"chart", 0x00000010, false, 0, kSHPopupChart, 0},
        {"chart, second form", 0x00000030, false, 0, kSHPopupChartSecond, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the function must write the result even when it is
        // 0.
        uint32_t checked = 99;
        EXPECT_EQ(SHSelectionClass(c.word), c.classBits) << c.name;
        EXPECT_EQ(SHContextPopup(c.word, c.byDefault, &checked), c.popup) << c.name;
        EXPECT_EQ(checked, c.checked) << c.name;
    }
}

class SheetUtilities : public RangeTest {};

TEST_F(SheetUtilities, RenumberingFromAMiddleSheetRenumbersEveryFollowingOne)
{
    // The second sheet becomes 5 and the one after it 6, while the sheet before keeps 0. The cell
    // pointer and the own range hold sheet numbers too and must move along.
    SHRenumberSheets(sheets_[1], 5, 0);
    EXPECT_EQ(sheets_[0]->CurrentSheet(), 0u);
    EXPECT_EQ(sheets_[1]->CurrentSheet(), 5u);
    EXPECT_EQ(sheets_[2]->CurrentSheet(), 6u);
    EXPECT_EQ(sheets_[2]->cellPointer.firstSheet, 6u);
    EXPECT_EQ(sheets_[2]->ownRange.lastSheet, 6u);

    // A number of -1 detaches the sheet: it loses its own range and reports kSHNoSheet. Undo mode
    // lets the step bring back 6.
    TKUndoStep* step = Command([&] { SHRenumberSheets(sheets_[2], -1, kTKUndoMode); });
    EXPECT_EQ(sheets_[2]->hasOwnRange, 0u);
    EXPECT_EQ(sheets_[2]->CurrentSheet(), kSHNoSheet);
    TKUndoPerform(step);
    EXPECT_EQ(sheets_[2]->CurrentSheet(), 6u) << "a detach is undone";
}

TEST_F(SheetUtilities, AHiddenSheetRefusesChangesAndOutlineFlagsAreRead)
{
    // The result is 1 when changes may go on and 0 when the sheet is hidden.
    EXPECT_EQ(SHCheckSheetNotHidden(sheets_[0]), 1u);
    SHSetSheetHidden(sheets_[0], 1);
    EXPECT_EQ(SHCheckSheetNotHidden(sheets_[0]), 0u);

    SHcMVDS* ws = sheets_[1];
    // Columns 3 and 4 of sheet 1 get level 2 and the hidden mark. The first word of the braces
    // names the bits to change and the second gives their values.
    ws->columnList->BandApply(
        1, 3, 1, 4, {kSHDimOutlineMarks, kSHDimLevelPresent | 2 | kSHDimOutlineHidden, 0, 0}, false);
    ws->rowList->BandApply(1, 7, 1, 7, {kSHDimOutlineMarks, kSHDimLevelPresent | 1 | kSHDimCollapsed, 0, 0},
                           false);
    EXPECT_EQ(SHColumnOutlineLevel(ws, 3), 2u);
    // Column 5 lies just past the band and reads as level 0 and not hidden.
    EXPECT_EQ(SHColumnOutlineLevel(ws, 5), 0u);
    EXPECT_EQ(SHColumnNotOutlineHidden(ws, 4), 0u);
    EXPECT_EQ(SHColumnNotOutlineHidden(ws, 5), 1u);
    EXPECT_EQ(SHColumnCollapsedSummary(ws, 4), 0u);
    // The collapsed mark was put on row 7 alone; column 4 is hidden but carries no such mark, so
    // the two are told apart.
    EXPECT_EQ(SHRowCollapsedSummary(ws, 7), 1u);
    EXPECT_EQ(SHRowOutlineLevel(ws, 7), 1u);
    EXPECT_EQ(SHRowNotOutlineHidden(ws, 7), 1u);
    EXPECT_EQ(SHColumnOutlineLevel(sheets_[0], 3), 0u) << "another sheet";
}

}  // namespace

// The mouse in the heading panes: borders found within their reach,
// a column or row border dragged to a new size (capped, hidden at zero, shown again from an
// unhide border) with the size tip, whole columns selected by pressing and dragging.
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwapp.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shrangeshape.h"
#include "sheet/views/tests/headingmouse_fixture.h"

#include <string>

namespace {

// Column 1 is B, since indices count from zero. The machine goes from idle to armed on the press,
// to resizing on the first move and back to idle on the release, and the view's tracking flag is
// raised from press to release. The press lands one pixel left of the border, so the pointer
// travels 3 * unit_ + 1 pixels, yet the width must grow by exactly three characters.
TEST_F(HeadingMouse, DraggingAColumnHeadingsEdgeResizesTheColumn)
{
    const int32_t before = SHColumnWidthChars(ws_, 1);
    // Read before the drag, because the later positions and the final check are all measured from
    // the old border.
    const int32_t border = RightOf(1);
    Mouse(columns_, kTKEventMouseDown, border - 1, 5);
    EXPECT_EQ(columns_->machine->current, kSHHeadArmed);
    EXPECT_EQ(sheetView_->tracking, 1u);
    Mouse(columns_, kTKEventMouseMove, border + 3 * unit_, 5);
    EXPECT_EQ(columns_->machine->current, kSHHeadResizing);
    // The tip already names the new width while the button is still down; the sheet's own width is
    // checked only after the release.
    EXPECT_EQ(SHSizeTipText(sheetView_), std::to_string(before + 3) + " characters");
    Mouse(columns_, kTKEventMouseUp, border + 3 * unit_, 5);
    EXPECT_EQ(columns_->machine->current, kSHHeadIdle);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), before + 3);
    EXPECT_EQ(SHColumnWidthChars(ws_, 2), before) << "the next column keeps its width";
    EXPECT_EQ(sheetView_->tracking, 0u);
    // The view lays its panes out with the new width.
    SHPaneCalcLayout(columns_);
    // Column A keeps its width, so B's right border moves by just the three units that B gained.
    EXPECT_EQ(RightOf(1), border + 3 * unit_);
}

// Both drags go far past the cap, so the result has to be the cap itself and not the distance
// dragged.
TEST_F(HeadingMouse, DraggedSizesStopAt240CharactersAnd255Points)
{
    // Both arguments are worked out before the drag starts, so the start and end points come from
    // the same layout.
    DragColumnBorder(RightOf(1), RightOf(1) + 300 * unit_);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), kSHMaxDragWidth);
    DragRowBorder(BottomOf(2), BottomOf(2) + 2000);
    EXPECT_EQ(SHRowHeightChars(ws_, 2), kSHMaxDragHeight);
}

// Hides column B by dragging, then brings it back from the border it shares with A, which needs a
// new layout in between.
TEST_F(HeadingMouse, ABorderDraggedOntoItsFixedEdgeHidesAndAnUnhideBorderShowsFirst)
{
    const int32_t before = SHColumnWidthChars(ws_, 1);
    WGLBBOX box{};
    ASSERT_TRUE(SHPaneCellRect(columns_, 1, columns_->firstRow, &box));
    // The target is two units left of B's own left edge, which would make the width negative; it
    // has to stop at zero, which hides the column.
    DragColumnBorder(RightOf(1), box.x - 2 * unit_);
    EXPECT_EQ(SHColumnWidth(ws_, sheetView_->context, 1), 0) << "column B hidden";
    SHPaneCalcLayout(columns_);
    // B is hidden: the border just right of A's border belongs to B and shows it again.
    const int32_t border = RightOf(0);
    // No press comes before this move, so the machine only looks up what lies under the pointer.
    // Two pixels right of A's border it must pick hidden column B (index 1) and not A.
    Mouse(columns_, kTKEventMouseMove, border + 2, 5);
    EXPECT_EQ(MachineOf(columns_)->unhide, 1u);
    EXPECT_EQ(MachineOf(columns_)->hitColumn, 1u);
    // B has no width now, so its fixed left edge is A's right border. Dragging to four units past
    // that border gives four characters, whatever width B had before it was hidden.
    DragColumnBorder(border + 2, border + 4 * unit_);
    EXPECT_GT(SHColumnWidth(ws_, sheetView_->context, 1), 0);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), 4);
    EXPECT_NE(SHColumnWidthChars(ws_, 1), before);
}

// Tests the last position inside the reach and the first one outside it: for a column 4 arms and 5
// only presses, for a row 2 arms and 3 only presses. The positive offsets lie in the next heading
// and must still find this border.
TEST_F(HeadingMouse, APressWithinFourUnitsOfAColumnBorderOrTwoOfARowArmsTheResize)
{
    const int32_t right = RightOf(1), bottom = BottomOf(1);
    const struct {
        SHcPane* pane;
        int32_t x, y;
        uint16_t state;  // after the press
    } cases[] = {
        {columns_, right - 4, 5, kSHHeadArmed}, {columns_, right - 5, 5, kSHHeadPressed},
        {columns_, right + 4, 5, kSHHeadArmed}, {rows_, 5, bottom - 2, kSHHeadArmed},
        {rows_, 5, bottom - 3, kSHHeadPressed}, {rows_, 5, bottom + 2, kSHHeadArmed},
    };
    // Each case is released where it was pressed, so no border moves, and the positions computed
    // once above hold for the whole table.
    for (const auto& c : cases) {
        Mouse(c.pane, kTKEventMouseDown, c.x, c.y);
        EXPECT_EQ(c.pane->machine->current, c.state) << c.x << "," << c.y;
        Mouse(c.pane, kTKEventMouseUp, c.x, c.y);
        EXPECT_EQ(c.pane->machine->current, kSHHeadIdle);
    }
}

// A press away from the borders selects instead of resizing, and moving with the button down
// stretches the selection from the pressed column to the one under the pointer.
TEST_F(HeadingMouse, PressingAndDraggingSelectsWholeColumns)
{
    WGLBBOX b{}, d{};
    ASSERT_TRUE(SHPaneCellRect(columns_, 1, columns_->firstRow, &b));
    ASSERT_TRUE(SHPaneCellRect(columns_, 3, columns_->firstRow, &d));
    // The middle of the heading keeps the press out of the reach of both borders.
    Mouse(columns_, kTKEventMouseDown, b.x + b.width / 2, 5);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 1u);
    EXPECT_EQ(ws_->cellPointer.firstRow, 0u);
    Mouse(columns_, kTKEventMouseMove, d.x + d.width / 2, 5);
    Mouse(columns_, kTKEventMouseUp, d.x + d.width / 2, 5);
    uint32_t first = 0, last = 0;
    // Asked about column 2, which was neither pressed nor released on, the band must still come
    // back as 1 to 3.
    EXPECT_TRUE(SHHeadingSelectedBand(columns_, 2, &first, &last));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 3u);
    EXPECT_EQ(sheetView_->tracking, 0u);
    // A border dragged inside the selected columns sizes all of them.
    DragColumnBorder(RightOf(2), RightOf(2) + 2 * unit_);
    const int32_t width = SHColumnWidthChars(ws_, 2);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), width);
    EXPECT_EQ(SHColumnWidthChars(ws_, 3), width);
    // Column E lies outside the selected band B:D, so it shows that the new width did not spread
    // further.
    EXPECT_NE(SHColumnWidthChars(ws_, 4), width);
}

// Builds a selection of B and D, with C left out between them, then takes D away again.
TEST_F(HeadingMouse, CtrlAddsAColumnAndACtrlClickOnASelectedOneTakesItOut)
{
    WGLBBOX b{}, d{};
    ASSERT_TRUE(SHPaneCellRect(columns_, 1, columns_->firstRow, &b));
    ASSERT_TRUE(SHPaneCellRect(columns_, 3, columns_->firstRow, &d));
    const int32_t bx = b.x + b.width / 2, dx = d.x + d.width / 2;
    Mouse(columns_, kTKEventMouseDown, bx, 5);
    Mouse(columns_, kTKEventMouseUp, bx, 5);
    Mouse(columns_, kTKEventMouseDown, dx, 5, kTKModCtrl);
    Mouse(columns_, kTKEventMouseUp, dx, 5, kTKModCtrl);
    // The member set exists only while the selection has several parts; once D is dropped the same
    // call gives null.
    TKcViewSetMemberPart* members = SHSelectionMembers(ws_);
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->Count(), 2);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 3u);
    uint32_t first = 0, last = 0;
    // The band is looked up by column, so B and D are each found in their own member while C,
    // lying between them, is in none.
    EXPECT_TRUE(SHHeadingSelectedBand(columns_, 1, &first, &last)) << "column B stays selected";
    EXPECT_EQ(SHPaneInSelection(columns_, 1, columns_->firstRow), 1u) << "and highlighted";
    EXPECT_TRUE(SHHeadingSelectedBand(columns_, 3, &first, &last));
    EXPECT_FALSE(SHHeadingSelectedBand(columns_, 2, &first, &last));
    Mouse(columns_, kTKEventMouseDown, dx, 5, kTKModCtrl);  // a selected column is not added again
    // The press only chooses the drop command; the selection is checked after the release.
    EXPECT_EQ(MachineOf(columns_)->command, kTKCmdSelectDrop);
    Mouse(columns_, kTKEventMouseUp, dx, 5, kTKModCtrl);
    EXPECT_EQ(SHSelectionMembers(ws_), nullptr) << "column D taken out, column B is the selection alone";
    uint16_t e[6] = {};
    ASSERT_NE(SHGetActiveRange(ws_, true), nullptr);
    // The extent holds the first column at index 0 and the last column at index 3, so both being 1
    // means column B alone.
    SHGetRangeExtent(SHGetActiveRange(ws_, true), e);
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[3], 1);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 1u);
}

// The press arms the resize, but without a move there is no new size to set, so the release must
// leave the width as it was.
TEST_F(HeadingMouse, AReleaseWithoutMovementChangesNothing)
{
    const int32_t before = SHColumnWidthChars(ws_, 1);
    Mouse(columns_, kTKEventMouseDown, RightOf(1), 5);
    Mouse(columns_, kTKEventMouseUp, RightOf(1), 5);
    EXPECT_EQ(SHColumnWidthChars(ws_, 1), before);
    EXPECT_EQ(columns_->machine->current, kSHHeadIdle);
    EXPECT_EQ(sheetView_->tracking, 0u);
}

// The entry goes into B1, and only B may grow; C's width is compared to show that its neighbour is
// left alone.
TEST_F(HeadingMouse, ADoubleClickOnABorderFitsTheColumnToItsWidestEntry)
{
    const uint16_t extent[6] = {1, 0, 0, 1, 0, 0};
    SHcRange* b1 = SHRangeOver(ws_->doc, extent, 0);
    b1->AddRef(0);
    ASSERT_EQ(SHRangeEnterData(b1, "a label much wider than its column", 0), 0u);
    b1->Release(0);
    const int32_t before = SHColumnWidthChars(ws_, 1), next = SHColumnWidthChars(ws_, 2);
    const int32_t border = RightOf(1);
    // A double click arrives after a full press and release on the same border, so the machine
    // must be idle again when it comes.
    Mouse(columns_, kTKEventMouseDown, border, 5);
    Mouse(columns_, kTKEventMouseUp, border, 5);
    Mouse(columns_, kTKEventDoubleClick, border, 5);
    EXPECT_GT(SHColumnWidthChars(ws_, 1), before);
    EXPECT_EQ(SHColumnWidthChars(ws_, 2), next);
    EXPECT_EQ(columns_->machine->current, kSHHeadIdle);
}

// A range of the current sheet made the application's active view.
SHcRange* Selected(SHcMVDS* ws, uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
{
    const uint16_t extent[6] = {c1, r1, 0, c2, r2, 0};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    // This use belongs to the caller, who clears the active view and then calls Release.
    range->AddRef(0);
    TKSetActiveView(range);
    return range;
}

// Each selection is classified as seen from cell C3, so the same call also tells whether that cell
// lies inside it.
TEST_F(HeadingMouse, TheShapeWordSaysWhatTheSelectionSpans)
{
    const SHCellRange& own = ws_->ownRange;
    // A selection counts as whole columns when it runs from row 0 to the sheet's last row, and as
    // whole rows likewise, so the limits come from the sheet's own range.
    const uint16_t lastC = uint16_t(own.lastColumn), lastR = uint16_t(own.lastRow);
    const struct {
        uint16_t c1, r1, c2, r2;
        // A1 alone lacks the has-cell bit because C3 is outside it. The span bits need more than
        // one band: columns 1 to 3 set it, column 2 alone does not.
        uint32_t word;  // for cell C3
    } cases[] = {
        {2, 2, 2, 2, kSHShapeOneCell | kSHShapeHasCell},
        {0, 0, 0, 0, kSHShapeOneCell},
        {1, 0, 3, lastR, kSHShapeColumns | kSHShapeColumnsSpan | kSHShapeHasCell},
        {2, 0, 2, lastR, kSHShapeColumns | kSHShapeHasCell},
        {0, 2, lastC, 4, kSHShapeRows | kSHShapeRowsSpan | kSHShapeHasCell},
        {0, 0, lastC, lastR, kSHShapeSheet | kSHShapeHasCell},
        {1, 1, 3, 3, kSHShapeBlock | kSHShapeHasCell},
        {2, 1, 2, 5, kSHShapeColumnCells | kSHShapeHasCell},
    };
    for (const auto& c : cases) {
        SHcRange* range = Selected(ws_, c.c1, c.r1, c.c2, c.r2);
        EXPECT_EQ(SHRangeShapeFlags(ws_, 2, 2, 0, nullptr), c.word)
            << c.c1 << "," << c.r1 << ":" << c.c2 << "," << c.r2;
        TKSetActiveView(nullptr);
        range->Release(0);
    }
    EXPECT_EQ(SHRangeShapeFlags(ws_, 2, 2, 0, nullptr), kSHShapeNone) << "no selection";
}

// The event is built by hand because the fixture's helper sends only the left button.
TEST_F(HeadingMouse, ARightPressSelectsTheBandUnlessAWholeBandSelectionHoldsIt)
{
    WGLBBOX c{};
    ASSERT_TRUE(SHPaneCellRect(columns_, 2, columns_->firstRow, &c));
    TKEventRecord e(kTKEventMouseDown);
    e.target = columns_;
    e.mouse = {kTKButtonRight | kTKButtonPress, c.x + c.width / 2, 5};
    uint32_t first = 0, last = 0;
    // A plain cell selection gives way to column C.
    SHcRange* cell = Selected(ws_, 0, 0, 0, 0);
    columns_->OnMouseDown(&e);
    EXPECT_TRUE(SHHeadingSelectedBand(columns_, 2, &first, &last));
    EXPECT_EQ(first, 2u);
    EXPECT_EQ(last, 2u);
    // A right press selects but starts no drag, so the machine stays idle.
    EXPECT_EQ(columns_->machine->current, kSHHeadIdle);
    TKSetActiveView(nullptr);
    cell->Release(0);
    // Whole columns B:D holding C stay selected.
    SHcRange* bands = Selected(ws_, 1, 0, 3, uint16_t(ws_->ownRange.lastRow));
    columns_->OnMouseDown(&e);
    EXPECT_TRUE(SHHeadingSelectedBand(columns_, 2, &first, &last));
    // The same event at column C now gives 1 to 3 and not 2 to 2, so the wider selection was kept.
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 3u);
    TKSetActiveView(nullptr);
    bands->Release(0);
}

// The words follow the kind of tip: a count of one takes the singular, and zero-based indices are
// shown as headings, so column 27 is AB (25 is Z, 26 is AA) and row 4 is Row 5.
TEST_F(HeadingMouse, TheSizeTipTakesItsWordsAndInKoreaIsRememberedHigherAndTaller)
{
    SHViewShowSizeTip(sheetView_, kSHTipWidth, 1);
    EXPECT_EQ(SHSizeTipText(sheetView_), "1 character");
    SHViewShowSizeTip(sheetView_, kSHTipHeight, 12);
    EXPECT_EQ(SHSizeTipText(sheetView_), "12 points");
    SHViewShowSizeTip(sheetView_, kSHTipColumn, 27);
    EXPECT_EQ(SHSizeTipText(sheetView_), "Column AB");
    SHViewShowSizeTip(sheetView_, kSHTipRow, 4);
    EXPECT_EQ(SHSizeTipText(sheetView_), "Row 5");
    TKcWindow* tip = sheetView_->firstChild;  // shown over the panes
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->classTag, "SzTp");
    EXPECT_TRUE(tip->Visible());
    // Outside the Korean setting the remembered rectangle matches the tip window's own top and
    // width.
    const WGLRECT plain = sheetView_->tipRect;
    EXPECT_EQ(plain.x2 - plain.x1, tip->width);
    EXPECT_EQ(plain.y1, tip->y);
    TKWindowApp* app = TKGetWindowApp();
    // The country belongs to the application object and not to this test, so it is saved here and
    // put back at the end.
    const uint32_t country = app->country;
    app->country = 82;
    SHViewShowSizeTip(sheetView_, kSHTipWidth, 100);
    SHViewShowSizeTip(sheetView_, kSHTipWidth, 1);  // narrower: taken away grown first
    EXPECT_TRUE(tip->Visible());
    // The remembered top lies two units above the window and the height is one unit more than the
    // window's, so the bottom ends one unit above the window's bottom.
    EXPECT_EQ(sheetView_->tipRect.y1, tip->y - 2 * unit_);
    EXPECT_EQ(sheetView_->tipRect.y2 - sheetView_->tipRect.y1, tip->height + unit_);
    SHViewHideSizeTip(sheetView_);
    EXPECT_FALSE(tip->Visible());
    app->country = country;
}

}  // namespace

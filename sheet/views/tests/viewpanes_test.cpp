// Panes, titles and splitting of a worksheet view: frozen title rows and columns made into panes
// with their headings and removed again, titles too large for the shown view dropped, the split
// tests and layouts, going to a position, applying a saved state, finding panes, and the
// cell-pointer display switched at once.
#include "sheet/model/shdispctx.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shmovement.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shviewpanes.h"
#include "testsupport/views/sheetview_fixture.h"

#include <set>

namespace {

// A view of 500 by 300 with row and column headings. Titles are frozen or removed in the view data
// first; SHViewLayoutTitles then makes, places or removes the panes to match. The checks read the
// panes' ids, rectangles and first cells.
class Titles : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        SHGetSheetInfo(ws_->sheetInfo, ws_->CurrentSheet())->displayOptions |= kSHOptGridLines;
        ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
        main_ = sheetView_->primary;
        ctx_ = sheetView_->context;
        WGLRECT area{};
        sheetView_->CellAreaOrigin(&area);
        // The cell area starts to the right of the row headings and below the column headings; ax_
        // and ay_ are therefore also the headings' width and height in the rectangles below.
        ax_ = area.x1;
        ay_ = area.y1;
    }
    // Freezes the rows (columns) before the cell pointer at the cell, as the title commands do.
    void Freeze(uint32_t column, uint32_t row, bool rows, bool columns)
    {
        // The titles end at the cell pointer, so the pointer has to be placed before either call,
        // and the layout follows once both limits are set.
        SHSetCursorCell(ws_, column, row);
        if (rows) SHViewDataSetTitles(view_, nullptr, 1, kSHPropTitleRows);
        if (columns) SHViewDataSetTitles(view_, nullptr, 1, kSHPropTitleColumns);
        SHViewLayoutTitles(sheetView_);
    }
    // Gathered in a set, so the order of the panes in the view does not matter to the comparison.
    std::set<uint16_t> Ids() const
    {
        std::set<uint16_t> ids;
        for (uint32_t i = 0; i < sheetView_->paneCount; ++i) ids.insert(sheetView_->panes[i]->id);
        return ids;
    }
    // The pane's position in the view plus the extent of its own bounds. A pane that does not
    // exist gives a rectangle of -1, which equals none of the expected ones, so the check fails
    // without touching a null pointer.
    Rect Where(uint16_t id) const
    {
        SHcPane* p = sheetView_->FindPane(id);
        return p ? Rect{p->x, p->y, p->x + p->bounds.x2 - p->bounds.x1, p->y + p->bounds.y2 - p->bounds.y1}
                 : Rect{-1, -1, -1, -1};
    }
    // First and last are both counted: RowsHeight(0, 2) is the height of three rows.
    int32_t RowsHeight(uint32_t first, uint32_t last) { return SHRowsHeight(ws_, ctx_, first, last); }
    int32_t ColumnsWidth(uint32_t first, uint32_t last) { return SHColumnsWidth(ws_, ctx_, first, last); }

    SHcPane* main_ = nullptr;
    WGLHCTX ctx_ = 0;
    int32_t ax_ = 0, ay_ = 0;
};

TEST_F(Titles, FreezingRowsAndColumnsMakesTitlePanesWithTheirHeadingsAroundTheMainPane)
{
    Freeze(2, 3, true, true);  // C4: rows 1-3 and columns A-B
    EXPECT_EQ(view_->titleEndRow, 3u);
    EXPECT_EQ(view_->titleEndColumn, 2u);
    EXPECT_EQ(Ids(), (std::set<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(sheetView_->primary, main_);
    // The main pane keeps its object and stays last in the list after the title panes have been
    // added.
    EXPECT_EQ(sheetView_->panes[sheetView_->paneCount - 1], main_);
    // The title panes are ordinary cell panes and not the alternative class. None of them shows
    // the cell pointer, because the main pane keeps it.
    for (uint16_t id : {kSHPaneTitleLeft, kSHPaneTitleTop, kSHPaneTitleCorner}) {
        SHcPane* p = sheetView_->FindPane(id);
        EXPECT_NE(dynamic_cast<SHcCellPane*>(p), nullptr) << id;
        EXPECT_EQ(dynamic_cast<SHcCellPaneAlt*>(p), nullptr) << id;
        EXPECT_EQ(p->kind, int32_t(id));
        EXPECT_EQ(p->pointerShown, 0u) << id;
    }
    for (uint16_t id : {kSHPaneTitleColumnHeadings, kSHPaneTitleRowHeadings})
        EXPECT_NE(dynamic_cast<SHcLabelHeadingPane*>(sheetView_->FindPane(id)), nullptr) << id;
    // The titles end before row 3 and column 2, so their extents are rows 0 to 2 and columns 0 to
    // 1. The four cell panes share these two cuts and fill the cell area without gaps, and the
    // headings are cut at the same places.
    const int32_t th = RowsHeight(0, 2), tw = ColumnsWidth(0, 1);
    EXPECT_EQ(Where(kSHPaneTitleCorner), (Rect{ax_, ay_, ax_ + tw, ay_ + th}));
    EXPECT_EQ(Where(kSHPaneTitleTop), (Rect{ax_ + tw, ay_, 500, ay_ + th}));
    EXPECT_EQ(Where(kSHPaneTitleLeft), (Rect{ax_, ay_ + th, ax_ + tw, 300}));
    EXPECT_EQ(Where(kSHPaneMain), (Rect{ax_ + tw, ay_ + th, 500, 300}));
    EXPECT_EQ(Where(kSHPaneTitleRowHeadings), (Rect{0, ay_, ax_, ay_ + th}));
    EXPECT_EQ(Where(kSHPaneRowHeadings), (Rect{0, ay_ + th, ax_, 300}));
    EXPECT_EQ(Where(kSHPaneTitleColumnHeadings), (Rect{ax_, 0, ax_ + tw, ay_}));
    EXPECT_EQ(Where(kSHPaneColumnHeadings), (Rect{ax_ + tw, 0, 500, ay_}));
    // The main pane starts with the first cell after the titles. Its home row is the same, and
    // scrolling up ends there.
    EXPECT_EQ(main_->firstColumn, 2u);
    EXPECT_EQ(main_->firstRow, 3u);
    EXPECT_EQ(main_->homeRow, 3u);
    EXPECT_TRUE(main_->pointerShown);

    // The main pane scrolls down: the left title pane follows, the top title pane stays.
    SHPaneScrollStep(main_, kSHDirDown, 5);
    // From column 2, four steps to the right give column 6. The top title pane follows sideways
    // and the left one follows downwards, while the corner follows neither.
    SHPaneScrollStep(main_, kSHDirRight, 4);
    EXPECT_EQ(main_->firstRow, 8u);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneTitleLeft)->firstRow, 8u);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneTitleLeft)->firstColumn, 0u);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneTitleTop)->firstRow, 0u);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneTitleTop)->firstColumn, 6u);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneTitleCorner)->firstRow, 0u);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneRowHeadings)->firstRow, 8u);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneTitleRowHeadings)->firstRow, 0u);
    // Scrolling up stops at the first row after the titles.
    SHPaneScrollStep(main_, kSHDirUp, 20);
    // Twenty steps up from row 8 would pass the start of the sheet; the home row stops them at 3.
    EXPECT_EQ(main_->firstRow, 3u);
}

TEST_F(Titles, FrozenTitlesPaintWithTheirHeadingsAndFrameLines)
{
    const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
    SHcRange* range = SHRangeOver(ws_->doc, whole, 0);
    const uint16_t a1[3] = {0, 0, 0}, b2[3] = {1, 1, 0}, e9[3] = {4, 8, 0};
    ASSERT_EQ(SHEnterCellData(range, "title", a1, 0), 0u);
    ASSERT_EQ(SHEnterCellData(range, "2", b2, 0), 0u);
    ASSERT_EQ(SHEnterCellData(range, "body", e9, 0), 0u);
    delete range;
    Freeze(1, 2, true, true);  // B3: rows 1-2 and column A
    // The main pane moves from row 2 to row 6, so the label in row index 8 is still on show while
    // the title rows above stay where they are.
    SHPaneScrollStep(main_, kSHDirDown, 4);
    frame_->InvalidateRect(nullptr, 0);
    EXPECT_EQ(ViewsCompareReference(Capture(), "titles_frozen"), "");
}

TEST_F(Titles, UnfreezingRemovesTheTitlePanesAndLeavesTheMainPaneWhereTheTitlesBegan)
{
    // Scrolling first makes row 4 the first visible row. The titles then cover row indexes 4 to 7
    // and not the rows above them.
    SHPaneScrollStep(main_, kSHDirDown, 4);
    Freeze(2, 8, true, true);  // rows 5-8 and columns A-B frozen from row 5
    EXPECT_EQ(view_->titleStartRow, 4u);
    EXPECT_EQ(view_->titleEndRow, 8u);
    // Both removals and the layout run in one command, so a single undo step brings back rows,
    // columns and panes together.
    TKUndoStep* step = Command([&] {
        SHViewDataSetTitles(view_, nullptr, 0, kSHPropTitleRows);
        SHViewDataSetTitles(view_, nullptr, 0, kSHPropTitleColumns);
        SHViewLayoutTitles(sheetView_);
    });
    EXPECT_EQ(Ids(), (std::set<uint16_t>{1, 5, 6, 7}));
    EXPECT_EQ(Where(kSHPaneMain), (Rect{ax_, ay_, 500, 300}));
    EXPECT_EQ(Where(kSHPaneRowHeadings), (Rect{0, ay_, ax_, 300}));
    EXPECT_EQ(Where(kSHPaneColumnHeadings), (Rect{ax_, 0, 500, ay_}));
    // The main pane goes back to row 4, where the titles began, not to the start of the sheet. Its
    // home row is 0 again, so the rows above can be reached by scrolling.
    EXPECT_EQ(main_->firstRow, 4u);
    EXPECT_EQ(main_->firstColumn, 0u);
    EXPECT_EQ(main_->homeRow, 0u);
    EXPECT_EQ(sheetView_->focus, main_);
    EXPECT_EQ(sheetView_->titleHeadings[0], sheetView_->FindPane(kSHPaneColumnHeadings));
    // Undo brings the titles and their panes back.
    TKUndoPerform(step);
    // The panes are already back before the layout is asked for; the call that follows finds
    // nothing to change.
    EXPECT_EQ(view_->titleEndRow, 8u);
    EXPECT_EQ(Ids(), (std::set<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    SHViewLayoutTitles(sheetView_);
    EXPECT_EQ(Ids(), (std::set<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The title pane shows row indexes 4 to 7, so the main pane starts four rows below the cell
    // area's top.
    EXPECT_EQ(Where(kSHPaneMain).y1, ay_ + RowsHeight(4, 7));
}

TEST_F(Titles, TitleRowsTallerThanTheShownViewAreDropped)
{
    view_->titleStartRow = 0;
    // Forty rows are taller than the 300 units of the view. As long as the view is not the frame's
    // content the titles stay; once it is, the next layout removes the panes and also sets the
    // limits in the view data to 0.
    view_->titleEndRow = 40;
    SHViewLayoutTitles(sheetView_);  // not the frame's shown child: kept
    EXPECT_TRUE(Ids().count(kSHPaneTitleTop));
    EXPECT_EQ(view_->titleEndRow, 40u);
    // Limits beyond the sheet end at its last line.
    view_->titleStartColumn = 250;
    // The end is far beyond the sheet, so the pane's limit is brought back to the sheet's last
    // column.
    view_->titleEndColumn = 100000;
    SHViewLayoutTitles(sheetView_);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneTitleLeft)->columnLimit, ws_->ownRange.lastColumn);
    // The column titles are taken away again, so that only the title rows decide what happens in
    // the shown view.
    view_->titleStartColumn = view_->titleEndColumn = 0;

    frame_->SetContentObject(sheetView_);
    SHViewLayoutTitles(sheetView_);
    EXPECT_EQ(view_->titleStartRow, 0u);
    EXPECT_EQ(view_->titleEndRow, 0u);
    EXPECT_FALSE(Ids().count(kSHPaneTitleTop));
    EXPECT_FALSE(Ids().count(kSHPaneTitleRowHeadings));
    EXPECT_EQ(Where(kSHPaneMain), (Rect{ax_, ay_, 500, 300}));
    // The frame lets go of the view before the fixture takes both down.
    frame_->SetContentObject(nullptr);
}

// Uses the base fixture, because Titles opens its view with headings. Freezing at B2 gives four
// cell panes and no heading panes, and the main pane starts one column and one row in from the
// view's corner.
TEST_F(SheetView, TitlesOfAViewWithoutHeadingsHaveNoHeadingsEither)
{
    ASSERT_NE(Open(), nullptr);
    SHSetCursorCell(ws_, 1, 1);
    SHViewDataSetTitles(view_, nullptr, 1, kSHPropTitleRows);
    SHViewDataSetTitles(view_, nullptr, 1, kSHPropTitleColumns);
    SHViewLayoutTitles(sheetView_);
    ASSERT_EQ(sheetView_->paneCount, 4u);
    for (uint16_t id : {kSHPaneMain, kSHPaneTitleLeft, kSHPaneTitleTop, kSHPaneTitleCorner})
        EXPECT_NE(sheetView_->FindPane(id), nullptr) << id;
    SHcPane* main = sheetView_->primary;
    EXPECT_EQ(main->x, SHColumnWidth(ws_, sheetView_->context, 0));
    EXPECT_EQ(main->y, SHRowHeight(ws_, sheetView_->context, 0));
}

TEST_F(Titles, AResizeTakesTheSavedTitlesAgain)
{
    Freeze(0, 2, true, false);
    // Only the current limits are cleared. The resize takes the saved ones again, so the end row
    // returns to 2 and the panes are laid out for the new size.
    view_->titleStartRow = view_->titleEndRow = 0;  // the current limits lost, the saved ones kept
    sheetView_->Resize(480, 280, 0);
    EXPECT_EQ(view_->titleEndRow, 2u);
    EXPECT_EQ(Where(kSHPaneTitleTop), (Rect{ax_, ay_, 480, ay_ + RowsHeight(0, 1)}));
    EXPECT_EQ(Where(kSHPaneMain), (Rect{ax_, ay_ + RowsHeight(0, 1), 480, 280}));
}

TEST_F(Titles, FindingPanesByIdAndByACellTheyShow)
{
    Freeze(2, 3, true, true);
    EXPECT_EQ(SHViewFindPane(sheetView_, kSHPaneTitleTop), sheetView_->FindPane(kSHPaneTitleTop));
    EXPECT_EQ(SHViewFindPane(sheetView_, 12), nullptr);
    // The last argument may be a role or the id of one pane. Cell (4, 5) is in the main pane; cell
    // (0, 0) is shown by the corner alone, so asking for a pane that scrolls both ways finds none.
    EXPECT_EQ(SHViewFindPaneAt(sheetView_, 4, 5, kSHRoleScrollsBoth), main_);
    EXPECT_EQ(SHViewFindPaneAt(sheetView_, 0, 0, kSHRoleScrollsBoth), nullptr);  // only in titles
    EXPECT_EQ(SHViewFindPaneAt(sheetView_, 0, 0, kSHPaneTitleCorner),
              sheetView_->FindPane(kSHPaneTitleCorner));
    EXPECT_EQ(SHViewFindPaneAt(sheetView_, 4, 1, kSHPaneTitleTop), sheetView_->FindPane(kSHPaneTitleTop));
    EXPECT_EQ(SHViewFindLinkedViewAt(sheetView_, 4, 5), sheetView_);
}

// The answer is true only when a pane was really made. A second request for the same id returns
// false, and so does a removal, whether or not there was a pane to remove.
TEST_F(Titles, EnsuringAPaneMakesItOnceAndRemovingItLetsThePairedHeadingGo)
{
    // A strip 20 high along the bottom edge, as wide as the cell area.
    const SHPaneSpec band{kSHHeadingColumns, ax_, 280, 500 - ax_, 20, 0, 0, 3, 0, kTKAllocUnmanaged};
    EXPECT_TRUE(
        SHViewEnsurePane(sheetView_, kSHPaneBandColumns, true, band, 0, kSHFollowX | kSHShowsColumns));
    EXPECT_FALSE(
        SHViewEnsurePane(sheetView_, kSHPaneBandColumns, true, band, 0, kSHFollowX | kSHShowsColumns));
    SHcPane* made = sheetView_->FindPane(kSHPaneBandColumns);
    EXPECT_NE(dynamic_cast<SHcBandPane*>(made), nullptr);
    EXPECT_EQ(made->placement, kSHFollowX | kSHShowsColumns);
    EXPECT_EQ(sheetView_->panes[sheetView_->paneCount - 1], main_);
    // Setting the focus pane pairs it with its headings, and the removal below has to undo that
    // pairing.
    SHViewSetFocusPane(sheetView_, main_);
    SHcPane* columns = sheetView_->FindPane(kSHPaneColumnHeadings);
    ASSERT_EQ(sheetView_->titleHeadings[0], columns);
    EXPECT_FALSE(SHViewEnsurePane(sheetView_, kSHPaneColumnHeadings, false, {}, 0, 0));
    // The view must drop its pointer together with the heading pane, or it would be left pointing
    // at a deleted object.
    EXPECT_EQ(sheetView_->titleHeadings[0], nullptr);
    EXPECT_EQ(sheetView_->FindPane(kSHPaneColumnHeadings), nullptr);
    EXPECT_FALSE(SHViewEnsurePane(sheetView_, kSHPaneColumnHeadings, false, {}, 0, 0));  // none left
}

TEST_F(Titles, SplitPointsNeedRoomAndALineAfterTheFirst)
{
    SHSetActiveSheet(ws_);
    const int32_t rowHeight = RowsHeight(0, 0), columnWidth = ColumnsWidth(0, 0);
    // A split needs enough room behind it and a row or column before it. Six row heights and 2
    // below ay_ is inside the seventh row and is allowed; 2 units below ay_ is still in the first
    // row and is not. A split both ways must pass both tests.
    struct Case {
        int32_t x, y;
        uint32_t kind;
        bool allowed;
    } cases[] = {
        {0, 0, kSHSplitNone, true},
        {ax_ + 5, ay_ + 6 * rowHeight + 2, kSHSplitRows, true},
        {ax_ + 5, ay_ + 2, kSHSplitRows, false},  // the first visible row
        {ax_ + 5, 300 - 30, kSHSplitRows, false},  // 55 units or less above the bottom
        {ax_ + 2 * columnWidth + 2, ay_ + 5, kSHSplitColumns, true},
        {ax_ + 2, ay_ + 5, kSHSplitColumns, false},  // the first visible column
        {500 - 60, ay_ + 5, kSHSplitColumns, false},  // 111 units or less from the right edge
        {ax_ + 2 * columnWidth + 2, ay_ + 6 * rowHeight + 2, kSHSplitBoth, true},
        {ax_ + 2, ay_ + 6 * rowHeight + 2, kSHSplitBoth, false},
    };
    for (const Case& c : cases) {
        WGLPOINT at{c.x, c.y};
        EXPECT_EQ(SHViewTestSplit(sheetView_, &at, c.kind), c.allowed) << c.x << "," << c.y << " " << c.kind;
    }
    // Without a point the cell pointer decides, only while the view shows the active sheet.
    SHSetCursorCell(ws_, 3, 6);
    // The worksheet's pointer and the pane's are both put on the cell, since the split without a
    // point is decided by the cell pointer.
    SHPaneSetCellPointer(main_, 3, 6, false);
    EXPECT_TRUE(SHViewTestSplit(sheetView_, nullptr, kSHSplitRows));
    SHSetActiveSheet(sheets_[1]);
    EXPECT_FALSE(SHViewTestSplit(sheetView_, nullptr, kSHSplitRows));
}

TEST_F(Titles, ASplitCutsTheViewAtTheCellAndHandsEachPartItsTitles)
{
    // Only rows are frozen, so the main pane starts at row 3 and the upper part of the split has
    // titles to keep.
    Freeze(0, 3, true, false);  // rows 1-3 frozen
    main_ = sheetView_->primary;
    SHViewSetFocusPane(sheetView_, main_);
    WGLBBOX cell{};
    SHPaneCalcLayout(main_);
    ASSERT_TRUE(SHPaneCellRect(main_, 2, 7, &cell));
    // The cell's rectangle is relative to its pane, so the pane's position is added. The 3 units
    // put the point inside the cell, and the split must still fall on the cell's edge.
    WGLPOINT at{main_->x + cell.x + 3, main_->y + cell.y + 3};
    SHSplitLayout split{};
    ASSERT_TRUE(SHViewSplitLayout(sheetView_, kSHSplitRows, &at, &split));
    ASSERT_EQ(split.count, 2u);
    const int32_t cut = main_->y + cell.y;
    EXPECT_EQ((Rect{split.parts[0].rect.x1, split.parts[0].rect.y1, split.parts[0].rect.x2,
                    split.parts[0].rect.y2}),
              (Rect{0, 0, 500, cut}));
    EXPECT_EQ((Rect{split.parts[1].rect.x1, split.parts[1].rect.y1, split.parts[1].rect.x2,
                    split.parts[1].rect.y2}),
              (Rect{0, cut, 500, 300}));
    EXPECT_EQ(split.parts[0].firstRow, 3u);
    EXPECT_EQ(split.parts[1].firstRow, 7u);
    EXPECT_EQ(split.parts[1].firstColumn, split.parts[0].firstColumn);
    EXPECT_EQ(split.parts[0].titleEndRow, 3u);  // the titles lie before the split
    // Equal start and end mean no titles: the lower part begins at row 7, after the frozen rows.
    EXPECT_EQ(split.parts[1].titleStartRow, split.parts[1].titleEndRow);

    // With four parts, part 1 is to the right of the cut and keeps the upper first row 3, and part
    // 3 is to the right and below, starting at the cell itself.
    ASSERT_TRUE(SHViewSplitLayout(sheetView_, kSHSplitBoth, &at, &split));
    ASSERT_EQ(split.count, 4u);
    EXPECT_EQ(split.parts[1].firstColumn, 2u);
    EXPECT_EQ(split.parts[1].firstRow, 3u);
    EXPECT_EQ(split.parts[3].firstColumn, 2u);
    EXPECT_EQ(split.parts[3].firstRow, 7u);
    EXPECT_EQ(split.parts[3].rect.x1, main_->x + cell.x);

    // Kind 256: one part, every cell pane's pointer at the worksheet's.
    SHSetCursorCell(ws_, 4, 9);
    // Needs no point and cuts nothing, but it does move the pane's pointer to the worksheet's cell
    // (4, 9), which the pane had not followed until now.
    ASSERT_TRUE(SHViewSplitLayout(sheetView_, kSHSplitNone, nullptr, &split));
    EXPECT_EQ(split.count, 1u);
    EXPECT_EQ(main_->pointerColumn, 4u);
    EXPECT_EQ(main_->pointerRow, 9u);
}

TEST_F(Titles, GoingToAPositionTakesTheNearerLine)
{
    const int32_t w = ColumnsWidth(0, 0), h = RowsHeight(0, 0);
    // The position is a cell and a distance from it. Two and a half columns and 2 units are just
    // past the middle of column 2, so column 3 is nearer; three and a half rows less 2 units fall
    // just short of the middle, so row 3 is.
    SHViewGoToPosition(sheetView_, {0, 0, w * 2 + w / 2 + 2, h * 3 + h / 2 - 2});
    EXPECT_EQ(main_->firstColumn, 3u);
    EXPECT_EQ(main_->firstRow, 3u);
    // A negative distance counts back: from column 3 by one and a quarter widths is 1.75, and the
    // nearer line is column 2.
    SHViewGoToPosition(sheetView_, {3, 3, -(w + w / 4), 0});
    EXPECT_EQ(main_->firstColumn, 2u);
    EXPECT_EQ(main_->firstRow, 3u);
    EXPECT_EQ(sheetView_->originMoving, 0u);
}

// Applying a state takes it over and frees it, so the test makes each one with new and deletes
// none.
TEST_F(Titles, ApplyingASavedStateSetsThePanesCellsTheTitlesOrTheCellPointerAndFreesIt)
{
    auto* state = new SHViewState{0, 0, 0, 0, 5, 7, 0, 0, 0, 0, 0};
    view_->pendingState = state;
    // While a state is pending the request to hide the pointer is ignored, which the unchanged
    // pane shows.
    SHViewShowCursor(sheetView_, 0, false);  // nothing while a state is pending
    EXPECT_TRUE(main_->pointerShown);
    SHViewApplyState(sheetView_, state);
    EXPECT_EQ(view_->pendingState, nullptr);
    EXPECT_EQ(view_->secondColumn, 5u);
    EXPECT_EQ(view_->secondRow, 7u);
    EXPECT_EQ(main_->pointerColumn, 5u);
    EXPECT_EQ(main_->pointerRow, 7u);

    // This state carries titles up to column 1 and row 2. They go into the current and the saved
    // limits, and the panes are made at once.
    SHViewApplyState(sheetView_, new SHViewState{0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 2});
    EXPECT_EQ(view_->savedEndRow, 2u);
    EXPECT_EQ(view_->titleEndRow, 2u);
    EXPECT_EQ(view_->titleEndColumn, 1u);
    EXPECT_TRUE(Ids().count(kSHPaneTitleCorner));

    // This one scrolls the main pane to column 3, row 4 and puts the worksheet's pointer on column
    // 300, which is past the sheet's last column and is brought back to it, and row 9.
    SHViewApplyState(sheetView_, new SHViewState{1, 3, 4, 1, 300, 9, 0, 0, 0, 0, 0});
    ASSERT_TRUE(ws_->hasCellPointer);
    EXPECT_EQ(ws_->cellPointer.firstColumn, ws_->ownRange.lastColumn);  // clamped
    EXPECT_EQ(ws_->cellPointer.firstRow, 9u);
    EXPECT_EQ(main_->firstColumn, 3u);
    EXPECT_EQ(main_->firstRow, 4u);
}

TEST_F(Titles, TheCellPointerSwitchedAtOnceEqualsAFreshPaint)
{
    SHPaneSetCellPointer(main_, 2, 2, false);
    frame_->InvalidateRect(nullptr, 0);
    Capture();
    // The last argument asks for drawing at once, so the picture below is read from the window
    // before anything is invalidated. It must equal a complete paint made afterwards.
    SHPaneShowCursor(main_, 0, true);
    ViewsPicture hidden{};
    DisplayCapture(frame_->nativeWindow, &hidden.pixels, &hidden.width, &hidden.height);
    frame_->InvalidateRect(nullptr, 0);
    EXPECT_EQ(Capture().pixels, hidden.pixels);
    SHPaneShowCursor(main_, 1, true);
    ViewsPicture shown{};
    DisplayCapture(frame_->nativeWindow, &shown.pixels, &shown.width, &shown.height);
    // Without this check, two calls that drew nothing would also pass the comparisons with a fresh
    // paint.
    EXPECT_NE(shown.pixels, hidden.pixels);
    frame_->InvalidateRect(nullptr, 0);
    EXPECT_EQ(Capture().pixels, shown.pixels);
}

// Only the headings beside the focus pane show the pointer's mark. With the focus in the corner
// these are the two title headings; when it returns to the main pane, the mark goes back to the
// ordinary ones.
TEST_F(Titles, TheHeadingMarksFollowTheFocusPane)
{
    Freeze(2, 3, true, true);
    SHcPane* corner = sheetView_->FindPane(kSHPaneTitleCorner);
    SHViewSetFocusPane(sheetView_, corner);
    EXPECT_FALSE(main_->pointerShown);
    EXPECT_TRUE(corner->pointerShown);
    EXPECT_TRUE(sheetView_->FindPane(kSHPaneTitleColumnHeadings)->pointerShown);
    EXPECT_FALSE(sheetView_->FindPane(kSHPaneColumnHeadings)->pointerShown);
    EXPECT_TRUE(sheetView_->FindPane(kSHPaneTitleRowHeadings)->pointerShown);
    EXPECT_FALSE(sheetView_->FindPane(kSHPaneRowHeadings)->pointerShown);
    SHViewSetFocusPane(sheetView_, main_);
    EXPECT_FALSE(sheetView_->FindPane(kSHPaneTitleColumnHeadings)->pointerShown);
    EXPECT_TRUE(sheetView_->FindPane(kSHPaneColumnHeadings)->pointerShown);
    // Entry 0 holds the column headings paired with the focus pane and entry 1 the row headings.
    EXPECT_EQ(sheetView_->titleHeadings[1], sheetView_->FindPane(kSHPaneRowHeadings));
}

}  // namespace

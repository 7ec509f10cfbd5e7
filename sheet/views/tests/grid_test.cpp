// A cell pane's grid and border painting: cell backgrounds from the style layer, borders of
// every line style from the edge layer drawn over the grid, equal neighbours as one line, the
// cell an edge belongs to across hidden rows, marked edges, dash phase under scrolling, the
// joins of thin lines between double borders, the grid drawn as edges, the highlight without
// the cell pointer's cell, and the run caches.
#include "sheet/views/tests/grid_fixture.h"

#include "sheet/model/shgeometry.h"
#include "sheet/range/sheetrange.h"

namespace {

constexpr uint32_t kMaroon = 174, kBlue = 152;
constexpr uint32_t kMaroonRgb = 0x810000, kBlueRgb = 0x0000FF, kMarkRgb = 0xC0C0C0;

TEST_F(GridTest, BordersOfEveryStyleABackgroundAndASelectionMatchTheirReference)
{
    // Codes 1 to 8 as the bottom borders of B2, B4, ..., and a double box, a thick box and a
    // filled block with a dashed outline on the right.
    for (uint32_t code = 1; code <= 8; ++code) {
        uint32_t row = 1 + (code - 1) % 4 * 2, column = code <= 4 ? 1 : 3;
        Top(column, row + 1, column, row + 1, code | kSHEdgeBefore, code == 8 ? kBlue : kMaroon);
    }
    Box(5, 1, 6, 2, kSHEdgeDouble, kMaroon);
    Box(5, 4, 5, 5, kSHEdgeThick, kBlue);
    Fill(6, 6, 7, 8, 50);
    Left(7, 6, 7, 8, 6 | kSHEdgeAfter, kMaroon);
    EXPECT_EQ(ViewsCompareReference(Paint(), "cell_borders"), "");
    grid_->ShowHighlight(5, 1, 7, 7);
    grid_->highlightDrawn = 1;
    grid_->highlighted = {5, 1, 7, 7};
    EXPECT_EQ(ViewsCompareReference(Capture(), "cell_borders_selected"), "");
}

TEST_F(GridTest, EqualNeighboursMakeOneLineOverTheGrid)
{
    // B2 and C2 set apart with the same bottom border: one line, also across the grid line.
    Top(1, 2, 1, 2, 1 | kSHEdgeBefore, kMaroon);
    Top(2, 2, 2, 2, 1 | kSHEdgeBefore, kMaroon);
    ViewsPicture p = Paint();
    for (int32_t x = 50; x < 150; ++x) ASSERT_EQ(At(p, x, 40), kMaroonRgb) << x;
    EXPECT_NE(At(p, 150, 40), kMaroonRgb) << "the line ends with C2";
    EXPECT_NE(At(p, 75, 41), kMaroonRgb) << "one pixel wide";
}

TEST_F(GridTest, AnEdgeOfACellAboveHiddenRowsShowsOnTheNextVisibleRowsTop)
{
    // Rows 3 and 4 hidden: the bottom of row 2 (the top of row 3, belonging to row 2) lies on
    // row 5's top; the bottom of hidden row 3 belongs to it alone and is not drawn.
    HideRows(2, 3);
    Top(1, 2, 1, 2, 1 | kSHEdgeBefore, kMaroon);
    Top(3, 3, 3, 3, 1 | kSHEdgeBefore, kBlue);
    ViewsPicture p = Paint();
    EXPECT_EQ(At(p, 75, 40), kMaroonRgb);
    EXPECT_NE(At(p, 175, 40), kBlueRgb);
}

TEST_F(GridTest, MarkedEdgesAreWideDashesInTheirColourAndOnlyWhileShown)
{
    // A page mark (mark B) along the top of B3:E3, and a thin line after it at row 6.
    Top(1, 2, 4, 2, kSHEdgeMarkB, 0);
    Top(1, 5, 4, 5, 1 | kSHEdgeAfter, kMaroon);
    // The mark's colour is the grid lines' too: it shows on the rows beside the grid line.
    ViewsPicture shown = Paint();
    int marked = 0;
    for (int32_t x = 50; x < 250; ++x)
        for (int32_t y : {39, 41}) marked += At(shown, x, y) == kMarkRgb;
    EXPECT_GT(marked, 100) << "three pixels wide, dashed";
    EXPECT_LT(marked, 400);
    for (int32_t x = 50; x < 250; ++x)
        ASSERT_EQ(At(shown, x, 100), kMaroonRgb) << "solid again after the mark";
    grid_->showMarkB = 0;
    ViewsPicture hidden = Paint();
    for (int32_t x = 50; x < 250; ++x)
        for (int32_t y : {39, 41}) ASSERT_NE(At(hidden, x, y), kMarkRgb);
}

TEST_F(GridTest, ADashedBorderKeepsItsPhaseWhenScrolledSideways)
{
    for (uint32_t c = 0; c < 20; ++c) owner_.columns[c] = SHColumnWidth(ws_, grid_->context, c);
    Top(0, 2, 15, 2, 5 | kSHEdgeBefore, kMaroon);
    ViewsPicture whole = Paint();
    int32_t shift = owner_.columns[0] + owner_.columns[1];
    grid_->firstColumn = 2;
    SHPaneCalcLayout(grid_);
    ViewsPicture scrolled = Paint();
    int dashes = 0;
    for (int32_t x = 0; x + shift < 400; ++x) {
        ASSERT_EQ(At(scrolled, x, 40), At(whole, x + shift, 40)) << x;
        dashes += At(whole, x, 40) != kMaroonRgb;
    }
    EXPECT_GT(dashes, 10) << "a dashed line";
}

TEST_F(GridTest, AThinLineBetweenDoublesStartsFullAndOneBesideASingleDoubleStartsStopped)
{
    // A thin vertical line on the left of C5:C7 under double tops on both sides of it, and one
    // on the left of F5:F7 with a double top on its right side only.
    Top(1, 4, 2, 4, kSHEdgeDouble | kSHEdgeAfter, kMaroon);
    Left(2, 4, 2, 6, 1 | kSHEdgeAfter, kBlue);
    Top(5, 4, 5, 4, kSHEdgeDouble | kSHEdgeAfter, kMaroon);
    Left(5, 4, 5, 6, 1 | kSHEdgeAfter, kBlue);
    ViewsPicture p = Paint();
    EXPECT_EQ(At(p, 100, 80), kBlueRgb) << "full join: from the junction";
    EXPECT_EQ(At(p, 100, 139), kBlueRgb);
    EXPECT_NE(At(p, 250, 80), kBlueRgb) << "stopped join: half the width short";
    EXPECT_EQ(At(p, 250, 81), kBlueRgb);
    // The double edge: two lines with the gap on the edge.
    EXPECT_EQ(At(p, 75, 79), kMaroonRgb);
    EXPECT_NE(At(p, 75, 80), kMaroonRgb);
    EXPECT_EQ(At(p, 75, 81), kMaroonRgb);
}

TEST_F(GridTest, WithTheViewsOwnOptionsTheGridIsDrawnAsEdgesAndTheAreaTopOnlyForItsOwnCells)
{
    grid_->ownOptions = 1;
    // Row 3's top belongs to row 2 only; row 5's top to row 5.
    Top(0, 2, 7, 2, 1 | kSHEdgeBefore, kMaroon);
    Top(0, 4, 7, 4, 1 | kSHEdgeAfter, kBlue);
    Paint();
    WGLHCTX ctx = grid_->GetRenderContext();
    ASSERT_NE(ctx, 0u);
    WGLRECT area{0, 40, 400, 120};
    grid_->PaintCellBackground(ctx, &area, 0, 2, 7, 5, 0);
    grid_->PaintGridLines(ctx, &area, 0, 2, 7, 5, 0);
    grid_->ReleaseRenderContext(ctx);
    ViewsPicture p = Capture();
    EXPECT_NE(At(p, 25, 40), kMaroonRgb) << "the area's top edge belongs to the cell above it";
    EXPECT_EQ(At(p, 25, 80), kBlueRgb);
    EXPECT_EQ(At(p, 25, 60), 0u) << "the grid as a solid edge in the automatic colour";
    EXPECT_EQ(At(p, 50, 70), 0u);
}

TEST_F(GridTest, ASelectionIsHighlightedEverywhereButInTheCellPointersCell)
{
    Fill(1, 1, 3, 3, 50);
    ViewsPicture plain = Paint();
    grid_->pointerColumn = 2;
    grid_->pointerRow = 2;
    grid_->highlightDrawn = 1;
    grid_->highlighted = {1, 1, 3, 3};
    WGLHCTX ctx = grid_->GetRenderContext();
    ASSERT_NE(ctx, 0u);
    grid_->pointerShown = 1;
    grid_->PaintSelection(ctx, &grid_->client, 0, 0);
    grid_->pointerShown = 0;
    grid_->ReleaseRenderContext(ctx);
    ViewsPicture selected = Capture();
    EXPECT_EQ(At(selected, 75, 30), ~At(plain, 75, 30) & 0xFFFFFF) << "B2 inverted";
    EXPECT_EQ(At(selected, 125, 50), At(plain, 125, 50)) << "C3, the pointer's cell, kept";
    EXPECT_EQ(At(selected, 175, 70), ~At(plain, 175, 70) & 0xFFFFFF) << "D4 inverted";
    EXPECT_EQ(At(selected, 225, 30), At(plain, 225, 30)) << "E2 outside";
}

TEST_F(GridTest, RunCachesAnswerRequestsInsideWhatTheyHoldAndCollectOtherwise)
{
    SHcCadbRunCollector cache(kTKModeNotNew);
    SHcCadbBorderLayer* layer = cadb_->borderLayer;
    Top(2, 3, 4, 3, 1 | kSHEdgeAfter, kMaroon);
    SHcCadbRunCollector* runs = SHCellRunsAt(layer, &cache, 0, 3, 0, 10, true);
    ASSERT_EQ(runs->count, 3u);
    EXPECT_EQ(runs->records[1].first, 2u);
    EXPECT_EQ(runs->records[1].last, 4u);
    EXPECT_EQ(runs->firstRow, 3u);
    EXPECT_EQ(runs->lastRow, 3u);
    // Inside: the same runs, not collected again.
    SHCellRunsAt(layer, &cache, 0, 3, 1, 8, true);
    EXPECT_EQ(cache.firstColumn, 0u);
    EXPECT_EQ(cache.lastColumn, 10u);
    // Another row, wider columns, another sheet: collected.
    SHCellRunsAt(layer, &cache, 0, 4, 1, 8, true);
    EXPECT_EQ(cache.row, 4u);
    SHCellRunsAt(layer, &cache, 0, 4, 0, 12, true);
    EXPECT_EQ(cache.lastColumn, 12u);
    SHCellRunsAt(layer, &cache, 1, 4, 0, 12, true);
    EXPECT_EQ(cache.sheet, 1u);
    // A change of the layer drops what the cache holds.
    SHCellRunsAt(layer, &cache, 0, 3, 0, 10, true);
    Top(5, 3, 5, 3, 1 | kSHEdgeAfter, kMaroon);
    EXPECT_FALSE(cache.valid);
    runs = SHCellRunsAt(layer, &cache, 0, 3, 0, 10, true);
    EXPECT_EQ(runs->records[1].last, 5u);
    cache.Watch(nullptr);
}

}  // namespace

namespace {

// A table view of 50 by 20 cells whose main pane is a cell pane.
class Table final : public SHTableView {
public:
    using SHTableView::SHTableView;
    int32_t ColumnWidthIn(WGLHCTX, uint32_t) override { return 50; }
    int32_t RowHeightIn(WGLHCTX, uint32_t) override { return 20; }
    int32_t StdColumnIn(WGLHCTX) override { return 50; }
    int32_t StdRowIn(WGLHCTX) override { return 20; }
};

// A cell pane that records the rectangles its background pass paints.
class RecordingPane final : public SHcCellPane {
public:
    using SHcCellPane::SHcCellPane;
    void PaintCellBackground(WGLHCTX context, const WGLRECT* rect, uint32_t c1, uint32_t r1, uint32_t c2,
                             uint32_t r2, uint32_t sides) override
    {
        if (!(sides & 0x2000)) painted.push_back({rect->x1, rect->y1, rect->x2, rect->y2});
        SHcCellPane::PaintCellBackground(context, rect, c1, r1, c2, r2, sides);
    }
    std::vector<Rect> painted;
};

class CellPaneGrid : public GridTest {
protected:
    void SetUp() override
    {
        GridTest::SetUp();
        delete grid_;
        grid_ = nullptr;
        table_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            Table(kTKStyleVisible, frame_, 0, 0, 400, 200, view_, kTKAllocUnmanaged);
        TKViewDataRegisterView(view_, table_, 0);
        SHGetSheetInfo(ws_->sheetInfo, ws_->CurrentSheet())->displayOptions |= kSHOptGridLines;
        pane_ = static_cast<RecordingPane*>(SHNewCellPane<RecordingPane>(table_, kTKStyleVisible, 0, 0, 400,
                                                                         200, 0, 0, 0, 0, kTKAllocUnmanaged));
        SHTableAddPane(table_, pane_, kSHFollowX | kSHFollowY, false);
    }
    void TearDown() override
    {
        TKWindowDestroy(table_, 0);
        GridTest::TearDown();
    }
    Table* table_ = nullptr;
    RecordingPane* pane_ = nullptr;
};

TEST_F(CellPaneGrid, TheCellPanePaintsBordersAndBackgroundsFromTheDisplayDatabase)
{
    Box(1, 1, 2, 2, kSHEdgeDouble, kMaroon);
    Box(4, 3, 5, 5, 1, kBlue);
    Fill(4, 3, 5, 5, 50);
    pane_->InvalidateRect(nullptr, 0);
    EXPECT_EQ(ViewsCompareReference(Capture(), "cell_pane_grid"), "");
}

TEST_F(CellPaneGrid, AnEntryRepaintsTheChangedCellsRectangle)
{
    // A3 and C3 hold contents, so no text can spill over the cells beside B3.
    for (uint16_t column : {0, 2}) {
        const uint16_t at[3] = {column, 2, 0};
        Command([&] { SHEnterCellData(pane_->range, "1", at, 0); });
    }
    Capture();
    // B3 and C3 take a fill that nothing has painted yet; an entry into B3 repaints B3 alone.
    Fill(1, 2, 2, 2, 50);
    pane_->painted.clear();
    const uint16_t cell[3] = {1, 2, 0};
    Command([&] { SHEnterCellData(pane_->range, "12", cell, 0); });
    ViewsPicture p = Capture();
    ASSERT_FALSE(pane_->painted.empty());
    EXPECT_EQ(pane_->painted.front(), (Rect{48, 38, 102, 62})) << "B3 with two units to spare";
    EXPECT_EQ(At(p, 55, 50), 0xFFFF00u) << "left of B3's number";
    EXPECT_NE(At(p, 125, 50), 0xFFFF00u) << "C3 is not repainted";
}

}  // namespace

namespace {

TEST_F(GridTest, OutlineOnlyDrawsTheBlocksOuterEdgesAlone)
{
    // Every edge of B2:D4 thin; the block's backgrounds painted again, then its outline.
    Top(1, 1, 3, 4, 1 | kSHEdgeAfter | kSHEdgeBefore, kMaroon);
    Left(1, 1, 4, 3, 1 | kSHEdgeAfter | kSHEdgeBefore, kMaroon);
    Paint();
    WGLHCTX ctx = grid_->GetRenderContext();
    ASSERT_NE(ctx, 0u);
    WGLRECT block{50, 20, 200, 80};
    grid_->PaintCellBackground(ctx, &block, 1, 1, 3, 3, 0);
    SHPaneDrawBorders(grid_, grid_->Sources(), ctx, &block, 1, 1, 3, 3, true);
    grid_->ReleaseRenderContext(ctx);
    ViewsPicture p = Capture();
    for (auto [x, y] : {std::pair{75, 20}, {75, 80}, {50, 50}, {200, 50}})
        EXPECT_EQ(At(p, x, y), kMaroonRgb) << x << "," << y;
    for (auto [x, y] : {std::pair{75, 40}, {75, 60}, {100, 50}, {150, 50}})
        EXPECT_NE(At(p, x, y), kMaroonRgb) << x << "," << y << " inside";
}

}  // namespace

namespace {

TEST_F(GridTest, ColumnEdgesAreWalkedChunkByChunkWhateverTheCacheHeld)
{
    // B4 has a left border, C4 none; at row 1 both columns are alike, so merged runs of row 1
    // join them. The border pass must not take B's chunks for C's.
    Left(1, 3, 1, 3, 1 | kSHEdgeAfter, kBlue);
    SHCellRunsAt(cadb_->borderLayer, &grid_->columnRuns, 0, 0, 0, 9, true);
    ViewsPicture p = Paint();
    EXPECT_EQ(At(p, 50, 70), kBlueRgb);
    EXPECT_NE(At(p, 100, 70), kBlueRgb);
}

}  // namespace

namespace {

TEST_F(CellPaneGrid, MovingTheHighlightInvertsOnlyWhatChangedAndRemovingItRestoresThePicture)
{
    Box(1, 1, 3, 3, kSHEdgeDouble, kMaroon);
    Fill(2, 2, 4, 4, 50);
    pane_->InvalidateRect(nullptr, 0);
    ViewsPicture plain = Capture();
    pane_->ShowHighlight(1, 1, 3, 3);
    pane_->highlightDrawn = 1;
    pane_->highlighted = {1, 1, 3, 3};
    ViewsPicture shown = Capture();
    EXPECT_EQ(At(shown, 125, 50), ~At(plain, 125, 50) & 0xFFFFFF);
    pane_->MoveHighlight(1, 1, 3, 3, 1, 1, 4, 3);
    ViewsPicture moved = Capture();
    for (int32_t x : {75, 125, 175}) EXPECT_EQ(At(moved, x, 50), At(shown, x, 50)) << x;
    EXPECT_EQ(At(moved, 225, 50), ~At(plain, 225, 50) & 0xFFFFFF) << "column E added";
    // Painted afresh, the highlight is the same as moved there.
    pane_->InvalidateRect(nullptr, 0);
    EXPECT_EQ(Capture().pixels, moved.pixels);
    SHPaneRemoveHighlight(pane_);
    EXPECT_EQ(Capture().pixels, plain.pixels);
}

}  // namespace

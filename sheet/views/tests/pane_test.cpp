// The pane's layout over its owner's edges: the last visible column and row, cell and range
// rectangles and edge masks, hit tests with the step of automatic scrolling, and what its
// invalidations and size changes touch.
#include "testsupport/views/pane_fixture.h"

#include <numeric>

namespace {

class Pane : public PaneTest {};

TEST_F(Pane, StartsAtItsHomeCellWithItsSizeAndStyles)
{
    TestPane* p = NewPane(3, 7);
    EXPECT_EQ(p->firstColumn, 3u);
    EXPECT_EQ(p->firstRow, 7u);
    EXPECT_EQ(p->pointerColumn, 3u);
    EXPECT_EQ(p->spillStart, 3u);
    EXPECT_EQ(p->spillEnd, 255u);
    EXPECT_EQ(p->width, 400);
    EXPECT_EQ(p->height, 200);
    EXPECT_EQ((Rect{p->client.x1, p->client.y1, p->client.x2, p->client.y2}), (Rect{0, 0, 400, 200}));
    EXPECT_EQ(p->gridMode, kSHGridBoth);
    EXPECT_EQ(p->selectionShown, 1u);
    EXPECT_EQ(p->cellStyle, 0x4000);
    EXPECT_EQ(p->gridStyle, 0x1000);
    EXPECT_NE(p->regions[2], 0u);
    EXPECT_EQ(p->active, 1u);
    // The fixture's pane gets flag 0 and becomes the primary before the second pane is made. p was
    // made before this and has 1, so the second pane's 0 comes from the primary.
    pane_->active = 0;
    owner_.primary = pane_;
    TestPane* second = NewPane(0, 0);
    EXPECT_EQ(second->active, 0u) << "the primary pane's flag is taken over";
    EXPECT_EQ(p->AcceptsClass(0x01160600), 1u);
    EXPECT_EQ(p->AcceptsClass(kSHcMVDSId), 0u);
    delete second;
    delete p;
}

TEST_F(Pane, TheLastVisibleColumnComesFromTheEdgesThatFit)
{
    // The last column is first + count - 1, held to the limit: 0 + 8 - 1 = 7, while 255 + 3 - 1 =
    // 257 is cut to 255 and 250 + 5 - 1 = 254 to 252. With no edges it is the first column itself,
    // not the one before it.
    struct {
        const char* id;
        uint32_t first, limit;
        int32_t count;
        uint32_t last;
    } cases[] = {
        {"eight columns fit", 0, 255, -1, 7},
        {"first at the limit with three", 255, 255, 3, 255},
        {"the limit within the count", 250, 252, 5, 252},
        {"no edges", 10, 255, 0, 10},
    };
    for (const auto& c : cases) {
        pane_->firstColumn = c.first;
        pane_->columnLimit = c.limit;
        owner_.forcedColumnCount = c.count;
        SHPaneCalcLastCol(pane_);
        EXPECT_EQ(pane_->lastColumn, c.last) << c.id;
    }
    // The last case leaves a forced count of 0 and first column 10 behind, so count, column and
    // limit are put back before the whole layout is computed.
    owner_.forcedColumnCount = -1;
    pane_->firstColumn = 0;
    pane_->columnLimit = 255;
    SHPaneCalcLayout(pane_);
    EXPECT_EQ(pane_->lastRow, 9u) << "ten rows of 20 in 200";
}

TEST_F(Pane, CellsAndRangesHaveRectanglesOnlyWhereVisible)
{
    // With column 1 at the left edge and column 2 without width, column 3 starts at 50 and column
    // 6 at 200; the x values below follow from this.
    owner_.columns[2] = 0;  // hidden
    pane_->firstColumn = 1;
    SHPaneCalcLayout(pane_);
    WGLBBOX box{};
    ASSERT_TRUE(SHPaneCellRect(pane_, 3, 1, &box));
    EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}), (Rect{50, 20, 50, 20}));
    ASSERT_TRUE(SHPaneCellRect(pane_, 2, 0, &box));
    EXPECT_EQ(box.width, 0) << "a hidden column has no width";
    EXPECT_FALSE(SHPaneCellRect(pane_, 0, 0, &box)) << "left of the first column";
    // box is reused from the calls above, so the zeros show that a failed call clears its output
    // instead of leaving the last answer in it.
    EXPECT_EQ((Rect{box.x, box.y, box.width, box.height}), (Rect{0, 0, 0, 0}));
    // These rectangles hold two corners, while the boxes above hold a position and a size. Columns
    // 3 and 4 take 50 to 150, rows 1 and 2 take 20 to 60. A range reaching past the pane is cut at
    // its edge, so columns 6 to 200 end at 400. The edge mask comes from a separate call and is
    // nonzero even for the two ranges that have no rectangle.
    struct {
        const char* id;
        uint32_t c1, r1, c2, r2;
        bool visible;
        Rect rect;
        uint16_t edges;
    } cases[] = {
        {"inside", 3, 1, 4, 2, true, {50, 20, 150, 60}, 0x300},
        {"corners swapped", 4, 2, 3, 1, true, {50, 20, 150, 60}, 0x300},
        {"from outside left", 0, 0, 1, 0, true, {0, 0, 50, 20}, 0x100},
        {"wholly left", 0, 0, 0, 5, false, {0, 0, 0, 0}, 0x100},
        {"wholly below", 3, 50, 4, 60, false, {0, 0, 0, 0}, 0x700},
        {"beyond the right edge", 6, 0, 200, 3, true, {200, 0, 400, 80}, 0xB00},
    };
    for (const auto& c : cases) {
        WGLRECT r{};
        EXPECT_EQ(SHPaneRangeRect(pane_, &r, c.c1, c.r1, c.c2, c.r2), c.visible) << c.id;
        EXPECT_EQ((Rect{r.x1, r.y1, r.x2, r.y2}), c.rect) << c.id;
        EXPECT_EQ(SHPaneRangeEdges(pane_, c.c1, c.r1, c.c2, c.r2), c.edges) << c.id;
    }
    pane_->invalidated.clear();
    SHPaneInvalidateRange(pane_, 0, 0, 0, 5);
    EXPECT_TRUE(pane_->invalidated.empty()) << "a range left of the pane is not invalidated";
    SHPaneInvalidateRange(pane_, 3, 1, 4, 2);
    EXPECT_EQ(pane_->invalidated, std::vector<Rect>{(Rect{50, 20, 150, 60})});
}

TEST_F(Pane, HitTestsFindTheCellAndStepOutsideTheEdges)
{
    owner_.stdColumn = 20;
    pane_->firstColumn = pane_->homeColumn = 2;
    pane_->firstRow = 10;
    pane_->homeRow = 4;
    SHPaneCalcLayout(pane_);
    // A right or bottom edge belongs to the line it ends: x 50 is still column 2, 51 is column 3.
    // Outside the edges the answer is false, yet column and row are set. Scrolling steps count
    // from the outermost visible line: 10 - 5 = 5 above, 19 + 3 = 22 below, 9 + 9 = 18 to the
    // right. The home cell stops them, so 500 above ends at row 4.
    struct {
        const char* id;
        int32_t x, y;
        bool scroll;
        bool inside;
        uint32_t column, row;
    } cases[] = {
        {"on the right edge of the first", 50, 5, false, true, 2, 10},
        {"one unit right of it", 51, 5, false, true, 3, 10},
        {"on the bottom edge of a row", 5, 40, false, true, 2, 11},
        {"beyond the last edge", 2000, 5, false, false, 9, 10},
        {"left, not scrolling", -45, 5, false, false, 2, 10},
        {"left at the home column", -45, 5, true, false, 2, 10},
        {"above: 45 / 10 + 1 rows up, not past home", 5, -45, true, false, 2, 5},
        {"far above: to the home row", 5, -500, true, false, 2, 4},
        {"below by 30: three steps", 5, 230, true, false, 2, 22},
        {"one unit below the last edge", 5, 201, true, false, 2, 20},
        {"right by 95: nine steps", 495, 5, true, false, 18, 10},
    };
    for (const auto& c : cases) {
        // No case expects 0, so an output that the hit test leaves unset fails here.
        uint32_t column = 0, row = 0;
        EXPECT_EQ(SHPaneHitTest(pane_, c.x, c.y, &column, &row, c.scroll), c.inside) << c.id;
        EXPECT_EQ(column, c.column) << c.id;
        EXPECT_EQ(row, c.row) << c.id;
    }
    uint32_t column = 0, row = 0;
    int32_t l = 0, t = 0, r = 0, b = 0;
    EXPECT_TRUE(SHPaneHitTestOffsets(pane_, 60, 25, &column, &row, &l, &t, &r, &b));
    // Rect carries four distances here, not corners. Column 3 spans 50 to 100 and row 11 spans 20
    // to 40, so the point 60, 25 lies 10 and 5 from the near edges and 40 and 15 from the far
    // ones.
    EXPECT_EQ((Rect{l, t, r, b}), (Rect{10, 5, 40, 15}));
}

TEST_F(Pane, AnInvalidationIsOneDevicePointLargerOnEverySide)
{
    TKcWindow* frame = frame_;
    // Pending updates are dropped first; otherwise the region's bounds would take in earlier
    // invalidations as well.
    frame->ValidateRect(nullptr);
    WGLRECT r{10, 10, 20, 20};
    pane_->InvalidateRect(&r, 0);
    WGLRECT box{};
    ASSERT_NE(pane_->updateRegion, 0u);
    WGLGetRgnBounds(pane_->updateRegion, &box);
    WGLRECT device{10, 10, 20, 20};
    // The expected rectangle is mapped before it is widened, because the extra point is a device
    // point and not a pane unit.
    WGLMapRectToPts(pane_->context, &device);
    EXPECT_EQ((Rect{box.x1, box.y1, box.x2, box.y2}),
              (Rect{device.x1 - 1, device.y1 - 1, device.x2 + 1, device.y2 + 1}));
}

TEST_F(Pane, ChangedRowsAndColumnsInvalidateFromThereOn)
{
    SHPaneCalcLayout(pane_);
    pane_->firstRow = 5;
    SHPaneCalcLayout(pane_);
    pane_->invalidated.clear();
    SHPaneInvalidateFromRow(pane_, 40);
    EXPECT_TRUE(pane_->invalidated.empty()) << "below the pane";
    // With row 5 at the top, row 7 starts at 2 * 20 = 40. Row 2 lies above the pane, so everything
    // from the top is touched. Column 3 starts at 3 * 50 = 150.
    SHPaneInvalidateFromRow(pane_, 7);
    SHPaneInvalidateFromRow(pane_, 2);
    SHPaneInvalidateFromCol(pane_, 3);
    EXPECT_EQ(pane_->invalidated,
              (std::vector<Rect>{{1, 40, 400, 200}, {1, 1, 400, 200}, {150, 1, 400, 200}}));
    pane_->invalidated.clear();
    // Columns 1 and 2 span 50 to 150 and rows 6 and 7 span 20 to 60; one unit more on each side
    // gives 49, 19, 151, 61.
    SHPaneInvalidateRangeFrame(pane_, 1, 6, 2, 7);
    SHPaneInvalidateRangeFrame(pane_, 1, 30, 2, 40);
    EXPECT_EQ(pane_->invalidated, (std::vector<Rect>{{49, 19, 151, 61}}))
        << "the block grown by one; none below";
}

TEST_F(Pane, GrowingInvalidatesOnlyTheStripsAtTheOldEdges)
{
    pane_->Resize(410, 210, 0);
    // The strips start at 410 and 210, the size before this call, and nothing is left from the
    // first resize: sizeChange describes the latest one.
    pane_->Resize(420, 220, 0);
    EXPECT_EQ(pane_->width, 420);
    EXPECT_EQ(pane_->sizeChange, (std::vector<Rect>{{410, 0, 411, 220}, {0, 210, 420, 211}}));
    pane_->frameLines[1] = pane_->frameLines[3] = 1;
    // When the pane shrinks, the strips lie just inside the new edges, 99 to 100 and 49 to 50,
    // where the frame lines now fall.
    pane_->Resize(100, 50, 0);
    EXPECT_EQ(pane_->sizeChange, (std::vector<Rect>{{99, 0, 100, 50}, {0, 49, 100, 50}})) << "shrunk";
    EXPECT_EQ((Rect{pane_->cellArea.x1, pane_->cellArea.y1, pane_->cellArea.x2, pane_->cellArea.y2}),
              (Rect{0, 0, 99, 49}))
        << "less the bottom and right frame lines";
    pane_->invalidated.clear();
    SHPaneSetGridMode(pane_, kSHGridNone);
    EXPECT_EQ(pane_->gridMode, kSHGridNone);
    EXPECT_EQ(pane_->invalidated, std::vector<Rect>{(Rect{0, 0, 100, 50})});
}

}  // namespace

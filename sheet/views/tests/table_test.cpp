// The sheet table view: panes added, removed and resized against each other, the primary pane
// last, the focus pane, the window's growth given to the primary pane, view messages of the
// view data, and scrolling the panes together: by a step (the picture copied, only the
// uncovered strip painted; the first step through the region scroll, the next ones copied
// directly) and to a cell.
#include "sheet/views/shtableview.h"
#include "testsupport/views/pane_fixture.h"

#include <set>
#include <string>

namespace {

// Drives a sheet table view that holds a primary cell pane under a heading pane, with fixed cell
// sizes so that the expected positions can be counted by hand. The paint callback set on both
// panes logs pane, column and row in a shared list and draws a text that differs from cell to
// cell. A scrolling test captures once to settle the picture, clears the list, scrolls, captures
// again and reads which cells were asked for. The result is then compared with a full repaint, so
// a wrongly copied pixel shows even when the log is right.
class Table final : public SHTableView {
public:
    using SHTableView::SHTableView;
    // With these sizes the primary pane's 400 by 200 units hold exactly 8 columns and 10 rows, the
    // numbers the scrolling tests count on. A column listed in hidden has width 0.
    int32_t ColumnWidthIn(WGLHCTX, uint32_t column) override { return hidden.count(column) ? 0 : 50; }
    int32_t RowHeightIn(WGLHCTX, uint32_t) override { return 20; }
    int32_t StdColumnIn(WGLHCTX) override { return 50; }
    int32_t StdRowIn(WGLHCTX) override { return 20; }
    std::set<uint32_t> hidden;
};

class TableView : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        data_ = NewViewData(ws_);
        table_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            Table(kTKStyleVisible, frame_, 0, 0, 400, 220, data_, kTKAllocUnmanaged);
        // The scroll requests sent through data_ are meant to move this table's panes, so the
        // table is registered as one of its views.
        TKViewDataRegisterView(data_, table_, 0);
        primary_ = NewIn(0, 0, 400, 220);
        SHTableAddPane(table_, primary_, kSHFollowX | kSHFollowY, false);
        // The primary pane was added at the full 220 units. The heading's 20 come off its top,
        // which leaves it at y 20 with height 200.
        heading_ = NewIn(0, 0, 400, 20);
        heading_->kind = 1;
        SHTableAddPane(table_, heading_, kSHFollowX | kSHShowsColumns, false);
        for (TestPane* p : {primary_, heading_})
            p->paint = [this, p](uint32_t column, uint32_t row, const WGLRECT* box, WGLHCTX ctx) {
                // The first number is 1 for the heading and 0 for the primary pane, the value
                // PaintedColumns takes as its argument.
                painted.push_back({p == heading_ ? 1u : 0u, column, row});
                // Texts such as "H3" and "3:7" make cells tell apart in the pixels, so content
                // copied to the wrong place fails the comparison.
                std::string text = p == heading_ ? "H" + std::to_string(column)
                                                 : std::to_string(column) + ":" + std::to_string(row);
                SHPaneTextZone(p, text.c_str(), -1, box, ctx);
                return true;
            };
    }
    void TearDown() override
    {
        TKWindowDestroy(table_, 0);  // and its panes
        // Deleted after the table, which was built on it and registered with it.
        delete data_;
        PaneTest::TearDown();
    }
    TestPane* NewIn(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        // The pane's bounds run from 0, 0 to column 255 and row 65535; the scroll requests below
        // are tested against them.
        return new (kTKAllocUnmanaged, kTKGeneralPool)
            TestPane(table_, kTKStyleVisible, table_, x, y, w, h, view_, 0, 0, 255, 65535, kTKAllocUnmanaged);
    }
    // The distinct columns logged for one pane since the list was last cleared. A cell painted
    // twice counts once, and the order of painting is lost.
    std::set<uint32_t> PaintedColumns(uint32_t pane) const
    {
        std::set<uint32_t> columns;
        for (const auto& p : painted)
            if (p[0] == pane) columns.insert(p[1]);
        return columns;
    }
    // Invalidating the whole frame makes the capture repaint everything instead of keeping copied
    // pixels. This also logs every visible cell, so the list must be cleared before the next
    // scroll is measured.
    ViewsPicture Fresh()
    {
        frame_->InvalidateRect(nullptr, 0);
        return Capture();
    }
    static bool Alike(const ViewsPicture& a, const ViewsPicture& b)
    {
        return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
    }

    // Not the base fixture's view_, which the panes are built on.
    SHcViewData* data_ = nullptr;  // the table view's
    Table* table_ = nullptr;
    TestPane* primary_ = nullptr;
    TestPane* heading_ = nullptr;
    std::vector<std::array<uint32_t, 3>> painted;
};

TEST_F(TableView, AHeadingAddedAboveThePrimaryPaneTakesItsPlaceAndThePrimaryPaneStaysLast)
{
    EXPECT_EQ(table_->paneCount, 2u);
    EXPECT_EQ(table_->panes[1], primary_);
    EXPECT_EQ(table_->primary, primary_);
    EXPECT_EQ(table_->focus, primary_);
    EXPECT_EQ(primary_->y, 20);
    EXPECT_EQ(primary_->height, 200);
    TestPane* corner = NewIn(0, 0, 30, 20);
    SHTableAddPane(table_, corner, 0, false);
    EXPECT_EQ(table_->panes[2], primary_);
    // Removing a pane does not destroy it: the heading is added again further down.
    SHTableRemovePane(table_, heading_, false);
    EXPECT_EQ(table_->panes[0], corner) << "the entry before the primary pane takes the place";
    EXPECT_EQ(table_->panes[1], primary_);
    SHTableSetFocusPane(table_, corner);
    EXPECT_EQ(corner->pointerShown, 1u);
    EXPECT_EQ(primary_->pointerShown, 0u);
    SHTableRemovePane(table_, corner, false);
    EXPECT_EQ(table_->focus, nullptr) << "the focus pane left";
    EXPECT_EQ(table_->paneCount, 1u);
    SHTableAddPane(table_, heading_, kSHFollowX | kSHShowsColumns, false);
    EXPECT_EQ(table_->panes[1], primary_);
    // TearDown destroys the table with its panes, but the corner was taken out and is deleted
    // here.
    delete corner;
}

TEST_F(TableView, TheWindowsGrowthGoesToThePrimaryPane)
{
    // The width grows by 20 and the height shrinks by 10, so the primary pane goes from 400 by 200
    // to 420 by 190.
    table_->Resize(420, 210, 0);
    EXPECT_EQ(table_->width, 420);
    EXPECT_EQ(primary_->width, 420);
    EXPECT_EQ(primary_->height, 190);
    EXPECT_EQ(heading_->width, 420) << "the heading follows the primary pane's columns";
}

TEST_F(TableView, ScrollingByAColumnPaintsOnlyTheUncoveredStripAndCopiesTheRest)
{
    // The first full painting has to be over before the list is cleared, or its cells would be
    // taken for the strip's.
    Capture();
    painted.clear();
    // Columns 0 to 7 were visible, now 1 to 8. Column 8 fills the uncovered strip from 350 to 400,
    // and column 7 ends at 350.
    SHPaneScrollStep(primary_, 1, 1);
    ViewsPicture scrolled = Capture();
    EXPECT_EQ(primary_->firstColumn, 1u);
    EXPECT_EQ(heading_->firstColumn, 1u) << "the heading follows";
    // The strip's left side lies on column 7's right edge, so 7 is asked too (within the clip);
    // column 1 for the line of pixels at the pane's left edge, where the copy brought a grid line.
    EXPECT_EQ(PaintedColumns(0), (std::set<uint32_t>{1, 7, 8})) << "only the column that came in";
    EXPECT_EQ(PaintedColumns(1), (std::set<uint32_t>{1, 7, 8}));
    EXPECT_EQ(table_->repaintAll, 0u) << "the region scroll found the expected strip";
    EXPECT_EQ(ViewsCompareReference(scrolled, "table_scrolled"), "");
    EXPECT_TRUE(Alike(scrolled, Fresh())) << "the region-scrolled picture is the one painted anew";
    painted.clear();
    SHPaneScrollStep(primary_, 1, 1);
    ViewsPicture copied = Capture();
    // Columns 2 to 9 are visible now; 9 is the strip, 8 touches its left side and 2 is the left
    // edge.
    EXPECT_EQ(PaintedColumns(0), (std::set<uint32_t>{2, 8, 9})) << "a direct copy, then the strip";
    EXPECT_EQ(table_->repaintAll, 0u);
    EXPECT_TRUE(Alike(copied, Fresh())) << "the copied picture is the one painted anew";
    painted.clear();
    // Direction 3 moves down, here by two rows: rows 2 to 11 are visible, 10 and 11 came in from
    // 160 to 200, and 9 touches the strip.
    SHPaneScrollStep(primary_, 3, 2);
    Capture();
    std::set<uint32_t> rows;
    // Rows of both panes are gathered. The heading shows row 0, so the absence of 0 also proves
    // that it was not repainted.
    for (const auto& p : painted) rows.insert(p[2]);
    EXPECT_EQ(rows, (std::set<uint32_t>{2, 9, 10, 11})) << "two rows came in at the bottom, and the top line";
    EXPECT_EQ(heading_->firstRow, 0u) << "the heading does not follow rows";
    EXPECT_TRUE(Alike(Capture(), Fresh()));
}

TEST_F(TableView, ScrollRequestsOfTheViewData)
{
    // Column 300 lies beyond the bound of 255.
    SHScrollRequest to{kSHScrollTo, 300, 40, 0, 0};
    data_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&to));
    EXPECT_EQ(primary_->firstColumn, 0u) << "beyond the pane's column bounds: that axis stays";
    to.column = 12;
    data_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&to));
    EXPECT_EQ(primary_->firstColumn, 12u);
    EXPECT_EQ(primary_->firstRow, 40u);
    EXPECT_EQ(heading_->firstColumn, 12u);
    EXPECT_EQ(heading_->firstRow, 0u);
    // Row 70000 is past the end and is taken as the last row, 65535. Ten rows fit, so the first
    // one is 65535 - 9 = 65526.
    SHScrollRequest fit{kSHScrollFit, 12, 70000, 0, 0};
    data_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&fit));
    EXPECT_EQ(primary_->firstRow, 65526u) << "the last row of the sheet is the last fully visible";
    // For a step the second and third fields are direction and count, not column and row: 65526 -
    // 3 = 65523.
    SHScrollRequest step{kSHScrollStep, kSHDirUp, 3, 0, 0};
    data_->Send(kSHMsgScroll, reinterpret_cast<uintptr_t>(&step));
    EXPECT_EQ(primary_->firstRow, 65523u);
    data_->scrollPart.ScrollBy(0, -30);
    uint32_t d = uint32_t(ws_->rowList->DefaultSize(0));
    // The distance is rounded up to whole rows of the worksheet's default height, not the table's
    // fixed 20. With a height of 17, 30 units would make (30 + 16) / 17 = 2 rows.
    EXPECT_EQ(primary_->firstRow, 65523u - (30 + d - 1) / d) << "the view data's distance in default rows";
}

}  // namespace

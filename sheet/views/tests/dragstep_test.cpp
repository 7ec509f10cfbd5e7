// Stepping the cell of a drag: the cell under the pointer, one column or row further beyond the
// pane's edges and within the worksheet's own range, hidden columns jumped in one step, the edge
// zone of the view's option, and the drag moved into the neighbouring pane that shows the cell.
#include "sheet/model/shdimlist.h"
#include "sheet/views/shdragstep.h"
#include "sheet/views/shtableview.h"
#include "testsupport/views/pane_fixture.h"

#include <set>

namespace {

class Table final : public SHTableView {
public:
    using SHTableView::SHTableView;
    int32_t ColumnWidthIn(WGLHCTX, uint32_t column) override
    {
        return hidden.count(column) ? 0 : columnWidth;
    }
    int32_t RowHeightIn(WGLHCTX, uint32_t) override { return 20; }
    int32_t StdColumnIn(WGLHCTX) override { return columnWidth; }
    int32_t StdRowIn(WGLHCTX) override { return 20; }
    std::set<uint32_t> hidden;
    int32_t columnWidth = 50;
};

// A split view: the left pane shows columns 0 to 3, the right pane from column 4 on.
class DragStep : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        data_ = NewViewData(ws_);
        table_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            Table(kTKStyleVisible, frame_, 0, 0, 400, 200, data_, kTKAllocUnmanaged);
        TKViewDataRegisterView(data_, table_, 0);
        left_ = New(0, 200, 0);
        right_ = New(200, 200, 4);
        SHTableAddPane(table_, left_, kSHFollowY, false);
        SHTableAddPane(table_, right_, kSHFollowX | kSHFollowY, false);
        tracker_.view = table_;
    }
    void TearDown() override
    {
        TKWindowDestroy(table_, 0);
        delete data_;
        PaneTest::TearDown();
    }
    TestPane* New(int32_t x, int32_t w, uint32_t home)
    {
        return new (kTKAllocUnmanaged, kTKGeneralPool) TestPane(
            table_, kTKStyleVisible, table_, x, 0, w, 200, data_, home, 0, 255, 65535, kTKAllocUnmanaged);
    }
    void HideColumns(uint32_t first, uint32_t last)
    {
        ws_->columnList->BandApply(0, first, 0, last, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
        for (uint32_t c = first; c <= last; ++c) table_->hidden.insert(c);
    }
    // A fresh drag in a pane scrolled to a first column.
    std::pair<uint32_t, uint32_t> Step(TestPane* pane, uint32_t firstColumn, int32_t x, int32_t y)
    {
        SHPaneSetOrigin(pane, firstColumn, 0);
        tracker_.eventPane = pane;
        tracker_.currentPane = nullptr;
        SHDragStepCell(&tracker_, x, y);
        return {tracker_.column, tracker_.row};
    }
    using Cell = std::pair<uint32_t, uint32_t>;

    SHcViewData* data_ = nullptr;
    Table* table_ = nullptr;
    TestPane* left_ = nullptr;
    TestPane* right_ = nullptr;
    SHDragTracker tracker_{};
};

TEST_F(DragStep, ThePointerInsideAPaneReachesTheCellUnderIt)
{
    EXPECT_EQ(Step(left_, 0, 120, 45), (Cell{2, 2}));
    EXPECT_EQ(tracker_.hit, kSHHitInside);
    EXPECT_EQ(tracker_.currentPane, left_);
}

TEST_F(DragStep, BeyondTheLeftEdgeOneColumnFurtherButNotPastTheRangesFirstColumn)
{
    EXPECT_EQ(Step(left_, 2, -5, 10), (Cell{1, 0})) << "no edge zone is needed outside";
    EXPECT_EQ(tracker_.hit, 0u) << "the cell was stepped";
    EXPECT_EQ(Step(left_, 0, -5, 10), (Cell{0, 0}));
    SHCellRange own = ws_->ownRange;
    own.firstColumn = 2;
    ws_->SetOwnRange(&own, 0);
    EXPECT_EQ(Step(left_, 2, -5, 10), (Cell{2, 0})) << "the range's first column";
}

TEST_F(DragStep, HiddenColumnsNextToTheEdgeAreJumpedInOneStep)
{
    HideColumns(3, 4);
    EXPECT_EQ(Step(left_, 5, -5, 10), (Cell{2, 0}));
}

TEST_F(DragStep, AboveAndBelowStepRows)
{
    EXPECT_EQ(Step(left_, 0, 10, 205), (Cell{0, 10}));
    SHPaneSetOrigin(left_, 0, 5);
    tracker_.currentPane = nullptr;
    SHDragStepCell(&tracker_, 10, -3);
    EXPECT_EQ((Cell{tracker_.column, tracker_.row}), (Cell{0, 4}));
}

TEST_F(DragStep, AStepIntoAColumnOfTheNeighbouringPaneMovesTheDragThere)
{
    EXPECT_EQ(Step(left_, 0, 205, 10), (Cell{4, 0}));
    EXPECT_EQ(tracker_.currentPane, right_);
    // The next event still arrives in the left pane: its point is taken into the right pane.
    SHDragStepCell(&tracker_, 320, 10);
    EXPECT_EQ((Cell{tracker_.column, tracker_.row}), (Cell{6, 0}));
    EXPECT_EQ(tracker_.currentPane, right_);
}

TEST_F(DragStep, TheViewsEdgeZoneStepsFromInsideThePane)
{
    int32_t zone = 2 * SHMapStdUnit(ws_, left_->context);
    ASSERT_GT(zone, 1);
    ASSERT_LT(zone, 50);
    // Column 4 begins 10 units before the left pane's right edge: it is the last visible column.
    SHTableResizePane(table_, left_, 210, 200, false);
    int32_t inZone = 198;  // in column 3
    ASSERT_GT(inZone + zone, 210) << "within the zone";
    EXPECT_EQ(Step(left_, 0, inZone, 10), (Cell{3, 0})) << "no edge zone without the option";
    table_->options = kSHViewEdgeZone;
    EXPECT_EQ(Step(left_, 0, inZone, 10), (Cell{4, 0}));
    EXPECT_EQ(tracker_.currentPane, left_) << "the pane shows the column itself";
    EXPECT_EQ(Step(left_, 0, 205, 10), (Cell{4, 0})) << "the last visible column is the zone's limit";
    EXPECT_EQ(Step(left_, 0, 210 - zone - 1, 10), (Cell{3, 0})) << "outside the zone";
}

}  // namespace

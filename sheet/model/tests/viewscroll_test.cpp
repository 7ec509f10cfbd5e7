// A worksheet view's scroll bars following its current pane: the least ranges of an empty
// sheet, a range widened to the cell pointer, a range that does not shrink under a thumb at
// its end while the user has scrolled, positions alone for an embedded sheet, no bar touched
// when nothing changed; and the hit test of cells that carry a marker.
#include "core/cellmgr/cmattach.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwornament.h"
#include "framework/windows/tkwshow.h"
#include "framework/windows/tkwstartup.h"
#include "framework/windows/tkwsys.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shviewscroll.h"
#include "sheet/model/tests/range_fixture.h"

namespace {

// A pane whose content extent a test sets at will and whose cells are 10 by 10 units, so ranges
// and hits can be worked out by hand.
class TestPane final : public SHViewPane {
public:
    void ContentExtent(uint32_t* column, uint32_t* row) override
    {
        *column = extentColumn;
        *row = extentRow;
    }
    // Whole division drops the rest: the point (45, 35) falls in column 4, row 3.
    void PointToCell(int32_t x, int32_t y, uint32_t* column, uint32_t* row) override
    {
        *column = uint32_t(x / 10);
        *row = uint32_t(y / 10);
    }
    // Zero stands for no content, which leaves a range to its least value or to the cell pointer.
    uint32_t extentColumn = 0, extentRow = 0;
};

class ViewScroll : public RangeTest {
protected:
    void SetUp() override
    {
        RangeTest::SetUp();
        ASSERT_EQ(TKWindowsStartup(), 0u);
        host_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcSysWindow(
            kTKStyleVisible, nullptr, nullptr, nullptr, 0, 100, 100, 300, 200, kTKAllocUnmanaged);
        host_->nativeStyle |= WS_POPUP;
        host_->CreateContext();
        area_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcOrnamentArea(kTKStyleVisible, host_, host_, kTKAllocUnmanaged);
        across_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcScrollBar(kTKStyleVisible, 0, area_, area_, 0, 0, 100, 16, kTKAllocUnmanaged);
        down_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            TKcScrollBar(kTKStyleVisible, kTKScrollVertical, area_, area_, 0, 0, 16, 100, kTKAllocUnmanaged);
        // The view is handed the area, not the bars. The first sync has to find them there, as the
        // first test checks through horizontal.bar and vertical.bar.
        TKOrnamentAddPart(area_, 2, across_, 1, 16);
        TKOrnamentAddPart(area_, 1, down_, 1, 16);
        view_.dockingFrame = area_;
        view_.worksheet = sheets_[0];
        view_.currentPane = &pane_;
        // Pane and view refer to each other, so both links must be set before a sync.
        pane_.view = &view_;
    }
    void TearDown() override
    {
        // The area and the bars were made under the host and get no destroy call of their own; the
        // window goes before the windowing layer is shut down.
        TKWindowDestroy(host_, 0);
        TKWindowsShutdown();
        RangeTest::TearDown();
    }
    // Compares both bars with the expected range ends and positions. The limits start at 9, so a
    // range call that wrote nothing does not pass for a low end of 0.
    void ExpectBars(uint32_t columns, uint32_t column, uint32_t rows, uint32_t row, const char* what)
    {
        uint32_t low = 9, high = 9;
        TKScrollBarGetRange(across_, &low, &high);
        EXPECT_EQ(high, columns) << what;
        EXPECT_EQ(low, pane_.lowColumn) << what;
        EXPECT_EQ(TKScrollBarGetPos(across_), column) << what;
        TKScrollBarGetRange(down_, &low, &high);
        EXPECT_EQ(high, rows) << what;
        EXPECT_EQ(TKScrollBarGetPos(down_), row) << what;
    }

    TKcSysWindow* host_ = nullptr;
    TKcOrnamentArea* area_ = nullptr;
    TKcScrollBar* across_ = nullptr;
    TKcScrollBar* down_ = nullptr;
    TestPane pane_;
    SHWorksheetViewFields view_;
};

TEST_F(ViewScroll, TheBarsFollowTheCurrentPane)
{
    SHViewSyncScrollBars(&view_, 0, 0, 1);
    ExpectBars(10, 0, 20, 0, "an empty sheet");
    EXPECT_EQ(view_.horizontal.bar, across_);
    EXPECT_EQ(view_.vertical.bar, down_);

    pane_.cursorColumn = 30;
    pane_.cursorRow = 50;
    // The least ranges are 10 and 20, the cell pointer is at 30 and 50, and the larger of each
    // pair wins. The positions 4 and 6 come straight from the arguments.
    SHViewSyncScrollBars(&view_, 4, 6, 0);
    ExpectBars(30, 4, 50, 6, "widened to the cell pointer");

    pane_.extentColumn = 40;
    SHViewSyncScrollBars(&view_, 4, 6, 0);
    ExpectBars(40, 4, 50, 6, "widened to the content");

    // Unchanged values reach no bar: a bar moved behind the cache's back stays where it is.
    TKScrollBarSetPos(across_, 2);
    // The arguments equal those of the last sync, so the comparison is with the view's remembered
    // values and not with the bar, which stays at 2.
    SHViewSyncScrollBars(&view_, 4, 6, 0);
    EXPECT_EQ(TKScrollBarGetPos(across_), 2u);
}

TEST_F(ViewScroll, AfterTheUserScrolledRangesOnlyShrinkAndAThumbAtTheEndStays)
{
    pane_.cursorColumn = 30;
    pane_.cursorRow = 50;
    SHViewSyncScrollBars(&view_, 30, 10, 0);
    ExpectBars(30, 30, 50, 10, "before scrolling");
    sheets_[0]->scrolled = 1;
    pane_.cursorColumn = 0;
    pane_.cursorRow = 0;
    // Columns would now shrink to 10, but that thumb stands at 30 of 30, so its range and place
    // stay. The row thumb stood at 10 of 50, so its range shrinks to 20 and it moves to 8.
    SHViewSyncScrollBars(&view_, 5, 8, 0);
    ExpectBars(30, 30, 20, 8, "the horizontal thumb at its end keeps range and place");
    SHViewSyncScrollBars(&view_, 5, 40, 0);
    ExpectBars(30, 30, 20, 20, "no range grows while scrolled; the thumb is clamped");
}

TEST_F(ViewScroll, AnEmbeddedSheetMovesOnlyTheThumbs)
{
    SHViewSyncScrollBars(&view_, 0, 0, 0);
    sheets_[0]->embeddedMode = 1;
    pane_.cursorColumn = 80;
    // A cell pointer at column 80 would otherwise widen the range to 80; embedded, the range stays
    // at 10 and the thumbs go to 7 and 9.
    SHViewSyncScrollBars(&view_, 7, 9, 0);
    ExpectBars(10, 7, 20, 9, "embedded");
}

TEST_F(ViewScroll, OnlyCellsWithAMarkerAnswerTheHitTest)
{
    const uint16_t marker = 5, none = 256;
    ASSERT_EQ(CMCellAddAttachment(CMAddrMake(2, 3, 0), uint16_t(doc_->fileId), 2, &marker, 2), 0u);
    ASSERT_EQ(CMCellAddAttachment(CMAddrMake(4, 3, 0), uint16_t(doc_->fileId), 2, &none, 2), 0u);
    uint32_t column = 99, row = 99;
    EXPECT_EQ(SHPaneMarkedCellAt(&pane_, 45, 35, &column, &row), 0u) << "256 is no marker";
    EXPECT_EQ(SHPaneMarkedCellAt(&pane_, 15, 35, &column, &row), 0u) << "no attachment";
    // A miss leaves the output variables alone, hence still the 99 set above.
    EXPECT_EQ(column, 99u);
    EXPECT_EQ(SHPaneMarkedCellAt(&pane_, 25, 35, &column, &row), 1u);
    EXPECT_EQ(column, 2u);
    EXPECT_EQ(row, 3u);
}

}  // namespace

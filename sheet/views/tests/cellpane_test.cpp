// The cell pane: made by the table view's factories over its view data's worksheet, what it
// takes from the sheet's display flags and the view's display options, the worksheet range's
// changes repainting the changed cells, its origin offset, and detaching.
#include "sheet/views/shcellpane.h"
#include "testsupport/views/pane_fixture.h"

#include "cellengine/cerangewatch.h"
#include "framework/windows/tkwfocus.h"
#include "sheet/range/sheetrange.h"

namespace {

// Column widths and row heights are fixed at 50 and 20, so the rectangles expected below can be
// worked out by hand: a 400 by 220 pane shows 8 columns and 11 rows, and row 2 starts at 2 * 20 =
// 40.
class Table final : public SHTableView {
public:
    using SHTableView::SHTableView;
    int32_t ColumnWidthIn(WGLHCTX, uint32_t) override { return 50; }
    int32_t RowHeightIn(WGLHCTX, uint32_t) override { return 20; }
    int32_t StdColumnIn(WGLHCTX) override { return 50; }
    int32_t StdRowIn(WGLHCTX) override { return 20; }
    // The outer worksheet level's main pane.
    SHcCellPane* CreateMainCellPane(uint32_t style, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t hc,
                                    uint32_t hr, uint32_t fc, uint32_t fr, uint16_t zone) override
    {
        // The flag is read at each call, so one table can make a plain pane first and an alternate
        // one after it.
        if (!alt) return SHTableView::CreateMainCellPane(style, x, y, w, h, hc, hr, fc, fr, zone);
        return SHNewCellPane<SHcCellPaneAlt>(this, style, x, y, w, h, hc, hr, fc, fr, zone);
    }
    bool alt = false;
};

class CellPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        // The base set-up has to run first, because the table is built on its frame_ and view_.
        table_ = new (kTKAllocUnmanaged, kTKGeneralPool)
            Table(kTKStyleVisible, frame_, 0, 0, 400, 220, view_, kTKAllocUnmanaged);
        TKViewDataRegisterView(view_, table_, 0);
    }
    void TearDown() override
    {
        // The table goes while the frame and the view data it was built on are still there; the
        // base takes those down next.
        TKWindowDestroy(table_, 0);  // and its panes
        PaneTest::TearDown();
    }
    SHcCellPane* NewMain(uint32_t column = 0, uint32_t row = 0)
    {
        SHcCellPane* pane =
            table_->CreateMainCellPane(kTKStyleVisible, 0, 0, 400, 220, 0, 0, column, row, kTKAllocUnmanaged);
        // From here the pane belongs to the table and goes with it in TearDown, so a test does not
        // delete it.
        SHTableAddPane(table_, pane, kSHFollowX | kSHFollowY, false);
        return pane;
    }
    // This gives the record itself and not a copy: a test changes the sheet's flags by writing
    // through the pointer, and has to do so before it makes the pane.
    SHSheetInfoRecord* Info() { return SHGetSheetInfo(ws_->sheetInfo, ws_->CurrentSheet()); }
    Table* table_ = nullptr;
};

TEST_F(CellPaneTest, TheFactoriesMakeCellPanesOverTheWorksheet)
{
    SHcCellPane* title =
        table_->CreateTitleCellPane(kTKStyleVisible, 0, 0, 400, 20, 0, 0, 0, 0, kTKAllocUnmanaged);
    SHTableAddPane(table_, title, kSHFollowX, false);
    SHcCellPane* pane = NewMain();
    // Set between the two NewMain calls, so the first pane is of the plain class and the second of
    // the alternate one. The two casts below tell them apart.
    table_->alt = true;
    SHcCellPane* alt = NewMain();
    EXPECT_EQ(dynamic_cast<SHcCellPaneAlt*>(pane), nullptr);
    EXPECT_NE(dynamic_cast<SHcCellPaneAlt*>(alt), nullptr);
    for (SHcCellPane* p : {title, pane, alt}) {
        EXPECT_EQ(p->Worksheet(), ws_);
        EXPECT_EQ(p->owner, table_);
        EXPECT_EQ(p->cadb, cadb_);
        EXPECT_EQ(p->edgeLayer, cadb_->borderLayer);
        EXPECT_EQ(p->cadbStyleRuns, cadb_->styleCollector);
        EXPECT_EQ(p->cadbEdgeRuns, cadb_->edgeCollector);
        ASSERT_NE(p->range, nullptr);
        EXPECT_EQ(p->range->Record(), ws_->doc);
        EXPECT_NE(p->rangeLink, nullptr);
        // No layout has been calculated yet: the spill range still spans all columns, and the row
        // layout starts stale so that the first layout builds it.
        EXPECT_EQ(p->spillStart, 0u);
        EXPECT_EQ(p->spillEnd, kSHLastColumn);
        EXPECT_EQ(p->columnLimit, view_->columnLimit);
        EXPECT_EQ(p->rowLimit, view_->rowLimit);
        EXPECT_NE(p->layout, 0u);
        EXPECT_EQ(p->rowLayout.stale, 1u);
        EXPECT_EQ(p->frameStyle, 0x1001);
        EXPECT_EQ(p->edgePen.colour, 255u);
        EXPECT_EQ(p->cursor, SHCursorTable()[0]);
        EXPECT_EQ(p->CastTo(kTKTraitListenIface), static_cast<TKcListenIface*>(&p->listener));
        int32_t unit = SHMapStdUnit(ws_, p->context);
        // Marker and margins are whole-number parts of the standard unit. With a unit of 80 the
        // marker is 20 and the margins are 10, 0, 1 and 10.
        EXPECT_EQ(p->markerSize, unit / 4);
        EXPECT_EQ(p->margins, (std::array<int32_t, 4>{unit / 8, 0, 1, unit / 8}));
    }
    EXPECT_NE(alt->dragStyle, 0x4000);  // derived from the plain style
    EXPECT_EQ(WSMElemQuery(SHGetGraphicsPort(ws_), alt->noteStyle, kWsmFillColor), 0x81);
}

// What the sheet's display flags and the view's display options give a new pane.
struct DisplayCase {
    const char* name;
    // The two words work in opposite senses. A bit cleared in the sheet's flags takes something
    // away, as 0x4 does the grid, while a bit set in the view's options hides it, as 0x2 does. The
    // grid shows only when both allow it.
    uint32_t flags, options;
    uint8_t gridMode;
    uint32_t markA, markB;
    uint8_t markers;
    uint32_t contents;
};
class CellPaneDisplay : public CellPaneTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(CellPaneDisplay, FollowsTheSheetAndTheView)
{
    const DisplayCase& c = GetParam();
    // Both words are written before the pane is made, since the test is about what a pane takes
    // from them when it is created.
    Info()->displayOptions = c.flags;
    view_->displayOptions = c.options;
    SHcCellPane* pane = NewMain();
    EXPECT_EQ(pane->gridMode, c.gridMode);
    EXPECT_EQ(pane->showMarkA, c.markA);
    EXPECT_EQ(pane->showMarkB, c.markB);
    EXPECT_EQ(pane->markerBits, c.markers);
    EXPECT_EQ(pane->contentsShown, c.contents);
    EXPECT_EQ(pane->ownOptions, c.options & kSHViewOwnOptions);
}

// The sheet bits that together turn on the grid, both marks and the markers. 0x400 also occurs
// among the view's options, where it has another effect: there it hides the contents, while the
// contents stay shown when the sheet's flags are all 0.
constexpr uint32_t kAll = 0x4 | 0x80 | 0x100 | 0x200 | 0x400;
INSTANTIATE_TEST_SUITE_P(
    Cases, CellPaneDisplay,
    ::testing::Values(DisplayCase{"all", kAll, 0, kSHGridBoth, 1, 1, 3, 1},
                      DisplayCase{"no_grid_flag", kAll & ~0x4u, 0, kSHGridNone, 1, 1, 3, 1},
                      DisplayCase{"view_hides_grid", kAll, 0x2, kSHGridNone, 1, 1, 3, 1},
                      DisplayCase{"view_hides_marks", kAll, 0x10, kSHGridBoth, 0, 0, 3, 1},
                      DisplayCase{"own_options", kAll, 0x1, kSHGridBoth, 1, 1, 0, 1},
                      DisplayCase{"no_contents", kAll, 0x400, kSHGridBoth, 1, 1, 3, 0},
                      DisplayCase{"nothing", 0, 0, kSHGridNone, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Records what the pane invalidates.
class ProbedPane final : public SHcCellPane {
public:
    using SHcCellPane::SHcCellPane;
    void InvalidateRect(const WGLRECT* rect, uint32_t flags) override
    {
        // A null rectangle is passed on but not recorded, so the list holds explicit rectangles
        // only.
        if (rect) invalidated.push_back({rect->x1, rect->y1, rect->x2, rect->y2});
        SHcCellPane::InvalidateRect(rect, flags);
    }
    std::vector<Rect> invalidated;
};

TEST_F(CellPaneTest, ARangeChangeRepaintsTheChangedCells)
{
    // Made with the template directly, because the table's own factory knows only the plain and
    // the alternate class. The template gives a base pointer, hence the cast back to reach the
    // recorded list.
    auto* pane = static_cast<ProbedPane*>(
        SHNewCellPane<ProbedPane>(table_, kTKStyleVisible, 0, 0, 400, 220, 0, 0, 0, 0, kTKAllocUnmanaged));
    SHTableAddPane(table_, pane, kSHFollowX | kSHFollowY, false);
    // The layout tells the pane which cells are visible. Then the stale mark and the list are
    // cleared, so that whatever turns up below comes from the signal alone.
    SHPaneCalcLayout(pane);
    pane->rowLayout.stale = 0;
    pane->invalidated.clear();
    // First cell and last cell, each as column, row and a zero: columns 1 to 2 and rows 2 to 3.
    const uint16_t block[6] = {1, 2, 0, 2, 3, 0};
    RGRangeSignal(pane->range, reinterpret_cast<uintptr_t>(block));
    EXPECT_EQ(pane->rowLayout.stale, 1u);
    // The list must not be empty before back() is called on it. Row 2 starts at 40 and row 3 ends
    // at 80, which with one unit to spare gives 39 and 81; the width of 400 becomes -1 to 401 in
    // the same way.
    ASSERT_FALSE(pane->invalidated.empty());
    // Rows 2 and 3, one unit to spare, across every column a text spilling over the changed
    // ones may come from or reach (on empty rows all of them).
    EXPECT_EQ(pane->invalidated.back(), (Rect{-1, 39, 401, 81}));

    // A block outside the visible cells repaints nothing.
    pane->invalidated.clear();
    // Far beyond the 8 columns and 11 rows that fit in the pane.
    const uint16_t far[6] = {100, 5000, 0, 101, 5001, 0};
    RGRangeSignal(pane->range, reinterpret_cast<uintptr_t>(far));
    EXPECT_TRUE(pane->invalidated.empty());

    // Without its subscription the pane hears no more changes.
    SHCellPaneResubscribe(pane, -1);
    EXPECT_EQ(pane->rangeLink, nullptr);
    // The first signal left the mark at 1, so it is cleared by hand; only then does a 0 after the
    // next signal show that nothing was heard.
    pane->rowLayout.stale = 0;
    RGRangeSignal(pane->range, reinterpret_cast<uintptr_t>(block));
    EXPECT_EQ(pane->rowLayout.stale, 0u);
    SHCellPaneResubscribe(pane, 0);
    EXPECT_NE(pane->rangeLink, nullptr);
    RGRangeSignal(pane->range, reinterpret_cast<uintptr_t>(block));
    EXPECT_EQ(pane->rowLayout.stale, 1u);
}

TEST_F(CellPaneTest, TheOriginOffsetIsTheFirstCellsPosition)
{
    SHcCellPane* pane = NewMain(3, 4);
    int32_t x = 0, y = 0;
    // The expected offset is that of column 3, row 4, the first cell the pane was made with.
    // Checking that x is above zero keeps the comparisons from passing on two zeros.
    SHCellOffset(ws_, &x, &y, 3, 4, 1, 0);
    EXPECT_GT(x, 0);
    EXPECT_EQ(pane->originX, x);
    EXPECT_EQ(pane->originY, y);
    EXPECT_EQ(pane->brushOrigin[0], WGLMapGRULogRel(pane->context, x, 5));
    EXPECT_EQ(pane->brushOrigin[1], WGLMapGRULogRel(pane->context, y, 9));
    // Scrolled by a distance, the offset moves by it; without recompute it stays.
    pane->SetOrigin(3, 5, 1, 0, uint32_t(-20));
    // The distance is -20 passed as unsigned: the first row goes from 4 to 5, one row height of
    // 20, and the offset grows by that height as mapped by the pane's context.
    EXPECT_EQ(pane->originY, y + WGLMapGRULogRel(pane->context, 20, 10));
    pane->SetOrigin(0, 0, 0, 0, 0);
    EXPECT_EQ(pane->originX, x);
}

TEST_F(CellPaneTest, AnUndoableDeleteLetsTheRangeGoAndUndoBringsItBack)
{
    SHcCellPane* pane = NewMain();
    // The pane leaves the table before it is deleted, and is added again at the end so that
    // TearDown destroys it along with the table.
    SHTableRemovePane(table_, pane, false);
    SHcRange* range = pane->range;
    int32_t uses = range->useCount;
    TKUndoStep* step = Command([&] { pane->UndoableDelete(); });
    EXPECT_EQ(pane->range, nullptr);
    EXPECT_EQ(pane->rangeLink, nullptr);
    TKUndoPerform(step);
    EXPECT_EQ(pane->range, range);
    // The undo takes back exactly the references the delete gave up. One too few or too many would
    // show here as a different count.
    EXPECT_EQ(range->useCount, uses);
    // A link alone does not show that the pane hears changes again, so a signal is sent below and
    // the stale mark read.
    ASSERT_NE(pane->rangeLink, nullptr);
    SHPaneCalcLayout(pane);
    pane->rowLayout.stale = 0;
    const uint16_t block[6] = {0, 0, 0, 0, 0, 0};
    RGRangeSignal(pane->range, reinterpret_cast<uintptr_t>(block));
    EXPECT_EQ(pane->rowLayout.stale, 1u);
    SHTableAddPane(table_, pane, kSHFollowX | kSHFollowY, false);
}

TEST_F(CellPaneTest, APrinterChangeRemeasuresAndRepaintsThePane)
{
    auto* pane = static_cast<ProbedPane*>(
        SHNewCellPane<ProbedPane>(table_, kTKStyleVisible, 0, 0, 400, 220, 0, 0, 0, 0, kTKAllocUnmanaged));
    SHTableAddPane(table_, pane, kSHFollowX | kSHFollowY, false);
    // The device the context has before the notice, kept for the comparison afterwards.
    WGLHDCDATA own = WGLGetDCData(pane->context);
    pane->rowLayout.stale = 0;
    pane->invalidated.clear();
    // Without a printer the context measures on its own device again.
    EXPECT_EQ(pane->listener.OnNotice(nullptr, kSHNoticePrinterChanged, 0), 0u);
    EXPECT_EQ(WGLGetDCData(pane->context), own);
    EXPECT_EQ(pane->rowLayout.stale, 1u);
    // Exactly one rectangle, and it covers the whole client area, since new measurements can move
    // everything in the pane.
    ASSERT_EQ(pane->invalidated.size(), 1u);
    EXPECT_EQ(pane->invalidated[0], (Rect{0, 0, pane->client.x2, pane->client.y2}));
}

TEST_F(CellPaneTest, TheFocusGoesOnToTheOwningView)
{
    SHcCellPane* pane = NewMain();
    W32PaintPending();
    TKSetFocus(pane, 0);
    EXPECT_EQ(TKGetFocus(), table_);
    // The focus is let go before TearDown destroys the table that holds it.
    TKSetFocus(nullptr, 0);
}

// Lines changing size: the picture after them moves, unless it shows dashed edges, which are
// painted anew from the changed lines to the pane's edge.
class CellPaneLines : public CellPaneTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(CellPaneLines, MoveThePictureUnlessEdgesAreDashed)
{
    uint32_t line = GetParam();
    auto* pane = static_cast<ProbedPane*>(
        SHNewCellPane<ProbedPane>(table_, kTKStyleVisible, 0, 0, 400, 220, 0, 0, 0, 0, kTKAllocUnmanaged));
    SHTableAddPane(table_, pane, kSHFollowX | kSHFollowY, false);
    // Style 0 means no border at all. Otherwise cell F4 gets a top edge, which lies to the right
    // of the column that changes and so in the part of the picture that would move.
    if (line) {
        const SHBorderUpdate top{0x0000CF00, kSHBorderTopLineKind, line | 0xC0, 0};
        cadb_->borderLayer->SetByKind(SHBlock(0, 5, 3, 0, 5, 3), top, false, false);
    }
    // The pane is painted once so that there is a picture to move, and the rectangles recorded
    // during the set-up are dropped.
    Capture();
    pane->invalidated.clear();
    // Column 2 grows from 50 to 60. It starts at 2 * 50 = 100, so a repaint of everything after it
    // has its left side at 100 or less and reaches 400 and 220.
    SHTableColumnsChanged(table_, 2, 1, 50, 60, 0);
    bool repainted = false;
    // From the changed column to the edge (the changed columns' own frame reaches further left,
    // over the texts that may spill into them).
    for (const Rect& r : pane->invalidated)
        repainted |= r.x1 >= 0 && r.x1 <= 100 && r.x2 >= 400 && r.y2 >= 220;
    EXPECT_EQ(repainted, line > 3) << "line style " << line;
}

// Values on both sides of the limit: 0, 1 and 3 let the picture move, 4 and 8 have it painted
// anew.
INSTANTIATE_TEST_SUITE_P(Lines, CellPaneLines, ::testing::Values(0u, 1u, 3u, 4u, 8u));

}  // namespace

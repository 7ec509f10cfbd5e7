// The worksheet view's answers to the messages of its worksheet, view data and workbook: size
// changes repaint as a fresh paint would, view options and markers follow the sheet unless
// the view keeps its own, the cell pointer follows only its own sheet, ignored messages leave
// everything alone, and the workbook's hide and synchronised scrolling.
#include "core/cellmgr/cmrecalc.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32region.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shsizing.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shviewmessages.h"
#include "testsupport/views/sheetview_fixture.h"

#include <functional>

namespace {

// Opens a worksheet view in a real window and sends it messages through its view data. A test
// mostly compares what is repainted after a message with a complete repaint, so it matters which
// helper invalidates the window and which does not.
class ViewMessages : public SheetView {
protected:
    void SetUp() override
    {
        SheetView::SetUp();
        // Grid lines make a moved row or column edge visible even where the cells are empty.
        SHGetSheetInfo(ws_->sheetInfo, ws_->CurrentSheet())->displayOptions |= kSHOptGridLines;
    }
    void EnterCells()
    {
        // First column, row and sheet, then last column, row and sheet. The range starts at the
        // sheet's origin, so the positions given below are the cells' own.
        const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
        SHcRange* range = SHRangeOver(ws_->doc, whole, 0);
        const uint16_t a1[3] = {0, 0, 0}, b2[3] = {1, 1, 0}, c3[3] = {2, 2, 0};
        ASSERT_EQ(SHEnterCellData(range, "a long label", a1, 0), 0u);
        ASSERT_EQ(SHEnterCellData(range, "42", b2, 0), 0u);
        ASSERT_EQ(SHEnterCellData(range, "right", c3, 0), 0u);
        delete range;
    }
    // Invalidates the whole window before capturing, so the picture owes nothing to earlier
    // partial repaints. Capture alone paints only what is already pending. Afterwards nothing is
    // left to paint, which several tests rely on.
    ViewsPicture Fresh()
    {
        frame_->InvalidateRect(nullptr, 0);
        return Capture();
    }
    // Asks Windows whether the window has an update region; FALSE leaves the background alone, and
    // asking does not validate anything.
    bool PaintPending()
    {
        RECT r{};
        return GetUpdateRect(frame_->nativeWindow, &r, FALSE);
    }
    uint32_t SheetFlags() { return SHGetSheetInfo(ws_->sheetInfo, ws_->CurrentSheet())->displayOptions; }
    // Writes the flags straight into the sheet's record, so no view hears of it until a test sends
    // the message itself.
    void SetSheetFlags(uint32_t flags)
    {
        SHGetSheetInfo(ws_->sheetInfo, ws_->CurrentSheet())->displayOptions = flags;
    }
    SHcCellPane* Main() { return static_cast<SHcCellPane*>(sheetView_->FindPane(kSHPaneMain)); }
    void Send(uint32_t message, const void* record)
    {
        view_->Send(message, reinterpret_cast<uintptr_t>(record));
    }
};

struct SizeCase {
    const char* id;
    std::function<void(SHcMVDS*)> change;
};

// The cases build on one another: a column or row is hidden before the case that shows it again,
// so their order matters.
TEST_F(ViewMessages, SizeChangesInTheModelRepaintTheViewAsAFreshPaintWould)
{
    const SizeCase cases[] = {
        {"wider column", [](SHcMVDS* ws) { SHSetColumnWidth(ws, 0, 0, 20); }},
        {"narrower column", [](SHcMVDS* ws) { SHSetColumnWidth(ws, 1, 1, 3); }},
        {"hidden column", [](SHcMVDS* ws) { SHHideColumns(ws, 1, 1); }},
        {"shown column", [](SHcMVDS* ws) { SHUnhideColumns(ws, 1, 1); }},
        {"taller row", [](SHcMVDS* ws) { SHSetRowHeight(ws, 1, 1, 40); }},
        {"hidden row", [](SHcMVDS* ws) { SHHideRows(ws, 0, 0); }},
        {"shown row", [](SHcMVDS* ws) { SHUnhideRows(ws, 0, 0); }},
    };
    EnterCells();
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    for (const SizeCase& c : cases) {
        const ViewsPicture before = Fresh();
        c.change(ws_);
        // No invalidation here: only the area that the change itself marked is painted. If the
        // view marks too little, old pixels remain and the comparison with a full paint below
        // fails.
        const ViewsPicture after = Capture();
        EXPECT_FALSE(after.pixels == before.pixels) << c.id;
        EXPECT_TRUE(after.pixels == Fresh().pixels) << c.id;
    }
}

// Entering 7 in Z500 gives B2 the value 7 and C12 the value 14, so two rows far apart change while
// the entered cell is out of sight.
TEST_F(ViewMessages, TwoChangedCellsFarApartRepaintTheirOwnRowsAndNotTheRowsBetween)
{
    // B2 and C12 read Z500, which the view does not show.
    const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
    SHcRange* range = SHRangeOver(ws_->doc, whole, 0);
    const uint16_t b2[3] = {1, 1, 0}, c12[3] = {2, 11, 0}, z500[3] = {25, 499, 0};
    ASSERT_EQ(SHEnterCellData(range, "+Z500", b2, 0), 0u);
    ASSERT_EQ(SHEnterCellData(range, "+Z500*2", c12, 0), 0u);
    ASSERT_NE(Open(), nullptr);
    SHcCellPane* main = Main();
    SHPaneCalcLayout(main);
    // Row index 11 and the rows before it must be on show, or the rectangles below would not
    // describe visible cells.
    ASSERT_GT(main->lastRow, 12u);
    const ViewsPicture before = Fresh();
    ASSERT_EQ(SHEnterCellData(range, "7", z500, 0), 0u);
    delete range;
    // The two formulas get their new values here, and with them the window gets its update region.
    ASSERT_EQ(CMRecalcNow(0), 0u);
    // The frame's update region: a band at each changed row, each about a row high.
    WGLRECT b2Rect{}, c12Rect{}, between{};
    ASSERT_TRUE(SHPaneRangeRect(main, &b2Rect, 1, 1, 1, 1));
    ASSERT_TRUE(SHPaneRangeRect(main, &c12Rect, 2, 11, 2, 11));
    // Row indexes 3 to 9 lie strictly between the changed rows 1 and 11, with a row to spare on
    // both sides.
    ASSERT_TRUE(SHPaneRangeRect(main, &between, 0, 3, 10, 9));
    // The update region is in window points, so the rectangles have to be mapped before they can
    // be compared with it.
    WGLMapRectToPts(main->context, &b2Rect);
    WGLMapRectToPts(main->context, &c12Rect);
    WGLMapRectToPts(main->context, &between);
    HRGN update = CreateRectRgn(0, 0, 0, 0), part = CreateRectRgn(0, 0, 0, 0);
    // Must be read before Capture below, as painting empties the update region. The call fills an
    // existing region, which is why update is created empty first.
    ASSERT_NE(GetUpdateRgn(frame_->nativeWindow, update, FALSE), ERROR);
    const int32_t rowHeight = b2Rect.y2 - b2Rect.y1;
    const WGLRECT cells[2] = {b2Rect, c12Rect};
    for (const WGLRECT& cell : cells) {
        RECT middle{cell.x1 + 1, (cell.y1 + cell.y2) / 2, cell.x1 + 2, (cell.y1 + cell.y2) / 2 + 1};
        EXPECT_TRUE(RectInRegion(update, &middle)) << "changed row at " << cell.y1;
        // Half a row more on both sides. With rows 20 high and a cell from 20 to 40 the band runs
        // from 10 to 50; a repaint that took in the neighbouring rows would give a box of 40,
        // above the permitted 24.
        HRGN around = CreateRectRgn(0, cell.y1 - rowHeight / 2, 10000, cell.y2 + rowHeight / 2);
        CombineRgn(part, update, around, RGN_AND);
        DeleteObject(around);
        RECT box{};
        GetRgnBox(part, &box);
        EXPECT_LE(box.bottom - box.top, rowHeight + 4) << "changed row at " << cell.y1;
    }
    RECT rows{between.x1, between.y1, between.x2, between.y2};
    EXPECT_FALSE(RectInRegion(update, &rows)) << "the rows between are not repainted";
    DeleteObject(part);
    DeleteObject(update);
    // What is painted then is what a fresh paint gives.
    const ViewsPicture after = Capture();
    EXPECT_FALSE(after.pixels == before.pixels);
    EXPECT_TRUE(after.pixels == Fresh().pixels);
}

// The width is measured before the change and must be what the view has kept afterwards, since the
// model by then only knows the new one.
TEST_F(ViewMessages, TheOldTotalIsKeptBeforeTheChangeAndTheTableViewHearsItAfter)
{
    ASSERT_NE(Open(), nullptr);
    WGLHCTX ctx = sheetView_->context;
    const int32_t old = SHColumnsWidth(ws_, ctx, 2, 3);
    SHSetColumnWidth(ws_, 2, 3, 15);
    EXPECT_EQ(sheetView_->columnPosition, old);
    SHPaneCalcLayout(Main());
    // An entry of columnEdges is the far edge of its column, so the difference between entries 3
    // and 1 is the width of columns 2 and 3 together.
    EXPECT_EQ(Main()->columnEdges[3] - Main()->columnEdges[1], SHColumnsWidth(ws_, ctx, 2, 3));
}

TEST_F(ViewMessages, ViewOptionsFollowTheSheetUnlessTheViewKeepsItsOwn)
{
    struct Case {
        const char* id;
        uint32_t viewOptions;
        uint8_t grid;
    };
    const Case cases[] = {{"follows the sheet", 0, kSHGridNone},
                          {"own options", kSHViewOwnOptions, kSHGridBoth}};
    for (const Case& c : cases) {
        // The case before has cleared the sheet's flag, so it is set again before the view opens
        // and reads it.
        SetSheetFlags(SheetFlags() | kSHOptGridLines);
        ASSERT_NE(Open(c.viewOptions), nullptr) << c.id;
        ASSERT_EQ(Main()->gridMode, kSHGridBoth) << c.id;
        SHSetDisplayOptions(ws_, SheetFlags() & ~kSHOptGridLines, false);
        EXPECT_EQ(Main()->gridMode, c.grid) << c.id;
        // The view is destroyed and its link taken out of the sheet's list, so that the next case
        // opens on a sheet without views.
        TKWindowDestroy(sheetView_, 0);
        sheetView_ = nullptr;
        ws_->views.Remove(&view_->viewLink, 1, 0);
    }
}

TEST_F(ViewMessages, DisplayOptionsCopyTheSheetsMarksAndMarkersIntoTheCellPanes)
{
    ASSERT_NE(Open(), nullptr);
    SHcCellPane* main = Main();
    ASSERT_EQ(main->markerBits, 0);
    ASSERT_EQ(main->showMarkA, 0u);
    // The note markers are switched on in the sheet too, but the first message does not name them,
    // so they must not reach the pane yet.
    SetSheetFlags(SheetFlags() | kSHSheetShowMarkA | kSHSheetFormulaMarkers | kSHSheetNoteMarkers);
    const SHOptionsMessage some{{}, kSHSheetShowMarkA | kSHSheetFormulaMarkers};
    Send(kSHMsgOptionsChanged, &some);
    EXPECT_EQ(main->showMarkA, 1u);
    EXPECT_EQ(main->markerBits, kSHMarkFormulas) << "only the changed bits are copied";
    SetSheetFlags(SheetFlags() & ~kSHSheetFormulaMarkers);
    const SHOptionsMessage all{{}, 0xFFFFFFFF};
    Send(kSHMsgAllOptions, &all);
    EXPECT_EQ(main->markerBits, kSHMarkNotes);
}

// Sheet 1 is not the sheet shown: the pointer is hidden and its old cell stays. A message for
// sheet 0 moves it, scrolls the pane until column 30 and row 40 are in view, and shows it again.
TEST_F(ViewMessages, TheCellPointerFollowsOnlyItsOwnSheet)
{
    ASSERT_NE(Open(), nullptr);
    SHcCellPane* main = Main();
    ASSERT_EQ(main->pointerShown, 1u);
    SHCellPointerMessage other{kSHCellPointerMoved, 3, 4, 1, 1, 1};
    Send(kSHMsgCellPointer, &other);
    EXPECT_EQ(main->pointerShown, 0u) << "hidden";
    EXPECT_EQ(main->pointerColumn, 0u) << "not moved";
    EXPECT_EQ(main->pointerRow, 0u);
    EXPECT_EQ(sheetView_->pointerOnSheet, 0u);
    SHCellPointerMessage here{kSHCellPointerMoved, 30, 40, 0, 1, 1};
    Send(kSHMsgCellPointer, &here);
    EXPECT_EQ(main->pointerShown, 1u);
    EXPECT_EQ(main->pointerColumn, 30u);
    EXPECT_EQ(main->pointerRow, 40u);
    EXPECT_LE(main->firstColumn, 30u) << "scrolled into view";
    EXPECT_GE(main->lastColumn, 30u);
    EXPECT_LE(main->firstRow, 40u);
    EXPECT_GE(main->lastRow, 40u);
    EXPECT_EQ(sheetView_->pointerOnSheet, 1u);
    // The display switch and the redraw kind with display word 0 hide it; word 1 shows it.
    const SHWordMessage off{0}, on{1};
    Send(kSHMsgPointerDisplay, &off);
    EXPECT_EQ(main->pointerShown, 0u);
    Send(kSHMsgPointerDisplay, &on);
    EXPECT_EQ(main->pointerShown, 1u);
    SHCellPointerMessage hide{kSHCellPointerRedraw, 0, 0, 0, 0, 0};
    Send(kSHMsgCellPointer, &hide);
    EXPECT_EQ(main->pointerShown, 0u);
}

TEST_F(ViewMessages, TheIgnoredMessagesChangeNothing)
{
    EnterCells();
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    const ViewsPicture before = Fresh();
    // Nothing may be pending at the start, or the check in the loop could not tell which message
    // caused a repaint.
    ASSERT_FALSE(PaintPending());
    const SHSheetSpanMessage record{0, 0, 255, 65535, 1, 0, 2};
    for (uint32_t message = kSHMsgIgnoredFirst; message <= kSHMsgIgnoredLast; ++message) {
        // Even an ignored message is answered with the table view's address. The cast to
        // SHTableView comes first because the address of a base within an object can differ from
        // that of the object.
        EXPECT_EQ(view_->Send(message, reinterpret_cast<uintptr_t>(&record)),
                  reinterpret_cast<uintptr_t>(static_cast<SHTableView*>(sheetView_)));
        EXPECT_FALSE(PaintPending()) << std::hex << message;
    }
    EXPECT_TRUE(Capture().pixels == before.pixels);
}

TEST_F(ViewMessages, SheetSpansActOnlyWhenTheyHoldTheCurrentSheet)
{
    EnterCells();
    ASSERT_NE(Open(), nullptr);
    Fresh();
    // The last two numbers are the sheets, here 2 and 1, so sheet 0 is outside in whichever order
    // they are read. The next record has 1 and 0 and does include it.
    const SHSheetSpanMessage elsewhere{0, 0, 3, 3, 0, 2, 1};
    Send(kSHMsgSheetsChanged, &elsewhere);
    EXPECT_FALSE(PaintPending());
    const SHSheetSpanMessage reversed{0, 0, 3, 3, 0, 1, 0};
    // Set by hand, so that the message visibly clears it.
    sheetView_->pointerOnSheet = 1;
    Send(kSHMsgSheetsChanged, &reversed);
    EXPECT_TRUE(PaintPending()) << "a span given last sheet first holds the current sheet";
    EXPECT_EQ(sheetView_->pointerOnSheet, 0u);
}

TEST_F(ViewMessages, SavePositionWritesTheActivePanesFirstCellIntoTheViewData)
{
    ASSERT_NE(Open(), nullptr);
    sheetView_->ScrollPanesTo(5, 12, false);
    view_->Send(kSHMsgSavePosition, 0);
    EXPECT_EQ(view_->firstColumn, 5u);
    EXPECT_EQ(view_->firstRow, 12u);
}

TEST_F(ViewMessages, TheWorkbookHidesAndShowsTheSheet)
{
    ASSERT_NE(Open(), nullptr);
    view_->Send(kBKMsgPageHidden, 0);
    EXPECT_EQ(ws_->hidden, 1u);
    view_->Send(kBKMsgPageShown, 0);
    EXPECT_EQ(ws_->hidden, 0u);
}

// Kind 1 takes over the column, 2 the row and 3 both; an axis that is not named stays at 0. A
// message naming this view as its sender is ignored, so a view does not answer its own scrolling.
TEST_F(ViewMessages, SynchronisedScrollingTakesTheSendersAxesButNotItsOwnMessage)
{
    struct Case {
        uint32_t kind;
        uint32_t column, row;
    };
    const Case cases[] = {{1, 7, 0}, {2, 0, 9}, {3, 7, 9}};
    ASSERT_NE(Open(), nullptr);
    SHcCellPane* main = Main();
    for (const Case& c : cases) {
        // Back to the origin for each case, so a position left by the case before cannot pass for
        // a result.
        sheetView_->ScrollPanesTo(0, 0, false);
        const SHSyncScrollMessage self{sheetView_, c.kind, 7, 9};
        Send(kBKMsgSyncPanes, &self);
        EXPECT_EQ(main->firstColumn, 0u) << c.kind;
        EXPECT_EQ(main->firstRow, 0u) << c.kind;
        const SHSyncScrollMessage other{nullptr, c.kind, 7, 9};
        Send(kBKMsgSyncPanes, &other);
        EXPECT_EQ(main->firstColumn, c.column) << c.kind;
        EXPECT_EQ(main->firstRow, c.row) << c.kind;
    }
}

}  // namespace

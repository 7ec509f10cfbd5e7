// The worksheet view: made by its view data with its first panes, its casts, activation and
// deactivation with the worksheet's active view, the events it hands to its keyboard machine
// or answers itself, the cached line sizes, and the cell engine's questions about the rows it
// shows and its repaints of a row.
#include "cellengine/cesheet.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkundo.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shgeometry.h"
#include "sheet/model/shsizing.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shheadingpane.h"
#include "sheet/views/shkeyboard.h"
#include "testsupport/views/sheetview_fixture.h"

#include <vector>

namespace {

TEST_F(SheetView, TheViewDataMakesAWorksheetViewWithItsMachineStartedAndItsMainPane)
{
    ASSERT_NE(Open(), nullptr);
    EXPECT_NE(dynamic_cast<SHWorksheetView*>(sheetView_), nullptr);
    // The view has several bases, so the pointer is converted to TKcWindow before it is compared
    // with what the cast by id returns.
    EXPECT_EQ(view_->parts[0]->CastTo(kTKcWindowId), static_cast<TKcWindow*>(sheetView_));
    EXPECT_EQ(sheetView_->viewType, kSHViewType);
    EXPECT_EQ(sheetView_->worksheet, ws_);
    EXPECT_EQ(sheetView_->modelFields.worksheet, ws_);
    EXPECT_EQ(sheetView_->modelFields.dockingFrame, frame_);
    EXPECT_TRUE(sheetView_->Visible());
    ASSERT_NE(sheetView_->keyboard, nullptr);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    EXPECT_EQ(sheetView_->rowStep, SHMapStdUnit(ws_, sheetView_->context));
    ASSERT_EQ(sheetView_->paneCount, 1u);
    SHcPane* main = sheetView_->FindPane(kSHPaneMain);
    EXPECT_NE(dynamic_cast<SHcCellPaneAlt*>(main), nullptr);
    EXPECT_EQ(sheetView_->primary, main);
    WGLRECT area;
    // Without headings nothing is set aside at the left or top, so the cell area starts at 0, 0.
    sheetView_->CellAreaOrigin(&area);
    EXPECT_EQ(area.x1, 0);
    EXPECT_EQ(area.y1, 0);
}

TEST_F(SheetView, TheHeadingOptionsGiveLabelledHeadingsBesideTheCellArea)
{
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    // The main pane, the two headings and the corner box between them make four.
    EXPECT_EQ(sheetView_->paneCount, 4u);
    for (uint16_t id : {kSHPaneRowHeadings, kSHPaneColumnHeadings, kSHPaneCornerBox})
        EXPECT_NE(dynamic_cast<SHcLabelHeadingPane*>(sheetView_->FindPane(id)), nullptr) << id;
    WGLRECT area;
    sheetView_->CellAreaOrigin(&area);
    // The row headings are five standard units wide and the column headings one default row high.
    // The cell area's origin is this corner.
    EXPECT_EQ(area.x1, 5 * SHMapStdUnit(ws_, sheetView_->context));
    EXPECT_EQ(area.y1, SHDefaultRowHeight(ws_, sheetView_->context));
    int32_t x = 0, y = 0;
    TKWindowHostOffset(sheetView_->FindPane(kSHPaneMain), &x, &y);
    int32_t vx = 0, vy = 0;
    // Both offsets are taken to the same host, so their difference is the pane's place in the
    // view, which must agree with the origin the view reports.
    TKWindowHostOffset(sheetView_, &vx, &vy);
    EXPECT_EQ(x - vx, area.x1);
    EXPECT_EQ(y - vy, area.y1);
}

TEST_F(SheetView, TheCastsGiveTheEntryControllerItsPartAndTheProxy)
{
    ASSERT_NE(Open(), nullptr);
    // Two ids lead to the controller itself and one to the part inside it. The addresses are
    // members of the view, so they are valid only as long as the view is. An unknown id gives
    // null.
    EXPECT_EQ(sheetView_->CastTo(kSHEntryControllerId), &sheetView_->controller);
    EXPECT_EQ(sheetView_->CastTo(kTKTraitHoverTracker), &sheetView_->controller);
    EXPECT_EQ(sheetView_->CastTo(kTKTraitRangeDialogLink), &sheetView_->controller.part);
    EXPECT_EQ(sheetView_->CastTo(kTKTraitListenIface), &sheetView_->proxy);
    EXPECT_EQ(sheetView_->CastTo(kTKcWindowId), static_cast<TKcWindow*>(sheetView_));
    EXPECT_EQ(sheetView_->CastTo(0x01234500), nullptr);
    EXPECT_EQ(sheetView_->controller.owner, sheetView_);
}

TEST_F(SheetView, ActivationMakesItTheActiveSheetViewAndClosingLetsItGo)
{
    ASSERT_NE(Open(), nullptr);
    Activate(1);
    EXPECT_EQ(ws_->activeView, sheetView_);
    EXPECT_EQ(sheetTool_->activeSheetView, sheetView_);
    // Destroying the active view must clear both the worksheet's and the tool's pointer to it, as
    // either would otherwise point at a dead window. The fixture's pointer is cleared for the same
    // reason.
    TKWindowDestroy(sheetView_, 0);
    sheetView_ = nullptr;
    EXPECT_EQ(ws_->activeView, nullptr);
    EXPECT_EQ(sheetTool_->activeSheetView, nullptr);
}

TEST_F(SheetView, DeactivatingTheActiveSheetKeepsTheCellPointerAsTheSecondPaneCellWithUndo)
{
    ASSERT_NE(Open(), nullptr);
    SHSetActiveSheet(ws_);
    const SHCellRange cell{3, 7, 0, 3, 7, 0};
    ws_->SetCellPointer(&cell, 0);
    // The deactivation runs as a command so that its change of the view data is kept in a step.
    // Undoing that step brings the second pane cell from 3, 7 back to 0, 0.
    TKUndoStep* step = Command([&] { Activate(0); });
    EXPECT_EQ(view_->secondColumn, 3u);
    EXPECT_EQ(view_->secondRow, 7u);
    TKUndoPerform(step);
    EXPECT_EQ(view_->secondColumn, 0u);
    EXPECT_EQ(view_->secondRow, 0u);
    // Another sheet active: nothing is kept.
    SHSetActiveSheet(sheets_[1]);
    // The undo left 0, and the cell pointer is still at column 3, so a 0 afterwards shows that the
    // view data was not written.
    Activate(0);
    EXPECT_EQ(view_->secondColumn, 0u);
}

TEST_F(SheetView, KeysGoToTheMachineAndItsCommands)
{
    ASSERT_NE(Open(), nullptr);
    // F4 points a range; with the command missing the view beeps and keeps the key.
    EXPECT_EQ(Key(115), 1u);
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    // A held move raises the modal count in the repeat group; its key-up lowers it again.
    const uint32_t modal = TKModalCount(0);
    TKModalCount(1);
    const SHCellRange a1{0, 0, 0, 0, 0, 0};
    ws_->SetCellPointer(&a1, 0);
    // The first key-down already moves the pointer one row, from 0 to 1; the repeat state then
    // lasts until the key-up.
    EXPECT_EQ(Key(40), 1u);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyRepeat);
    EXPECT_EQ(ws_->cellPointer.firstRow, 1u);
    TKEventRecord up(kTKEventKeyUp);
    // The flag says that keyCode is filled in, and the code must be that of the held key.
    up.key.flags = kTKKeyHasCode;
    up.key.keyCode = 40;
    EXPECT_EQ(sheetView_->OnKeyUp(&up), 1u);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
    EXPECT_EQ(TKModalCount(0), modal);
    TKModalCount(1);
    // Alt with an arrow is not the view's.
    EXPECT_EQ(Key(40, kTKModAlt), 0u);
    // Blocked input is swallowed without a class.
    sheetView_->inputBlocked = 1;
    // Earlier beeps are removed first. The same F4 that beeped above must now be taken in silence.
    W32TakeBeeps();
    EXPECT_EQ(Key(115), 1u);
    EXPECT_TRUE(W32TakeBeeps().empty());
}

TEST_F(SheetView, AMouseButtonWhileTrackingOnlyBeeps)
{
    ASSERT_NE(Open(), nullptr);
    sheetView_->trackingMode = 1;
    TKEventRecord e(kTKEventMouseDown);
    // The press is taken, so nobody else starts something with it while the tracking is on.
    EXPECT_EQ(sheetView_->OnMouseDown(&e), 1u);
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
}

TEST_F(SheetView, LosingTheFocusDuringARepeatedMoveCancelsTheTracking)
{
    ASSERT_NE(Open(), nullptr);
    TKEventRecord e(kTKEventFocus);
    e.focus.code = kTKFocusLost;
    // In the ready state there is no move to stop, so losing the focus changes nothing. The same
    // event cancels the tracking once the machine is in its repeat state.
    EXPECT_EQ(sheetView_->OnFocus(&e), 0u);
    EXPECT_EQ(sheetView_->trackingCancelled, 0u);
    sheetView_->keyboard->current = kSHKeyRepeat;
    sheetView_->OnFocus(&e);
    EXPECT_EQ(sheetView_->trackingCancelled, 1u);
}

TEST_F(SheetView, DrawingCommandsWithoutADrawingLayerAreReportedAndTaken)
{
    ASSERT_NE(Open(), nullptr);
    TKEventRecord e(kTKEventReserved);
    e.command.wParam = kDRDrawIface + 3;
    EXPECT_EQ(sheetView_->OnEvent1024(&e), 1u);  // reported without raising
    // The view's commands run from kDRDrawIface up to, but not including, kDRDrawIface +
    // kSHDrawCommandCount, so this is the first id past them.
    e.command.wParam = kDRDrawIface + kSHDrawCommandCount;
    EXPECT_EQ(sheetView_->OnEvent1024(&e), 0u);  // not one of the view's
}

TEST_F(SheetView, ACancellingNoticeResetsTheMachine)
{
    ASSERT_NE(Open(), nullptr);
    // A pending class and a repeat count are put in by hand, as a half-finished move would leave
    // them. The machine was already in the ready state, so these two fields are what shows the
    // reset.
    sheetView_->keyboard->pendingClass = kSHKeyDown;
    sheetView_->keyboard->repeat.count = 4;
    TKEventRecord e(kTKEventNotice);
    e.eventFlags = 0x40;
    e.notice.value = 1;
    sheetView_->OnNotice(&e);
    EXPECT_EQ(sheetView_->keyboard->pendingClass, kTKSMNotHandled);
    EXPECT_EQ(sheetView_->keyboard->repeat.count, 0u);
    EXPECT_EQ(sheetView_->keyboard->current, kSHKeyStateReady);
}

TEST_F(SheetView, TheProxyKeepsTheDragFlag)
{
    ASSERT_NE(Open(), nullptr);
    // The proxy passes the frame's notices on to the view: minimising sets the flag and restoring
    // clears it.
    sheetView_->proxy.OnNotice(nullptr, kTKNoticeFrameMinimised, 0);
    EXPECT_EQ(sheetView_->dragNotice, 1u);
    sheetView_->proxy.OnNotice(nullptr, kTKNoticeFrameRestored, 0);
    EXPECT_EQ(sheetView_->dragNotice, 0u);
}

TEST_F(SheetView, LineSizesAreTheWorksheetsAndAScaleChangeForgetsTheCachedOnes)
{
    ASSERT_NE(Open(), nullptr);
    WGLHCTX ctx = sheetView_->context;
    // This first reading also fills the view's cache for row 4, which the next steps depend on.
    const int32_t before = sheetView_->RowHeightIn(ctx, 4);
    EXPECT_EQ(before, SHRowHeight(ws_, ctx, 4));
    EXPECT_EQ(sheetView_->ColumnWidthIn(ctx, 2), SHColumnWidth(ws_, ctx, 2));
    // The height of several rows is counted in whole row steps, 3 times rowStep, not summed from
    // the rows' own heights.
    EXPECT_EQ(sheetView_->RowsHeight(3), 3 * sheetView_->rowStep);
    // The row is hidden straight in the list, past the worksheet's sizing functions, so the view
    // is not told and goes on giving the old height.
    ws_->rowList->BandApply(0, 4, 0, 4, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
    EXPECT_EQ(sheetView_->RowHeightIn(ctx, 4), before);  // cached: nothing told the view
    // Setting the scale drops the cached sizes, and the next reading finds the hidden row with
    // height 0.
    sheetView_->SetScale(0, 1.0, 1.0);
    EXPECT_EQ(sheetView_->RowHeightIn(ctx, 4), 0);
    // A size change of the worksheet is heard.
    const int32_t fifth = sheetView_->RowHeightIn(ctx, 5);
    // Here the change goes through the worksheet, which tells its view, so the new height is seen
    // without a scale change.
    SHSetRowHeight(ws_, 5, 5, 3);
    EXPECT_NE(sheetView_->RowHeightIn(ctx, 5), fifth);
    EXPECT_EQ(sheetView_->RowHeightIn(ctx, 5), SHRowHeight(ws_, ctx, 5));
    const int32_t column = sheetView_->ColumnWidthIn(ctx, 2);
    SHSetColumnWidth(ws_, 2, 2, 20);
    EXPECT_NE(sheetView_->ColumnWidthIn(ctx, 2), column);
    EXPECT_EQ(sheetView_->ColumnWidthIn(ctx, 2), SHColumnWidth(ws_, ctx, 2));
}

TEST_F(SheetView, TheNextVisibleColumnIsTheEndOfTheHiddenRun)
{
    ASSERT_NE(Open(), nullptr);
    // Columns 2 to 4 are hidden. Asked from 2, the view gives 4, the last column of the run, and
    // not 5. Its position is the width of columns 0 and 1, as hidden columns add nothing.
    ws_->columnList->BandApply(0, 2, 0, 4, {kSHDimHidden, kSHDimHidden, 0, 0}, false);
    uint32_t next = 0;
    int32_t position = -1;
    EXPECT_TRUE(sheetView_->NextVisibleColumn(2, &next, &position));
    EXPECT_EQ(next, 4u);
    EXPECT_EQ(position, SHColumnsWidth(ws_, sheetView_->context, 0, 1));
}

TEST_F(SheetView, TheEngineAsksTheActiveViewForItsRowsAndRepaintsARowInIt)
{
    ASSERT_NE(Open(), nullptr);
    // The startup connects the engine's questions to the views. The answer is still false until a
    // view is active, and after the shutdown it is false again although the view still is.
    SHViewsStartup();
    uint32_t sheet = 99, first = 99, last = 0;
    EXPECT_FALSE(CEVisibleSheetRows(&sheet, &first, &last));  // no active view
    Activate(1);
    ASSERT_TRUE(CEVisibleSheetRows(&sheet, &first, &last));
    SHcPane* main = sheetView_->primary;
    EXPECT_EQ(first, main->firstRow);
    EXPECT_EQ(last, main->lastRow);
    // The cast relies on the main pane being a cell pane, as the view data makes it.
    auto* cells = static_cast<SHcCellPane*>(main);
    // Waiting paints are done first and the flag is cleared after them, so the 1 below comes from
    // the repaint of row 2 alone.
    W32PaintPending();
    cells->rowLayout.stale = 0;
    CERepaintRow(sheet, 2, 1, 1);
    EXPECT_EQ(cells->rowLayout.stale, 1u);
    SHViewsShutdown();
    EXPECT_FALSE(CEVisibleSheetRows(&sheet, &first, &last));
}

}  // namespace

TEST_F(SheetView, TheViewPaintsItsHeadingsAndCells)
{
    // The grid lines are switched on before the view is opened, so that its first painting has
    // them.
    SHGetSheetInfo(ws_->sheetInfo, ws_->CurrentSheet())->displayOptions |= kSHOptGridLines;
    // The range covers the whole sheet, columns 0 to 255 and rows 0 to 65535, so that all three
    // cells entered through it lie inside.
    const uint16_t whole[6] = {0, 0, 0, 255, 65535, 0};
    SHcRange* range = SHRangeOver(ws_->doc, whole, 0);
    const uint16_t a1[3] = {0, 0, 0}, b2[3] = {1, 1, 0}, c3[3] = {2, 2, 0};
    ASSERT_EQ(SHEnterCellData(range, "2", a1, 0), 0u);
    ASSERT_EQ(SHEnterCellData(range, "a long label", b2, 0), 0u);
    ASSERT_EQ(SHEnterCellData(range, "3.5", c3, 0), 0u);
    delete range;
    ASSERT_NE(Open(kSHViewRowHeadings | kSHViewColumnHeadings), nullptr);
    // The whole frame is invalidated so that the capture shows the headings and cells freshly
    // painted, not just the parts that happened to be pending.
    frame_->InvalidateRect(nullptr, 0);
    // The result is compared with a stored reference of this name, so an intended change in how
    // headings, grid lines or cells look needs a new reference.
    EXPECT_EQ(ViewsCompareReference(Capture(), "sheetview_headings"), "");
}

// The cell pane's mouse machine: presses, drags and releases on the main cell pane of a
// worksheet view, with the cell pointer, the selection and the highlight after them, and the
// format painter's paint of the block selected.
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "platform/gfx/gfxmapping.h"
#include "platform/services/svcmemory.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shmenus.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shfastformat.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangestartup.h"
#include "sheet/views/shcelleditor.h"
#include "sheet/views/shcellpane.h"
#include "sheet/views/shcellpaneedit.h"
#include "sheet/views/shcellpanemouse.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shkeyboard.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shrangeshape.h"
#include "sheet/views/shviewdata.h"
#include "sheet/views/shviewpanes.h"
#include "sheet/views/tests/cellpanemouse_fixture.h"
#include "testsupport/formula/english_texts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST_F(CellPaneMouse, APressAndReleaseSelectsTheCellAndMovesTheCellPointer)
{
    // Cells are given from zero and named from one, so column 2, row 3 is C4. The result 1 means
    // that the pane handled the event.
    EXPECT_EQ(Mouse(kTKEventMouseDown, 2, 3), 1u);
    EXPECT_EQ(machine_->current, kSHMousePressed);
    EXPECT_EQ(TKGetCaptureWindow(), pane_);
    EXPECT_EQ(sheetView_->tracking, 1u);
    // The cell pointer moves on the press already, while the selection is checked only after the
    // release.
    EXPECT_EQ(Pointer(), "C4");
    EXPECT_EQ(pane_->pointerColumn, 2u);
    EXPECT_EQ(pane_->pointerRow, 3u);
    EXPECT_EQ(Mouse(kTKEventMouseUp, 2, 3), 1u);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(Selection(), "C4:C4");
    EXPECT_EQ(Highlight(), "C4:C4");
    // The release has to give back both things the press took, the mouse capture and the view's
    // tracking mark.
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(sheetView_->tracking, 0u);
}

TEST_F(CellPaneMouse, DraggingShowsTheBlockAndTheReleaseSelectsIt)
{
    // B2 is the anchor of the whole drag. The block runs between it and the cell under the mouse,
    // whichever comes first.
    Mouse(kTKEventMouseDown, 1, 1);
    Mouse(kTKEventMouseMove, 2, 2);
    EXPECT_EQ(machine_->current, kSHMouseSelecting);
    EXPECT_EQ(Highlight(), "B2:C3");
    EXPECT_EQ(Selection(), "none");  // the selection is made on the release
    // The first move to another cell enters kSHMouseSelecting and the next one
    // kSHMouseSelectingMore, so the two states are checked after separate moves.
    Mouse(kTKEventMouseMove, 3, 4);
    EXPECT_EQ(machine_->current, kSHMouseSelectingMore);
    Mouse(kTKEventMouseMove, 0, 0);  // back before the anchor
    EXPECT_EQ(Highlight(), "A1:B2");
    Mouse(kTKEventMouseMove, 3, 4);
    Mouse(kTKEventMouseUp, 3, 4);
    // The cell pointer stays on the anchor B2, not on D5 where the button was released.
    EXPECT_EQ(Pointer(), "B2");
    EXPECT_EQ(Selection(), "B2:D5");
    EXPECT_EQ(Highlight(), "B2:D5");
}

TEST_F(CellPaneMouse, ShiftExtendsTheSelectionFromTheCellPointer)
{
    Click(1, 1);
    // The cell pointer B2 is the fixed corner, and it does not move on a Shift click. That is why
    // the next Shift click on A1 gives A1:B2 and not A1:D3.
    Click(3, 2, kTKModShift);
    EXPECT_EQ(Pointer(), "B2");
    EXPECT_EQ(Selection(), "B2:D3");
    Click(0, 0, kTKModShift);  // the far corner goes before the cell pointer
    EXPECT_EQ(Selection(), "A1:B2");
    Click(2, 2);  // a plain click drops it
    EXPECT_EQ(Selection(), "C3:C3");
}

// The view messages the worksheet view hears, passed on to it.
struct Recorder final : TKcViewMessageIface {
    uintptr_t OnViewMessage(uint32_t message, uintptr_t data) override
    {
        // The message is noted and then handled as usual with its result handed back, so the view
        // behaves as it would without the recorder.
        heard.push_back(message);
        return next->OnViewMessage(message, data);
    }
    TKcViewMessageIface* next = nullptr;
    std::vector<uint32_t> heard;
};

TEST_F(CellPaneMouse, APressOnTheShownCellPointerDoesNotMoveItAgain)
{
    // Puts the cell pointer on C3 before the recorder listens, so the press below finds it there
    // already.
    Click(2, 2);
    Recorder recorder;
    // One step puts the recorder in and keeps the former receiver as the one to pass messages on
    // to.
    recorder.next = std::exchange(sheetView_->viewPart->receiver, &recorder);
    Mouse(kTKEventMouseDown, 2, 2);
    Mouse(kTKEventMouseUp, 2, 2);
    // The recorder lives on the stack, so the former receiver is put back before the test can end;
    // otherwise the view would be left with a dangling pointer.
    sheetView_->viewPart->receiver = recorder.next;
    EXPECT_EQ(std::count(recorder.heard.begin(), recorder.heard.end(), kSHMsgCellPointer), 0);
    // The press is not ignored altogether: this message is still sent once, only the one about the
    // cell pointer is left out.
    EXPECT_EQ(std::count(recorder.heard.begin(), recorder.heard.end(), kSHMsgCopyFocusHighlight), 1);
    EXPECT_EQ(Selection(), "C3:C3");  // the release still selects

    // The list starts empty again, so the count of 1 below belongs to the click on D3 alone.
    recorder.heard.clear();
    recorder.next = std::exchange(sheetView_->viewPart->receiver, &recorder);
    Click(3, 2);  // elsewhere the views are told
    sheetView_->viewPart->receiver = recorder.next;
    EXPECT_EQ(std::count(recorder.heard.begin(), recorder.heard.end(), kSHMsgCellPointer), 1);
    EXPECT_EQ(Pointer(), "D3");
}

TEST_F(CellPaneMouse, ACtrlClickInsideTheSelectionSkipsTheNextDoubleClick)
{
    Mouse(kTKEventMouseDown, 1, 1);
    Mouse(kTKEventMouseMove, 3, 3);
    Mouse(kTKEventMouseUp, 3, 3);
    ASSERT_EQ(Selection(), "B2:D4");
    Mouse(kTKEventMouseDown, 2, 2, kTKModCtrl);
    // A Ctrl press on a selected cell starts in the drop mode, a Ctrl press outside the selection
    // in the add mode.
    EXPECT_EQ(machine_->selectionMode, kTKCmdSelectDrop);
    EXPECT_EQ(Pointer(), "B2");  // a press inside keeps the cell pointer
    Mouse(kTKEventMouseUp, 2, 2, kTKModCtrl);
    // B2:D4 is the only block, so there is nothing else to keep and the release leaves it
    // selected.
    EXPECT_EQ(Selection(), "B2:D4");
    EXPECT_EQ(machine_->skipDoubleClick, 1u);
    // A plain press and release does not use up the mark. The double click after them does: it
    // clears the mark and opens no editor.
    Mouse(kTKEventMouseDown, 2, 2);
    Mouse(kTKEventMouseUp, 2, 2);
    Mouse(kTKEventDoubleClick, 2, 2);
    EXPECT_EQ(machine_->skipDoubleClick, 0u);
    EXPECT_EQ(pane_->editing, 0u);  // no editor opened
    EXPECT_EQ(machine_->current, kSHMouseIdle);
}

// The blocks the pane highlights, in order (a selection of several ranges first).
std::string Blocks(SHcCellPane* pane)
{
    std::string text;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    // The pane is asked for block 0, 1 and so on until it has no more. The names are joined with
    // blanks, as in "B2:B2 D4:D4".
    for (uint32_t i = 0; pane->GetSelectionRange(i, &a, &b, &c, &d); ++i)
        text += (text.empty() ? "" : " ") + CellName(a, b) + ":" + CellName(c, d);
    return text;
}

TEST_F(CellPaneMouse, CtrlClicksAndDragsAddBlocksToTheSelection)
{
    Click(1, 1);
    // The new block counts from the press on: it is listed last while it is still being dragged,
    // before the release adds it to the selection.
    Mouse(kTKEventMouseDown, 3, 3, kTKModCtrl);
    EXPECT_EQ(machine_->selectionMode, kTKCmdSelectAdd);
    EXPECT_EQ(Pointer(), "D4");
    EXPECT_EQ(Blocks(pane_), "B2:B2 D4:D4") << "the first block stays highlighted";
    Mouse(kTKEventMouseMove, 4, 5, kTKModCtrl);
    EXPECT_EQ(Blocks(pane_), "B2:B2 D4:E6");
    Mouse(kTKEventMouseUp, 4, 5, kTKModCtrl);
    TKcViewSetMemberPart* members = SHSelectionMembers(ws_);
    // The member set exists only while several blocks are selected. With a single block
    // SHSelectionMembers gives null, as after the plain click at the end.
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->Count(), 2);
    EXPECT_EQ(Selection(), "D4:E6") << "the block added last is the current one";
    Click(6, 1, kTKModCtrl);
    // A third block goes into the same set, so the pointer taken earlier remains usable.
    ASSERT_EQ(SHSelectionMembers(ws_), members);
    EXPECT_EQ(members->Count(), 3);
    EXPECT_EQ(Selection(), "G2:G2");
    EXPECT_EQ(Blocks(pane_), "B2:B2 D4:E6 G2:G2") << "the highlight is the block added";
    // Several blocks must read as cells for the menus: the multiple and cell bits are set and the
    // drawing bit is not, which leads to the popup for cells below.
    const uint32_t shape = SHRangeShapeFlags(ws_, 1, 1, 0, nullptr);
    EXPECT_EQ(shape & (kSHShapeMultiple | kSHShapeHasCell), kSHShapeMultiple | kSHShapeHasCell);
    EXPECT_EQ(shape & kSHSelDrawing, 0u) << "several blocks read as a drawn object";
    uint32_t check = 0;
    EXPECT_EQ(SHContextPopup(shape, true, &check), kSHPopupCells);
    EXPECT_EQ(SHSelectionClass(shape) & 0x40, 0x40u) << "several blocks are not several ranges";
    Click(2, 7);  // a plain click selects its cell alone
    EXPECT_EQ(SHSelectionMembers(ws_), nullptr);
    EXPECT_EQ(Selection(), "C8:C8");
    EXPECT_EQ(Blocks(pane_), "C8:C8");
}

TEST_F(CellPaneMouse, ACtrlClickOnABlockOfSeveralTakesItOut)
{
    // Three separate blocks, B2, D4 and F6, of which F6 was added last and is therefore the
    // current one.
    Click(1, 1);
    Click(3, 3, kTKModCtrl);
    Click(5, 5, kTKModCtrl);
    ASSERT_EQ(SHSelectionMembers(ws_)->Count(), 3);
    // D4 goes out. It was not the current block, so the selection and the cell pointer stay on F6.
    Click(3, 3, kTKModCtrl);
    // A block taken out also skips the next double click, so that two quick Ctrl clicks do not
    // open the editor.
    EXPECT_EQ(machine_->skipDoubleClick, 1u);
    ASSERT_NE(SHSelectionMembers(ws_), nullptr);
    EXPECT_EQ(SHSelectionMembers(ws_)->Count(), 2);
    EXPECT_EQ(Selection(), "F6:F6");
    EXPECT_EQ(Pointer(), "F6");
    Click(1, 1, kTKModCtrl);  // the last but one: the other is the selection alone
    EXPECT_EQ(SHSelectionMembers(ws_), nullptr);
    EXPECT_EQ(Selection(), "F6:F6");
    EXPECT_EQ(Pointer(), "F6");
    // Taking out the last block would leave no selection at all, so this click changes nothing.
    Click(5, 5, kTKModCtrl);  // the only block stays
    EXPECT_EQ(Selection(), "F6:F6");
}

TEST_F(CellPaneMouse, ACtrlDragFromABlockOfSeveralReshapesIt)
{
    Click(1, 1);
    Click(3, 3, kTKModCtrl);
    // The press alone does not tell whether B2 is to go or to change, so the mode is
    // kTKCmdSelectDrop for now. A release on the spot would take the block out; the move to C3
    // turns it into a drag that reshapes it.
    Mouse(kTKEventMouseDown, 1, 1, kTKModCtrl);
    EXPECT_EQ(machine_->selectionMode, kTKCmdSelectDrop);
    Mouse(kTKEventMouseMove, 2, 2, kTKModCtrl);
    EXPECT_EQ(Pointer(), "B2") << "the block pressed on is current, extended from its first cell";
    Mouse(kTKEventMouseUp, 2, 2, kTKModCtrl);
    TKcViewSetMemberPart* members = SHSelectionMembers(ws_);
    ASSERT_NE(members, nullptr);
    // Still two blocks: B2 was replaced by B2:C3 in its own place in the order and was not added
    // as a third.
    EXPECT_EQ(members->Count(), 2);
    EXPECT_EQ(Selection(), "B2:C3");
    EXPECT_EQ(Blocks(pane_), "B2:C3 D4:D4");
    // The current block grows from its first cell B2 to F6. D4 now lies within it but remains a
    // block of its own, so the count stays 2.
    Click(5, 5, kTKModShift);  // Shift extends the current block only
    EXPECT_EQ(Selection(), "B2:F6");
    EXPECT_EQ(SHSelectionMembers(ws_)->Count(), 2);
}

TEST_F(CellPaneMouse, InKeyboardExtendModeEachStepSelectsAtOnce)
{
    // The event flag that marks this mode. It goes with each event below, since the mode is read
    // from the event.
    constexpr uint16_t kKeyboardExtend = 0x2;
    Mouse(kTKEventMouseDown, 1, 1, kTKModCtrl, kTKButtonLeft, kKeyboardExtend);  // Ctrl is ignored
    EXPECT_EQ(machine_->selectionMode, kTKCmdSelect);
    // The selection is there after the press, and follows each move. In an ordinary drag it would
    // be "none" until the release.
    EXPECT_EQ(Selection(), "B2:B2");
    Mouse(kTKEventMouseMove, 2, 3, 0, kTKButtonLeft, kKeyboardExtend);
    EXPECT_EQ(Selection(), "B2:C4");
    Mouse(kTKEventMouseUp, 2, 3, 0, kTKButtonLeft, kKeyboardExtend);
    EXPECT_EQ(Selection(), "B2:C4");
    Mouse(kTKEventDoubleClick, 2, 3, 0, kTKButtonLeft, kKeyboardExtend);  // no editing
    EXPECT_EQ(pane_->editing, 0u);
}

TEST_F(CellPaneMouse, ASecondaryPressOutsideTheSelectionSelectsTheCell)
{
    // Something else is selected first, so that the press on E6 falls outside the selection.
    Click(0, 0);
    Mouse(kTKEventMouseDown, 4, 5, 0, kTKButtonRight);
    // A secondary press starts no drag: the machine is idle again at once, and the selection is
    // made without waiting for a release.
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(Pointer(), "E6");
    EXPECT_EQ(Selection(), "E6:E6");
}

TEST_F(CellPaneMouse, ASecondaryPressInsideTheSelectionKeepsIt)
{
    Click(1, 0);
    // The last row is 0xFFFF, that is 65535 counted from zero, and so B65536 as a cell name.
    const uint16_t column[6] = {1, 0, 0, 1, 0xFFFF, 0};  // column B
    SHcRange* range = SHRangeOver(ws_->doc, column, 0);
    range->AddRef(0);
    sheetView_->keyboard->SetMadeRange(range);
    Mouse(kTKEventMouseDown, 1, 3, 0, kTKButtonRight);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    // The press was on B4, inside the column. The cell pointer stays on B1, where the click had
    // put it.
    EXPECT_EQ(Pointer(), "B1");
    EXPECT_EQ(Selection(), "B1:B65536");
}

TEST_F(CellPaneMouse, ACancellingNoticeResetsTheMachine)
{
    Mouse(kTKEventMouseDown, 1, 1);
    Mouse(kTKEventMouseMove, 2, 2);
    ASSERT_EQ(TKGetCaptureWindow(), pane_);
    // A notice with flag 0x40 and value 1 cancels the drag. The machine has to give up everything
    // a release would: its state, its mode, the capture and the tracking mark.
    TKEventRecord notice(kTKEventNotice);
    notice.eventFlags = 0x40;
    notice.notice.value = 1;
    EXPECT_EQ(pane_->OnNotice(&notice), 1u);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(machine_->selectionMode, 0u);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(sheetView_->tracking, 0u);
}

TEST_F(CellPaneMouse, AViewClosedDuringAPressLetsTheMouseGo)
{
    // The count is read with a pair of calls: the one with 0 gives a value from which 1 is taken
    // off, and the one with 1 balances it. The reading at the end is done the same way, so the two
    // values compare.
    const uint32_t modal = TKModalCount(0) - 1;
    TKModalCount(1);
    Mouse(kTKEventMouseDown, 1, 1);
    Mouse(kTKEventMouseMove, 2, 2);
    ASSERT_EQ(TKGetCaptureWindow(), pane_);
    TKWindowDestroy(sheetView_, 0);
    // The view is gone, so the pointer is cleared for the teardown. pane_ and machine_ went with
    // the view and are not used below.
    sheetView_ = nullptr;
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(TKModalCount(0) - 1, modal);  // the capture's raise is lowered again
    TKModalCount(1);
}

TEST_F(CellPaneMouse, AnAltDoubleClickSelectsTheBlockOfDataAroundTheCell)
{
    // Fills B2, C2, B3, C3, C4 and F6. The first five touch, and the rectangle around them is
    // B2:C4 even though B4 is blank. F6 has blank cells all round it and must stay out.
    for (auto [column, row] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {2, 3}, {5, 5}}) {
        const uint16_t extent[6] = {uint16_t(column), uint16_t(row), 0, uint16_t(column), uint16_t(row), 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        ASSERT_EQ(SHRangeEnterData(range, "1", 0), 0u);
        range->Release(0);
    }
    // Drops any beeps from before, so that the one counted at the end comes from the blank cell.
    W32TakeBeeps();
    Click(2, 2);
    Mouse(kTKEventDoubleClick, 2, 2, kTKModAlt);
    Mouse(kTKEventMouseUp, 2, 2, kTKModAlt);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(Selection(), "B2:C4");
    EXPECT_EQ(Highlight(), "B2:C4");
    EXPECT_EQ(pane_->editing, 0u);
    Click(4, 0);
    Mouse(kTKEventDoubleClick, 4, 0, kTKModAlt);  // a blank cell has no block
    // E1 is still selected from the click before; the double click added nothing but the beep.
    EXPECT_EQ(Selection(), "E1:E1");
    EXPECT_EQ(W32TakeBeeps().size(), 1u);
}

TEST_F(CellPaneMouse, DraggingPastThePanesEdgeScrollsToTheCellBeyondIt)
{
    Mouse(kTKEventMouseDown, 1, 1);
    // The last visible column before the scroll, to compare with the column hit.
    const uint32_t last = pane_->lastColumn;
    int32_t w = 0, h = 0;
    pane_->GetSize(&w, &h);
    MouseAt(kTKEventMouseMove, w + 200, 10);  // well right of the pane
    EXPECT_EQ(machine_->inside, 0u);
    EXPECT_GT(machine_->hitColumn, last);
    EXPECT_GT(pane_->firstColumn, 0u);  // scrolled to show it
    // The scroll has changed the first column, and lastColumn is right only after the layout is
    // calculated again.
    SHPaneCalcLayout(pane_);
    EXPECT_LE(machine_->hitColumn, pane_->lastColumn);
    // Kept in a variable, because the release below sets the hit cell anew. That release is on row
    // 1, which makes row 2 the end of the block.
    const uint32_t column = machine_->hitColumn;
    Mouse(kTKEventMouseUp, column, 1);
    EXPECT_EQ(Selection(), "B2:" + CellName(column, 1));
}

// Two title columns (A:B, parameter true) or rows (1:2) frozen in a view with headings; the
// mouse works on the main pane.
class CellPaneMouseTitles : public CellPaneMouse, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        CellPaneMouse::SetUp();
        columns_ = GetParam();
        SHSetCursorCell(ws_, 2, 2);
        SHViewDataSetTitles(view_, nullptr, 1, columns_ ? kSHPropTitleColumns : kSHPropTitleRows);
        LayOut();
        ASSERT_EQ(End(), 2u);
        ASSERT_EQ(Along(pane_->firstColumn, pane_->firstRow), 2u);
    }
    // The titles laid out again, as the view does when it hears of them.
    void LayOut()
    {
        // The layout can set the view's panes up anew, so pane_, machine_ and title_ are all
        // looked up again after it.
        SHViewLayoutTitles(sheetView_);
        pane_ = dynamic_cast<SHcCellPane*>(sheetView_->FindPane(kSHPaneMain));
        ASSERT_NE(pane_, nullptr);
        machine_ = static_cast<SHcCellPaneMouse*>(pane_->machine);
        title_ = sheetView_->FindPane(columns_ ? kSHPaneTitleLeft : kSHPaneTitleTop);
        ASSERT_NE(title_, nullptr);
        // Both panes are laid out, since the tests ask for cell rectangles in the title pane as
        // well as in the main one.
        SHPaneCalcLayout(pane_);
        SHPaneCalcLayout(title_);
    }
    // Picks the value along the direction in which the titles are counted, so that one test body
    // serves both parameters. Along(line, 4) with Along(4, line) is the cell in column line, row 4
    // for columns, and column 4, row line for rows.
    template <class T>
    T Along(T x, T y) const
    {
        return columns_ ? x : y;
    }
    uint32_t& End() { return columns_ ? view_->titleEndColumn : view_->titleEndRow; }
    uint32_t Start() { return columns_ ? view_->titleStartColumn : view_->titleStartRow; }
    // The middle of a title line's cell in the fifth line across, in the main pane's units.
    WGLPOINT InTitles(uint32_t line)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(title_, Along(line, 4u), Along(4u, line), &box));
        // From the title pane's units to the view's by adding its position, then to the main
        // pane's by taking off that pane's. The titles lie before the main pane, so the result is
        // negative: with titles at 0, the main pane at 100 and columns 50 wide, the middle of
        // column 1 is 75 - 100 = -25.
        return {title_->x + box.x + box.width / 2 - pane_->x, title_->y + box.y + box.height / 2 - pane_->y};
    }
    // A mouse event on a line of the main pane, in the fifth line across.
    void OnLine(uint32_t kind, uint32_t line) { Mouse(kind, Along(line, 4u), Along(4u, line)); }
    void PressOnDivider()
    {
        WGLBBOX box{};
        // The divider is taken hold of from the main pane's side, two units inside the first
        // visible cell. The position then starts at the pane's edge and not at the mouse.
        ASSERT_TRUE(SHPaneCellRect(pane_, Along(pane_->firstColumn, 4u), Along(4u, pane_->firstRow), &box));
        MouseAt(kTKEventMouseDown, Along(1, box.x + 2), Along(box.y + 2, 1));  // by the pane's edge
        ASSERT_EQ(machine_->current, kSHMouseDividerMoving);
        EXPECT_EQ(machine_->dividerKind, columns_ ? kSHDividerColumns : kSHDividerRows);
        EXPECT_EQ(machine_->dividerPosition, Along(pane_->x, pane_->y));
        EXPECT_EQ(TKGetCaptureWindow(), pane_);
    }

    bool columns_ = true;
    SHcPane* title_ = nullptr;
};

TEST_P(CellPaneMouseTitles, DraggingTheDividerOntoTheFirstTitleLineRemovesTheTitles)
{
    PressOnDivider();
    const WGLPOINT a = InTitles(0);
    MouseAt(kTKEventMouseMove, a.x, a.y);
    WGLBBOX box{};
    ASSERT_TRUE(SHPaneCellRect(title_, Along(0u, 4u), Along(4u, 0u), &box));
    EXPECT_EQ(machine_->dividerPosition,
              Along(title_->x + box.x + box.width, title_->y + box.y + box.height));  // the far edge
    MouseAt(kTKEventMouseUp, a.x, a.y);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(Start(), End());  // no titles
}

TEST_P(CellPaneMouseTitles, DraggingTheDividerIntoTheScrollingPartFreezesMoreLines)
{
    PressOnDivider();
    OnLine(kTKEventMouseMove, 4);
    OnLine(kTKEventMouseUp, 4);
    EXPECT_EQ(Start(), 0u);
    EXPECT_EQ(End(), 4u);  // two more than the two before the fifth line
    // The titles hold four lines now, so the panes and the divider have moved and must be looked
    // up before the next press.
    LayOut();
    PressOnDivider();
    const WGLPOINT b = InTitles(1);
    // No move comes before this release: the release itself works out the line it is on.
    MouseAt(kTKEventMouseUp, b.x, b.y);
    EXPECT_EQ(End(), 1u);  // the lines before the second
}

TEST_P(CellPaneMouseTitles, APressAwayFromTheDividerSelects)
{
    // Well inside the main pane, which begins at C or at row 3, so the press falls on a cell and
    // the titles keep their two lines.
    Click(3, 4);
    EXPECT_EQ(Selection(), "D5:D5");
    EXPECT_EQ(End(), 2u);
}

INSTANTIATE_TEST_SUITE_P(ColumnsAndRows, CellPaneMouseTitles, ::testing::Bool());

// With the texts and the scheduler that in-cell editing needs.
class CellPaneMouseEditing : public CellPaneMouse {
protected:
    // Runs before the view is opened, so the texts, the scheduler and the contents of B3 are in
    // place when the view and its panes are made.
    void BeforeOpen() override
    {
        texts_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        // The main module is global, so the former one is kept and put back in TearDown.
        previousMain_ = TKGetMainModule();
        TKSetMainModule(texts_);
        scheduler_ = new (kTKAllocUnmanaged, kTKGeneralPool) TKcScheduler(nullptr, 200, 0);
        TKSetScheduler(scheduler_);
        SHRangeStartup();
        const uint16_t extent[6] = {1, 2, 0, 1, 2, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        ASSERT_EQ(SHRangeEnterData(range, "7", 0), 0u);
        range->Release(0);
    }
    void TearDown() override
    {
        // The view goes first, while the scheduler and the texts it may still use exist. The base
        // teardown comes last and finds the pointer null.
        if (sheetView_) TKWindowDestroy(sheetView_, 0);
        sheetView_ = nullptr;
        // Tasks still queued are deleted before their scheduler. scheduler_ can be null here if an
        // assertion ended BeforeOpen early.
        for (TKcTask* t = scheduler_ ? scheduler_->head : nullptr; t;) {
            // The next task is read before the current one is deleted, since the link is part of
            // it.
            TKcTask* next = t->next;
            delete t;
            t = next;
        }
        // Unset before it is deleted, so that the global pointer does not refer to a scheduler
        // that is gone.
        TKSetScheduler(nullptr);
        delete scheduler_;
        SHRangeShutdown();
        TKSetMainModule(previousMain_);
        CellPaneMouse::TearDown();
    }

    uint32_t texts_ = 0, previousMain_ = 0;
    TKcScheduler* scheduler_ = nullptr;
};

TEST_F(CellPaneMouseEditing, ADoubleClickOpensTheInCellEditorOnTheCell)
{
    Click(1, 2);
    ASSERT_EQ(Selection(), "B3:B3");
    Mouse(kTKEventDoubleClick, 1, 2);
    // The machine does not stay in a pressed state behind the editor: it is idle although the
    // double click came without a release.
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    ASSERT_EQ(pane_->editing, 1u);
    // The editor is a helper view that the sheet tool keeps for this pane, so it is looked up
    // there.
    TDcCellEditor* editor = SHToolFindHelperView(sheetTool_, pane_);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->field->editCell.column, 1u);
    EXPECT_EQ(editor->field->editCell.row, 2u);
    char text[16] = "";
    TKEditGetText(editor->field, text, sizeof text);
    EXPECT_STREQ(text, "7");  // the editing starts with the cell's contents
    // The editing is ended here, so that TearDown does not destroy the view with an editor open.
    SHCellPaneEndEdit(pane_);
}

TEST_F(CellPaneMouse, AnErrorInAnActionLeavesTheMachineIdleWithTheCaptureReleased)
{
    // The failure is armed right before the press, so that it strikes inside the press and not in
    // the set-up.
    SvcFailAllocation(1, true);
    bool raised = false;
    try {
        Mouse(kTKEventMouseDown, 4, 4);  // the press captures the mouse first
    } catch (const TKException&) {
        raised = true;
    }
    // Read before the failures are switched off. The assertion on it makes sure that the press did
    // meet one, since without it the checks below would say nothing about errors.
    const uint32_t injected = SvcFailuresInjected();
    SvcFailAllocation(0);
    ASSERT_GT(injected, 0u);
    EXPECT_TRUE(raised);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(machine_->selectionMode, 0u);
    // The capture was taken before the error, so it has to be released on the way out although no
    // button release will come.
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(sheetView_->tracking, 0u);
    Click(3, 3);  // the machine works on
    EXPECT_EQ(Selection(), "D4:D4");
}

// With the format painter armed from the selection, the block a drag selects takes its formats.
TEST_F(CellPaneMouse, AnArmedFormatPainterPaintsTheBlockADragSelects)
{
    // Registered before commands are run on a range by method, and unregistered at the end of the
    // test.
    SHRangeRegisterMembers();
    // The first value is a mask and 0x22 the format put under it. The reading below uses the same
    // mask, so only the bits this change sets are compared.
    SHFormatChange currency{0xFFFF007F, 0x22, 0, 0};
    ws_->cadb->formatLayer->SetSheets(0, 0, 0, 0, 0, 0, &currency, false, false, false, false);
    // Selects A1, the cell just formatted. Its range is the one the painter is switched on with
    // and takes the format from.
    Click(0, 0);
    TDcRange* source = SHGetActiveRange(ws_, true);
    ASSERT_NE(source, nullptr);
    TKCatch([&] { TKExecuteCommand(source, nullptr, kSHMethodDoFastFormatOn, nullptr, 0, 0, 0); });
    ASSERT_EQ(SHFastFormatSource(), source);
    auto format = [&](uint16_t column, uint16_t row) {
        auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(ws_->cadb->formatLayer, 0, column, row));
        return SHCellFormatCode(ws_->cadb->formatLayer, e, 0) & 0xFFFF007F;
    };
    Mouse(kTKEventMouseDown, 2, 1);
    Mouse(kTKEventMouseMove, 3, 2);
    // The drag already shows C2:D3, but the format is painted only once the release has made that
    // block the selection.
    EXPECT_NE(format(2, 1), 0x22u) << "not before the release";
    Mouse(kTKEventMouseUp, 3, 2);
    for (uint16_t c : {2, 3})
        for (uint16_t r : {1, 2}) EXPECT_EQ(format(c, r), 0x22u) << CellName(c, r);
    // E3 is just right of the block: the paint must end at the block's edge.
    EXPECT_NE(format(4, 2), 0x22u);
    TKCatch([&] { TKExecuteCommand(source, nullptr, kSHMethodDoFastFormatOff, nullptr, 0, 0, 0); });
    EXPECT_EQ(SHFastFormatSource(), nullptr);
    // A selection made after the painter is switched off leaves the cell's format alone.
    Click(5, 5);
    EXPECT_NE(format(5, 5), 0x22u) << "the mode is off";
    SHRangeUnregisterMembers();
}

}  // namespace

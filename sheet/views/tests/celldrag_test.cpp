// Dragging and dropping ranges with the mouse on the main cell pane: a block moved or copied by
// its frame with the formulas that refer to it following, whole columns moved between others,
// the fill handle's block, and the drops that change nothing.
#include "cellengine/cereport.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwdrag.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/range/shrangeerror.h"
#include "sheet/views/shtool.h"
#include "sheet/views/tests/cellpanemouse_fixture.h"

#include <string>
#include <vector>

namespace {

// Drives the main pane's mouse machine with synthetic events and checks its state, the drag
// target, the cell entries, the selection and the undo log. CellDrag starts the range and report
// services around the base fixture and offers helpers to enter, read and select cells; the derived
// fixtures fill the sheet before it opens, then select a range and remember the newest undo step.
// Each test presses on the selection's frame or fill handle, moves, and releases or leaves. Report
// codes gather in a global vector that is emptied for each test.
std::vector<uint32_t> reported;
void RecordReport(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { reported.push_back(code); }

class CellDrag : public CellPaneMouse {
protected:
    void BeforeOpen() override
    {
        // Ranges have to be started before the derived fixtures call Enter, so they call this
        // method first.
        SHRangeStartup();
        reported.clear();
        services_.appExists = [] { return true; };
        TKSetReportServices(&services_);
        previousHook_ = TKSetErrorReportHook(RecordReport);
    }
    void TearDown() override
    {
        // The order matters: a drag that a test left open is ended first, and the view goes while
        // ranges still work. The report services point into this fixture, so they are taken back
        // before it is destroyed.
        TKDragEnd();
        if (sheetView_) TKWindowDestroy(sheetView_, 0);
        sheetView_ = nullptr;
        TKSetErrorReportHook(previousHook_);
        TKSetReportServices(nullptr);
        SHRangeShutdown();
        CellPaneMouse::TearDown();
    }
    void Enter(uint32_t column, uint32_t row, const char* text)
    {
        // An extent is column, row and sheet of the first cell, then the same of the last; here
        // both are one cell of the first sheet.
        const uint16_t extent[6] = {uint16_t(column), uint16_t(row), 0, uint16_t(column), uint16_t(row), 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        // A failed ASSERT inside the lambda leaves only the lambda, so the range is still released
        // below.
        Command([&] { ASSERT_EQ(SHRangeEnterData(range, text, 0), 0u) << text; });
        range->Release(0);
    }
    std::string EntryAt(uint32_t column, uint32_t row)
    {
        char text[600] = {};
        const uint16_t cell[3] = {uint16_t(column), uint16_t(row), 0};
        // The range is just A1 and serves as the way into the document; the cell to read is passed
        // beside it.
        const uint16_t extent[6] = {0, 0, 0, 0, 0, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        SHCellEntryText(range, cell, text, sizeof text);
        range->Release(0);
        return text;
    }
    // The column of entries from a row down.
    std::vector<std::string> Column(uint32_t column, uint32_t first, uint32_t count)
    {
        std::vector<std::string> entries;
        for (uint32_t r = first; r < first + count; ++r) entries.push_back(EntryAt(column, r));
        return entries;
    }
    // The range becomes the selection, as the selection command makes it.
    void SelectRange(uint16_t c1, uint16_t r1, uint16_t c2, uint16_t r2)
    {
        const uint16_t extent[6] = {c1, r1, 0, c2, r2, 0};
        SHcRange* range = SHRangeOver(ws_->doc, extent, 0);
        range->AddRef(0);
        sheetView_->keyboard->SetMadeRange(range);
    }
    // A point on the top edge of the selection above the middle of a cell, and one on its fill
    // handle (the bottom right corner of the last cell).
    WGLPOINT OnTopEdge(uint32_t column, uint32_t row)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(pane_, column, row, &box));
        // One unit below the top edge is still on the frame. The row must be the first of the
        // selection, or the point lies on no edge.
        return {box.x + box.width / 2, box.y + 1};
    }
    WGLPOINT OnHandle(uint32_t column, uint32_t row)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(pane_, column, row, &box));
        // The last point inside the cell: a box from 100 with width 80 ends at 179.
        return {box.x + box.width - 1, box.y + box.height - 1};
    }
    void ProtectSheet()
    {
        SHSheetInfoChange on;
        on.mask = kSHInfoDisplayOptions;
        // The protected bit is added to the options in force, so the others keep their values.
        on.displayOptions = cadb_->displayContext->displayOptions | kSHOptProtected;
        cadb_->displayContext->SetSheets(0, 0, on, false);
    }
    // Whether an undo step was added since the fixture's entries.
    bool Stepped() { return TKUndoNewestStep() != before_; }
    // The target is held as first column, first row, last column, last row: 3, 1, 3, 3 reads
    // D2:D4.
    std::string Target()
    {
        const uint32_t* t = machine_->target;
        return CellName(t[0], t[1]) + ":" + CellName(t[2], t[3]);
    }

    TKReportServices services_{};
    TKErrorReportHook previousHook_ = nullptr;
    TKUndoStep* before_ = nullptr;
};

// A1:A3 holds 1, 2 and their sum, C1 ten times the sum.
class CellDragBlock : public CellDrag {
protected:
    void BeforeOpen() override
    {
        CellDrag::BeforeOpen();
        Enter(0, 0, "1");
        Enter(0, 1, "2");
        Enter(0, 2, "+A1+A2");
        Enter(2, 0, "+A3*10");
    }
    void SetUp() override
    {
        CellDrag::SetUp();
        SelectRange(0, 0, 0, 2);
        // Taken last, so that the steps of the entries do not count as steps of the drag.
        before_ = TKUndoNewestStep();
    }
};

// The pointer goes from A1 to D2, three columns right and one row down, and the whole block shifts
// by as much. The sum inside it becomes +D2+D3, and C1 outside it turns to D4. One undo has to
// bring back source, target and the outside formula together.
TEST_F(CellDragBlock, ABlockDraggedByItsFrameMovesWithTheFormulasThatReferToIt)
{
    const WGLPOINT p = OnTopEdge(0, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    EXPECT_EQ(machine_->current, kSHMouseDragPressed);
    EXPECT_EQ(sheetView_->tracking, 3u);
    EXPECT_EQ(Target(), "A1:A3");
    Mouse(kTKEventMouseMove, 3, 1);
    EXPECT_EQ(machine_->current, kSHMouseDragging);
    EXPECT_TRUE(TKDragBusy()) << "a move leaving the frame is the drag service's";
    EXPECT_EQ(Target(), "D2:D4");
    Mouse(kTKEventMouseUp, 3, 1);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_FALSE(TKDragBusy());
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_EQ(sheetView_->tracking, 0u);
    EXPECT_EQ(Column(3, 1, 3), (std::vector<std::string>{"1", "2", "+D2+D3"}));
    EXPECT_EQ(Column(0, 0, 3), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(EntryAt(2, 0), "+D4*10") << "the formula follows the moved cell";
    EXPECT_EQ(Selection(), "D2:D4");
    TKUndoPerform(nullptr);
    EXPECT_EQ(Column(0, 0, 3), (std::vector<std::string>{"1", "2", "+A1+A2"}));
    EXPECT_EQ(EntryAt(2, 0), "+A3*10");
    EXPECT_EQ(EntryAt(3, 1), "");
}

// Source A1:A3 and target A2:A4 share two cells, so a move that wrote over cells not yet read
// would lose entries. The format bit is set on A1 alone and must turn up on A2 alone.
TEST_F(CellDragBlock, ABlockMovedOverItselfTakesItsFormatsAlong)
{
    SHFormatChange parentheses{0x200, 0x200, 0, 0};
    Command(
        [&] { cadb_->formatLayer->SetSheets(0, 0, 0, 0, 0, 0, &parentheses, false, true, false, false); });
    // Yields the bit itself, so the result is either 0x200 or 0.
    auto format = [&](uint32_t row) {
        auto* e = static_cast<SHcCadbFormatEntry*>(SHCadbCellAt(cadb_->formatLayer, 0, 0, row));
        return SHCellFormatCode(cadb_->formatLayer, e, 0) & 0x200;
    };
    const WGLPOINT p = OnTopEdge(0, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 0, 1);
    Mouse(kTKEventMouseUp, 0, 1);
    EXPECT_EQ(Column(0, 0, 4), (std::vector<std::string>{"", "1", "2", "+A2+A3"}));
    EXPECT_EQ(EntryAt(2, 0), "+A4*10");
    EXPECT_EQ(format(1), 0x200u) << "the format went with its cell";
    EXPECT_EQ(format(0), 0u);
    TKUndoPerform(nullptr);
    EXPECT_EQ(Column(0, 0, 4), (std::vector<std::string>{"1", "2", "+A1+A2", ""}));
    EXPECT_EQ(format(0), 0x200u);
    EXPECT_EQ(format(1), 0u);
}

// Ctrl is held through press, move and release. From A1 to C4 is two columns and three rows, so
// the copied sum reads +C4+C5, while C1 still refers to A3 because the source stays.
TEST_F(CellDragBlock, ABlockDraggedWithCtrlIsCopied)
{
    const WGLPOINT p = OnTopEdge(0, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y, kTKModCtrl);
    Mouse(kTKEventMouseMove, 2, 3, kTKModCtrl);
    Mouse(kTKEventMouseUp, 2, 3, kTKModCtrl);
    EXPECT_EQ(Column(2, 3, 3), (std::vector<std::string>{"1", "2", "+C4+C5"}));
    EXPECT_EQ(Column(0, 0, 3), (std::vector<std::string>{"1", "2", "+A1+A2"}));
    EXPECT_EQ(EntryAt(2, 0), "+A3*10") << "references stay with the source";
    EXPECT_EQ(Selection(), "C4:C6");
}

TEST_F(CellDragBlock, ABlockDroppedOnAProtectedSheetIsRefusedByTheMoveCommand)
{
    ProtectSheet();
    const WGLPOINT p = OnTopEdge(0, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 3, 1);
    // The error comes out of the mouse release itself, so only that event is caught. The machine
    // must be idle afterwards although the command did not finish.
    const TKCaught caught = TKCatch([&] { Mouse(kTKEventMouseUp, 3, 1); });
    EXPECT_EQ(caught.code, kCEErrProtected);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(Column(0, 0, 3), (std::vector<std::string>{"1", "2", "+A1+A2"}));
    EXPECT_EQ(Column(3, 1, 3), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(EntryAt(2, 0), "+A3*10");
}

// Three ways to end a drag without a command, run one after the other on the same selection. Each
// must leave the machine idle and the undo log untouched, or the next would start from a wrong
// state.
TEST_F(CellDragBlock, DropsThatChangeNothing)
{
    // A release on the frame without a move.
    const WGLPOINT p = OnTopEdge(0, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    MouseAt(kTKEventMouseUp, p.x, p.y);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_FALSE(Stepped());
    // Dragged away and back onto its own place.
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 4, 4);
    Mouse(kTKEventMouseMove, 0, 0);
    EXPECT_EQ(Target(), "A1:A3");
    Mouse(kTKEventMouseUp, 0, 0);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_FALSE(Stepped()) << "no command ran";
    EXPECT_EQ(Column(0, 0, 3), (std::vector<std::string>{"1", "2", "+A1+A2"}));
    EXPECT_EQ(Selection(), "A1:A3");
    // A drag that leaves the pane goes without a drop.
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 1, 1);
    // The leave event is handed to the pane directly, without a release of the button. The dragged
    // range and the tracking state must be cleared all the same.
    TKEventRecord leave(kTKEventDragLeave);
    leave.target = pane_;
    pane_->OnDragLeave(&leave);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(machine_->dragged, nullptr);
    EXPECT_EQ(sheetView_->tracking, 0u);
    EXPECT_FALSE(Stepped());
}

TEST_F(CellDragBlock, TheFillHandleGrowsTheBlockAlongOneAxis)
{
    SelectRange(0, 0, 1, 1);
    const WGLPOINT h = OnHandle(1, 1);
    MouseAt(kTKEventMouseDown, h.x, h.y);
    // The handle starts dragging on the press, whereas the frame waits in the pressed state for a
    // first move.
    EXPECT_EQ(machine_->current, kSHMouseDragging);
    EXPECT_EQ(machine_->dragCommand, 0x01181512u);
    EXPECT_FALSE(TKDragBusy()) << "fills stay in the pane";
    // The range is A1:B2, so C5 lies three rows and one column outside it. The larger distance
    // wins, and the block grows down to row 5 with its columns unchanged.
    Mouse(kTKEventMouseMove, 2, 4);  // three rows down, one column right
    EXPECT_EQ(Target(), "A1:B5");
    EXPECT_EQ(machine_->fillAxis, 2u);
    // F5 is now four columns outside against three rows, yet the axis does not switch while the
    // pointer stays below the range.
    Mouse(kTKEventMouseMove, 5, 4);  // while below the range, the fill goes on downward
    EXPECT_EQ(Target(), "A1:B5");
    // Row 2 belongs to the range again, so only the columns are outside and the fill turns to the
    // right.
    Mouse(kTKEventMouseMove, 5, 1);  // back up beside it: to the right
    EXPECT_EQ(Target(), "A1:F2");
    EXPECT_EQ(machine_->fillAxis, 1u);
    Mouse(kTKEventMouseMove, 0, 0);  // back over the range: it shrinks, never past its first cell
    EXPECT_EQ(machine_->fillAxis, 3u);
    EXPECT_EQ(Target(), "A1:A1");
    TKEventRecord leave(kTKEventDragLeave);
    leave.target = pane_;
    pane_->OnDragLeave(&leave);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_FALSE(Stepped());
}

// Only 1 and 2 are the source, so the step of 1 gives 3, 4 and 5. A3 held the formula +A1+A2,
// whose value is also 3; comparing entries instead of values shows that the fill replaced it.
TEST_F(CellDragBlock, TheFillHandleDroppedFillsTheBlockFromTheRange)
{
    SelectRange(0, 0, 0, 1);
    const WGLPOINT h = OnHandle(0, 1);
    MouseAt(kTKEventMouseDown, h.x, h.y);
    Mouse(kTKEventMouseMove, 0, 4);
    EXPECT_EQ(Target(), "A1:A5");
    Mouse(kTKEventMouseUp, 0, 4);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(Column(0, 0, 5), (std::vector<std::string>{"1", "2", "3", "4", "5"})) << "the series goes on";
    EXPECT_EQ(Selection(), "A1:A5");
}

// A second view, of the second sheet, that the block is dragged into.
class CellDragBetweenViews : public CellDragBlock {
protected:
    void SetUp() override
    {
        CellDragBlock::SetUp();
        other_ = NewViewData(sheets_[1]);
        // The view data is linked to the second sheet before a view is made on it, in the same
        // frame as the first view.
        sheets_[1]->views.Insert(&other_->viewLink, sheets_[1]->views.Last(), 0);
        otherView_ = SHWorksheetViewOf(TKCreateView(0, other_, frame_, 0, 0, 500, 300));
        ASSERT_NE(otherView_, nullptr);
        otherPane_ = dynamic_cast<SHcCellPane*>(otherView_->primary);
        ASSERT_NE(otherPane_, nullptr);
        // The layout is worked out here because DragEvent asks for cell rectangles of this pane.
        SHPaneCalcLayout(otherPane_);
    }
    void TearDown() override
    {
        // The view goes before the view data it shows. TearDown also runs after a failed ASSERT in
        // SetUp, so the view may still be null.
        if (otherView_) TKWindowDestroy(otherView_, 0);
        delete other_;
        CellDrag::TearDown();
    }
    // A drag event at the middle of a cell of the other pane.
    uint32_t DragEvent(uint32_t kind, uint32_t column, uint32_t row, uint32_t effects = 0)
    {
        WGLBBOX box{};
        EXPECT_TRUE(SHPaneCellRect(otherPane_, column, row, &box));
        WGLPOINT p{box.x + box.width / 2, box.y + box.height / 2}, origin{0, 0};
        // The window's origin and the cell's middle are both brought to device units; their
        // difference is the position within the pane that the drag record carries.
        WGLMapPoint(otherPane_->context, &origin, WGL_MAP_WINDOW_TO_LOGICAL);
        WGLMapPoint(otherPane_->context, &origin, WGL_MAP_TO_DEVICE);
        WGLMapPoint(otherPane_->context, &p, WGL_MAP_TO_DEVICE);
        TKEventRecord e(kind);
        e.target = otherPane_;
        e.drag = {p.x - origin.x, p.y - origin.y, effects};
        switch (kind) {
        case kTKEventDragEnter:
            return otherPane_->OnDragEnter(&e);
        case kTKEventDragOver:
            return otherPane_->OnDragOver(&e);
        // Every kind other than enter and over is delivered as a drop.
        default:
            return otherPane_->OnDrop(&e);
        }
    }

    SHcViewData* other_ = nullptr;
    SHWorksheetViewBase* otherView_ = nullptr;
    SHcCellPane* otherPane_ = nullptr;
};

TEST_F(CellDragBetweenViews, ARangeDraggedIntoAnotherViewIsCopiedWhereItIsDropped)
{
    const WGLPOINT p = OnTopEdge(0, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 0, 1);
    ASSERT_TRUE(TKDragBusy());
    auto* machine = static_cast<SHcCellPaneMouse*>(otherPane_->machine);
    // The other pane is entered before the first is left, so for a moment both machines are
    // dragging. Leaving the first must reset only its own machine and not end the drag service.
    DragEvent(kTKEventDragEnter, 0, 1);
    EXPECT_EQ(machine->current, kSHMouseDragging);
    EXPECT_EQ(otherView_->tracking, 3u);
    TKEventRecord leave(kTKEventDragLeave);
    leave.target = pane_;
    pane_->OnDragLeave(&leave);
    EXPECT_EQ(machine_->current, kSHMouseIdle) << "the view it left";
    EXPECT_TRUE(TKDragBusy()) << "the drag goes on in the other";
    // From A2, where the pointer came in, to C4 is two columns and two rows. A1:A3 shifted by as
    // much is C3:C5, and its sum reads +C3+C4.
    DragEvent(kTKEventDragOver, 2, 3);
    DragEvent(kTKEventDrop, 2, 3, kTKDropCopy);
    EXPECT_EQ(machine->current, kSHMouseIdle);
    EXPECT_FALSE(TKDragBusy());
    EXPECT_EQ(otherView_->tracking, 0u);
    char text[32] = {};
    const uint16_t extent[6] = {0, 0, 1, 0, 0, 1};
    SHcRange* second = SHRangeOver(ws_->doc, extent, 0);
    second->AddRef(0);
    std::vector<std::string> copied;
    for (uint16_t r = 2; r <= 4; ++r) {
        const uint16_t cell[3] = {2, r, 1};
        SHCellEntryText(second, cell, text, sizeof text);
        copied.push_back(text);
    }
    second->Release(0);
    EXPECT_EQ(copied, (std::vector<std::string>{"1", "2", "+C3+C4"})) << "on the second sheet, from C3";
    // The source keeps its entries, as the drop asked for a copy.
    EXPECT_EQ(Column(0, 0, 3), (std::vector<std::string>{"1", "2", "+A1+A2"}));
}

// B1:E1 hold 2 to 5, F1 refers to B1.
class CellDragColumns : public CellDrag {
protected:
    void BeforeOpen() override
    {
        CellDrag::BeforeOpen();
        // Each cell holds its column index plus one, so an entry tells which column it came from.
        for (uint32_t c = 1; c <= 4; ++c) Enter(c, 0, std::to_string(c + 1).c_str());
        Enter(5, 0, "+B1");
    }
    void SetUp() override
    {
        CellDrag::SetUp();
        // Rows 0 to 65535 are the full height of the sheet, which makes B and C whole columns.
        SelectRange(1, 0, 2, 65535);
        before_ = TKUndoNewestStep();
    }
};

// B:C are dropped at E and inserted before it. Once they are gone from their old place, the 4 of D
// moves to B, and 2 and 3 land in C and D. E keeps its 5, and F1 follows the 2 to C1.
TEST_F(CellDragColumns, WholeColumnsMovedOntoAnotherAreInsertedThereInOneStep)
{
    const WGLPOINT p = OnTopEdge(1, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 4, 3);  // down as well: whole columns move across only
    // From B to E is three columns, so B:C aims at E:F. The three rows down are ignored.
    EXPECT_EQ(Target(), "E1:F65536");
    Mouse(kTKEventMouseUp, 4, 3);
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(EntryAt(1, 0), "4");
    EXPECT_EQ(EntryAt(2, 0), "2");
    EXPECT_EQ(EntryAt(3, 0), "3");
    EXPECT_EQ(EntryAt(4, 0), "5");
    EXPECT_EQ(EntryAt(5, 0), "+C1") << "the formula follows its cell";
    // The selection is C:D and not the target E:F, because taking out the two source columns
    // shifts what follows two to the left.
    EXPECT_EQ(Selection(), "C1:D65536");
    TKUndoPerform(nullptr);
    for (uint32_t c = 1; c <= 4; ++c) EXPECT_EQ(EntryAt(c, 0), std::to_string(c + 1));
    EXPECT_EQ(EntryAt(5, 0), "+B1");
}

TEST_F(CellDragColumns, WholeColumnsRefusedOnAProtectedSheetLeaveNoInsertedColumns)
{
    ProtectSheet();
    const WGLPOINT p = OnTopEdge(1, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 4, 0);
    const TKCaught caught = TKCatch([&] { Mouse(kTKEventMouseUp, 4, 0); });
    EXPECT_EQ(caught.code, kCEErrProtected);
    for (uint32_t c = 1; c <= 4; ++c) EXPECT_EQ(EntryAt(c, 0), std::to_string(c + 1));
    EXPECT_EQ(EntryAt(5, 0), "+B1");
    // Two columns inserted at E would have pushed F1 to H1, column 7. An empty H1 with +B1 still
    // in F1 shows that the insertion was undone.
    EXPECT_EQ(EntryAt(7, 0), "") << "the columns inserted at the target are taken out again";
}

// One column to the right puts B:C on C:D, and the two share C. A block of cells may be moved over
// itself, but whole columns may not, as they would be inserted inside their own source.
TEST_F(CellDragColumns, WholeColumnsDroppedOverThemselvesAreRefused)
{
    const WGLPOINT p = OnTopEdge(1, 0);
    MouseAt(kTKEventMouseDown, p.x, p.y);
    Mouse(kTKEventMouseMove, 2, 0);
    EXPECT_EQ(Target(), "C1:D65536");
    const TKCaught caught = TKCatch([&] { Mouse(kTKEventMouseUp, 2, 0); });
    EXPECT_EQ(caught.code, kSHErrDropOntoItself);
    // Exactly one report is expected, besides the error that is thrown.
    EXPECT_EQ(reported, std::vector<uint32_t>{kSHErrDropOntoItself});
    EXPECT_EQ(machine_->current, kSHMouseIdle);
    EXPECT_EQ(machine_->dragged, nullptr);
    EXPECT_EQ(TKGetCaptureWindow(), nullptr);
    EXPECT_FALSE(Stepped());
    for (uint32_t c = 1; c <= 4; ++c) EXPECT_EQ(EntryAt(c, 0), std::to_string(c + 1));
}

}  // namespace

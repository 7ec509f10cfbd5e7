// Selecting as a person does it: Ctrl adds blocks to the selection and takes one out again,
// the screen shows every block as a fresh paint does, Copy refuses several blocks and Del
// clears them all; scripts add, remove and select blocks by id; the scroll bar's thumb
// dragged scrolls the sheet; a held arrow key and a script's moves by id move the cell pointer
// and the sheet scrolls with it.
#include "road_fixture.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkviewdset.h"
#include "framework/windows/tkwitems.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32cursor.h"
#include "platform/win32/w32metrics.h"
#include "resources/shellstringids.h"
#include "sheet/model/shmovement.h"
#include "sheet/model/shviewcommands.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shmultiselect.h"
#include "sheet/views/shviewscrollbars.h"

namespace {

// What the main frame shows when everything is painted afresh.
void PaintAfresh(RoadApp& t)
{
    RedrawWindow(t.MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    t.Turn();
}

// The colour the main frame shows at a point of the screen.
uint32_t PixelAt(RoadApp& t, POINT at)
{
    std::vector<uint32_t> all;
    int width = 0, height = 0;
    RECT frame{};
    GetWindowRect(t.MainWindow(), &frame);
    if (!DisplayCapture(t.MainWindow(), &all, &width, &height)) return 0;
    const int x = at.x - frame.left, y = at.y - frame.top;
    return x >= 0 && y >= 0 && x < width && y < height ? all[size_t(y) * size_t(width) + size_t(x)] : 0;
}

// A left press at one point and its release at another, Ctrl held around both.
void CtrlDrag(POINT from, POINT to)
{
    W32InputKey(VK_CONTROL, true);
    W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
    W32InputMouseMove(to.x, to.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
    W32InputKey(VK_CONTROL, false);
}

TEST_F(RoadTest, CtrlAddsBlocksThatShowAsAFreshPaintAndCopyRefusesThem)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHWorksheetViewBase* view = SheetView(book);
    ASSERT_NE(view, nullptr);
    SHcMVDS* ws = view->worksheet;
    const POINT b2 = CellPoint(book, 1, 1), d4 = CellPoint(book, 3, 3), e6 = CellPoint(book, 4, 5);
    const POINT h10 = CellPoint(book, 7, 9);
    ASSERT_GE(h10.x, 0);
    const uint32_t plain = PixelAt(*this, h10);
    Click(MainWindow(), 300, 300);
    W32InputMouseButton(W32_BUTTON_LEFT, true, b2.x, b2.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, b2.x, b2.y);
    Turn();
    CtrlDrag(d4, e6);
    Turn();
    TKcViewSetMemberPart* members = SHSelectionMembers(ws);
    ASSERT_NE(members, nullptr) << "two blocks are selected";
    EXPECT_EQ(members->Count(), 2);
    EXPECT_NE(PixelAt(*this, b2), plain) << "the first block shows as selected";
    EXPECT_NE(PixelAt(*this, e6), plain) << "and the block added";
    std::vector<uint32_t> after = BookPixels();
    ASSERT_FALSE(after.empty());
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "after adding a block";

    // Several blocks are no block to copy: Ctrl+C puts nothing on the clipboard.
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    CloseClipboard();
    Stroke('C', false, true);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;

    // Ctrl and a click on the first block take it out again.
    CtrlDrag(b2, b2);
    Turn();
    EXPECT_EQ(SHSelectionMembers(ws), nullptr) << "one block is left, the selection alone";
    EXPECT_EQ(PixelAt(*this, b2), plain);
    after = BookPixels();
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "after taking a block out";
    Stroke('C', false, true);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "one block copies again";
}

// The screen point in the middle of a column's heading.
POINT HeadingPoint(BKcMViewDSet* book, uint32_t column)
{
    SHWorksheetViewBase* view = SheetView(book);
    SHcPane* headings = view ? view->FindPane(kSHPaneColumnHeadings) : nullptr;
    WGLBBOX box{};
    if (!headings || !SHPaneCellRect(headings, column, headings->firstRow, &box)) return {-1, -1};
    int32_t x = 0, y = 0;
    TKWindowHostOffset(headings, &x, &y);
    POINT at{x + box.x + box.width / 2, y + box.y + box.height / 2};
    ClientToScreen(headings->host->nativeWindow, &at);
    return at;
}

TEST_F(RoadTest, CtrlOnAColumnHeadingAddsTheColumnAndShowsAsAFreshPaint)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHcMVDS* ws = SheetView(book)->worksheet;
    const POINT b = HeadingPoint(book, 1), d = HeadingPoint(book, 3), b5 = CellPoint(book, 1, 4);
    ASSERT_GE(d.x, 0);
    Click(MainWindow(), 300, 300);
    W32InputMouseButton(W32_BUTTON_LEFT, true, b.x, b.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, b.x, b.y);
    Turn();
    CtrlDrag(d, d);
    Turn();
    ASSERT_NE(SHSelectionMembers(ws), nullptr);
    EXPECT_EQ(SHSelectionMembers(ws)->Count(), 2);
    EXPECT_NE(PixelAt(*this, b5), PixelAt(*this, CellPoint(book, 2, 4))) << "column B stays selected";
    const std::vector<uint32_t> after = BookPixels();
    ASSERT_FALSE(after.empty());
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels());
}

TEST_F(RoadTest, TheMouseOverAColumnsBorderShowsTheBordersCursorAndOffItTheArrow)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const POINT a = HeadingPoint(book, 0), b = HeadingPoint(book, 1);
    ASSERT_GE(b.x, 0);
    W32InputMouseMove((a.x + b.x) / 2, a.y);
    Turn();
    ASSERT_NE(GetCursor(), HCURSOR(0));
    EXPECT_EQ(W32CursorResourceId(GetCursor()), kVRDCursorColumnBorder);
    W32InputMouseMove(a.x, a.y);
    Turn();
    EXPECT_EQ(GetCursor(), LoadCursorA(0, MAKEINTRESOURCEA(IDC_ARROW)));
}

TEST_F(RoadTest, DelClearsEveryBlockOfSeveral)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    for (const char* number : {"1", "2", "3", "4"}) {  // A1:A4
        Enter(number);
        Stroke(VK_DOWN);
    }
    const POINT a1 = CellPoint(book, 0, 0), a3 = CellPoint(book, 0, 2);
    W32InputMouseButton(W32_BUTTON_LEFT, true, a1.x, a1.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, a1.x, a1.y);
    Turn();
    CtrlDrag(a3, a3);
    Turn();
    Stroke(VK_DELETE);
    EXPECT_EQ(CellNumber(book, 0, 0), -1) << "the first block is cleared";
    EXPECT_EQ(CellNumber(book, 0, 2), -1) << "and the block added";
    EXPECT_EQ(CellNumber(book, 0, 1), 2);
    EXPECT_EQ(CellNumber(book, 0, 3), 4);
}

TEST_F(RoadTest, AddToSelectionAndRemoveFromSelectionByIdWorkOnTheSheetsSelection)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHWorksheetViewBase* view = SheetView(book);
    ASSERT_NE(view, nullptr);
    SHcMVDS* ws = view->worksheet;
    const POINT b2 = CellPoint(book, 1, 1);
    Click(MainWindow(), 300, 300);
    W32InputMouseButton(W32_BUTTON_LEFT, true, b2.x, b2.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, b2.x, b2.y);
    Turn();
    const uint16_t extent[6] = {3, 3, uint16_t(ws->CurrentSheet()), 4, 4, uint16_t(ws->CurrentSheet())};
    SHcRange* range = SHRangeOver(ws->doc, extent, 0);
    range->AddRef(0);
    TKExecuteCommand(range, nullptr, kTKCmdSelectAdd, nullptr, 0, 0, 0);
    Turn();
    ASSERT_NE(SHSelectionMembers(ws), nullptr);
    EXPECT_EQ(SHSelectionMembers(ws)->Count(), 2);
    EXPECT_EQ(ws->cellPointer.firstColumn, 3u);
    std::vector<uint32_t> after = BookPixels();
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "the block joined shows as a fresh paint";
    TKExecuteCommand(range, nullptr, kTKCmdSelectDrop, nullptr, 0, 0, 0);
    Turn();
    EXPECT_EQ(SHSelectionMembers(ws), nullptr);
    EXPECT_EQ(ws->cellPointer.firstColumn, 1u);
    after = BookPixels();
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "the block left shows as a fresh paint";

    // Select by id makes the block the selection alone, even out of several.
    TKExecuteCommand(range, nullptr, kTKCmdSelectAdd, nullptr, 0, 0, 0);
    Turn();
    ASSERT_NE(SHSelectionMembers(ws), nullptr);
    TKExecuteCommand(range, nullptr, kTKCmdSelect, nullptr, 0, 0, 0);
    Turn();
    EXPECT_EQ(SHSelectionMembers(ws), nullptr);
    EXPECT_EQ(static_cast<TKcObject*>(SHGetActiveRange(ws, true)), static_cast<TKcObject*>(range));
    EXPECT_EQ(ws->cellPointer.firstColumn, 3u);
    EXPECT_EQ(ws->cellPointer.firstRow, 3u);
    after = BookPixels();
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "the block selected shows as a fresh paint";
    range->Release(0);
}

TEST_F(RoadTest, DraggingTheScrollBarsThumbScrollsTheSheetAndLeavesNoTip)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHWorksheetViewBase* view = SheetView(book);
    ASSERT_NE(view, nullptr);
    SHViewUpdateScrollBars(view);
    TKcScrollBar* bar = view->modelFields.vertical.bar;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->nativeWindow, HWND(0));
    RECT r{};
    GetWindowRect(bar->nativeWindow, &r);
    // The thumb lies just below the upper arrow while the sheet shows its first row.
    const int x = (r.left + r.right) / 2, y = r.top + GetSystemMetrics(SM_CYVSCROLL) + 3;
    W32InputMouseButton(W32_BUTTON_LEFT, true, x, y);
    W32InputMouseMove(x, y + 60);
    W32InputMouseMove(x, y + 120);
    W32InputMouseButton(W32_BUTTON_LEFT, false, x, y + 120);
    Turn();
    SHcPane* cells = view->FindPane(kSHPaneMain);
    ASSERT_NE(cells, nullptr);
    EXPECT_GT(cells->firstRow, 0u) << "the sheet scrolled where the thumb was let go";
    EXPECT_EQ(view->worksheet->cellPointer.firstRow, 0u) << "the cell pointer stays";
    const std::vector<uint32_t> after = BookPixels();
    ASSERT_FALSE(after.empty());
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "no position tip is left on the sheet";
}

// The sheet scrolled by the vertical bar's lower arrow past the end of its range counts as
// scrolled: the range does not grow with the rows scrolled to, and the thumb stays at its end;
// a move of the cell pointer ends it, and the range follows the rows shown again.
TEST_F(RoadTest, ScrollingByTheBarKeepsItsRangeUntilTheCellPointerMoves)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHWorksheetViewBase* view = SheetView(book);
    ASSERT_NE(view, nullptr);
    SHViewUpdateScrollBars(view);
    const SHScrollBarCache& bar = view->modelFields.vertical;
    ASSERT_NE(bar.bar, nullptr);
    const uint32_t high = bar.high;
    SHcPane* cells = view->FindPane(kSHPaneMain);
    ASSERT_NE(cells, nullptr);
    RECT r{};
    GetWindowRect(bar.bar->nativeWindow, &r);
    const int x = (r.left + r.right) / 2, y = r.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2;
    for (uint32_t i = 0; i < high + 10; ++i) {
        W32InputMouseButton(W32_BUTTON_LEFT, true, x, y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, x, y);
        Turn();
    }
    ASSERT_GT(cells->firstRow, high) << "scrolled past the range's end";
    EXPECT_EQ(view->worksheet->scrolled, 1u);
    EXPECT_EQ(bar.high, high) << "the range keeps its end while the sheet is scrolled";
    EXPECT_EQ(bar.position, high) << "the thumb at the end of the range";
    Stroke(VK_DOWN);
    EXPECT_EQ(view->worksheet->scrolled, 0u) << "the cell pointer moved";
    EXPECT_GE(bar.high, cells->firstRow) << "the range reaches the rows shown again";
}

// A view command by id on the worksheet, as a script gives it; its answer.
uint32_t RunMove(SHcMVDS* ws, uint32_t command, uint32_t first, uint32_t second)
{
    TKValue args[2], result;
    for (TKValue* v : {&args[0], &args[1], &result}) TKValueInitRecord(v);
    TKValueSet(&args[0], first, kTKValLong);
    TKValueSet(&args[1], second, kTKValLong);
    TKExecuteCommand(ws, &result, command, args, 2, 0, 0);
    const uint32_t answer = (result.flags & kTKValEmpty) ? 0 : uint32_t(result.payload);
    for (TKValue* v : {&args[0], &args[1], &result}) TKValueClear(v);
    return answer;
}

TEST_F(RoadTest, AHeldArrowAndAScriptsMovesByIdMoveTheCellPointerAndScrollTheSheet)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHWorksheetViewBase* view = SheetView(book);
    ASSERT_NE(view, nullptr);
    SHcMVDS* ws = view->worksheet;
    SHcPane* cells = view->FindPane(kSHPaneMain);
    ASSERT_NE(cells, nullptr);
    const POINT a1 = CellPoint(book, 0, 0);
    W32InputMouseButton(W32_BUTTON_LEFT, true, a1.x, a1.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, a1.x, a1.y);
    Turn();
    for (int i = 0; i < 60; ++i) W32InputKey(VK_DOWN, true);
    W32InputKey(VK_DOWN, false);
    Turn();
    EXPECT_EQ(ws->cellPointer.firstRow, 60u);
    EXPECT_GT(cells->firstRow, 0u) << "the sheet scrolled with the cell pointer";
    EXPECT_LE(cells->firstRow, 60u);
    std::vector<uint32_t> after = BookPixels();
    PaintAfresh(*this);
    EXPECT_TRUE(after == BookPixels()) << "the moved cell pointer shows as a fresh paint";

    EXPECT_EQ(RunMove(ws, kSHCmdMoveCellPointer, kSHMoveUp, 60), 60u);
    Turn();
    EXPECT_EQ(ws->cellPointer.firstRow, 0u);
    EXPECT_EQ(cells->firstRow, 0u) << "the sheet scrolled back to the cell pointer";
    EXPECT_EQ(RunMove(ws, kSHCmdMoveOrigin, kSHMoveDown, 10), 1u);
    Turn();
    EXPECT_EQ(cells->firstRow, 10u);
    EXPECT_EQ(ws->cellPointer.firstRow, 0u) << "the cell pointer stays";

    // Under Scroll Lock a held arrow scrolls the sheet and leaves the cell pointer.
    W32InputKey(VK_SCROLL, true);
    W32InputKey(VK_SCROLL, false);
    for (int i = 0; i < 5; ++i) W32InputKey(VK_DOWN, true);
    W32InputKey(VK_DOWN, false);
    W32InputKey(VK_SCROLL, true);
    W32InputKey(VK_SCROLL, false);
    Turn();
    EXPECT_EQ(cells->firstRow, 15u);
    EXPECT_EQ(ws->cellPointer.firstRow, 0u);
}

}  // namespace

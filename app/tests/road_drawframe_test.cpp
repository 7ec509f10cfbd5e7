// A designer frame on a workbook's block: set through the range's frame properties by id as a
// script sets them, saved with File > Save and opened again on the drawing model the DRAW tool
// makes, then carried by a QuickMove of the block, as the frame properties read it; painted
// around its cells, widened with a column widened by its heading and narrowed again by undo.
#include "road_fixture.h"

#include "draw/draw.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/range/shrange.h"
#include "testsupport/png/views_png.h"

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

// A frame property of the block, read by id.
int32_t FrameValue(BKcMViewDSet* book, const uint16_t block[6], uint32_t id)
{
    // The six numbers of a block are zero-based, column before row, with both corners included:
    // {1, 1, 0, 3, 4, 0} runs from column 1, row 1 to column 3, row 4, which is B2:D5. The range
    // made here belongs to this function, which deletes it before returning.
    SHcRange* range = SHRangeOver(book->folder->record, block, 0);
    TKValue value;
    TKValueInitRecord(&value);
    TKInvokeById(range, 0, id, &value, 0);
    // Taken out before the clear below, after which the record no longer holds the result.
    int32_t got = TKValueLong(&value);
    TKValueClear(&value);
    delete range;
    return got;
}

// Writes one frame property as an undo step of its own, so two calls leave two steps. The failure
// check is not a fatal one: when the property call raises an error, the step is still ended and
// the value and range are still released.
void SetFrameValue(BKcMViewDSet* book, const uint16_t block[6], uint32_t id, int32_t v)
{
    SHcRange* range = SHRangeOver(book->folder->record, block, 0);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, uint32_t(v), kTKValLong);
    TKUndoBeginStep(uintptr_t("frame"), kTKStepUndoable, true);
    EXPECT_FALSE(TKCatch([&] { TKSetById(range, 0, id, &value, 0); }));
    TKUndoEndStep();
    TKValueClear(&value);
    delete range;
}

TEST_F(RoadTest, ADesignerFrameComesBackFromTheFileAndMovesWithItsBlock)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const uint16_t block[6] = {1, 1, 0, 3, 4, 0};  // B2:D5
    // Only style and colour are set in this test. That the frame is also shown is left to follow
    // from them, and is checked after reopening.
    SetFrameValue(book, block, kSHPropDesignerFrameStyle, 3);
    SetFrameValue(book, block, kSHPropDesignerFrameColor, 12);
    DRcDrawMViewDSet* model = SHSheetDrawModel(FirstSheet(book));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->tool, DRGetTool()) << "made by the DRAW tool's factory";
    EXPECT_EQ(model->GetClassId(), kDRDrawModelClass);

    // Drive D stands for the test's folder, so the file saved as D:\framed.vyn is looked for below
    // as root + "/framed.vyn".
    W32SetDrive('D', root);
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Save;
    answer.files = {"D:\\framed.vyn"};
    // The answer has to be queued before the menu is picked, since the dialog opens while the
    // command runs.
    W32QueueDialogAnswer(answer);
    PickFromMenu('F', 'S');
    ASSERT_TRUE(std::filesystem::exists(root + "/framed.vyn"));
    // The first session ends completely here, so what is read afterwards can only come from the
    // file. Pointers into the old workbook end with it, which is why book is fetched again.
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/framed.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    SHcMVDS* ws = FirstSheet(book);
    ASSERT_NE(ws, nullptr);
    DRcDrawObject* frame = SHFindDesignerFrame(nullptr, ws, block);
    ASSERT_NE(frame, nullptr) << "the frame is not back";
    EXPECT_EQ(frame->kind, kDRDesignerKind);
    EXPECT_EQ(frame->CastTo(kDRDrawObjectClass), static_cast<TKcObject*>(frame));
    ASSERT_NE(frame->model, nullptr);
    EXPECT_EQ(frame->model->tool, DRGetTool());
    EXPECT_TRUE(frame->IsVisible());
    EXPECT_EQ(FrameValue(book, block, kSHPropShowDesignerFrame), 1);
    EXPECT_EQ(FrameValue(book, block, kSHPropDesignerFrameStyle), 3);
    EXPECT_EQ(FrameValue(book, block, kSHPropDesignerFrameColor), 12);

    // QuickMove of the block to F10, by id.
    const uint16_t target[6] = {5, 9, 0, 7, 12, 0};  // F10:H13
    SHcRange* from = SHRangeOver(book->folder->record, block, 0);
    // The target has the size of the source: columns 5 to 7 and rows 9 to 12 are three by four
    // cells, as in B2:D5.
    SHcRange* to = SHRangeOver(book->folder->record, target, 0);
    TKValue argument;
    TKValueInitRecord(&argument);
    // The cast to TKcObject comes first so that the stored number is the address of that base, not
    // of the derived range. The range must outlive the command, so both are deleted only after it.
    TKValueSet(&argument, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(to)), kTKValObject);
    EXPECT_FALSE(TKCatch([&] { TKExecuteCommand(from, nullptr, kRGCmdMoveTo, &argument, 1, 0, 0); }));
    delete from;
    delete to;
    Turn();
    EXPECT_EQ(FrameValue(book, target, kSHPropShowDesignerFrame), 1) << "the frame stayed behind";
    EXPECT_EQ(FrameValue(book, target, kSHPropDesignerFrameStyle), 3);
    EXPECT_EQ(FrameValue(book, target, kSHPropDesignerFrameColor), 12);
    // Together with the checks on the target, this tells a move from a copy: the old block must no
    // longer report a frame.
    EXPECT_EQ(FrameValue(book, block, kSHPropShowDesignerFrame), 0);
}

// The cells A1 to F7 of the cell pane, painted afresh.
ViewsPicture Around(RoadTest& t)
{
    RedrawWindow(t.MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    t.Turn();
    // The picture starts at A1's top left corner, so a screen rectangle is turned into picture
    // coordinates by subtracting A1's corner.
    const RECT first = t.OnScreen(kSHPaneMain, 0, 0), last = t.OnScreen(kSHPaneMain, 5, 6);
    return t.Picture({first.left, first.top, last.right, last.bottom});
}

// How many pixels of the picture differ from its grid's colour at the top left.
size_t Marked(const ViewsPicture& p, const RECT& r, const RECT& origin)
{
    size_t n = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) {
            const LONG px = x - origin.left, py = y - origin.top;
            // Parts of the rectangle outside the picture are skipped and add nothing to the count.
            if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
            // The colour compared with is the pixel at x 1, y 1: in a picture 400 pixels wide that
            // is index 401.
            n += p.pixels[size_t(py) * size_t(p.width) + size_t(px)] != p.pixels[size_t(p.width) + 1];
        }
    return n;
}

TEST_F(RoadTest, ADesignerFrameIsPaintedAroundItsCellsAndFollowsAWidenedColumn)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const ViewsPicture plain = Around(*this);
    const uint16_t block[6] = {1, 1, 0, 3, 4, 0};  // B2:D5
    SetFrameValue(book, block, kSHPropDesignerFrameStyle, 3);
    SetFrameValue(book, block, kSHPropDesignerFrameColor, 12);
    const ViewsPicture framed = Around(*this);
    ASSERT_GT(framed.width, 0);
    EXPECT_EQ(ViewsCompareReference(framed, "designer_frame"), "");
    // The band lies outside B2:D5: left of B (9 pixels of style 3) and below row 5 (12).
    const RECT a1 = OnScreen(kSHPaneMain, 0, 0), b3 = OnScreen(kSHPaneMain, 1, 2),
               c3 = OnScreen(kSHPaneMain, 2, 3), d5 = OnScreen(kSHPaneMain, 3, 4);
    // The strip runs from 8 to 2 pixels left of column B, inside the 9-pixel band, and stays 2
    // pixels clear of the row's edges. The same strip in the plain picture must count zero, so the
    // marks come from the frame.
    EXPECT_GT(Marked(framed, {b3.left - 8, b3.top + 2, b3.left - 2, b3.bottom - 2}, a1), 0u) << "left band";
    EXPECT_EQ(Marked(plain, {b3.left - 8, b3.top + 2, b3.left - 2, b3.bottom - 2}, a1), 0u);
    EXPECT_GT(Marked(framed, {d5.left + 2, d5.bottom + 2, d5.right - 2, d5.bottom + 10}, a1), 0u)
        << "bottom band";
    // Column 2, row 3 is C4, which touches no edge of B2:D5. Equal counts with and without the
    // frame are asked for, not zero.
    EXPECT_EQ(Marked(framed, {c3.left + 2, c3.top + 2, c3.right - 2, c3.bottom - 2}, a1),
              Marked(plain, {c3.left + 2, c3.top + 2, c3.right - 2, c3.bottom - 2}, a1))
        << "the cells inside keep their look";

    // Column C widened by 40 pixels at its heading's right border.
    SHcMVDS* ws = FirstSheet(book);
    DRcDrawObject* frame = SHFindDesignerFrame(nullptr, ws, block);
    ASSERT_NE(frame, nullptr);
    // A copy, because the frame's own bounds change with the column.
    const DRRect before = frame->bounds;
    SHcPane* columns = SheetView(book)->FindPane(kSHPaneColumnHeadings);
    ASSERT_NE(columns, nullptr);
    WGLBBOX heading{};
    ASSERT_TRUE(SHPaneCellRect(columns, 2, columns->firstRow, &heading));
    int32_t x = 0, y = 0;
    TKWindowHostOffset(columns, &x, &y);
    // The last pixel inside the heading of C: a heading 80 wide starting at 100 covers 100 to 179,
    // so the press lands on 179.
    POINT border{x + heading.x + heading.width - 1, y + 5};
    ClientToScreen(columns->host->nativeWindow, &border);
    W32InputMouseButton(W32_BUTTON_LEFT, true, border.x, border.y);
    Turn();
    for (int d = 10; d <= 40; d += 10) {
        W32InputMouseMove(border.x + d, border.y);
        Turn();
    }
    W32InputMouseButton(W32_BUTTON_LEFT, false, border.x + 40, border.y);
    Turn();
    frame = SHFindDesignerFrame(nullptr, ws, block);
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->bounds.right, before.right) << "the frame widens with its column";
    // C lies to the right of the frame's left edge, so widening it must leave that edge alone.
    EXPECT_EQ(frame->bounds.left, before.left);
    const ViewsPicture wide = Around(*this);
    EXPECT_EQ(ViewsCompareReference(wide, "designer_frame_wide"), "");
    EXPECT_FALSE(wide.pixels == framed.pixels);

    // The widening is the newest step; the two frame properties were set in earlier ones, so the
    // frame itself must survive this undo.
    Stroke('Z', false, true);
    frame = SHFindDesignerFrame(nullptr, ws, block);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bounds.right, before.right) << "undo narrows the frame with its column";
    EXPECT_TRUE(Around(*this).pixels == framed.pixels) << "undo shows the narrow frame again";

    W32SetDrive('D', root);
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Save;
    answer.files = {"D:\\painted.vyn"};
    W32QueueDialogAnswer(answer);
    PickFromMenu('F', 'S');
    ASSERT_TRUE(std::filesystem::exists(root + "/painted.vyn"));
    Stop();
    DisplayStop();
    ASSERT_TRUE(Start(root + "/painted.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(Around(*this).pixels == framed.pixels) << "the reopened workbook shows the frame";

    // The sheet's drawing layer hidden, as its option property hides it, then shown again.
    ws = FirstSheet(book);
    // The lambda holds ws by reference and so works on the sheet just fetched from the reopened
    // workbook.
    auto showLayer = [&](bool on) {
        TKUndoBeginStep(uintptr_t("options"), kTKStepUndoable, true);
        EXPECT_FALSE(TKCatch([&] { SHSetDisplayOptionBits(ws, kSHOptDrawLayer, on, false); }));
        TKUndoEndStep();
        Turn();
    };
    showLayer(false);
    const ViewsPicture hidden = Around(*this);
    // The rectangles measured before the save still serve, as only their distance from A1 counts.
    EXPECT_EQ(Marked(hidden, {b3.left - 8, b3.top + 2, b3.left - 2, b3.bottom - 2}, a1), 0u)
        << "the layer hidden";
    showLayer(true);
    // Equality of the whole picture shows that hiding the layer kept the frame and its look.
    EXPECT_TRUE(Around(*this).pixels == framed.pixels) << "the layer shown again";
}

}  // namespace

// A designer frame picked and resized with the mouse: a click on its band selects it and its
// handles are painted, a handle dragged to the right widens it over the cells, and Ctrl+Z
// gives its old size back.
#include "road_fixture.h"

#include "draw/draw.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/range/shrange.h"
#include "testsupport/png/views_png.h"

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

void SetFrameStyle(BKcMViewDSet* book, const uint16_t block[6], int32_t style)
{
    SHcRange* range = SHRangeOver(book->folder->record, block, 0);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, uint32_t(style), kTKValLong);
    TKUndoBeginStep(uintptr_t("frame"), kTKStepUndoable, true);
    EXPECT_FALSE(TKCatch([&] { TKSetById(range, 0, kSHPropDesignerFrameStyle, &value, 0); }));
    TKUndoEndStep();
    TKValueClear(&value);
    delete range;
}

// The cells A1 to F7 of the cell pane, painted afresh.
ViewsPicture Around(RoadTest& t)
{
    RedrawWindow(t.MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    t.Turn();
    const RECT first = t.OnScreen(kSHPaneMain, 0, 0), last = t.OnScreen(kSHPaneMain, 5, 6);
    return t.Picture({first.left, first.top, last.right, last.bottom});
}

// A point of the main frame's surface on the screen.
POINT ScreenPoint(RoadTest& t, LONG x, LONG y)
{
    RECT frame{};
    GetWindowRect(t.MainWindow(), &frame);
    return {frame.left + x, frame.top + y};
}

void Drag(RoadTest& t, POINT from, POINT to)
{
    W32InputMouseMove(from.x, from.y);
    t.Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
    t.Turn();
    for (int step = 1; step <= 4; ++step) {
        W32InputMouseMove(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
        t.Turn();
    }
    W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
    t.Turn();
}

TEST_F(RoadTest, ADesignerFrameIsSelectedByItsBandResizedByAHandleAndUndone)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const uint16_t block[6] = {1, 1, 0, 3, 4, 0};  // B2:D5
    SetFrameStyle(book, block, 3);
    DRcDrawObject* frame = SHFindDesignerFrame(nullptr, FirstSheet(book), block);
    ASSERT_NE(frame, nullptr);
    DRcDrawMViewDSet* model = frame->model;
    ASSERT_NE(model, nullptr);
    const ViewsPicture framed = Around(*this);

    // A click on the band left of B3 (style 3 paints 9 pixels outside the cells).
    const RECT b3 = OnScreen(kSHPaneMain, 1, 2), d5 = OnScreen(kSHPaneMain, 3, 4);
    const POINT band = ScreenPoint(*this, b3.left - 4, (b3.top + b3.bottom) / 2);
    W32InputMouseButton(W32_BUTTON_LEFT, true, band.x, band.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, band.x, band.y);
    Turn();
    ASSERT_EQ(model->selection.Count(), 1u) << "the click on the band selects the frame";
    EXPECT_EQ(model->selection.ObjectAt(0), frame);
    const ViewsPicture selected = Around(*this);
    EXPECT_EQ(ViewsCompareReference(selected, "designer_frame_selected"), "");
    EXPECT_FALSE(selected.pixels == framed.pixels) << "the handles are painted";

    // The right handle (at the right edge of D, halfway down) dragged 60 pixels to the right.
    const DRRect before = frame->bounds;
    const RECT b2 = OnScreen(kSHPaneMain, 1, 1);
    const POINT handle = ScreenPoint(*this, d5.right, (b2.top + d5.bottom) / 2);
    Drag(*this, handle, {handle.x + 60, handle.y});
    frame = model->selection.ObjectAt(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->bounds.right, before.right) << "the frame is wider";
    EXPECT_EQ(frame->bounds.left, before.left);
    EXPECT_EQ(frame->bounds.top, before.top);
    EXPECT_EQ(frame->bounds.bottom, before.bottom);
    EXPECT_FALSE(Around(*this).pixels == selected.pixels);

    Stroke('Z', false, true);
    EXPECT_EQ(frame->bounds.right, before.right) << "undo gives the old size back";
    EXPECT_EQ(frame->bounds.left, before.left);
    EXPECT_TRUE(Around(*this).pixels == selected.pixels) << "and shows it";

    // Dragged past the left edge, the top right handle goes on as the top left one.
    const RECT a2 = OnScreen(kSHPaneMain, 0, 1);
    Drag(*this, ScreenPoint(*this, d5.right, b2.top), ScreenPoint(*this, (a2.left + a2.right) / 2, b2.top));
    EXPECT_LT(frame->bounds.left, before.left) << "its left edge went left";
    EXPECT_EQ(frame->bounds.right, before.left) << "and the old left edge is its right";
    EXPECT_EQ(frame->bounds.top, before.top);
}

}  // namespace

TEST_F(RoadTest, ADesignerFrameMovesByADragThatEscapeCancelsAndACellClickDeselects)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const uint16_t block[6] = {1, 1, 0, 3, 4, 0};  // B2:D5
    SetFrameStyle(book, block, 3);
    DRcDrawObject* frame = SHFindDesignerFrame(nullptr, FirstSheet(book), block);
    ASSERT_NE(frame, nullptr);
    DRcDrawMViewDSet* model = frame->model;
    const DRRect before = frame->bounds;
    const RECT b3 = OnScreen(kSHPaneMain, 1, 2);
    const POINT band = ScreenPoint(*this, b3.left - 4, (b3.top + b3.bottom) / 2);

    // A press and release without movement only selects.
    Drag(*this, band, band);
    ASSERT_EQ(model->selection.Count(), 1u);
    EXPECT_EQ(frame->bounds.left, before.left);

    // Lower on the band, so that the press is not taken for a double click.
    const RECT b4 = OnScreen(kSHPaneMain, 1, 3);
    const POINT lower = ScreenPoint(*this, b4.left - 4, (b4.top + b4.bottom) / 2);
    Drag(*this, lower, {lower.x + 80, lower.y + 40});
    EXPECT_GT(frame->bounds.left, before.left) << "moved right";
    EXPECT_GT(frame->bounds.top, before.top) << "and down";
    EXPECT_EQ(frame->bounds.right - frame->bounds.left, before.right - before.left) << "its size kept";
    Stroke('Z', false, true);
    EXPECT_EQ(frame->bounds.left, before.left) << "undo puts it back";
    EXPECT_EQ(frame->bounds.top, before.top);
    const ViewsPicture back = Around(*this);

    // Escape while dragging leaves it where it was, with no ghost left on the cells.
    W32InputMouseButton(W32_BUTTON_LEFT, true, band.x, band.y);
    Turn();
    for (int d = 20; d <= 80; d += 20) {
        W32InputMouseMove(band.x + d, band.y);
        Turn();
    }
    Stroke(VK_ESCAPE);
    W32InputMouseButton(W32_BUTTON_LEFT, false, band.x + 80, band.y);
    Turn();
    EXPECT_EQ(frame->bounds.left, before.left) << "Escape cancels the move";
    const RECT a1 = OnScreen(kSHPaneMain, 0, 0), f7 = OnScreen(kSHPaneMain, 5, 6);
    EXPECT_TRUE(Picture({a1.left, a1.top, f7.right, f7.bottom}).pixels == back.pixels) << "no ghost is left";

    // A click on a cell goes to the cells and leaves the frame unselected.
    const POINT f10 = CellPoint(book, 5, 9);
    W32InputMouseButton(W32_BUTTON_LEFT, true, f10.x, f10.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, f10.x, f10.y);
    Turn();
    EXPECT_EQ(model->selection.Count(), 0u);
    EXPECT_EQ(FirstSheet(book)->cellPointer.firstColumn, 5u) << "the cell pointer went to F10";
    EXPECT_EQ(FirstSheet(book)->cellPointer.firstRow, 9u);
}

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
}

}  // namespace

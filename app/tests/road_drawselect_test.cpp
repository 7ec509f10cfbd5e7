// A drawn rectangle in a saved workbook, worked with the mouse: a click on its band selects it
// and paints its handles, a handle dragged widens it and Ctrl+Z narrows it again, a corner
// dragged past the opposite edge goes on as the mirrored corner, a drag moves it, Escape
// cancels a drag without leaving its ghost, and a click on a cell deselects it.
#include "road_fixture.h"

#include "draw/draw.h"
#include "sheet/range/shcellformat.h"
#include "testsupport/png/views_png.h"

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

class DrawnRectangle : public RoadTest {
protected:
    // A workbook whose first sheet carries a rectangle over B2:D5 with a band of style 3 around
    // it, made on the sheet's drawing model and saved with File > Save, then opened: its
    // rectangle, or null.
    DRcDrawObject* OpenWorkbookWithRectangle()
    {
        if (!Start()) return nullptr;
        SHcMVDS* ws = FirstSheet(Workbook());
        DRcDrawMViewDSet* model = ws ? SHGetSheetDrawModel(ws) : nullptr;
        if (!model) return nullptr;
        DRRect inner{};
        SHCellOffset(ws, &inner.left, &inner.top, 1, 1, 1, 0);
        SHCellOffset(ws, &inner.right, &inner.bottom, 3, 4, 0, 0);
        auto* made = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(inner, false, 0);
        model->AddObject(made, 0);
        made->SetValue(kDRValueFrameShown, 1, 0);
        made->SetValue(kDRValueFrameStyle, 3, 0);
        made->SetValue(kDRValueFrameColour, 12, 0);
        made->UpdateAnchors(0);
        W32SetDrive('D', root);
        W32DialogAnswer answer;
        answer.kind = W32DialogKind::Save;
        answer.files = {"D:\\drawn.vyn"};
        W32QueueDialogAnswer(answer);
        PickFromMenu('F', 'S');
        Stop();
        DisplayStop();
        if (!std::filesystem::exists(root + "/drawn.vyn") || !Start(root + "/drawn.vyn")) return nullptr;
        book = Workbook();
        ws = FirstSheet(book);
        model = ws ? SHSheetDrawModel(ws) : nullptr;
        if (!model || model->Count() != 1) return nullptr;
        ws_ = ws;
        return model->At(0);
    }

    // A point in drawing units where the screen shows it, from the places of B2 and G8.
    POINT Screen(WGLPOINT p)
    {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        SHCellOffset(ws_, &x0, &y0, 1, 1, 1, 0);
        SHCellOffset(ws_, &x1, &y1, 6, 7, 1, 0);
        const RECT b2 = OnScreen(kSHPaneMain, 1, 1), g8 = OnScreen(kSHPaneMain, 6, 7);
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        return {frame.left + b2.left + LONG(int64_t(p.x - x0) * (g8.left - b2.left) / (x1 - x0)),
                frame.top + b2.top + LONG(int64_t(p.y - y0) * (g8.top - b2.top) / (y1 - y0))};
    }
    // The middle of the band left of the rectangle, at a fraction of its height.
    POINT LeftBand(const DRcDrawObject* shape, int32_t percent)
    {
        const DRRect b = shape->bounds;
        const DRRect inner = static_cast<const DRcFramedObject*>(shape)->GetInnerRect();
        return Screen(
            {(b.left + inner.left) / 2, b.top + int32_t(int64_t(b.bottom - b.top) * percent / 100)});
    }

    // The cells A1 to H10 of the cell pane, painted afresh.
    ViewsPicture Around()
    {
        RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
        Turn();
        const RECT first = OnScreen(kSHPaneMain, 0, 0), last = OnScreen(kSHPaneMain, 7, 9);
        return Picture({first.left, first.top, last.right, last.bottom});
    }

    void Press(POINT at)
    {
        W32InputMouseMove(at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        Turn();
    }
    void Release(POINT at)
    {
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        Turn();
    }
    void Drag(POINT from, POINT to)
    {
        Press(from);
        for (int step = 1; step <= 4; ++step) {
            W32InputMouseMove(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            Turn();
        }
        Release(to);
    }

    BKcMViewDSet* book = nullptr;
    SHcMVDS* ws_ = nullptr;
};

TEST_F(DrawnRectangle, IsSelectedByAClickResizedByAHandleUndoneAndMirroredPastItsEdge)
{
    DRcDrawObject* shape = OpenWorkbookWithRectangle();
    ASSERT_NE(shape, nullptr) << "the saved rectangle is not back";
    DRcDrawMViewDSet* model = shape->model;
    const DRRect before = shape->bounds;
    const ViewsPicture plain = Around();

    const POINT band = LeftBand(shape, 50);
    Press(band);
    Release(band);
    ASSERT_EQ(model->selection.Count(), 1u) << "the click on the band selects the rectangle";
    EXPECT_EQ(model->selection.ObjectAt(0), shape);
    const ViewsPicture selected = Around();
    EXPECT_FALSE(selected.pixels == plain.pixels) << "the handles are painted";

    // The right handle, halfway down the right edge, dragged 60 pixels to the right.
    const POINT right = Screen({before.right, (before.top + before.bottom) / 2});
    Drag(right, {right.x + 60, right.y});
    EXPECT_GT(shape->bounds.right, before.right) << "the rectangle is wider";
    EXPECT_EQ(shape->bounds.left, before.left);
    EXPECT_EQ(shape->bounds.top, before.top);
    EXPECT_EQ(shape->bounds.bottom, before.bottom);
    EXPECT_FALSE(Around().pixels == selected.pixels) << "and shows wider";

    Stroke('Z', false, true);
    EXPECT_EQ(shape->bounds.right, before.right) << "undo gives the old size back";
    EXPECT_EQ(shape->bounds.left, before.left);
    ASSERT_EQ(model->selection.Count(), 1u);
    EXPECT_TRUE(Around().pixels == selected.pixels) << "and shows it with its handles";

    // The top right corner dragged left past the left edge goes on as the top left one.
    const POINT corner = Screen({before.right, before.top});
    const POINT past = Screen({before.left - (before.right - before.left) / 4, before.top});
    Drag(corner, past);
    EXPECT_LT(shape->bounds.left, before.left) << "its left edge went left";
    EXPECT_EQ(shape->bounds.right, before.left) << "and the old left edge is its right";
    EXPECT_EQ(shape->bounds.top, before.top);
    EXPECT_EQ(shape->bounds.bottom, before.bottom);
}

TEST_F(DrawnRectangle, MovesByADragThatEscapeCancelsAndACellClickDeselects)
{
    DRcDrawObject* shape = OpenWorkbookWithRectangle();
    ASSERT_NE(shape, nullptr) << "the saved rectangle is not back";
    DRcDrawMViewDSet* model = shape->model;
    const DRRect before = shape->bounds;
    const POINT f12 = CellPoint(book, 5, 11);
    Press(f12);
    Release(f12);
    const ViewsPicture plain = Around();

    // A press and release without movement only selects.
    const POINT band = LeftBand(shape, 30);
    Drag(band, band);
    ASSERT_EQ(model->selection.Count(), 1u);
    EXPECT_EQ(shape->bounds.left, before.left);
    const ViewsPicture selected = Around();

    // Lower on the band, so that the press is not taken for a double click.
    const POINT lower = LeftBand(shape, 70);
    Drag(lower, {lower.x + 80, lower.y + 40});
    EXPECT_GT(shape->bounds.left, before.left) << "moved right";
    EXPECT_GT(shape->bounds.top, before.top) << "and down";
    EXPECT_EQ(shape->bounds.right - shape->bounds.left, before.right - before.left) << "its size kept";
    Stroke('Z', false, true);
    EXPECT_EQ(shape->bounds.left, before.left) << "undo puts it back";
    EXPECT_EQ(shape->bounds.top, before.top);
    EXPECT_TRUE(Around().pixels == selected.pixels);

    // Escape while dragging leaves it where it was, with no ghost left on the cells.
    Press(band);
    for (int d = 20; d <= 80; d += 20) {
        W32InputMouseMove(band.x + d, band.y + d / 2);
        Turn();
    }
    const RECT a1 = OnScreen(kSHPaneMain, 0, 0), h10 = OnScreen(kSHPaneMain, 7, 9);
    EXPECT_FALSE(Picture({a1.left, a1.top, h10.right, h10.bottom}).pixels == selected.pixels)
        << "the ghost shows while dragging";
    Stroke(VK_ESCAPE);
    Release({band.x + 80, band.y + 40});
    EXPECT_EQ(shape->bounds.left, before.left) << "Escape cancels the move";
    EXPECT_EQ(shape->bounds.top, before.top);
    EXPECT_TRUE(Picture({a1.left, a1.top, h10.right, h10.bottom}).pixels == selected.pixels)
        << "no ghost is left";

    // A click on a cell goes to the cells and leaves the rectangle unselected.
    Press(f12);
    Release(f12);
    EXPECT_EQ(model->selection.Count(), 0u);
    EXPECT_EQ(ws_->cellPointer.firstColumn, 5u) << "the cell pointer went to F12";
    EXPECT_EQ(ws_->cellPointer.firstRow, 11u);
    EXPECT_TRUE(Around().pixels == plain.pixels) << "its handles are gone";
}

}  // namespace

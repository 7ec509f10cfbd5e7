// A drawn rectangle in a saved workbook, worked with the mouse: a click on its band selects it
// and paints its handles, a handle dragged widens it and Ctrl+Z narrows it again, a corner
// dragged past the opposite edge goes on as the mirrored corner, a drag moves it, Escape
// cancels a drag without leaving its ghost, and a click on a cell deselects it; the pointer
// shows the drawing's cursors from the application's resources over it and while moving it.
#include "road_fixture.h"

#include "draw/draw.h"
#include "platform/win32/w32cursor.h"
#include "sheet/range/shcellformat.h"
#include "testsupport/png/views_png.h"

#include <chrono>
#include <thread>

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

TEST_F(DrawnRectangle, KeepsItsGhostThroughARepaintInTheMiddleOfADrag)
{
    DRcDrawObject* shape = OpenWorkbookWithRectangle();
    ASSERT_NE(shape, nullptr) << "the saved rectangle is not back";
    const DRRect before = shape->bounds;
    const POINT band = LeftBand(shape, 50);
    Press(band);
    Release(band);
    const ViewsPicture selected = Around();
    const RECT a1 = OnScreen(kSHPaneMain, 0, 0), h10 = OnScreen(kSHPaneMain, 7, 9);
    const RECT cells{a1.left, a1.top, h10.right, h10.bottom};

    // The pane repaints while the ghost is out; the ghost shows after it and moves on whole.
    const POINT lower = LeftBand(shape, 70);
    Press(lower);
    for (int d = 20; d <= 40; d += 20) {
        W32InputMouseMove(lower.x + d, lower.y + d / 2);
        Turn();
    }
    const ViewsPicture dragged = Picture(cells);
    // A part of the ghost painted over, then all of it.
    const RECT part{cells.left, cells.top, cells.right, (cells.top + cells.bottom) / 2};
    RedrawWindow(MainWindow(), &part, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    EXPECT_TRUE(Picture(cells).pixels == dragged.pixels) << "a repaint of a part keeps the ghost";
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    EXPECT_TRUE(Picture(cells).pixels == dragged.pixels) << "the repaint keeps the ghost";
    for (int d = 60; d <= 80; d += 20) {
        W32InputMouseMove(lower.x + d, lower.y + d / 2);
        Turn();
    }
    Stroke(VK_ESCAPE);
    Release({lower.x + 80, lower.y + 40});
    EXPECT_EQ(shape->bounds.left, before.left) << "Escape cancels the move";
    EXPECT_TRUE(Picture(cells).pixels == selected.pixels) << "no ghost is left on the cells";

    // The same with the gesture ended by the button, higher on the band so that the press is
    // not taken for a double click: the rectangle lands, no ghost stays.
    const POINT upper = LeftBand(shape, 30);
    Press(upper);
    for (int d = 20; d <= 40; d += 20) {
        W32InputMouseMove(upper.x + d, upper.y + d / 2);
        Turn();
    }
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    W32InputMouseMove(upper.x + 60, upper.y + 30);
    Turn();
    Release({upper.x + 60, upper.y + 30});
    EXPECT_GT(shape->bounds.left, before.left) << "moved right";
    const ViewsPicture landed = Picture(cells);
    EXPECT_TRUE(Around().pixels == landed.pixels) << "what shows is the rectangle, with no ghost";
}

TEST_F(DrawnRectangle, DraggedPastThePaneScrollsTheSheetAndLandsFurtherRight)
{
    DRcDrawObject* shape = OpenWorkbookWithRectangle();
    ASSERT_NE(shape, nullptr) << "the saved rectangle is not back";
    const DRRect before = shape->bounds;
    SHWorksheetViewBase* view = SheetView(book);
    SHcPane* pane = view ? view->FindPane(kSHPaneMain) : nullptr;
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->firstColumn, 0u);
    const POINT band = LeftBand(shape, 50);
    Press(band);
    Release(band);

    // Drawing units per screen pixel, from B2 and G8 before anything scrolls.
    const POINT b2 = Screen({before.left, before.top});
    const POINT far = Screen({before.left + 100000, before.top});
    const double perPixel = 100000.0 / double(far.x - b2.x);
    int32_t x = 0, y = 0, width = 0, height = 0;
    TKWindowHostOffset(pane, &x, &y);
    pane->GetSize(&width, &height);
    POINT edge{x + width, y};
    ClientToScreen(pane->host->nativeWindow, &edge);

    // Past the right edge and held there while the sheet scrolls.
    const POINT lower = LeftBand(shape, 70);
    const POINT past{edge.x + 20, lower.y};
    Press(lower);
    for (int step = 1; step <= 4; ++step) {
        W32InputMouseMove(lower.x + (past.x - lower.x) * step / 4, past.y);
        Turn();
    }
    for (int wait = 0; wait < 4; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Turn();
    }
    Release(past);
    EXPECT_GT(pane->firstColumn, 0u) << "the sheet scrolled right";
    const double unscrolled = double(past.x - lower.x) * perPixel;
    EXPECT_GT(double(shape->bounds.left - before.left), unscrolled + 1000)
        << "the rectangle went further than the mouse went over the cells";
    EXPECT_EQ(shape->bounds.right - shape->bounds.left, before.right - before.left) << "its size kept";
    EXPECT_EQ(shape->bounds.top, before.top);

    Stroke('Z', false, true);
    EXPECT_EQ(shape->bounds.left, before.left) << "the scrolled drag is one undo step";
}

TEST_F(DrawnRectangle, ShowsTheDrawingsCursorsOverItAndWhileMovingIt)
{
    DRcDrawObject* shape = OpenWorkbookWithRectangle();
    ASSERT_NE(shape, nullptr) << "the saved rectangle is not back";
    // Every cursor of the set is the framework tool's resource of the id's low half.
    for (uint32_t id : {kDRCursorCreate, kDRCursorCreateText, kDRCursorNoEdit, kDRCursorAdd, kDRCursorRemove,
                        kDRCursorResize, kDRCursorSelected, kDRCursorPoint, kDRCursorMove, kDRCursorCopy,
                        kDRCursorPolygon, kDRCursorFrame}) {
        ASSERT_NE(DRToolCursor(id), 0u) << std::hex << id;
        EXPECT_EQ(W32CursorResourceId(DRToolCursor(id)), id & 0xFFFF) << std::hex << id;
    }
    // Pressed on its band it moves, and shows the move cursor; released, the pointer over the
    // selected rectangle shows the cursor of a selection that can move.
    const POINT band = LeftBand(shape, 50);
    Press(band);
    EXPECT_EQ(GetCursor(), DRToolCursor(kDRCursorMove));
    W32InputMouseMove(band.x + 20, band.y);
    Turn();
    EXPECT_EQ(GetCursor(), DRToolCursor(kDRCursorMove)) << "while it moves";
    Release({band.x + 20, band.y});
    ASSERT_EQ(shape->model->selection.Count(), 1u);
    W32InputMouseMove(band.x + 21, band.y);
    Turn();
    EXPECT_EQ(GetCursor(), DRToolCursor(kDRCursorSelected));
}

}  // namespace

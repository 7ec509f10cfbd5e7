// Drawn objects created with the mouse: a creation command chosen as the menu delivers it, then
// a drag on the sheet, makes the object of its kind over the dragged box, selected; Ctrl+Z takes
// it away. A click makes a text block or a button at its default
// size and nothing of the other kinds, Shift keeps a box square and a line level, Escape drops
// a pending creation, a new button moves by a drag of its face, two selected rectangles are
// resized together by a handle of one, and Delete takes the selection away until Ctrl+Z puts
// it back.
#include "road_fixture.h"

#include "draw/draw.h"
#include "framework/ids/ids.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "testsupport/png/views_png.h"

#include <chrono>
#include <thread>

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

class DrawnCreation : public RoadTest {
protected:
    DRcDrawMViewDSet* Open()
    {
        if (!Start()) return nullptr;
        book_ = Workbook();
        SHcMVDS* ws = FirstSheet(book_);
        return ws ? SHGetSheetDrawModel(ws) : nullptr;
    }
    // The command as a menu item delivers it: to the window with the focus.
    void Choose(uint32_t command)
    {
        TKcWindow* focus = TKGetFocus();
        ASSERT_NE(focus, nullptr);
        TKEventRecord event(kTKEventReserved);
        event.target = focus;
        event.command.wParam = command;
        TKWindowDispatchEvent(focus, &event);
        Turn();
    }
    void Press(POINT at, bool shift = false)
    {
        W32InputMouseMove(at.x, at.y);
        Turn();
        if (shift) W32InputKey(VK_SHIFT, true);
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        Turn();
    }
    void Release(POINT at, bool shift = false)
    {
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        if (shift) W32InputKey(VK_SHIFT, false);
        Turn();
    }
    void Drag(POINT from, POINT to, bool shift = false)
    {
        Press(from, shift);
        for (int step = 1; step <= 4; ++step) {
            W32InputMouseMove(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            Turn();
        }
        Release(to, shift);
    }
    // The "Draw Create" task runs within its period.
    void Settle()
    {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Turn();
        }
    }
    POINT Cell(uint32_t column, uint32_t row) { return CellPoint(book_, column, row); }
    // The cells A1 to F25 of the cell pane, painted afresh.
    ViewsPicture Around()
    {
        RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
        Turn();
        const RECT first = OnScreen(kSHPaneMain, 0, 0), last = OnScreen(kSHPaneMain, 5, 24);
        return Picture({first.left, first.top, last.right, last.bottom});
    }

    BKcMViewDSet* book_ = nullptr;
};

struct KindCase {
    uint32_t command;
    TKClassId kind;
    const char* name;
};

TEST_F(DrawnCreation, EachKindIsDraggedOutSelectedAndUndone)
{
    const KindCase cases[] = {
        {kDRCmdInsertRectangle, kDRRectangleKind, "rectangle"},
        {kDRCmdInsertRoundRect, kDRRectangleKind, "rounded rectangle"},
        {kDRCmdInsertEllipse, kDREllipseKind, "ellipse"},
        {kDRCmdInsertArc, kDRArcKind, "arc"},
        {kDRCmdInsertLine, kDRLineKind, "line"},
        {kDRCmdInsertArrow, kDRLineKind, "arrow"},
        {kDRCmdInsertTextBlock, kDRTextKind, "text block"},
        {kDRCmdInsertButton, kDRButtonKind, "button"},
    };
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    for (const KindCase& k : cases) {
        SCOPED_TRACE(k.name);
        const ViewsPicture before = Around();
        Choose(k.command);
        Drag(Cell(1, 1), Cell(3, 3));
        Settle();
        ASSERT_EQ(model->Count(), 1u) << "the drag made one object";
        DRcDrawObject* made = model->At(0);
        EXPECT_EQ(made->kind, k.kind);
        ASSERT_EQ(model->selection.Count(), 1u);
        EXPECT_EQ(model->selection.ObjectAt(0), made) << "the new object is selected alone";
        const DRRect box = made->GetTransformedBounds(false);
        EXPECT_GT(box.right - box.left, 1000) << "over the two columns dragged";
        EXPECT_GT(box.bottom - box.top, 300);
        EXPECT_FALSE(Around().pixels == before.pixels) << "it shows";

        Stroke('Z', false, true);
        EXPECT_EQ(model->Count(), 0u) << "undo takes it away";
        EXPECT_EQ(model->selection.Count(), 0u) << "and out of the selection";
        EXPECT_TRUE(Around().pixels == before.pixels) << "and off the sheet";
    }
}

TEST_F(DrawnCreation, AClickMakesTheDefaultSizeOnlyForKindsThatHaveOne)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    Choose(kDRCmdInsertRectangle);
    Press(Cell(2, 2));
    Release(Cell(2, 2));
    Settle();
    EXPECT_EQ(model->Count(), 0u) << "a click makes no rectangle";

    Choose(kDRCmdInsertTextBlock);
    Press(Cell(2, 2));
    Release(Cell(2, 2));
    Settle();
    ASSERT_EQ(model->Count(), 1u);
    const DRRect text = model->At(0)->bounds;
    EXPECT_EQ(text.right - text.left, 2160);
    EXPECT_EQ(text.bottom - text.top, 2160);
}

TEST_F(DrawnCreation, ShiftKeepsABoxSquareAndALineLevel)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    Choose(kDRCmdInsertRectangle);
    Drag(Cell(1, 1), Cell(4, 3), true);
    Settle();
    ASSERT_EQ(model->Count(), 1u);
    const DRRect square = model->At(0)->bounds;
    EXPECT_EQ(square.right - square.left, square.bottom - square.top);

    Choose(kDRCmdInsertLine);
    POINT from = Cell(1, 8), to = Cell(5, 8);
    to.y += 4;  // a little off level
    Drag(from, to, true);
    Settle();
    ASSERT_EQ(model->Count(), 2u);
    auto* line = dynamic_cast<DRcLineShape*>(model->At(1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PointAt(0).y, line->PointAt(1).y) << "the line is level";
}

TEST_F(DrawnCreation, EscapeDropsACreationPendingOrHalfDragged)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    const ViewsPicture plain = Around();
    Choose(kDRCmdInsertRectangle);
    Stroke(VK_ESCAPE);
    Drag(Cell(1, 1), Cell(3, 3));
    Settle();
    EXPECT_EQ(model->Count(), 0u) << "the drag selects cells instead";

    Stroke(VK_HOME, false, true);
    Choose(kDRCmdInsertEllipse);
    Press(Cell(1, 1));
    W32InputMouseMove(Cell(3, 3).x, Cell(3, 3).y);
    Turn();
    Stroke(VK_ESCAPE);
    Release(Cell(3, 3));
    Settle();
    EXPECT_EQ(model->Count(), 0u) << "Escape in the middle of the drag makes nothing";
    EXPECT_TRUE(Around().pixels == plain.pixels) << "and leaves no ghost";
}

TEST_F(DrawnCreation, DeleteTakesTheSelectionAwayAndUndoPutsItBack)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    Choose(kDRCmdInsertEllipse);
    Drag(Cell(1, 1), Cell(3, 3));
    Settle();
    ASSERT_EQ(model->Count(), 1u);
    DRcDrawObject* made = model->At(0);
    const DRRect place = made->bounds;
    Stroke(VK_DELETE);
    EXPECT_EQ(model->Count(), 0u) << "Delete takes the selected ellipse away";
    EXPECT_EQ(model->selection.Count(), 0u);
    Stroke('Z', false, true);
    ASSERT_EQ(model->Count(), 1u) << "undo puts it back";
    EXPECT_EQ(model->At(0), made);
    EXPECT_EQ(model->At(0)->bounds.left, place.left) << "where it was";
    EXPECT_EQ(model->At(0)->bounds.bottom, place.bottom);
}

TEST_F(DrawnCreation, ANewButtonMovesByADragOfItsFace)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    Choose(kDRCmdInsertButton);
    Drag(Cell(1, 1), Cell(3, 4));
    Settle();
    ASSERT_EQ(model->Count(), 1u);
    DRcDrawObject* made = model->At(0);
    const DRRect before = made->bounds;
    // The face is the button's window, which gives the selected button's mouse to the drawing.
    const POINT middle = Cell(2, 2);
    Drag(middle, {middle.x + 60, middle.y + 30});
    EXPECT_GT(made->bounds.left, before.left) << "the drag moved it right";
    EXPECT_GT(made->bounds.top, before.top) << "and down";
    EXPECT_EQ(made->bounds.right - made->bounds.left, before.right - before.left) << "at its size";
    ASSERT_EQ(model->selection.Count(), 1u) << "still selected";
    Stroke(VK_DELETE);
    EXPECT_EQ(model->Count(), 0u) << "and Delete, typed on its face, takes it away";
}

TEST_F(DrawnCreation, TwoSelectedRectanglesAreResizedTogetherByOneHandle)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    Choose(kDRCmdInsertRectangle);
    Drag(Cell(1, 1), Cell(2, 3));
    Settle();
    Choose(kDRCmdInsertRectangle);
    Drag(Cell(4, 1), Cell(5, 3));
    Settle();
    ASSERT_EQ(model->Count(), 2u);
    DRcDrawObject* first = model->At(0);
    DRcDrawObject* second = model->At(1);
    const DRRect before1 = first->bounds, before2 = second->bounds;
    // The first one joins the second in the selection (as Shift and a click on a band do).
    model->selection.Select(first, true);
    ASSERT_EQ(model->selection.Count(), 2u);

    // The second one's bottom right corner dragged right and down resizes the box of both.
    const POINT corner = Cell(5, 3);
    Drag(corner, {corner.x + 80, corner.y + 40});
    EXPECT_EQ(first->bounds.left, before1.left) << "the box keeps its left edge";
    EXPECT_GT(first->bounds.right - first->bounds.left, before1.right - before1.left) << "both are wider";
    EXPECT_GT(second->bounds.right - second->bounds.left, before2.right - before2.left);
    EXPECT_GT(first->bounds.bottom, before1.bottom) << "and taller";
    EXPECT_GT(second->bounds.bottom, before2.bottom);

    Stroke('Z', false, true);
    EXPECT_EQ(first->bounds.right, before1.right) << "one undo gives both their sizes back";
    EXPECT_EQ(second->bounds.right, before2.right);
    EXPECT_EQ(second->bounds.bottom, before2.bottom);
}

}  // namespace

// Drawn objects created with the mouse: a creation command chosen as the menu delivers it, then
// a drag on the sheet, makes the object of its kind over the dragged box, selected; Ctrl+Z takes
// it away. A click makes a text block or a button at its default
// size and nothing of the other kinds, Shift keeps a box square and a line level, Escape drops
// a pending creation, a new button moves by a drag of its face, two selected rectangles are
// resized together by a handle of one, and Delete takes the selection away until Ctrl+Z puts
// it back. The Insert menu of a new workbook starts the creation of each kind; polylines and
// polygons take a point a click and end with a double click, freehand lines take the points of
// their drag; a box dragged in area selection selects the objects inside it; a picture's file
// is asked for first, and one that is no picture inserts nothing.
#include "road_fixture.h"

#include "draw/draw.h"
#include "draw/drtrackclicks.h"
#include "framework/ids/ids.h"
#include "framework/windows/tkwdispatch.h"
#include "framework/windows/tkwevent.h"
#include "framework/windows/tkwfocus.h"
#include "platform/win32/w32msgbox.h"
#include "testsupport/png/views_png.h"

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Null for a null book or one without pages. Otherwise the content of page 0 is dereferenced
// unchecked, so the first page must have content, and CastTo is asked for the worksheet by its
// class id rather than the pointer being cast blindly.
SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

// Holds the gestures the tests are built from. Open comes first in each test, because Cell works
// from the book_ it sets; Press, Release and Choose end in Turn, so a check after them sees the
// input handled so far, while creations by a drag also need Settle before the model is counted.
class DrawnCreation : public RoadTest {
protected:
    // Returns the drawing model of the first sheet, or null when the start fails or the sheet is
    // not found; the tests assert on the result before they use it.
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
        // The focus is read anew for each command, because earlier clicks may have moved it. A
        // failed assertion here leaves only this helper: the test is marked failed, but its next
        // line still runs.
        TKcWindow* focus = TKGetFocus();
        ASSERT_NE(focus, nullptr);
        TKEventRecord event(kTKEventReserved);
        event.target = focus;
        event.command.wParam = command;
        TKWindowDispatchEvent(focus, &event);
        Turn();
    }
    // The pointer arrives before the button goes down, in a turn of its own. Shift is pressed
    // ahead of the button, so that the press itself already counts as a shifted one.
    void Press(POINT at, bool shift = false)
    {
        W32InputMouseMove(at.x, at.y);
        Turn();
        if (shift) W32InputKey(VK_SHIFT, true);
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        Turn();
    }
    // The mirror of Press: the button comes up while Shift is still held, so the end of the drag
    // is constrained as its course was. With Shift let go first, the final box could lose its
    // square shape.
    void Release(POINT at, bool shift = false)
    {
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        if (shift) W32InputKey(VK_SHIFT, false);
        Turn();
    }
    // Press and Release must get the same shift value, or the key would stay down for the input
    // that follows.
    void Drag(POINT from, POINT to, bool shift = false)
    {
        Press(from, shift);
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the fourth step land exactly on the target. From
            // 100 to 250 the stops are 137, 175, 212 and 250; dividing 150 by 4 first would give
            // 37 a step and end at 248.
            W32InputMouseMove(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            Turn();
        }
        Release(to, shift);
    }
    // The "Draw Create" task runs within its period.
    void Settle()
    {
        // At least half a second in all, cut into ten waits of 50 ms with a turn after each, so
        // that work falling due during the wait gets its chance to run before the caller looks at
        // the model.
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Turn();
        }
    }
    // Does not wait afterwards: two calls in a row at one point are how the tests make a double
    // click, so a pause added here could turn it into two single clicks.
    void ClickAt(POINT at)
    {
        Press(at);
        Release(at);
    }
    POINT Cell(uint32_t column, uint32_t row) { return CellPoint(book_, column, row); }
    // The cells A1 to F25 of the cell pane, painted afresh.
    ViewsPicture Around()
    {
        // Only marks the windows as needing paint; the painting is left to the Turn below, which
        // therefore has to come before the picture is taken. Because everything is repainted, two
        // pictures differ by what is on the sheet and not by old pixels.
        RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
        Turn();
        const RECT first = OnScreen(kSHPaneMain, 0, 0), last = OnScreen(kSHPaneMain, 5, 24);
        return Picture({first.left, first.top, last.right, last.bottom});
    }

    // Null until Open has run, and not deleted here.
    BKcMViewDSet* book_ = nullptr;
};

// The kind is kept apart from the command because two commands can make one kind: the rounded
// rectangle is expected as a rectangle and the arrow as a line.
struct KindCase {
    uint32_t command;
    TKClassId kind;
    const char* name;
};

// All kinds run on one model in one session, so each round has to leave the model empty for the
// next. That is why the count of 1 is an ASSERT: going on with a leftover object would make the
// later rounds meaningless.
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
        // Taken anew each round, so the comparison after the undo is with the sheet as this kind
        // found it.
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
        // These are lower limits, not the expected size. A text block of the default 2160 by 2160
        // would pass them too; the default size is pinned down by the click test.
        EXPECT_GT(box.right - box.left, 1000) << "over the two columns dragged";
        EXPECT_GT(box.bottom - box.top, 300);
        EXPECT_FALSE(Around().pixels == before.pixels) << "it shows";

        Stroke('Z', false, true);
        EXPECT_EQ(model->Count(), 0u) << "undo takes it away";
        EXPECT_EQ(model->selection.Count(), 0u) << "and out of the selection";
        // The whole area is compared, so a selection frame or handle left behind in it fails here
        // even when the object itself is gone.
        EXPECT_TRUE(Around().pixels == before.pixels) << "and off the sheet";
    }
}

TEST_F(DrawnCreation, AClickMakesTheDefaultSizeOnlyForKindsThatHaveOne)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    // The rectangle is tried first on an empty model, so that the count of 1 after the text block
    // also shows that the first click made nothing late.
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
    // Three columns by two rows of cells that are wider than tall is far from square, so equal
    // sides can come only from Shift.
    Drag(Cell(1, 1), Cell(4, 3), true);
    Settle();
    ASSERT_EQ(model->Count(), 1u);
    const DRRect square = model->At(0)->bounds;
    EXPECT_EQ(square.right - square.left, square.bottom - square.top);

    Choose(kDRCmdInsertLine);
    // Both ends lie in one row. Without the few pixels added to the second one, the line would
    // come out level even if Shift did nothing.
    POINT from = Cell(1, 8), to = Cell(5, 8);
    to.y += 4;  // a little off level
    Drag(from, to, true);
    Settle();
    ASSERT_EQ(model->Count(), 2u);
    // The rectangle made above stays in the model at index 0; a new object goes behind it.
    auto* line = dynamic_cast<DRcLineShape*>(model->At(1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PointAt(0).y, line->PointAt(1).y) << "the line is level";
}

TEST_F(DrawnCreation, EscapeDropsACreationPendingOrHalfDragged)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    // Taken before either half of the test, and compared only at the end, so whatever the first
    // half changes on the sheet must be put back.
    const ViewsPicture plain = Around();
    Choose(kDRCmdInsertRectangle);
    Stroke(VK_ESCAPE);
    Drag(Cell(1, 1), Cell(3, 3));
    Settle();
    EXPECT_EQ(model->Count(), 0u) << "the drag selects cells instead";

    // The drag above selected cells. Ctrl+Home returns the selection to the top left cell, without
    // which the last comparison with the first picture would fail on the cell selection alone.
    Stroke(VK_HOME, false, true);
    Choose(kDRCmdInsertEllipse);
    Press(Cell(1, 1));
    W32InputMouseMove(Cell(3, 3).x, Cell(3, 3).y);
    Turn();
    // The button is still down here. The release that follows belongs to a gesture already dropped
    // and must not finish the ellipse.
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
    // A copy, so it keeps the place while the object is out of the model; nothing is read through
    // the pointer until undo has put the object back.
    const DRRect place = made->bounds;
    Stroke(VK_DELETE);
    EXPECT_EQ(model->Count(), 0u) << "Delete takes the selected ellipse away";
    EXPECT_EQ(model->selection.Count(), 0u);
    Stroke('Z', false, true);
    ASSERT_EQ(model->Count(), 1u) << "undo puts it back";
    // Compared by address: undo brings back the same object, not a new one with equal contents.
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
    // The size tells a move from a resize: a drag that caught a left handle would also shift the
    // left edge, but change the width.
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

    // The resize of both objects has to be a single undo step; with one step per object, one of
    // the two would keep its new size here.
    Stroke('Z', false, true);
    EXPECT_EQ(first->bounds.right, before1.right) << "one undo gives both their sizes back";
    EXPECT_EQ(second->bounds.right, before2.right);
    EXPECT_EQ(second->bounds.bottom, before2.bottom);
}

TEST_F(DrawnCreation, InsertRectangleFromTheMenuOfANewWorkbook)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    const ViewsPicture before = Around();
    PickFromMenu('I', 'R');
    Drag(Cell(1, 1), Cell(3, 3));
    Settle();
    ASSERT_EQ(model->Count(), 1u) << "Insert > Rectangle, then a drag, makes a rectangle";
    EXPECT_EQ(model->At(0)->kind, kDRRectangleKind);
    EXPECT_EQ(model->selection.Count(), 1u);
    EXPECT_FALSE(Around().pixels == before.pixels) << "it shows";

    Stroke('Z', false, true);
    EXPECT_EQ(model->Count(), 0u) << "Ctrl+Z takes it away";
    EXPECT_TRUE(Around().pixels == before.pixels) << "and off the sheet";
}

// At least one cell is required, as both the first and the last are read. When kind is 0, points
// is not looked at.
struct PointsCase {
    const char* name;
    uint32_t command;
    std::vector<std::pair<uint32_t, uint32_t>> cells;  // the clicks, the last one double; freehand: the drag
    TKClassId kind;  // 0: nothing is made
    uint32_t points;
};

TEST_F(DrawnCreation, PointListsTakeAPointAClickOrTheirDrag)
{
    // The double click that ends a list adds no point: four cells take five clicks and give 4
    // points. Of three cells in one row the middle one adds nothing to the shape and is dropped,
    // leaving 2. A single cell means two clicks on one spot, which is no line at all.
    const PointsCase cases[] = {
        {"polyline", kDRCmdInsertPolyline, {{1, 1}, {3, 2}, {1, 5}, {4, 6}}, kDRPolylineKind, 4},
        {"polygon", kDRCmdInsertPolygon, {{1, 1}, {4, 1}, {2, 5}}, kDRPolygonKind, 3},
        {"three in line keep the outer two",
         kDRCmdInsertPolyline,
         {{1, 1}, {2, 1}, {4, 1}},
         kDRPolylineKind,
         2},
        {"never leaving the first point", kDRCmdInsertPolyline, {{2, 2}}, 0, 0},
        {"freehand", kDRCmdInsertFreehand, {{1, 1}, {2, 3}, {4, 2}, {5, 6}}, kDRFreehandKind, 4},
    };
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    for (const PointsCase& k : cases) {
        SCOPED_TRACE(k.name);
        const ViewsPicture before = Around();
        Choose(k.command);
        // Drag is not used here, because its stops on the way would be points of the line as well.
        // One move per cell gives the 4 points expected; the first move goes to where the button
        // went down and adds none.
        if (k.command == kDRCmdInsertFreehand) {
            Press(Cell(k.cells[0].first, k.cells[0].second));
            for (const auto& [column, row] : k.cells) {
                const POINT at = Cell(column, row);
                W32InputMouseMove(at.x, at.y);
                Turn();
            }
            // A step too small to keep.
            const POINT last = Cell(k.cells.back().first, k.cells.back().second);
            W32InputMouseMove(last.x + 2, last.y + 1);
            Turn();
            // Let go where the pointer already is, so the release brings no further step that
            // might be kept as a point.
            Release({last.x + 2, last.y + 1});
        } else {
            for (const auto& [column, row] : k.cells) ClickAt(Cell(column, row));
            ClickAt(Cell(k.cells.back().first, k.cells.back().second));  // the double click
        }
        // The round ends here for a case that makes nothing, since the checks below read the
        // object at index 0.
        if (!k.kind) {
            EXPECT_EQ(model->Count(), 0u) << "nothing is made";
            EXPECT_TRUE(Around().pixels == before.pixels) << "and nothing is left on the sheet";
            continue;
        }
        ASSERT_EQ(model->Count(), 1u);
        auto* made = dynamic_cast<DRcPointLine*>(model->At(0));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind, k.kind);
        EXPECT_EQ(made->PointCount(), k.points);
        ASSERT_EQ(model->selection.Count(), 1u);
        EXPECT_EQ(model->selection.ObjectAt(0), made) << "the new one is selected";
        EXPECT_FALSE(Around().pixels == before.pixels) << "it shows";

        Stroke('Z', false, true);
        EXPECT_EQ(model->Count(), 0u) << "one undo takes it away";
        EXPECT_TRUE(Around().pixels == before.pixels) << "stroke and all";
    }
}

TEST_F(DrawnCreation, EscapeDropsAPolylineHalfMade)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    const ViewsPicture plain = Around();
    Choose(kDRCmdInsertPolyline);
    ClickAt(Cell(1, 1));
    ClickAt(Cell(3, 4));
    // Moves on after the second click, so that a line following the pointer is out when Escape
    // comes and has to be cleared along with the two fixed segments.
    W32InputMouseMove(Cell(4, 2).x, Cell(4, 2).y);
    Turn();
    Stroke(VK_ESCAPE);
    Settle();
    EXPECT_EQ(model->Count(), 0u);
    EXPECT_TRUE(Around().pixels == plain.pixels) << "no line of it is left";
}

TEST_F(DrawnCreation, APolylineMadeAcrossARepaintShowsAsOneMadeWithout)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    // What the screen shows now, painted or not.
    const auto shown = [this] {
        const RECT first = OnScreen(kSHPaneMain, 0, 0), last = OnScreen(kSHPaneMain, 5, 24);
        return Picture({first.left, first.top, last.right, last.bottom});
    };
    const auto moveTo = [this](POINT at) {
        W32InputMouseMove(at.x, at.y);
        Turn();
    };
    Choose(kDRCmdInsertPolyline);
    ClickAt(Cell(1, 1));
    ClickAt(Cell(2, 4));
    moveTo(Cell(4, 2));
    // The repaint clears the line to the pointer without the gesture having removed it. The next
    // move must take that into account: where a line is erased by being drawn a second time, it
    // would reappear here.
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);  // over the gesture
    Turn();
    moveTo(Cell(3, 6));
    const ViewsPicture repainted = shown();
    Stroke(VK_ESCAPE);
    Settle();

    // The same clicks and the same last position, but without the stop at the other cell and
    // without the repaint, so any difference between the pictures comes from those two.
    Choose(kDRCmdInsertPolyline);
    ClickAt(Cell(1, 1));
    ClickAt(Cell(2, 4));
    moveTo(Cell(3, 6));
    EXPECT_TRUE(shown().pixels == repainted.pixels) << "no rubber line is left where the pointer was";
    Stroke(VK_ESCAPE);
}

TEST_F(DrawnCreation, AnAreaSelectionSelectsTheObjectsInsideItsBox)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    // The ellipses span columns 1 to 2, 4 to 5 and 7 to 8. The box dragged later ends in column 6,
    // so it holds the first two whole and does not touch the third.
    for (uint32_t column : {1u, 4u, 7u}) {
        Choose(kDRCmdInsertEllipse);
        Drag(Cell(column, 1), Cell(column + 1, 3));
        Settle();
    }
    ASSERT_EQ(model->Count(), 3u);
    DRcDrawView* view = nullptr;
    // The callback overwrites the result for each view, so the last one visited is kept; the
    // window is not split here, and any view of the drawing will do.
    DRForEachView(
        model, [](DRcDrawView* v, void* found) { *static_cast<DRcDrawView**>(found) = v; }, &view);
    ASSERT_NE(view, nullptr);
    // The mode as a component that offers it sends it to the view.
    TKEventRecord mode(kTKEventReserved);
    mode.target = view;
    mode.command.wParam = kDREventAreaSelect;
    TKWindowDispatchEvent(view, &mode);
    Drag(Cell(0, 0), Cell(6, 4));
    // The third ellipse was selected alone after its creation. A count of 2 that includes the
    // first two shows that the box replaced that selection and did not add to it.
    EXPECT_EQ(model->selection.Count(), 2u) << "the two ellipses inside the box";
    EXPECT_TRUE(model->selection.Contains(model->At(0)));
    EXPECT_TRUE(model->selection.Contains(model->At(1)));
    EXPECT_EQ(model->Count(), 3u) << "the box itself makes nothing";
}

TEST_F(DrawnCreation, DoubleClickingTheSelectedTextBlockEditsIt)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    Choose(kDRCmdInsertTextBlock);
    Drag(Cell(1, 1), Cell(4, 5));
    Settle();
    ASSERT_EQ(model->Count(), 1u);
    auto* text = dynamic_cast<DRcTextObject*>(model->At(0));
    ASSERT_NE(text, nullptr);
    // Creating the block must not open the editor by itself, or the check after the double click
    // would prove nothing.
    ASSERT_FALSE(text->IsEditing());
    // An empty block shows nothing to hit: filled, it is hit anywhere inside.
    text->flags |= kDRFlagFilled | kDRFlagHitsInside;
    const POINT inside = Cell(2, 3);
    ClickAt(inside);
    ClickAt(inside);
    EXPECT_TRUE(text->IsEditing()) << "the double click opens its editor";
}

// A 2 x 2 picture of 24-bit pixels in the bitmap file format.
void WriteBitmap(const std::string& path)
{
    const uint8_t file[70] = {'B', 'M', 70,   0,    0, 0,   0,    0,    0, 0, 54, 0, 0,   0, 40, 0,  0,  0,
                              2,   0,   0,    0,    2, 0,   0,    0,    1, 0, 24, 0, 0,   0, 0,  0,  16, 0,
                              0,   0,   0x13, 0x0B, 0, 0,   0x13, 0x0B, 0, 0, 0,  0, 0,   0, 0,  0,  0,  0,
                              0,   0,   255,  0,    0, 255, 0,    0,    0, 0, 0,  0, 255, 0, 0,  255};
    // The stream is a temporary, so the file is closed and complete when the statement ends. The
    // size is that of the array, which must not become a pointer parameter.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof file);
}

TEST_F(DrawnCreation, APictureIsAskedForThenPlacedAndAFileThatIsNoPictureIsRefused)
{
    DRcDrawMViewDSet* model = Open();
    ASSERT_NE(model, nullptr);
    // The dialog answers carry drive paths while the files are written by their host paths;
    // mapping D to the test's folder makes both name the same files.
    W32SetDrive('D', root);
    WriteBitmap(root + "/dot.bmp");
    // It bears the extension of a bitmap, so the refusal has to come from the contents and not
    // from the name.
    std::ofstream(root + "/notes.bmp") << "not a picture";
    struct {
        const char* file;
        bool made;
    } const cases[] = {{"D:\\dot.bmp", true}, {"D:\\notes.bmp", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        W32DialogAnswer answer;
        answer.kind = W32DialogKind::Open;
        answer.files = {k.file};
        // Queued before the menu is used, because the dialog opens as the command runs and needs
        // its answer waiting.
        W32QueueDialogAnswer(answer);
        // Throws away message boxes from earlier, so that the check for a refusal sees only those
        // of this round.
        W32TakeMessageBoxCalls();
        PickFromMenu('I', 'I');
        Drag(Cell(1, 1), Cell(4, 5));
        Settle();
        if (!k.made) {
            EXPECT_EQ(model->Count(), 0u) << "a file that is no picture inserts nothing";
            EXPECT_FALSE(W32TakeMessageBoxCalls().empty()) << "and says so";
            continue;
        }
        ASSERT_EQ(model->Count(), 1u);
        EXPECT_EQ(model->At(0)->kind, kDRPictureKind);
        const DRRect box = model->At(0)->bounds;
        EXPECT_GT(box.right - box.left, 1000) << "over the box dragged";
        Stroke('Z', false, true);
        // An ASSERT, since the refused file is judged by a count of 0 and a picture left over
        // would spoil it.
        ASSERT_EQ(model->Count(), 0u);
    }

    W32DialogAnswer cancel;
    cancel.kind = W32DialogKind::Open;
    W32QueueDialogAnswer(cancel);  // no file: Cancel
    PickFromMenu('I', 'I');
    // The drag shows that no creation is still pending after the cancel; without it, a count of 0
    // would say nothing.
    Drag(Cell(1, 1), Cell(4, 5));
    Settle();
    EXPECT_EQ(model->Count(), 0u) << "a cancelled dialog abandons the picture";
}

}  // namespace

// A drawn rectangle dragged with the mouse out of one window into another. Between two windows
// of one workbook it moves within its drawing: both windows show it moved, and Ctrl+Z in the
// second puts it back in both; with Ctrl held it is copied instead. Between two tiled workbooks it moves into the other one (gone from
// the first, there in the second where it was let go) or, with Ctrl held, is copied there;
// Ctrl+Z in either window takes the drop back on both sides.
#include "road_fixture.h"

#include "draw/draw.h"
#include "framework/kernel/tkundo.h"
#include "framework/windows/tkwdrag.h"
#include "resources/drawstringids.h"
#include "sheet/range/shcellformat.h"
#include "sheet/views/shcellpane.h"
#include "testsupport/png/views_png.h"

#include <vector>

namespace {

SHcMVDS* FirstSheet(BKcMViewDSet* book)
{
    return book && book->pageCount ? static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId))
                                   : nullptr;
}

// The drawing views that show a model, oldest first.
std::vector<DRcDrawView*> ViewsOf(DRcDrawMViewDSet* model)
{
    std::vector<DRcDrawView*> views;
    DRForEachView(
        model,
        [](DRcDrawView* view, void* out) { static_cast<std::vector<DRcDrawView*>*>(out)->push_back(view); },
        &views);
    return views;
}

class DrawDrag : public RoadTest {
protected:
    // A rectangle over B2:D5 with a band around it on the workbook's first sheet.
    DRcDrawObject* AddRectangle(BKcMViewDSet* book)
    {
        SHcMVDS* ws = FirstSheet(book);
        DRcDrawMViewDSet* model = ws ? SHGetSheetDrawModel(ws) : nullptr;
        if (!model) return nullptr;
        DRRect r{};
        SHCellOffset(ws, &r.left, &r.top, 1, 1, 1, 0);
        SHCellOffset(ws, &r.right, &r.bottom, 3, 4, 0, 0);
        auto* shape = new (kTKAllocUnmanaged, kTKObjectsPool) DRcRectangle(r, false, 0);
        model->AddObject(shape, 0);
        shape->SetValue(kDRValueFrameShown, 1, 0);
        shape->SetValue(kDRValueFrameStyle, 3, 0);
        shape->SetValue(kDRValueFrameColour, 12, 0);
        shape->UpdateAnchors(0);
        DRModelInvalidateViews(model);
        Turn();
        return shape;
    }

    // Where a view shows a point of its drawing on the screen.
    POINT Screen(DRcDrawView* view, WGLPOINT p)
    {
        const WGLPOINT at = view->ToWindow(p);
        int32_t x = 0, y = 0;
        TKWindowHostOffset(view, &x, &y);
        POINT screen{x + at.x, y + at.y};
        ClientToScreen(view->host->nativeWindow, &screen);
        return screen;
    }
    // The middle of the band left of a rectangle, in drawing units.
    static WGLPOINT Band(const DRcDrawObject* shape)
    {
        const DRRect b = shape->bounds;
        const DRRect inner = static_cast<const DRcFramedObject*>(shape)->GetInnerRect();
        return {(b.left + inner.left) / 2, (b.top + b.bottom) / 2};
    }
    // What a view shows of the area from B2 to G8 of its drawing, painted afresh.
    ViewsPicture Shows(DRcDrawView* view, SHcMVDS* ws)
    {
        RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
        Turn();
        DRRect r{};
        SHCellOffset(ws, &r.left, &r.top, 1, 1, 1, 0);
        SHCellOffset(ws, &r.right, &r.bottom, 6, 7, 1, 0);
        const POINT a = Screen(view, {r.left, r.top}), b = Screen(view, {r.right, r.bottom});
        RECT frame{};
        GetWindowRect(MainWindow(), &frame);
        return Picture({a.x - frame.left, a.y - frame.top, b.x - frame.left, b.y - frame.top});
    }

    // A press, moves in steps and a release, with Ctrl held throughout when asked.
    void Drag(POINT from, POINT to, bool control = false)
    {
        if (control) W32InputKey(VK_CONTROL, true);
        W32InputMouseMove(from.x, from.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
        Turn();
        for (int step = 1; step <= 6; ++step) {
            W32InputMouseMove(from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6);
            Turn();
        }
        W32InputMouseButton(W32_BUTTON_LEFT, false, to.x, to.y);
        Turn();
        if (control) W32InputKey(VK_CONTROL, false);
        Turn();
    }
    // A click on a cell of a view's pane, which makes its window the active one.
    void Activate(DRcDrawView* view, uint32_t column, uint32_t row)
    {
        WGLBBOX box{};
        ASSERT_TRUE(SHPaneCellRect(view->pane, column, row, &box));
        int32_t x = 0, y = 0;
        TKWindowHostOffset(view->pane, &x, &y);
        POINT at{x + box.x + box.width / 2, y + box.y + box.height / 2};
        ClientToScreen(view->pane->host->nativeWindow, &at);
        W32InputMouseMove(at.x, at.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        Turn();
    }
};

// The name of the undo step that Undo would take back.
uintptr_t NewestStepName()
{
    for (const TKUndoStep* step = TKUndoNewestStep(); step; step = step->prev)
        if (TKUndoStepIsUndoable(step)) return step->description;
    return 0;
}

TEST_F(DrawDrag, BetweenTwoWindowsOfOneWorkbookTheRectangleMovesInBoth)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    DRcDrawObject* shape = AddRectangle(book);
    ASSERT_NE(shape, nullptr);
    SHcMVDS* ws = FirstSheet(book);
    DRcDrawMViewDSet* model = shape->model;
    PickFromMenu('W', 'N');  // Window > New Window
    PickFromMenu('W', 'T');  // Window > Tile
    const std::vector<DRcDrawView*> views = ViewsOf(model);
    ASSERT_EQ(views.size(), 2u) << "each window shows the drawing";
    const ViewsPicture first = Shows(views[0], ws), second = Shows(views[1], ws);
    const DRRect before = shape->bounds;

    // From the first window's band to the second's, one column and two rows further on.
    int32_t dx = 0, dy = 0;
    SHCellOffset(ws, &dx, &dy, 1, 2, 0, 0);
    const WGLPOINT band = Band(shape);
    const POINT from = Screen(views[0], band);
    const POINT target = Screen(views[1], {band.x + dx, band.y + dy});
    Drag(from, target);
    EXPECT_FALSE(TKDragBusy()) << "the drop ends the drag";
    ASSERT_EQ(model->Count(), 1u) << "moved, not copied";
    EXPECT_NEAR(shape->bounds.left, before.left + dx, 40) << "a column right";
    EXPECT_NEAR(shape->bounds.top, before.top + dy, 40) << "two rows down";
    EXPECT_EQ(shape->bounds.right - shape->bounds.left, before.right - before.left) << "its size kept";
    EXPECT_FALSE(Shows(views[0], ws).pixels == first.pixels) << "the first window shows it moved";
    EXPECT_FALSE(Shows(views[1], ws).pixels == second.pixels) << "and so does the second";

    Stroke('Z', false, true);
    EXPECT_EQ(shape->bounds.left, before.left) << "Ctrl+Z puts it back";
    EXPECT_EQ(shape->bounds.top, before.top);

    // With Ctrl held the drop copies it there instead.
    Activate(views[0], 7, 9);  // the first click on a window that is not active only activates it
    Drag(from, target, true);
    ASSERT_EQ(model->Count(), 2u) << "copied";
    EXPECT_EQ(shape->bounds.left, before.left) << "the original stays";
    EXPECT_NEAR(model->At(1)->bounds.left, before.left + dx, 40);
    EXPECT_NEAR(model->At(1)->bounds.top, before.top + dy, 40);
    EXPECT_EQ(NewestStepName(), kStrUndoDragCopy);
    Stroke('Z', false, true);
    EXPECT_EQ(model->Count(), 1u) << "Ctrl+Z takes the copy away";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(DrawDrag, BetweenTwoWorkbooksTheRectangleMovesOrWithCtrlIsCopied)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* first = Workbook();
    DRcDrawObject* shape = AddRectangle(first);
    ASSERT_NE(shape, nullptr);
    DRcDrawMViewDSet* from = shape->model;
    Stroke('N', false, true);  // a second workbook
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 2u);
    BKcMViewDSet* second =
        BKDocumentWorkbook(docs[0]) == first ? BKDocumentWorkbook(docs[1]) : BKDocumentWorkbook(docs[0]);
    SHcMVDS* ws = FirstSheet(second);
    DRcDrawMViewDSet* into = ws ? SHGetSheetDrawModel(ws) : nullptr;
    ASSERT_NE(into, nullptr);
    PickFromMenu('W', 'T');  // Window > Tile
    ASSERT_EQ(ViewsOf(from).size(), 1u);
    ASSERT_EQ(ViewsOf(into).size(), 1u);
    DRcDrawView* source = ViewsOf(from)[0];
    DRcDrawView* target = ViewsOf(into)[0];
    const ViewsPicture empty = Shows(target, ws);
    const DRRect before = shape->bounds;
    const WGLPOINT band = Band(shape);

    // Moved: the rectangle leaves the first workbook for the second, where it was let go.
    int32_t dx = 0, dy = 0;
    SHCellOffset(ws, &dx, &dy, 1, 1, 0, 0);
    Drag(Screen(source, band), Screen(target, {band.x + dx, band.y + dy}));
    EXPECT_FALSE(TKDragBusy());
    EXPECT_EQ(from->Count(), 0u) << "gone from the first";
    ASSERT_EQ(into->Count(), 1u) << "there in the second";
    EXPECT_NEAR(into->At(0)->bounds.left, before.left + dx, 40);
    EXPECT_NEAR(into->At(0)->bounds.top, before.top + dy, 40);
    EXPECT_EQ(NewestStepName(), kStrUndoDragMoveOver);
    EXPECT_FALSE(Shows(target, ws).pixels == empty.pixels) << "the second window shows it";

    // Ctrl+Z in the second window, where the drop left the keys, undoes both sides.
    Stroke('Z', false, true);
    EXPECT_EQ(into->Count(), 0u);
    ASSERT_EQ(from->Count(), 1u) << "back in the first";
    EXPECT_EQ(from->At(0)->bounds.left, before.left);
    EXPECT_TRUE(Shows(target, ws).pixels == empty.pixels);

    // Copied with Ctrl: both have one; Ctrl+Z back in the first window takes the copy away.
    Activate(source, 7, 9);  // the first click on a window that is not active only activates it
    Drag(Screen(source, band), Screen(target, {band.x + dx, band.y + dy}), true);
    EXPECT_EQ(from->Count(), 1u) << "the first keeps it";
    EXPECT_EQ(into->Count(), 1u) << "and the second has a copy";
    EXPECT_EQ(NewestStepName(), kStrUndoDragCopyOver);
    Activate(source, 7, 9);
    Stroke('Z', false, true);
    EXPECT_EQ(into->Count(), 0u);
    EXPECT_EQ(from->Count(), 1u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

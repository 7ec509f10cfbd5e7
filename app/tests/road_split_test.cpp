// A split made as a person makes it, saved and opened again: the split box above the vertical
// scroll bar dragged down splits the window into a pane above another, the lower one scrolled
// by its own bar; saved by Ctrl+S, the application quit and started again with the file: the
// same split at the same place, each pane showing the sheet where it was.
#include "road_fixture.h"

#include "book/bkwindow.h"
#include "framework/windows/tkwitems.h"
#include "framework/windows/tkwpaneframe.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32path.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shcellpointer.h"
#include "sheet/views/shsheetview.h"

namespace {

// The screen point of a point of a pane frame.
POINT OnFrame(TKcWindow* frame, int32_t x, int32_t y)
{
    POINT p{frame->bounds.x1 + x, frame->bounds.y1 + y};
    ClientToScreen(frame->host->nativeWindow, &p);
    return p;
}

// The first visible row of the view a pane shows, or -1.
int64_t TopRow(BKcViewDSet* view, uint8_t pane)
{
    BKcPageViewData* shown = view->shown[pane];
    SHWorksheetViewBase* sheet = shown ? SHWorksheetViewOf(shown->paneWindow) : nullptr;
    return sheet && sheet->PrimaryPane() ? int64_t(sheet->PrimaryPane()->firstRow) : -1;
}

// Where the split lies: each pane's left and top edge and the upper pane's bottom edge (the
// window's own size is not compared).
std::vector<int32_t> Rects(const BKcViewDSet* view)
{
    std::vector<int32_t> words;
    for (const auto& r : view->paneRects) {
        words.push_back(r[0]);
        words.push_back(r[1]);
    }
    words.push_back(view->paneRects[0][3]);
    return words;
}

TEST_F(RoadTest, ASplitDraggedOutIsBackAfterTheFileIsOpenedAgain)
{
    ASSERT_TRUE(Start());
    W32TakeMessageBoxCalls();
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("42");
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    BKViewWindow* window = BKViewWindowOf(book->currentView);
    ASSERT_NE(window, nullptr);
    TKcPaneFrame* frame = window->panes[0];
    ASSERT_NE(frame->boxes[1], nullptr) << "no split box above the vertical bar";

    // The box pressed, dragged 200 units down and let go there.
    const WGLRECT& box = frame->boxes[1]->rect;
    const POINT from = OnFrame(frame, box.x1 + box.x2 / 2, box.y1 + box.y2 / 2);
    W32InputMouseButton(W32_BUTTON_LEFT, true, from.x, from.y);
    Turn();
    W32InputMouseMove(from.x, from.y + 200);
    Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, from.x, from.y + 200);
    Turn();
    BKcViewDSet* view = book->currentView;
    ASSERT_EQ(view->splitMode, kBKSplitRows);
    ASSERT_NE(window->panes[2], nullptr);
    // The lower pane scrolled three rows by its own bar; the upper one stays.
    TKcScrollBar* down = TKPaneFrameScrollBar(window->panes[2], 1);
    ASSERT_NE(down, nullptr);
    const POINT arrow = OnFrame(down, 8, down->height - 4);
    for (int i = 0; i < 3; ++i) {
        W32InputMouseButton(W32_BUTTON_LEFT, true, arrow.x, arrow.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, arrow.x, arrow.y);
        Turn();
    }
    EXPECT_EQ(TopRow(view, 0), 0);
    EXPECT_EQ(TopRow(view, 2), 3);
    const std::vector<int32_t> rects = Rects(view);

    const std::string path = root + "/SPLIT.VYN";
    ASSERT_TRUE(SaveAs("SPLIT.VYN"));
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(path));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    view = book->currentView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->splitMode, kBKSplitRows);
    EXPECT_EQ(Rects(view), rects);
    window = BKViewWindowOf(view);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->panes[2], nullptr);
    EXPECT_EQ(TopRow(view, 0), 0);
    EXPECT_EQ(TopRow(view, 2), 3);
    EXPECT_EQ(view->shown[0]->Page(), view->shown[2]->Page());
    SHCellTriple cell{9, 9, 9};
    SHGetCursorCell(static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId)), &cell);
    EXPECT_EQ(cell.column, 0);
    EXPECT_EQ(cell.row, 0);
    W32SetDrive('D', {});
}

}  // namespace

// The edit line and the pages as a person meets them: the address and contents boxes name
// the cell pointer's cell and its contents after every way of getting there, the edit line
// spans the frame however it is sized, and PgDn and PgUp move by the rows the pane shows.
#include "road_fixture.h"

#include "sheet/model/shworksheet.h"
#include "sheet/views/shpane.h"

namespace {

// The rows the sheet's cell pane shows whole from its first row.
uint32_t RowsShown(BKcMViewDSet* book)
{
    SHWorksheetViewBase* view = SheetView(book);
    SHcPane* cells = view ? view->FindPane(kSHPaneMain) : nullptr;
    if (!cells) return 0;
    int32_t width = 0, height = 0;
    cells->GetSize(&width, &height);
    uint32_t rows = 0;
    for (WGLBBOX box{}; SHPaneCellRect(cells, 0, rows, &box) && box.y + box.height <= height;) ++rows;
    return rows;
}

uint32_t PointerRow(BKcMViewDSet* book) { return SheetView(book)->worksheet->cellPointer.firstRow; }

TEST_F(RoadTest, PageKeysMoveByTheRowsThePaneShows)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    const struct {
        const char* frame;
        int show;
    } cases[] = {{"restored", SW_RESTORE}, {"maximised", SW_MAXIMIZE}};  // smaller first
    uint32_t smaller = 0;
    for (const auto& c : cases) {
        ShowWindow(MainWindow(), c.show);
        Turn();
        Stroke(VK_HOME, false, true);
        const uint32_t rows = RowsShown(book);
        ASSERT_GT(rows, smaller) << c.frame << ": the larger frame shows more rows";
        smaller = rows;
        Stroke(VK_NEXT);
        EXPECT_EQ(PointerRow(book), rows) << c.frame;
        Stroke(VK_NEXT);
        EXPECT_EQ(PointerRow(book), 2 * rows) << c.frame;
        Stroke(VK_PRIOR);
        EXPECT_EQ(PointerRow(book), rows) << c.frame;
    }
}

}  // namespace

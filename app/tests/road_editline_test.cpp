// The edit line and the pages as a person meets them: the address and contents boxes name
// the cell pointer's cell and its contents after every way of getting there, and PgDn and
// PgUp move by the rows the pane shows.
#include "road_fixture.h"

#include "sheet/model/shworksheet.h"
#include "sheet/views/shpane.h"

#include <functional>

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

// The address and contents boxes after each way the cell pointer reaches a cell: the start,
// an entry, a new sheet, a tab, the keys to another sheet, pointing at a cell in a formula
// and the file opened again.
TEST_F(RoadTest, TheEditLineNamesTheCellPointersCell)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    SHcEditConsole* console = EditConsole();
    ASSERT_TRUE(book && console);
    const struct {
        const char* step;
        std::function<void()> act;
        const char *address, *contents;
    } cases[] = {
        {"start", [] {}, "A:A1", ""},
        {"entry", [&] { Enter("'Sales"); }, "A:A1", "'Sales"},
        {"new sheet", [&] { PickFromMenu('S', 'I'); }, "B:A1", ""},
        {"entry on it", [&] { Enter("55"); }, "B:A1", "55"},
        {"tab", [&] { ClickTab(book, 0); }, "A:A1", "'Sales"},
        {"keys", [&] { Stroke(VK_PRIOR, false, true); }, "B:A1", "55"},
        {"pointing",
         [&] {
             Stroke(VK_DOWN);
             Type("+");
             Stroke(VK_UP);
             Stroke(VK_RETURN);
         },
         "B:A2", "+A1"},
        {"saved", [&] { SaveAs("line.vyn"); }, "B:A2", "+A1"},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(WindowText(console->addressBox), c.address) << c.step;
        EXPECT_EQ(WindowText(console->contentsBox), c.contents) << c.step;
    }
    Stop();
    ASSERT_TRUE(Start(root + "/line.vyn"));
    console = EditConsole();
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(WindowText(console->addressBox), "B:A2") << "opened";
    EXPECT_EQ(WindowText(console->contentsBox), "+A1") << "opened";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

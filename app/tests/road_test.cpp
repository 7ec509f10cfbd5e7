// The road for a person: bootstrap opens an untitled workbook in a document window of the
// main frame; numbers and a formula typed into it, saved through the file command, and the
// application started again with the file: everything is back and looks as it did.
#include "road_fixture.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32path.h"

namespace {

TEST_F(RoadTest, AStartWithoutFilesOpensAnUntitledWorkbookInADocumentWindow)
{
    Start();
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    BKcMViewDSet* book = BKDocumentWorkbook(docs[0]);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pageCount, 1u);
    ASSERT_NE(book->currentView, nullptr);
    EXPECT_NE(BKViewWindowOf(book->currentView), nullptr);
    EXPECT_FALSE(BookPixels().empty());
}

// The number in a cell of the workbook's document, or -1 when it holds none.
double Number(BKcMViewDSet* book, uint16_t column, uint16_t row, uint16_t sheet)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, column, row, sheet, nullptr, &v, 0);
    return (v.kind & ~kCEValueFromFormula) == kCEValueNumber ? v.payload.number : -1;
}

// Numbers and a formula typed into the untitled workbook, saved through File > Save As to a
// file, the application quit and started again with the file: the cells are back and the
// workbook's window shows what it showed before the save. The picture taken before the save.
std::vector<uint32_t> TypeSaveAndOpen(RoadTest& t, DisplayKind kind, const char* file)
{
    t.Start("", kind);
    W32TakeMessageBoxCalls();
    t.Click(t.MainWindow(), 300, 300);  // into the sheet, then home to A1
    t.Stroke(VK_HOME, false, true);
    t.Enter("12");
    t.Stroke(VK_DOWN);
    t.Enter("30");
    t.Stroke(VK_DOWN);
    t.Enter("+A1*A2");
    t.Stroke(VK_HOME, false, true);
    BKcMViewDSet* book = t.Workbook();
    if (!book) return {};
    EXPECT_EQ(Number(book, 0, 0, 0), 12);
    EXPECT_EQ(Number(book, 0, 1, 0), 30);
    EXPECT_EQ(Number(book, 0, 2, 0), 360);
    const std::vector<uint32_t> before = t.BookPixels();
    EXPECT_FALSE(before.empty());

    // File > Save As (Alt+F, then A in the menu's own loop), answered with a file of D:.
    W32SetDrive('D', t.root);
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Save;
    answer.files = {std::string("D:\\") + file};
    W32QueueDialogAnswer(answer);
    W32QueueModalAction([](HWND) {
        W32InputKey('A', true);
        W32InputKey('A', false);
    });
    t.Stroke('F', true);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    EXPECT_TRUE(std::filesystem::exists(t.root + "/" + file));
    t.Stop();
    DisplayStop();

    t.Start(t.root + "/" + file, kind);
    book = t.Workbook();
    if (!book) {
        ADD_FAILURE() << "the file did not open";
        return before;
    }
    EXPECT_EQ(book->pageCount, 1u);
    EXPECT_EQ(Number(book, 0, 0, 0), 12);
    EXPECT_EQ(Number(book, 0, 2, 0), 360);
    EXPECT_TRUE(t.BookPixels() == before) << "the window shows otherwise after the file was opened";
    t.Stop();
    DisplayStop();
    W32SetDrive('D', {});
    return before;
}

TEST_F(RoadTest, AWorkbookTypedSavedAndOpenedAgainIsBackAsItWas)
{
    EXPECT_FALSE(TypeSaveAndOpen(*this, DisplayKind::Headless, "ROAD.VYN").empty());
}

}  // namespace

// What a person meets on the road by the keyboard and mouse: keys typed after the save dialog
// reach the sheet, Alt+F4 quits with an entry left open, the address box names the cell being
// typed into, and a label typed with a vertical bar keeps it.
#include "road_fixture.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "cellengine/celabel.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cellmgr.h"
#include "core/formula/fmaddress.h"
#include "framework/windows/tkwsys.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32path.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/sheditconsole.h"
#include "sheet/views/shentryfield.h"
#include "sheet/views/shsheetview.h"

namespace {

// The address of the worksheet's cell pointer as the address box writes it.
std::string PointerAddress(BKcMViewDSet* book)
{
    // Each lookup runs only if the one before it succeeded, so a workbook without a current view,
    // or a pane that shows no worksheet, gives an empty string.
    BKcPage* page = book->currentView ? BookGetCurrentSheet(book->currentView) : nullptr;
    BKcPageViewData* shown = page ? BKPaneFindPageView(book->currentView, page, 0) : nullptr;
    auto* view = shown ? dynamic_cast<SHWorksheetViewBase*>(shown->paneWindow) : nullptr;
    if (!view) return {};
    // The zero fill ends the text, as the cursor moves past the letters written; the array has
    // room for three letters and the terminator.
    char letters[4] = {};
    char* cursor = letters;
    FMPutColumnLetters(&cursor, view->worksheet->cellPointer.firstColumn);
    // Rows count from 0 in the worksheet and from 1 in the box: column 0, row 0 gives "A:A1". The
    // sheet letter is fixed, so the result holds for the first sheet only.
    return std::string("A:") + letters + std::to_string(view->worksheet->cellPointer.firstRow + 1);
}

void ExpectNoUnexpectedPrompts()
{
    // Each prompt becomes a failure with its own text, and the test runs on.
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, KeysTypedRightAfterTheSaveDialogReachTheSheet)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    // Ctrl+Home brings the pointer from the clicked cell to A1, the cell read at the end.
    Stroke(VK_HOME, false, true);
    Enter("12");
    EXPECT_TRUE(SaveAs("FOCUS.VYN"));
    ExpectNoUnexpectedPrompts();
    // No click: the sheet has the keyboard again.
    Enter("34");
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    // Enter leaves the pointer on A1, so the second entry replaces the first; a 12 here means the
    // later keys went elsewhere.
    EXPECT_EQ(CellNumber(book, 0, 0), 34);
    W32SetDrive('D', {});
}

TEST_F(RoadTest, AltF4WithARefusedFormulaLeftOpenQuits)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    // Queued before the typing, because the message box comes up while Enter is still running.
    W32QueueMessageBoxAnswer(IDOK, "contains an error");
    Enter("+1+");  // refused: the entry stays open
    ExpectNoUnexpectedPrompts();
    // The workbook must still be open here, or the empty list after Alt+F4 would prove nothing.
    ASSERT_EQ(Documents().size(), 1u);
    CECellValue v{};
    CEGetCellValue(Workbook()->folder->record, 0, 0, 0, &v);
    EXPECT_EQ(v.kind, 0) << "the formula was stored";
    Stroke(VK_F4, true);
    ExpectNoUnexpectedPrompts();
    EXPECT_TRUE(Documents().empty()) << "Alt+F4 closed nothing";
}

TEST_F(RoadTest, TheAddressBoxNamesTheCellBeingTypedInto)
{
    ASSERT_TRUE(Start());
    SHcEditConsole* console = EditConsole();
    ASSERT_NE(console, nullptr);
    Click(MainWindow(), 300, 300);
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const std::string clicked = PointerAddress(book);
    // The click has to land away from A1, so that the move home below changes the box.
    EXPECT_NE(clicked, "A:A1");
    EXPECT_EQ(WindowText(console->addressBox), clicked) << "after a click";
    // Type leaves the entry open, unlike Enter, so the box is read in the middle of an entry.
    Type("12");
    EXPECT_EQ(WindowText(console->addressBox), clicked) << "typing after the click";
    Stroke(VK_HOME, false, true);  // ends the entry and goes home
    EXPECT_EQ(WindowText(console->addressBox), "A:A1");
    Stroke(VK_DOWN);
    EXPECT_EQ(WindowText(console->addressBox), "A:A2");
    Type("30");
    EXPECT_EQ(WindowText(console->addressBox), "A:A2");
    Stroke(VK_ESCAPE);
    Stroke(VK_ESCAPE);
    Click(MainWindow(), 400, 250);
    const std::string other = PointerAddress(book);
    EXPECT_NE(other, "A:A2");
    EXPECT_EQ(WindowText(console->addressBox), other) << "another click";
}

TEST_F(RoadTest, ALabelTypedWithABarKeepsItsBar)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("|hidden");
    Stroke(VK_DOWN);
    Enter("|::parsed");
    Stroke(VK_HOME, false, true);
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const CEDocument* doc = book->folder->record;
    const CESheetServices* services = CEGetSheetServices();
    ASSERT_NE(services, nullptr);
    const struct {
        uint16_t row;
        const char* stored;
        uint32_t bits;
    } cases[] = {{0, "|hidden", kCEStyleBar}, {1, "|::parsed", kCEStyleBar | kCEStyleBarColons}};
    for (const auto& c : cases) {
        // The label lookup takes a sheet number counted across open files, hence the file's first
        // sheet; the alignment service gets the document and counts from 0 within it.
        CMCellAddr global = CMAddrMake(0, c.row, uint32_t(CMFileFirstSheet(uint32_t(doc->fileId))));
        const char* label = CMLabelText(global);
        EXPECT_STREQ(label ? label : "", c.stored) << c.row;
        uint32_t bits = 0;
        services->cellAlignment(doc, CMAddrMake(0, c.row, 0), &bits);
        // The whole word is compared, so row 0 also fails if the colons bit is set for its plain
        // bar.
        EXPECT_EQ(bits, c.bits) << c.row;
    }
    SHcEditConsole* console = EditConsole();
    ASSERT_NE(console, nullptr);
    // The last Ctrl+Home left the pointer on A1, so the box shows the first label.
    EXPECT_EQ(WindowText(console->contentsBox), "|hidden");
}

}  // namespace

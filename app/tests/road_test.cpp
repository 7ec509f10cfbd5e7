// The road for a person: bootstrap opens an untitled workbook in a document window of the
// main frame; numbers and formulas typed on two sheets (the second inserted from the menu,
// switched by their tabs) and the first renamed on its tab, its window restored from maximised,
// saved by Ctrl+S and File > Save, and the application started again with the file: everything
// is back and looks as it did, the window maximised as the desktop says and where it was once
// restored, the workbook's own display settings kept, headless and in an SDL2 window on Xvfb.
#include "road_fixture.h"

#include "cellengine/cecellvalue.h"
#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32window.h"
#include "sheet/model/shdispctx.h"
#include "sheet/model/shworksheet.h"
#include "sheet/views/shsheetview.h"
#include "shell/base/vrdprefobject.h"
#include "shell/vrddeskprefs.h"

#include "road_xvfb.h"

#include <X11/Xlib.h>

namespace {

// What a person sees of the sheet's frame: its column and row headings and its grid lines.
void ExpectHeadingsAndGridLines(BKcMViewDSet* book)
{
    SHWorksheetViewBase* view = SheetView(book);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->FindPane(kSHPaneColumnHeadings), nullptr) << "no column headings";
    EXPECT_NE(view->FindPane(kSHPaneRowHeadings), nullptr) << "no row headings";
    EXPECT_TRUE(SHCurSheetFlags(view->worksheet) & kSHOptGridLines) << "no grid lines";
}

// A column widened by dragging its heading's border: the headings right of it move with the
// cells (the view lies below the tab band, away from its host's origin).
TEST_F(RoadTest, AColumnWidenedByItsHeadingLooksAsAFreshPaint)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    SHWorksheetViewBase* view = SheetView(book);
    ASSERT_NE(view, nullptr);
    SHcPane* columns = view->FindPane(kSHPaneColumnHeadings);
    ASSERT_NE(columns, nullptr);
    WGLBBOX box{};
    ASSERT_TRUE(SHPaneCellRect(columns, 0, columns->firstRow, &box));
    int32_t x = 0, y = 0;
    TKWindowHostOffset(columns, &x, &y);
    POINT border{x + box.x + box.width - 1, y + 5};
    ClientToScreen(columns->host->nativeWindow, &border);
    W32InputMouseButton(W32_BUTTON_LEFT, true, border.x, border.y);
    Turn();
    for (int d = 10; d <= 60; d += 10) {
        W32InputMouseMove(border.x + d, border.y);
        Turn();
    }
    W32InputMouseButton(W32_BUTTON_LEFT, false, border.x + 60, border.y);
    Turn();
    const std::vector<uint32_t> after = BookPixels();
    RedrawWindow(MainWindow(), nullptr, 0, RDW_INVALIDATE | RDW_ALLCHILDREN);
    Turn();
    EXPECT_TRUE(after == BookPixels());
}

TEST_F(RoadTest, AStartWithoutFilesOpensAnUntitledWorkbookInADocumentWindow)
{
    ASSERT_TRUE(Start());
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    BKcMViewDSet* book = BKDocumentWorkbook(docs[0]);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pageCount, 1u);
    ASSERT_NE(book->currentView, nullptr);
    EXPECT_NE(BKViewWindowOf(book->currentView), nullptr);
    EXPECT_FALSE(BookPixels().empty());
    ExpectHeadingsAndGridLines(book);
}

// The number in a cell of the workbook's document, or -1 when it holds none.
// Whether the cell's value comes from a formula.
bool FromFormula(BKcMViewDSet* book, uint16_t column, uint16_t row, uint16_t sheet)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, row, column, sheet, nullptr, &v, 0);
    return (v.kind & kCEValueFromFormula) != 0;
}

// The index of the page the workbook's current view shows, or -1.
int CurrentPage(BKcMViewDSet* book)
{
    BKcPage* current = book->currentView ? BookGetCurrentSheet(book->currentView) : nullptr;
    for (uint16_t i = 0; i < book->pageCount; ++i)
        if (BKGetPageEntry(book, i) == current) return i;
    return -1;
}

// The only document's first window moved to a point of the main frame's client by its Left
// and Top properties.
void MoveDocumentWindow(RoadApp& t, int32_t x, int32_t y)
{
    const std::vector<VRDcCNVardle*> docs = t.Documents();
    TKcObject* view = docs.size() == 1 ? docs[0]->views.First()->object : nullptr;
    if (!view) return;
    for (auto [id, value] : {std::pair<uint32_t, int32_t>{0x01005C01, x}, {0x01005C02, y}}) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, uint32_t(value), kTKValLong);
        EXPECT_FALSE(TKCatch([&] { TKSetById(view, 0, id, &v, 0); }));
        TKValueClear(&v);
    }
    t.Turn();
}

// The desktop's default for the grid lines of new documents, as the next start reads it.
void SeedDesktopGridLines(bool on)
{
    const DWORD value = on ? 1 : 0;
    W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\View Preferences", "ShowGridLines", REG_DWORD,
               &value, sizeof value);
}

// The name a page's tab shows.
std::string PageName(BKcMViewDSet* book, uint16_t page)
{
    char name[16] = {};
    if (BKcPage* p = BKGetPageEntry(book, page)) p->GetName(name, sizeof name);
    return name;
}

// Numbers and formulas typed on two sheets of the untitled workbook, saved by Ctrl+S under the
// name it asks for, changed and saved again by File > Save, the application quit and started
// again with the file: the cells are back and the workbook's window shows what it showed after
// the save. The picture taken then.
std::vector<uint32_t> TypeSaveAndOpen(RoadApp& t, DisplayKind kind, const char* file)
{
    SeedDesktopGridLines(true);
    if (!t.Start("", kind)) return {};
    W32TakeMessageBoxCalls();
    t.Click(t.MainWindow(), 300, 300);  // into the sheet, then home to A1
    t.Stroke(VK_HOME, false, true);
    t.Enter("12");
    t.Stroke(VK_DOWN);
    t.Enter("30");
    t.Stroke(VK_DOWN);
    t.Enter("+A1*A2");
    t.Stroke(VK_HOME, false, true);
    // The sheet renamed in place: a double click on its tab, the name, Enter.
    BKcMViewDSet* book = t.Workbook();
    if (!book) return {};
    t.ClickTab(book, 0);
    t.ClickTab(book, 0);
    t.Enter("Sales");
    EXPECT_EQ(PageName(book, 0), "Sales");
    EXPECT_EQ(CellNumber(book, 0, 0, 0), 12);
    EXPECT_EQ(CellNumber(book, 0, 1, 0), 30);
    EXPECT_EQ(CellNumber(book, 0, 2, 0), 360);

    // A second sheet from Edit > Insert Sheet (Alt+E, then I in the menu's loop), shown at
    // once, a number and a formula typed on it; back to the first by its tab, a formula typed
    // there; the second shown by its tab, a number typed below the formula, and left again.
    W32QueueModalAction([](HWND) { W32InputText("i"); });
    t.Stroke('E', true);
    EXPECT_EQ(book->pageCount, 2u);
    EXPECT_EQ(CurrentPage(book), 1);
    const std::string second = PageName(book, 1);
    EXPECT_FALSE(second.empty());
    // Home, not Ctrl+Home: that goes to the first sheet.
    t.Click(t.MainWindow(), 300, 300);
    t.Stroke(VK_HOME);
    t.Enter("5");
    t.Stroke(VK_DOWN);
    t.Enter("+A1*2");
    EXPECT_EQ(CellNumber(book, 0, 0, 1), 5);
    EXPECT_EQ(CellNumber(book, 0, 1, 1), 10);
    t.ClickTab(book, 0);
    EXPECT_EQ(CurrentPage(book), 0);
    t.Click(t.MainWindow(), 300, 300);
    t.Stroke(VK_HOME, false, true);
    t.Stroke(VK_RIGHT);
    t.Enter("+A3+1");
    EXPECT_EQ(CellNumber(book, 1, 0, 0), 361);
    EXPECT_EQ(CellNumber(book, 0, 0, 1), 5) << "the second sheet changed by typing on the first";
    t.ClickTab(book, 1);
    EXPECT_EQ(CurrentPage(book), 1);
    t.Click(t.MainWindow(), 300, 300);
    t.Stroke(VK_HOME);
    t.Stroke(VK_DOWN);
    t.Stroke(VK_DOWN);
    t.Enter("8");
    EXPECT_EQ(CellNumber(book, 0, 2, 1), 8);
    EXPECT_EQ(CellNumber(book, 0, 2, 0), 360) << "the first sheet changed by typing on the second";
    t.ClickTab(book, 0);
    EXPECT_EQ(CurrentPage(book), 0);
    t.Click(t.MainWindow(), 300, 300);
    t.Stroke(VK_HOME, false, true);

    // The document's window, opened maximised, arranged by Window > Cascade (Alt+W, then C in
    // the menu's loop), then moved as a script moves it (nothing here drags a caption): the
    // file keeps where it is.
    HWND frame = t.DocumentFrame();
    EXPECT_TRUE(frame && IsZoomed(frame));
    W32QueueModalAction([](HWND) { W32InputText("c"); });
    t.Stroke('W', true);
    EXPECT_FALSE(frame && IsZoomed(frame)) << "the document window was not restored";
    MoveDocumentWindow(t, 40, 50);
    RECT placed{};
    GetWindowRect(frame, &placed);

    // Ctrl+S: the untitled workbook asks for its name as Save As does, answered with a file
    // of D:: headless from the queue, in the SDL window typed into the dialog shown.
    W32SetDrive('D', t.root);
    const std::string path = t.root + "/" + file;
    if (kind == DisplayKind::Sdl) {
        const std::string typed = std::string("D:\\") + file;
        W32QueueModalAction([typed](HWND) {
            W32InputText(typed.c_str());
            W32InputKey(VK_RETURN, true);
            W32InputKey(VK_RETURN, false);
        });
    } else {
        W32DialogAnswer answer;
        answer.kind = W32DialogKind::Save;
        answer.files = {std::string("D:\\") + file};
        W32QueueDialogAnswer(answer);
    }
    t.Stroke('S', false, true);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    EXPECT_TRUE(std::filesystem::exists(path));
    // A change, then File > Save (Alt+F, then S in the menu's own loop): the file again,
    // without a question.
    std::filesystem::remove(path);
    t.Stroke(VK_HOME, false, true);
    t.Stroke(VK_DOWN);
    t.Stroke(VK_DOWN);
    t.Stroke(VK_DOWN);
    t.Enter("7");
    EXPECT_EQ(CellNumber(book, 0, 3, 0), 7);
    t.Stroke(VK_HOME, false, true);
    W32QueueModalAction([](HWND) { W32InputText("s"); });
    t.Stroke('F', true);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    EXPECT_TRUE(std::filesystem::exists(path));
    const std::vector<uint32_t> before = t.BookPixels();
    EXPECT_FALSE(before.empty());
    t.Stop();
    DisplayStop();

    // Grid lines turned off on the desktop since: the workbook keeps its own display settings.
    SeedDesktopGridLines(false);
    book = t.Start(path, kind) ? t.Workbook() : nullptr;
    if (!book) {
        ADD_FAILURE() << "the file did not open";
        return before;
    }
    EXPECT_EQ(book->pageCount, 2u);
    EXPECT_EQ(PageName(book, 0), "Sales");
    EXPECT_EQ(PageName(book, 1), second);
    EXPECT_EQ(CellNumber(book, 0, 0, 0), 12);
    EXPECT_EQ(CellNumber(book, 0, 2, 0), 360);
    EXPECT_TRUE(FromFormula(book, 0, 2, 0));
    EXPECT_EQ(CellNumber(book, 0, 3, 0), 7);
    EXPECT_EQ(CellNumber(book, 1, 0, 0), 361);
    EXPECT_TRUE(FromFormula(book, 1, 0, 0));
    EXPECT_EQ(CellNumber(book, 0, 0, 1), 5);
    EXPECT_EQ(CellNumber(book, 0, 1, 1), 10);
    EXPECT_TRUE(FromFormula(book, 0, 1, 1));
    EXPECT_EQ(CellNumber(book, 0, 2, 1), 8);
    EXPECT_EQ(CurrentPage(book), 0);
    ExpectHeadingsAndGridLines(book);
    // The window opens maximised, as the desktop's preferences say (the main frame ended
    // maximised); restored as a script restores it, it is back where it was.
    frame = t.DocumentFrame();
    EXPECT_TRUE(frame && IsZoomed(frame)) << "the document window did not open maximised";
    {
        TKcObject* view = t.Documents()[0]->views.First()->object;
        EXPECT_FALSE(TKCatch([&] { TKExecuteCommand(view, nullptr, 0x01005D04, nullptr, 0, 0, 0); }));
        t.Turn();
    }
    EXPECT_TRUE(frame && !IsZoomed(frame)) << "the document window was not restored";
    RECT back{};
    if (frame) GetWindowRect(frame, &back);
    EXPECT_EQ(std::vector<LONG>({back.left, back.top, back.right, back.bottom}),
              std::vector<LONG>({placed.left, placed.top, placed.right, placed.bottom}));
    EXPECT_TRUE(t.BookPixels() == before) << "the window shows otherwise after the file was opened";
    // The workbook's own display settings, not the desktop's.
    auto* settings = static_cast<VRDDisplaySettings*>(t.Documents()[0]->QueryIface(kVRDIfaceDisplaySettings));
    EXPECT_TRUE(settings && settings->Option(kVRDIfaceDisplaySettings, 1))
        << "the grid lines follow the desktop";
    t.Stop();
    DisplayStop();
    SeedDesktopGridLines(true);
    W32SetDrive('D', {});
    return before;
}

TEST_F(RoadTest, AWorkbookTypedSavedAndOpenedAgainIsBackAsItWas)
{
    EXPECT_FALSE(TypeSaveAndOpen(*this, DisplayKind::Headless, "ROAD.VYN").empty());
}

// A person whose welcome screen is on meets the start dialog first: OK on its blank entry, and
// Cancel, each leave an untitled workbook to type into, never an empty frame.
TEST_F(RoadTest, TheStartDialogLeavesAnUntitledWorkbookWhetherOkOrCancel)
{
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        const DWORD on = 1;
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\User Preferences", "ShowWelcomeScreen",
                   REG_DWORD, &on, sizeof on);
        W32QueueDialogPress(button);
        ASSERT_TRUE(Start());
        Turn();
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{}) << "the start dialog was shown";
        ASSERT_NE(Workbook(), nullptr);
        Enter("5");
        EXPECT_EQ(CellNumber(Workbook(), 0, 0), 5);
        Stop();
        DisplayStop();
    }
}

// The application's add-in folder as the application options give it (empty without them).
std::string AddinsFolder(VRDcAppl* app)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKGetById(app, 0, kVRDOptWorkDir + 2, &value);
    std::string folder = value.type == kTKValText ? TKValueText(&value) : "";
    TKValueClear(&value);
    return folder;
}

// Option I names the add-in folder; a value too long for the command line is dropped with it and
// the start goes on with the standard folder, a workbook to type into.
TEST_F(RoadTest, OptionINamesTheAddinFolderAtStart)
{
    ASSERT_TRUE(Start());
    const std::string standard = AddinsFolder(app);
    ASSERT_FALSE(standard.empty());
    Stop();
    DisplayStop();
    struct Row {
        std::string line;
        std::string folder;  // empty: the standard one
    };
    const std::vector<Row> rows = {
        {"/I D:\\PLUGS", "D:\\PLUGS"},
        {"/ID:\\TOOLS\\MINE", "D:\\TOOLS\\MINE"},
        {"/I D:\\" + std::string(300, 'A'), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line.substr(0, 20));
        ASSERT_TRUE(Start(row.line));
        Turn();
        EXPECT_EQ(AddinsFolder(app), row.folder.empty() ? standard : row.folder);
        EXPECT_NE(Workbook(), nullptr);
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        Stop();
        DisplayStop();
    }
}

// Option D names the folder the session works in; a folder that is not there is said, and the
// start goes on in the folder the preferences had, with a workbook to type into.
TEST_F(RoadTest, OptionDNamesTheCurrentFolderAtStart)
{
    W32SetDrive('D', root);
    mkdir((root + "/WORK").c_str(), 0700);
    ASSERT_TRUE(Start());
    const std::string standard = PREFCurrentDirectory(app->prefs);
    Stop();
    DisplayStop();
    struct Row {
        std::string line;
        std::string folder;  // empty: the one the preferences had
        const char* said;  // the message's words, or null for none
    };
    const std::vector<Row> rows = {
        {"/D D:\\WORK", "D:\\WORK\\", nullptr},
        {"/DD:\\WORK", "D:\\WORK\\", nullptr},
        {"/D D:\\NOWHERE", "", "does not exist"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        if (row.said) W32QueueMessageBoxAnswer(IDOK, row.said);
        ASSERT_TRUE(Start(row.line));
        Turn();
        EXPECT_EQ(PREFCurrentDirectory(app->prefs), row.folder.empty() ? standard : row.folder);
        EXPECT_NE(Workbook(), nullptr);
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), row.said ? 1u : 0u);
        EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
        Stop();
        DisplayStop();
    }
}

// The same road in a real window: SDL2 on an Xvfb server that the test starts, the keys and
// the mouse given to the display as its events come; what the window showed before the save
// is what the headless display showed in the same run.
TEST_F(RoadTest, TheSameRoadInAnSdlWindowUnderXvfbLooksAsHeadless)
{
    const std::vector<uint32_t> headless = TypeSaveAndOpen(*this, DisplayKind::Headless, "HEADLESS.VYN");
    ASSERT_FALSE(headless.empty());
    XvfbServer server;
    if (server.Display().empty()) GTEST_SKIP() << "Xvfb could not start";
    unsetenv("VYN_DISPLAY");
    const std::vector<uint32_t> shown = TypeSaveAndOpen(*this, DisplayKind::Sdl, "SDL.VYN");
    setenv("VYN_DISPLAY", "headless", 1);
    ASSERT_EQ(shown.size(), headless.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != headless[i] && !differ++) first = i;
    EXPECT_EQ(differ, 0u) << "the SDL2 window showed another picture, from pixel " << first;
}

}  // namespace

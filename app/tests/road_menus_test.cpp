// The workbook's menus as a person meets them: the main frame's bar gains the Sheet menu and the
// worksheet's Range, Format and Data menus while the workbook is shown, the Sheet menu's items
// insert, delete and split and are greyed while they cannot act, Window > New Window opens a
// second window onto the workbook, and a release of the right button on a sheet's tab opens
// the tab's popup, whose items act on that sheet.
#include "road_fixture.h"

#include "framework/windows/tkwappview.h"
#include "framework/windows/tkwtabbar.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32menu.h"
#include "shell/vrdmenustates.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// The texts of the main frame's native menu bar, mnemonics and all.
std::vector<std::string> BarTexts(HWND frame)
{
    std::vector<std::string> texts;
    HMENU bar = GetMenu(frame);
    for (INT i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        char text[64] = {};
        GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

// The key typed inside the menu loop that the next keys or clicks open.
void ChooseInMenu(char key)
{
    W32QueueModalAction([key](HWND) {
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

// Window > New Window, the keys going to the sheet first.
void OpenSecondWindow(RoadApp& t)
{
    t.Click(t.MainWindow(), 300, 300);
    ChooseInMenu('N');
    t.Stroke('W', true);
}

// The active document window closed as its system menu's Close does.
void CloseActiveWindow(RoadApp& t)
{
    auto* frame = dynamic_cast<TKcAppMDIView*>(t.app->mainFrame);
    ASSERT_NE(frame, nullptr);
    const HWND active = HWND(SendMessageA(frame->MdiClient(), WM_MDIGETACTIVE, 0, 0));
    ASSERT_NE(active, HWND(0));
    SendMessageA(active, WM_SYSCOMMAND, SC_CLOSE, 0);
    t.Turn();
}

TEST_F(RoadTest, TheSheetMenuSplitsInsertsAndDeletes)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);  // the keys go to the sheet
    EXPECT_EQ(BarTexts(MainWindow()),
              (std::vector<std::string>{"&File", "&Edit", "&Sheet", "&Range", "F&ormat", "&Data", "&Tools",
                                        "&Window", "&Help"}));
    ASSERT_NE(book->currentView, nullptr);
    ChooseInMenu('W');
    Stroke('S', true);
    EXPECT_EQ(book->currentView->splitMode, kBKSplitFour);
    // Split, the menu offers the way back instead.
    ChooseInMenu('R');
    Stroke('S', true);
    EXPECT_EQ(book->currentView->splitMode, kBKSplitNone);
    ChooseInMenu('I');
    Stroke('S', true);
    EXPECT_EQ(book->pageCount, 2u);
    ChooseInMenu('D');
    Stroke('S', true);
    EXPECT_EQ(book->pageCount, 1u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// The Sheet menu's items greyed while they cannot act, as the workbook's templates set them when
// the bar opens: Insert Sheet, Delete Sheet, Hide Sheet and Show Hidden Sheets, 1 greyed
// (VRDMenuItemState's bit) and as the native menu shows them.
TEST_F(RoadTest, TheSheetMenusItemsAreGreyedWhileTheyCannotAct)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    struct Row {
        const char* name;
        std::function<void()> step;
        std::array<uint16_t, 4> states;  // Insert, Delete, Hide, Show Hidden
    };
    const std::vector<Row> rows = {
        {"the only sheet", [] {}, {0, 1, 1, 1}},
        {"a second sheet inserted",
         [this] {
             ChooseInMenu('I');
             Stroke('S', true);
         },
         {0, 0, 0, 1}},
        {"the second sheet hidden: the first is the last visible one",
         [this] {
             ChooseInMenu('H');
             Stroke('S', true);
         },
         {0, 1, 1, 0}},
        {"the hidden sheet shown again",
         [this] {
             ChooseInMenu('S');
             Stroke('S', true);
         },
         {0, 0, 0, 1}},
        {"the workbook filled to the last page",
         [&] {
             TKCatch([&] {
                 BKInsertPages(book, 0, kBKAfter, nullptr, nullptr, kBKMaxPages - book->pageCount, false);
             });
         },
         {1, 0, 0, 1}},
    };
    const std::array<uint32_t, 4> ids = {kVRDItemInsertSheet, kBKItemDeleteSheet, kBKItemHideSheet,
                                         kBKItemShowSheets};
    const std::array<UINT, 4> places = {0, 1, 4, 5};  // in the native popup, past Rename and a separator
    for (const Row& row : rows) {
        row.step();
        SendMessageA(MainWindow(), WM_INITMENU, WPARAM(GetMenu(MainWindow())), 0);
        HMENU sheet = GetSubMenu(GetMenu(MainWindow()), 2);
        SendMessageA(MainWindow(), WM_INITMENUPOPUP, WPARAM(sheet), 2);
        Turn();
        std::array<uint16_t, 4> states{}, shown{};
        for (size_t i = 0; i < ids.size(); ++i) {
            states[i] = VRDMenuItemState(ids[i]) & 1;
            shown[i] = (GetMenuState(sheet, places[i], MF_BYPOSITION) & MF_GRAYED) ? 1 : 0;
        }
        EXPECT_EQ(states, row.states) << row.name;
        EXPECT_EQ(shown, row.states) << row.name << ": the native menu";
    }
    EXPECT_EQ(book->pageCount, kBKMaxPages);
    W32TakeMessageBoxCalls();
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// The Sheet menu's split items shown as the workbook's templates set them for the current
// view: 8 hidden (VRDMenuItemState's bit), read after each step, and the native menu lists the
// shown ones only.
TEST_F(RoadTest, TheSheetMenuShowsTheSplitItemsTheViewCanTake)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    struct Row {
        const char* name;
        char key;  // the item's key in the Sheet menu, or 0 for none
        std::array<uint16_t, 4> hidden;  // Split, Remove Split, Synchronised Scrolling, Apart
    };
    const std::vector<Row> rows = {
        {"not split", 0, {0, 8, 8, 8}},
        {"split, its panes scrolling together", 'W', {8, 0, 8, 0}},
        {"apart", 'A', {8, 0, 0, 8}},
        {"together again", 'Y', {8, 0, 8, 0}},
        {"the split removed", 'R', {0, 8, 8, 8}},
    };
    const std::array<uint32_t, 4> ids = {kBKItemSplit, kBKItemRemoveSplit, kBKItemSyncScroll,
                                         kBKItemNoSyncScroll};
    const std::array<const char*, 4> texts = {"Split &Window", "&Remove Split", "S&ynchronised Scrolling",
                                              "Scroll Panes &Apart"};
    for (const Row& row : rows) {
        if (row.key) PickFromMenu('S', row.key);
        SendMessageA(MainWindow(), WM_INITMENU, WPARAM(GetMenu(MainWindow())), 0);
        SendMessageA(MainWindow(), WM_INITMENUPOPUP, WPARAM(GetSubMenu(GetMenu(MainWindow()), 2)), 2);
        Turn();
        std::array<uint16_t, 4> hidden{}, listed{};
        for (size_t i = 0; i < ids.size(); ++i) {
            hidden[i] = VRDMenuItemState(ids[i]) & 8;
            listed[i] = MenuShows(2, texts[i]) ? 0 : 8;
        }
        EXPECT_EQ(hidden, row.hidden) << row.name;
        EXPECT_EQ(listed, row.hidden) << row.name << ": the native menu";
    }
    EXPECT_EQ(book->currentView->splitMode, kBKSplitNone);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// The views of the workbook that have a window.
int ShownViews(BKcMViewDSet* book)
{
    int shown = 0;
    for (TKListLink* l = book->views.First(); l != &book->views.sentinel; l = l->next) {
        auto* view = static_cast<BKcViewDSet*>(static_cast<TKcObject*>(l->object->CastTo(kBKcViewDSetId)));
        if (view && view->HasWindow()) ++shown;
    }
    return shown;
}

TEST_F(RoadTest, WindowNewWindowOpensASecondWindowOntoTheWorkbook)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);  // the keys go to the sheet
    ASSERT_EQ(ShownViews(book), 1);
    ChooseInMenu('N');
    Stroke('W', true);
    EXPECT_EQ(ShownViews(book), 2);
    EXPECT_EQ(Documents().size(), 1u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// Closing one of the workbook's two windows closes that window alone; closing the last one
// closes the workbook.
TEST_F(RoadTest, ClosingOneOfTwoWindowsLeavesTheWorkbookOpen)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    OpenSecondWindow(*this);
    ASSERT_EQ(ShownViews(book), 2);
    CloseActiveWindow(*this);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(ShownViews(book), 1);
    CloseActiveWindow(*this);
    EXPECT_TRUE(Documents().empty());
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

int AllViews(BKcMViewDSet* book)
{
    int n = 0;
    for (TKListLink* l = book->views.First(); l != &book->views.sentinel; l = l->next) ++n;
    return n;
}

// A closed second window leaves no view of the workbook behind: it would be saved and open
// again as a window of its own.
TEST_F(RoadTest, AClosedSecondWindowTakesItsViewOfTheWorkbook)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    OpenSecondWindow(*this);
    ASSERT_EQ(AllViews(book), 2);
    CloseActiveWindow(*this);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(AllViews(book), 1);
    EXPECT_EQ(ShownViews(book), 1);
    // Saved and opened again, the workbook has one window.
    ASSERT_TRUE(SaveAs("ONE.VYN"));
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    Stop();
    DisplayStop();
    ASSERT_TRUE(Start(root + "/ONE.VYN"));
    BKcMViewDSet* reopened = Workbook();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(AllViews(reopened), 1);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadTest, ARightButtonReleaseOnATabOpensItsPopupWhoseItemsActOnThatSheet)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);  // the keys go to the sheet
    ChooseInMenu('I');
    Stroke('S', true);
    ASSERT_EQ(book->pageCount, 2u);
    BKcPage* second = BKGetPageEntry(book, 1);
    // The first sheet's tab: it becomes the current sheet, then its popup deletes it.
    const POINT at = TabOnScreen(book, 0);
    ChooseInMenu('D');
    W32InputMouseButton(W32_BUTTON_RIGHT, true, at.x, at.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_RIGHT, false, at.x, at.y);
    Turn();
    EXPECT_EQ(book->pageCount, 1u);
    EXPECT_EQ(BKGetPageEntry(book, 0), second);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

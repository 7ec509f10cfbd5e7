// The property panel as a person uses it: opened on the selected cell by its key, by the Edit
// menu and by the cell popup, its pages chosen by their tabs; a number format with two
// decimals, bold, an outline and a column width set on its pages show in the cell, make quitting
// ask to save, survive the file, and each goes back with one Ctrl+Z; opened again, the panel shows the cell pointer's cell.
#include "road_fixture.h"
#include "road_statusbar.h"

#include "framework/windows/tkwinfo.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32path.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shdimlist.h"
#include "sheet/model/shstylelayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shformattedcell.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeborder.h"
#include "shell/vrdopendoc.h"

#include <cstring>
#include <functional>

namespace {

// The panel's page items, by their ids in the pages' dialog resources.
constexpr int kFormatList = 102, kDecimalsField = 104;  // Number
constexpr int kFaceField = 102, kSizeField = 104, kBoldBox = 105;  // Font
constexpr int kColumnWidthField = 105;  // Alignment
constexpr int kOutlineList = 102;  // Lines and colours

SHcCADB* DisplayData(BKcMViewDSet* book)
{
    auto* ws = static_cast<SHcMVDS*>(book->pages[0]->content->CastTo(kSHcMVDSId));
    return ws ? ws->cadb : nullptr;
}

// What cell A1 of the first sheet shows in its format.
std::string A1Text(BKcMViewDSet* book)
{
    char text[64] = {};
    SHFormatCellText(DisplayData(book), book->folder->record, 0, 0, 0, kSHFormatOwn, 0, 20, text,
                     sizeof text);
    return text;
}

bool A1Bold(BKcMViewDSet* book)
{
    return (SHCellStyleElement(DisplayData(book)->styleLayer, 0, 0, 0, kWsmFontStyle) & 1) != 0;
}

// A1's outline style and column A's width through the range's properties, as scripts read them.
uint32_t A1Property(BKcMViewDSet* book, uint32_t id)
{
    const uint16_t a1[6] = {0, 0, 0, 0, 0, 0};
    SHcRange* range = SHRangeOver(book->folder->record, a1, 0);
    TKValue v;
    TKValueInitRecord(&v);
    TKCatch([&] { TKInvokeById(range, 0, id, &v, 0); });
    const auto value = uint32_t(v.payload);
    TKValueClear(&v);
    delete range;
    return value;
}

class PanelRoad : public RoadTest {
protected:
    HWND Panel()
    {
        TKcInfo* info = TKAppGetQandel(nullptr);
        return info ? HWND(uintptr_t(info->iface.ComponentInfo())) : 0;
    }
    bool PanelShown() { return Panel() && IsWindowVisible(Panel()); }
    // A window inside the panel with the id, or with the text (the tabs), or 0.
    HWND PanelItem(int id)
    {
        std::pair<int, HWND> find{id, 0};
        EnumChildWindows(
            Panel(),
            [](HWND child, LPARAM place) -> BOOL {
                auto* f = reinterpret_cast<std::pair<int, HWND>*>(place);
                char cls[32] = {};
                GetClassNameA(GetParent(child), cls, sizeof cls);
                if (GetDlgCtrlID(child) != f->first || std::strcmp(cls, "TKQPanelPage") != 0) return TRUE;
                f->second = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&find));
        return find.second;
    }
    HWND Tab(const std::string& title)
    {
        std::pair<std::string, HWND> find{title, 0};
        EnumChildWindows(
            Panel(),
            [](HWND child, LPARAM place) -> BOOL {
                auto* f = reinterpret_cast<std::pair<std::string, HWND>*>(place);
                if (GetParent(child) != GetParent(child) || WindowText(child) != f->first) return TRUE;
                f->second = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&find));
        return find.second;
    }
    // A click in the middle of a window.
    void ClickOn(HWND window)
    {
        RECT r{};
        GetClientRect(window, &r);
        Click(window, r.right / 2, r.bottom / 2);
    }
    void ChoosePage(const std::string& title)
    {
        HWND tab = Tab(title);
        ASSERT_NE(tab, HWND(0)) << title;
        ClickOn(tab);
    }
    // The entry of a list with the text clicked.
    void ChooseEntry(HWND list, const char* text)
    {
        const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
        ASSERT_GE(at, 0) << text;
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, WPARAM(at), LPARAM(&r));
        Click(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // A text field's text replaced by typing, then Enter.
    void TypeInto(HWND field, const char* text)
    {
        ClickOn(field);
        Stroke(VK_HOME);
        W32InputKey(VK_SHIFT, true);
        Stroke(VK_END);
        W32InputKey(VK_SHIFT, false);
        Enter(text);
    }
    // The sheet takes the keys again at A1, as a click on the cell gives it them.
    void BackToA1(BKcMViewDSet* book)
    {
        const POINT a1 = CellPoint(book, 0, 0);
        W32InputMouseButton(W32_BUTTON_LEFT, true, a1.x, a1.y);
        Turn();
        W32InputMouseButton(W32_BUTTON_LEFT, false, a1.x, a1.y);
        Turn();
    }
    // The application started with 7 in A1 and the sheet taking the keys there; null when no
    // workbook came up.
    BKcMViewDSet* StartWithSevenInA1()
    {
        if (!Start()) return nullptr;
        W32TakeMessageBoxCalls();
        BKcMViewDSet* book = Workbook();
        if (!book) return nullptr;
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        Enter("7");
        BackToA1(book);
        return book;
    }
};

TEST_F(PanelRoad, FormatsSetOnItsPagesShowGoBackOneCtrlZEachAndSurviveTheFile)
{
    ASSERT_TRUE(Start());
    W32TakeMessageBoxCalls();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("1.5");
    BackToA1(book);
    const uint32_t width = A1Property(book, kSHPropColumnWidth);
    ASSERT_EQ(A1Text(book), "1.5");
    ASSERT_TRUE(SaveAs("panel.vyn"));

    Stroke(VK_RETURN, true);  // Alt+Enter
    ASSERT_TRUE(PanelShown()) << "Alt+Enter opens the property panel";
    for (const char* title : {"Number", "Font", "Alignment", "Lines and colours"})
        EXPECT_NE(Tab(title), HWND(0)) << "no tab " << title;
    HWND formats = PanelItem(kFormatList);
    ASSERT_NE(formats, HWND(0));
    EXPECT_GT(SendMessageA(formats, LB_GETCOUNT, 0, 0), 5) << "the catalogue's formats are listed";

    // Each change on its page shows at once; back in the sheet (the panel stays on A1) one
    // Ctrl+Z takes it back, and it is made again.
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<bool()> shows;
    } steps[] = {
        {"the fixed format",
         [&] {
             ChoosePage("Number");
             ChooseEntry(PanelItem(kFormatList), "Fixed");
             EXPECT_EQ(WindowText(PanelItem(kDecimalsField)), "2") << "the format's own decimals";
         },
         [&] { return A1Text(book) == "1.50"; }},
        {"three decimals",
         [&] {
             ChoosePage("Number");
             TypeInto(PanelItem(kDecimalsField), "3");
         },
         [&] { return A1Text(book) == "1.500"; }},
        {"two decimals",
         [&] {
             ChoosePage("Number");
             TypeInto(PanelItem(kDecimalsField), "2");
             EXPECT_EQ(WindowText(PanelItem(kDecimalsField)), "2") << "the page shows what the cell took";
         },
         [&] { return A1Text(book) == "1.50"; }},
        {"bold",
         [&] {
             ChoosePage("Font");
             ASSERT_EQ(WindowText(PanelItem(kBoldBox)), "Bold");
             EXPECT_EQ(SendMessageA(PanelItem(kBoldBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
             ClickOn(PanelItem(kBoldBox));
         },
         [&] { return A1Bold(book); }},
        {"a thin outline",
         [&] {
             ChoosePage("Lines and colours");
             ChooseEntry(PanelItem(kOutlineList), "Thin");
         },
         [&] { return A1Property(book, kSHPropOutlineBorderStyle) == kSHBorderThin; }},
        {"a column width",
         [&] {
             ChoosePage("Alignment");
             TypeInto(PanelItem(kColumnWidthField), "20");
         },
         [&] { return A1Property(book, kSHPropColumnWidth) == 20; }},
    };
    // After each change the document asks to save on quit (answered Cancel); Ctrl+S saves it.
    for (const auto& step : steps) {
        step.set();
        EXPECT_TRUE(step.shows()) << step.what << " does not show";
        BackToA1(book);
        ASSERT_TRUE(PanelShown());
        Stroke('Z', false, true);
        EXPECT_FALSE(step.shows()) << step.what << " is not taken back by Ctrl+Z";
        step.set();
        EXPECT_TRUE(step.shows()) << step.what << " set again does not show";
        ASSERT_EQ(Documents().size(), 1u);
        EXPECT_TRUE(VRDDocIsChanged(Documents()[0])) << step.what << " leaves the document unchanged";
        W32TakeMessageBoxCalls();
        W32QueueMessageBoxAnswer(IDCANCEL, "Save the changes to");
        Stroke(VK_F4, true);
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u) << "quitting after " << step.what << " does not ask";
        EXPECT_FALSE(app->runState & kVRDRunQuitting) << "Cancel does not keep the program";
        ASSERT_EQ(Documents().size(), 1u);
        Stroke('S', false, true);
        EXPECT_FALSE(VRDDocIsChanged(Documents()[0])) << "Ctrl+S after " << step.what << " does not save";
    }
    EXPECT_NE(width, 20u);

    // Saved and opened again, the file kept what the pages set.
    BackToA1(book);
    Stroke('S', false, true);
    ASSERT_FALSE(VRDDocIsChanged(Documents()[0]));
    Stop();
    DisplayStop();
    ASSERT_TRUE(Start(root + "/panel.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    for (const auto& step : steps) {
        const bool kept = std::strcmp(step.what, "three decimals") == 0 || step.shows();
        EXPECT_TRUE(kept) << step.what << " is lost";
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// The Edit menu and the cell popup open the panel too; opened again it shows the cell the
// pointer moved to; it closes by its close box.
TEST_F(PanelRoad, TheMenuAndTheCellPopupOpenItAndItShowsTheCellPointersCell)
{
    BKcMViewDSet* book = StartWithSevenInA1();
    ASSERT_NE(book, nullptr);

    PickFromMenu('E', 'O');  // Edit > Properties
    ASSERT_TRUE(PanelShown()) << "Edit > Properties opens the property panel";
    ChoosePage("Font");
    ClickOn(PanelItem(kBoldBox));
    ASSERT_TRUE(A1Bold(book));

    // The pointer moved to B2, the panel opened again shows B2, which is not bold; on A1 again
    // it shows A1.
    BackToA1(book);
    Stroke(VK_RIGHT);
    Stroke(VK_DOWN);
    Stroke(VK_RETURN, true);
    EXPECT_EQ(SendMessageA(PanelItem(kBoldBox), BM_GETCHECK, 0, 0), BST_UNCHECKED) << "the panel stays on A1";
    BackToA1(book);
    Stroke(VK_HOME, false, true);
    Stroke(VK_RETURN, true);
    EXPECT_EQ(SendMessageA(PanelItem(kBoldBox), BM_GETCHECK, 0, 0), BST_CHECKED);

    SendMessageA(Panel(), WM_CLOSE, 0, 0);
    Turn();
    ASSERT_FALSE(PanelShown());
    W32QueueModalAction([](HWND) {
        W32InputKey('O', true);
        W32InputKey('O', false);
    });
    RightClick(CellPoint(book, 0, 0));
    EXPECT_TRUE(PanelShown()) << "the cell popup's Properties opens the property panel";
    // Its close box gives the keys back to the sheet.
    SendMessageA(Panel(), WM_CLOSE, 0, 0);
    Turn();
    EXPECT_FALSE(PanelShown());
    Stroke(VK_DOWN);
    Enter("8");
    EXPECT_EQ(CellNumber(book, 0, 1), 8);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// While it stays open the panel follows the cell pointer and the active document window: it
// shows bold for the bold cell it moves to, and the cell of the other window when that comes
// forward.
TEST_F(PanelRoad, WhileOpenItFollowsThePointerAndTheActiveWindow)
{
    BKcMViewDSet* book = StartWithSevenInA1();
    ASSERT_NE(book, nullptr);
    Stroke(VK_RETURN, true);
    ASSERT_TRUE(PanelShown());
    ChoosePage("Font");
    ClickOn(PanelItem(kBoldBox));
    ASSERT_TRUE(A1Bold(book));
    BackToA1(book);
    auto boldShown = [&] { return SendMessageA(PanelItem(kBoldBox), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    const struct {
        const char* what;
        int key;
        bool control;
        bool bold;
    } moves[] = {
        {"down to A2", VK_DOWN, false, false},
        {"back up to A1", VK_UP, false, true},
        {"right to B1", VK_RIGHT, false, false},
        {"home to A1", VK_HOME, true, true},
    };
    for (const auto& m : moves) {
        Stroke(m.key, false, m.control);
        ASSERT_TRUE(PanelShown()) << m.what;
        EXPECT_EQ(boldShown(), m.bold) << m.what;
    }

    // A second workbook comes forward: the panel shows its A1, which is not bold; Ctrl+F6
    // brings the first back, and with it its bold A1.
    Stroke('N', false, true);
    ASSERT_EQ(Documents().size(), 2u);
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(boldShown()) << "the new workbook's cell";
    Stroke(VK_F6, false, true);
    EXPECT_TRUE(boldShown()) << "the first workbook's cell again";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// With a control of the panel in focus, the menus' shortcuts still reach the frame: Ctrl+Z takes
// back the last change, Ctrl+S saves and Alt+F4 quits after its question.
TEST_F(PanelRoad, TheMenusShortcutsWorkFromItsControls)
{
    BKcMViewDSet* book = StartWithSevenInA1();
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(SaveAs("keys.vyn"));
    Stroke(VK_RETURN, true);
    ASSERT_TRUE(PanelShown());
    ChoosePage("Font");
    ClickOn(PanelItem(kBoldBox));
    ASSERT_TRUE(A1Bold(book));
    ChoosePage("Number");
    HWND decimals = PanelItem(kDecimalsField);
    ClickOn(decimals);
    ASSERT_EQ(GetFocus(), decimals);

    Stroke('Z', false, true);
    EXPECT_FALSE(A1Bold(book)) << "Ctrl+Z in the panel does not take the bold back";
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(VRDDocIsChanged(Documents()[0]));
    Stroke('S', false, true);
    EXPECT_FALSE(VRDDocIsChanged(Documents()[0])) << "Ctrl+S in the panel does not save";
    EXPECT_TRUE(PanelShown());

    TypeInto(PanelItem(kDecimalsField), "3");
    ASSERT_TRUE(VRDDocIsChanged(Documents()[0]));
    W32TakeMessageBoxCalls();
    W32QueueMessageBoxAnswer(IDNO, "Save the changes to");
    Stroke(VK_F4, true);
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u) << "Alt+F4 in the panel does not ask";
    EXPECT_TRUE(app->runState & kVRDRunQuitting) << "Alt+F4 in the panel does not quit";
    EXPECT_TRUE(Documents().empty());
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    W32SetDrive('D', {});
}

// The first click on a cell after the panel had the activation moves the cell pointer there.
TEST_F(PanelRoad, AClickOnACellAfterThePanelMovesThePointer)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Stroke(VK_RETURN, true);
    ASSERT_TRUE(PanelShown());
    ChoosePage("Number");
    ClickOn(PanelItem(kDecimalsField));
    ASSERT_EQ(GetActiveWindow(), Panel());
    const POINT c4 = CellPoint(book, 2, 3);
    W32InputMouseButton(W32_BUTTON_LEFT, true, c4.x, c4.y);
    Turn();
    W32InputMouseButton(W32_BUTTON_LEFT, false, c4.x, c4.y);
    Turn();
    SHcMVDS* ws = SheetView(book)->worksheet;
    EXPECT_EQ(ws->cellPointer.firstColumn, 2u);
    EXPECT_EQ(ws->cellPointer.firstRow, 3u);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// The status bar shows the typeface and point size of the cell pointer's cell: those the
// panel's font page set for A1, the sheet's own for B1.
TEST_F(PanelRoad, TheStatusBarShowsTheTypefaceAndSizeOfTheCellPointersCell)
{
    BKcMViewDSet* book = StartWithSevenInA1();
    ASSERT_NE(book, nullptr);
    TKcStatusBar* bar = MainBar(*this);
    ASSERT_NE(bar, nullptr);
    auto shown = [&] { return Section(bar, kVRDItemStatusFont) + " " + Section(bar, kVRDItemStatusSize); };
    EXPECT_EQ(shown(), "Arial 12") << "as the application starts";
    Stroke(VK_RETURN, true);
    ASSERT_TRUE(PanelShown());
    ChoosePage("Font");
    TypeInto(PanelItem(kFaceField), "Courier");
    TypeInto(PanelItem(kSizeField), "14");
    BackToA1(book);
    const struct {
        const char* what;
        int key;
        const char* shown;
    } moves[] = {
        {"A1 as the panel set it", 0, "Courier 14"},
        {"right to B1", VK_RIGHT, "Arial 12"},
        {"back to A1", VK_LEFT, "Courier 14"},
    };
    for (const auto& m : moves) {
        if (m.key) Stroke(m.key);
        EXPECT_EQ(shown(), m.shown) << m.what;
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

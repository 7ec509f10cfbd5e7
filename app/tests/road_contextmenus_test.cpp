// The context menus and menu states as a person meets them: a release of the context button
// over a cell, a column heading or a row heading opens the popup of that kind of selection,
// whose items act on it, and over the main frame's own area the popup of the window
// arrangement; the context-menu key and Shift+F10 open the popup of the selection; and on the
// popups and the Range, Format and Data menus the items are offered as one table of selection
// kinds allows.
#include "road_fixture.h"

#include "framework/kernel/tkdispatch.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32menu.h"
#include "sheet/range/shrange.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The screen point in the middle of a column's (or a row's) heading.
POINT HeadingPoint(BKcMViewDSet* book, uint16_t pane, uint32_t column, uint32_t row)
{
    SHWorksheetViewBase* view = SheetView(book);
    SHcPane* headings = view ? view->FindPane(pane) : nullptr;
    WGLBBOX box{};
    if (!headings) return {-1, -1};
    const uint32_t c = pane == kSHPaneColumnHeadings ? column : headings->firstColumn;
    const uint32_t r = pane == kSHPaneRowHeadings ? row : headings->firstRow;
    if (!SHPaneCellRect(headings, c, r, &box)) return {-1, -1};
    int32_t x = 0, y = 0;
    TKWindowHostOffset(headings, &x, &y);
    POINT at{x + box.x + box.width / 2, y + box.y + box.height / 2};
    ClientToScreen(headings->host->nativeWindow, &at);
    return at;
}

// The texts of the entries of the menu being tracked (separators left out), and whether each
// entry (separators counted) is grayed.
std::vector<std::string> TrackedTexts()
{
    std::vector<std::string> texts;
    HMENU menu = W32TrackedMenu();
    for (INT i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[300] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (*text) texts.push_back(std::string(text).substr(0, std::string(text).find('\t')));
    }
    return texts;
}

// The texts of the popup that the next menu loop opens, read inside it, then a key.
std::vector<std::string>* gShown = nullptr;
void ReadPopupThen(int key)
{
    W32QueueModalAction([key](HWND) {
        if (gShown) *gShown = TrackedTexts();
        W32InputKey(key, true);
        W32InputKey(key, false);
    });
}

class RoadContext : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        gShown = &shown;
    }
    void TearDown() override
    {
        gShown = nullptr;
        RoadTest::TearDown();
    }
    void Go(uint16_t column, uint16_t row)
    {
        Stroke(VK_HOME, false, true);
        for (uint16_t c = 0; c < column; ++c) Stroke(VK_RIGHT);
        for (uint16_t r = 0; r < row; ++r) Stroke(VK_DOWN);
    }
    std::vector<std::string> shown;
};

const std::vector<std::string> kCellPopup = {
    "Cu&t",         "&Copy",           "&Paste",          "Insert &Rows", "Insert Co&lumns",
    "&Delete Rows", "D&elete Columns", "Clear Co&ntents", "Clear &All",   "Pr&operties"};
const std::vector<std::string> kColumnPopup = {"Cu&t",
                                               "&Copy",
                                               "&Paste",
                                               "Insert Co&lumns",
                                               "D&elete Columns",
                                               "Clear &All",
                                               "&Fit Column Width",
                                               "&Reset Column Width",
                                               "&Hide Columns",
                                               "&Show Columns",
                                               "Gr&oup Columns",
                                               "Ungroup Colu&mns"};
const std::vector<std::string> kRowPopup = {
    "Cu&t",         "&Copy",      "&Paste",          "Insert &Rows",
    "&Delete Rows", "Clear &All", "Fit Ro&w Height", "Reset Row H&eight",
    "H&ide Rows",   "Sh&ow Rows", "&Group Rows",     "&Ungroup Rows"};
const std::vector<std::string> kTabPopup = {"&Insert Sheet", "&Delete Sheet", "Re&name Sheet", "&Hide Sheet",
                                            "&Show Hidden Sheets"};
const std::vector<std::string> kSheetPopup = {
    "Cu&t", "&Copy", "&Paste", "Clear Co&ntents", "Clear &All", "&Fit Column Width", "Fit Ro&w Height"};

TEST_F(RoadContext, ARightClickOpensThePopupOfTheKindOfSelectionItLandsOn)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Go(0, 1);
    Enter("2");
    Go(1, 0);
    Enter("5");

    // A cell: its popup, whose Insert Rows inserts a row above it.
    const POINT a2 = CellPoint(book, 0, 1);
    ASSERT_GE(a2.x, 0);
    ReadPopupThen('R');
    RightClick(a2);
    EXPECT_EQ(shown, kCellPopup);
    EXPECT_EQ(CellNumber(book, 0, 2), 2) << "the row moved down";

    // A column heading: the columns' popup, whose Insert Columns inserts one before B.
    const POINT b = HeadingPoint(book, kSHPaneColumnHeadings, 1, 0);
    ASSERT_GE(b.x, 0);
    ReadPopupThen('L');
    RightClick(b);
    EXPECT_EQ(shown, kColumnPopup);
    EXPECT_EQ(CellNumber(book, 2, 0), 5) << "column B moved right";

    // A row heading: the rows' popup, whose Hide Rows hides row 3.
    const POINT r3 = HeadingPoint(book, kSHPaneRowHeadings, 0, 2);
    ASSERT_GE(r3.x, 0);
    ReadPopupThen('I');
    RightClick(r3);
    EXPECT_EQ(shown, kRowPopup);
    const uint16_t row3[6] = {0, 2, 0, 0, 2, 0};
    SHcRange* range = SHRangeOver(book->folder->record, row3, 0);
    TKValue hidden;
    TKValueInitRecord(&hidden);
    TKInvokeById(range, 0, kSHPropIsRowHidden, &hidden, 0);
    EXPECT_NE(TKValueLong(&hidden), 0);
    delete range;
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadContext, TheContextMenuKeyAndShiftF10OpenTheSelectionsPopup)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    Go(0, 0);
    Enter("7");
    ReadPopupThen(VK_ESCAPE);
    Stroke(VK_APPS);
    EXPECT_EQ(shown, kCellPopup);
    shown.clear();
    // Shift+F10 on A1: Clear Contents from the popup.
    ReadPopupThen('N');
    W32InputKey(VK_SHIFT, true);
    Stroke(VK_F10);
    W32InputKey(VK_SHIFT, false);
    Turn();
    EXPECT_EQ(shown, kCellPopup);
    EXPECT_EQ(CellNumber(book, 0, 0), -1) << "A1 cleared";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// The main frame's own area, without a document window over it: the popup of the window
// arrangement.
TEST_F(RoadContext, ARightClickOnTheFramesOwnAreaOpensItsPopup)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    TKValue no;
    TKValueInitRecord(&no);
    TKValueSet(&no, 0, kTKValBool);
    TKExecuteCommand(Documents()[0], nullptr, kTKCmdFrameClose, &no, 1, 0, 0);
    Turn();
    ASSERT_TRUE(Documents().empty());
    POINT at{300, 300};
    ClientToScreen(MainWindow(), &at);
    shown = {"(no popup)"};
    ReadPopupThen(VK_ESCAPE);
    RightClick(at);
    EXPECT_EQ(shown, (std::vector<std::string>{"&Cascade", "&Tile", "&Arrange Icons"}));
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

// The entries of the menu being tracked (separators left out): each text, and whether it is
// grayed.
using Entries = std::vector<std::pair<std::string, bool>>;
Entries TrackedEntries()
{
    Entries entries;
    HMENU menu = W32TrackedMenu();
    for (INT i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        char text[300] = {};
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (!*text) continue;
        const std::string shown(text);
        entries.push_back({shown.substr(0, shown.find('\t')),
                           (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED) != 0});
    }
    return entries;
}

// One table of selection kinds, each made as a person makes it: the popup that a right click
// inside the selection opens, and the Range, Format and Data menus as they open after it; in
// all of them the items the kind does not allow are grayed and every other one is offered.
TEST_F(RoadContext, TheItemsEnabledStatesFollowOneTableOfSelectionKinds)
{
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Click(MainWindow(), 300, 300);
    auto extend = [&](int key, uint16_t n) {
        W32InputKey(VK_SHIFT, true);
        for (uint16_t i = 0; i < n; ++i) Stroke(key);
        W32InputKey(VK_SHIFT, false);
    };
    const POINT a1 = CellPoint(book, 0, 0), a2 = CellPoint(book, 0, 1), b1 = CellPoint(book, 1, 0);
    const POINT b2 = CellPoint(book, 1, 1), c3 = CellPoint(book, 2, 2), d4 = CellPoint(book, 3, 3);
    const POINT columnB = HeadingPoint(book, kSHPaneColumnHeadings, 1, 0);
    const POINT row3 = HeadingPoint(book, kSHPaneRowHeadings, 0, 2);
    const POINT corner{row3.x, columnB.y};
    ASSERT_GE(c3.x, 0);
    ASSERT_GE(columnB.x, 0);
    ASSERT_GE(row3.x, 0);
    const struct {
        const char* kind;
        std::function<void()> select;  // the selection made, from A1
        POINT at;  // the right click, inside it (never where the one before was: no double click)
        std::vector<std::string> popup;
        std::vector<std::string> grayed;  // the items the kind does not allow
    } kinds[] = {
        {"one cell", [] {}, a1, kCellPopup, {}},
        {"cells down one column", [&] { extend(VK_DOWN, 3); }, a2, kCellPopup, {"Fill Rig&ht"}},
        {"cells along one row", [&] { extend(VK_RIGHT, 3); }, b1, kCellPopup, {"Fill Do&wn"}},
        {"a block",
         [&] {
             extend(VK_RIGHT, 2);
             extend(VK_DOWN, 2);
         },
         b2,
         kCellPopup,
         {}},
        {"a column heading", [] {}, columnB, kColumnPopup, {"Fill Rig&ht"}},
        {"a row heading", [] {}, row3, kRowPopup, {"Fill Do&wn"}},
        {"the sheet's corner", [] {}, corner, kSheetPopup, {}},
        // The only sheet: nothing to show, and it can be neither deleted nor hidden.
        {"a tab",
         [] {},
         TabOnScreen(book, 0),
         kTabPopup,
         {"&Delete Sheet", "&Hide Sheet", "&Show Hidden Sheets"}},
        {"several blocks",
         [&] {
             W32InputKey(VK_CONTROL, true);
             W32InputMouseButton(W32_BUTTON_LEFT, true, c3.x, c3.y);
             W32InputMouseMove(d4.x, d4.y);
             W32InputMouseButton(W32_BUTTON_LEFT, false, d4.x, d4.y);
             W32InputKey(VK_CONTROL, false);
         },
         c3,
         kCellPopup,
         {"Fill Do&wn", "Fill Rig&ht", "Fill by E&xample", "Quick Sor&t", "S&um"}},
    };
    // The clipboard's items follow the clipboard, and the Data menu's dialogs and query their own
    // states: not the selection's kind.
    const std::vector<std::string> others = {"Cu&t", "&Copy", "&Paste", "&Sort...", "&Fill...", "&Query"};
    auto check = [&](const char* kind, const char* where, const Entries& entries,
                     const std::vector<std::string>& grayed) {
        EXPECT_FALSE(entries.empty()) << kind << ": " << where << " does not open";
        for (const auto& [text, isGrayed] : entries) {
            if (std::find(others.begin(), others.end(), text) != others.end()) continue;
            const bool expected = std::find(grayed.begin(), grayed.end(), text) != grayed.end();
            EXPECT_EQ(isGrayed, expected) << kind << ": " << where << " " << text;
        }
    };
    for (const auto& k : kinds) {
        Stroke(VK_HOME, false, true);
        k.select();
        Turn();
        Entries popup;
        W32QueueModalAction([&popup](HWND) {
            popup = TrackedEntries();
            EndMenu();
        });
        RightClick(k.at);
        std::vector<std::string> texts;
        for (const auto& entry : popup) texts.push_back(entry.first);
        EXPECT_EQ(texts, k.popup) << k.kind;
        check(k.kind, "the popup", popup, k.grayed);
        for (const auto& [menu, name] : {std::pair{'R', "Range"}, {'O', "Format"}, {'D', "Data"}}) {
            Entries entries;
            W32QueueModalAction([&entries](HWND) {
                entries = TrackedEntries();
                EndMenu();
            });
            Stroke(menu, true);
            check(k.kind, name, entries, k.grayed);
        }
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

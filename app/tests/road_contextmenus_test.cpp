// The context menus and menu states as a person meets them: a release of the context button
// over a cell, a column heading or a row heading opens the popup of that kind of selection,
// whose items act on it, and over the main frame's own area the popup of the window
// arrangement; the context-menu key and Shift+F10 open the popup of the selection; and the
// Range menu's fills are offered as the kind of the selection allows.
#include "road_fixture.h"

#include "framework/kernel/tkdispatch.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32menu.h"
#include "sheet/range/shrange.h"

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
std::vector<bool> TrackedGrayed()
{
    std::vector<bool> grayed;
    HMENU menu = W32TrackedMenu();
    for (INT i = 0; menu && i < GetMenuItemCount(menu); ++i)
        grayed.push_back(GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED);
    return grayed;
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

// The Range menu as it opens after a selection made with the keys: whether Fill Down, Fill
// Right and Fill by Example are offered.
TEST_F(RoadContext, TheFillsAreOfferedAsTheKindOfSelectionAllows)
{
    const struct {
        const char* kind;
        uint16_t columns, rows;  // the selection from A1, with Shift and the arrows
        bool down, right;
    } cases[] = {
        {"one cell", 0, 0, true, true},
        {"down one column", 0, 3, true, false},
        {"along one row", 3, 0, false, true},
        {"a block", 2, 2, true, true},
    };
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    for (const auto& c : cases) {
        Go(0, 0);
        for (uint16_t i = 0; i < c.columns; ++i) {
            W32InputKey(VK_SHIFT, true);
            Stroke(VK_RIGHT);
            W32InputKey(VK_SHIFT, false);
        }
        for (uint16_t i = 0; i < c.rows; ++i) {
            W32InputKey(VK_SHIFT, true);
            Stroke(VK_DOWN);
            W32InputKey(VK_SHIFT, false);
        }
        Turn();
        std::vector<bool> grayed;
        W32QueueModalAction([&grayed](HWND) {
            grayed = TrackedGrayed();
            EndMenu();
        });
        Stroke('R', true);
        // Insert Rows, Insert Columns, Delete Rows, Delete Columns, the separator, Fill Down,
        // Fill Right, Fill by Example.
        ASSERT_GE(grayed.size(), 8u) << c.kind;
        EXPECT_EQ(!grayed[5], c.down) << c.kind << ": Fill Down";
        EXPECT_EQ(!grayed[6], c.right) << c.kind << ": Fill Right";
        EXPECT_FALSE(grayed[7]) << c.kind << ": Fill by Example";
        EXPECT_FALSE(grayed[0]) << c.kind << ": Insert Rows";
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

// The worksheet's context menus as a person meets them: a release of the context button over a
// cell, a column heading or a row heading opens the popup of that kind of selection, whose
// items act on it; the context-menu key and Shift+F10 open the popup of the selection.
#include "road_fixture.h"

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

// The texts of the entries of the menu being tracked (separators left out).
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
    "&Delete Rows", "D&elete Columns", "Clear Co&ntents", "Clear &All"};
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

}  // namespace

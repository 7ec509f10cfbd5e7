// Edit > Cut, Copy and Paste as a person uses them: the selected cells copied by Ctrl+C and
// pasted at the cell pointer by Ctrl+V, the formula's reference following the block, and the
// paste undone by Ctrl+Z; a cell cut and pasted by clicking the Edit menu; the items grayed while
// they cannot act, and File's reservation items shown only for a file, as the application's
// templates set them.
#include "road_fixture.h"

#include "cellengine/cefolder.h"
#include "framework/kernel/tkdispatch.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32menu.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32text.h"
#include "sheet/range/shdataentry.h"
#include "sheet/range/shrange.h"
#include "shell/vrddocclose.h"
#include "shell/vrdmenustates.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT kEditPosition = 1;  // Edit's place on the main frame's menu bar
constexpr UINT kCutItem = 0x8041, kCopyItem = 0x8042, kPasteItem = 0x8044;

// What the cell holds as it would be typed again (a formula's text).
std::string Entry(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    const std::array<uint16_t, 6> extent{column, row, 0, column, row, 0};
    SHcRange* range = SHRangeOver(book->folder->record, extent.data(), 0);
    char text[600] = {};
    const uint16_t cell[3] = {column, row, 0};
    SHCellEntryText(range, cell, text, sizeof text);
    delete range;
    return text;
}

class RoadEdit : public RoadTest {
protected:
    // Types the block A1:A2 (a number and a formula that doubles it) and leaves the cell
    // pointer on A1.
    void TypeBlock()
    {
        Click(MainWindow(), 300, 300);
        Stroke(VK_HOME, false, true);
        Enter("12");
        Stroke(VK_DOWN);
        Enter("+A1*2");
        Stroke(VK_HOME, false, true);
    }
    void ShiftDown()
    {
        W32InputKey(VK_SHIFT, true);
        W32InputKey(VK_DOWN, true);
        W32InputKey(VK_DOWN, false);
        W32InputKey(VK_SHIFT, false);
        Turn();
    }
    // The cell pointer moved from A1 by the columns and rows.
    void MoveTo(int columns, int rows)
    {
        Stroke(VK_HOME, false, true);
        for (int i = 0; i < columns; ++i) Stroke(VK_RIGHT);
        for (int i = 0; i < rows; ++i) Stroke(VK_DOWN);
    }
    // Whether the Edit menu shows the item grayed, as it stands when the menu opens.
    bool Grayed(UINT item)
    {
        SendMessageA(MainWindow(), WM_INITMENU, WPARAM(GetMenu(MainWindow())), 0);
        Turn();
        HMENU edit = GetSubMenu(GetMenu(MainWindow()), kEditPosition);
        return GetMenuState(edit, item, MF_BYCOMMAND) & MF_GRAYED;
    }
    // A click on the Edit menu's title, then, once its popup is open, on the item: the popup's
    // rows are the menu font's height (plus four), separators eight pixels.
    void ClickEditItem(UINT item)
    {
        HMENU bar = GetMenu(MainWindow());
        HMENU edit = GetSubMenu(bar, kEditPosition);
        ASSERT_NE(edit, HMENU(0));
        // The menus' texts are measured in the system font.
        HDC dc = GetDC(MainWindow());
        HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        auto width = [&](UINT position) {
            char text[64] = {};
            GetMenuStringA(bar, position, text, sizeof text, MF_BYPOSITION);
            std::string label;
            for (const char* c = text; *c && *c != '\t'; ++c)
                if (*c != '&') label += *c;
            SIZE size{};
            GetTextExtentPoint32A(dc, label.c_str(), INT(label.size()), &size);
            return size.cx;
        };
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        const LONG fileWidth = width(0);
        SelectObject(dc, font);
        ReleaseDC(MainWindow(), dc);
        const int rowHeight = metrics.tmHeight + 4;
        int y = 0;
        for (INT i = 0; i < GetMenuItemCount(edit) && GetMenuItemID(edit, i) != item; ++i)
            y += (GetMenuState(edit, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) ? 8 : rowHeight;
        y += rowHeight / 2;
        W32QueueModalAction([y](HWND) {
            HWND popup = GetWindow(GetDesktopWindow(), GW_CHILD);
            char name[16] = {};
            while (popup && (GetClassNameA(popup, name, sizeof name), std::string(name) != W32_MENU_CLASS))
                popup = GetWindow(popup, GW_HWNDNEXT);
            POINT at{20, y};
            ClientToScreen(popup, &at);
            W32InputMouseButton(W32_BUTTON_LEFT, true, at.x, at.y);
            W32InputMouseButton(W32_BUTTON_LEFT, false, at.x, at.y);
        });
        // Edit's title: after File's label and its padding of eight pixels on each side, in the
        // middle of the bar above the client area.
        POINT title{int(fileWidth) + 16 + 8, -GetSystemMetrics(SM_CYMENU) / 2 - 1};
        ClientToScreen(MainWindow(), &title);
        W32InputMouseButton(W32_BUTTON_LEFT, true, title.x, title.y);
        W32InputMouseButton(W32_BUTTON_LEFT, false, title.x, title.y);
        Turn();
    }
};

TEST_F(RoadEdit, CopiedBlockPastesAtTheCellPointerWithItsFormulaFollowing)
{
    ASSERT_TRUE(Start());
    TypeBlock();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(CellNumber(book, 0, 1), 24);
    ShiftDown();
    Stroke('C', false, true);
    MoveTo(2, 3);
    Stroke('V', false, true);
    EXPECT_EQ(CellNumber(book, 2, 3), 12);
    EXPECT_EQ(Entry(book, 2, 4), "+C4*2") << "the formula refers to the pasted cell";
    EXPECT_EQ(CellNumber(book, 2, 4), 24);
    EXPECT_EQ(CellNumber(book, 0, 1), 24) << "the source stays";
    Stroke('Z', false, true);
    EXPECT_EQ(Entry(book, 2, 3), "") << "one undo step takes the whole paste back";
    EXPECT_EQ(Entry(book, 2, 4), "");
}

// Undo keeps one step: the cut is undone at once (the cell's formats and borders drawn again
// from what undo put back), then cut again and pasted, and the paste undone.
TEST_F(RoadEdit, CutByTheMenuPastesAndUndoes)
{
    ASSERT_TRUE(Start());
    TypeBlock();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    ClickEditItem(kCutItem);
    EXPECT_EQ(Entry(book, 0, 0), "") << "the cut clears its cell";
    Stroke('Z', false, true);
    EXPECT_EQ(CellNumber(book, 0, 0), 12) << "undo takes the cut back";
    ClickEditItem(kCutItem);
    MoveTo(3, 0);
    ClickEditItem(kPasteItem);
    EXPECT_EQ(CellNumber(book, 3, 0), 12);
    EXPECT_EQ(Entry(book, 0, 0), "");
    Stroke('Z', false, true);
    EXPECT_EQ(Entry(book, 3, 0), "") << "undo takes the paste back";
}

// Undo keeps one step; a copy, which changes nothing, leaves it to the entry typed before.
TEST_F(RoadEdit, ACopyLeavesUndoToTheChangeBeforeIt)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_HOME, false, true);
    Enter("12");
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Stroke('C', false, true);
    Stroke('Z', false, true);
    EXPECT_EQ(Entry(book, 0, 0), "") << "the entry is undone";
}

TEST_F(RoadEdit, ItemsAreGrayedWhileTheyCannotAct)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    if (OpenClipboard(0)) {
        EmptyClipboard();
        CloseClipboard();
    }
    EXPECT_FALSE(Grayed(kCopyItem)) << "the cell pointer's cell is a selection";
    EXPECT_FALSE(Grayed(kCutItem));
    EXPECT_TRUE(Grayed(kPasteItem)) << "nothing on the clipboard";
    Stroke('V', false, true);
    Enter("5");
    Stroke('C', false, true);
    EXPECT_FALSE(Grayed(kPasteItem)) << "the copied cell";
    // The workbook closed (its changes dropped): nothing is selected any more.
    TKValue no;
    TKValueInitRecord(&no);
    TKValueSet(&no, 0, kTKValBool);
    TKExecuteCommand(Documents()[0], nullptr, kTKCmdFrameClose, &no, 1, 0, 0);
    Turn();
    ASSERT_TRUE(Documents().empty());
    EXPECT_TRUE(Grayed(kCopyItem));
    EXPECT_TRUE(Grayed(kCutItem));
    EXPECT_TRUE(Grayed(kPasteItem));
    // The desk's Edit menu: no workbook to take a sheet, no selection to show properties of.
    EXPECT_TRUE(Grayed(kVRDItemInsertSheet)) << "Insert Sheet without a workbook";
    EXPECT_TRUE(Grayed(kVRDItemProperties)) << "Properties without a selection";
}

// The states the application's templates give its own items as the selection, the clipboard and
// the workbook's file change: 1 grayed, 8 hidden (VRDMenuItemState's bits), read after the bar
// opens.
TEST_F(RoadEdit, TheApplicationsItemStatesFollowTheSelectionTheClipboardAndTheFile)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    if (OpenClipboard(0)) {
        EmptyClipboard();
        CloseClipboard();
    }
    struct Row {
        const char* name;
        std::function<void()> step;
        std::array<uint16_t, 5> states;  // Cut, Copy, Paste, Reserve File, Release Reservation
    };
    const std::vector<Row> rows = {
        {"a cell, nothing to paste, no file", [] {}, {0, 0, 1, 8, 8}},
        {"a cell copied", [this] { Stroke('C', false, true); }, {0, 0, 0, 8, 8}},
        {"a block selected", [this] { ShiftDown(); }, {0, 0, 0, 8, 8}},
        {"the workbook saved to a file", [this] { ASSERT_TRUE(SaveAs("states.vyn")); }, {0, 0, 0, 0, 8}},
        {"its file reserved", [this] { PickFromMenu('F', 'R'); }, {0, 0, 0, 8, 0}},
        {"the workbook closed",
         [this] {
             TKValue no;
             TKValueInitRecord(&no);
             TKValueSet(&no, 0, kTKValBool);
             TKExecuteCommand(Documents()[0], nullptr, kTKCmdFrameClose, &no, 1, 0, 0);
             Turn();
         },
         {1, 1, 1, 8, 8}},
    };
    for (const Row& row : rows) {
        row.step();
        SendMessageA(MainWindow(), WM_INITMENU, WPARAM(GetMenu(MainWindow())), 0);
        Turn();
        std::array<uint16_t, 5> states{};
        const std::array<uint32_t, 5> ids = {kVRDItemCut, kVRDItemCopy, kVRDItemPaste, kVRDItemReserve,
                                             kVRDItemRelease};
        for (size_t i = 0; i < ids.size(); ++i) states[i] = VRDMenuItemState(ids[i]) & 0x9;
        EXPECT_EQ(states, row.states) << row.name;
    }
    EXPECT_EQ(VRDMenuItemState(0x7FFF), 0u) << "an id the bar has no item for";
    W32TakeMessageBoxCalls();
    W32SetDrive('D', {});
}

}  // namespace

// List boxes and combo boxes: items, selection by mouse and keys, and their notices.
#include "testsupport/w32ui/w32ui_testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives list boxes and combo boxes with injected clicks and key strokes, and checks both their
// state and the notices sent to their parent. Make and MakeCombo build a focused control inside
// the test host and throw away the notices of the setup. A test then injects input, pumps the
// messages and asks the control for its state. Codes hands over the notices gathered since it was
// last asked, so each check covers only the steps just before it. The owner-drawn test uses a
// parent procedure of its own that records what it is asked to draw.
class W32List : public ::testing::Test {
protected:
    // LBS_NOTIFY is added to the given style, as without it the parent hears nothing of selections
    // and double clicks. Items are added in the order given, so their place in the braces is their
    // index unless the style sorts.
    HWND Make(DWORD style, const std::vector<const char*>& items)
    {
        HWND l = host.Child("LISTBOX", "", style | LBS_NOTIFY | WS_VSCROLL, 10, 10, 120, 100, 31);
        for (const char* i : items) SendMessageA(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i));
        SetFocus(l);
        W32TestPump();
        // Drops what creation and focus caused, so that a test's first call of Codes starts from
        // nothing.
        host.Take();
        return l;
    }
    // The client point in the middle of an item.
    static POINT Item(HWND l, INT index)
    {
        RECT r{};
        SendMessageA(l, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static std::vector<INT> Selected(HWND l)
    {
        INT items[32] = {};
        // The message returns how many indexes it wrote, at most the 32 there is room for. A list
        // with single selection answers LB_ERR, which is negative, and that becomes an empty
        // vector rather than a bad range.
        LRESULT n = SendMessageA(l, LB_GETSELITEMS, 32, reinterpret_cast<LPARAM>(items));
        return n < 0 ? std::vector<INT>{} : std::vector<INT>(items, items + n);
    }
    static std::string TextOf(HWND l, INT i)
    {
        char buffer[64] = {};
        // LB_GETTEXT is not told the size of the buffer, so an item's text must stay under 64
        // characters here. For a bad index the buffer keeps its zeros and the result is empty.
        SendMessageA(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    W32TestHost host;
};

TEST_F(W32List, ASortedListKeepsItsItemsInOrderAndFindsThem)
{
    HWND l = Make(LBS_SORT, {"pear", "Apple", "fig"});
    EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(TextOf(l, 0), "Apple");
    EXPECT_EQ(TextOf(l, 2), "pear");
    // A start of -1 searches from the first item. The plain search matches a beginning without
    // regard to case, so F finds fig at index 1; the exact one needs the whole text, and pea is
    // not pear.
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("F")), 1);
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("pea")),
              LB_ERR);
    SendMessageA(l, LB_SETITEMDATA, 1, 77);
    // The value 77 was set on fig at index 1. Deleting Apple moves fig to index 0, and its value
    // must move along with it.
    SendMessageA(l, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 0, 0), 77);
    EXPECT_EQ(SendMessageA(l, LB_GETTEXT, 5, 0), LB_ERR);
}

TEST_F(W32List, ClicksAndArrowsSelectOneItemAndSayItChanged)
{
    // With the clock held still, only the explicit step below decides which clicks are close
    // enough in time to be a double click.
    W32ClockSetTest(1000);
    HWND l = Make(0, {"a", "b", "c", "d"});
    POINT p = Item(l, 1);
    W32TestClick(l, p.x, p.y);
    W32TestPump();
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
    // From item 1 this goes to 2, and End goes to 3. The second End changes nothing, so the click,
    // these two keys and the typed letter make the four notices expected below.
    W32TestStroke(VK_DOWN);
    W32TestStroke(VK_END);
    W32TestStroke(VK_END);  // no change: no notice
    W32TestPump();
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 3);
    // The search starts after item 3 and wraps round the end of the list to find b at index 1.
    W32InputText("b");  // the next item that begins with the letter
    W32TestPump();
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(host.Codes(l), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
    // Separates the next two clicks from the first one in time. They land on item 1, which is
    // selected already, so the pair yields only LBN_DBLCLK and no change of selection.
    W32ClockStep(1000);
    W32TestClick(l, p.x, p.y);
    W32TestClick(l, p.x, p.y);
    W32TestPump();
    EXPECT_EQ(host.Codes(l), (std::vector<WORD>{LBN_DBLCLK}));
    SendMessageA(l, LB_SETCURSEL, 0, 0);  // a program's change tells nothing
    EXPECT_TRUE(host.Codes(l).empty());
    W32ClockUseSystem();
}

TEST_F(W32List, AMultipleSelectionListTogglesEachClickedItem)
{
    HWND l = Make(LBS_MULTIPLESEL, {"a", "b", "c"});
    // Item 0 is clicked twice and so turned on and off again, which leaves only item 2 selected.
    for (INT i : {0, 2, 0}) {
        POINT p = Item(l, i);
        W32TestClick(l, p.x, p.y);
        W32ClockStep(0);
    }
    W32TestPump();
    EXPECT_EQ(Selected(l), (std::vector<INT>{2}));
    W32TestStroke(VK_DOWN);  // the focus moves, the selection stays
    // The last click left the focus on item 0 and the arrow moved it to 1; Space toggles that item
    // and leaves 2 alone.
    W32TestStroke(VK_SPACE);
    W32TestPump();
    EXPECT_EQ(Selected(l), (std::vector<INT>{1, 2}));
    EXPECT_EQ(SendMessageA(l, LB_GETSELCOUNT, 0, 0), 2);
}

TEST_F(W32List, AnExtendedListSelectsRangesWithShiftAndAddsWithControl)
{
    W32ClockSetTest(1000);
    HWND l = Make(LBS_EXTENDEDSEL, {"a", "b", "c", "d", "e"});
    POINT p1 = Item(l, 1), p3 = Item(l, 3), p4 = Item(l, 4);
    // The plain click selects item 1 and makes it the anchor; the click with Shift then selects
    // everything from the anchor to item 3.
    W32TestClick(l, p1.x, p1.y);
    W32InputKey(VK_SHIFT, true);
    W32TestClick(l, p3.x, p3.y);
    W32InputKey(VK_SHIFT, false);
    W32TestPump();
    EXPECT_EQ(Selected(l), (std::vector<INT>{1, 2, 3}));
    W32ClockStep(1000);
    W32InputKey(VK_CONTROL, true);
    // With Control the click toggles item 4 by itself, so the range from 1 to 3 stays selected.
    W32TestClick(l, p4.x, p4.y);
    W32InputKey(VK_CONTROL, false);
    W32TestPump();
    EXPECT_EQ(Selected(l), (std::vector<INT>{1, 2, 3, 4}));
    W32TestStroke(VK_HOME);  // a plain arrow key selects only where it lands
    W32TestPump();
    EXPECT_EQ(Selected(l), (std::vector<INT>{0}));
    // Home left a new anchor at item 0, so Shift with the arrow extends from there and not from
    // the earlier clicks.
    W32TestStroke(VK_DOWN, kTestShift);
    W32TestPump();
    EXPECT_EQ(Selected(l), (std::vector<INT>{0, 1}));
    W32ClockUseSystem();
}

TEST_F(W32List, ItsScrollBarFollowsTheTopItem)
{
    std::vector<const char*> many(30, "item");
    HWND l = Make(0, many);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(l, SB_VERT, &si));
    // The range runs over item indexes, so 30 items end at 29.
    EXPECT_EQ(si.nMax, 29);
    EXPECT_GT(si.nPage, 0u);
    W32TestStroke(VK_END);
    W32TestPump();
    // At the end the last page is full: with a page of 6 the top item would be 30 - 6 = 24. The
    // page size is read from the control, as it depends on the height of the font.
    EXPECT_EQ(SendMessageA(l, LB_GETTOPINDEX, 0, 0), static_cast<LRESULT>(30 - si.nPage));
    EXPECT_EQ(GetScrollPos(l, SB_VERT), static_cast<INT>(30 - si.nPage));
}

// Builds on the list fixture for its host, and adds a combo box with three items at known indexes:
// red 0, green 1, blue 2.
class W32Combo : public W32List {
protected:
    HWND MakeCombo(DWORD kind)
    {
        // The height of 120 counts the dropped list as well as the field, which is why the closed
        // box turns out smaller in the test below.
        HWND c = host.Child("COMBOBOX", "", kind | WS_VSCROLL, 10, 10, 120, 120, 41);
        for (const char* i : {"red", "green", "blue"})
            SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(i));
        SetFocus(c);
        W32TestPump();
        host.Take();
        return c;
    }
    // The window text of a combo box is the text of its field; in a drop-down list that is the
    // text of the selected item.
    static std::string Field(HWND c)
    {
        char buffer[64] = {};
        GetWindowTextA(c, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(W32Combo, ADropDownListDropsChoosesAndTellsItsParent)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    RECT r{};
    GetWindowRect(c, &r);
    EXPECT_LT(r.bottom - r.top, 120);  // the box is as high as its field
    W32TestClick(c, 5, 5);
    W32TestPump();
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    RECT list{};
    SendMessageA(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    // The dropped rectangle takes in the field as well as the list, so its top is that of the box
    // itself.
    EXPECT_EQ(list.top, r.top);
    // Nothing is selected at first, so the two arrows go to red and then green. Each tells the
    // parent of a change, and Return then confirms before the list closes.
    W32TestStroke(VK_DOWN);
    W32TestStroke(VK_DOWN);
    W32TestStroke(VK_RETURN);
    W32TestPump();
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Field(c), "green");
    EXPECT_EQ(host.Codes(c),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(W32Combo, EscapeClosesWithoutChoosingAndKeepsTheOldSelection)
{
    HWND c = MakeCombo(CBS_DROPDOWN);
    SendMessageA(c, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(Field(c), "blue");
    // F4 opens the list and the arrow moves off blue. Escape has to undo that move, so both the
    // index and the field are back at blue.
    W32TestStroke(VK_F4);
    W32TestStroke(VK_UP);
    W32TestStroke(VK_ESCAPE);
    W32TestPump();
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Field(c), "blue");
    // Kept in a variable because Codes gives its notices out once, and two checks need them.
    std::vector<WORD> codes = host.Codes(c);
    EXPECT_EQ(codes.back(), CBN_CLOSEUP);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELENDCANCEL), codes.end());
}

TEST_F(W32Combo, TypingInTheFieldOfADropDownBoxIsItsEditChange)
{
    HWND c = MakeCombo(CBS_DROPDOWN);
    W32InputText("cyan");
    W32TestPump();
    EXPECT_EQ(Field(c), "cyan");
    std::vector<WORD> codes = host.Codes(c);
    // One notice for each of the four letters typed. The text goes into the field only and the
    // list is unchanged, so blue is still found at index 2.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 4);
    EXPECT_EQ(SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BLUE")),
              2);
}

TEST_F(W32Combo, AClickOnAnItemOfTheDroppedListChoosesIt)
{
    HWND c = MakeCombo(CBS_DROPDOWNLIST);
    W32TestClick(c, 5, 5);
    W32TestPump();
    RECT list{};
    SendMessageA(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
    RECT box{};
    GetWindowRect(c, &box);
    INT itemHeight = static_cast<INT>(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0));
    // A screen point in the middle of item 2, measured from the bottom of the box where the list
    // begins, with 1 more for the list's border. With items 16 high that is 32 + 8 + 1 = 41 below
    // the box.
    POINT onBlue{box.left + 10, box.bottom + 2 * itemHeight + itemHeight / 2 + 1};
    W32InputMouseButton(W32_BUTTON_LEFT, true, onBlue.x, onBlue.y);
    W32InputMouseButton(W32_BUTTON_LEFT, false, onBlue.x, onBlue.y);
    W32TestPump();
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Field(c), "blue");
}

TEST_F(W32Combo, ThePointerOverTheDroppedListOnlyMarksAnItemAndTheWheelScrollsIt)
{
    // Made directly because MakeCombo's three items would leave the wheel nothing to scroll.
    HWND c = host.Child("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 120, 120, 41);
    for (int i = 0; i < 30; ++i)
        SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("item " + std::to_string(i)).c_str()));
    SendMessageA(c, CB_SETCURSEL, 0, 0);
    SetFocus(c);
    W32TestPump();
    W32TestClick(c, 5, 5);
    W32TestPump();
    // Opening the list has told the parent already; that is dropped so the later checks see only
    // the effects of pointer, wheel and Escape.
    host.Take();
    RECT box{};
    GetWindowRect(c, &box);
    const INT itemHeight = static_cast<INT>(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0));
    W32InputMouseMove(box.left + 10, box.bottom + 2 * itemHeight + itemHeight / 2);
    // One notch towards the user scrolls three items, so the top index goes from 0 to 3. Neither
    // the mark under the pointer nor the scrolling touches the field or reaches the parent.
    W32InputMouseWheel(-WHEEL_DELTA, box.left + 10, box.bottom + 2 * itemHeight + itemHeight / 2);
    W32TestPump();
    EXPECT_TRUE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageA(c, CB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(Field(c), "item 0");
    EXPECT_EQ(host.Codes(c), std::vector<WORD>{});
    // Closed without a choice, the box keeps its item and its parent heard no change.
    W32TestStroke(VK_ESCAPE);
    W32TestPump();
    EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(host.Codes(c), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(W32Combo, ASimpleBoxShowsItsListAndTakesClicksInIt)
{
    HWND c = MakeCombo(CBS_SIMPLE);
    HWND list = GetDlgItem(c, W32_COMBO_LIST_ID);
    ASSERT_NE(list, 0u);
    EXPECT_TRUE(IsWindowVisible(list));
    // The list of a simple box is a child that stays in view, so it does not count as dropped.
    EXPECT_FALSE(SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0));
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    W32TestClick(list, 5, (r.top + r.bottom) / 2);
    EXPECT_EQ(Field(c), "blue");
    EXPECT_EQ(host.Codes(c), (std::vector<WORD>{CBN_SELCHANGE}));
}

struct DrawnItem {
    UINT id;
    UINT state;
    uintptr_t data;
};
// Filled by OwnerProc in the order of drawing, and shared by the file, so the test clears it
// before it makes its windows.
std::vector<DrawnItem> drawn;
UINT measured = 0;

// Plays the parent of an owner-drawn list: it answers the question about item height with 30, and
// records each list item it is asked to draw without drawing it. TRUE marks both messages as
// handled.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM) {
        auto mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mi->itemHeight = 30;
        ++measured;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        auto di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // The fields are copied, since the structure is lent only for the length of the message.
        if (di->CtlType == ODT_LISTBOX) drawn.push_back({di->itemID, di->itemState, di->itemData});
        return TRUE;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(W32OwnerDrawnList, ItsParentMeasuresAndDrawsTheItemsByTheirValues)
{
    W32TestHost fonts;
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "VynOwnerHost";
    RegisterClassA(&wc);
    drawn.clear();
    measured = 0;
    // The parent must have OwnerProc before the list is made: with a fixed item height the list
    // asks once, during its creation, and that is the one measurement expected below.
    HWND parent =
        CreateWindowExA(0, "VynOwnerHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0, nullptr);
    HWND l = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED, 0, 0, 100, 100,
                             parent, 5, 0, nullptr);
    EXPECT_EQ(measured, 1u);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMHEIGHT, 0, 0), 30);
    SendMessageA(l, LB_ADDSTRING, 0, 0x1234);  // without LBS_HASSTRINGS an item is its value
    SendMessageA(l, LB_ADDSTRING, 0, 0x5678);
    SendMessageA(l, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRING, static_cast<WPARAM>(-1), 0x5678), 1);
    // Painting waits until now, so the additions and the selection show up in a single pass: one
    // record for each item, with the selected state on the second alone.
    W32PaintPending();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].data, 0x1234u);
    EXPECT_EQ(drawn[1].state & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(drawn[0].state & ODS_SELECTED, 0u);
    DestroyWindow(parent);
}

}  // namespace

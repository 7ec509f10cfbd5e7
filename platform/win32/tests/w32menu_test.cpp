// Menus: their items, the menu bar of a window, popups tracked by keys and mouse with the
// messages in Win32's order, and the system menu.
#include "testsupport/w32ui/w32ui_testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// kRecent is the id of the one item inside the Recent popup, not of the entry that opens it. That
// entry answers no command id, so tests reach it by its position, 2.
enum : WORD { kOpen = 1, kSave = 2, kExit = 3, kRecent = 10, kAbout = 20 };

// The popup: Open, Save (grayed), Recent > (a.wk4), separator, Exit.
HMENU FilePopup(HMENU* recent = nullptr)
{
    // Positions run Open 0, Save 1, Recent 2, separator 3, Exit 4. The caller owns the result;
    // destroying it takes the Recent popup along, since DestroyMenu works down through submenus.
    HMENU file = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, kRecent, "&a.wk4");
    AppendMenuA(file, MF_STRING, kOpen, "&Open\tCtrl+O");
    AppendMenuA(file, MF_STRING | MF_GRAYED, kSave, "&Save");
    AppendMenuA(file, MF_POPUP, sub, "&Recent");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    if (recent) *recent = sub;
    return file;
}

// What the owner heard, one word a message: its name and what it carried.
std::vector<std::string> Heard(W32TestHost& host, HMENU file, HMENU sub, HMENU bar = 0)
{
    // Handles differ from run to run, so they are turned into fixed names. Zero is tested first: a
    // test that has no sub or bar passes 0 for it, and a null handle must not then read as "sub".
    auto menuName = [&](uintptr_t h) -> std::string {
        if (h == 0) return "0";
        if (h == file) return "file";
        if (h == sub) return "sub";
        if (h == bar) return "bar";
        return "?";
    };
    std::vector<std::string> out;
    for (const W32TestNotice& n : host.Take()) {
        switch (n.message) {
        case WM_ENTERMENULOOP:
            out.push_back("enter " + std::to_string(n.wParam));
            break;
        case WM_EXITMENULOOP:
            out.push_back("exit " + std::to_string(n.wParam));
            break;
        case WM_INITMENU:
            out.push_back("init " + menuName(n.wParam));
            break;
        case WM_INITMENUPOPUP:
            // The low word of lParam is the position of the entry that opened the popup, so Recent
            // gives "popup sub 2".
            out.push_back("popup " + menuName(n.wParam) + " " + std::to_string(LOWORD(n.lParam)));
            break;
        case WM_MENUSELECT:
            // The low word is a command id for a plain item but a position for an entry with a
            // popup. The plus keeps them apart: "select 2" is Save by id, "select 2+" is Recent by
            // position. Flags of 0xFFFF announce that the menu closed; they contain the MF_POPUP
            // bit too, hence the second test.
            out.push_back("select " + std::to_string(LOWORD(n.wParam)) +
                          ((HIWORD(n.wParam) & MF_POPUP) && HIWORD(n.wParam) != 0xFFFF ? "+" : "") + " " +
                          menuName(static_cast<uintptr_t>(n.lParam)));
            break;
        case WM_COMMAND:
            out.push_back("command " + std::to_string(LOWORD(n.wParam)));
            break;
        case WM_SYSCOMMAND:
            // Windows uses the low four bits of a WM_SYSCOMMAND code itself, so they are masked
            // off before the code is compared.
            out.push_back("syscommand " + std::to_string(n.wParam & 0xFFF0));
            break;
        default:
            break;
        }
    }
    return out;
}

class W32Menus : public ::testing::Test {
protected:
    // Prompts left by an earlier test are dropped here, so that TearDown judges this test alone.
    void SetUp() override { W32TakeUnexpectedPrompts(); }
    void TearDown() override { EXPECT_TRUE(W32TakeUnexpectedPrompts().empty()); }
    // WS_POPUP gives neither caption nor sizing border, so a menu bar starts at the window's top
    // edge. The click on the bar at (left + 10, top + 5) depends on that.
    W32TestHost host{400, 300, WS_POPUP | WS_SYSMENU};
};

TEST_F(W32Menus, APopupTrackedByKeysSendsTheMenuMessagesInOrderAndPostsTheChoice)
{
    HMENU sub = 0;
    HMENU file = FilePopup(&sub);
    // TrackPopupMenu returns only when the menu has closed, so the strokes are queued beforehand
    // and run from inside its loop.
    W32QueueModalAction([](HWND) {
        W32TestStroke(VK_DOWN);  // Open
        W32TestStroke(VK_DOWN);  // Save, grayed: Enter does nothing on it
        W32TestStroke(VK_RETURN);
        W32TestStroke(VK_DOWN);  // Recent
        W32TestStroke(VK_RIGHT);  // opens it with its first item
        W32TestStroke(VK_RETURN);
    });
    // Without TPM_RETURNCMD the result only tells success. The choice arrives as a posted
    // WM_COMMAND, which needs the pump below before the host hears it.
    EXPECT_TRUE(TrackPopupMenu(file, TPM_LEFTALIGN, 150, 150, 0, host.hwnd(), nullptr));
    W32TestPump();
    // "enter 1" marks a loop run by TrackPopupMenu; a menu bar gives 0. "select 0 0" is the
    // closing notice, and the command comes after "exit 1" because it was posted, not sent.
    std::vector<std::string> want = {"enter 1",       "init file",      "popup file 0", "select 1 file",
                                     "select 2 file", "select 2+ file", "popup sub 2",  "select 10 sub",
                                     "select 0 0",    "exit 1",         "command 10"};
    EXPECT_EQ(Heard(host, file, sub), want);
    DestroyMenu(file);
}

TEST_F(W32Menus, ReturnCommandAnswersTheChoiceAndEscapeChoosesNothing)
{
    HMENU file = FilePopup();
    W32QueueModalAction([](HWND) { W32InputText("x"); });  // the mnemonic of Exit
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 10, 10, 0, host.hwnd(), nullptr), kExit);
    W32QueueModalAction([](HWND) { W32TestStroke(VK_ESCAPE); });
    // Zero stands for no choice, which is why no item here may have the id 0.
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 10, 10, 0, host.hwnd(), nullptr), 0);
    W32TestPump();
    // Heard is read once for both runs, so neither the choice nor the Escape may have sent a
    // WM_COMMAND. A match at position 0 is a prefix test: "syscommand" would not count.
    for (const std::string& h : Heard(host, file, 0))
        EXPECT_EQ(h.rfind("command", 0), std::string::npos) << h;
    DestroyMenu(file);
}

TEST_F(W32Menus, ClicksChooseFromAPopupAndAClickElsewhereClosesIt)
{
    HMENU file = FilePopup();
    W32QueueModalAction([](HWND) {
        // The popup stands at (150, 150): its first item begins one border pixel in.
        W32InputMouseButton(W32_BUTTON_LEFT, true, 160, 155);
        // The choice needs both halves of the click: the press and the release fall on the same
        // row, Open, whose top is at y = 151.
        W32InputMouseButton(W32_BUTTON_LEFT, false, 160, 155);
    });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 150, 150, 0, host.hwnd(), nullptr), kOpen);
    W32QueueModalAction([](HWND) {
        // (5, 5) lies above and left of the popup's corner at (150, 150), so the click hits no
        // item and the call answers 0.
        W32InputMouseButton(W32_BUTTON_LEFT, true, 5, 5);
        W32InputMouseButton(W32_BUTTON_LEFT, false, 5, 5);
    });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 150, 150, 0, host.hwnd(), nullptr), 0);
    DestroyMenu(file);
}

TEST_F(W32Menus, AltOpensTheMenuBarAndArrowsWalkIt)
{
    HMENU sub = 0;
    HMENU file = FilePopup(&sub);
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, kAbout, "&About");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, file, "&File");
    AppendMenuA(bar, MF_POPUP, help, "&Help");
    RECT before{};
    GetClientRect(host.hwnd(), &before);
    // From here the window owns the bar and destroys it with its popups, so the test destroys none
    // of them.
    ASSERT_TRUE(SetMenu(host.hwnd(), bar));
    RECT after{};
    GetClientRect(host.hwnd(), &after);
    // The bar is taken out of the client area: one row of SM_CYMENU pixels is missing from the
    // height of 300.
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
    // Drops what the setup sent, so the list compared below starts with the Alt key.
    host.Take();
    W32QueueModalAction([](HWND) {
        W32TestStroke(VK_RIGHT);  // Help
        W32TestStroke(VK_DOWN);  // opens it
        W32TestStroke(VK_RETURN);  // About
    });
    W32TestStroke(VK_MENU);
    W32TestPump();
    std::vector<std::string> heard = Heard(host, file, sub, bar);
    // 61696 is 0xF100, SC_KEYMENU, which Alt alone produces. File and Help show as 0+ and 1+,
    // their positions in the bar. The Help popup was not passed to Heard and so reads "?".
    std::vector<std::string> want = {"syscommand 61696", "enter 0",   "init bar",    "select 0+ bar",
                                     "select 1+ bar",    "popup ? 1", "select 20 ?", "select 0 0",
                                     "exit 0",           "command 20"};
    EXPECT_EQ(heard, want);
    EXPECT_EQ(GetMenu(host.hwnd()), bar);
}

TEST_F(W32Menus, AnAltMnemonicOpensItsPopupAndAClickOnTheBarDoesToo)
{
    HMENU file = FilePopup();
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, file, "&File");
    SetMenu(host.hwnd(), bar);
    host.Take();
    W32QueueModalAction([](HWND) { W32TestStroke(VK_RETURN); });  // the first item is highlighted
    W32TestStroke('F', kTestAlt);
    W32TestPump();
    std::vector<std::string> heard = Heard(host, file, 0, bar);
    // back() on an empty vector is undefined, so an empty list has to stop the test here.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "command 1");
    // The bar's first item, pressed through the frame.
    RECT w{};
    GetWindowRect(host.hwnd(), &w);
    W32QueueModalAction([w](HWND) {
        // Runs while the popup is open. The state is masked because for an entry with a popup it
        // also carries the item count in its high byte.
        EXPECT_EQ(GetMenuState(GetMenu(GetActiveWindow()), 0, MF_BYPOSITION) & MF_HILITE, MF_HILITE);
        // The first Escape closes the popup and returns to the bar, the second leaves the bar.
        W32TestStroke(VK_ESCAPE);
        W32TestStroke(VK_ESCAPE);
    });
    W32InputMouseButton(W32_BUTTON_LEFT, true, w.left + 10, w.top + 5);
    W32TestPump();
    W32InputMouseButton(W32_BUTTON_LEFT, false, w.left + 10, w.top + 5);
    W32TestPump();
    heard = Heard(host, file, 0, bar);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "popup file 0"), heard.end());
    // Ending on the loop's exit shows that no command followed the two Escapes.
    EXPECT_EQ(heard.back(), "exit 0");
}

TEST_F(W32Menus, ItemsAreInsertedChangedCheckedAndRemovedByPositionOrCommand)
{
    HMENU sub = 0;
    HMENU file = FilePopup(&sub);
    EXPECT_TRUE(InsertMenuA(file, kExit, MF_BYCOMMAND | MF_STRING, 4, "&Print"));  // before Exit
    EXPECT_EQ(GetMenuItemID(file, 4), 4u);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    // The answer is the state before the change, so Save reports MF_GRAYED although it is enabled
    // now; -1 is kept for an item that does not exist.
    EXPECT_EQ(EnableMenuItem(file, kSave, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(file, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(CheckMenuItem(file, kRecent, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);  // found in the popup
    EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);
    // For a popup entry the low byte holds flags and the high byte the number of items: 0x10 for
    // MF_POPUP plus 1 << 8 gives 0x110.
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_POPUP | (1u << 8));  // a popup counts its items
    EXPECT_EQ(GetMenuItemID(file, 2), static_cast<UINT>(-1));
    // The id changes from 1 to 5 along with the text, so the lookups below must ask for 5.
    EXPECT_TRUE(ModifyMenuA(file, kOpen, MF_BYCOMMAND | MF_STRING, 5, "&New"));
    char text[32] = {};
    // Without a buffer the call only measures: "&New" counts 4 characters, the ampersand included
    // and the terminator not.
    EXPECT_EQ(GetMenuStringA(file, 5, nullptr, 0, MF_BYCOMMAND), 4);
    GetMenuStringA(file, 5, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&New");
    // RemoveMenu only detaches a popup while DeleteMenu destroys it. The same popup is therefore
    // put back at position 0 to be deleted there.
    EXPECT_TRUE(RemoveMenu(file, 2, MF_BYPOSITION));  // the popup lives on
    EXPECT_TRUE(IsMenu(sub));
    EXPECT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION | MF_POPUP, sub, "&Recent"));
    EXPECT_TRUE(DeleteMenu(file, 0, MF_BYPOSITION));  // and now it goes
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(RemoveMenu(file, 99, MF_BYPOSITION));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    DestroyMenu(file);
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(host.hwnd()));  // a window is never a menu
}

TEST_F(W32Menus, TheSystemMenuOpensWithAltSpaceAndClosesTheWindow)
{
    W32TestHost framed(300, 200, WS_OVERLAPPEDWINDOW);
    HMENU sys = GetSystemMenu(framed.hwnd(), FALSE);
    ASSERT_TRUE(IsMenu(sys));
    // Position 6 follows Restore, Move, Size, Minimize, Maximize and the separator.
    EXPECT_EQ(GetMenuItemID(sys, 6), SC_CLOSE);
    W32QueueModalAction([sys](HWND) {
        // A normal window cannot be restored: the item is grayed when the menu opens.
        EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
        W32TestStroke(VK_UP);  // round to Close
        W32TestStroke(VK_RETURN);
    });
    W32TestStroke(VK_SPACE, kTestAlt);
    W32TestPump();
    EXPECT_FALSE(IsWindow(framed.hwnd()));  // SC_CLOSE reached the default procedure
    EXPECT_FALSE(IsMenu(sys));  // the window's menus went with it
}

TEST_F(W32Menus, AMenuWaitingForInputThatCannotComeClosesAndIsReported)
{
    HMENU file = FilePopup();
    EXPECT_FALSE(TrackPopupMenu(file, 0, 10, 10, 0, host.hwnd(), nullptr));
    // No action was queued, so the loop had no input to wait for. Its report must be taken here,
    // or TearDown would fail the test.
    EXPECT_EQ(W32TakeUnexpectedPrompts().size(), 1u);
    DestroyMenu(file);
}

}  // namespace

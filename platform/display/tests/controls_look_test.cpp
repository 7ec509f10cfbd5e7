// The built-in controls, a framed window with its menu bar and scroll bar, and an open
// popup menu in headless windows match their reference PNGs with the fixed-metric backend.
#include "testsupport/scene/displaytest.h"

#include "platform/display/display.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Renders controls, a framed window and an open popup menu off screen and compares the captured
// pixels with named references. The fixture selects the text backend, then starts the headless
// display, and undoes both after each test. Each test brings its windows into a fixed state before
// calling Matches, where an empty string means success and other text is the failure message.
class ControlsLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        W32SetTextBackend(W32TextBackend::FixedMetric);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_EQ(DisplayStartKind(DisplayKind::Headless), DisplayKind::Headless);
    }
    void TearDown() override
    {
        DisplayStop();
        // The earlier backend is not saved; Pango is set whatever was in use before.
        W32SetTextBackend(W32TextBackend::Pango);
    }
    static std::string Matches(HWND top, const char* name)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        // A failed capture becomes a non-empty result, so the one comparison with "" in each test
        // catches it too.
        if (!DisplayCapture(top, &pixels, &width, &height)) return "no capture";
        return CompareWithReference(pixels, width, height, name);
    }
};

// For a child window the menu argument of CreateWindowExA carries the control's id, which is why
// id is passed there.
HWND Control(HWND parent, LPCSTR cls, LPCSTR text, DWORD style, INT x, INT y, INT w, INT h, UINT id)
{
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, id, 0, nullptr);
    SendMessageA(c, WM_SETFONT, static_cast<WPARAM>(GetStockObject(ANSI_VAR_FONT)), FALSE);
    return c;
}

TEST_F(ControlsLook, TheControlsMatchTheirReference)
{
    HWND top =
        CreateWindowExA(0, W32_DIALOG_CLASS, "", WS_POPUP | WS_VISIBLE, 0, 0, 360, 240, 0, 0, 0, nullptr);
    ASSERT_NE(top, 0u);
    HWND edit =
        Control(top, "EDIT", "Edit text", WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL, 10, 10, 150, 20, 1);
    // Selects positions 5 up to but not including 9, the word "text". ES_NOHIDESEL keeps the
    // selection visible although the edit control is never given the focus.
    SendMessageA(edit, EM_SETSEL, 5, 9);
    Control(top, "BUTTON", "Default", BS_DEFPUSHBUTTON, 170, 10, 80, 24, 2);
    Control(top, "BUTTON", "Push", BS_PUSHBUTTON, 260, 10, 80, 24, 3);
    HWND check = Control(top, "BUTTON", "Checked", BS_AUTOCHECKBOX, 10, 40, 100, 18, 4);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    Control(top, "BUTTON", "Group", BS_GROUPBOX, 170, 40, 170, 60, 5);
    HWND radio = Control(top, "BUTTON", "Radio on", BS_AUTORADIOBUTTON | WS_GROUP, 180, 56, 100, 18, 6);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    Control(top, "BUTTON", "Radio off", BS_AUTORADIOBUTTON, 180, 76, 100, 18, 7);
    Control(top, "STATIC", "A static label", SS_LEFT, 10, 64, 150, 18, 8);
    HWND list = Control(top, "LISTBOX", "", WS_BORDER | WS_VSCROLL, 10, 110, 150, 80, 9);
    for (const char* item : {"apple", "banana", "cherry", "damson", "elder", "fig", "grape"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    HWND combo = Control(top, "COMBOBOX", "", CBS_DROPDOWNLIST, 170, 110, 170, 120, 10);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("choice"));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    HWND bar = Control(top, "SCROLLBAR", "", SBS_HORZ, 170, 150, 170, 16, 11);
    // With range 0 to 99 and page 20 the highest reachable position is 99 - 20 + 1 = 80, so
    // position 40 puts the thumb halfway.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 40, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    EnableWindow(Control(top, "BUTTON", "Disabled", BS_PUSHBUTTON, 170, 180, 80, 24, 12), FALSE);
    EXPECT_EQ(Matches(top, "controls"), "");
    DestroyWindow(top);
}

TEST_F(ControlsLook, AFramedWindowShowsItsCaptionMenuBarAndScrollBar)
{
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_POPUP, CreatePopupMenu(), "&File");
    AppendMenuA(menu, MF_POPUP, CreatePopupMenu(), "&Edit");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 9, "&Gray");
    HWND top = CreateWindowExA(0, W32_DIALOG_CLASS, "Framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL,
                               0, 0, 300, 200, 0, menu, 0, nullptr);
    ASSERT_NE(top, 0u);
    SetActiveWindow(top);
    // Here the highest position is 99 - 25 + 1 = 75, so 50 places the thumb two thirds of the way
    // down.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 25, 50, 0};
    SetScrollInfo(top, SB_VERT, &si, TRUE);
    EXPECT_EQ(Matches(top, "framed"), "");
    DestroyWindow(top);
}

TEST_F(ControlsLook, AnOpenPopupShowsItsItemsChecksAndHighlight)
{
    HWND owner =
        CreateWindowExA(0, W32_DIALOG_CLASS, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING | MF_CHECKED, 1, "&Checked\tCtrl+K");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 2, "&Grayed");
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_POPUP, CreatePopupMenu(), "&More");
    // Static, so that the lambdas below can use it without a capture. It is assigned separately
    // because a static's initializer runs only once, and "not run" makes the test fail if neither
    // action is carried out.
    static std::string result;
    result = "not run";
    // Both actions are queued before TrackPopupMenu, which does not return until the menu closes;
    // they run while it is open.
    W32QueueModalAction([](HWND) {
        // Takes the topmost top-level window; the class name check below confirms that it is the
        // menu.
        HWND shown = GetWindow(GetDesktopWindow(), GW_CHILD);
        char cls[16] = {};
        GetClassNameA(shown, cls, sizeof cls);
        result = std::strcmp(cls, W32_MENU_CLASS) == 0 ? "" : "no popup window";
        W32InputKey(VK_DOWN, true);  // the first item highlighted
        W32InputKey(VK_DOWN, false);
    });
    W32QueueModalAction([](HWND) {
        HWND shown = GetWindow(GetDesktopWindow(), GW_CHILD);
        // Captures only if the first action found the popup, so that its error message is not
        // overwritten.
        if (result.empty()) result = Matches(shown, "popup");
        // Escape is sent even after a failure, since otherwise the menu would stay open and
        // TrackPopupMenu would not return.
        W32InputKey(VK_ESCAPE, true);
        W32InputKey(VK_ESCAPE, false);
    });
    TrackPopupMenu(popup, 0, 20, 20, 0, owner, nullptr);
    EXPECT_EQ(result, "");
    DestroyMenu(popup);
    DestroyWindow(owner);
}

}  // namespace

// Buttons and statics pressed by mouse and keys: check states, radio groups and notices.
#include "testsupport/w32ui/w32ui_testkit.h"

#include <gtest/gtest.h>

namespace {

// Makes buttons in a host window that stands in as their parent and collects the notices they
// send. Tests press a button with simulated input or messages, then compare its state and the
// codes the host got from it. Reading the codes also clears them, so each check sees only what
// came since the last one. Every test has a host of its own.
class W32Button : public ::testing::Test {
protected:
    HWND Make(DWORD kind, UINT id, INT y = 10, DWORD more = 0)
    {
        return host.Child("BUTTON", "&Press", kind | more, 10, y, 80, 20, id);
    }
    W32TestHost host;
};

TEST_F(W32Button, AClickTellsTheParentOnlyWhenReleasedOverTheButton)
{
    HWND b = Make(BS_PUSHBUTTON, 7);
    W32TestClick(b, 5, 5);
    W32TestPump();
    EXPECT_EQ(host.Codes(b), (std::vector<WORD>{BN_CLICKED}));
    EXPECT_EQ(GetFocus(), b);
    // Pressed, dragged off and released outside: no click.
    W32TestDrag(b, POINT{5, 5}, POINT{200, 5});
    W32TestPump();
    EXPECT_TRUE(host.Codes(b).empty());
    // Letting go outside must also end the pressed look and the mouse capture.
    EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(W32Button, SpaceAndBmClickPressIt)
{
    HWND b = Make(BS_DEFPUSHBUTTON, 8);
    SetFocus(b);
    W32InputKey(VK_SPACE, true);
    W32TestPump();
    // The key going down only presses the button; the click comes when it is released.
    EXPECT_NE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    W32InputKey(VK_SPACE, false);
    W32TestPump();
    SendMessageA(b, BM_CLICK, 0, 0);
    // One notice from the space key and one from BM_CLICK.
    EXPECT_EQ(host.Codes(b), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
    EnableWindow(b, FALSE);
    // A disabled button ignores the message and tells its parent nothing.
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(host.Codes(b).empty());
}

struct CheckCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* id;
    DWORD kind;
    std::vector<UINT> afterClicks;  // the check state after each of three clicks
};

class W32CheckBoxes : public W32Button, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(W32CheckBoxes, ChangeTheirStateAsTheirKindSays)
{
    const CheckCase& c = GetParam();
    HWND b = Make(c.kind, 9);
    // A clock set by hand keeps the time between clicks the same however fast the test runs.
    W32ClockSetTest(1000);
    for (UINT want : c.afterClicks) {
        W32ClockStep(1000);  // apart: no double click
        W32TestClick(b, 3, 3);
        EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(want)) << c.id;
    }
    // All kinds send a notice for each click, even those whose state stays at 0.
    EXPECT_EQ(host.Codes(b).size(), 3u) << c.id;
    // The clock is shared by the process, so later tests need the system's back.
    W32ClockUseSystem();
}

// Kinds that are not automatic leave their state to the parent, which does nothing here, so they
// stay at 0. The automatic three-state box goes from checked (1) to indeterminate (2) to unchecked
// (0).
INSTANTIATE_TEST_SUITE_P(Kinds, W32CheckBoxes,
                         ::testing::Values(CheckCase{"plain", BS_CHECKBOX, {0, 0, 0}},
                                           CheckCase{"auto", BS_AUTOCHECKBOX, {1, 0, 1}},
                                           CheckCase{"three_state", BS_3STATE, {0, 0, 0}},
                                           CheckCase{"auto_three_state", BS_AUTO3STATE, {1, 2, 0}},
                                           CheckCase{"radio", BS_RADIOBUTTON, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.id); });

// WS_GROUP starts a new group at the button that has it, so the first three form one group and the
// fourth begins the next.
TEST_F(W32Button, AnAutomaticRadioButtonUnchecksItsGroupOnly)
{
    HWND a = Make(BS_AUTORADIOBUTTON, 11, 10, WS_GROUP);
    HWND b = Make(BS_AUTORADIOBUTTON, 12, 35);
    HWND c = Make(BS_AUTORADIOBUTTON, 13, 60);
    HWND other = Make(BS_AUTORADIOBUTTON, 14, 85, WS_GROUP);
    // Checked beforehand, so a click that reached beyond its own group would show as a lost check.
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    W32TestClick(a, 3, 3);
    W32TestClick(c, 3, 3);
    W32TestPump();
    EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The checked one is the group's tab stop.
    EXPECT_TRUE(GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
    EXPECT_EQ(host.Codes(c), (std::vector<WORD>{BN_CLICKED}));
}

TEST_F(W32Button, GroupBoxesAndPlainStaticsLetClicksThrough)
{
    // The button covers 10 to 90 across and 40 to 60 down, wholly inside the group box and the
    // label, which cover 0 to 120 and 30 to 80.
    HWND target = Make(BS_PUSHBUTTON, 20, 40);
    HWND group = host.Child("BUTTON", "Group", BS_GROUPBOX, 0, 30, 120, 50, 21);
    HWND label = host.Child("STATIC", "Label", SS_LEFT, 0, 30, 120, 50, 22);
    // Both are raised above the button, so the click meets them first and arrives only if they let
    // it through.
    SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    W32TestClick(target, 5, 5);
    W32TestPump();
    EXPECT_EQ(host.Codes(target), (std::vector<WORD>{BN_CLICKED}));
    // With SS_NOTIFY the static takes the click and tells its parent.
    HWND notifying = host.Child("STATIC", "Notify", SS_LEFT | SS_NOTIFY, 200, 10, 60, 20, 23);
    W32TestClick(notifying, 2, 2);
    W32TestPump();
    EXPECT_EQ(host.Codes(notifying), (std::vector<WORD>{STN_CLICKED}));
    EXPECT_EQ(SendMessageA(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace

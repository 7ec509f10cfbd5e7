// Dialogs: made from templates, run modally, navigated and closed by keys, pressed by the
// test API, from a module's resources, and their item helpers.
#include "platform/win32/tests/w32template_builder.h"
#include "platform/win32/w32resourcepack.h"
#include "testsupport/w32files/w32file_testdir.h"
#include "testsupport/w32ui/w32ui_testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr WORD kEdit = 100, kCheck = 101, kApply = 102, kRadio1 = 110, kRadio2 = 111, kRadio3 = 112;

// Filled by Proc while a dialog is open and read by the tests once it has closed, when its
// controls are gone.
struct Seen {
    INT initFocus = 0;  // the id of the control WM_INITDIALOG offered
    std::string text;
    UINT checked = 0;
    std::vector<WORD> commands;
};
Seen seen;

// Records each click and closes the dialog on OK or Cancel with that button's id, which becomes
// the result of the modal call. Clicks on other controls are only recorded.
INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        seen.initFocus = GetDlgCtrlID(static_cast<HWND>(wParam));
        // TRUE lets the dialog give the focus to the control it offered in wParam.
        return TRUE;
    case WM_COMMAND: {
        WORD id = LOWORD(wParam);
        // The high word is the notification code. Typing in the edit sends WM_COMMAND as well, and
        // without this test those notices would fill the list of commands.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;  // the edit's notices
        seen.commands.push_back(id);
        if (id == IDOK || id == IDCANCEL) {
            char text[64] = {};
            // Text and check state have to be read before EndDialog.
            GetDlgItemTextA(dialog, kEdit, text, sizeof text);
            seen.text = text;
            seen.checked = IsDlgButtonChecked(dialog, kCheck);
            EndDialog(dialog, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The order of the items is the Tab order. WS_GROUP on the first radio button opens its group and
// WS_GROUP on OK closes it. Of the three radio buttons only the first has WS_TABSTOP, so Tab
// treats them as one stop and the arrows move between them.
W32DialogBuilder Form()
{
    W32DialogBuilder b(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 10, 200, 120, "Form", 8,
                       "MS Sans Serif");
    b.Item(0x81, nullptr, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 12, kEdit, "");
    b.Button(BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, kCheck, "&Check");
    b.Button(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 50, kRadio1, "One");
    b.Button(BS_AUTORADIOBUTTON, 10, 65, kRadio2, "Two");
    b.Button(BS_AUTORADIOBUTTON, 10, 80, kRadio3, "Three");
    b.Button(BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 140, 10, IDOK, "OK");
    b.Button(BS_PUSHBUTTON | WS_TABSTOP, 140, 30, IDCANCEL, "Cancel");
    b.Button(BS_PUSHBUTTON | WS_TABSTOP, 140, 50, kApply, "&Apply");
    return b;
}

// A key stroke to the dialog's focus, handled before the next one is given.
void Press(HWND dialog, int key, UINT modifiers = 0)
{
    W32TestStroke(key, modifiers);
    // Without pumping between strokes, the focus checked by a test would still be that from before
    // the key.
    W32TestPump(dialog);
}

class W32Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen = Seen{};
        // Drops reports left over from before, which would otherwise fail this test in TearDown.
        W32TakeUnexpectedPrompts();
    }
    void TearDown() override { EXPECT_TRUE(W32TakeUnexpectedPrompts().empty()); }
    // Does not return until the dialog is ended, so what is to happen inside it must be queued
    // first.
    INT_PTR Run(const W32DialogBuilder& b)
    {
        return DialogBoxIndirectParamA(0, b.Template(), host.hwnd(), Proc, 0);
    }
    W32TestHost host;
};

TEST_F(W32Dialogs, AModalDialogTakesTypingAndTabAndEnterPressesTheDefaultButton)
{
    // The focus starts in the edit, the first tab stop, so the text lands there. Tab moves to the
    // check box, Space toggles it, and Enter there presses the default button. Hence the two
    // commands kCheck and IDOK.
    W32QueueModalAction([](HWND dialog) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kEdit));
        EXPECT_FALSE(IsWindowEnabled(GetWindow(dialog, GW_OWNER)));  // the owner waits
        W32InputText("abc");
        Press(dialog, VK_TAB);
        Press(dialog, VK_SPACE);
        Press(dialog, VK_RETURN);
    });
    EXPECT_EQ(Run(Form()), IDOK);
    EXPECT_EQ(seen.text, "abc");
    EXPECT_EQ(seen.checked, BST_CHECKED);
    EXPECT_EQ(seen.commands, (std::vector<WORD>{kCheck, IDOK}));
    // Once the box has closed, the owner is enabled and active again.
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
    EXPECT_EQ(GetActiveWindow(), host.hwnd());
}

TEST_F(W32Dialogs, EscapeIsCancelAndSoIsTheCloseBox)
{
    // Both ways reach Proc as a click on IDCANCEL, which ends the dialog with that id.
    W32QueueModalAction([](HWND dialog) { Press(dialog, VK_ESCAPE); });
    EXPECT_EQ(Run(Form()), IDCANCEL);
    W32QueueModalAction([](HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(Run(Form()), IDCANCEL);
}

TEST_F(W32Dialogs, TabGoesRoundTheTabStopsAndSelectsAnEditsText)
{
    // Static, so the lambda can use it without a capture; it keeps its content between runs and is
    // therefore cleared.
    static std::vector<INT> order;
    order.clear();
    W32QueueModalAction([](HWND dialog) {
        SetDlgItemTextA(dialog, kEdit, "hello");
        // From the edit, six steps visit the other five stops and come back to the edit. The step
        // back with Shift then lands on Apply, the last stop.
        for (int i = 0; i < 6; ++i) {
            Press(dialog, VK_TAB);
            order.push_back(GetDlgCtrlID(GetFocus()));
        }
        Press(dialog, VK_TAB, kTestShift);
        order.push_back(GetDlgCtrlID(GetFocus()));
        // Start values that the right answer does not contain, so a message that wrote nothing
        // would be noticed. The selection 0 to 5 is "hello", selected when Tab came back to the
        // edit.
        DWORD start = 9, end = 9;
        SendDlgItemMessageA(dialog, kEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 5u);
        // 7 is no button's id here, so it shows that the modal call returns whatever EndDialog was
        // given.
        EndDialog(dialog, 7);
    });
    EXPECT_EQ(Run(Form()), 7);
    // The radio group is one stop; Tab wraps back to the edit; Shift+Tab goes back.
    EXPECT_EQ(order, (std::vector<INT>{kCheck, kRadio1, IDOK, IDCANCEL, kApply, kEdit, kApply}));
}

TEST_F(W32Dialogs, ArrowsMoveWithinARadioGroupAndChooseAsTheyGo)
{
    W32QueueModalAction([](HWND dialog) {
        // With TRUE as the last argument, wParam is the handle of the control to focus and not a
        // direction.
        SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog, kRadio1)), TRUE);
        Press(dialog, VK_DOWN);
        Press(dialog, VK_DOWN);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRadio3);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio3), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, kRadio1), BST_UNCHECKED);
        // From Three the next item in the template is OK, but that one starts a new group, so the
        // arrow goes round to One.
        Press(dialog, VK_DOWN);  // the group wraps
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kRadio1);
        EndDialog(dialog, IDOK);
    });
    Run(Form());
}

TEST_F(W32Dialogs, MnemonicsPressTheirButtonsAndAFocusedPushButtonTakesEnter)
{
    W32QueueModalAction([](HWND dialog) {
        // Alt+A presses "&Apply". Alt+C belongs to "&Check" alone, because "Cancel" has no
        // underlined letter.
        Press(dialog, 'A', kTestAlt);
        Press(dialog, 'C', kTestAlt);  // a check box is focused and clicked
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCheck);
        SendMessageA(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
        // The focus is on Cancel, so Enter presses it although OK is the template's default
        // button.
        Press(dialog, VK_RETURN);
    });
    EXPECT_EQ(Run(Form()), IDCANCEL);
    EXPECT_EQ(seen.commands, (std::vector<WORD>{kApply, kCheck, IDCANCEL}));
    EXPECT_EQ(seen.checked, BST_CHECKED);
}

TEST_F(W32Dialogs, TheDefaultIdMovesWithDmSetDefId)
{
    W32QueueModalAction([](HWND dialog) {
        // The answer packs two things: the default button's id in the low word and DC_HASDEFID in
        // the high word.
        EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
        SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
        // Moving the default id swaps the look of both buttons too. The mask leaves only the
        // button type from the style bits.
        EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_EQ(GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        Press(dialog, VK_RETURN);  // the focus is in the edit: the default button answers
    });
    EXPECT_EQ(Run(Form()), IDCANCEL);
}

TEST_F(W32Dialogs, TheTestApiPressesAControlOfTheOpenDialog)
{
    // The presses are used in the order queued: the box has to be checked before OK closes the
    // dialog.
    W32QueueDialogPress(kCheck);
    W32QueueDialogPress(IDOK);
    EXPECT_EQ(Run(Form()), IDOK);
    EXPECT_EQ(seen.checked, BST_CHECKED);
    EXPECT_EQ(seen.initFocus, kEdit);
}

TEST_F(W32Dialogs, ADialogWaitingForInputThatCannotComeIsCancelledAndReported)
{
    // Nothing is queued, so the dialog would wait without end. It is cancelled instead and
    // reported with its caption; taking the report here keeps TearDown from failing.
    EXPECT_EQ(Run(Form()), IDCANCEL);
    std::vector<std::string> prompts = W32TakeUnexpectedPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_NE(prompts[0].find("Form"), std::string::npos);
}

TEST_F(W32Dialogs, DialogUnitsFollowTheTemplatesFont)
{
    W32QueueModalAction([](HWND dialog) {
        // 4 by 8 dialog units are one average character width by one character height, so units
        // becomes the font's base size in pixels. The template's 200 by 120 units are then 200/4 =
        // 50 widths and 120/8 = 15 heights, and the edit's 100 units are 25 widths.
        RECT units{0, 0, 4, 8};
        MapDialogRect(dialog, &units);
        RECT client{};
        GetClientRect(dialog, &client);
        // 200 by 120 units: 50 average widths across, 15 heights down.
        EXPECT_EQ(client.right, 50 * units.right);
        EXPECT_EQ(client.bottom, 15 * units.bottom);
        HFONT font = static_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
        EXPECT_NE(font, 0u);
        EXPECT_EQ(static_cast<HFONT>(SendDlgItemMessageA(dialog, kEdit, WM_GETFONT, 0, 0)), font);
        HWND edit = GetDlgItem(dialog, kEdit);
        RECT r{};
        GetWindowRect(edit, &r);
        EXPECT_EQ(r.right - r.left, 25 * units.right);
        EndDialog(dialog, IDOK);
    });
    Run(Form());
}

TEST_F(W32Dialogs, AModelessDialogNavigatesThroughIsDialogMessage)
{
    W32DialogBuilder b = Form();
    // Returns at once with the window. No modal loop runs, so keys are handled when Press pumps
    // with this dialog.
    HWND dialog = CreateDialogIndirectParamA(0, b.Template(), host.hwnd(), Proc, 0);
    ASSERT_NE(dialog, 0u);
    EXPECT_FALSE(IsWindowVisible(dialog));  // the template has no WS_VISIBLE
    ShowWindow(dialog, SW_SHOW);
    SetFocus(GetDlgItem(dialog, kEdit));
    Press(dialog, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kCheck);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));  // a modeless one leaves its owner alone
    // A modeless dialog is ended by destroying its window and not by EndDialog.
    DestroyWindow(dialog);
}

TEST_F(W32Dialogs, ModulesGiveDialogAndMenuTemplatesAndBadOnesAreRefused)
{
    W32TestDrive drive;
    // The folder LoadLibraryA searches. It is a setting of the whole process, so the test clears
    // it at its end. The file is written as forms.dll and loaded as FORMS.DLL, so case does not
    // count.
    W32SetLibraryFolders({drive.Root()});
    // A popup opens a level, and true marks the last item of a level: "E&xit" closes File, "&Help"
    // is the last on the bar, "&About" the last in Help. That gives 2 items on the bar and 3 in
    // File.
    W32MenuBuilder menu;
    menu.Popup("&File")
        .Command(1, "&Open")
        .Separator()
        .Command(2, "E&xit", true)
        .Popup("&Help", true)
        .Command(3, "&About", true);
    W32DialogBuilder form = Form();
    // The first 30 bytes of a sound template, so reading it runs out of data part way.
    std::vector<BYTE> bad(form.Bytes().begin(), form.Bytes().begin() + 30);
    ASSERT_TRUE(W32WriteResourceFile(
        {{RT_DIALOG, 1001, form.Bytes()}, {RT_DIALOG, 1002, bad}, {RT_MENU, 1, menu.Bytes()}},
        drive.Root() + "/forms.dll"));
    HMODULE module = LoadLibraryA("FORMS.DLL");
    ASSERT_NE(module, 0u);
    // One press is enough, as the two calls after the first fail before a dialog opens. They
    // return -1, which no button id can be confused with.
    W32QueueDialogPress(IDCANCEL);
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(1001), host.hwnd(), Proc, 0), IDCANCEL);
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(1002), host.hwnd(), Proc, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
    EXPECT_EQ(DialogBoxParamA(module, MAKEINTRESOURCEA(1003), host.hwnd(), Proc, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    HMENU bar = LoadMenuA(module, MAKEINTRESOURCEA(1));
    ASSERT_TRUE(IsMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    // The separator has no useful id, so it is asked for by its position, counted from 0.
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(file, 2), 2u);
    char text[16] = {};
    GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Help");
    DestroyMenu(bar);
    FreeLibrary(module);
    W32SetLibraryFolders({});
}

struct IntCase {
    const char* id;
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL ok;
};

// Takes over the dialog fixture with its host window and its check for unexpected prompts, and
// adds the case as a parameter.
class W32DialogInts : public W32Dialogs, public ::testing::WithParamInterface<IntCase> {};

TEST_P(W32DialogInts, ReadNumbersFromItemTexts)
{
    const IntCase& c = GetParam();
    W32DialogBuilder b = Form();
    HWND dialog = CreateDialogIndirectParamA(0, b.Template(), host.hwnd(), Proc, 0);
    SetDlgItemTextA(dialog, kEdit, c.text);
    // Neither TRUE nor FALSE, so the comparison also shows that the call wrote its answer.
    BOOL ok = 7;
    EXPECT_EQ(GetDlgItemInt(dialog, kEdit, &ok, c.isSigned), c.value) << c.id;
    EXPECT_EQ(ok, c.ok) << c.id;
    // A negative number makes the round trip as the same 32 bits in a UINT, and a null pointer for
    // the success flag is accepted.
    SetDlgItemInt(dialog, kEdit, static_cast<UINT>(-12), TRUE);
    EXPECT_EQ(static_cast<INT>(GetDlgItemInt(dialog, kEdit, nullptr, TRUE)), -12);
    DestroyWindow(dialog);
}

// A text counts only as a whole: blanks in front are skipped, but "4x" fails instead of giving 4.
// -5 asked for as signed comes back as the UINT 0xFFFFFFFB. The ids become test names, so they
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, W32DialogInts,
                         ::testing::Values(IntCase{"plain", "42", FALSE, 42, TRUE},
                                           IntCase{"blanks", "  7 ", FALSE, 7, TRUE},
                                           IntCase{"negative", "-5", TRUE, static_cast<UINT>(-5), TRUE},
                                           IntCase{"negative_unsigned", "-5", FALSE, 0, FALSE},
                                           IntCase{"letters", "4x", FALSE, 0, FALSE},
                                           IntCase{"empty", "", TRUE, 0, FALSE},
                                           IntCase{"too_big", "99999999999", TRUE, 0, FALSE}),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace

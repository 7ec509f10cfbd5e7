// The application's extensions of the common dialogs: a cancel told from a failure, the
// multi-selection block, the combo choice copied, dialog-item values and texts, bitmap
// buttons built once, the owner pop-up, the directory test and the file dialog object's end.
#include "testsupport/shell/shell_fixture.h"

#include "shell/vrdcommdlg.h"
#include "shell/vrdfiledialog.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"
#include "platform/win32/w32class.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32paint.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32window.h"
#include "shell/base/vrdlanguage.h"
#include "shell/vrdlangchoice.h"

#include <filesystem>
#include <string>

namespace {

// One value serves every window of the test class, so a test can use only one such control at a
// time.
uint32_t gItemValue = 0;

// A control that does no more than keep a value. One message stores wParam, the other writes the
// stored value through the address passed in wParam, and both return 1 to show they were handled.
// Everything else takes the default path.
LRESULT ValueItemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == 0xA208) return gItemValue = uint32_t(wParam), 1;
    if (message == 0xA205) return *reinterpret_cast<uint32_t*>(wParam) = gItemValue, 1;
    return DefWindowProcA(window, message, wParam, lParam);
}

class CommDlgTest : public ShellFolders {
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TKMMInit();
        ASSERT_EQ(TKInitLanguage(nullptr), 0u);
        // Drive D is mapped to the test's own folder, so paths such as "D:\Books" lead to the
        // directory made on the next line.
        W32SetDrive('D', root);
        std::filesystem::create_directory(root + "/Books");
        WNDCLASSA value{};
        value.lpfnWndProc = ValueItemProc;
        value.lpszClassName = "VynValueItem";
        RegisterClassA(&value);
        // The parent has to be visible, because IsWindowVisible reports a child as hidden whenever
        // its parent is, whatever the child's own style says.
        dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
        ASSERT_NE(dialog, HWND(0));
    }
    void TearDown() override
    {
        // The window goes first and takes its children with it. A window class cannot be
        // unregistered while a window of that class still exists.
        DestroyWindow(dialog);
        UnregisterClassA("VynValueItem", 0);
        W32SetDrive('D', {});
        TKTermLanguage();
        TKResourceTerm();
        TKSetMainModule(0);
        TKReleaseCodePages();
        TKStringServicesTerm();
        ShellFolders::TearDown();
    }
    // For a child window the menu argument carries the control's id, by which the dialog functions
    // find it. The child starts hidden unless the style says otherwise, and it is destroyed
    // together with the dialog.
    HWND Child(const char* cls, int32_t id, DWORD style = 0, const char* text = "")
    {
        return CreateWindowExA(0, cls, text, WS_CHILD | style, 0, 0, 100, 100, dialog, HMENU(uintptr_t(id)),
                               0, nullptr);
    }
    HWND dialog = 0;
};

// Both outcomes make VRDSaveFileDlg return false, so a caller has to ask VRDCommDlgResult which of
// the two it was.
TEST_F(CommDlgTest, ACancelIsToldFromAFailure)
{
    char file[MAX_PATH] = "";
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    // An answer with only its kind set plays the user's cancel; the second answer adds an error
    // code and so plays a dialog that failed.
    W32DialogAnswer cancel;
    cancel.kind = W32DialogKind::Save;
    W32QueueDialogAnswer(cancel);
    EXPECT_FALSE(VRDSaveFileDlg(&request));
    EXPECT_EQ(VRDCommDlgResult(), kVRDDialogCancelled);
    W32DialogAnswer broken;
    broken.kind = W32DialogKind::Save;
    broken.error = CDERR_NOTEMPLATE;
    W32QueueDialogAnswer(broken);
    EXPECT_FALSE(VRDSaveFileDlg(&request));
    EXPECT_EQ(VRDCommDlgError(), CDERR_NOTEMPLATE);
    EXPECT_EQ(VRDCommDlgResult(), kVRDDialogFailed);
    // Takes the recorded dialog calls away so that they do not stay behind for a later test.
    W32TakeDialogCalls();
}

TEST_F(CommDlgTest, AMultiSelectionIsTheFolderAndTheChosenNames)
{
    Child("STATIC", 270, 0, "D:\\BOOKS");
    // LB_SETSEL works only on a list box with multiple selection, and LBS_HASSTRINGS makes the
    // list keep the names themselves.
    HWND list = Child("LISTBOX", 266, LBS_MULTIPLESEL | LBS_HASSTRINGS);
    for (const char* name : {"A.WK4", "B.WK4", "C.WK4", "D.WK4"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // B.WK4 is left unselected between chosen names, so the block has to follow the selection and
    // not simply a run of rows.
    for (int i : {0, 2, 3}) SendMessageA(list, LB_SETSEL, TRUE, i);
    char* block = VRDDlgMultiSelection(dialog);
    ASSERT_NE(block, nullptr);
    // The folder, three names and two zero bytes at the end.
    std::string expected("D:\\BOOKS\0A.WK4\0C.WK4\0D.WK4\0\0", 28);
    // The comparison goes by length because the block contains zero bytes. The folder takes 8 + 1
    // bytes, the three names 5 + 1 each, and the last zero one more: 9 + 18 + 1 = 28.
    EXPECT_EQ(std::string(block, expected.size()), expected);
    // The block belongs to the caller, who frees it with TKMemFree.
    TKMemFree(block);
}

TEST_F(CommDlgTest, TheFormatFollowsTheFileTypeChoice)
{
    HWND types = Child("COMBOBOX", 300, CBS_DROPDOWNLIST);
    HWND formats = Child("COMBOBOX", 262, CBS_DROPDOWNLIST);
    for (int i = 0; i < 4; ++i) {
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("type"));
        // The item data runs against the row order, so that copying the row number by mistake
        // would show. Row 1 carries 3 - 1 = 2, and row 2 is what the format list has to select.
        SendMessageA(types, CB_SETITEMDATA, i, 3 - i);
        SendMessageA(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("format"));
    }
    SendMessageA(types, CB_SETCURSEL, 1, 0);
    VRDDlgCopyComboChoice(dialog);
    EXPECT_EQ(SendMessageA(formats, CB_GETCURSEL, 0, 0), 2);
}

// Deleting the file dialog object frees it and ends its time as the current common dialog; a
// null object is ignored.
TEST_F(CommDlgTest, TheFileDialogObjectGoesWhole)
{
    VRDFileDialogInit();  // the shared tables stay to the end of the process
    // Counted after the shared tables exist; otherwise their blocks could look like a leak of the
    // dialog object.
    const size_t blocks = TKPoolBlocksInUse(kTKObjectsPool);
    auto* file = new VRDFileDialog(0, "D:\\Books", "a.wk4", 0, 0, nullptr);
    // Constructing the object is enough to make it the current common dialog; no separate call
    // registers it.
    EXPECT_EQ(VRDCurrentCommonDialog(), file);
    VRDFileDialogDelete(file);
    EXPECT_EQ(VRDCurrentCommonDialog(), nullptr);
    EXPECT_EQ(TKPoolBlocksInUse(kTKObjectsPool), blocks);
    VRDFileDialogDelete(nullptr);
}

TEST_F(CommDlgTest, ItemValuesAndTexts)
{
    Child("VynValueItem", 500);
    // The value goes out and comes back through ValueItemProc, so this checks that the setter and
    // the getter use the messages it answers.
    VRDDlgItemSet(dialog, 500, 77);
    EXPECT_EQ(VRDDlgItemGet(dialog, 500), 77u);
    HWND text = Child("STATIC", 501);
    EXPECT_TRUE(VRDDlgSetItemText(dialog, 501, "D:\\BOOKS\\SALES.WK4", 0));
    char back[64] = "";
    GetWindowTextA(text, back, sizeof back);
    EXPECT_STREQ(back, "D:\\BOOKS\\SALES.WK4");
    // A null text is refused and reported as false.
    EXPECT_FALSE(VRDDlgSetItemText(dialog, 501, nullptr, 0));
}

TEST_F(CommDlgTest, ABitmapButtonIsBuiltOnce)
{
    VRDcDlgExtender extender;
    HDC screen = GetDC(0);
    HDC target = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    HGDIOBJ old = SelectObject(target, canvas);
    DRAWITEMSTRUCT item{};
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = target;
    // With neither a glyph nor a finished button there is nothing to paint, and the result is 0.
    EXPECT_EQ(VRDDlgDrawBitmapButton(&extender, &item, dialog), 0u);  // nothing to draw with
    // The first drawing turns the glyph into the button and clears the glyph's handle. The button
    // is 5 larger each way: 10 by 8 becomes 15 by 13.
    extender.glyph = CreateCompatibleBitmap(screen, 10, 8);
    EXPECT_EQ(VRDDlgDrawBitmapButton(&extender, &item, dialog), 1u);
    HBITMAP built = extender.button;
    EXPECT_NE(built, HBITMAP(0));
    EXPECT_EQ(extender.glyph, HBITMAP(0));
    EXPECT_EQ(extender.buttonWidth, 15);
    EXPECT_EQ(extender.buttonHeight, 13);
    item.itemAction = ODA_SELECT;
    EXPECT_EQ(VRDDlgDrawBitmapButton(&extender, &item, dialog), 1u);
    item.itemAction = ODA_DRAWENTIRE;
    EXPECT_EQ(VRDDlgDrawBitmapButton(&extender, &item, dialog), 1u);
    // The same handle after a selection and a second full drawing shows that later calls reuse the
    // button; with the glyph gone, there would be nothing to build it from again.
    EXPECT_EQ(extender.button, built);
    // The old bitmap is selected back first, because GDI does not delete a bitmap properly while
    // it is selected into a device context.
    SelectObject(target, old);
    DeleteObject(canvas);
    DeleteObject(extender.button);
    DeleteDC(target);
    ReleaseDC(0, screen);
}

TEST_F(CommDlgTest, TheOwnerPopupAndTheCompanion)
{
    // The framework's pop-up class, as the window layer registers it.
    WNDCLASSA popupClass{};
    popupClass.lpfnWndProc = DefWindowProcA;
    popupClass.lpszClassName = "TeskPopup";
    RegisterClassA(&popupClass);
    VRDcDlgExtender extender;
    HWND popup = VRDDlgPopupCreate(&extender, 0);
    ASSERT_NE(popup, HWND(0));
    char title[64] = "";
    GetWindowTextA(popup, title, sizeof title);
    EXPECT_STREQ(title, "Common Dialog Pop up");
    EXPECT_TRUE(IsWindowVisible(popup));
    VRDDlgPopupDestroy(&extender);
    // The handle is cleared as well as the window destroyed, so the extender does not keep a
    // handle to a window that is gone.
    EXPECT_EQ(extender.popup, HWND(0));
    EXPECT_FALSE(IsWindow(popup));
    // Made without WS_VISIBLE, the companion starts hidden, so the first check passes only if
    // VRDDlgShowControl really shows it.
    extender.companion = Child("STATIC", 502);
    VRDDlgShowControl(&extender, 1);
    EXPECT_TRUE(IsWindowVisible(extender.companion));
    VRDDlgShowControl(&extender, 0);
    EXPECT_FALSE(IsWindowVisible(extender.companion));
    UnregisterClassA("TeskPopup", 0);
}

TEST_F(CommDlgTest, DirectoriesExist)
{
    // The folder was created as "Books". It is found with or without the closing backslash and in
    // other capitals, although the file system underneath may tell capitals apart.
    EXPECT_TRUE(VRDDirectoryExists("D:\\Books\\"));
    EXPECT_TRUE(VRDDirectoryExists("D:\\BOOKS"));
    EXPECT_FALSE(VRDDirectoryExists("D:\\Nowhere\\"));
}

}  // namespace

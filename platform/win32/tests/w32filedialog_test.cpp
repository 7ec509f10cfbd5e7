// The open and save dialogs that a user answers on screen, driven by keys and clicks.
#include "platform/win32/tests/w32test_user.h"
#include "platform/win32/w32commdlg.h"
#include "testsupport/w32files/w32file_testdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the open and save dialogs as windows and checks the path they return, what they show and
// what they tell a hook. The dialog calls return only when the dialog ends, so a test first queues
// its actions, which then run in turn while a window is up. The actions send keys or clicks and
// copy what they see into locals that the test checks afterwards. The fixture supplies the folder
// tree and a filled OPENFILENAMEA, and the hook logs its messages in a global list that is emptied
// before each test.
constexpr INT kName = 258;
constexpr INT kTypes = 262;
constexpr INT kFolders = 264;
constexpr INT kFiles = 266;
// This control is read as text and names the current folder, while kFolders is the list of the
// folders inside it.
constexpr INT kFolder = 270;

// The hook is a plain function pointer and cannot capture anything, so its log has to be global.
std::vector<std::string> seen;

// Returning 0 leaves a message to the dialog's own handling. A nonzero answer to the FILEOKSTRING
// message refuses the chosen name and keeps the dialog open.
UINT_PTR Hook(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) seen.push_back("init");
    if (message == WM_DESTROY) seen.push_back("destroy");
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) seen.push_back("press ok");
    if (message == WM_CTLCOLOREDIT) return 77;  // a brush of its own
    // The number of a registered message is known only at run time, so it is looked up here. Its
    // lParam leads to the OPENFILENAMEA, whose lpstrFile already holds the full path with the
    // extension added.
    if (message == RegisterWindowMessageA(FILEOKSTRINGA)) {
        std::string name = reinterpret_cast<OPENFILENAMEA*>(lParam)->lpstrFile;
        seen.push_back("ok " + name);
        return name.find("Refused") != std::string::npos;  // the hook's veto
    }
    return 0;
}

std::string Text(HWND dialog, INT id)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Entries come back in the order the list shows them, so comparing the result checks the sorting
// as well.
std::vector<std::string> Entries(HWND dialog, INT id)
{
    std::vector<std::string> entries;
    LRESULT n = SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[512] = {};
        SendDlgItemMessageA(dialog, id, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// A double click on a list's entry.
void DoubleClick(HWND dialog, INT id, const std::string& entry)
{
    // Starting at -1 searches from the top, and the exact form compares whole entries, not just
    // their beginnings.
    LRESULT at = SendDlgItemMessageA(dialog, id, LB_FINDSTRINGEXACT, WPARAM(-1),
                                     reinterpret_cast<LPARAM>(entry.c_str()));
    // A failed ASSERT leaves only this helper, so no click is sent for an entry that is not there.
    ASSERT_GE(at, 0) << entry;
    RECT item{};
    SendDlgItemMessageA(dialog, id, LB_GETITEMRECT, WPARAM(at), reinterpret_cast<LPARAM>(&item));
    // The rectangle is in the list's own client coordinates, so the click goes to the list window.
    // It lands 5 pixels in from the left at half the row's height, and the 2 makes it a double
    // click.
    W32UserClick(GetDlgItem(dialog, id), POINT{item.left + 5, (item.top + item.bottom) / 2}, 2);
}

class ShownFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen.clear();
        drive.Folder("docs");
        drive.Folder("docs/sub");
        drive.File("docs/Book.wk3", "x");
        drive.File("docs/Other.wk3", "x");
        drive.File("docs/notes.txt", "x");
        drive.File("docs/sub/Inner.wk3", "x");
        ofn.lStructSize = sizeof ofn;
        // Names and patterns alternate, each ended by a zero. The literal's own terminator adds
        // the empty string that closes the list.
        ofn.lpstrFilter = "Worksheets\0*.WK3\0All files\0*.*\0";
        // Filters are counted from 1, so this selects the worksheets.
        ofn.nFilterIndex = 1;
        // The buffer works both ways: its starting "*.WK3" fills the name field, and the chosen
        // path replaces it on success.
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = "D:\\docs";
        ofn.lpstrDefExt = "wk3";
        ofn.Flags =
            OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
        ofn.lpfnHook = Hook;
    }
    void TearDown() override
    {
        // A prompt that no test expected becomes a failure here instead of passing unnoticed.
        for (const std::string& line : W32TakeUnexpectedPrompts()) ADD_FAILURE() << line;
        // The returned records are dropped; these calls keep them from reaching the next test.
        W32TakeDialogCalls();
        W32TakeMessageBoxCalls();
    }
    W32TestDrive drive;
    W32TestUser user;
    OPENFILENAMEA ofn{};
    char file[778] = "*.WK3";
};

}  // namespace

TEST_F(ShownFileDialogTest, ListsTheFolderAndTakesATypedName)
{
    std::string title, folder, name;
    std::vector<std::string> folders, files;
    LRESULT colour = 0;
    W32QueueModalAction([&](HWND dialog) {
        colour = SendMessageA(dialog, WM_CTLCOLOREDIT, 0, 0);
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        title = text;
        folder = Text(dialog, kFolder);
        name = Text(dialog, kName);
        folders = Entries(dialog, kFolders);
        files = Entries(dialog, kFiles);
        W32UserEnter("Book");  // the name field has the focus; the extension is added
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(colour, 77);  // the hook's answer is the dialog's
    EXPECT_EQ(folder, "D:\\docs");
    EXPECT_EQ(name, "*.WK3");
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(files, (std::vector<std::string>{"Book.wk3", "Other.wk3"}));  // the type's files only
    EXPECT_STREQ(file, "D:\\docs\\Book.wk3");
    // "D:\docs\" has 8 characters, so the file name starts at index 8.
    EXPECT_EQ(ofn.nFileOffset, 8);
    // The hook sees the OK command before the dialog has settled the full name, and the destroy
    // message comes last.
    EXPECT_EQ(seen, (std::vector<std::string>{"init", "press ok", "ok D:\\docs\\Book.wk3", "destroy"}));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(ShownFileDialogTest, AFolderEnteredByDoubleClickAndAFileChosenByDoubleClick)
{
    std::string inside;
    // Entering a folder does not end the dialog, so the next queued action runs on the refilled
    // lists.
    W32QueueModalAction([](HWND dialog) { DoubleClick(dialog, kFolders, "sub"); });
    W32QueueModalAction([&](HWND dialog) {
        inside = Text(dialog, kFolder);
        DoubleClick(dialog, kFiles, "Inner.wk3");
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(inside, "D:\\docs\\sub");
    EXPECT_STREQ(file, "D:\\docs\\sub\\Inner.wk3");
}

TEST_F(ShownFileDialogTest, UpByDotsAndATypedPathIsFollowed)
{
    std::string up, followed;
    std::vector<std::string> rootFolders;
    W32QueueModalAction([](HWND) { W32UserEnter(".."); });
    W32QueueModalAction([&](HWND dialog) {
        up = Text(dialog, kFolder);
        rootFolders = Entries(dialog, kFolders);
        // A typed path that names a folder is entered, not returned, so a third action is needed
        // to choose a file.
        W32UserEnter("D:\\docs\\sub");
    });
    W32QueueModalAction([&](HWND dialog) {
        followed = Text(dialog, kFolder);
        W32UserEnter("Inner");
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(up, "D:\\");
    EXPECT_EQ(rootFolders, (std::vector<std::string>{"docs"}));  // no way up from a drive's root
    EXPECT_EQ(followed, "D:\\docs\\sub");
    EXPECT_STREQ(file, "D:\\docs\\sub\\Inner.wk3");
}

TEST_F(ShownFileDialogTest, CancelByEscapeAndByTheButton)
{
    W32QueueModalAction([](HWND) { W32UserKey(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // Cancelling leaves the caller's buffer as it was. The extended error of 0 tells a cancel from
    // a dialog that failed.
    EXPECT_STREQ(file, "*.WK3");
    W32QueueModalAction(
        [](HWND dialog) { W32UserClick(GetDlgItem(dialog, IDCANCEL), W32ControlMiddle(dialog, IDCANCEL)); });
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(seen.back(), "destroy");
}

TEST_F(ShownFileDialogTest, TheChosenTypeListsItsFilesAndComesBack)
{
    std::vector<std::string> files;
    W32QueueModalAction([](HWND dialog) {
        // Keys go to the control with the focus, so the type box must have it before the arrow key
        // can move from the first filter to the second.
        SetFocus(GetDlgItem(dialog, kTypes));
        W32UserKey(VK_DOWN);  // All files
    });
    W32QueueModalAction([&](HWND dialog) {
        files = Entries(dialog, kFiles);
        DoubleClick(dialog, kFiles, "notes.txt");
    });
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // The list is sorted without regard to case; by character code "notes.txt" would come after
    // "Other.wk3".
    EXPECT_EQ(files, (std::vector<std::string>{"Book.wk3", "notes.txt", "Other.wk3"}));
    EXPECT_STREQ(file, "D:\\docs\\notes.txt");
    // The user's choice of type is written back for the caller, still counted from 1.
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(ShownFileDialogTest, AMissingFileIsRefusedAndSaidSo)
{
    // The message box is modal too and takes the next queued action. The five actions are
    // therefore name, box, name, box, and Escape for the dialog that is still open.
    W32QueueModalAction([](HWND) { W32UserEnter("missing.wk3"); });
    std::string box;
    W32QueueModalAction([&](HWND shown) {  // the box that says why
        char text[64] = {};
        GetWindowTextA(shown, text, sizeof text);
        box = text;
        W32UserKey(VK_RETURN);
    });
    W32QueueModalAction([](HWND) { W32UserEnter("Refused"); });  // no such file either
    W32QueueModalAction([](HWND) { W32UserKey(VK_RETURN); });
    W32QueueModalAction([](HWND) { W32UserKey(VK_ESCAPE); });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(box, "Open");
    auto boxes = W32TakeMessageBoxCalls();
    // Each of the two missing names brought up its own box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].text.find("D:\\docs\\missing.wk3\nFile not found."), std::string::npos);
    EXPECT_EQ(boxes[0].answer, IDOK);
}

TEST_F(ShownFileDialogTest, SaveTakesANewNameUnlessTheHookRefusesIt)
{
    // With this flag left on, a name that does not exist yet would be refused before it could be
    // saved.
    ofn.Flags &= ~OFN_FILEMUSTEXIST;
    W32QueueModalAction([](HWND) { W32UserEnter("Refused"); });  // the hook keeps the dialog open
    W32QueueModalAction([](HWND dialog) {
        // The refused name may still stand in the field, so it is emptied to keep "New" from
        // joining it.
        SetDlgItemTextA(dialog, kName, "");
        W32UserEnter("New");
    });
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_STREQ(file, "D:\\docs\\New.wk3");
    // A single "init" and "destroy" around two attempts show that the veto kept the same dialog
    // open.
    EXPECT_EQ(seen, (std::vector<std::string>{"init", "press ok", "ok D:\\docs\\Refused.wk3", "press ok",
                                              "ok D:\\docs\\New.wk3", "destroy"}));
}

TEST_F(ShownFileDialogTest, AQueuedAnswerStillAnswersInTests)
{
    W32DialogAnswer answer;
    answer.kind = W32DialogKind::Open;
    // The answer is a bare name, and the result shows it completed with the initial folder. No
    // modal action is queued, since no user has to answer.
    answer.files = {"Other.wk3"};
    W32QueueDialogAnswer(answer);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "D:\\docs\\Other.wk3");
}

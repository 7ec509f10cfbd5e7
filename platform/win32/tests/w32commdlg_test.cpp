// The open, save and print dialogs with queued answers.
#include "platform/win32/w32commdlg.h"

#include "platform/win32/w32file.h"
#include "platform/win32/w32global.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "testsupport/scratchfolder.h"
#include "testsupport/w32files/w32file_testdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the hook saw, and what it answers to "commdlg_FileNameOK" and the share check.
struct HookLog {
    // One entry for each call the hook knows, in order of arrival, so a test can check the
    // sequence as well as the events.
    std::vector<std::string> seen;
    LPARAM initParam = 0;
    // How many name checks are still to be refused; each check takes one off, and from zero down
    // names are accepted.
    int refuseNames = 0;
    UINT_PTR shareAnswer = OFN_SHAREFALLTHROUGH;
};
// The hook is a plain function without an argument for the test's own data, so its log is shared
// by the whole file and SetUp must clear it.
HookLog hookLog;

// Serves the file and the print dialogs alike. The help, share and name messages are registered by
// string and get their numbers at run time, so they are compared with if and cannot be case
// labels.
UINT_PTR Hook(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        hookLog.seen.push_back("init");
        hookLog.initParam = lParam;
        return 1;
    }
    if (message == WM_DESTROY) hookLog.seen.push_back("destroy");
    if (message == RegisterWindowMessageA(HELPMSGSTRINGA)) hookLog.seen.push_back("help");
    if (message == RegisterWindowMessageA(SHAREVISTRINGA)) {
        hookLog.seen.push_back(std::string("share ") + reinterpret_cast<const char*>(lParam));
        return hookLog.shareAnswer;
    }
    if (message == RegisterWindowMessageA(FILEOKSTRINGA)) {
        hookLog.seen.push_back("ok " + std::string(reinterpret_cast<OPENFILENAMEA*>(lParam)->lpstrFile));
        // Nonzero keeps the dialog open. With refuseNames = 1 the first check answers 1 and the
        // second 0.
        return hookLog.refuseNames-- > 0 ? 1 : 0;
    }
    return 0;
}

class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hookLog = {};
        // No CUPS server answers: the print dialog lists the PDF file printer alone.
        env_.SetEnv("CUPS_SERVER", env_.Path() + "/no-cups.sock");
        drive.Folder("docs");
        drive.File("docs/Book.wk3", "x");
        ofn.lStructSize = sizeof ofn;
        // Pairs of label and pattern, each ended by a null; an empty string ends the list. The
        // literal's own terminator after the last \0 supplies that empty string.
        ofn.lpstrFilter = "Worksheets\0*.WK3\0All files\0*.*\0";
        ofn.nFilterIndex = 1;
        // The buffer goes both ways: "*.WK3" is the name the dialog starts with, and the chosen
        // path replaces it.
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = "D:\\docs";
        ofn.Flags = 0x878 | OFN_FILEMUSTEXIST;  // as the application's open dialog asks
        ofn.lpfnHook = Hook;
        ofn.lpTemplateName = MAKEINTRESOURCEA(1536);
    }
    void TearDown() override
    {
        // An entry here is a dialog that found no answer or an answer no dialog used. A test that
        // causes one on purpose has to take it before it ends.
        EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
        // Drops the recorded calls, so that the next test counts its own dialogs alone.
        W32TakeDialogCalls();
    }
    // An empty list of files stands for the user cancelling.
    static W32DialogAnswer Choose(W32DialogKind kind, std::vector<std::string> files)
    {
        W32DialogAnswer a;
        a.kind = kind;
        a.files = std::move(files);
        return a;
    }
    W32TestDrive drive;
    ScratchFolder env_{"vyn-cdlg"};
    OPENFILENAMEA ofn{};
    char file[778] = "*.WK3";
    char title[778] = {};
};

}  // namespace

TEST_F(CommonDialogTest, OpenTakesTheQueuedNameAndTellsTheHook)
{
    W32DialogAnswer a = Choose(W32DialogKind::Open, {"Book.wk3"});
    // The help press comes before the name is taken, which puts "help" between "init" and "ok" in
    // the log.
    a.pressHelp = true;
    W32QueueDialogAnswer(a);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "D:\\docs\\Book.wk3");
    EXPECT_STREQ(title, "Book.wk3");
    // "D:\\docs\\" has 8 characters, so the name starts at 8; "Book." adds 5, so the extension
    // starts at 13.
    EXPECT_EQ(ofn.nFileOffset, 8);
    EXPECT_EQ(ofn.nFileExtension, 13);
    EXPECT_EQ(hookLog.initParam, reinterpret_cast<LPARAM>(&ofn));
    EXPECT_EQ(hookLog.seen, (std::vector<std::string>{"init", "help", "ok D:\\docs\\Book.wk3", "destroy"}));
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_STREQ(current, "D:\\");  // OFN_NOCHANGEDIR
    auto calls = W32TakeDialogCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].filter, (std::vector<std::string>{"Worksheets", "*.WK3", "All files", "*.*"}));
    EXPECT_EQ(calls[0].initialFile, "*.WK3");
    EXPECT_EQ(calls[0].templateId, 1536u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogTest, ARefusedNameKeepsTheDialogOpenForTheNextAnswer)
{
    // The first answer fails the must-exist check before the hook is asked, the second uses up the
    // one refusal, and the third is taken. That is why the log holds two name checks for three
    // answers.
    hookLog.refuseNames = 1;
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {"D:\\docs\\missing.wk3"}));  // must exist
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {"D:\\DOCS\\book.wk3"}));  // the hook refuses
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {"D:\\docs\\Book.wk3"}));
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "D:\\docs\\Book.wk3");
    EXPECT_EQ(hookLog.seen.size(), 4u);  // init, two name checks, destroy
}

TEST_F(CommonDialogTest, CancelFailuresAndSmallBuffers)
{
    // A cancel and a failure both return FALSE; only the extended error tells them apart, and it
    // is 0 for a cancel.
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {}));
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    W32DialogAnswer failing = Choose(W32DialogKind::Open, {});
    failing.error = CDERR_DIALOGFAILURE;
    W32QueueDialogAnswer(failing);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_DIALOGFAILURE);

    ofn.nMaxFile = 10;
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {"Book.wk3"}));
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    // When the buffer is too small, its first two bytes carry the size needed in place of a path:
    // 8 for the folder, 8 for the name and 1 for the terminator make 17.
    WORD needed = 0;
    std::memcpy(&needed, file, 2);
    EXPECT_EQ(needed, 17);  // "D:\\docs\\Book.wk3" and its terminator

    // Each bad call starts from a copy of ofn with one more field spoiled. No answer is queued,
    // because these calls fail before a dialog opens.
    OPENFILENAMEA bad = ofn;
    bad.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    bad = ofn;
    bad.lpfnHook = nullptr;
    EXPECT_FALSE(GetSaveFileNameA(&bad));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
}

TEST_F(CommonDialogTest, ADialogWithoutAFittingAnswerIsReported)
{
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // An answer of the wrong kind stays in the queue, so it is reported as the third entry, after
    // the two dialogs that went without one.
    W32QueueDialogAnswer(Choose(W32DialogKind::Save, {"x.wk3"}));  // not for an open dialog
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    auto unexpected = W32TakeUnexpectedPrompts();  // two dialogs and the answer left over
    ASSERT_EQ(unexpected.size(), 3u);
    EXPECT_NE(unexpected[0].find("open dialog"), std::string::npos);
    EXPECT_NE(unexpected[2].find("save dialog answer never asked for"), std::string::npos);
}

TEST_F(CommonDialogTest, SaveAddsTheDefaultExtensionAndAskedAboutAFileInUse)
{
    // Leaves out OFN_FILEMUSTEXIST, since the name to save under is a new one.
    ofn.Flags = 0x878;
    ofn.lpstrDefExt = "WK3";
    W32QueueDialogAnswer(Choose(W32DialogKind::Save, {"D:\\docs\\New"}));
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_STREQ(file, "D:\\docs\\New.WK3");  // need not exist for a save

    // Share mode 0 keeps out other opens while the handle lives, which is what sets off the share
    // check below.
    HANDLE busy = CreateFileA("D:\\docs\\Book.wk3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    hookLog = {};
    hookLog.shareAnswer = OFN_SHARENOWARN;  // refused quietly
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {"Book.wk3"}));
    // The refused name leaves the dialog open, so a second answer is needed to end it; this one
    // cancels.
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {}));
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(hookLog.seen[1], "share D:\\docs\\Book.wk3");
    hookLog.shareAnswer = OFN_SHAREFALLTHROUGH;  // taken all the same
    W32QueueDialogAnswer(Choose(W32DialogKind::Open, {"Book.wk3"}));
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    CloseHandle(busy);
}

TEST_F(CommonDialogTest, PrintHandsBackPrinterCopiesAndPages)
{
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = 0x804 | 0x5000 | PD_PAGENUMS;
    pd.nFromPage = 1;
    pd.nToPage = 1;
    pd.nMaxPage = 0xFFFF;
    pd.nCopies = 1;
    pd.lpfnPrintHook = Hook;
    pd.lpPrintTemplateName = MAKEINTRESOURCEA(89);
    W32DialogAnswer a;
    a.kind = W32DialogKind::Print;
    a.accept = true;
    a.copies = 3;
    a.fromPage = 2;
    a.toPage = 5;
    // The choices made in the dialog. PD_PRINTTOFILE was not in pd.Flags before the call, so
    // finding it there afterwards shows that the choice was handed back.
    a.choiceFlags = PD_PAGENUMS | PD_PRINTTOFILE;
    W32QueueDialogAnswer(a);
    ASSERT_TRUE(PrintDlgA(&pd));
    EXPECT_EQ(hookLog.initParam, reinterpret_cast<LPARAM>(&pd));
    EXPECT_EQ(pd.nCopies, 3);
    EXPECT_EQ(pd.nFromPage, 2);
    EXPECT_EQ(pd.nToPage, 5);
    EXPECT_TRUE(pd.Flags & PD_PRINTTOFILE);
    // hDevMode is a global memory handle that the call filled in: lock it for a pointer, unlock it
    // after reading, and free it once at the end.
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->dmCopies, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(dm->dmDeviceName), W32_PDF_PRINTER);
    GlobalUnlock(pd.hDevMode);
    auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames));
    ASSERT_NE(names, nullptr);
    // wDeviceOffset counts characters from the start of the structure, hence the cast to a char
    // pointer before adding.
    EXPECT_STREQ(reinterpret_cast<const char*>(names) + names->wDeviceOffset, W32_PDF_PRINTER);
    GlobalUnlock(pd.hDevNames);

    a.accept = false;
    W32QueueDialogAnswer(a);
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The handles came from the first, accepted call and stay with the caller after the cancelled
    // one, so they are freed here.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

// Quitting after typing: the typed cell leaves the document changed, so Alt+F4 asks whether
// to save it; "No" quits without saving, "Cancel" keeps the application and its work.
#include "road_fixture.h"

#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32path.h"
#include "shell/vrdopendoc.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class RoadQuit : public RoadTest {
protected:
    // Alt+F4 with the save question's answer queued: whether the question was asked.
    bool QuitAnswering(int answer)
    {
        W32TakeMessageBoxCalls();
        W32QueueMessageBoxAnswer(answer, "Save the changes to");
        Stroke(VK_F4, true);
        const std::vector<W32MessageBoxCall> calls = W32TakeMessageBoxCalls();
        return calls.size() == 1 && calls[0].answer == answer;
    }
    bool Quitting() { return (app->runState & kVRDRunQuitting) != 0; }
};

TEST_F(RoadQuit, UntouchedDocumentQuitsWithoutAQuestion)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Stroke(VK_DOWN);
    W32TakeMessageBoxCalls();
    Stroke(VK_F4, true);
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty());
    EXPECT_TRUE(Quitting());
    EXPECT_TRUE(Documents().empty());
}

TEST_F(RoadQuit, TypedCellAsksAndNoQuits)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("42");
    EXPECT_TRUE(QuitAnswering(IDNO));
    EXPECT_TRUE(Quitting());
    EXPECT_TRUE(Documents().empty());
}

TEST_F(RoadQuit, TypedCellAsksAndCancelStays)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("42");
    EXPECT_TRUE(QuitAnswering(IDCANCEL));
    EXPECT_FALSE(Quitting());
    ASSERT_EQ(Documents().size(), 1u);
    // Asked again, and dropped this time, so that the application can end.
    EXPECT_TRUE(QuitAnswering(IDNO));
    EXPECT_TRUE(Documents().empty());
}

// Saved by Ctrl+S under the name it asks for: the save leaves nothing to ask about, and a
// cell typed after it asks again.
TEST_F(RoadQuit, SavedWorkQuitsWithoutAQuestion)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("42");
    EXPECT_TRUE(SaveAs("kept.vyn"));
    Click(MainWindow(), 300, 300);
    Enter("43");
    EXPECT_TRUE(QuitAnswering(IDCANCEL));
    ASSERT_EQ(Documents().size(), 1u);
    Stroke('S', false, true);
    W32TakeMessageBoxCalls();
    Stroke(VK_F4, true);
    EXPECT_TRUE(W32TakeMessageBoxCalls().empty());
    EXPECT_TRUE(Quitting());
    W32SetDrive('D', {});
}

// A start that only prints a file prints it on the PDF file printer without asking anything, and
// ends; a file that does not open is reported and ends too, so that no instance without a document stays behind for
// the next start to hand its work to.
TEST_F(RoadQuit, PrintingAFileAtStartPrintsItAndEnds)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("42");
    ASSERT_TRUE(SaveAs("printed.vyn"));
    Stop();
    const std::string printed = root + "/printed";
    std::filesystem::create_directories(printed);
    setenv("VYN_PRINT_DIR", printed.c_str(), 1);
    setenv("TMPDIR", root.c_str(), 1);
    setenv("CUPS_SERVER", (root + "/no-cups.sock").c_str(), 1);
    const struct {
        const char* name;
        size_t reports, pdfs;  // the files printed so far
    } cases[] = {{"printed.vyn", 0, 1}, {"missing.vyn", 1, 1}};
    for (const auto& c : cases) {
        if (c.reports) W32QueueMessageBoxAnswer(IDOK, "");
        ASSERT_TRUE(Start("/P " + root + "/" + c.name)) << c.name;
        for (const W32DialogCall& call : W32TakeDialogCalls())
            EXPECT_NE(call.kind, W32DialogKind::Print) << c.name << ": the print asks no dialog";
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), c.reports) << c.name;
        EXPECT_TRUE(Quitting()) << c.name << ": the start that came to print stays";
        EXPECT_TRUE(Documents().empty()) << c.name;
        Stop();
        std::vector<std::string> pdfs;
        for (const auto& entry : std::filesystem::directory_iterator(printed))
            if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
        ASSERT_EQ(pdfs.size(), c.pdfs) << c.name;
        std::string text;
        if (FILE* p = popen(("pdftotext '" + pdfs[0] + "' - 2>&1").c_str(), "r")) {
            char chunk[4096];
            while (size_t n = fread(chunk, 1, sizeof chunk, p)) text.append(chunk, n);
            pclose(p);
        }
        EXPECT_NE(text.find("42"), std::string::npos) << text;
    }
    unsetenv("VYN_PRINT_DIR");
    unsetenv("TMPDIR");
    unsetenv("CUPS_SERVER");
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

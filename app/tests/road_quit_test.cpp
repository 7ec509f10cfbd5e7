// Quitting after typing: the typed cell leaves the document changed, so Alt+F4 asks whether
// to save it; "No" quits without saving, "Cancel" keeps the application and its work.
#include "road_fixture.h"

#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32path.h"
#include "shell/vrdopendoc.h"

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

// A start that only prints a file: until printing is there it says so and ends, so that no
// instance without a document stays behind for the next start to hand its work to.
TEST_F(RoadQuit, PrintingAFileAtStartReportsItAndEnds)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    Enter("42");
    ASSERT_TRUE(SaveAs("printed.vyn"));
    Stop();
    const struct {
        const char* name;
        const char* reported;
    } cases[] = {{"printed.vyn", "This operation is not supported."}, {"missing.vyn", nullptr}};
    for (const auto& c : cases) {
        W32QueueMessageBoxAnswer(IDOK, c.reported ? c.reported : "");
        ASSERT_TRUE(Start("/P " + root + "/" + c.name)) << c.name;
        const std::vector<W32MessageBoxCall> calls = W32TakeMessageBoxCalls();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        if (c.reported) {
            EXPECT_NE(calls[0].text.find(c.reported), std::string::npos) << calls[0].text;
        }
        EXPECT_TRUE(Quitting()) << c.name << ": the start that came to print stays";
        EXPECT_TRUE(Documents().empty()) << c.name;
        Stop();
    }
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

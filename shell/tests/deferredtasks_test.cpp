// The deferred reports of file operations: the warning shown at the scheduler's next turn, and
// the log editor's question, its two editor commands and their failure.
#include "testsupport/shell/app_fixture.h"

#include "shell/base/vrderror.h"
#include "shell/vrddeferredtasks.h"

#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32process.h"

#include <string>
#include <vector>

namespace {

// The report hook is a plain function without a context argument, so the codes are gathered in a
// global. It outlives a test, which is why SetUp clears it.
std::vector<uint32_t> gReported;
void Record(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

class DeferredTasksTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Start();
        // Taking the starts also empties their list, so none from before can be counted in this
        // test.
        W32TakeProgramStarts();
        gReported.clear();
        previous = TKSetErrorReportHook(Record);
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous);
        AppTest::TearDown();
    }
    TKErrorReportHook previous = nullptr;
};

TEST_F(DeferredTasksTest, TheWarningIsShownAtTheNextTurnOnce)
{
    VRDShowFileOpenWarningLater(kVRDWarnTextCut);
    EXPECT_TRUE(gReported.empty());
    // The first turn shows the warning; the second would add another entry if the task ran again.
    RunTasks();
    RunTasks();
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDWarnTextCut});
}

// The user's answer to the question, given by the test.
class Answered : public VRDcLogEditorTask {
public:
    Answered(const char* first, const char* second, uint8_t answer)
        : VRDcLogEditorTask("Read with messages.", "/tmp/my \"log\".txt", first, second, 0), answer(answer)
    {
    }
    // Answers in place of the message box, so these tests reach the editor commands without a
    // prompt.
    uint8_t Ask() override { return answer; }
    uint8_t answer;
};

TEST_F(DeferredTasksTest, DetailsStartsTheFirstEditorThatWorksWithTheFileAsOneArgument)
{
    // The task is not kept or deleted here; the scheduler runs it. The first command fails, so the
    // second is tried: it is split at its blank into "/bin/echo" and "-n", while the file name
    // stays one argument despite its blank and quotes.
    new (kTKAllocTracked, kTKGeneralPool) Answered("/no/such/editor", "/bin/echo -n", kVRDResultDetails);
    RunTasks();
    const std::vector<W32ProgramStart> starts = W32TakeProgramStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"/bin/echo", "-n", "/tmp/my \"log\".txt"}));
    EXPECT_TRUE(gReported.empty());
}

TEST_F(DeferredTasksTest, BothEditorsFailingIsReported)
{
    // An empty second command counts as an editor that failed.
    new (kTKAllocTracked, kTKGeneralPool) Answered("/no/such/editor", "", kVRDResultDetails);
    RunTasks();
    EXPECT_TRUE(W32TakeProgramStarts().empty());
    EXPECT_EQ(gReported, std::vector<uint32_t>{kVRDErrNoEditor});
}

TEST_F(DeferredTasksTest, AQuestionAnsweredOtherwiseOnlyEndsTheTask)
{
    // Here the real question is asked and gets OK. Both editors could be started, so an empty list
    // shows that the answer prevented it.
    W32QueueMessageBoxAnswer(IDOK, "Choose Details to open the log");
    VRDLaunchLogEditorLater("Read with messages.", "/tmp/log.txt", "/bin/echo", "/bin/echo");
    RunTasks();
    RunTasks();
    EXPECT_TRUE(W32TakeProgramStarts().empty());
    EXPECT_TRUE(gReported.empty());
    EXPECT_EQ(W32TakeUnexpectedPrompts(), std::vector<std::string>{});
}

}  // namespace

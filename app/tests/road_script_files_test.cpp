// Script files a person runs: a file given to the start with /R that starts a second file runs
// only its own statements, and so does the second; a file that starts the second itself, through
// the application's QEAutoStart, ends, and the second runs after it.
#include "road_fixture.h"

#include "framework/ids/ids.h"
#include "platform/win32/w32path.h"
#include "script/engine/scriptengine.h"
#include "shell/vrdtasks.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

class RoadScriptFiles : public RoadTest {
protected:
    BKcMViewDSet* FilledBook()
    {
        for (VRDcCNVardle* doc : Documents())
            if (BKcMViewDSet* book = BKDocumentWorkbook(doc)) return book;
        return nullptr;
    }
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = root + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const W32MessageBoxCall& box : W32TakeMessageBoxCalls()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(RoadScriptFiles, ASecondFileOfTheSameSessionRunsOnlyItsOwnStatements)
{
    // The product's own engine, which a test of the recording engine may have replaced.
    SERegisterEngine();
    const std::string first = Write("first.txt", "MsgBox \"first\"\r\n[A1].Contents = 1\r\n");
    const std::string second = Write("second.txt", "MsgBox \"second\"\r\n[B1].Contents = 2\r\n");
    W32TakeMessageBoxCalls();
    for (const char* text : {"first", "second"}) W32QueueMessageBoxAnswer(IDOK, text);
    ASSERT_TRUE(Start("/R " + first));
    // The second file comes as the application's QEAutoStart brings one: its "Run A script" task.
    VRDRunScriptFile(app, second.c_str(), 1);
    Turn();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"first", "second"}));
    BKcMViewDSet* book = FilledBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 1);
    EXPECT_EQ(CellNumber(book, 1, 0), 2);
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadScriptFiles, AFileThatStartsASecondFileItselfEndsAndTheSecondRunsAfterIt)
{
    SERegisterEngine();
    const std::string second =
        Write("second.txt", "MsgBox \"second\"\r\n[B1].Contents = [A1].Contents + 1\r\n");
    const std::string first = Write("first.txt", "CurrentApplication.QEAutoStart \"" + second +
                                                     "\"\r\nMsgBox \"first\"\r\n[A1].Contents = 1\r\n");
    W32TakeMessageBoxCalls();
    for (const char* text : {"first", "second"}) W32QueueMessageBoxAnswer(IDOK, text);
    ASSERT_TRUE(Start("/R " + first));
    Turn();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"first", "second"}));
    BKcMViewDSet* book = FilledBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 0, 0), 1);
    EXPECT_EQ(CellNumber(book, 1, 0), 2) << "the second file did not run after the first";
    for (TKcTask* task = app->scheduler->head; task; task = task->next)
        for (const char* run : {"Run A script", "IDE Proc Task"})
            EXPECT_STRNE(task->name, run) << "a file's run never ended";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

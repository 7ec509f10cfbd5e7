// Script files a person runs: a file given to the start with /R that starts a second file runs
// only its own statements, and so does the second; Tools > Macro > Run File runs the file chosen
// in the open dialog, and a cancel runs nothing.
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

TEST_F(RoadScriptFiles, ToolsMacroRunFileRunsTheChosenFileAndACancelNothing)
{
    SERegisterEngine();
    const std::string picked = W32LinuxToDos(Write("picked.vys", "[C3].Contents = 3\r\n"));
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    // Tools > Macro comes with the scripting tool, which the workbook's scripts bring.
    ASSERT_NE(Documents()[0]->QueryIface(kTKIfaceDocScripts), nullptr);
    for (const bool chosen : {false, true}) {
        W32TakeDialogCalls();
        W32DialogAnswer answer;
        if (chosen) answer.files = {picked};
        W32QueueDialogAnswer(answer);
        PickFromSubmenu('T', 'M', 'F');
        Turn();
        const std::vector<W32DialogCall> dialogs = W32TakeDialogCalls();
        ASSERT_EQ(dialogs.size(), 1u) << "Tools > Macro > Run File asks for the file";
        EXPECT_EQ(CellNumber(book, 2, 2), chosen ? 3 : -1) << (chosen ? "chosen" : "cancelled");
        for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    }
}

}  // namespace

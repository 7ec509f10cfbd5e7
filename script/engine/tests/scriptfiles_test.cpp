// Script files loaded by the runtime as scripts of their own, apart from every module: a file
// runs its main code or the entry named, a file loaded again runs what it holds now, and a file
// that cannot be read or compiled is refused with what stopped it.
#include "script/engine/tests/engine_fixture.h"

#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "script/engine/lang/seerrors.h"

#include <fstream>

namespace {

class ScriptFiles : public EngineTest {
protected:
    std::string Write(const char* name, const char* text)
    {
        const std::string path = root + "/" + name;
        if (text) std::ofstream(path, std::ios::binary) << text;
        return W32LinuxToDos(path);
    }
    // The boxes the run of the entry showed, after the run answered 0.
    std::vector<std::string> Run(const std::string& path, const char* entry, uint16_t answer = 0)
    {
        EXPECT_EQ(runtime->RunScriptFile(path.c_str(), entry, 0, 0, kSERunScriptFile), answer) << entry;
        std::vector<std::string> texts;
        for (const W32MessageBoxCall& box : W32TakeMessageBoxCalls()) texts.push_back(box.text);
        return texts;
    }
};

TEST_F(ScriptFiles, AFileRunsItsMainCodeOrItsEntryAndALoadAgainRunsWhatItHoldsNow)
{
    W32TakeMessageBoxCalls();
    for (const char* text : {"main", "entry", "main", "again"}) W32QueueMessageBoxAnswer(IDOK, text);
    const std::string path =
        Write("run.vys", "MsgBox \"main\"\r\nSub Entry\r\n    MsgBox \"entry\"\r\nEnd Sub\r\n");
    ASSERT_EQ(runtime->LoadScriptFile(path.c_str(), 0, kSELoadScriptFile), 0);
    EXPECT_EQ(Run(path, ""), std::vector<std::string>{"main"});
    EXPECT_EQ(Run(path, "entry"), std::vector<std::string>{"entry"}) << "names ignore case";
    Write("run.vys", "Sub Only\r\n    MsgBox \"again\"\r\nEnd Sub\r\n");
    EXPECT_EQ(Run(path, ""), std::vector<std::string>{"main"}) << "what was loaded runs until loaded again";
    ASSERT_EQ(runtime->LoadScriptFile(path.c_str(), 0, kSELoadScriptFile), 0);
    EXPECT_EQ(Run(path, ""), std::vector<std::string>{"again"}) << "without main code its Sub runs";
    EXPECT_TRUE(Run(path, "Entry", kSEErrUndefinedProcedure).empty());
    // The module's scripts know nothing of the file.
    EXPECT_TRUE(Stream(kSESourcePart).empty());
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(ScriptFiles, AFileThatCannotBeReadOrCompiledIsRefusedWithWhatStoppedIt)
{
    const struct {
        const char* name;
        const char* text;  // null: none written
        uint16_t number;
        const char* told;  // in the error's text
    } cases[] = {
        {"missing.vys", nullptr, kSEErrFileNotFound, "missing.vys"},
        {"broken.vys", "MsgBox 1\r\nIf Then\r\n", 1103, "line 2, column"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.text);
        EXPECT_EQ(runtime->LoadScriptFile(path.c_str(), 0, kSELoadScriptFile), c.number) << c.name;
        EXPECT_NE(ErrorText(c.number).find(c.told), std::string::npos) << ErrorText(c.number);
        EXPECT_EQ(runtime->RunScriptFile(path.c_str(), "", 0, 0, kSERunScriptFile), kSEErrFileNotFound)
            << c.name << ": nothing loaded runs";
    }
    EXPECT_EQ(runtime->LoadScriptFile("", 0, kSELoadScriptFile), kSEErrInvalidCall);
    EXPECT_EQ(runtime->LoadScriptFile(nullptr, 0, kSELoadScriptFile), kSEErrInvalidCall);
    EXPECT_EQ(runtime->RunScriptFile(nullptr, nullptr, 0, 0, kSERunScriptFile), kSEErrInvalidCall);
}

}  // namespace

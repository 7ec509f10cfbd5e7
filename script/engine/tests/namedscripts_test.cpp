// The scripts of a module's named scripts: a file imported while a named script is shown goes
// into that script's own holder, a run of the named script runs only its own statements, a
// procedure is looked up in the named script's scripts before the module's, and a named script
// that goes takes its scripts along.
#include "script/engine/tests/engine_fixture.h"

#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "script/engine/lang/seerrors.h"
#include "script/vhandle.h"

#include <fstream>

namespace {

class NamedScripts : public EngineTest {
protected:
    // A named script made current, with the file of the text imported into it.
    VHandle* Imported(const char* name, const std::string& text)
    {
        const std::string path = root + "/" + name + ".vys";
        std::ofstream(path, std::ios::binary) << text;
        VHandle* script = IDENewNamedObject(module, name);
        IDESelectHandle(module, script);
        EXPECT_EQ(runtime->Import(word, kSEImportScriptFile, W32LinuxToDos(path).c_str(), 0), 0) << name;
        return script;
    }
    // The texts of the boxes a run showed.
    std::vector<std::string> Shown(uint16_t state)
    {
        EXPECT_EQ(Drive(state), 0);
        std::vector<std::string> texts;
        for (const W32MessageBoxCall& box : W32TakeMessageBoxCalls()) texts.push_back(box.text);
        return texts;
    }
    int64_t Which(uintptr_t handle)
    {
        EXPECT_EQ(Drive(runtime->CallByName(word, handle, "Which", 0, nullptr, 0)), 0);
        SCValue last;
        runtime->LastValue(&last);
        return int64_t(last.payload);
    }
};

TEST_F(NamedScripts, EachNamedScriptRunsItsOwnFileAndTheModuleKeepsItsSource)
{
    const std::u16string own = u"Function Which()\r\n    Which = 9\r\nEnd Function\r\n";
    ASSERT_EQ(SetSource(own), 0);
    W32TakeMessageBoxCalls();
    for (const char* text : {"first", "second"}) W32QueueMessageBoxAnswer(IDOK, text);
    VHandle* first =
        Imported("First", "MsgBox \"first\"\r\nFunction Which()\r\n    Which = 1\r\nEnd Function\r\n");
    VHandle* second = Imported("Second", "MsgBox \"second\"\r\n");
    EXPECT_EQ(Shown(runtime->RunDefault(word, first->serial, 1)), std::vector<std::string>{"first"});
    EXPECT_EQ(Shown(runtime->RunDefault(word, second->serial, 1)), std::vector<std::string>{"second"});
    // A procedure the named script lacks is the module's.
    EXPECT_EQ(Which(first->serial), 1);
    EXPECT_EQ(Which(second->serial), 9);
    EXPECT_EQ(Which(0), 9);
    EXPECT_EQ(Stream(kSESourcePart), SENarrowOf(own));
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(NamedScripts, ANamedScriptThatGoesTakesItsScriptsAlong)
{
    VHandle* script = Imported("Gone", "Function Which()\r\n    Which = 1\r\nEnd Function\r\n");
    const uint32_t serial = script->serial;
    EXPECT_EQ(Which(serial), 1);
    ASSERT_TRUE(IDEDeleteNamedObject(module, "Gone"));
    EXPECT_EQ(Drive(runtime->CallByName(word, serial, "Which", 0, nullptr, 0)), kSEErrUndefinedProcedure);
    EXPECT_EQ(Drive(runtime->RunDefault(word, serial, 1)), kSEErrUndefinedProcedure);
}

}  // namespace

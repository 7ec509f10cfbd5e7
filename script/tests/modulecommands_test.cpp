// The script module's commands and properties reached by id through the dispatcher, as menus,
// icons and scripts reach them: the document's answer to the trait is the module's member
// interface, so a command of the trait that is not served is refused, never misrouted.
#include "script/tests/module_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "script/idemodule.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Drives the module through the dispatcher with the document as target, then compares the exact
// lines the recording runtime wrote down. The helpers build the argument records and the expected
// lines, so a change to the recorded format has to be made here too.
class ModuleCommandsTest : public ModuleTest {
protected:
    // Anything raised is caught and returned, and the result tests as false when the command went
    // through. The option comes back as the last number of the recorded call, while the hide flag
    // does not show there.
    TKCaught Run(const char* name, bool option, bool hide)
    {
        TKArgList args(3);
        args.SetText(0, name);
        args.SetBool(1, option);
        args.SetBool(2, hide);
        return TKCatch([&] { TKExecuteCommand(doc, nullptr, kTKCmdRunScript, args.Records(), 3, 0, 0); });
    }
    std::string Call(const char* name, uint32_t option) const
    {
        return "call " + std::to_string(IDEModuleWord(module)) + " " + name + " 0 " + std::to_string(option);
    }
    // An empty record reads as "<empty>", which keeps it apart from a record holding a text of no
    // length. The text is copied out before the record is cleared.
    std::string NamePreset()
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(doc, 0, kIDEPropGlobalSubNamePreset, &value);
        std::string text = (value.flags & kTKValEmpty) ? "<empty>" : TKValueText(&value);
        TKValueClear(&value);
        return text;
    }
};

TEST_F(ModuleCommandsTest, TheTraitsInterfaceIsTheModulesMemberInterface)
{
    // The left side is cast straight from the untyped pointer, with no address adjustment, while
    // the right side is adjusted from the module's class. They match only if the answer points
    // exactly at the member interface.
    void* answer = doc->QueryIface(kTKIfaceDocScripts);
    EXPECT_EQ(static_cast<TKcMemberIface*>(answer), static_cast<TKcMemberIface*>(module))
        << "what the dispatcher takes the answer for is the module's own interface";
}

TEST_F(ModuleCommandsTest, RunScriptByIdRunsTheProcedureOnce)
{
    EXPECT_FALSE(Run("Main", true, false));
    // The whole list is compared, so a second run of the procedure would fail as surely as a
    // missing one.
    EXPECT_EQ(Fired(), std::vector<std::string>{Call("Main", 1)});
    EXPECT_TRUE(Reported().empty());
}

TEST_F(ModuleCommandsTest, RunScriptWithoutAProcedureRunsTheModulesMainCode)
{
    EXPECT_FALSE(Run("", false, false));
    // The run of the main code is recorded as a "module" line, which Fired() filters out, so the
    // calls are searched directly.
    bool ranModule = false;
    for (const std::string& call : runtime->calls) ranModule |= call.rfind("module", 0) == 0;
    EXPECT_TRUE(ranModule);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(ModuleCommandsTest, RunScriptWithTheHideFlagLeavesTheApplicationAsItWasFound)
{
    TKValue visible;
    TKValueInitRecord(&visible);
    TKGetById(app, 0, kVRDVisible, &visible);
    // The payload is copied out because the same record is cleared and filled again after the run.
    const uintptr_t before = visible.payload;
    TKValueClear(&visible);
    EXPECT_FALSE(Run("Main", false, true));
    TKGetById(app, 0, kVRDVisible, &visible);
    EXPECT_EQ(visible.payload, before);
    TKValueClear(&visible);
    EXPECT_EQ(Fired(), std::vector<std::string>{Call("Main", 0)});
}

TEST_F(ModuleCommandsTest, TheProcedureNameIsSetReadAndCleared)
{
    EXPECT_EQ(NamePreset(), "<empty>");
    TKArgList name(1);
    name.SetText(0, "Report");
    TKExecuteCommand(doc, nullptr, kIDECmdSetGlobalSubName, name.Records(), 1, 0, 0);
    EXPECT_EQ(NamePreset(), "Report");
    TKArgList empty(1);
    empty.SetText(0, "");
    TKExecuteCommand(doc, nullptr, kIDECmdSetGlobalSubName, empty.Records(), 1, 0, 0);
    EXPECT_EQ(NamePreset(), "<empty>") << "an empty name selects none";
    // The name is set again so that the clear command has something to remove; after the empty
    // name above it would pass without doing anything.
    TKExecuteCommand(doc, nullptr, kIDECmdSetGlobalSubName, name.Records(), 1, 0, 0);
    TKExecuteCommand(doc, nullptr, kIDECmdClearGlobalSubName, nullptr, 0, 0, 0);
    EXPECT_EQ(NamePreset(), "<empty>");
}

TEST_F(ModuleCommandsTest, CreateGlobalSubAsksTheRuntimeAndAnswersItsVerdictInTheLastArgument)
{
    struct Case {
        uint16_t runtimeAnswer;
        int32_t result;
    };
    // The answers 0, 1035 and 1036 have results of their own: 0, 2 and 1. Any other refusal tried
    // here, small like 7 or close to the known codes like 1024, gives 3.
    for (const Case& c : {Case{0, 0}, Case{1035, 2}, Case{1036, 1}, Case{7, 3}, Case{1024, 3}}) {
        runtime->calls.clear();
        runtime->defineAnswer = c.runtimeAnswer;
        TKArgList args(3);
        args.SetText(0, "Report");
        args.SetLong(1, 42);
        TKValue result;
        TKValueInitRecord(&result);
        // A refusal by the runtime is not raised as an error; the caller learns of it only from
        // the third argument.
        EXPECT_FALSE(TKCatch([&] {
            TKExecuteCommand(doc, &result, kIDECmdCreateGlobalSub, args.Records(), 3, 0, 0);
        })) << c.runtimeAnswer;
        const std::string word = std::to_string(IDEModuleWord(module));
        EXPECT_EQ(runtime->calls,
                  std::vector<std::string>{"define " + word + " " + word + " 1 0 Report 0 42 0"});
        // The flag is checked besides the payload because success is 0, and a payload of 0 alone
        // would not show that the verdict was written.
        EXPECT_FALSE(args[2].flags & kTKValEmpty) << c.runtimeAnswer;
        EXPECT_EQ(int32_t(args[2].payload), c.result) << c.runtimeAnswer;
        TKValueClear(&result);
    }
}

TEST_F(ModuleCommandsTest, CreateGlobalSubWithoutAValueDefinesWithZero)
{
    runtime->calls.clear();
    TKArgList args(2);
    args.SetText(0, "Report");
    // The value is present but marked missing, and no third record is passed for the verdict. The
    // definition must still go out, with 0 where the case above had 42.
    args.SetMissing(1);
    EXPECT_FALSE(
        TKCatch([&] { TKExecuteCommand(doc, nullptr, kIDECmdCreateGlobalSub, args.Records(), 2, 0, 0); }));
    const std::string word = std::to_string(IDEModuleWord(module));
    EXPECT_EQ(runtime->calls, std::vector<std::string>{"define " + word + " " + word + " 1 0 Report 0 0 0"});
}

TEST_F(ModuleCommandsTest, NextAvailableSubNameIsTheRuntimesFreeNameOrEmptyWhenItGivesNone)
{
    struct Case {
        uint16_t runtimeAnswer;
        const char* name;
        const char* read;
    };
    // An accepted answer with an empty name gives an empty text, while a refusal gives an empty
    // record even though the runtime has "Sub3" ready. The runtime's answer decides, not the name.
    for (const Case& c : {Case{0, "Sub3", "Sub3"}, Case{0, "", ""}, Case{1, "Sub3", "<empty>"}}) {
        runtime->calls.clear();
        runtime->freeNameAnswer = c.runtimeAnswer;
        runtime->freeName = c.name;
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(doc, 0, kIDEPropNextAvailableSubName, &value);
        const std::string read = (value.flags & kTKValEmpty) ? "<empty>" : TKValueText(&value);
        TKValueClear(&value);
        EXPECT_EQ(read, c.read) << c.runtimeAnswer << " " << c.name;
        const std::string word = std::to_string(IDEModuleWord(module));
        // Comparing all the calls also shows that one read of the property asks the runtime once.
        EXPECT_EQ(runtime->calls,
                  std::vector<std::string>{"free name " + word + " " + word + " " + word + " 1"});
    }
}

TEST_F(ModuleCommandsTest, CreateCustomAtFunctionKeepsTheTextAndReportsTheRuntimesRefusalWithIt)
{
    struct Case {
        uint16_t runtimeAnswer;
        uint32_t reported;  // 0: accepted
    };
    // 1035 and 1036 have error codes of their own, ending in C124 and C123; another refusal, here
    // 9, falls to the general one ending in C125.
    for (const Case& c : {Case{0, 0}, Case{1035, 0x8000C124}, Case{1036, 0x8000C123}, Case{9, 0x8000C125}}) {
        runtime->calls.clear();
        Reported().clear();
        runtime->checkAnswer = c.runtimeAnswer;
        TKArgList args(1);
        args.SetText(0, "@HALF(x)=x/2");
        TKCaught caught = TKCatch(
            [&] { TKExecuteCommand(doc, nullptr, kIDECmdCreateCustomAtFunction, args.Records(), 1, 0, 0); });
        const std::string word = std::to_string(IDEModuleWord(module));
        EXPECT_EQ(runtime->calls,
                  std::vector<std::string>{"check " + word + " " + word + " 2 0 @HALF(x)=x/2 0"});
        EXPECT_EQ(module->pendingAtFunction, "@HALF(x)=x/2") << "kept for the definition, refused or not";
        if (c.reported) {
            // A refusal shows in three places: the code is raised to the caller, reported exactly
            // once, and the argument that held the text is flagged out of range.
            EXPECT_EQ(caught.code, c.reported);
            EXPECT_EQ(Reported(), std::vector<uint32_t>{c.reported});
            EXPECT_TRUE(args[0].flags & kTKValOutOfRange);
        } else {
            EXPECT_FALSE(caught);
            EXPECT_TRUE(Reported().empty());
            EXPECT_FALSE(args[0].flags & kTKValOutOfRange);
        }
    }
}

TEST_F(ModuleCommandsTest, CreateCustomAtFunctionWithoutATextIsRefusedAndKeepsThePendingText)
{
    // An earlier text is put in place so that a refused command overwriting or clearing it would
    // be noticed.
    module->pendingAtFunction = "@ONE()=1";
    runtime->calls.clear();
    TKArgList args(1);
    args.SetMissing(0);
    TKCaught caught = TKCatch(
        [&] { TKExecuteCommand(doc, nullptr, kIDECmdCreateCustomAtFunction, args.Records(), 1, 0, 0); });
    EXPECT_EQ(caught.code, 0x8000C122u);
    EXPECT_EQ(Reported(), std::vector<uint32_t>{0x8000C122});
    EXPECT_EQ(module->pendingAtFunction, "@ONE()=1");
    EXPECT_TRUE(runtime->calls.empty());
    // Passing no arguments at all must be refused like a missing one, without reading the null
    // record pointer.
    caught =
        TKCatch([&] { TKExecuteCommand(doc, nullptr, kIDECmdCreateCustomAtFunction, nullptr, 0, 0, 0); });
    EXPECT_EQ(caught.code, 0x8000C122u);
    EXPECT_EQ(module->pendingAtFunction, "@ONE()=1");
}

// The reports of a test with their texts, "code text".
std::vector<std::string>& Texts()
{
    // Shared with the hook in the same way as the fixture's list of codes, but the fixture does
    // not clear it; the test that uses it does so for each case.
    static std::vector<std::string> texts;
    return texts;
}
void CaptureText(uint8_t, uint32_t code, const char* text, uint16_t length, uint8_t)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", code);
    // The text is taken by its length, not up to a terminator, and a null text becomes an empty
    // string, so a report without one reads as its code and a space.
    Texts().push_back(std::string(hex) + " " + std::string(text ? text : "", text ? length : 0));
}

TEST_F(ModuleCommandsTest, ImportScriptByIdImportsTheFileAndReportsARefusalAsAScriptError)
{
    // Longer than a report can carry: of these 200 characters the last case expects the first 127.
    const std::string long200(200, 'x');
    struct Case {
        uint16_t importAnswer;
        uint16_t errorTextAnswer;
        std::string errorText;
        std::vector<std::string> reported;
    };
    // When the import fails with 17 and the runtime supplies a text, that text is reported under
    // 400FC100. When asking for the text fails too, the report is 400FC101 with the number 17 in
    // it, and the runtime's text is not used.
    const Case cases[] = {
        {0, 0, "unused", {}},
        {17, 0, "Type mismatch", {"400FC100 Type mismatch"}},
        {17, 1, "unused", {"400FC101 Script error 17."}},
        {1024, 0, long200, {"400FC100 " + long200.substr(0, 127)}},
    };
    // Replaces the fixture's hook for this test, so Reported() gets nothing here. TearDown removes
    // whichever hook is set.
    TKSetErrorReportHook(CaptureText);
    for (const Case& c : cases) {
        runtime->calls.clear();
        Texts().clear();
        runtime->importAnswer = c.importAnswer;
        runtime->errorTextAnswer = c.errorTextAnswer;
        runtime->errorText = c.errorText;
        TKArgList args(1);
        args.SetText(0, "/scripts/report.vbs");
        // A refused import is only reported; the command itself still ends without raising.
        EXPECT_FALSE(TKCatch([&] {
            TKExecuteCommand(doc, nullptr, kIDECmdImportScript, args.Records(), 1, 0, 0);
        })) << c.importAnswer
            << " " << c.errorTextAnswer;
        std::vector<std::string> expected{"import " + std::to_string(IDEModuleWord(module)) +
                                          " 128 /scripts/report.vbs 0"};
        // The error text is asked for only after a failed import, with the code that the import
        // returned.
        if (c.importAnswer) expected.push_back("error text " + std::to_string(c.importAnswer));
        EXPECT_EQ(runtime->calls, expected);
        EXPECT_EQ(Texts(), c.reported);
    }
}

TEST_F(ModuleCommandsTest, TheRuntimeShowsHidesAndTakesTheRecordedTextForTheModule)
{
    runtime->calls.clear();
    // These three are called directly on the module, not by id, and the recorded order must follow
    // the order of the calls.
    IDEShowHide(module, true);
    IDERuntimeSet(module, "Sub Recorded\r\nEnd Sub\r\n");
    IDEShowHide(module, false);
    const std::string word = std::to_string(IDEModuleWord(module));
    EXPECT_EQ(runtime->calls,
              (std::vector<std::string>{"show " + word, "set " + word + " Sub Recorded\r\nEnd Sub\r\n",
                                        "hide " + word}));
}

TEST_F(ModuleCommandsTest, ACommandOfTheTraitThatIsNotServedIsRefusedAndRunsNothing)
{
    // The dialog editor, the add-in and the global subs.
    for (uint32_t number : {2u, 6u, 10u, 11u, 40u}) {
        // Command ids of the trait are its own id plus 0x100 plus the command's number, so number
        // 40 becomes the trait's id plus 0x128.
        const uint32_t id = kTKIfaceDocScripts + 0x100 + number;
        runtime->calls.clear();
        TKArgList args(1);
        args.SetText(0, "Main");
        TKCaught caught = TKCatch([&] { TKExecuteCommand(doc, nullptr, id, args.Records(), 1, 0, 0); });
        EXPECT_TRUE(caught) << std::hex << id;
        EXPECT_TRUE(runtime->calls.empty()) << std::hex << id;
    }
    // The text "Main" went along with each refused command, so this shows that none of them was
    // taken for the one that stores a procedure name.
    EXPECT_TRUE(module->procedure.empty());
}

}  // namespace

// The scripting-interface tool over the recording engine: its start with and without an
// engine, the global names, and one table of host messages with their answers.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkscript.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32msgbox.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/wkvitool.h"
#include "testsupport/kernel/tkobject_fixture.h"
#include "testsupport/script/recording_engine.h"
#include "testsupport/shell/main_module.h"

#include "framework/ids/ids.h"
#include "platform/services/svcengine.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const TKScriptClassIdRecord kClassIds[] = {{{0, 9, 9, 9}}};
// The host table below finds this entry by the text "upper", so neither the dollar sign nor the
// case has to match.
const TKScriptConstant kConstants[] = {{"$Upper", nullptr, 41}};
// Each array is followed by its length, which has to be changed along with the array.
const TKScriptTablesRecord kTables{nullptr, kClassIds, 1, kConstants, 1, nullptr, 0, nullptr, 0, nullptr};

// The tool's language module, as the tool loader gives it.
uint32_t Texts()
{
    // Registered by the first call and kept for the whole process; later tests get the same module
    // rather than registering it again.
    static const uint32_t module = [] {
        HMODULE m = W32RegisterModule("SCRIPTEN.DLL", nullptr, 0);
        W32AttachModuleResources(m, VYN_SCRIPT_TEXTS);
        return m;
    }();
    return module;
}

// At namespace scope because the report hook is a plain function and has no fixture to store into.
// SetUp empties it for each test.
std::vector<uint32_t> gReported;
void Capture(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gReported.push_back(code); }

// Prepares everything the tool depends on but does not make the tool: each test calls Make itself,
// so that it can first choose the engine's status or the engine's parts. Make alone already starts
// the engine and gives the bridge; Initialise is a separate later call.
class Tool : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        TKSetMainModule(TestMainModule());
        TKSetReportServices(&reportServices);
        TKSetErrorReportHook(Capture);
        gReported.clear();
        TKSetScriptTables(&kTables);
        // Installed before any Make, since making the tool is what asks for an engine.
        RecordingEngineInstall();
    }
    void TearDown() override
    {
        // Goes first, while the engine, tables and report services it was made with are still set.
        // Deleting null is harmless, for tests that have already deleted their tool.
        delete tool;
        // This status and the next are global to the recording engine; a refusal set by one test
        // would otherwise reach the following ones.
        RecordingEngineSetMakeStatus(0);
        RecordingRuntimeSetOpenStatus(0);
        SvcSetScriptEngineParts(nullptr);
        TKSetScriptTables(nullptr);
        // The services are a member of this fixture, so the pointer to them has to go before the
        // fixture does.
        TKSetReportServices(nullptr);
        TKSetMainModule(0);
        // Takes and drops recorded boxes, so that the next test starts counting from none.
        W32TakeMessageBoxCalls();
        KernelObjectTest::TearDown();
    }
    // Overwrites the tool pointer without deleting an earlier tool, so a test that makes a second
    // one deletes the first itself.
    WKVIcTool* Make()
    {
        tool = static_cast<WKVIcTool*>(WKVIToolCt(TestMainModule()));
        tool->resourceModule = Texts();
        return tool;
    }

    TKReportServices reportServices{.appExists = [] { return true; }};
    WKVIcTool* tool = nullptr;
};

TEST_F(Tool, WithoutAnEngineTheStartIsReportedOnceAndTheToolGoesOn)
{
    for (uint16_t status : {uint16_t(14), uint16_t(3)}) {
        // Set before Make, as the engine is started there.
        RecordingEngineSetMakeStatus(status);
        delete tool;
        Make();
        // Emptied after Make, so that the single report expected comes from the two Initialise
        // calls: the first reports and the second stays silent.
        gReported.clear();
        tool->Initialise();
        tool->Initialise();
        ASSERT_EQ(gReported.size(), 1u) << status;
        EXPECT_EQ(gReported[0], status == 14 ? uint32_t(kTKErrOutOfMemory) : uint32_t(kSCErrStartFailed));
        EXPECT_EQ(tool->bridge, nullptr);
    }
}

TEST_F(Tool, StartsTheInstanceWithItsBridgeAndGlobalNames)
{
    Make();
    tool->Initialise();
    RecordingEngine* engine = RecordingEngineLast();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->calls[0], "make TVYNR6 DOCUMENT en 1 256 5");
    EXPECT_EQ(engine->GetHost(), tool);
    EXPECT_EQ(SCCurrentBridge(), tool->bridge);
    EXPECT_EQ(tool->placeholders.Handles().size(), kWKVIPlaceholders);
    std::vector<std::string> globals;
    // The engine records other calls too, so the names are picked out by their beginning. The
    // comparison then fixes their number, order and figures.
    for (const std::string& call : engine->calls)
        if (call.rfind("global", 0) == 0) globals.push_back(call);
    std::vector<std::string> expected = {
        "global 5 CurrentApplication 7832073 1 11776", "global 5 CurrentDocument 492041 3 11776",
        "global 5 CurrentWindow 0 2 11776", "global 5 Selection 164361 4 11776",
        "global 5 ThisDocument 492041 8 11776"};
    EXPECT_EQ(globals, expected);
    EXPECT_TRUE(gReported.empty());
}

TEST_F(Tool, WithoutTheAdapterThereIsNoSink)
{
    Make();
    EXPECT_EQ(tool->adapter, nullptr);
    EXPECT_EQ(tool->bridge->events, nullptr);
    RecordingEngine* engine = RecordingEngineLast();
    // Enters itself in the tool's handles; the class record below refers to it by its serial and
    // not by its address.
    auto* handle = new (kTKAllocTracked, kTKGeneralPool) VHandle(nullptr, 0, &tool->handles, 0);
    SCClassRecord record{handle->serial, {}};
    int registration = 0;
    // Both messages are answered with 0 and raise nothing, though there is no adapter to register
    // with.
    for (uint16_t message : {kSCMsgRegisterEvents, kSCMsgUnregisterEvents})
        EXPECT_EQ(engine->ClassControl(message, &record, &registration), 0);
    EXPECT_EQ(engine->raisedNumber, 0u);
    EXPECT_TRUE(gReported.empty());
}

TEST_F(Tool, KeepsTheEnginesAdapterAndMarkAndGivesThemBack)
{
    // Lives across both rows, so its use count must go from 0 to 1 and back to 0 in each.
    RecordingAdapterService service;
    for (uint32_t given : {0u, 7u}) {
        SCOPED_TRACE(given);
        RecordingMark mark;
        mark.mark = given;
        SvcScriptEngineParts parts{&service, &mark};
        // Has to come before Make, because the tool has its adapter and mark as soon as it is
        // made.
        SvcSetScriptEngineParts(&parts);
        Make();
        EXPECT_EQ(tool->adapter, &service);
        EXPECT_EQ(service.uses, 1u);
        EXPECT_EQ(tool->engineMark, given);
        delete tool;
        // TearDown deletes the tool as well, so the pointer is cleared to avoid a second delete.
        tool = nullptr;
        EXPECT_EQ(service.uses, 0u);
        EXPECT_EQ(mark.released, given ? 1 : 0) << "only a mark that was given is ended";
        // The parts and the mark are locals of this row and must not stay registered after it.
        SvcSetScriptEngineParts(nullptr);
    }
}

// The tool with a live handle and a module the engine knows, for the named-procedure runner.
class NamedProcedure : public Tool {
protected:
    void SetUp() override
    {
        Tool::SetUp();
        Make();
        engine = RecordingEngineLast();
        // The number the engine knows the module by; it returns as the 5 in the recorded "call 5
        // Step 2 16".
        engine->modules["Macros"] = 5;
        auto* handle = new (kTKAllocTracked, kTKGeneralPool) VHandle(nullptr, 0, &tool->handles, 0);
        record.handle = handle->serial;
    }
    // Runs Macros' procedure through the class control with the further arguments.
    int16_t Run(const char* module, std::vector<SCValue> further)
    {
        // The first slot is empty on entry and receives the result; the module and the procedure's
        // name follow, then the further arguments. The list is a member so that a test can read
        // the result after the call returns.
        arguments = {SCValue{}, engine->String(module), engine->String("Step")};
        arguments.insert(arguments.end(), further.begin(), further.end());
        // Points into the list, so the list must be complete by now: growing it later could move
        // its elements.
        SCCallParams call{arguments.data(), uint16_t(arguments.size()), kVRDCmdRunFunction};
        return engine->ClassControl(kSCMsgCall, &record, &call);
    }

    RecordingEngine* engine = nullptr;
    SCClassRecord record;
    std::vector<SCValue> arguments;
};

TEST_F(NamedProcedure, RunsTheProcedureWithItsArgumentsAndGivesItsResult)
{
    SCValue number{4, 0, kSCLong};
    SCValue text = engine->String("abc");
    // Marks the end of the arguments. Of the four passed on, the number after this one is dropped,
    // which gives the count 2 in the recorded call.
    SCValue end{0, 0, kSCMissing};
    // 99 is neither the expected 4 nor the 0 of an empty call, so it would show that the hook
    // never ran.
    uint32_t seen = 99;
    EXPECT_EQ(Run("Macros", {number, text, end, number}), 0);
    RecordingRuntime* runtime = RecordingRuntimeLast();
    ASSERT_NE(runtime, nullptr);
    std::vector<std::string> expected = {"open 16 RUDMIK6.DLL Scripts", "option 8", "call 5 Step 2 16"};
    EXPECT_EQ(runtime->calls, expected) << "the end marker ends the arguments";
    runtime->onCall = [&](const char*, uint32_t count, const SCValue* values) {
        seen = count ? uint32_t(values[0].payload) : 0;
        // Sets the value that the call hands back, found afterwards in the first argument slot.
        runtime->lastValue = engine->String("done");
    };
    engine->calls.clear();
    EXPECT_EQ(Run("Macros", {number, text}), 0);
    EXPECT_EQ(seen, 4u);
    // The first run left three entries and the second adds only its call, without another open or
    // option.
    EXPECT_EQ(runtime->calls.size(), 4u) << "the runtime is opened once";
    EXPECT_EQ(engine->TextOfString(uint32_t(arguments[0].payload)), "done");
    // One reference for the text argument and then one for the result. The number holds no string
    // and gets none.
    std::vector<std::string> references = {"addref " + std::to_string(text.payload),
                                           "addref " + std::to_string(arguments[0].payload)};
    EXPECT_EQ(engine->calls, references) << "string arguments and a string result get a reference";
    EXPECT_EQ(TKScriptCallDepth(), 0u);
}

TEST_F(NamedProcedure, RecursionEndsWithAnErrorAtTheBound)
{
    uint32_t levels = 0;
    // A first run without a hook opens the runtime, so that there is one to hang the hook on.
    Run("Macros", {});
    RecordingRuntimeLast()->onCall = [&](const char*, uint32_t, const SCValue*) {
        ++levels;
        // A list of its own for each level. Run would overwrite the member list, which the outer
        // call is still using.
        std::vector<SCValue> again = {SCValue{}, engine->String("Macros"), engine->String("Step")};
        SCCallParams call{again.data(), uint16_t(again.size()), kVRDCmdRunFunction};
        engine->ClassControl(kSCMsgCall, &record, &call);
    };
    engine->calls.clear();
    EXPECT_EQ(Run("Macros", {}), 0);
    // Counts the calls that reached the runtime. The call after the last of them is refused, and
    // the outermost still answers 0.
    EXPECT_EQ(levels, kTKScriptCallBound);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault);
    EXPECT_EQ(std::count_if(engine->calls.begin(), engine->calls.end(),
                            [](const std::string& call) { return call.rfind("raise", 0) == 0; }),
              1)
        << "only the call at the bound fails";
    EXPECT_EQ(TKScriptCallDepth(), 0u);
}

TEST_F(NamedProcedure, RefusedRunsRunNothing)
{
    SCValue number{4, 0, kSCLong};
    // 13 further arguments and the three fixed ones make 16. This is refused by the status, before
    // a runtime is opened, whereas the failures below answer 0 and raise a run-time error.
    EXPECT_EQ(Run("Macros", std::vector<SCValue>(13, number)), kSCBadArguments) << "16 arguments";
    EXPECT_EQ(RecordingRuntimeLast(), nullptr);
    EXPECT_EQ(Run("Nowhere", {}), 0);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault) << "an unknown module is a run-time error";
    EXPECT_EQ(RecordingRuntimeLast(), nullptr);
    // Cleared so that the next check sees a new error and not the one of the unknown module.
    engine->raisedNumber = 0;
    RecordingRuntimeSetOpenStatus(3);
    EXPECT_EQ(Run("Macros", {}), 0);
    EXPECT_EQ(engine->raisedNumber, kSCErrorNumberDefault) << "a runtime that refuses to open";
    EXPECT_EQ(RecordingRuntimeLast(), nullptr);
    RecordingRuntimeSetOpenStatus(0);
    EXPECT_EQ(Run("Macros", {}), 0);
    ASSERT_NE(RecordingRuntimeLast(), nullptr) << "the next run tries again";
    EXPECT_EQ(TKScriptCallDepth(), 0u);
}

// One message to the host. The parameters function runs just before it and may also prepare the
// tool's state; the effect function runs after it and gives what changed as text. Rows with
// nothing to look at use "-".
struct HostRow {
    const char* what;
    uint32_t message;
    std::string text;
    std::function<void*()> parameters;
    int16_t status;
    // Called once per row, as some effects take the recorded boxes away or put the tool's state
    // back.
    std::function<std::string()> effect;
    std::string expected;
};

TEST_F(Tool, EachHostMessageAndItsAnswer)
{
    Make();
    RecordingEngine* engine = RecordingEngineLast();
    engine->modules["Macros"] = 77;
    VHandle* live = new (kTKAllocTracked, kTKGeneralPool) VHandle(nullptr, 0, &tool->handles, 0);
    WKVIGlobalParams global{};
    // The type 0x26 is 0x20 with a low digit of 6. A digit above 5 is dropped, which leaves 0x20,
    // the 32 expected below; the 1 beside it is IDOK.
    WKVIMessageBoxParams box{"Hello", "Title", 0x26, 0};
    WKVIBindParams bind{};
    WKVIConstantParams constant{};
    WKVIModuleParams module{};
    // Starts as neither answer, so the first text row must write its 1 and the second must replace
    // that with 0.
    int32_t word = -1;
    auto none = [] { return std::string("-"); };
    // The rows run in order on one tool and share the parameter blocks above, so a row that
    // changes the tool's state has to leave it as the next one needs it.
    const HostRow rows[] = {
        {"2 beeps", kWKVIHostBeep, "", [] { return nullptr; }, 0, none, "-"},
        {"8 goes on while not stopped", kWKVIHostStopPoll, "", [] { return nullptr; }, 2, none, "-"},
        {"8 answers 12 once after the stop", kWKVIHostStopPoll, "",
         [&] {
             // The poll answers 12 and clears the flag itself, as the effect's 0 shows.
             tool->stopFlag = 1;
             return nullptr;
         },
         12, [&] { return std::to_string(tool->stopFlag); }, "0"},
        {"9 is not answered", 9, "", [] { return nullptr; }, 3, none, "-"},
        {"12 yields", kWKVIHostYield, "", [] { return nullptr; }, 0, none, "-"},
        {"14 without an application", kWKVIHostGlobal, "",
         [&] {
             global.number = 1;
             return &global;
         },
         17, none, "-"},
        {"16 of an unknown global", kWKVIHostGlobalAlt, "",
         [&] {
             global.number = 5;
             return &global;
         },
         17, none, "-"},
        {"15 cannot set a global", kWKVIHostSetGlobal, "", [] { return nullptr; }, 229, none, "-"},
        {"29 cannot set a global", kWKVIHostSetGlobalAlt, "", [] { return nullptr; }, 229, none, "-"},
        {"26 shows the box with its type cut above 5", kWKVIHostMessageBox, "",
         [&] {
             // The answer is queued before the message is sent, since the box is asked for during
             // it.
             W32QueueMessageBoxAnswer(IDOK, "Hello");
             return &box;
         },
         0,
         [&] {
             auto calls = W32TakeMessageBoxCalls();
             return calls.size() == 1 ? std::to_string(calls[0].type) + " " + std::to_string(box.result)
                                      : "none";
         },
         "32 1"},
        {"26 from a formula's script raises instead", kWKVIHostMessageBox, "",
         [&] {
             // Set for this row alone and put back by its effect. With it set, the message raises
             // 3000 and no box is shown.
             tool->addinCallWord = 1;
             return &box;
         },
         0,
         [&] {
             tool->addinCallWord = 0;
             return std::to_string(engine->raisedNumber) + " " +
                    std::to_string(W32TakeMessageBoxCalls().size());
         },
         "3000 0"},
        {"28 binds a live handle", kWKVIHostBind, "}" + std::to_string(live->serial), [&] { return &bind; },
         0,
         [&] {
             // The record handed back is the tool's own and not a copy, so a later bind may change
             // what it names.
             return std::to_string(bind.record == &tool->bindRecord && bind.record->handle == live->serial);
         },
         "1"},
        {"28 with a dead handle binds nothing", kWKVIHostBind, "}" + std::to_string(live->serial + 100),
         [&] { return &bind; }, 18, none, "-"},
        {"32 knows the editor's text", kWKVIHostTextTest, "ScriptEditor", [&] { return &word; }, 0,
         [&] { return std::to_string(word); }, "1"},
        {"32 and another text", kWKVIHostTextTest, "Other", [&] { return &word; }, 0,
         [&] { return std::to_string(word); }, "0"},
        {"34 finds a constant", kWKVIHostConstant, "upper", [&] { return &constant; }, 0,
         [&] { return std::to_string(constant.found) + " " + std::to_string(constant.value.payload); },
         "1 1056964609"},
        {"35 finds a module", kWKVIHostFindModule, "Macros", [&] { return &module; }, 0,
         [&] { return std::to_string(module.module); }, "77"},
        {"35 without the module", kWKVIHostFindModule, "None", [&] { return &module; }, 154, none, "-"},
        {"36", kWKVIHostQuery36, "", [] { return nullptr; }, 12, none, "-"},
        {"an unlisted message", 99, "", [] { return nullptr; }, 0, none, "-"},
    };
    for (const HostRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, so that an error number seen by an effect comes from its own
        // message.
        engine->raisedNumber = 0;
        // Run as a statement of its own, so that whatever the row prepares is in place before the
        // message is sent.
        void* parameters = row.parameters();
        EXPECT_EQ(engine->Host(row.message, row.text.c_str(), parameters), row.status);
        EXPECT_EQ(row.effect(), row.expected);
    }
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

}  // namespace

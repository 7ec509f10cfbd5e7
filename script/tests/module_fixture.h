// A document with its script module over the recording engine, made through the document's
// script interface as the shell asks for it, with the scripting-interface tool and its runtime.
#pragma once

#include "testsupport/shell/app_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "script/idemodule.h"
#include "script/scstartup.h"
#include "script/wkvitool.h"
#include "shell/vrdframeworktool.h"
#include "testsupport/script/recording_engine.h"

#include <string>
#include <vector>

// The application started with the scripting layer over the recording engine, and the codes
// reported while a test runs.
class ScriptAppTest : public AppTest {
protected:
    // The list is a function-local static because the report hook is a plain function with no test
    // object to reach. It outlives each test, so SetUp has to empty it.
    static std::vector<uint32_t>& Reported()
    {
        static std::vector<uint32_t> codes;
        return codes;
    }
    static void Capture(uint8_t, uint32_t code, const char*, uint16_t, uint8_t)
    {
        Reported().push_back(code);
    }

    // The recording engine is installed before the application and the scripting layer start. The
    // hook is set after both, and the list is cleared last, so a test begins with no codes left by
    // the previous one.
    void SetUp() override
    {
        AppTest::SetUp();
        RecordingEngineInstall();
        Start();
        SCStartup();
        TKSetErrorReportHook(Capture);
        Reported().clear();
    }
    void TearDown() override
    {
        SCShutdown();
        TKSetErrorReportHook(nullptr);
        TKModalCount(2);
        AppTest::TearDown();
    }
};

// Only the document is deleted here. The script interface and the module are two views of one
// object reached through it, so neither may be used after the document is gone.
class ModuleTest : public ScriptAppTest {
protected:
    void SetUp() override
    {
        ScriptAppTest::SetUp();
        doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        // The answer comes back as an untyped pointer, so it is first cast to the interface that
        // was asked for. Only from there can the cast to the module's class adjust the address.
        scripts = static_cast<TKcDocScripts*>(doc->QueryIface(kTKIfaceDocScripts));
        ASSERT_NE(scripts, nullptr);
        module = static_cast<IDEcMViewDSet*>(scripts);
        tool = WKVITool();
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(module->tool, tool);
        // The runtime is opened before the recording one is fetched, as the tests read its calls
        // and set its answers through that pointer.
        tool->OpenRuntime();
        runtime = RecordingRuntimeLast();
        ASSERT_NE(runtime, nullptr);
    }
    void TearDown() override
    {
        // Scripting shuts down while the document still exists. The base TearDown calls the same
        // shutdown again, so it has to bear a second call.
        SCShutdown();
        delete doc;
        doc = nullptr;
        ScriptAppTest::TearDown();
    }
    // Keeps the recorded order and takes only lines that begin with "fire" or "call". Other
    // entries, such as "module" or "define", must be looked up in the runtime's calls directly.
    std::vector<std::string> Fired() const
    {
        std::vector<std::string> fired;
        for (const std::string& call : runtime->calls)
            if (call.rfind("fire", 0) == 0 || call.rfind("call", 0) == 0) fired.push_back(call);
        return fired;
    }
    // Builds the line expected for one event: with module word 3, document serial 12 and id 7 it
    // is "fire 3 12 7 0 0".
    std::string Fire(uint32_t id) const
    {
        return "fire " + std::to_string(IDEModuleWord(module)) + " " +
               std::to_string(module->documentHandle->serial) + " " + std::to_string(id) + " 0 0";
    }

    VRDcCNVardle* doc = nullptr;
    TKcDocScripts* scripts = nullptr;
    IDEcMViewDSet* module = nullptr;
    WKVIcTool* tool = nullptr;
    RecordingRuntime* runtime = nullptr;
};

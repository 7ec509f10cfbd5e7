// A document with its script module over this engine: the engine's libraries registered, the
// application started with the scripting-interface tool, the module's runtime opened, and the
// module's scripts set through the runtime as the editor gives them back.
#pragma once

#include "testsupport/shell/app_fixture.h"

#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seinstance.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/scstartup.h"
#include "script/wkvitool.h"

#include <string>
#include <vector>

class EngineTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The language modules of the build, which lie one folder further up than the shell's
        // fixture looks for them from this program.
        VRDSetLanguageFolder(VYN_BUILD_RESOURCES);
        SERegisterEngine();
        Start();
        SCStartup();
        doc = static_cast<VRDcCNVardle*>(
            TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
        module =
            static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(doc->QueryIface(kTKIfaceDocScripts)));
        ASSERT_NE(module, nullptr);
        tool = WKVITool();
        ASSERT_NE(tool, nullptr);
        IDEAttachRuntime(module);
        runtime = static_cast<SEcEngineRuntime*>(tool->runtime);
        ASSERT_NE(runtime, nullptr);
        word = IDEModuleWord(module);
    }
    void TearDown() override
    {
        SCShutdown();
        delete doc;
        TKModalCount(2);
        AppTest::TearDown();
    }
    // The module's source as the editor gives it back: 0 or the syntax error's number.
    uint16_t SetSource(const std::u16string& source, SESyntaxError* syntax = nullptr)
    {
        SESyntaxError ignored;
        return runtime->TakeSource(word, source, syntax ? syntax : &ignored);
    }
    // A run driven as a task drives it: stepped while it answers that it runs.
    uint16_t Drive(uint16_t state, int steps = 1000)
    {
        while (state == 1 && steps-- > 0) state = runtime->Step();
        return state;
    }
    std::string ErrorText(uint32_t number)
    {
        std::string text;
        runtime->ErrorText(number, &text);
        return text;
    }
    // The module holder's stream of the part (the source 1, the compiled script 0).
    std::string Stream(uint32_t part)
    {
        std::string bytes;
        SEcStreams& streams = runtime->Streams();
        streams.Read(word, streams.HolderOf(word), part, &bytes);
        return bytes;
    }
    void WriteStream(uint32_t part, const std::string& bytes)
    {
        SEcStreams& streams = runtime->Streams();
        ASSERT_TRUE(streams.Write(word, streams.HolderOf(word), part, bytes.data(), bytes.size()));
    }
    // The runtime opened again, as the next session of the product opens it: nothing kept.
    void ReopenRuntime()
    {
        tool->closeRuntime(tool->runtime);
        tool->runtime = nullptr;
        IDEAttachRuntime(module);
        runtime = static_cast<SEcEngineRuntime*>(tool->runtime);
        ASSERT_NE(runtime, nullptr);
    }

    VRDcCNVardle* doc = nullptr;
    IDEcMViewDSet* module = nullptr;
    WKVIcTool* tool = nullptr;
    SEcEngineRuntime* runtime = nullptr;
    uintptr_t word = 0;
};

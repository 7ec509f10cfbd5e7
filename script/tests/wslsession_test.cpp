// The WSL tool's script sessions over the recording engine: the application's own session runs
// script files as named scripts of a document it makes once, and a session's operations refuse
// while it is not open or the named script is missing.
#include "script/tests/module_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkcollectioniface.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkreport.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/scstartup.h"
#include "script/wkvitool.h"
#include "script/wslsession.h"
#include "script/wsltool.h"
#include "testsupport/script/recording_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char kStartPath[] = "C:\\SCRIPTS\\START.KVS";

class WSLSessionTest : public ScriptAppTest {
protected:
    void SetUp() override
    {
        ScriptAppTest::SetUp();
        wsl = static_cast<WSLcTool*>(TKToolFromId(TKAppToolRegistry(), kVRDWSLToolId));
        ASSERT_NE(wsl, nullptr);
        ASSERT_NE(TKToolFromId(TKAppToolRegistry(), kWKVIToolId), nullptr);
        ASSERT_EQ(TKToolFromId(TKAppToolRegistry(), kWKVIToolId), WKVITool());
        WKVITool()->OpenRuntime();
        runtime = RecordingRuntimeLast();
        ASSERT_NE(runtime, nullptr);
    }
    size_t Count(const std::string& prefix) const
    {
        return size_t(std::count_if(runtime->calls.begin(), runtime->calls.end(),
                                    [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }
    // The raised code of a call, 0 when it raised nothing.
    template <typename Body>
    static uint32_t Raised(Body&& body)
    {
        return TKCatch(body).code;
    }
    static TKValue Text(const char* text)
    {
        TKValue value;
        TKValueInitRecord(&value);
        if (text) TKValueSetString(&value, text, 0);
        return value;
    }

    WSLcTool* wsl = nullptr;
    RecordingRuntime* runtime = nullptr;
};

TEST_F(WSLSessionTest, TheFirstRunMakesTheSessionAndItsDocumentAndShowsTheEditorOnce)
{
    RunScriptFile(kStartPath);
    SEcSession* session = wsl->session;
    ASSERT_NE(session, nullptr);
    IDEcMViewDSet* document = session->document;
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(session->open, 1u);
    EXPECT_EQ(session->fresh, 0u);
    char name[16];
    session->GetName(name, sizeof name);
    EXPECT_STREQ(name, "AddinMgr");
    session->GetName(name, 4);
    EXPECT_STREQ(name, "Add");
    // The application answers the session under its class.
    auto* items = static_cast<TKcCollectionIface*>(app->CastTo(kTKTraitCollectionIface));
    EXPECT_EQ(TKFindChildById(items, kSEcSessionId), session);
    EXPECT_EQ(WKVITool()->runningModule, document);

    RunScriptFile("C:\\SCRIPTS\\OTHER.KVS");
    EXPECT_EQ(wsl->session, session);
    EXPECT_EQ(session->document, document);
    EXPECT_EQ(Count("show editor"), 1u);
    // Each file: a named script of its name, made current, the file imported and the script run.
    const std::string word = std::to_string(IDEModuleWord(document));
    for (const char* script : {"START", "OTHER"}) {
        VHandle* handle = IDEHandleByName(document, script, kVHNamed);
        ASSERT_NE(handle, nullptr) << script;
        const std::string serial = std::to_string(handle->serial);
        for (const std::string& call : {"current " + word + " " + serial, "default " + word + " " + serial})
            EXPECT_EQ(Count(call), 1u) << call;
    }
    EXPECT_EQ(Count("import " + word + " 128 " + kStartPath), 1u);
    EXPECT_EQ(Count("import " + word + " 128 C:\\SCRIPTS\\OTHER.KVS"), 1u);
    EXPECT_TRUE(Reported().empty());
}

TEST_F(WSLSessionTest, AScriptIsNamedAfterItsFile)
{
    const std::string longName(400, 'L');
    const struct {
        std::string path;
        std::string name;
    } cases[] = {
        {kStartPath, "START"},
        {"START.KVS", "START"},
        {"C:\\A.B\\:NAME.X.Y", "NAME"},
        {"C:\\PLAIN", "PLAIN"},
        {"C:\\SCRIPTS\\", ""},
        {"D:/unix/path.kvs", "D:/unix/path"},
        {"C:\\" + longName + ".KVS", std::string(kWSLScriptNameBytes, 'L')},
    };
    for (const auto& c : cases) EXPECT_EQ(WSLScriptName(c.path.c_str()), c.name) << c.path;
    EXPECT_EQ(WSLScriptName(nullptr), "");
}

TEST_F(WSLSessionTest, AReportedScriptErrorMakesRunScriptFileDoNothing)
{
    WKVITool()->errorReported = true;
    RunScriptFile(kStartPath);
    ASSERT_NE(wsl->session, nullptr);
    EXPECT_EQ(wsl->session->document, nullptr);
    EXPECT_EQ(wsl->session->fresh, 1u);
    EXPECT_EQ(Count("import"), 0u);
    EXPECT_EQ(Count("show editor"), 0u);
}

TEST_F(WSLSessionTest, AFileTheRuntimeRefusesIsReportedAndNotRun)
{
    runtime->importAnswer = 1101;
    RunScriptFile(kStartPath);
    ASSERT_NE(wsl->session->document, nullptr);
    EXPECT_EQ(Count("import"), 1u);
    EXPECT_EQ(Count("default"), 0u);
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_TRUE(Reported()[0] == kSCErrScriptText || Reported()[0] == kSCErrScriptNumber);
}

// Every operation of a session not open ends with kSCErrSessionClosed; open, without the named
// script, each reports its own code.
TEST_F(WSLSessionTest, TheOperationsRefuseWhileClosedOrWithoutTheScript)
{
    auto* session = TKCastTo<SEcSession>(TKCreateByClassId(kSEcSessionId, TKCastTo<TKcDSet>(app, kTKcDSetId),
                                                           kTKAllocUnmanaged, nullptr, false),
                                         kSEcSessionId);
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(session->HasName());
    EXPECT_EQ(session->GetOleClassTag(), 0x29130071u);
    auto* iface = static_cast<SEcSessionIface*>(session->CastTo(kWSLTraitSession));
    ASSERT_EQ(iface, &session->iface);
    TKValue mode;
    TKValueInitRecord(&mode);
    TKValueSet(&mode, kWSLModeFromPath, kTKValShort);
    TKValue args[2] = {Text(kStartPath), Text(nullptr)};
    TKValue named = Text("MISSING");
    TKValue omitted = Text(nullptr);
    const struct {
        const char* what;
        std::function<void()> call;
        uint32_t open;  // raised when open and without a script document
    } cases[] = {
        {"execute", [&] { iface->ExecuteScriptFile(&mode, args); }, 0},
        {"delete", [&] { iface->DeleteNamedScript("MISSING"); }, kSCErrNoScriptToDelete},
        {"run", [&] { iface->RunNamedScript(&omitted, "MISSING"); }, kSCErrNoScriptToRun},
        {"mark", [&] { iface->MarkNamedScript(&named); }, kSCErrNoScriptToMark},
        {"mark omitted", [&] { iface->MarkNamedScript(&omitted); }, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Raised(c.call), uint32_t(kSCErrSessionClosed)) << c.what;
    EXPECT_EQ(Count("import"), 0u);
    session->open = 1;
    // The execute case makes the document, so the others meet a document without the script.
    for (const auto& c : cases) EXPECT_EQ(Raised(c.call), c.open) << c.what;
    EXPECT_NE(session->document, nullptr);
    TKValueClear(&args[0]);
    TKValueClear(&named);
    delete session;
}

// The tool mark moves to the script named; an omitted name answers and unmarks the one that
// had it. A named script runs by a procedure of its text and is deleted once.
TEST_F(WSLSessionTest, NamedScriptsAreMarkedRunAndDeleted)
{
    RunScriptFile(kStartPath);
    RunScriptFile("C:\\SCRIPTS\\OTHER.KVS");
    SEcSessionIface& iface = wsl->session->iface;
    IDEcMViewDSet* document = wsl->session->document;
    VHandle* start = IDEHandleByName(document, "START", kVHNamed);
    VHandle* other = IDEHandleByName(document, "OTHER", kVHNamed);
    ASSERT_TRUE(start && other);
    TKValue startName = Text("START"), otherName = Text("OTHER"), omitted = Text(nullptr);
    EXPECT_EQ(iface.MarkNamedScript(&startName), start);
    EXPECT_EQ(iface.MarkNamedScript(&otherName), other);
    EXPECT_FALSE(start->kinds & kVHToolMark);
    EXPECT_TRUE(other->kinds & kVHToolMark);
    EXPECT_EQ(iface.MarkNamedScript(&omitted), other);
    EXPECT_FALSE(other->kinds & kVHToolMark);
    EXPECT_EQ(iface.MarkNamedScript(&omitted), nullptr);

    TKValue procedure = Text("Main");
    iface.RunNamedScript(&procedure, "START");
    EXPECT_EQ(Count("call " + std::to_string(IDEModuleWord(document)) + " Main"), 1u);
    iface.DeleteNamedScript("START");
    EXPECT_EQ(IDEHandleByName(document, "START", kVHNamed), nullptr);
    EXPECT_EQ(Raised([&] { iface.DeleteNamedScript("START"); }), uint32_t(kSCErrNoScriptToDelete));
    EXPECT_EQ(Raised([&] { iface.RunNamedScript(&procedure, "START"); }), uint32_t(kSCErrNoScriptToRun));
    for (TKValue* v : {&startName, &otherName, &procedure}) TKValueClear(v);
}

// The application's "Run A script" task runs its file through the main library's RunScriptFile
// when its flag is set, and only opens and closes its step otherwise.
TEST_F(WSLSessionTest, TheRunAScriptTaskRunsItsFileWhenAskedTo)
{
    const struct {
        uint32_t flag;
        size_t imports;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& c : cases) {
        runtime->calls.clear();
        VRDRunScriptFile(app, kStartPath, c.flag);
        Pump();
        EXPECT_EQ(Count("import"), c.imports) << c.flag;
        EXPECT_EQ(Count("default"), c.imports) << c.flag;
    }
    EXPECT_TRUE(Reported().empty());
}

TEST_F(WSLSessionTest, TheFactoryMakesOnlySessions)
{
    const struct {
        TKClassId id;
        bool made;
    } cases[] = {{kSEcSessionId, true}, {kIDEcMViewDSetId, false}, {kSEcSessionId + 2, false}, {0, false}};
    auto* owner = TKCastTo<TKcNRoot>(app, kTKcNRootId);
    for (const auto& c : cases) {
        TKcObject* made = wsl->CreateObject(c.id, owner, nullptr, kTKAllocUnmanaged);
        EXPECT_EQ(made != nullptr, c.made) << std::hex << c.id;
        EXPECT_EQ(made ? made->GetClassId() : kSEcSessionId, kSEcSessionId);
        delete made;
    }
    EXPECT_EQ(wsl->CreateObjectEx(kSEcSessionId, owner, nullptr, nullptr, 0, 0), nullptr);
}

}  // namespace

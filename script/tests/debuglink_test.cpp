// The debugger link of a module: made once as the debugger first learns of the module (the
// debugger's absence reported once), the notices of the document and of the application
// handed on as the debugger needs them, the document's name heard while linked, the module
// closed to the debugger while deleted undoably and removed as it goes; and the support
// object's dialog events, panel update and the preferences that refuse breaks.
#include "script/tests/module_fixture.h"
#include "script/tests/recording_debugger.h"

#include "framework/kernel/tkcomponent.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkundo.h"
#include "platform/win32/w32module.h"
#include "script/idecallback.h"
#include "script/idedebug.h"
#include "script/idedebuglink.h"
#include "script/idepersist.h"
#include "script/scerror.h"
#include "shell/vrdappl.h"
#include "shell/vrddeskprefs.h"

#include <string>
#include <vector>

namespace {

class DebugLink : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        word = std::to_string(IDEModuleWord(module));
        support.tool = tool;
    }
    void TearDown() override
    {
        if (tool) tool->debugger = nullptr;
        gIDEDebuggerWanted = false;
        ModuleTest::TearDown();
    }
    // The debugger opened on the module through its link.
    void Open()
    {
        tool->debugger = &debugger;
        IDEOpenDebuggerLink(module);
    }
    TKcLinkIface* DocumentLinks() { return static_cast<TKcLinkIface*>(doc->CastTo(kTKTraitLinkIface)); }
    std::vector<std::string> Told() { return std::exchange(debugger.calls, {}); }

    RecordingDebugger debugger;
    IDEcDebugSupport support{nullptr};
    std::string word;
};

TEST_F(DebugLink, TheDebuggerLearnsOfTheModuleOnceAndHearsWhatItsLinkHears)
{
    Open();
    IDEOpenDebuggerLink(module);
    EXPECT_EQ(Told(), std::vector<std::string>{"add " + word}) << "once per module";
    EXPECT_NE(module->debugRecords.link, nullptr);
    EXPECT_TRUE(gIDEDebuggerWanted);
    module->debugRecords.breaks = {4, 6};
    const std::string w = word;
    const struct {
        bool document;  // posted on the document, else on the application
        uint32_t code;
        uintptr_t data;
        uint32_t state;  // the debugger's state meanwhile
        uint32_t modalLock;
        std::vector<std::string> told;
    } cases[] = {
        {true, kVRDNoticeSealed, 1, 0, 0, {"open " + w + " 1", "enable " + w + " 1", "refresh " + w}},
        {true, kVRDNoticeSealed, 0, 0, 0, {}},
        {true, kVRDNoticeSaveBegins, 0, 0, 0, {"document " + w + " 0"}},
        {true, kTKNoticeHostHide, 0, 2, 0, {"refresh " + w}},
        {true, kTKNoticeHostHide, 0, 1, 0, {"resume " + w + " 4", "resume " + w + " 6"}},
        {true, TKNoticeRenamed, 0, 0, 0, {}},  // the name only once the document is linked
        {false, kTKNoticeHostsDisable, 0, 1, 0, {"enable " + w + " 0"}},
        {false, kTKNoticeNotReady, 0, 5, 0, {"enable " + w + " 0"}},
        {false, kTKNoticeHostsEnable, 0, 1, 0, {"enable " + w + " 1"}},
        {false, kTKNoticeReady, 0, 0, 0, {}},  // the debugger shows nothing
        {false, kTKNoticeReady, 0, 1, 1, {}},  // it holds the runtime itself
        {false, kTKNoticeUserBreak, 0, 1, 0, {}},  // only while it waits for a run
    };
    for (const auto& c : cases) {
        debugger.state = c.state;
        module->debugRecords.modalLock = c.modalLock;
        TKcLinkIface* source = c.document ? DocumentLinks() : TKNoticeHub();
        source->PostNotice(c.code, c.data);
        EXPECT_EQ(Told(), c.told) << std::hex << c.code << " data " << c.data << " state " << c.state;
    }
    module->debugRecords.modalLock = 0;
}

TEST_F(DebugLink, TheDocumentsNameAndProtectionReachTheDebuggerWhileItIsLinked)
{
    Open();
    Told();
    doc->state |= kIDEProtectedStates;
    support.LinkDocument(IDEModuleWord(module));
    doc->state &= ~kIDEProtectedStates;
    EXPECT_EQ(Told(), std::vector<std::string>{"protected 0"});
    DocumentLinks()->PostNotice(TKNoticeRenamed, 0);
    EXPECT_EQ(Told(), std::vector<std::string>{"name " + word});
    support.UnlinkDocument(IDEModuleWord(module));
    DocumentLinks()->PostNotice(TKNoticeRenamed, 0);
    EXPECT_TRUE(Told().empty());
}

TEST_F(DebugLink, AModuleDeletedUndoablyIsClosedToTheDebuggerUntilItComesBackAndRemovedAsItGoes)
{
    Open();
    Told();
    IDEcDebugLink* link = module->debugRecords.link;
    link->UndoableDelete();
    EXPECT_EQ(Told(), std::vector<std::string>{"open " + word + " 0"});
    EXPECT_EQ(link->closing, 1u);
    TKNoticeHub()->PostNotice(TKNoticeChanged, 1);
    EXPECT_EQ(Told(), std::vector<std::string>{"open " + word + " 1"}) << "the undo's replay ended";
    TKNoticeHub()->PostNotice(TKNoticeChanged, 1);
    EXPECT_TRUE(Told().empty()) << "heard once";
    // The link's wait for a run: a user break resumes the first run.
    module->debugRecords.runs.push_back({9, nullptr});
    IDEDebugLinkHearBreak(link, true);
    TKNoticeHub()->PostNotice(kTKNoticeUserBreak, 0);
    EXPECT_EQ(Told(), std::vector<std::string>{"resume " + word + " 9"});
    IDEDebugLinkHearBreak(link, false);
    module->debugRecords.runs.clear();
    module->debugRecords.breaks = {3};
    const std::string w = word;
    delete doc;  // and its module with it
    doc = nullptr;
    EXPECT_EQ(Told(), (std::vector<std::string>{"refresh " + w, "remove " + w}));
}

// The engine's debugger library, whose entry answers that there is none.
uint16_t NoDebugger(uint32_t, SERuntime*, SEDebugSupport*, SEDebugger** out)
{
    *out = nullptr;
    return 1;
}

TEST_F(DebugLink, WithoutADebuggerTheLinkIsMadeItsAbsenceToldOnceAndItsNoticesGoNowhere)
{
    const W32ModuleEntry entries[] = {{nullptr, kSEDebuggerOpenEntry, reinterpret_cast<FARPROC>(NoDebugger)}};
    HMODULE library = W32RegisterModule(VKMGetComponentLibraryName(kSEDebuggerComponent), entries, 1);
    IDEOpenDebuggerLink(module);
    IDEOpenDebuggerLink(module);
    // A second module of another document opens its link as its runtime attaches.
    auto* other = static_cast<VRDcCNVardle*>(
        TKCreateObject(app, kVRDcCNVardleId, nullptr, nullptr, kTKAllocUnmanaged, true));
    auto* second =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(other->QueryIface(kTKIfaceDocScripts)));
    IDEAttachRuntime(second);
    W32UnregisterModule(library);
    EXPECT_EQ(Reported(), std::vector<uint32_t>{kSCErrNoRuntime});
    for (IDEcMViewDSet* m : {module, second}) {
        EXPECT_NE(m->debugRecords.link, nullptr);
        EXPECT_FALSE(m->debugRecords.debuggerAttached);
    }
    DocumentLinks()->PostNotice(kVRDNoticeSealed, 1);
    TKNoticeHub()->PostNotice(kTKNoticeHostsDisable, 0);
    delete other;
    EXPECT_EQ(tool->debugger, nullptr);
}

// Counts the outermost undoable steps opened while it lives.
class StepWatch final : public TKcListenIface {
public:
    StepWatch() { TKAppListen(this, TKNoticeStepOpened); }
    ~StepWatch() { TKAppUnlisten(this, TKNoticeStepOpened); }
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t, uintptr_t) override
    {
        ++opened;
        return 0;
    }
    uint32_t opened = 0;
};

TEST_F(DebugLink, ADialogEventRunsAfterAnUndoStepAndHandsBackItsSecondArgument)
{
    const uintptr_t w = IDEModuleWord(module);
    SCValue caller{3, 0, kSCLong};
    SCValue arguments[2] = {{1, 0, kSCLong}, {0, 0, kSCByRef, &caller}};
    const SCValue* seen = nullptr;  // the second argument's value as the handler sees it
    runtime->onFire = [&] {
        ASSERT_NE(runtime->fireValues, nullptr);
        seen = runtime->fireValues[1].referent;
        *const_cast<SCValue*>(seen) = SCValue{8, 0, kSCLong};
    };
    StepWatch steps;
    EXPECT_EQ(support.FireDialogEvent(2079, w, 0, nullptr, 2, arguments, 1), 0u);
    EXPECT_NE(seen, &caller) << "the call has a value of its own";
    EXPECT_EQ(caller.payload, 8u) << "the handler's change reaches the caller";
    EXPECT_EQ(Fired(), std::vector<std::string>{"fire " + std::to_string(w) + " 0 2079 2 1"});
    EXPECT_EQ(steps.opened, 1u) << "an undo step before the event";
    // Another event's handler is given the caller's value itself; while the debugger holds the
    // runtime no step is opened.
    module->debugRecords.modalLock = 1;
    EXPECT_EQ(support.FireDialogEvent(2078, w, 0, nullptr, 2, arguments, 1), 0u);
    module->debugRecords.modalLock = 0;
    EXPECT_EQ(seen, &caller);
    EXPECT_EQ(steps.opened, 1u);
    runtime->onFire = nullptr;
    uint32_t out = 7;
    support.UpdatePanel(&out);
    EXPECT_EQ(out, 0u);
}

TEST_F(DebugLink, ThePreferencesCanRefuseTheDebuggersBreaks)
{
    VRDcAppl* shell = VRDGetApp();
    ASSERT_TRUE(shell && shell->prefs);
    shell->prefs->status |= 2;
    EXPECT_EQ(support.BreakOrRun(nullptr, IDEModuleWord(module), 4, 0), 2u);
    EXPECT_TRUE(module->debugRecords.breaks.empty());
    shell->prefs->status &= ~2u;
    EXPECT_EQ(support.BreakOrRun(nullptr, IDEModuleWord(module), 4, 0), 0u);
    EXPECT_EQ(module->debugRecords.breaks, std::list<uint32_t>{4});
}

}  // namespace

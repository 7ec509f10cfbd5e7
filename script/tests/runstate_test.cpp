// What a run shows through the runtime's callback: the frames busy and procedure calls queued
// while it goes on, a user break meanwhile stopping it, script events held while the runtime
// has control, and everything back once the run has ended (the editor showing the module anew
// after a run on a sealed document).
#include "script/tests/module_fixture.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknotice.h"
#include "framework/windows/tkwactiveframe.h"
#include "framework/windows/tkwframestate.h"
#include "platform/win32/w32msgbox.h"
#include "script/idecallback.h"
#include "script/scerror.h"
#include "script/sctask.h"
#include "shell/vrddocprops.h"
#include "shell/vrdmenus.h"

#include <string>
#include <vector>

namespace {

// What the hub hears of one code while it lives.
class HubEar final : public TKcListenIface {
public:
    // Listening and unlistening use the same code, so the hub keeps no pointer to an ear that has
    // gone out of scope.
    explicit HubEar(uint32_t code) : code(code) { TKAppListen(this, code); }
    ~HubEar() override { TKAppUnlisten(this, code); }
    uint32_t OnNotice(TKcLinkIface*, uint32_t heardCode, uintptr_t data) override
    {
        heard.push_back({heardCode, data});
        return 0;
    }
    TKcObject* GetNamedObject() override { return nullptr; }
    uint32_t code;
    std::vector<std::pair<uint32_t, uintptr_t>> heard;
};

class RunStateTest : public ModuleTest {
protected:
    // Sends a message for the fixture's module, so it cannot be used once the document and its
    // module are deleted.
    uint32_t Ask(uint32_t code, uintptr_t in = 0, void* out = nullptr)
    {
        return runtime->Ask(IDEModuleWord(module), code, in, out);
    }
    // Also false when there is no active frame state, which is why the first test asserts that
    // there is one.
    static bool Busy()
    {
        TKViewState* state = TKActiveFrameState();
        return state && state->ModeCounted(kTKModeBusy);
    }
    int16_t StopPoll() { return WKVIHostCallback(tool, kWKVIHostStopPoll, nullptr, nullptr); }
};

TEST_F(RunStateTest, ARunKeepsTheFramesBusyAndAUserBreakMeanwhileStopsIt)
{
    ASSERT_NE(TKActiveFrameState(), nullptr);
    ASSERT_FALSE(Busy());
    // The answer for "carry on" is taken before the run and compared later, so the test does not
    // depend on its value.
    const int16_t goOn = StopPoll();
    ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
    EXPECT_EQ(tool->queueCalls, 1u);
    EXPECT_TRUE(Busy());
    // Started again while it runs: the frames are made busy once.
    ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
    TKNoticeHub()->PostNotice(kTKNoticeUserBreak, 0);
    EXPECT_EQ(tool->stopFlag, 1u);
    EXPECT_NE(StopPoll(), goOn);
    // A second break while the stop is already set must not disturb the end of the run.
    TKNoticeHub()->PostNotice(kTKNoticeUserBreak, 0);
    ASSERT_EQ(Ask(kIDEMsgRunEnded), 0u);
    EXPECT_EQ(tool->queueCalls, 0u);
    EXPECT_EQ(tool->stopFlag, 0u) << "a stop asked for the ended run is forgotten";
    EXPECT_FALSE(Busy());
    // After the run a break is no longer the script's.
    TKNoticeHub()->PostNotice(kTKNoticeUserBreak, 0);
    EXPECT_EQ(tool->stopFlag, 0u);
}

TEST_F(RunStateTest, AFormulasCallOfAScriptLeavesTheFramesAlone)
{
    // A nonzero word marks the run as a formula's call: procedure calls are still queued, but the
    // frames are not made busy, even when the runtime takes control.
    tool->addinCallWord = 1;
    ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
    EXPECT_EQ(tool->queueCalls, 1u);
    EXPECT_FALSE(Busy());
    ASSERT_EQ(Ask(kIDEMsgTakesControl), 0u);
    EXPECT_FALSE(Busy());
    ASSERT_EQ(Ask(kIDEMsgRunEnded), 0u);
    EXPECT_FALSE(Busy());
    // Put back to zero, so that the tool no longer takes runs for a formula's.
    tool->addinCallWord = 0;
}

TEST_F(RunStateTest, ScriptEventsWaitWhileTheRuntimeHasControl)
{
    ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
    ASSERT_EQ(Ask(kIDEMsgTakesControl), 0u);
    EXPECT_EQ(tool->scriptEvents, 0u);
    EXPECT_TRUE(Busy());
    scripts->FireEvent(doc, 0x01007C92, 0);
    EXPECT_TRUE(Fired().empty());
    ASSERT_EQ(Ask(kIDEMsgControlReturns), 0u);
    EXPECT_EQ(tool->scriptEvents, 1u);
    scripts->FireEvent(doc, 0x01007C92, 0);
    // Exactly one call is found, so the event fired while the runtime had control was not kept for
    // later delivery.
    EXPECT_EQ(Fired(), std::vector<std::string>{Fire(0x01007C92)});
    // Resuming a waiting script gives the events back too.
    ASSERT_EQ(Ask(kIDEMsgTakesControl), 0u);
    ASSERT_EQ(Ask(kIDEMsgContinue, 1), 0u);
    EXPECT_EQ(tool->scriptEvents, 1u);
    ASSERT_EQ(Ask(kIDEMsgRunEnded), 0u);
    EXPECT_FALSE(Busy());
}

TEST_F(RunStateTest, AModuleThatGoesMidRunNoLongerHearsBreaks)
{
    ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
    EXPECT_TRUE(module->hearsBreak);
    // Deleting the document takes its module along. The break posted next would reach a dead
    // listener if the module had not stopped hearing it.
    delete doc;
    doc = nullptr;
    TKNoticeHub()->PostNotice(kTKNoticeUserBreak, 0);
    EXPECT_EQ(tool->stopFlag, 0u);
    // A run of no module ends all the same.
    EXPECT_EQ(runtime->Ask(0, kIDEMsgRunEnded, 0, nullptr), 0u);
    EXPECT_EQ(tool->queueCalls, 0u);
    EXPECT_FALSE(Busy());
}

TEST_F(RunStateTest, ADialogsProcedureIsCalledAtOnceOrWaitsAsATaskWhileARunGoesOn)
{
    std::vector<bool> inTask;
    // Notes for each procedure call whether it came from inside a task, which the recorded text
    // does not tell.
    runtime->onCall = [&](const char*, uint32_t, const SCValue*) { inTask.push_back(runtime->currentTask); };
    SCValue argument;
    argument.type = kSCLong;
    argument.payload = 7;
    const std::string call = "call " + std::to_string(IDEModuleWord(module)) + " Button1_Click 1 16";
    EXPECT_TRUE(WKVIRunDialogProcedure(tool, module, nullptr, "Button1_Click", 1, &argument));
    EXPECT_EQ(Fired(), std::vector<std::string>{call});
    // Without a module the call is refused and reaches no procedure; it would otherwise add a
    // third entry to inTask.
    EXPECT_FALSE(WKVIRunDialogProcedure(tool, nullptr, nullptr, "Button1_Click", 0, nullptr));
    ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
    // Cleared so that the next comparison sees only the call made during the run.
    runtime->calls.clear();
    EXPECT_TRUE(WKVIRunDialogProcedure(tool, module, nullptr, "Button1_Click", 1, &argument));
    EXPECT_EQ(Fired(), std::vector<std::string>{call}) << "the task has run before the call returns";
    // The first call, made with no run going on, is direct; the second goes through a task.
    EXPECT_EQ(inTask, (std::vector<bool>{false, true}));
    ASSERT_EQ(Ask(kIDEMsgRunEnded), 0u);
}

TEST_F(RunStateTest, TheEndOfARunSwitchesTheBarsOnAndIsAnnounced)
{
    TKValue value;
    TKValueInitRecord(&value);
    // The bars are switched off first, so that finding them on afterwards is the work of the run's
    // end.
    TKValueSet(&value, 0, kTKValBool);
    TKSetById(app, 0, kTKPropBarsSwitch, &value, 0);
    // The ear is in place before the run starts, so an announcement made too early would be heard
    // as well.
    HubEar ear(kIDENoticeRunEnded);
    ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
    EXPECT_TRUE(ear.heard.empty());
    ASSERT_EQ(Ask(kIDEMsgRunEnded), 0u);
    EXPECT_EQ(ear.heard, (std::vector<std::pair<uint32_t, uintptr_t>>{{kIDENoticeRunEnded, 0}}));
    // Reads the property back into the same value, replacing the zero stored there.
    TKInvokeById(app, 0, kTKPropBarsSwitch, &value, 0);
    EXPECT_NE(value.payload, 0u);
    TKValueClear(&value);
}

TEST_F(RunStateTest, ARunEndedOnASealedDocumentShowsTheModuleAnewInTheEditor)
{
    struct Case {
        const char* what;
        uint32_t editorState;
        bool sealed;  // the active document
        bool update;
    };
    // The module is shown anew only when both conditions hold; the second and third cases each
    // take one away.
    const Case cases[] = {
        {"the editor open on a sealed document", 1, true, true},
        {"the editor closed", 0, true, false},
        {"a document not sealed", 1, false, false},
    };
    // The run's end looks at the active document, so the fixture's document is pinned as that one
    // for all the cases.
    VRDPinDocument(app, doc);
    for (const Case& c : cases) {
        runtime->editorState = c.editorState;
        if (c.sealed)
            doc->flags |= kVRDDocFlagFormatProtected;
        else
            doc->flags &= ~kVRDDocFlagFormatProtected;
        ASSERT_EQ(Ask(kIDEMsgRunStarts), 0u);
        // Cleared between start and end, so that only calls made by the end are compared, and any
        // extra one fails the case.
        runtime->calls.clear();
        ASSERT_EQ(Ask(kIDEMsgRunEnded), 0u);
        const std::string update = "update " + std::to_string(IDEModuleWord(module));
        EXPECT_EQ(runtime->calls, c.update ? std::vector<std::string>{update} : std::vector<std::string>{})
            << c.what;
    }
    doc->flags &= ~kVRDDocFlagFormatProtected;
    VRDPinDocument(app, nullptr);
}

TEST_F(RunStateTest, OnlyARunTimeErrorsMessageIsShownByTheSpreadsheet)
{
    // Fetched by its id, so the comparison holds whatever language the text is in.
    const std::string caption = WKVIText(tool, kSCErrorCaption);
    ASSERT_FALSE(caption.empty());
    struct Case {
        const char* name;
        const char* caption;
        uint32_t captionId;
        // 0 says the message box has been shown here, 1 leaves the message to the runtime. Caption
        // and id must both match: the right caption with the id one higher still gives 1.
        uintptr_t outWord;
    } cases[] = {
        {"the error caption and id", caption.c_str(), kSCErrorCaption, 0},
        {"the error caption with another id", caption.c_str(), kSCErrorCaption + 1, 1},
        {"another caption with the error id", "Script", kSCErrorCaption, 1},
        {"no caption", nullptr, kSCErrorCaption, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An answer is queued only where a box is expected; a box shown in another case would meet
        // no prepared answer.
        if (c.outWord == 0) W32QueueMessageBoxAnswer(IDOK, "Division by zero");
        IDEScriptMessage message{"Division by zero", c.caption, c.captionId};
        // 7 is neither possible answer, so a callback that leaves the word unwritten is noticed.
        uintptr_t out = 7;
        ASSERT_EQ(Ask(kIDEMsgScriptMessage, reinterpret_cast<uintptr_t>(&message), &out), 0u);
        EXPECT_EQ(out, c.outWord);
        EXPECT_EQ(W32TakeMessageBoxCalls().size(), c.outWord == 0 ? 1u : 0u);
        TKViewState* state = TKActiveFrameState();
        ASSERT_NE(state, nullptr);
        // The error box mode may be counted only while the box is up, so it must be gone again
        // here.
        EXPECT_FALSE(state->ModeCounted(kTKModeErrorBox));
    }
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
}

TEST_F(RunStateTest, WithoutARecorderItsMessagesFailAndNothingElseHappens)
{
    for (uint32_t code : {kIDEMsgToggleRecording, kIDEMsgRecordHere}) {
        EXPECT_EQ(Ask(code), kIDEFailed) << code;
        // The messages fail in the same way with module word 0, so the refusal does not hinge on
        // finding a module.
        EXPECT_EQ(runtime->Ask(0, code, 0, nullptr), kIDEFailed) << code << " without a module";
    }
    EXPECT_EQ(tool->queueCalls, 0u);
}

}  // namespace

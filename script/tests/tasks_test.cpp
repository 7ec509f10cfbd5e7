// Script tasks over the recording engine: a document's script module made through the
// document's script interface, events run at once or after the command or modal loop that
// raised them, procedure calls at once, and what a run leaves behind.
#include "script/tests/module_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkeventtask.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmember.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"
#include "script/idemodule.h"
#include "script/scerror.h"
#include "script/scstartup.h"
#include "script/sctask.h"
#include "script/wkvitool.h"
#include "shell/vrdframeworktool.h"
#include "testsupport/script/recording_engine.h"

#include <string>
#include <vector>

namespace {

// Adds nothing to ModuleTest and serves to group the tests. They share one pattern: load the
// recording runtime with the answers it is to give (states) or with hooks (onFire, onStep), raise
// an event on the document's script interface, then read the recorded calls, the deferred count
// and the reports. Events held back need RunTasks before they show in Fired().
class TasksTest : public ModuleTest {};

TEST_F(TasksTest, TheDocumentsModuleHoldsItsStandardHandles)
{
    EXPECT_EQ(module->GetClassId(), kIDEcMViewDSetId);
    EXPECT_EQ(doc->QueryIface(kTKIfaceDocScripts), scripts) << "made once";
    // An assertion that ends the test, because the next lines index the first three handles.
    ASSERT_GE(module->handles.Handles().size(), 3u);
    EXPECT_EQ(module->handles.Handles()[0]->kinds, kVHModule);
    EXPECT_EQ(module->handles.Handles()[1]->kinds, kVHApplication);
    EXPECT_EQ(module->handles.Handles()[2]->kinds, kVHDocument);
    EXPECT_EQ(VHGetTarget(module->documentHandle), doc);
    EXPECT_EQ(VHGetTarget(module->applicationHandle), app);
}

TEST_F(TasksTest, AnEventOutsideACommandRunsAtOnce)
{
    // No RunTasks follows, so the recorded call can only come from within FireEvent itself.
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    EXPECT_EQ(Fired(), std::vector<std::string>{Fire(kVRDCmdDocLock)});
    EXPECT_EQ(SCDeferredCount(), 0u);
    EXPECT_EQ(runtime->currentTask, nullptr) << "the runtime's task before the run is given back";
}

TEST_F(TasksTest, AnEventRaisedByACommandRunsAfterIt)
{
    // The document's handle hears its Lock command, as a script that handles it would.
    VHSetEventLink(module->documentHandle, kVRDCmdDocLock, true);
    // A list rather than one flag, so that {false} proves two things: the event ran exactly once,
    // and no command was running when it did.
    std::vector<bool> duringCommand;
    runtime->onFire = [&] { duringCommand.push_back(TKCommandRunning()); };
    TKValue arg;
    TKValueInitRecord(&arg);
    TKValueSet(&arg, 0, kTKValBool);
    // A raised error is caught and turned into a value, so a failure shows its code and the test
    // goes on to its other checks.
    TKCaught caught = TKCatch([&] { TKExecuteCommand(doc, nullptr, kVRDCmdDocLock, &arg, 1, 0, 0); });
    EXPECT_FALSE(caught) << std::hex << caught.code;
    // Outside any task that may wait, the scheduler runs it next.
    RunTasks();
    EXPECT_EQ(Fired(), std::vector<std::string>{Fire(kVRDCmdDocLock)});
    EXPECT_EQ(duringCommand, std::vector<bool>{false}) << "deferred to the command's end";
    EXPECT_EQ(SCDeferredCount(), 0u);
}

TEST_F(TasksTest, TheUndoCommandsEventLeavesItTheUsersLastStepToUndo)
{
    // The application's handle hears its EditUndo, as a script that handles it would.
    VHSetEventLink(module->applicationHandle, kVRDCmdEditUndo, true);
    // Saved as 1 inside the step and then set to 2, so undoing this step gives 1. Had the event
    // opened a step of its own first, the undo would have taken back that one and left 2.
    uint32_t word = 1;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKUndoSaveWord(&word, kTKUndoMode);
    word = 2;
    TKUndoEndStep();
    TKCaught caught = TKCatch([&] { TKExecuteCommand(app, nullptr, kVRDCmdEditUndo, nullptr, 0, 0, 0); });
    EXPECT_FALSE(caught) << std::hex << caught.code;
    RunTasks();
    EXPECT_EQ(word, 1u) << "the undo took back an empty step of the event's";
    // The expected line is spelled out with the application handle's serial, as this event belongs
    // to app and not to doc.
    EXPECT_EQ(Fired(), std::vector<std::string>{"fire " + std::to_string(IDEModuleWord(module)) + " " +
                                                std::to_string(module->applicationHandle->serial) + " " +
                                                std::to_string(kVRDCmdEditUndo) + " 0 0"});
}

TEST_F(TasksTest, EventsDuringAModalLoopRunAfterItInOrder)
{
    // The argument is a direction, not a number of loops: 0 counts a modal loop in, 1 further down
    // counts it out.
    TKModalCount(0);
    // Two different events, so that the final comparison shows their order as well as their
    // number.
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    scripts->FireEvent(doc, kVRDCmdDocSave, 0);
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(SCDeferredCount(), 2u);
    RunTasks();
    EXPECT_TRUE(Fired().empty()) << "the modal loop is still up";
    TKModalCount(1);
    // Waits at most 20 passes of 60 ms, 1.2 seconds, and stops as soon as nothing is deferred. If
    // the events never run, the comparison below fails instead of the test hanging.
    for (int pass = 0; pass < 20 && SCDeferredCount(); ++pass) {
        Sleep(60);
        RunTasks();
    }
    EXPECT_EQ(Fired(), (std::vector<std::string>{Fire(kVRDCmdDocLock), Fire(kVRDCmdDocSave)}));
}

TEST_F(TasksTest, AProcedureCallRunsAtOnceEvenInAModalLoop)
{
    TKModalCount(0);
    WKVIRunProcedure(tool, module, module->documentHandle, "Main", 5, kSCRunByName);
    EXPECT_EQ(Fired(),
              std::vector<std::string>{"call " + std::to_string(IDEModuleWord(module)) + " Main 0 5"});
    // The modal loop that holds events back does not hold back a procedure call, so nothing was
    // queued.
    EXPECT_EQ(SCDeferredCount(), 0u);
}

TEST_F(TasksTest, WithScriptEventsOffFiringDoesNothing)
{
    tool->scriptEvents = 0;
    // Kept to compare by address afterwards: a step opened by either firing would be the newest
    // one.
    TKUndoStep* newest = TKUndoNewestStep();
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    // The second firing takes the case that would otherwise be deferred, so both the immediate and
    // the held-back way are covered by the switch.
    TKModalCount(0);
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(SCDeferredCount(), 0u);
    EXPECT_EQ(TKUndoNewestStep(), newest) << "no undo step either";
}

TEST_F(TasksTest, ARunGoesOnUntilItEndsAndAnErrorIsReportedOnce)
{
    struct Case {
        // The first state answers the firing and each later one answers a step, so {1, 1, 0} gives
        // two steps and {1, 9} gives one.
        std::vector<uint16_t> states;
        size_t steps;
        // 0 means that the runtime has a text for the error, 1 that it has none, which selects the
        // code reported.
        uint16_t textAnswer;  // the runtime's answer when asked for the error's text
        std::vector<uint32_t> reported;
    };
    const Case cases[] = {
        {{1, 1, 0}, 2, 0, {}},  // running, running, ended
        {{2, 3}, 1, 0, {}},  // waiting for a message, then stopped
        {{1, 9}, 1, 0, {kSCErrScriptText}},  // a script error of number 9, with the runtime's text
        {{1, 9}, 1, 1, {kSCErrScriptNumber}},  // the same without a text: its number
    };
    for (const Case& c : cases) {
        // The runtime, the tool and the report list are shared by the rows. Calls, the error flag
        // and reports left by one row would be counted in the next.
        runtime->calls.clear();
        runtime->states = c.states;
        runtime->errorTextAnswer = c.textAnswer;
        tool->errorReported = false;
        Reported().clear();
        scripts->FireEvent(doc, kVRDCmdDocLock, 0);
        size_t steps = 0;
        size_t textAsked = 0;
        for (const std::string& call : runtime->calls) {
            // Each comparison adds 1 when it is true. The 9 in the text asked for is the last
            // state of the two error rows.
            steps += call == "step";
            textAsked += call == "error text 9";
        }
        EXPECT_EQ(steps, c.steps) << c.states.size();
        EXPECT_EQ(tool->errorReported, !c.reported.empty());
        // These two sizes can be compared because a row reports one error at most: one request for
        // the text per report, and none where the run ended or was stopped.
        EXPECT_EQ(textAsked, c.reported.size()) << "the runtime is asked for the text of the number";
        EXPECT_EQ(Reported(), c.reported);
        EXPECT_EQ(TKScriptCallDepth(), 0u);
    }
}

TEST_F(TasksTest, AScriptWaitingForAMessageLetsThePumpTakeInputUntilItIsResumed)
{
    runtime->states = {2, 2, 0};  // waiting, still waiting, then ended once resumed
    std::vector<uint16_t> flags;
    // Called once for the step and again for the resumption. The first call asks for the
    // resumption and the second only notes the flags, so the script is resumed once.
    runtime->onStep = [&] {
        // Read while the run is at this point, since the flags change between the two calls.
        flags.push_back(app->eventTask->pumpFlags);
        if (flags.size() > 1) return;
        auto* task = static_cast<SCcScriptTask*>(runtime->currentTask);
        // The value 5 and kind 1 set here come back in the recorded "resume 5 1".
        task->resumePending = true;
        task->resumeValue = 5;
        task->resumeKind = 1;
    };
    runtime->calls.clear();
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    // The hook holds a reference to flags, a local of this test, and must not outlive it.
    runtime->onStep = nullptr;
    EXPECT_EQ(flags, (std::vector<uint16_t>{kTKPumpWaitCursor,
                                            kTKPumpNoKeyboard | kTKPumpNoMouse | kTKPumpWaitCursor}))
        << "keys and clicks while it waits, none once it goes on";
    std::vector<std::string> steps;
    // Keeps only the steps and resumptions, the latter by their beginning because their figures
    // follow. The runtime records other calls too, such as the firing.
    for (const std::string& call : runtime->calls)
        if (call == "step" || call.rfind("resume", 0) == 0) steps.push_back(call);
    EXPECT_EQ(steps, (std::vector<std::string>{"step", "resume 5 1"}));
}

TEST_F(TasksTest, AnEventWhoseModuleWentRunsNothing)
{
    TKModalCount(0);
    scripts->FireEvent(doc, kVRDCmdDocLock, 0);
    // Makes sure that an event is really waiting when its module is deleted; without one the test
    // would pass for nothing.
    ASSERT_EQ(SCDeferredCount(), 1u);
    // The list gives up the module and the test deletes it, so the fixture's module pointer must
    // not be used from here on.
    delete TKObjListRemoveById(&doc->collection, kIDEcMViewDSetId, 0);
    TKModalCount(1);
    for (int pass = 0; pass < 20 && SCDeferredCount(); ++pass) {
        Sleep(60);
        RunTasks();
    }
    // The event leaves the queue although it fired nothing, so an event without a module does not
    // stay behind.
    EXPECT_EQ(SCDeferredCount(), 0u);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(TasksTest, TheRuntimesDialogEventRunsAsATaskOfItsOwn)
{
    SEEventCallback callback = RecordingEngineLast()->eventCallback;
    ASSERT_NE(callback, nullptr) << "given to the engine as the runtime opened";
    // The second and third rows differ only in the flag: 1040 with flag 1 is no error, while 1040
    // with flag 0 sets errorReported.
    struct Case {
        const char* name;
        uint32_t flag;
        std::vector<uint16_t> states;
        bool error;
    } cases[] = {
        {"ended at once", 0, {0}, false},
        {"handled by the dialog", 1, {1040}, false},
        {"the same answer without the flag is an error", 0, {1040}, true},
        {"running, then ended", 1, {1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->calls.clear();
        runtime->states = c.states;
        tool->errorReported = false;
        Reported().clear();
        std::vector<std::string> during;
        // The task and its pump exist only during the run, so they are looked at from inside the
        // firing.
        runtime->onFire = [&] {
            during.push_back(static_cast<SCcScriptTask*>(runtime->currentTask)->name);
            EXPECT_NE(app->eventTask, nullptr);
            EXPECT_EQ(app->eventTask, static_cast<SCcScriptTask*>(runtime->currentTask)->pump);
        };
        SCValue argument = RecordingEngineLast()->String("OK");
        TKcEventTask* before = app->eventTask;
        // Of these arguments the 7, the count 1 and the flag appear in the recorded line, "fire 0
        // 0 7 1 1" for flag 1; the 42 does not.
        callback(42, 7, 1, &argument, c.flag);
        EXPECT_EQ(Fired(), std::vector<std::string>{"fire 0 0 7 1 " + std::to_string(c.flag)});
        EXPECT_EQ(during, std::vector<std::string>{"DLG Event Task"});
        EXPECT_EQ(tool->errorReported, c.error);
        EXPECT_EQ(app->eventTask, before) << "the task's message pump went with it";
        EXPECT_EQ(runtime->currentTask, nullptr);
    }
}

TEST_F(TasksTest, TheSpeechChannelsUndoUndoesTheLastStepAndItsOtherCommandsRunAsOneUndoableStep)
{
    SEEventCallback callback = RecordingEngineLast()->eventCallback;
    ASSERT_NE(callback, nullptr);
    struct Case {
        const char* what;
        std::vector<const char*> arguments;
        bool undone;  // the step made before is undone
        bool fired;
        bool undoableRun;  // what the script did is one step the user can undo
    };
    // The third and fourth texts decide together and are matched by their beginnings:
    // ".EditUndoAll" with "SPEECHCHANNEL 2" counts as the channel's undo, but "SPEECH" is too
    // short to match and its script runs.
    const Case cases[] = {
        {"the channel's undo", {"a", "b", ".EditUndo", "SPEECHCHANNEL"}, true, false, false},
        {"the channel's undo, longer texts",
         {"a", "b", ".EditUndoAll", "SPEECHCHANNEL 2"},
         true,
         false,
         false},
        {"another command of the channel", {"a", "b", ".EditCopy", "SPEECHCHANNEL"}, false, true, true},
        {"another channel", {"a", "b", ".EditUndo", "SPEECH"}, false, true, false},
        {"three arguments: no fourth is read", {"a", "b", ".EditUndo"}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved as 0 and then set to 1, so 0 after the callback means that the callback undid this
        // step.
        uint32_t word = 0;
        TKUndoBeginStep(0, kTKStepUndoable, true);
        TKUndoSaveWord(&word, kTKUndoMode);
        word = 1;
        TKUndoEndStep();
        // Stands for a change made by the script. It is saved for undo during the firing, so it
        // can be taken back only if the run left an undoable step.
        uint32_t changed = 0;
        runtime->onFire = [&] {
            TKUndoSaveWord(&changed, kTKUndoMode);
            changed = 1;
        };
        runtime->calls.clear();
        std::vector<SCValue> arguments;
        for (const char* text : c.arguments) arguments.push_back(RecordingEngineLast()->String(text));
        // The count passed is the real size of the list. In the last row that is 3, and a fourth
        // element would lie past its end.
        callback(42, 7, uint32_t(arguments.size()), arguments.data(), 0);
        // Checked before the undo below, which could otherwise take back the step made for word.
        EXPECT_EQ(word, c.undone ? 0u : 1u);
        EXPECT_EQ(Fired().size(), c.fired ? 1u : 0u);
        if (c.fired) {
            EXPECT_EQ(changed, 1u);
            TKUndoPerform(nullptr);
            EXPECT_EQ(changed, c.undoableRun ? 0u : 1u);
        }
        runtime->onFire = nullptr;
        // The steps hold the addresses of word and changed, which end with this row, so they are
        // dropped before the next.
        TKUndoFlush();
    }
}

}  // namespace

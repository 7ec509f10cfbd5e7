// What the module hears of its document once its runtime is attached: the document's closing
// ends a run held and stops the module's task, its seal and the hiding of its hosts show the
// module anew in the editor; a module that goes is forgotten by the runtime and hears no more.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tklink.h"
#include "framework/kernel/tktask.h"
#include "framework/kernel/tkundo.h"

#include <string>
#include <vector>

namespace {

// A task that never runs: the one the runtime says drives it.
class Held final : public TKcTask {
public:
    // The priority starts at 100, well away from the 0 that a stopped task is left with, so the
    // closing test can tell the two apart.
    Held() : TKcTask("Held", nullptr, kPriority, 0, kTKTaskHeld, 0) {}
    void Run() override {}
    static constexpr uint8_t kPriority = 100;
};

class DocumentNoticesTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The tests post on the document's own link interface, so a notice reaches the module only
        // if the module listens to this document.
        links = static_cast<TKcLinkIface*>(doc->CastTo(kTKTraitLinkIface));
        ASSERT_NE(links, nullptr);
    }
    void TearDown() override
    {
        // The closing test points the runtime at tasks that live on its stack, so the pointer is
        // cleared before the base fixture takes the runtime down.
        runtime->currentTask = nullptr;
        ModuleTest::TearDown();
    }
    std::string Update() const { return "update " + std::to_string(IDEModuleWord(module)); }
    TKcLinkIface* links = nullptr;
};

// Each row sets the runtime's state by hand, posts one closing notice and reads its effects.
// Ending the run needs the running test and a run state of 2 or 3; stopping needs the running test
// and a task. In the first row state 2 alone does nothing, as running is 0.
TEST_F(DocumentNoticesTest, ClosingTheDocumentEndsAHeldRunAndStopsTheTaskThatDrivesIt)
{
    IDEAttachRuntime(module);
    struct Case {
        const char* what;
        uint32_t running;  // the runtime's running test
        uint32_t runState;
        bool task;  // a task drives the runtime
        bool endRun;
        bool stopped;
    };
    const Case cases[] = {
        {"nothing runs", 0, 2, true, false, false},
        {"a run goes on", 1, 1, true, false, true},
        {"a run held (2)", 1, 2, true, true, true},
        {"a run held (3) without a task", 1, 3, false, true, false},
    };
    const std::string endRun = "end run " + std::to_string(IDEModuleWord(module));
    for (const Case& c : cases) {
        // A new task for each row, because a stopped one stays at priority 0 and would spoil the
        // next row's check.
        Held task;
        runtime->calls.clear();
        runtime->running = c.running;
        runtime->runState = c.runState;
        runtime->currentTask = c.task ? &task : nullptr;
        // Cleared by hand, or the flag raised by one row would be read as the result of the next.
        tool->stopFlag = 0;
        links->PostNotice(kVRDNoticeClosing, reinterpret_cast<uintptr_t>(doc));
        EXPECT_EQ(runtime->calls, c.endRun ? std::vector<std::string>{endRun} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(tool->stopFlag, c.stopped ? 1u : 0u) << c.what;
        EXPECT_EQ(task.priority, c.stopped ? 0 : Held::kPriority) << c.what;
        // The task dies at the end of this pass, so the runtime must not keep its address.
        runtime->currentTask = nullptr;
    }
}

// The seal shows the module anew at editor state 2, while the hiding of hosts needs more: 3 does
// it and 2 does not.
TEST_F(DocumentNoticesTest, TheSealAndTheHostsHidingShowTheModuleAnewWhileTheEditorShowsIt)
{
    // The editor is put on the module first, so the silence before attaching can only come from
    // the module not listening yet.
    runtime->editorState = 1;
    runtime->calls.clear();
    links->PostNotice(kVRDNoticeSealed, 1);
    EXPECT_TRUE(runtime->calls.empty()) << "not heard before the runtime is attached";
    IDEAttachRuntime(module);
    struct Case {
        const char* what;
        uint32_t notice;
        uintptr_t data;
        uint32_t editorState;
        uint32_t queueCalls;
        bool update;
    };
    const Case cases[] = {
        {"sealed, the editor on the module", kVRDNoticeSealed, 1, 2, 0, true},
        {"sealed, the editor elsewhere", kVRDNoticeSealed, 1, 0, 0, false},
        {"unsealed", kVRDNoticeSealed, 0, 1, 0, false},
        {"sealed while calls are queued", kVRDNoticeSealed, 1, 1, 1, false},
        {"hosts hidden, the editor active", kTKNoticeHostHide, 0, 3, 0, true},
        {"hosts hidden, the editor not active", kTKNoticeHostHide, 0, 2, 0, false},
    };
    for (const Case& c : cases) {
        runtime->calls.clear();
        runtime->editorState = c.editorState;
        tool->queueCalls = c.queueCalls;
        links->PostNotice(c.notice, c.data);
        EXPECT_EQ(runtime->calls, c.update ? std::vector<std::string>{Update()} : std::vector<std::string>{})
            << c.what;
    }
    tool->queueCalls = 0;
}

TEST_F(DocumentNoticesTest, AModuleDeletedUndoablyHearsItsDocumentAgainOnceItsDeleteIsUndone)
{
    IDEAttachRuntime(module);
    runtime->editorState = 1;
    TKUndoBeginStep(0, kTKStepUndoable, true);
    // Deleted in undo mode inside an open step, the module stays alive in the undo log, so the
    // pointer can be used again after the undo.
    doc->DeleteChild(module, kTKUndoMode);
    TKUndoEndStep();
    runtime->calls.clear();
    links->PostNotice(kVRDNoticeSealed, 1);
    EXPECT_TRUE(runtime->calls.empty()) << "not while it is deleted";
    TKUndoPerform(nullptr);
    runtime->calls.clear();
    links->PostNotice(kVRDNoticeSealed, 1);
    // Exactly one update: the undo restores the listening once, not twice.
    EXPECT_EQ(runtime->calls, std::vector<std::string>{Update()});
}

TEST_F(DocumentNoticesTest, AModuleThatGoesIsForgottenByTheRuntimeAndHearsTheDocumentNoMore)
{
    IDEAttachRuntime(module);
    // The word is taken while the module exists; after the delete the pointer must not be used.
    const std::string word = std::to_string(IDEModuleWord(module));
    runtime->calls.clear();
    delete TKObjListRemoveById(&doc->collection, kIDEcMViewDSetId, 0);
    EXPECT_EQ(runtime->calls, std::vector<std::string>{"forget " + word});
    runtime->calls.clear();
    // State 1 is enough for a listening module to be updated by the seal, so the empty list below
    // shows that the link is gone.
    runtime->editorState = 1;
    runtime->running = 1;
    links->PostNotice(kVRDNoticeSealed, 1);
    links->PostNotice(kVRDNoticeClosing, reinterpret_cast<uintptr_t>(doc));
    links->PostNotice(kTKNoticeHostHide, 0);
    EXPECT_TRUE(runtime->calls.empty());
}

}  // namespace

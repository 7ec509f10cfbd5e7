// The script editor opened by id on a document's script module: the object the mode chooses, the
// active view's object marked current, the warning when it holds no scripts, a sealed document
// refused and the runtime's refusal reported as a script error; and the checked @function
// defined in it once the user accepts.
#include "script/tests/module_fixture.h"

#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tktask.h"
#include "framework/windows/tkwdialog.h"
#include "framework/windows/tkwview.h"
#include "script/scerror.h"
#include "shell/vrddocprops.h"
#include "shell/vrdscriptholder.h"
#include "shell/vrdsystemtool.h"

#include <string>
#include <vector>

namespace {

// An object of the document that can carry scripts.
class Scripted final : public TKcNRoot {
public:
    explicit Scripted(TKcNRoot* owner) : TKcNRoot(owner) { TKConstructed(this, 0); }
    // Answers the embedded holder for the script holder trait and leaves every other class to the
    // base. A plain view lacks this answer, which is how the tests get an object without scripts.
    void* CastTo(TKClassId id) override
    {
        return id == kCETraitScriptHolder ? &holder : TKcNRoot::CastTo(id);
    }
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKcScriptHolder holder{this};
};

// A view whose named object is the one it shows.
class View final : public TKcNRoot {
public:
    View() : TKcNRoot(nullptr) { TKConstructed(this, 0); }
    TKcObject* GetNamedObject() override { return shown; }
    TKcObject* shown = nullptr;
};

class ScriptEditorTest : public ModuleTest {
protected:
    // The active view is cleared before the views are deleted, so the application never points at
    // a dead one. The scripted object goes before the base tears down the document that owns it.
    // Deleting the pointers a test left null does nothing.
    void TearDown() override
    {
        TKSetActiveView(nullptr);
        delete view;
        delete plain;
        delete scripted;
        ModuleTest::TearDown();
    }
    // Runs the command with the mode as its single short argument. The result is false when
    // nothing was thrown; otherwise its code names the error.
    TKCaught Show(uint16_t mode)
    {
        TKArgList args(1);
        TKValueSet(&args[0], mode, kTKValShort);
        return TKCatch(
            [&] { TKExecuteCommand(doc, nullptr, kIDECmdShowScriptEditor, args.Records(), 1, 0, 0); });
    }
    std::string ShowCall(uintptr_t handle) const
    {
        return "show editor " + std::to_string(IDEModuleWord(module)) + " " + std::to_string(handle);
    }
    // Keeps only the calls that begin with "show editor", since the command may make other runtime
    // calls on the way.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const std::string& call : runtime->calls)
            if (call.rfind("show editor", 0) == 0) shown.push_back(call);
        return shown;
    }
    View* view = nullptr;
    View* plain = nullptr;  // holds no scripts
    Scripted* scripted = nullptr;
};

TEST_F(ScriptEditorTest, TheModeChoosesWhatTheEditorShows)
{
    scripted = new (kTKAllocUnmanaged, kTKGeneralPool) Scripted(doc);
    view = new (kTKAllocUnmanaged, kTKGeneralPool) View;
    plain = new (kTKAllocUnmanaged, kTKGeneralPool) View;
    enum Choice { kNone, kModule, kObject };
    struct Case {
        const char* what;
        uint32_t editorState;
        uint16_t mode;
        TKcObject* shown;  // the active view's object; null: no active view
        Choice choice;
        bool warned;
    };
    // Mode 1 asks for the active view's object, 2 for the module and 3 for the editor as it is.
    // With editor state 2 the module is already shown, so mode 2 chooses nothing. Mode 1 falls
    // back to the module, with a warning, when the view's object holds no scripts or there is no
    // active view.
    const Case cases[] = {
        {"the module's scripts", 0, 2, nullptr, kModule, false},
        {"as it is", 0, 3, nullptr, kNone, false},
        {"already showing the module", 2, 2, nullptr, kNone, false},
        {"the active view's object", 0, 1, scripted, kObject, false},
        {"a view of nothing that holds scripts", 0, 1, plain, kModule, true},
        {"no active view", 0, 1, nullptr, kModule, true},
    };
    for (const Case& c : cases) {
        runtime->editorState = c.editorState;
        runtime->calls.clear();
        Reported().clear();
        view->shown = c.shown;
        TKSetActiveView(c.shown ? view : nullptr);
        EXPECT_FALSE(Show(c.mode)) << c.what;
        VHandle* chosen = nullptr;
        // The object's handle is looked up by its target after the command has run, and compared
        // by serial below.
        for (VHandle* handle : module->handles.Handles())
            if (c.choice == kObject && VHGetTarget(handle) == scripted) chosen = handle;
        if (c.choice == kModule) chosen = module->moduleHandle;
        ASSERT_TRUE(c.choice == kNone || chosen) << c.what;
        // The editor is shown exactly once in every case; when nothing is chosen the handle passed
        // is 0, as for mode 3.
        EXPECT_EQ(Shown(), std::vector<std::string>{ShowCall(chosen ? chosen->serial : 0)}) << c.what;
        if (chosen) {
            EXPECT_TRUE(chosen->kinds & kVHCurrent) << c.what << ": it is the editor's current object";
        }
        EXPECT_EQ(Reported(),
                  c.warned ? std::vector<uint32_t>{kSCWarnNoScriptObject} : std::vector<uint32_t>{})
            << c.what;
    }
}

TEST_F(ScriptEditorTest, TheRuntimesRefusalIsReportedAsAScriptErrorAndASealedDocumentIsRefused)
{
    runtime->showEditorAnswer = 23;
    runtime->errorTextAnswer = 1;
    // The runtime's refusal is reported but not thrown, so Show catches nothing; the sealed
    // document below does throw, with its own code.
    EXPECT_FALSE(Show(2));
    EXPECT_EQ(Reported(), std::vector<uint32_t>{kSCErrScriptNumber});
    runtime->showEditorAnswer = 0;
    runtime->calls.clear();
    doc->flags |= kVRDDocFlagFormatProtected;
    EXPECT_EQ(Show(2).code, kIDEErrScriptsLocked);
    // The refusal comes before the runtime is asked for anything.
    EXPECT_TRUE(runtime->calls.empty());
    doc->flags &= ~kVRDDocFlagFormatProtected;
}

// The dialogs asked for, each ended by the user with the next code.
std::vector<uint32_t> gDialogs;
// Read when the task runs, so it must be set before the command opens the dialog.
uint16_t gEndCode = 0;
class EndDialog final : public TKcTask {
public:
    explicit EndDialog(UIMScDialog* dialog)
        : TKcTask("EndDialog", nullptr, 200, 0, 1, kTKModeBase), dialog(dialog)
    {
        TKConstructed(this, 0);
    }
    // Plays the user: the code is set before the modal loop is told to end, so that it is there
    // when the command reads it. The task destroys itself last and must not touch its members
    // after that.
    void Run() override
    {
        dialog->iface.SetEndCode(gEndCode);
        dialog->iface.EndModal();
        TKTaskDestroy(this);
    }
    UIMScDialog* dialog;
};
// Stands in for the application's dialog factory: notes the id asked for and returns a bare modal
// dialog together with a task that will end it.
UIMScDialog* AnsweredDialog(TKcWindow* parent, uint32_t id, TKcObject* owner, uintptr_t, uint32_t* hasClass)
{
    gDialogs.push_back(id);
    *hasClass = 0;
    auto* dialog =
        new (kTKAllocUnmanaged, kTKGeneralPool) UIMScDialog(parent, owner, kTKDlgModal, kTKAllocUnmanaged);
    // The pointer is not kept, because the task destroys itself once it has run.
    new (kTKAllocUnmanaged, kTKGeneralPool) EndDialog(dialog);
    return dialog;
}

TEST_F(ScriptEditorTest, TheCheckedAtFunctionIsDefinedInTheEditorOnlyWhenTheUserAccepts)
{
    // The factory is global, so the test takes it out again at its end; otherwise later dialogs
    // would be answered here too.
    DLGSetDialogFactory(AnsweredDialog);
    const std::string word = std::to_string(IDEModuleWord(module));
    struct Case {
        uint16_t endCode;
        std::vector<std::string> calls;
    };
    // End code 2 declines, so the editor is not touched; 1 accepts, so the editor is shown first
    // and the function is then defined in it.
    const Case cases[] = {
        {2, {}},
        {1, {"show editor " + word + " " + word, "define " + word + " " + word + " 2 0 @HALF(x)=x/2 0 0 0"}},
    };
    for (const Case& c : cases) {
        gDialogs.clear();
        gEndCode = c.endCode;
        module->pendingAtFunction = "@HALF(x)=x/2";
        runtime->calls.clear();
        EXPECT_FALSE(TKCatch([&] {
            TKExecuteCommand(doc, nullptr, kIDECmdCustomAtFunction, nullptr, 0, 0, 0);
        })) << c.endCode;
        EXPECT_EQ(gDialogs, std::vector<uint32_t>{11522}) << c.endCode;
        std::vector<std::string> calls;
        for (const std::string& call : runtime->calls)
            if (call.rfind("show editor", 0) == 0 || call.rfind("define", 0) == 0) calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << c.endCode;
        // Accepting uses up the pending text; declining leaves it as it was.
        EXPECT_EQ(module->pendingAtFunction, c.endCode == 1 ? "" : "@HALF(x)=x/2") << c.endCode;
    }
    DLGSetDialogFactory(nullptr);
}

}  // namespace

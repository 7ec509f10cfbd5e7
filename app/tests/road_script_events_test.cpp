// Scripts on an object's events: the application's attached script lists one of its commands,
// and when the user gives the command the module's Sub of that name runs once the command has
// ended and sets a cell. Ctrl+Z still takes back the user's typing; Window > Cascade arranges
// the windows and then runs its Sub; typing, which the script does not list, runs no Sub.
#include "road_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkundo.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "shell/vrdscriptholder.h"

#include <string>

namespace {

class RoadScriptEvents : public RoadTest {
protected:
    // The product's own engine (a test of the recording engine may have replaced it) with the
    // module's scripts, and the application's script listing the command.
    void Listen(uint32_t command, const std::string& scripts)
    {
        SERegisterEngine();
        ASSERT_TRUE(Start());
        const std::vector<VRDcCNVardle*> docs = Documents();
        ASSERT_EQ(docs.size(), 1u);
        auto* module =
            static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(docs[0]->QueryIface(kTKIfaceDocScripts)));
        ASSERT_NE(module, nullptr);
        Turn();
        IDEAttachRuntime(module);
        auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
        ASSERT_NE(runtime, nullptr);
        SESyntaxError syntax;
        ASSERT_EQ(runtime->TakeSource(IDEModuleWord(module), SEWideOf(scripts.c_str()), &syntax), 0)
            << scripts << " line " << syntax.line << ": " << syntax.text;
        auto* holder = static_cast<TKcScriptHolder*>(app->CastTo(kCETraitScriptHolder));
        ASSERT_NE(holder, nullptr);
        TKUndoBeginStep(0, kTKStepUndoable, true);
        TKScriptHolderSetEvent(holder, command, 1);
        TKUndoEndStep();
        module->RegisterScripts(app);
        book = Workbook();
        ASSERT_NE(book, nullptr);
    }
    BKcMViewDSet* book = nullptr;
};

TEST_F(RoadScriptEvents, CtrlZTakesBackTheTypingAndThenRunsTheUndoSub)
{
    ASSERT_NO_FATAL_FAILURE(Listen(kVRDCmdEditUndo, "Sub EditUndo\r\n[B2].Contents = 5\r\nEnd Sub\r\n"));
    Stroke(VK_HOME, false, true);
    Enter("7");
    EXPECT_EQ(CellNumber(book, 0, 0), 7);
    EXPECT_EQ(CellNumber(book, 1, 1), -1) << "B2 empty before the undo";
    Stroke('Z', false, true);
    EXPECT_EQ(CellNumber(book, 0, 0), -1) << "the undo took back an empty step instead of the typing";
    EXPECT_EQ(CellNumber(book, 1, 1), 5) << "the Sub ran once the undo had ended";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadScriptEvents, WindowCascadeArrangesTheWindowsAndRunsItsSub)
{
    ASSERT_NO_FATAL_FAILURE(
        Listen(kVRDCmdWindowCascade, "Sub WindowCascade\r\n[C3].Contents = 9\r\nEnd Sub\r\n"));
    HWND frame = DocumentFrame();
    ASSERT_TRUE(frame && IsZoomed(frame));
    PickFromMenu('W', 'C');
    EXPECT_FALSE(IsZoomed(frame)) << "the document window was not cascaded";
    EXPECT_EQ(CellNumber(book, 2, 2), 9) << "the Sub ran once the windows were arranged";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

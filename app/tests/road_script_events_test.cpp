// Scripts on an object's events: the application's attached script lists its EditUndo command,
// and when the user presses Ctrl+Z the module's Sub of that name runs once the command has
// ended and sets a cell; typing, which the script does not list, runs no Sub.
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

class RoadScriptEvents : public RoadTest {};

TEST_F(RoadScriptEvents, TheApplicationsScriptRunsItsSubWhenTheUserUndoes)
{
    // The product's own engine, which a test of the recording engine may have replaced.
    SERegisterEngine();
    ASSERT_TRUE(Start());
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    auto* module =
        static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(docs[0]->QueryIface(kTKIfaceDocScripts)));
    ASSERT_NE(module, nullptr);
    // The handler of the application's EditUndo command sets B2 to 5.
    const std::string sub = "Sub EditUndo\r\n[B2].Contents = 5\r\nEnd Sub\r\n";
    Turn();
    IDEAttachRuntime(module);
    auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
    ASSERT_NE(runtime, nullptr);
    SESyntaxError syntax;
    ASSERT_EQ(runtime->TakeSource(IDEModuleWord(module), SEWideOf(sub.c_str()), &syntax), 0)
        << sub << " line " << syntax.line << ": " << syntax.text;

    // The application's script handles the undo.
    auto* holder = static_cast<TKcScriptHolder*>(app->CastTo(kCETraitScriptHolder));
    ASSERT_NE(holder, nullptr);
    TKUndoBeginStep(0, kTKStepUndoable, true);
    TKScriptHolderSetEvent(holder, kVRDCmdEditUndo, 1);
    TKUndoEndStep();
    module->RegisterScripts(app);

    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    Stroke(VK_HOME, false, true);
    Enter("7");
    EXPECT_EQ(CellNumber(book, 0, 0), 7);
    EXPECT_EQ(CellNumber(book, 1, 1), -1) << "B2 empty before the undo";
    Stroke('Z', false, true);
    EXPECT_EQ(CellNumber(book, 1, 1), 5) << "the Sub ran once the undo had ended";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

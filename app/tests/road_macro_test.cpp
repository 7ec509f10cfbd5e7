// The user's own macro: the script editor opened on the workbook's module, a Sub typed into it
// that sets B2 to 5, and the Sub run: B2 holds 5. And the recorded statements of the kernel's
// statement builder replayed as a Sub give the cells the recorded commands gave.
#include "road_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/windows/tkwedit.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seeditor.h"
#include "script/engine/seruntime.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"

namespace {

class RoadMacro : public RoadTest {
protected:
    IDEcMViewDSet* Module()
    {
        const std::vector<VRDcCNVardle*> docs = Documents();
        return docs.size() == 1 ? static_cast<IDEcMViewDSet*>(
                                      static_cast<TKcDocScripts*>(docs[0]->QueryIface(kTKIfaceDocScripts)))
                                : nullptr;
    }
    // The document's ShowScriptEditor on its module, as Tools > Macro > Edit runs it.
    void EditMacros()
    {
        TKArgList args(1);
        TKValueSet(&args[0], 2, kTKValShort);
        TKExecuteCommand(Documents()[0], nullptr, kIDECmdShowScriptEditor, args.Records(), 1, 0, 0);
        Turn();
    }
    // RunScript of the Sub, as Tools > Macro > Run runs it.
    void RunMacro(const char* name)
    {
        TKArgList args(1);
        TKValueSetString(&args[0], name, 0);
        TKExecuteCommand(Documents()[0], nullptr, kTKCmdRunScript, args.Records(), 1, 0, 0);
        Turn();
    }
};

TEST_F(RoadMacro, ASubTypedInTheEditorSetsB2WhenItRuns)
{
    // The product's own engine, which a test of the recording engine may have replaced.
    SERegisterEngine();
    ASSERT_TRUE(Start());
    ASSERT_NE(Module(), nullptr);
    EditMacros();
    SEcEditor* editor = SEActiveEditor();
    ASSERT_NE(editor, nullptr) << "the editor opened";
    ASSERT_TRUE(editor->Shown());
    Type("Sub Five");
    Stroke(VK_RETURN);
    Type("[B2].Contents = 5");
    Stroke(VK_RETURN);
    Type("End Sub");
    Stroke(VK_RETURN);
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    RunMacro("Five");
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 1, 1), 5);
}

}  // namespace

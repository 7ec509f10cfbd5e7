// Scripts on an object's events: the application's attached script lists one of its commands,
// and when the user gives the command the module's Sub of that name runs once the command has
// ended and sets a cell. Ctrl+Z still takes back the user's typing; Window > Cascade arranges
// the windows and then runs its Sub; typing, which the script does not list, runs no Sub. A Sub
// bound by its event's name to a range runs when the user types into the range, not elsewhere.
#include "road_fixture.h"

#include "cellengine/cefolder.h"
#include "framework/ids/ids.h"
#include "framework/kernel/tkundo.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "sheet/range/shrange.h"
#include "shell/vrdscriptholder.h"

#include <array>
#include <string>

namespace {

class RoadScriptEvents : public RoadTest {
protected:
    // The product's own engine (a test of the recording engine may have replaced it) with the
    // module's scripts, and the application's script listing the command (0: none).
    void Listen(const std::string& scripts, uint32_t command)
    {
        SERegisterEngine();
        ASSERT_TRUE(Start());
        const std::vector<VRDcCNVardle*> docs = Documents();
        ASSERT_EQ(docs.size(), 1u);
        module =
            static_cast<IDEcMViewDSet*>(static_cast<TKcDocScripts*>(docs[0]->QueryIface(kTKIfaceDocScripts)));
        ASSERT_NE(module, nullptr);
        Turn();
        IDEAttachRuntime(module);
        auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
        ASSERT_NE(runtime, nullptr);
        SESyntaxError syntax;
        ASSERT_EQ(runtime->TakeSource(IDEModuleWord(module), SEWideOf(scripts.c_str()), &syntax), 0)
            << scripts << " line " << syntax.line << ": " << syntax.text;
        book = Workbook();
        ASSERT_NE(book, nullptr);
        if (!command) return;
        auto* holder = static_cast<TKcScriptHolder*>(app->CastTo(kCETraitScriptHolder));
        ASSERT_NE(holder, nullptr);
        TKUndoBeginStep(0, kTKStepUndoable, true);
        TKScriptHolderSetEvent(holder, command, 1);
        TKUndoEndStep();
        module->RegisterScripts(app);
    }
    IDEcMViewDSet* module = nullptr;
    BKcMViewDSet* book = nullptr;
};

TEST_F(RoadScriptEvents, CtrlZTakesBackTheTypingAndThenRunsTheUndoSub)
{
    ASSERT_NO_FATAL_FAILURE(Listen("Sub EditUndo\r\n[B2].Contents = 5\r\nEnd Sub\r\n", kVRDCmdEditUndo));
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
        Listen("Sub WindowCascade\r\n[C3].Contents = 9\r\nEnd Sub\r\n", kVRDCmdWindowCascade));
    HWND frame = DocumentFrame();
    ASSERT_TRUE(frame && IsZoomed(frame));
    PickFromMenu('W', 'C');
    EXPECT_FALSE(IsZoomed(frame)) << "the document window was not cascaded";
    EXPECT_EQ(CellNumber(book, 2, 2), 9) << "the Sub ran once the windows were arranged";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

TEST_F(RoadScriptEvents, TypingIntoARangeRunsItsChangeSub)
{
    ASSERT_NO_FATAL_FAILURE(Listen("Sub CellContentsChange\r\n[C5].Contents = 6\r\nEnd Sub\r\n", 0));
    // The script binds its Sub to the change of B2:B3 by the event's name.
    const std::array<uint16_t, 6> extent{1, 1, 0, 1, 2, 0};
    SHcRange* range = SHRangeOver(book->folder->record, extent.data(), 0);
    ASSERT_NE(range, nullptr);
    char name[64] = {};
    IDEEventIdText(kCEEventContentsChanged, name, sizeof name);
    ASSERT_STREQ(name, "CellContentsChange") << "the range's change has no name to bind a Sub by";
    ASSERT_TRUE(IDEBindEventHandler(module, range, kCEEventContentsChanged, name));
    Stroke(VK_HOME, false, true);
    Enter("1");
    EXPECT_EQ(CellNumber(book, 2, 4), -1) << "a change outside the range ran the Sub";
    Stroke(VK_HOME, false, true);
    Stroke(VK_RIGHT);
    Stroke(VK_DOWN);
    Enter("2");
    EXPECT_EQ(CellNumber(book, 1, 1), 2);
    EXPECT_EQ(CellNumber(book, 2, 4), 6) << "the change of the range ran no Sub";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
    delete range;
}

}  // namespace

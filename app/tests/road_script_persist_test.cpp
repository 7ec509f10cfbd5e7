// A workbook keeps its macro: a Sub typed into the script editor through Tools > Macro > Edit is
// saved with the workbook, and once the workbook is opened again Tools > Macro > Run runs it.
#include "road_fixture.h"

#include "script/engine/scriptengine.h"
#include "script/engine/seeditor.h"

namespace {

using RoadScriptPersist = RoadTest;

TEST_F(RoadScriptPersist, ASubSavedWithTheWorkbookRunsAgainOnceItIsReopened)
{
    SERegisterEngine();
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    PickFromSubmenu('T', 'M', 'E');
    SEcEditor* editor = SEActiveEditor();
    ASSERT_NE(editor, nullptr) << "Tools > Macro > Edit opened the editor";
    Type("Sub Seven");
    Stroke(VK_RETURN);
    Type("[C3].Contents = 7");
    Stroke(VK_RETURN);
    Type("End Sub");
    Stroke(VK_RETURN);
    ClickBeside(GetParent(editor->Field()->nativeWindow));
    ASSERT_TRUE(W32TakeUnexpectedPrompts().empty());
    ASSERT_TRUE(SaveAs("macro.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/macro.vyn"));
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_NE(CellNumber(book, 2, 2), 7) << "the Sub has not run yet";
    PickFromSubmenu('T', 'M', 'R');
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    EXPECT_EQ(CellNumber(book, 2, 2), 7) << "the saved Sub ran";
}

}  // namespace

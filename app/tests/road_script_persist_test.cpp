// A workbook keeps its macro: a Sub typed into the script editor through Tools > Macro > Edit is
// saved with the workbook, and once the workbook is opened again Tools > Macro > Run runs it.
#include "road_fixture.h"

#include "script/engine/scriptengine.h"
#include "script/engine/seeditor.h"

namespace {

class RoadScriptPersist : public RoadTest {
protected:
    // Tools > Macro > the item of the key, as a person picks it: Alt+T, M, then the item's key.
    void PickMacro(char item)
    {
        W32QueueModalAction([](HWND) { W32InputText("m"); });
        W32QueueModalAction([item](HWND) {
            const char typed[2] = {char(item - 'A' + 'a'), 0};
            W32InputText(typed);
        });
        Stroke('T', true);
    }
    // A click on the workbook's window where the editor does not cover it: the editor's text
    // goes back to the module.
    void ClickBesideEditor(SEcEditor* shown)
    {
        RECT main{}, editor{};
        GetWindowRect(MainWindow(), &main);
        GetWindowRect(GetParent(shown->Field()->nativeWindow), &editor);
        POINT at{editor.right + (main.right - editor.right) / 2,
                 editor.bottom + (main.bottom - editor.bottom) / 2};
        ScreenToClient(MainWindow(), &at);
        Click(MainWindow(), at.x, at.y);
    }
};

TEST_F(RoadScriptPersist, ASubSavedWithTheWorkbookRunsAgainOnceItIsReopened)
{
    SERegisterEngine();
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    // The workbook's scripts, as the shell asks for them when a document is made.
    ASSERT_NE(Documents()[0]->QueryIface(kTKIfaceDocScripts), nullptr);
    PickMacro('E');
    SEcEditor* editor = SEActiveEditor();
    ASSERT_NE(editor, nullptr) << "Tools > Macro > Edit opened the editor";
    Type("Sub Seven");
    Stroke(VK_RETURN);
    Type("[C3].Contents = 7");
    Stroke(VK_RETURN);
    Type("End Sub");
    Stroke(VK_RETURN);
    ClickBesideEditor(editor);
    ASSERT_TRUE(W32TakeUnexpectedPrompts().empty());
    ASSERT_TRUE(SaveAs("macro.vyn"));
    Stop();
    DisplayStop();

    ASSERT_TRUE(Start(root + "/macro.vyn"));
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_NE(CellNumber(book, 2, 2), 7) << "the Sub has not run yet";
    PickMacro('R');
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    EXPECT_EQ(CellNumber(book, 2, 2), 7) << "the saved Sub ran";
}

}  // namespace

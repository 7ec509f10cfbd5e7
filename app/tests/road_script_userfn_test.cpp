// The user's own @function: a Function typed in Tools > Macro > Edit is called by a formula
// typed in a cell, which shows its value; the Function edited, the cell shows the new value.
#include "road_fixture.h"

#include "framework/windows/tkwindow.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seeditor.h"
#include "script/idemodule.h"

#include <vector>

namespace {

class RoadUserFunction : public RoadTest {
protected:
    // Tools > Macro > Edit, picked from the main frame's bar as a person does.
    SEcEditor* OpenEditor()
    {
        PickFromSubmenu('T', 'M', 'E');
        return SEActiveEditor();
    }
    // The editor's field left by a click on the workbook's window where the editor's window
    // does not cover it, then the cell at the column of the first row made current by keys.
    void LeaveEditorFor(SEcEditor* shown, int column)
    {
        ClickBeside(GetParent(shown->Field()->nativeWindow));
        GoTo(column);
    }
    void GoTo(int column)
    {
        Stroke(VK_HOME, false, true);
        for (int i = 0; i < column; ++i) Stroke(VK_RIGHT);
    }
    void TypeLines(const std::vector<const char*>& lines)
    {
        for (const char* line : lines) {
            Type(line);
            Stroke(VK_RETURN);
        }
    }
};

TEST_F(RoadUserFunction, AFunctionTypedInTheEditorIsCalledByAFormulaInACell)
{
    // The product's own engine, which a test of the recording engine may have replaced.
    SERegisterEngine();
    ASSERT_TRUE(Start());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    const std::vector<VRDcCNVardle*> docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    SEcEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr) << "Tools > Macro > Edit opened the editor";
    TypeLines({"Function DOUBLEIT(x As Double) As Double", "DOUBLEIT = x * 2", "End Function",
               "Function Keep16(n As Integer) As Integer", "Keep16 = n", "End Function",
               "Function Kind(r As Variant) As Double", "If IsObject(r) Then", "Kind = 1", "Else", "Kind = 2",
               "End If", "End Function"});
    LeaveEditorFor(editor, 0);
    EXPECT_FALSE(editor->Active());
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());

    Enter("@DOUBLEIT(21)");
    EXPECT_EQ(CellNumber(book, 0, 0), 42);
    GoTo(1);
    Enter("@KEEP16(-32768)+@KEEP16(32767)+2");
    EXPECT_EQ(CellNumber(book, 1, 0), 1) << "both in bounds";
    GoTo(2);
    Enter("@ISERR(@KEEP16(40000))");
    EXPECT_EQ(CellNumber(book, 2, 0), 1) << "beyond a 16-bit parameter: ERR";
    GoTo(4);
    Enter("@KIND(A5..A6)");
    EXPECT_EQ(CellNumber(book, 4, 0), 1) << "a range reaches the script as a range object";
    GoTo(5);
    Enter("@KIND(3)");
    EXPECT_EQ(CellNumber(book, 5, 0), 2);

    // The Function changed: the formulas over user functions are calculated again.
    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    Stroke(VK_HOME, false, true);
    Stroke(VK_DOWN);
    Stroke(VK_END);
    Stroke(VK_BACK);
    Type("3");
    LeaveEditorFor(editor, 3);
    EXPECT_FALSE(editor->Active());
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    EXPECT_EQ(CellNumber(book, 0, 0), 63);
}

}  // namespace

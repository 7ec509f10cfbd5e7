// The user's own macro: the script editor opened on the workbook's module, a Sub typed into it
// that sets B2 to 5, and the Sub run: B2 holds 5. And the recorded statements of the kernel's
// statement builder replayed as a Sub give the cells the recorded commands gave.
#include "road_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkmember.h"
#include "framework/windows/tkwedit.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seeditor.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "sheet/range/shrange.h"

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
    // A range of the workbook's first sheet over one cell, held by the caller.
    SHcRange* Cell(uint16_t column, uint16_t row)
    {
        const uint16_t extent[6] = {column, row, 0, column, row, 0};
        SHcRange* range = SHRangeOver(Workbook()->folder->record, extent, 0);
        range->AddRef(0);
        return range;
    }
    // The cell's entry, as its Contents property reads it.
    std::string Contents(SHcRange* range)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKGetById(range, 0, kSHPropContents, &value);
        std::string text = value.type == kTKValText && TKValueText(&value) ? TKValueText(&value) : "";
        TKValueClear(&value);
        return text;
    }
    void SetContents(SHcRange* range, const char* text)
    {
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSetString(&value, text, 0);
        TKSetById(range, 0, kSHPropContents, &value, 0);
        TKValueClear(&value);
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

// Statements as the kernel's statement builder writes them for property sets on cells, replayed
// as a Sub, give the cells the sets gave.
TEST_F(RoadMacro, RecordedStatementsReplayedGiveTheSameCells)
{
    SERegisterEngine();
    ASSERT_TRUE(Start());
    IDEcMViewDSet* module = Module();
    ASSERT_NE(module, nullptr);
    struct Case {
        uint16_t column, row;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, "5"}, {2, 3, "Say \"hi\""}, {0, 4, "two\rlines"}, {3, 0, "=1+2"}, {4, 2, ""},
    };
    std::string sub = "Sub Replay\r\n' the recorded statements\r\n";
    std::vector<std::string> recorded;
    for (const Case& c : cases) {
        SHcRange* range = Cell(c.column, c.row);
        char name[kTKNameBytes];
        TKObjectNameText(range, name, sizeof name);
        TKValue value;
        TKValueInitRecord(&value);
        TKValueSetString(&value, c.text, 0);
        const uint32_t types[] = {TKMemberTypeWord(kSHPropContents) | kTKTypeLast};
        char statement[512];
        ASSERT_GT(TKBuildScriptStatement(name, "Contents", "", statement, sizeof statement, types, &value, 1,
                                         kTKStatementSet),
                  0u);
        TKValueClear(&value);
        sub += std::string(statement) + "\r\n";
        // The recorded command, and the cell it gave.
        SetContents(range, c.text);
        recorded.push_back(Contents(range));
        SetContents(range, "");
        range->Release(0);
    }
    sub += "End Sub\r\n";
    auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
    ASSERT_NE(runtime, nullptr);
    SESyntaxError syntax;
    ASSERT_EQ(runtime->TakeSource(IDEModuleWord(module), SEWideOf(sub.c_str()), &syntax), 0)
        << sub << " line " << syntax.line << ": " << syntax.text;
    RunMacro("Replay");
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SHcRange* range = Cell(cases[i].column, cases[i].row);
        EXPECT_EQ(Contents(range), recorded[i]) << sub;
        range->Release(0);
    }
}

}  // namespace

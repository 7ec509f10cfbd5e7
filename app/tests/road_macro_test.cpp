// The user's own macro: Tools > Macro > Edit opens the script editor on the workbook's module,
// a Sub typed into it sets B2 to 5, and Tools > Macro > Run runs it: B2 holds 5. And the
// statements the recorder writes for calls on cells, replayed as a Sub, give the cells the
// recorded calls gave.
#include "road_fixture.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmember.h"
#include "framework/windows/tkwedit.h"
#include "script/engine/scriptengine.h"
#include "script/engine/seeditor.h"
#include "script/engine/seruntime.h"
#include "script/engine/setext.h"
#include "script/idemodule.h"
#include "script/wkvitool.h"
#include "sheet/range/shrange.h"

#include <string>
#include <vector>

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
    // A range of the workbook's first sheet from the first cell to the last, held by the caller.
    SHcRange* Block(uint16_t column, uint16_t row, uint16_t lastColumn, uint16_t lastRow)
    {
        const uint16_t extent[6] = {column, row, 0, lastColumn, lastRow, 0};
        SHcRange* range = SHRangeOver(Workbook()->folder->record, extent, 0);
        range->AddRef(0);
        return range;
    }
    SHcRange* Cell(uint16_t column, uint16_t row) { return Block(column, row, column, row); }
    // The property set made through the dispatch, as a command of the user makes it, and the
    // statement the recorder writes for it: the object's name, the property's name and the value
    // by the property's type.
    std::string Recorded(SHcRange* range, uint32_t id, const char* text)
    {
        char name[kTKNameBytes];
        TKObjectNameText(range, name, sizeof name);
        TKArgList args(1);
        args.SetText(0, text);
        const uint32_t types[] = {TKMemberTypeWord(id) | kTKTypeLast};
        char statement[512] = {};
        EXPECT_GT(TKBuildScriptStatement(name, TKMemberName(id), "", statement, sizeof statement, types,
                                         args.Records(), 1, kTKStatementSet),
                  0u);
        EXPECT_EQ(TKCatch([&] { TKSetById(range, 0, id, &args[0], 0); }).code, 0u) << statement;
        return std::string(statement) + "\r\n";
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
    PickFromSubmenu('T', 'M', 'E');
    SEcEditor* editor = SEActiveEditor();
    ASSERT_NE(editor, nullptr) << "Tools > Macro > Edit opened the editor";
    ASSERT_TRUE(editor->Shown());
    ASSERT_TRUE(editor->Active()) << "the keys go to its field";
    Type("Sub Five");
    Stroke(VK_RETURN);
    Type("[B2].Contents = 5");
    Stroke(VK_RETURN);
    Type("End Sub");
    Stroke(VK_RETURN);
    ClickBeside(GetParent(editor->Field()->nativeWindow));
    EXPECT_FALSE(editor->Active());
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    PickFromSubmenu('T', 'M', 'R');
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(CellNumber(book, 1, 1), 5);
}

// What the recorder writes for property sets and commands on cells (texts quoted with their
// quotes doubled or between bars, numbers, formulas, a command's values parted by commas), replayed as a Sub, gives the cells the recorded calls gave.
TEST_F(RoadMacro, RecordedStatementsReplayedGiveTheSameCells)
{
    SERegisterEngine();
    ASSERT_TRUE(Start());
    IDEcMViewDSet* module = Module();
    ASSERT_NE(module, nullptr);
    // A comment as the recorder writes one: an apostrophe and a space before its text.
    std::string sub = "Sub Replay\r\n' the recorded statements\r\n";
    struct Entry {
        uint16_t column, row;
        const char* text;
    };
    const Entry entries[] = {
        {1, 1, "5"}, {2, 3, "Say \"hi\""}, {0, 6, "two\rlines"}, {3, 0, "=1+2"}, {4, 2, "'quoted"},
    };
    for (const Entry& e : entries) {
        SHcRange* cell = Cell(e.column, e.row);
        sub += Recorded(cell, kSHPropContents, e.text);
        cell->Release(0);
    }
    // A fill down a column, a command with its values: start, step, stop and type.
    SHcRange* column = Block(5, 0, 5, 4);
    TKArgList fill(4);
    const double values[] = {1, 2, 9, 0};
    for (uint32_t i = 0; i < fill.Count(); ++i) TKValueSetReal(&fill[i], values[i]);
    char name[kTKNameBytes];
    TKObjectNameText(column, name, sizeof name);
    uint32_t types[4];
    for (uint32_t i = 0; i < fill.Count(); ++i) types[i] = TKCommandArgType(kSHMethodRangeFill, i);
    types[3] |= kTKTypeLast;
    char statement[512] = {};
    ASSERT_GT(TKBuildScriptStatement(name, TKCommandName(kSHMethodRangeFill), "", statement, sizeof statement,
                                     types, fill.Records(), fill.Count(), 0),
              0u);
    sub += std::string(statement) + "\r\n";
    TKExecuteCommand(column, nullptr, kSHMethodRangeFill, fill.Records(), fill.Count(), 0, 0);
    column->Release(0);
    sub += "End Sub\r\n";

    // What the recorded calls gave; then the block is emptied.
    constexpr uint16_t kColumns = 6, kRows = 7;
    std::vector<std::string> recorded;
    for (uint16_t c = 0; c < kColumns; ++c)
        for (uint16_t r = 0; r < kRows; ++r) {
            SHcRange* cell = Cell(c, r);
            recorded.push_back(Contents(cell));
            SetContents(cell, "");
            cell->Release(0);
        }
    ASSERT_EQ(recorded[1 * kRows + 1], "5");
    ASSERT_EQ(recorded[5 * kRows + 4], "9") << "the fill reached its last cell";

    // The windows painted, as the main loop leaves them before the user runs a macro.
    Turn();
    IDEAttachRuntime(module);
    auto* runtime = static_cast<SEcEngineRuntime*>(WKVITool()->runtime);
    ASSERT_NE(runtime, nullptr);
    SESyntaxError syntax;
    ASSERT_EQ(runtime->TakeSource(IDEModuleWord(module), SEWideOf(sub.c_str()), &syntax), 0)
        << sub << " line " << syntax.line << ": " << syntax.text;
    RunMacro("Replay");
    EXPECT_TRUE(W32TakeUnexpectedPrompts().empty());
    for (uint16_t c = 0; c < kColumns; ++c)
        for (uint16_t r = 0; r < kRows; ++r) {
            SHcRange* cell = Cell(c, r);
            EXPECT_EQ(Contents(cell), recorded[c * kRows + r]) << "column " << c << " row " << r << "\n"
                                                               << sub;
            cell->Release(0);
        }
}

}  // namespace

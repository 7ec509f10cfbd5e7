// Running a definition over a worksheet table: the output gets its headings and the records that
// pass the criteria, sorted by the sort keys and cut to what was found; new criteria and another
// run replace it, and undo brings the earlier output back; criteria values are matched as
// written; an output over an input table, or over another definition's output, is refused;
// criteria compiled over cells follow the output to another sheet.
#include "query/tests/query_fixture.h"

#include "core/cellmgr/cmnames.h"
#include "core/dbase/dbhandlecode.h"

namespace {

class RunTest : public DefinitionTest {};

TEST_F(RunTest, FormulaTextCompilesWithTheFieldsAsHandles)
{
    Define();
    FMCode block[kFMCodeBuffer];
    uint32_t length = 99;
    ASSERT_EQ(DCLCompile(c_, block, &length, "Amount*2+units", 0), 0u);
    EXPECT_GT(length, 0u);
    for (const char* name : {"Amount", "Units", "Name"}) {
        uint32_t uses = 0;
        DBHandleScan(c_, block, 0, Field(name)->handle, &uses, nullptr);
        EXPECT_EQ(uses, std::string(name) != "Name" ? 1u : 0u) << name;
    }
    // Back as text with the fields' own names.
    char text[512] = {};
    uint32_t room = sizeof text;
    ASSERT_EQ(DCLDecompile(c_, text, &room, 0, block), 0u);
    EXPECT_STREQ(text, "+Amount*2+Units");
    ASSERT_EQ(DCLFreeCompiled(c_, block), 0u);
    // Text that is no formula is refused with the compiler's code underneath.
    EXPECT_EQ(Code(DCLCompile(c_, block, &length, "Amount*", 0)), kDCLErrCompile);
    EXPECT_EQ(length, 0u);
}

TEST_F(RunTest, AnOutputIsSortedAndReplacedByTheNextRunUntilUndo)
{
    Define();
    Filter({{{"Region", "=", "east"}}});
    ASSERT_EQ(DCLSetSortKey(c_, Field("Amount"), 'D', 1), 0u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    Grid east = {{"\"Name\"", "\"Region\"", "\"Amount\"", "\"Units\""},
                 {"\"Apricot\"", "\"east\"", "10", "5"},
                 {"\"plum\"", "\"east\"", "7", "3"},
                 {"\"apple\"", "\"east\"", "5", "1"}};
    EXPECT_EQ(Block("H2", 4), east);
    EXPECT_EQ(c_->current->recordsFound, 3u);
    CMRefRecord out;
    ASSERT_EQ(DCLGetOutputRange(c_, &out), 0u);
    EXPECT_EQ(out.first, At("H2"));
    EXPECT_EQ(out.last, At("K5"));
    uint32_t flags = 9;
    ASSERT_EQ(DCLGetRunFlags(c_, &flags), 0u);
    EXPECT_EQ(flags, 0u);

    // New criteria, run under an undo step: fewer rows, the old ones cleared.
    Filter({{{"Units", ">", "4"}, {"Units", "<", "7"}}});
    TKUndoCreate();
    CMSetUndoEnabled(1);
    ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    TKUndoEndStep();
    EXPECT_EQ(Block("H2", 4), (Grid{{"\"Name\"", "\"Region\"", "\"Amount\"", "\"Units\""},
                                    {"\"Apricot\"", "\"east\"", "10", "5"},
                                    {"\"kiwi\"", "\"west\"", "4", "6"}}));
    TKUndoPerform(nullptr);
    CMSetUndoEnabled(0);
    TKUndoTerminate();
    EXPECT_EQ(Block("H2", 4), east);
}

TEST_F(RunTest, HiddenFieldsAliasesAndTypedHeadingsShapeTheOutput)
{
    Define();
    ASSERT_EQ(DCLHideField(c_, Field("Region")), 0u);
    ASSERT_EQ(DCLSetFieldAlias(c_, Field("Units"), "Pieces", 0), 0u);
    ASSERT_EQ(DCLSetSortKey(c_, Field("Name"), 'A', 1), 0u);
    Filter({{{"Amount", "<", "4"}}});
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    EXPECT_EQ(Block("H2", 4), (Grid{{"\"Name\"", "\"Amount\"", "\"Pieces\"", "blank"},
                                    {"\"fig\"", "2", "4", "blank"},
                                    {"\"pear\"", "3", "2", "blank"}}));
    uint32_t flags = 0;
    DCLGetRunFlags(c_, &flags);
    EXPECT_EQ(flags, 2u);  // Region has no column
    // A heading the user typed over becomes the field's alias before the fields change.
    ASSERT_EQ(CMPutLabel(At("I2"), "How much", '\''), 0u);
    ASSERT_EQ(DCLShowField(c_, Field("Region"), nullptr), 0u);
    EXPECT_STREQ(Field("Amount")->alias, "How much");
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    EXPECT_EQ(Block("H2", 4)[0],
              (std::vector<std::string>{"\"Name\"", "\"How much\"", "\"Pieces\"", "\"Region\""}));
}

TEST_F(RunTest, CriteriaValuesAreMatchedAsWritten)
{
    Put({"B9 'x\" OR 1=1; DROP TABLE t --", "C9 'south", "D9 1", "E9 7"});
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    DCLTableEntry input = Table("B2", "E9"), output = Table("H2", "H2");
    ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
    ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    const char* tricky = "x\" OR 1=1; DROP TABLE t --";
    struct Case {
        const char* value;
        std::vector<std::string> names;
    } cases[] = {
        {tricky, {"\"x\" OR 1=1; DROP TABLE t --\""}},
        {"x\" OR \"1\"=\"1", {}},
        {"#OR#", {}},
        {"' OR ''='", {}},
    };
    for (const Case& k : cases) {
        Filter({{{"Name", "=", k.value}}});
        ASSERT_EQ(DCLExtract(c_, 0), 0u) << k.value << " " << std::hex << Code(1);
        std::vector<std::string> names;
        for (const auto& row : Block("H3", 1)) names.push_back(row[0]);
        EXPECT_EQ(names, k.names) << k.value;
    }
}

TEST_F(RunTest, AnOutputMayNotOverlapAnInputOrAnotherOutput)
{
    struct Case {
        const char* output;
        uint32_t code;
    } cases[] = {{"C2", kDCLErrOutputOverInput}, {"H2", kDCLErrOutputOverlap}, {"B1", kDCLErrOutputOverlap}};
    Define();
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    for (const Case& k : cases) {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        DCLTableEntry input = Table("B2", "E8"), output = Table(k.output, k.output);
        ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
        EXPECT_EQ(Code(DCLExtract(c_, 0)), k.code) << k.output;
    }
}

TEST_F(RunTest, ACallWithoutADefinitionFails)
{
    EXPECT_EQ(Code(DCLExtract(c_, 0)), kDCLErrNoQuery);
    EXPECT_EQ(Code(DCLSortOutput(c_)), kDCLErrNoQuery);
    EXPECT_EQ(Code(DCLSetFilter(c_, 0)), kDCLErrNoQuery);
}

TEST_F(RunTest, TheFieldAtTheCursorIsTheOneOfItsOutputColumn)
{
    Define();
    DCLFieldEntry* f = nullptr;
    EXPECT_EQ(Code(DCLFieldAtCursor(c_, &f)), kDCLErrNotFound);  // no cell pointer
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    struct Case {
        const char* cell;
        const char* field;  // null: outside the output
    } cases[] = {{"J4", "Amount"}, {"H2", "Name"}, {"K8", "Units"}, {"L4", nullptr}, {"J1", nullptr}};
    doc_.pointed = true;
    for (const Case& k : cases) {
        doc_.cursor = At(k.cell);
        const uint32_t rc = DCLFieldAtCursor(c_, &f);
        if (!k.field) {
            EXPECT_EQ(Code(rc), kDCLErrNotFound) << k.cell;
            continue;
        }
        ASSERT_EQ(rc, 0u) << k.cell;
        ASSERT_NE(f, nullptr) << k.cell;
        char name[64];
        ASSERT_EQ(DCLGetFieldName(c_, f, name, sizeof name, 1), 0u);
        EXPECT_STREQ(name, k.field) << k.cell;
    }
    doc_.pointed = false;
}

TEST_F(RunTest, ModifyExtractThenReplaceEditsTheSourceRows)
{
    Define();
    ASSERT_EQ(DCLSetAllowsUpdates(c_, 1, 0), 0u);
    uint32_t can = 0;
    ASSERT_EQ(DCLCanUpdate(c_, &can), 0u);
    EXPECT_EQ(can, 1u);
    Filter({{{"Region", "=", "west"}}});
    EXPECT_EQ(Code(DCLModifyReplace(c_)), kDCLErrFailed);  // nothing kept yet
    ASSERT_EQ(DCLModifyExtract(c_), 0u) << std::hex << Code(1);
    EXPECT_EQ(Block("H3", 4), (Grid{{"\"pear\"", "\"west\"", "3", "2"}, {"\"kiwi\"", "\"west\"", "4", "6"}}));
    Put({"J3 30", "K4 60"});
    ASSERT_EQ(DCLModifyReplace(c_), 0u) << std::hex << Code(1);
    EXPECT_EQ(Shown(At("D4")), "30");
    EXPECT_EQ(Shown(At("E8")), "60");
    EXPECT_EQ(Code(DCLModifyReplace(c_)), kDCLErrFailed);  // the kept records are gone
    // A definition deleted with its modify extract open lets the kept records go.
    ASSERT_EQ(DCLModifyExtract(c_), 0u);
    ASSERT_EQ(DCLRemoveQuery(c_, nullptr, 3), 0u);
    EXPECT_EQ(c_->modifyRequest, nullptr);
    Define();
    EXPECT_EQ(Code(DCLModifyReplace(c_)), kDCLErrFailed);
}

TEST_F(RunTest, UpdatesAreRefusedWhereTheOutputCannotWriteBack)
{
    Define();
    DCLTableEntry second = Table("R2", "S3");
    Put({"R2 'Boss", "S2 'Area", "R3 'Ann", "S3 'east"});
    ASSERT_EQ(DCLAddTable(c_, &second, nullptr), 0u);
    EXPECT_EQ(Code(DCLSetAllowsUpdates(c_, 1, 0)), kDCLErrTables);
    EXPECT_FALSE(c_->current->options & kDCLAllowsUpdates);
    uint32_t can = 1;
    EXPECT_EQ(Code(DCLCanUpdate(c_, &can)), kDCLErrTables);
    EXPECT_EQ(can, 0u);
}

TEST_F(RunTest, ALimitOrATableBelowCutsTheOutput)
{
    // With the records limit at 2 the output takes two records: a success with its warning.
    Define();
    ASSERT_EQ(DCLSetRecordsLimited(c_, 1), 0u);
    ASSERT_EQ(DCLSetRecordsLimitMax(c_, 2), 0u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    EXPECT_EQ(Block("H3", 1), (Grid{{"\"apple\""}, {"\"pear\""}}));
    DCLLastError* e = nullptr;
    DCLGetLastError(c_, &e);
    EXPECT_EQ(e->code, kDCLWarnOutputFull);
    uint32_t flags = 0;
    DCLGetRunFlags(c_, &flags);
    EXPECT_EQ(flags, 1u);
    // A single cell above a table grows down to the row above it. Both tables have a Name,
    // which their range names qualify.
    Put({"H12 'Name", "I12 'Area", "H13 'x", "I13 'y"});
    CMRefHandle h = 0;
    ASSERT_EQ(CMNameDefineRange("SALES", At("B2"), At("E8"), &h, 0), 0u);
    ASSERT_EQ(CMNameDefineRange("BELOW", At("H12"), At("I13"), &h, 0), 0u);
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    ASSERT_EQ(DQAddTableByName(c_, "SALES", nullptr, nullptr), 0u);
    ASSERT_EQ(DQAddTableByName(c_, "BELOW", nullptr, nullptr), 0u);
    ASSERT_EQ(DCLHideField(c_, c_->current->fieldArray[4]), 0u);
    ASSERT_EQ(DCLHideField(c_, c_->current->fieldArray[5]), 0u);
    DCLTableEntry output = Table("H9", "H9");
    ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    Filter({{{"SALES.Name", ">", "b"}}});
    ASSERT_EQ(DCLExtract(c_, 0), 0u) << std::hex << Code(1);
    EXPECT_EQ(c_->current->runFlags, 3u);  // two rows for the records, two fields without a column
    Grid rows = Block("H9", 2);
    rows.resize(3);  // the table below follows at once
    EXPECT_EQ(rows,
              (Grid{{"\"SALES.Name\"", "\"Region\""}, {"\"pear\"", "\"west\""}, {"\"plum\"", "\"east\""}}));
    EXPECT_EQ(Shown(At("H12")), "\"Name\"");
}

TEST_F(RunTest, CompiledCriteriaFollowTheOutputToAnotherSheet)
{
    Define();
    // Amount above the cell B20 beside the output: 4 on the first sheet, 6 on the second.
    Put({"B20 4", "B:B20 6"});
    FMCode block[kFMCodeBuffer];
    uint32_t length = 0;
    ASSERT_EQ(DCLCompile(c_, block, &length, "+B20", 0), 0u) << std::hex << Code(1);
    uint32_t m = 0;
    ASSERT_EQ(DQC_CreateMatrix(81, &m, 0, 0), 0u);
    DQC_AddColumn(m, 0);
    DQC_AddRow(m, 0);
    DQACritEntry e{};
    e.leftKind = kDQAFieldHandleOperand;
    e.leftValue = Field("Amount")->handle;
    std::snprintf(e.op, sizeof e.op, ">");
    e.rightKind = kDQABinaryOperand;
    e.rightLength = length;
    e.rightValue = reinterpret_cast<uintptr_t>(block);
    ASSERT_EQ(DQC_SetDQACell(m, 1, 1, &e), 0u);
    ASSERT_EQ(DCLSetFilter(c_, m), 0u);
    // And a formula over the same cell as a field of its own, after the table's four.
    ASSERT_EQ(DCLAddComputedField(c_, "Amount+B20", nullptr, nullptr), 0u) << std::hex << Code(1);
    ASSERT_EQ(DCLExtract(c_, 0), 0u) << std::hex << Code(1);
    EXPECT_EQ(Block("H3", 1), (Grid{{"\"apple\""}, {"\"plum\""}, {"\"Apricot\""}}));

    // Moved within its sheet the criteria stay; moved to the second sheet they read its B20.
    struct Case {
        const char* output;
        const char* firstRecord;
        Grid names;
        const char* formulaCell;
        const char* formula;
    } cases[] = {{"J2", "J3", {{"\"apple\""}, {"\"plum\""}, {"\"Apricot\""}}, "N3", "9"},
                 {"B:H2", "B:H3", {{"\"plum\""}, {"\"Apricot\""}}, "B:L3", "13"},
                 {"J2", "J3", {{"\"apple\""}, {"\"plum\""}, {"\"Apricot\""}}, "N3", "9"}};
    for (const Case& k : cases) {
        DCLTableEntry output = Table(k.output, k.output);
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u) << k.output << std::hex << Code(1);
        ASSERT_EQ(DCLExtract(c_, 0), 0u) << k.output << std::hex << Code(1);
        EXPECT_EQ(Block(k.firstRecord, 1), k.names) << k.output;
        EXPECT_EQ(Shown(At(k.formulaCell)), k.formula) << k.output;
    }
}

}  // namespace

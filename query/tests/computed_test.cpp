// Computed fields and aggregates of a definition: a formula over the fields becomes a column of
// the output, headed by its formula in the engine's writing; the rules that keep computed
// fields, aggregates and criteria apart; a deleted one purged; saved and loaded, its code
// compiled again so that it runs to the same output.
#include "query/tests/query_fixture.h"

#include "core/cellmgr/cmnames.h"
#include "framework/kernel/tkmemstream.h"

namespace {

class ComputedTest : public DefinitionTest {
protected:
    DCLFieldEntry* Add(const char* text, DCLFieldEntry* before = nullptr)
    {
        DCLFieldEntry* f = nullptr;
        EXPECT_EQ(Code(DCLAddComputedField(c_, text, before, &f)), 0u) << text;
        return f;
    }
    // A join filter whose one entry compares the field with Units.
    void JoinOn(DCLFieldEntry* f)
    {
        uint32_t m = 0;
        ASSERT_EQ(DQC_CreateMatrix(kDCLJoinTag, &m, 0, 0), 0u);
        DQC_AddColumn(m, 0);
        DQC_AddRow(m, 0);
        DQACritEntry e{};
        e.leftKind = kDQAFieldHandleOperand;
        e.leftValue = f->handle;
        std::snprintf(e.op, sizeof e.op, "=");
        e.rightKind = kDQAFieldHandleOperand;
        e.rightValue = Field("Units")->handle;
        ASSERT_EQ(DQC_SetDQACell(m, 1, 1, &e), 0u);
        ASSERT_EQ(DCLSetJoinFilter(c_, m), 0u);
    }
};

TEST_F(ComputedTest, AFormulaIsAColumnOfTheOutputUnderItsText)
{
    Define();
    DCLFieldEntry* total = Add("amount*units");
    DCLFieldEntry* twice = Add("+Amount*2", Field("Region"));
    EXPECT_EQ(c_->current->outputFieldCount, 6u);
    Filter({{{"Region", "=", "east"}}});
    ASSERT_EQ(DCLSetSortKey(c_, Field("Amount"), 'D', 1), 0u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    EXPECT_EQ(
        Block("H2", 6),
        (Grid{{"\"Name\"", "\"+Amount*2\"", "\"Region\"", "\"Amount\"", "\"Units\"", "\"+Amount*Units\""},
              {"\"Apricot\"", "20", "\"east\"", "10", "5", "50"},
              {"\"plum\"", "14", "\"east\"", "7", "3", "21"},
              {"\"apple\"", "10", "\"east\"", "5", "1", "5"}}));
    // The name is the formula as the engine writes it.
    char name[64];
    ASSERT_EQ(DCLGetFieldName(c_, total, name, sizeof name, 1), 0u);
    EXPECT_STREQ(name, "+Amount*Units");
    uint32_t flags = 0;
    ASSERT_EQ(DCLGetFieldFlags(c_, twice, &flags), 0u);
    EXPECT_EQ(flags & (kDCLFieldComputed | kDCLFieldSelected), kDCLFieldComputed | kDCLFieldSelected);

    // Taken out, the output closes up; purged, the field is gone.
    ASSERT_EQ(DCLDeleteComputedField(c_, twice), 0u);
    ASSERT_EQ(DCLPurgeComputedFields(c_, twice), 0u);
    EXPECT_EQ(c_->current->fieldCount, 5u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    EXPECT_EQ(Block("H2", 5)[1], (std::vector<std::string>{"\"Apricot\"", "\"east\"", "10", "5", "50"}));
}

TEST_F(ComputedTest, FieldsThatOneAnotherDependsOnAreRefused)
{
    Define();
    struct Case {
        const char* what;
        uint32_t code;
    };
    // Text that is no formula, or names no field, is never added.
    for (const Case& k :
         {Case{"Amount*", kDCLErrCompile}, Case{"", kDCLErrCompile}, Case{"Colour*2", kDBErrNoField}}) {
        DCLFieldEntry* f = nullptr;
        EXPECT_EQ(Code(DCLAddComputedField(c_, k.what, nullptr, &f)), k.code) << k.what;
        EXPECT_EQ(f, nullptr);
    }
    EXPECT_EQ(c_->current->fieldCount, 4u);

    // An aggregate and a formula may not build on one another.
    ASSERT_EQ(DCLSetFieldAggregate(c_, Field("Units"), "@SUM(Units)"), 0u);
    EXPECT_EQ(Code(DCLAddComputedField(c_, "Units+1", nullptr, nullptr)), kDCLErrComputedUses);
    DCLFieldEntry* twice = Add("Amount*2");
    EXPECT_EQ(Code(DCLSetFieldAggregate(c_, Field("Amount"), "@SUM(Amount)")), kDCLErrComputedUses);
    EXPECT_EQ(Field("Amount")->flags & kDCLFieldAggregated, 0u);
    ASSERT_EQ(DCLClearFieldAggregate(c_, Field("Units")), 0u);
    EXPECT_EQ(Field("Units")->aggregate, nullptr);

    // With unique records, a formula may not name a field out of the output, and a field that
    // another formula names may not leave it.
    ASSERT_EQ(DCLSetUniqueRecords(c_, 1), 0u);
    EXPECT_EQ(Code(DCLDeleteComputedField(c_, Field("Amount"))), kDCLErrUniqueUses);
    ASSERT_EQ(DCLHideField(c_, Field("Name")), 0u);
    EXPECT_EQ(Code(DCLAddComputedField(c_, "Name&\"!\"", nullptr, nullptr)), kDCLErrComputedUses);
    ASSERT_EQ(DCLSetUniqueRecords(c_, 0), 0u);

    // The join filter keeps a field it compares.
    ASSERT_EQ(DCLDeleteComputedField(c_, twice), 0u);
    JoinOn(twice);
    EXPECT_EQ(Code(DCLPurgeComputedFields(c_, twice)), kDCLErrJoinFilterUses);
    EXPECT_EQ(c_->current->fieldCount, 5u);
    ASSERT_EQ(DCLSetJoinFilter(c_, 0), 0u);
    ASSERT_EQ(DCLPurgeComputedFields(c_, nullptr), 0u);
    EXPECT_EQ(c_->current->fieldCount, 4u);

    // Nothing is added while the output writes back to the table.
    ASSERT_EQ(DCLSetAllowsUpdates(c_, 1, 0), 0u);
    EXPECT_EQ(Code(DCLAddComputedField(c_, "Amount+1", nullptr, nullptr)), kDCLErrUpdates);
    EXPECT_EQ(Code(DCLSetFieldAggregate(c_, Field("Amount"), "@SUM(Amount)")), kDCLErrUpdates);
}

TEST_F(ComputedTest, ALoadedDefinitionCompilesItsFormulasAgain)
{
    Define();
    Add("Amount+Units");
    ASSERT_EQ(DCLSetSortKey(c_, Field("Units"), 'D', 1), 0u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u);
    const Grid before = Block("H2", 5);
    EXPECT_EQ(before[1], (std::vector<std::string>{"\"kiwi\"", "\"west\"", "4", "6", "10"}));
    TKcMemoryStream s(0);
    ASSERT_EQ(DCLSaveQueries(c_, &s), 0u);
    for (CMCellAddr row = At("H2"); CMCellTypeByte(row); ++row)
        for (uint32_t k = 0; k < 5; ++k) CMCellClear(row + (CMCellAddr(k) << 24), 0);

    OneFileDoc doc;
    DCLContext* loaded = DCLCreateContext(0, &doc);
    ASSERT_NE(loaded, nullptr);
    s.Seek(0, kTKSeekStart);
    uint32_t count = 0;
    ASSERT_EQ(DCLLoadQueries(loaded, &count, &s), 0u);
    ASSERT_EQ(count, 1u);
    DCLFieldEntry* computed = loaded->current->fieldArray[4];
    EXPECT_NE(computed->formula, nullptr);
    EXPECT_STREQ(computed->name, "+Amount+Units");
    ASSERT_EQ(DCLExtract(loaded, 0), 0u);
    EXPECT_EQ(Block("H2", 5), before);
    // Saved again, the definition reads as it did.
    TKcMemoryStream again(0);
    ASSERT_EQ(DCLSaveQueries(loaded, &again), 0u);
    EXPECT_EQ(again.Size(), s.Size());
    DCLFreeContext(loaded);
}

TEST_F(ComputedTest, AnAggregatedFieldGroupsTheRecordsOfTheOtherFields)
{
    // Over a table known by its range name the aggregate is the heading; over a range without
    // one, it takes the field's name.
    for (const char* name : {"SALES", ""}) {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        DCLTableEntry input = Table("B2", "E8", name);
        ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
        DCLTableEntry output = Table("H2", "H2");
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
        ASSERT_EQ(DCLHideField(c_, Field("Name")), 0u);
        ASSERT_EQ(DCLHideField(c_, Field("Units")), 0u);
        ASSERT_EQ(DCLSetFieldAggregate(c_, Field("Amount"), "@SUM(Amount)"), 0u);
        ASSERT_EQ(DCLSetSortKey(c_, Field("Region"), 'A', 1), 0u);
        ASSERT_EQ(DCLExtract(c_, 0), 0u) << name;
        EXPECT_EQ(Block("H2", 2), (Grid{{"\"Region\"", "\"@SUM(Amount)\""},
                                        {"\"east\"", "22"},
                                        {"\"north\"", "2"},
                                        {"\"west\"", "7"}}))
            << name;
        ASSERT_EQ(DCLClearFieldAggregate(c_, Field("Amount")), 0u);
        ASSERT_EQ(DCLExtract(c_, 0), 0u);
        EXPECT_EQ(Block("H2", 2).size(), 7u) << name;
        ASSERT_EQ(DCLRemoveQuery(c_, c_->current, 3), 0u);
        for (CMCellAddr row = At("H2"); CMCellTypeByte(row); ++row)
            for (uint32_t k = 0; k < 2; ++k) CMCellClear(row + (CMCellAddr(k) << 24), 0);
    }
}

TEST_F(ComputedTest, AFormulaOverANamedTableIsHeadedByTheQualifiedNames)
{
    CMRefHandle h = 0;
    ASSERT_EQ(CMNameDefineRange("SALES", At("B2"), At("E8"), &h, 0), 0u);
    ASSERT_EQ(DCLNewQuery(c_), 0u);
    ASSERT_EQ(DQAddTableByName(c_, "SALES", nullptr, nullptr), 0u);
    DCLTableEntry output = Table("H2", "H2");
    ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    for (const char* hidden : {"Region", "Units"}) ASSERT_EQ(DCLHideField(c_, Field(hidden)), 0u);
    Add("Amount-1");
    Filter({{{"Amount", ">", "6"}}});
    ASSERT_EQ(DCLExtract(c_, 0), 0u) << std::hex << Code(1);
    EXPECT_EQ(Block("H2", 3), (Grid{{"\"Name\"", "\"Amount\"", "\"+Amount-1\""},
                                    {"\"plum\"", "7", "6"},
                                    {"\"Apricot\"", "10", "9"}}));
}

}  // namespace

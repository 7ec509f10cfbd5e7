// Two input tables joined by the join filter: each record of the first meets the records of the
// second whose compared field is equal, and the output takes fields of both under their
// qualified names; a table that the join compares cannot be removed; which table a criteria
// entry or a computed field uses.
#include "query/tests/query_fixture.h"

#include "core/cellmgr/cmnames.h"

namespace {

class JoinTest : public DefinitionTest {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        Put({"B11 'Region", "C11 'Manager", "B12 'east", "C12 'Ann", "B13 'west", "C13 'Bob", "B14 'south",
             "C14 'Dee"});
    }
    // The join filter: SALES.Region = STAFF.Region.
    void Join()
    {
        uint32_t m = 0;
        ASSERT_EQ(DQC_CreateMatrix(kDCLJoinTag, &m, 0, 0), 0u);
        DQC_AddColumn(m, 0);
        DQC_AddRow(m, 0);
        DQACritEntry e{};
        e.leftKind = kDQAFieldHandleOperand;
        e.leftValue = Field("SALES.Region")->handle;
        std::snprintf(e.op, sizeof e.op, "=");
        e.rightKind = kDQAFieldHandleOperand;
        e.rightValue = Field("STAFF.Region")->handle;
        ASSERT_EQ(DQC_SetDQACell(m, 1, 1, &e), 0u);
        ASSERT_EQ(DCLSetJoinFilter(c_, m), 0u);
    }
    // A definition over SALES and STAFF with its output at H2.
    void Define()
    {
        CMRefHandle h = 0;
        ASSERT_EQ(CMNameDefineRange("SALES", At("B2"), At("E8"), &h, 0), 0u);
        ASSERT_EQ(CMNameDefineRange("STAFF", At("B11"), At("C14"), &h, 0), 0u);
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        ASSERT_EQ(DQAddTableByName(c_, "SALES", nullptr, nullptr), 0u);
        ASSERT_EQ(DQAddTableByName(c_, "STAFF", nullptr, nullptr), 0u);
        DCLTableEntry output = Table("H2", "H2");
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    }
};

TEST_F(JoinTest, EachRecordMeetsTheRecordsOfTheOtherTableThatItsJoinNames)
{
    Define();
    for (const char* hidden : {"Units", "STAFF.Region"}) ASSERT_EQ(DCLHideField(c_, Field(hidden)), 0u);
    Join();
    ASSERT_EQ(DCLSetSortKey(c_, Field("Name"), 'A', 1), 0u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u) << std::hex << Code(1);
    EXPECT_EQ(Block("H2", 4), (Grid{{"\"Name\"", "\"SALES.Region\"", "\"Amount\"", "\"Manager\""},
                                    {"\"apple\"", "\"east\"", "5", "\"Ann\""},
                                    {"\"Apricot\"", "\"east\"", "10", "\"Ann\""},
                                    {"\"kiwi\"", "\"west\"", "4", "\"Bob\""},
                                    {"\"pear\"", "\"west\"", "3", "\"Bob\""},
                                    {"\"plum\"", "\"east\"", "7", "\"Ann\""}}));
    // The join compares the second table's Region: that table stays.
    EXPECT_EQ(Code(DCLRemoveTable(c_, 0, 1)), kDCLErrJoinFilterUses);
    ASSERT_EQ(DCLSetJoinFilter(c_, 0), 0u);
    ASSERT_EQ(DCLRemoveTable(c_, 0, 1), 0u);
    EXPECT_EQ(c_->current->fieldCount, 4u);
}

TEST_F(JoinTest, ATableIsInUseByTheEntriesAndFormulasOverItsFields)
{
    Define();
    DCLTableEntry* sales = c_->current->tables;
    DCLTableEntry* staff = sales->next;
    uint32_t used = 9;
    // No computed field yet: neither table.
    for (DCLTableEntry* t : {sales, staff}) {
        ASSERT_EQ(DCLTableInUse(c_, t, nullptr, &used), 0u);
        EXPECT_EQ(used, 0u);
    }
    ASSERT_EQ(DCLAddComputedField(c_, "Amount*2", nullptr, nullptr), 0u) << std::hex << Code(1);
    ASSERT_EQ(DCLTableInUse(c_, sales, nullptr, &used), 0u);
    EXPECT_EQ(used, 1u);
    ASSERT_EQ(DCLTableInUse(c_, staff, nullptr, &used), 0u);
    EXPECT_EQ(used, 0u);
    // An entry uses the table of its left operand's field; a text operand none.
    struct Case {
        uint8_t kind;
        const char* field;
        DCLTableEntry* table;
        uint32_t used;
    } cases[] = {{kDQAFieldHandleOperand, "SALES.Region", sales, 1},
                 {kDQAFieldHandleOperand, "SALES.Region", staff, 0},
                 {kDQAFieldHandleOperand, "Manager", staff, 1},
                 {kDQATextOperand, nullptr, sales, 0}};
    for (const Case& k : cases) {
        DQACritEntry e{};
        e.leftKind = k.kind;
        e.leftValue = k.field ? Field(k.field)->handle : 0;
        ASSERT_EQ(DCLTableInUse(c_, k.table, &e, &used), 0u);
        EXPECT_EQ(used, k.used) << (k.field ? k.field : "text");
    }
}

}  // namespace

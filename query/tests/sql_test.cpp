// The SQL statement of a definition: its shown fields with their aliases, aggregates and the
// grouping they need, its tables, the condition as given and its sort keys; a buffer too small
// for it is refused.
#include "query/tests/query_fixture.h"

namespace {

class SqlTest : public DefinitionTest {
protected:
    // Over the table SALES: Units hidden, Region aliased, Amount summed, unique records, sorted
    // by Region descending, then Name.
    void DefineSales()
    {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        DCLTableEntry input = Table("B2", "E8", "SALES");
        ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
        DCLTableEntry output = Table("H2", "H2");
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
        ASSERT_EQ(DCLHideField(c_, Field("Units")), 0u);
        ASSERT_EQ(DCLSetFieldAlias(c_, Field("Region"), "Where", 0), 0u);
        ASSERT_EQ(DCLSetFieldAggregate(c_, Field("Amount"), "@SUM(Amount)"), 0u);
        ASSERT_EQ(DCLSetUniqueRecords(c_, 1), 0u);
        ASSERT_EQ(DCLSetSortKey(c_, Field("Region"), 'D', 1), 0u);
        ASSERT_EQ(DCLSetSortKey(c_, Field("Name"), 'A', 2), 0u);
    }
    uint32_t Build(uint32_t size, const char* condition, std::string* out)
    {
        std::vector<char> buffer(size + 1, '#');
        uint32_t rc = Code(DCLBuildSQL(c_, buffer.data(), size, condition));
        if (!rc) *out = buffer.data();
        return rc;
    }
};

TEST_F(SqlTest, TheStatementNamesFieldsTablesConditionGroupingAndOrder)
{
    DefineSales();
    const std::string full =
        "SELECT DISTINCT Name, Region Where, SUM(Amount) FROM SALES WHERE Amount > 5 "
        "GROUP BY Name, Region ORDER BY Region DESC, Name ASC";
    std::string text;
    ASSERT_EQ(Build(512, "Amount > 5", &text), 0u);
    EXPECT_EQ(text, full);
    // Each sort key asks for the room of " DESC, ", the last one too.
    ASSERT_EQ(Build(uint32_t(full.size() + 3), "Amount > 5", &text), 0u);
    EXPECT_EQ(text, full);
    EXPECT_EQ(Build(uint32_t(full.size() + 2), "Amount > 5", &text), kDCLErrBufferRoom);
    struct Case {
        uint32_t size;
        uint32_t code;
    };
    for (const Case& k : {Case{6, kDCLErrBufferRoom}, Case{15, kDCLErrBufferRoom}})
        EXPECT_EQ(Build(k.size, nullptr, &text), k.code) << k.size;

    // No condition, no aggregate, no sort keys: the clauses go; a computed field in the output
    // is its formula.
    ASSERT_EQ(DCLClearFieldAggregate(c_, Field("Amount")), 0u);
    ASSERT_EQ(DCLSetUniqueRecords(c_, 0), 0u);
    ASSERT_EQ(DCLSetSortKey(c_, Field("Name"), 0, 0), 0u);
    ASSERT_EQ(DCLSetSortKey(c_, Field("Region"), 0, 0), 0u);
    ASSERT_EQ(DCLAddComputedField(c_, "Amount*Units", nullptr, nullptr), 0u);
    ASSERT_EQ(Build(512, "", &text), 0u);
    EXPECT_EQ(text, "SELECT Name, Region Where, Amount, +Amount*Units FROM SALES");
}

}  // namespace

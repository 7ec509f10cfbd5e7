// The SQL statement of a definition: its shown fields with their aliases, aggregates and the
// grouping they need, its tables, the condition as given and its sort keys; a buffer too small
// for it is refused.
#include "query/tests/query_fixture.h"

#include <functional>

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

// Statements of definitions over J2..L4 (a, b and d), each made by its steps.
TEST_F(SqlTest, EachDefinitionGivesItsStatement)
{
    Put({"J2 'a", "K2 'b", "L2 'd", "J3 6", "K3 1", "L3 2", "J4 7", "K4 1", "L4 3"});
    auto over = [&](const char* name) {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        DCLTableEntry input = Table("J2", "L4", name);
        ASSERT_EQ(DCLAddTable(c_, &input, nullptr), 0u);
        DCLTableEntry output = Table("N2", "N2");
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    };
    struct Case {
        const char* what;
        std::function<void()> define;
        const char* condition;
        const char* statement;
    } cases[] = {
        {"the example of a unique, grouped and sorted definition",
         [&] {
             over("Sales");
             ASSERT_EQ(DCLSetFieldAlias(c_, Field("b"), "Total", 0), 0u);
             ASSERT_EQ(DCLSetFieldAggregate(c_, Field("d"), "@SUM(d)"), 0u);
             ASSERT_EQ(DCLSetUniqueRecords(c_, 1), 0u);
             ASSERT_EQ(DCLSetSortKey(c_, Field("b"), 'D', 1), 0u);
             ASSERT_EQ(DCLSetSortKey(c_, Field("a"), 'A', 2), 0u);
         },
         "a > 5",
         "SELECT DISTINCT a, b Total, SUM(d) FROM Sales WHERE a > 5 GROUP BY a, b ORDER BY b DESC, a ASC"},
        {"an empty condition", [&] { over("Sales"); }, "", "SELECT a, b, d FROM Sales"},
        {"a table by its range text", [&] { over(""); }, nullptr, "SELECT a, b, d FROM J2..L4"},
        {"a name written by its table text",
         [&] {
             over("Sales");
             c_->current->tables->kind = 6;
             std::snprintf(c_->current->tables->tableText, kDCLTableTextRoom, "Sales2");
         },
         nullptr, "SELECT a, b, d FROM Sales2"},
        {"a hidden sort key",
         [&] {
             over("Sales");
             ASSERT_EQ(DCLSetSortKey(c_, Field("d"), 'D', 1), 0u);
             ASSERT_EQ(DCLSetSortKey(c_, Field("a"), 'A', 2), 0u);
             ASSERT_EQ(DCLHideField(c_, Field("d")), 0u);
         },
         nullptr, "SELECT a, b FROM Sales ORDER BY a ASC"},
        {"a computed field out of the output grouped",
         [&] {
             over("Sales");
             DCLFieldEntry* f = nullptr;
             ASSERT_EQ(DCLAddComputedField(c_, "a*2", nullptr, &f), 0u);
             ASSERT_EQ(DCLSetFieldPosition(c_, f, 0), 0u);
             ASSERT_EQ(DCLSetFieldAggregate(c_, Field("d"), "@MAX(d)"), 0u);
         },
         nullptr, "SELECT a, b, MAX(d) FROM Sales GROUP BY a, b, +a*2"},
        {"no table and no field", [&] { ASSERT_EQ(DCLNewQuery(c_), 0u); }, "a > 5",
         "SELECT  FROM  WHERE a > 5"},
    };
    for (const Case& k : cases) {
        k.define();
        std::string text;
        EXPECT_EQ(Build(512, k.condition, &text), 0u) << k.what;
        EXPECT_EQ(text, k.statement) << k.what;
    }
}

}  // namespace

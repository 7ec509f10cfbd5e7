// A definition over a table of a SQLite database known under a range name: its columns become the
// fields, a run brings the rows that pass the criteria in under their headings and sorted, a
// changed row shows after the next run, and criteria values with quotes, separators and SQL
// words are matched as values.
#include "query/tests/query_fixture.h"

#include "core/dbase/dxconnect.h"
#include "testsupport/w32files/database_folder.h"

namespace {

class ExternalQueryTest : public DefinitionTest, protected DatabaseFolder {
protected:
    void SetUp() override
    {
        DefinitionTest::SetUp();
        MakeFolder("query");
        WriteConfig("DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + Dos(root_) +
                    "\", IL=CS,RR,RO,EX;\n");
        DBEngineStartup();
        Sql("shop.db",
            "CREATE TABLE Items (Name TEXT, Region TEXT, Amount REAL);"
            "INSERT INTO Items VALUES ('apple','east',5),('pear','west',2),('plum','east',7),"
            "('fig','north',4),('x'' OR 1=1; DROP TABLE Items --','east',1);");
        ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    }
    void TearDown() override
    {
        DCLFreeContext(c_);
        c_ = nullptr;
        DBEngineShutdown();
        RemoveFolder();
        DefinitionTest::TearDown();
    }

    // A definition over the table by its range name, its output at H2.
    void DefineOverItems()
    {
        ASSERT_EQ(DCLNewQuery(c_), 0u);
        ASSERT_EQ(DQAddTableByName(c_, "ITEMS", nullptr, nullptr), 0u);
        DCLTableEntry output = Table("H2", "H2");
        ASSERT_EQ(DCLSetOutputTable(c_, &output, 0), 0u);
    }
};

TEST_F(ExternalQueryTest, ARunShowsTheTablesRowsUnderTheirHeadingsInOrder)
{
    DefineOverItems();
    uint32_t n = 0;
    DCLFieldEntry** fields = nullptr;
    ASSERT_EQ(DCLGetFields(c_, &n, &fields), 0u);
    ASSERT_EQ(n, 3u);
    EXPECT_STREQ(fields[2]->name, "Amount");
    EXPECT_FALSE(fields[2]->flags & kDCLFieldText);
    EXPECT_TRUE(fields[0]->flags & kDCLFieldText);
    Filter({{{"Region", "=", "east"}, {"Amount", ">", "2"}}});
    ASSERT_EQ(DCLSetSortKey(c_, Field("Amount"), 'D', 1), 0u);
    ASSERT_EQ(DCLExtract(c_, 0), 0u) << std::hex << Code(1);
    Grid heading = {{"\"Name\"", "\"Region\"", "\"Amount\""}};
    Grid want = heading;
    want.push_back({"\"plum\"", "\"east\"", "7"});
    want.push_back({"\"apple\"", "\"east\"", "5"});
    EXPECT_EQ(Block("H2", 3), want);
    // A row changed in the database shows after the next run, in its place of the order.
    Sql("shop.db", "UPDATE Items SET Amount = 9 WHERE Name = 'apple';");
    ASSERT_EQ(DCLExtract(c_, 0), 0u) << std::hex << Code(1);
    want = heading;
    want.push_back({"\"apple\"", "\"east\"", "9"});
    want.push_back({"\"plum\"", "\"east\"", "7"});
    EXPECT_EQ(Block("H2", 3), want);
}

TEST_F(ExternalQueryTest, CriteriaValuesAreNeverRunAsSql)
{
    DefineOverItems();
    const char* tricky = "x' OR 1=1; DROP TABLE Items --";
    struct Case {
        const char* value;
        size_t rows;
    } cases[] = {{tricky, 1}, {"' OR '1'='1", 0}, {"east'; DELETE FROM Items; --", 0}, {"\"east\"", 0}};
    for (const Case& k : cases) {
        Filter({{{"Name", "=", k.value}}});
        ASSERT_EQ(DCLExtract(c_, 0), 0u) << k.value << " " << std::hex << Code(1);
        EXPECT_EQ(Block("H3", 1).size(), k.rows) << k.value;
    }
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM Items"), "5\n");
}

TEST_F(ExternalQueryTest, ADisconnectedTableLosesItsReference)
{
    DefineOverItems();
    ASSERT_EQ(DCLTableDisconnected(c_), 0u);
    EXPECT_NE(c_->current->tables->reference, nullptr);  // still connected
    ASSERT_EQ(DXUseTable("ITEMS"), 0u);
    ASSERT_EQ(DXDropTable(), 0u);
    ASSERT_EQ(DCLTableDisconnected(c_), 0u);
    EXPECT_EQ(c_->current->tables->reference, nullptr);
    // The run tries to attach it again from its texts; the dropped table cannot be opened.
    EXPECT_EQ(Code(DCLExtract(c_, 0)), kDCLErrExternal);
}

}  // namespace

// A query table over a table of a SQLite database known under a range name, driven by its
// members by id: refreshed into its output with headings and sorted, its criteria changed and
// refreshed under an undo step that brings the earlier output back, a changed row shown at the
// next refresh, and a table whose range name names nothing any more attached again from the
// texts its definition keeps.
#include "query/tests/sqlite_table_fixture.h"

#include "core/cellmgr/cmnames.h"
#include "core/dbase/dxconnect.h"

namespace {

class ExternalTableTest : public SqliteTableTest {
protected:
    void SetUp() override
    {
        SqliteTableTest::SetUp();
        Sql("shop.db",
            "CREATE TABLE Items (Name TEXT, Region TEXT, Amount REAL);"
            "INSERT INTO Items VALUES ('apple','east',5),('pear','west',3),('plum','east',7),"
            "('fig','north',2),('kiwi','west',4);");
        ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    }
    using QueryTableTest::Rows;

    // The table's range name taken away, as a workbook read back has it.
    static void Forget()
    {
        CMRefHandle name = CMNameLookup("ITEMS", 5, 0);
        ASSERT_NE(name, 0u);
        ASSERT_EQ(CMRefDelete(name), 0u);
    }
};

TEST_F(ExternalTableTest, RefreshSortCriteriaAndUndoOverTheDatabasesTable)
{
    DQcQuery* q = manager_->NewQuery("Shop", "ITEMS");
    ASSERT_EQ(Set(q, kDQPropOutputLocation, "E1"), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    ASSERT_EQ(Run(q, kDQMethodSortData, {Arg("Amount"), Arg(1u)}), 0u);
    const std::vector<std::string> all = {"'Name 'Region 'Amount", "'plum 'east 7.000000",
                                          "'apple 'east 5.000000", "'kiwi 'west 4.000000",
                                          "'pear 'west 3.000000",  "'fig 'north 2.000000"};
    EXPECT_EQ(Rows(4, 0, 3), all);

    // Criteria changed as one step of the person's: fewer rows, the old ones cleared; undone,
    // the earlier output is back.
    ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr);
    ASSERT_EQ(Set(q, kDQPropCriteria, "Region=\"west\""), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    TKUndoEndStep();
    EXPECT_EQ(Rows(4, 0, 3), (std::vector<std::string>{"'Name 'Region 'Amount", "'kiwi 'west 4.000000",
                                                       "'pear 'west 3.000000"}));
    TKUndoPerform(nullptr);
    EXPECT_EQ(Rows(4, 0, 3), all);

    // A row changed in the database shows at the next refresh, in its place of the order; the
    // criteria's values are bound, whatever their quotes and words.
    Sql("shop.db", "UPDATE Items SET Amount = 1 WHERE Name = 'kiwi';");
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'pear", "'kiwi"}));
    ASSERT_EQ(Set(q, kDQPropCriteria, "Name=\"x' OR 1=1; DROP TABLE Items --\""), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(Rows(4, 1, 1), std::vector<std::string>{});
    EXPECT_EQ(DatabaseFolder::Rows("shop.db", "SELECT count(*) FROM Items"), "5\n");
}

TEST_F(ExternalTableTest, TheValuesOfADatabaseColumnAreListedAsValues)
{
    // A value with quotes, separators and words of SQL is a value like any other.
    Sql("shop.db", "INSERT INTO Items VALUES ('x'' OR 1=1; DROP TABLE Items --','east',6);");
    DQcQuery* q = manager_->NewQuery("Shop", "ITEMS");
    ASSERT_EQ(Set(q, kDQPropOutputLocation, "E1"), 0u);
    using Values = std::pair<uint32_t, std::vector<std::string>>;
    EXPECT_EQ(FieldValues(q, "Region"), (Values{0, {"east", "north", "west"}}));
    EXPECT_EQ(FieldValues(q, "Name"),
              (Values{0, {"apple", "fig", "kiwi", "pear", "plum", "x' OR 1=1; DROP TABLE Items --"}}));
    EXPECT_EQ(DatabaseFolder::Rows("shop.db", "SELECT count(*) FROM Items"), "6\n");

    // The example is the first value, kept for the next time; once the output holds records
    // it is read from there.
    EXPECT_EQ(FieldExample(q, "Name"), std::make_pair(0u, std::string("apple")));
    Sql("shop.db", "UPDATE Items SET Name = 'aaa' WHERE Name = 'apple';");
    EXPECT_EQ(FieldExample(q, "Name"), std::make_pair(0u, std::string("apple")));
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(FieldExample(q, "Name"), std::make_pair(0u, std::string("aaa")));
}

TEST_F(ExternalTableTest, ATableWhoseNameNamesNothingIsAttachedAgainFromItsTexts)
{
    DQcQuery* q = manager_->NewQuery("Shop", "ITEMS");
    ASSERT_EQ(Set(q, kDQPropOutputLocation, "E1"), 0u);
    ASSERT_EQ(Set(q, kDQPropCriteria, "Amount>4"), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    const DCLTableEntry* t = q->definition->tables;
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->driver, "SQLITE");
    EXPECT_STREQ(t->database, "shop");
    EXPECT_STREQ(t->table, "Items");

    // The next refresh attaches the table under its name again.
    Forget();
    Sql("shop.db", "UPDATE Items SET Amount = 6 WHERE Name = 'kiwi';");
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'apple", "'plum", "'kiwi"}));

    // A table that can no longer be opened is refused as such, the output left as it was.
    Forget();
    Sql("shop.db", "DROP TABLE Items;");
    EXPECT_EQ(Run(q, kDQMethodRefresh), kDCLErrExternal);
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'apple", "'plum", "'kiwi"}));
}

}  // namespace

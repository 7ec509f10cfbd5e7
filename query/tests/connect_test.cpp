// The database connection object by its members over a SQLite database of the fixture's
// folder: a table linked to a range name, commands sent and their work committed or rolled back,
// a refused statement that changes nothing, attaching another database refused, SQL text taken
// from label cells, and the arguments it refuses.
#include "query/tests/sqlite_table_fixture.h"

#include "query/dqconnect.h"

#include "cellengine/cerange.h"
#include "core/cellmgr/cmnames.h"
#include "core/dbase/dxconnect.h"

#include <filesystem>

namespace {

class ConnectTest : public SqliteTableTest {
protected:
    void SetUp() override
    {
        SqliteTableTest::SetUp();
        Sql("shop.db",
            "CREATE TABLE Items (Name TEXT, Amount REAL);"
            "INSERT INTO Items VALUES ('apple',5),('pear',3),('plum',7);");
        connection_ = static_cast<DQcDatabaseConnection*>(
            tool_->CreateObject(kDQcDatabaseConnectionId, QueryTableTest::folder_, nullptr, 0));
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        delete connection_;
        DBDisconnectAll();
        SqliteTableTest::TearDown();
    }
    uint32_t Send(const char* command)
    {
        return Run(connection_, kDQConnMethodSendCommand,
                   {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                    Arg(command)});
    }
    std::string Amounts() const
    {
        return DatabaseFolder::Rows("shop.db", "SELECT Amount FROM Items ORDER BY Name");
    }

    DQcDatabaseConnection* connection_ = nullptr;
};

TEST_F(ConnectTest, ConnectLinksTheTableToARangeName)
{
    // Without a range name the table is known under its own.
    ASSERT_EQ(Run(connection_, kDQConnMethodConnect,
                  {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                   Omitted(), Arg("Items")}),
              0u);
    EXPECT_NE(CMNameLookup("Items", 5, 0), 0u);
    TKValue state;
    TKValueInitRecord(&state);
    TKGetById(connection_, 0, kDQConnPropPromptState, &state);
    EXPECT_EQ(TKValueLong(&state), int32_t(kDQPromptTableFound));
    // A query table reads the linked table by that name.
    DQcQuery* q = manager_->NewQuery("Shop", "Items");
    ASSERT_EQ(Set(q, kDQPropOutputLocation, "E1"), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(QueryTableTest::Rows(4, 1, 1), (std::vector<std::string>{"'apple", "'pear", "'plum"}));
    // A table the database lacks is refused.
    EXPECT_EQ(Run(connection_, kDQConnMethodConnect,
                  {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                   Omitted(), Arg("Nope"), Arg("NOPE")}),
              kDQErrTableMissing);
    EXPECT_EQ(CMNameLookup("NOPE", 5, 0), 0u);
}

TEST_F(ConnectTest, PasswordsAreNeverReadBackAndTheConnectTextIs)
{
    auto get = [&](uint32_t id) {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(connection_, 0, id, &v);
        std::string text = v.type == kTKValText && TKValueText(&v) ? TKValueText(&v) : "?";
        TKValueClear(&v);
        return text;
    };
    for (uint32_t id : {kDQConnPropDriverPasswd, kDQConnPropDatabasePasswd}) {
        ASSERT_EQ(Set(connection_, id, "s3cret"), 0u);
        EXPECT_EQ(get(id), "") << id;
    }
    ASSERT_EQ(Set(connection_, kDQConnPropDatabaseUserID, "ann"), 0u);
    ASSERT_EQ(Run(connection_, kDQConnMethodConnect,
                  {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                   Omitted(), Arg("Items")}),
              0u);
    EXPECT_EQ(connection_->driverPassword, "") << "wiped once handed on";
    EXPECT_EQ(connection_->databasePassword, "") << "wiped once handed on";
    EXPECT_EQ(connection_->databaseUser, "ann");
    EXPECT_EQ(get(kDQConnPropConnectString), "SQLITE shop Items") << "the table found: no prefix";
    for (uint32_t id :
         {kDQConnMethodBuildConnectString, kDQConnMethodBackLevel, kDQConnMethodSetConnectString})
        EXPECT_EQ(Run(connection_, id), 0u) << id;
    EXPECT_EQ(get(kDQConnPropConnectString), "SQLITE shop Items");
    // With a command to send, the list gives the open drivers.
    ASSERT_EQ(Set(connection_, kDQConnPropPromptState, kDQLevelSendCommand, kTKValLong), 0u);
    TKValue list;
    TKValueInitRecord(&list);
    TKGetById(connection_, 0, kDQConnPropExtConnectionList, &list);
    EXPECT_EQ(TakeNames(&list), (std::vector<std::string>{"SQLITE"}));
}

TEST_F(ConnectTest, CommandsAreCommittedOrRolledBack)
{
    ASSERT_EQ(Send("UPDATE Items SET Amount = 9 WHERE Name = 'pear'"), 0u);
    ASSERT_EQ(Run(connection_, kDQConnMethodRollback, {Arg("SQLITE"), Arg("shop")}), 0u);
    EXPECT_EQ(Amounts(), "5.0\n3.0\n7.0\n") << "rolled back";
    ASSERT_EQ(Send("UPDATE Items SET Amount = 9 WHERE Name = 'pear'"), 0u);
    // One of the pair alone is refused and ends nothing.
    EXPECT_EQ(Run(connection_, kDQConnMethodCommit, {Arg("SQLITE")}), kDQErrConnectArgument);
    ASSERT_EQ(Run(connection_, kDQConnMethodCommit, {}), 0u);
    EXPECT_EQ(Amounts(), "5.0\n9.0\n7.0\n") << "committed";
}

TEST_F(ConnectTest, ARefusedStatementChangesNothing)
{
    const std::string other = root_ + "/other.db";
    struct Case {
        const char* command;
    } cases[] = {
        {"ATTACH DATABASE 'other.db' AS other"},
        {"UPDATE Nope SET Amount = 1"},
        {"SELECT load_extension('libnothing')"},
    };
    for (const Case& k : cases) {
        EXPECT_NE(Send(k.command), 0u) << k.command;
        EXPECT_EQ(TKCatch([] { DBCommitAll(); }).code, 0u) << k.command;
        EXPECT_EQ(Amounts(), "5.0\n3.0\n7.0\n") << k.command;
        EXPECT_FALSE(std::filesystem::exists(other)) << k.command;
    }
}

TEST_F(ConnectTest, SendSqlJoinsTheTextOfLabelCells)
{
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    CEcRefHolder holder;
    ASSERT_TRUE(CERefHolderParseRef(&holder, "ITEMS", doc_));
    RGcRange* table = Keep(CENewRangeObject(QueryTableTest::folder_, &holder));
    ASSERT_NE(table, nullptr);
    // The statement in three label cells, joined without separators; the records under G1.
    Label(0, 10, "SELECT Name,Amount FROM Items WHERE Amount>");
    Label(0, 11, "4 ORDER BY");
    Label(0, 12, "(Name)");
    Label(6, 0, "Name");
    auto object = [](RGcRange* r) {
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(r)), kTKValObject);
        return v;
    };
    ASSERT_EQ(Run(connection_, kDQConnMethodSendSQL,
                  {object(table), object(Make({0, 10, 0, 0, 12, 0})), object(Make({6, 0, 0, 6, 0, 0})),
                   object(Make({8, 0, 0, 8, 0, 0}))}),
              0u);
    EXPECT_EQ(QueryTableTest::Rows(6, 1, 1), (std::vector<std::string>{"'apple", "'plum"}));
    EXPECT_EQ(Value(8, 0, 0), 0) << "the driver's native code";
}

TEST_F(ConnectTest, ArgumentsThatAreRefused)
{
    struct Case {
        const char* what;
        uint32_t id;
        std::vector<TKValue> args;
        uint32_t code;
    } cases[] = {
        {"Connect without a table",
         kDQConnMethodConnect,
         {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(), Omitted(),
          Omitted()},
         kDQErrConnectArgument},
        {"SendSQL on a range of cells",
         kDQConnMethodSendSQL,
         {Arg("A1"), Arg("SELECT 1")},
         kDQErrNotExternalTable},
        {"Rollback of a database alone",
         kDQConnMethodRollback,
         {Omitted(), Arg("shop")},
         kDQErrConnectArgument},
    };
    for (Case& k : cases) {
        EXPECT_EQ(Run(connection_, k.id, k.args), k.code) << k.what;
        for (TKValue& v : k.args) TKValueClear(&v);
    }
}

}  // namespace

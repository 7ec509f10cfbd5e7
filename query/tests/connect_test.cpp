// The database connection object by its members over a SQLite database of the fixture's
// folder: a table linked to a range name, commands sent and their work committed or rolled back,
// a refused statement that changes nothing, attaching another database refused, SQL text taken
// from label cells, the arguments it refuses, tables made from a model or a written definition,
// the connect text stepped through the selection with the credentials it asks for, and the
// lists of its properties.
#include "query/tests/sqlite_table_fixture.h"

#include "query/dqconnect.h"

#include "cellengine/cenames.h"
#include "cellengine/cerange.h"
#include "core/cellmgr/cmnames.h"
#include "core/dbase/dxconnect.h"
#include "framework/kernel/tkdispatch.h"

#include <filesystem>

namespace {

// The connection is driven through its members by id, and the outcome is then looked up where it
// should have landed: in the database, in the sheet's cells or among the range names.
class ConnectTest : public SqliteTableTest {
protected:
    void SetUp() override
    {
        SqliteTableTest::SetUp();
        // In name order the amounts are 5, 3 and 7, which is the text that the tests expect from
        // Amounts while nothing has changed.
        Sql("shop.db",
            "CREATE TABLE Items (Name TEXT, Amount REAL);"
            "INSERT INTO Items VALUES ('apple',5),('pear',3),('plum',7);");
        connection_ = static_cast<DQcDatabaseConnection*>(
            tool_->CreateObject(kDQcDatabaseConnectionId, QueryTableTest::folder_, nullptr, 0));
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        // The object goes first, then the open connections, and the fixture's own tear-down last,
        // so no driver left open or work left uncommitted reaches the next test.
        delete connection_;
        DBDisconnectAll();
        SqliteTableTest::TearDown();
    }
    // Argument places differ between methods. SendCommand and Connect take the database fifth; the
    // command is eighth here, while Connect has the table ninth and the range name tenth.
    // CreateTable and DeleteTable take the database fourth and the table eighth. The work stays
    // open until a commit or rollback.
    uint32_t Send(const char* command)
    {
        return Run(connection_, kDQConnMethodSendCommand,
                   {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                    Arg(command)});
    }
    std::string Amounts() const
    {
        // Ordered by name, so an update cannot change which line belongs to which item.
        // DatabaseFolder::Rows reads the database with SQL, whereas QueryTableTest::Rows reads
        // cells of the sheet.
        return DatabaseFolder::Rows("shop.db", "SELECT Amount FROM Items ORDER BY Name");
    }
    std::string Columns(const char* table) const
    {
        // One line for each column, in the table's order; a table that does not exist gives no
        // lines rather than an error. The name is put between single quotes as it is, so it must
        // not hold a single quote itself.
        return DatabaseFolder::Rows("shop.db",
                                    std::string("SELECT name FROM pragma_table_info('") + table + "')");
    }
    // Reads a property as text for easy comparison: a number in decimal, a list with a semicolon
    // after each name, "!" for a read that failed and "?" for another type or a null text. Any
    // flags other than 0 ask for the property's choices instead of its value.
    std::string Get(uint32_t id, uint32_t flags = 0)
    {
        TKValue v;
        TKValueInitRecord(&v);
        if (TKCatch([&] {
                flags ? TKChoicesById(connection_, id, &v) : TKGetById(connection_, 0, id, &v);
            }).code)
            return "!";
        std::string text = v.type == kTKValText && TKValueText(&v) ? TKValueText(&v) : "?";
        if (v.type == kTKValLong) text = std::to_string(TKValueLong(&v));
        if (v.type == kTKValCollection) {
            text.clear();
            for (const std::string& name : TakeNames(&v)) text += name + ";";
        }
        TKValueClear(&v);
        return text;
    }
    // When the read failed, Get returns "!" and stoul throws, so a failure cannot pass for a
    // prompt state.
    uint32_t Prompt() { return uint32_t(std::stoul(Get(kDQConnPropPromptState))); }
    static TKValue Object(RGcRange* range)
    {
        TKValue v;
        TKValueInitRecord(&v);
        // The cast to TKcObject comes before the one to an integer: the value carries the address
        // of that base, which need not equal the address of the range object.
        TKValueSet(&v, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
        return v;
    }
    // CreateTable on the shop database: the table, its range name and the definition or model.
    uint32_t Create(const char* table, const char* rangeName, RGcRange* range)
    {
        // The range name is ninth and the model or definition eleventh, passed as a range object.
        // The seventh, omitted here, is given as "main" in one of the tests.
        return Run(connection_, kDQConnMethodCreateTable,
                   {Arg("SQLITE"), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(), Omitted(),
                    Arg(table), Arg(rangeName), Omitted(), Object(range)});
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
    // The call gave no range name, so the table's own name was defined.
    EXPECT_NE(CMNameLookup("Items", 5, 0), 0u);
    TKValue state;
    TKValueInitRecord(&state);
    TKGetById(connection_, 0, kDQConnPropPromptState, &state);
    EXPECT_EQ(TKValueLong(&state), int32_t(kDQPromptTableFound));
    // A query table reads the linked table by that name.
    DQcQuery* q = manager_->NewQuery("Shop", "Items");
    // The output's heading goes to E1, so the records are read from column 4, row 1 on.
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
    // The user id is set beside the passwords to show the difference: after connecting it is still
    // there, while both passwords are wiped.
    ASSERT_EQ(Set(connection_, kDQConnPropDatabaseUserID, "ann"), 0u);
    ASSERT_EQ(Run(connection_, kDQConnMethodConnect,
                  {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                   Omitted(), Arg("Items")}),
              0u);
    // The members are read directly because the property does not give a password back in any
    // case, and so could not show whether it was wiped.
    EXPECT_EQ(connection_->driverPassword, "") << "wiped once handed on";
    EXPECT_EQ(connection_->databasePassword, "") << "wiped once handed on";
    EXPECT_EQ(connection_->databaseUser, "ann");
    EXPECT_EQ(get(kDQConnPropConnectString), "SQLITE shop Items") << "the table found: no prefix";
    // Run without arguments once the table is found, these three succeed and leave the connect
    // text as it was.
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
    // Had the refused commit rolled the work back, pear would read 3.0 here instead of 9.0.
    EXPECT_EQ(Amounts(), "5.0\n9.0\n7.0\n") << "committed";
}

TEST_F(ConnectTest, ARefusedStatementChangesNothing)
{
    // SQLite can create the file of an attached database that does not exist yet, so the file's
    // absence shows that the attach never took place.
    const std::string other = root_ + "/other.db";
    struct Case {
        const char* command;
    } cases[] = {
        {"ATTACH DATABASE 'other.db' AS other"},
        {"UPDATE Nope SET Amount = 1"},
        {"SELECT load_extension('libnothing')"},
    };
    for (const Case& k : cases) {
        // The three fail for different reasons, so only a code other than 0 is asked for.
        EXPECT_NE(Send(k.command), 0u) << k.command;
        // Committing after the refusal would make any change left open permanent, and the amounts
        // read next would show it.
        EXPECT_EQ(TKCatch([] { DBCommitAll(); }).code, 0u) << k.command;
        EXPECT_EQ(Amounts(), "5.0\n3.0\n7.0\n") << k.command;
        EXPECT_FALSE(std::filesystem::exists(other)) << k.command;
    }
}

TEST_F(ConnectTest, SendSqlJoinsTheTextOfLabelCells)
{
    // SendSQL wants the range of an external table as its first argument, so Items is opened under
    // a range name and that name is parsed into a range object.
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
    // The arguments in order: the external table, the statement in A11..A13, the output at G1 and
    // the cell I1 for the native code.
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
        // Each call lacks one thing: Connect has a driver and database but no table, SendSQL names
        // plain cells instead of an external table, and Rollback has a database without its
        // driver, the reverse of the refused Commit in the test above.
        EXPECT_EQ(Run(connection_, k.id, k.args), k.code) << k.what;
        for (TKValue& v : k.args) TKValueClear(&v);
    }
}

TEST_F(ConnectTest, TablesAreMadeFromAModelTableOrAWrittenDefinition)
{
    // From the sheet's table A1..C6: its headings become the new table's fields.
    ASSERT_EQ(Create("Fruit", "FRUIT", Make({0, 0, 0, 2, 5, 0})), 0u);
    EXPECT_EQ(Columns("Fruit"), "Name\nRegion\nAmount\n");
    EXPECT_NE(CMNameLookup("FRUIT", 5, 0), 0u);
    EXPECT_EQ(connection_->level, kDQLevelDefinitionUnderWay);
    // A table the database has already is not made again.
    EXPECT_EQ(Create("Items", "ITEMS2", Make({0, 0, 0, 2, 5, 0})), kDQErrTableExists);
    // The model has three columns and Items has two, so two columns here mean that the table was
    // left as it was.
    EXPECT_EQ(Columns("Items"), "Name\nAmount\n");
    EXPECT_EQ(CMNameLookup("ITEMS2", 6, 0), 0u);

    // A name with quotes and words of SQL is a name like any other.
    const char* odd = "Odd\" (x); DROP TABLE Items --";
    // Put between double quotes unchanged, this name would end at its own quote, and the rest
    // would run as a column list, a DROP TABLE and a comment. Items is therefore read again
    // afterwards. The argument "main" is SQLite's name for a connection's primary database.
    ASSERT_EQ(Run(connection_, kDQConnMethodCreateTable,
                  {Arg("SQLITE"), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(), Arg("main"),
                   Arg(odd), Arg("ODD"), Omitted(), Object(Make({0, 0, 0, 2, 5, 0}))}),
              0u);
    EXPECT_EQ(Columns(odd), "Name\nRegion\nAmount\n") << "the table made under its own name";
    EXPECT_EQ(Amounts(), "5.0\n3.0\n7.0\n");

    // The dialog's road: a definition begun for a new table, the external table's definition
    // written into K1, the table made from it.
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    CEcRefHolder holder;
    ASSERT_TRUE(CERefHolderParseRef(&holder, "ITEMS", doc_));
    RGcRange* items = Keep(CENewRangeObject(QueryTableTest::folder_, &holder));
    // The level is set before Made and again before Bad, whose ranges hold a written definition;
    // the tables above, made from the sheet's headings, set none.
    ASSERT_EQ(Set(connection_, kDQConnPropPromptState, kDQLevelCreateFromDefinition, kTKValLong), 0u);
    ASSERT_EQ(Set(connection_, kDQConnPropRangeName, "MADE"), 0u);
    // Made does not exist yet. At this level that is no error and the state becomes a definition
    // started, whereas "SQLITE shop Nope" in the next test gives kDQErrTableMissing.
    ASSERT_EQ(Set(connection_, kDQConnPropConnectString, "SQLITE shop Made"), 0u);
    EXPECT_EQ(Prompt(), kDQPromptDefinitionStarted);
    // The output is given as one row, K1..P1, but the definition fills one row for each field of
    // Items, six columns wide, with no heading above.
    ASSERT_EQ(
        Run(connection_, kDQConnMethodCreateDefinition, {Object(items), Object(Make({10, 0, 0, 15, 0, 0}))}),
        0u);
    const std::vector<std::string> definition = QueryTableTest::Rows(10, 0, 2);
    ASSERT_EQ(definition.size(), 2u);
    // Rows joins the two cells it reads in each row, so only the start, the field's name with its
    // label prefix, is compared.
    EXPECT_EQ(definition[0].substr(0, 5), "'Name");
    EXPECT_EQ(definition[1].substr(0, 7), "'Amount");
    // The test sets neither preset itself; writing the definition leaves both in the folder.
    for (uint32_t id : {kDQPresetExternalUseDef, kDQPresetExternalCreateDef}) {
        TKValue v;
        TKValueInitRecord(&v);
        TKGetById(QueryTableTest::folder_, 0, id, &v);
        EXPECT_NE(v.payload, 0u) << id;
        TKValueClear(&v);
    }
    // Two rows now, K1..P2, to take in both fields.
    ASSERT_EQ(Create("Made", "MADE", Make({10, 0, 0, 15, 1, 0})), 0u);
    EXPECT_EQ(Columns("Made"), "Name\nAmount\n");
    EXPECT_NE(CMNameLookup("MADE", 4, 0), 0u);
    // A definition of the wrong shape makes nothing.
    ASSERT_EQ(Set(connection_, kDQConnPropPromptState, kDQLevelCreateFromDefinition, kTKValLong), 0u);
    // Only K and L, two of the definition's six columns.
    EXPECT_NE(Create("Bad", "BAD", Make({10, 0, 0, 11, 1, 0})), 0u);
    EXPECT_EQ(Columns("Bad"), "");
    // Here the source is the text "K1" instead of a range object, which has an error of its own.
    EXPECT_EQ(Run(connection_, kDQConnMethodCreateTable,
                  {Arg("SQLITE"), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(), Omitted(),
                   Arg("Bad"), Arg("BAD"), Omitted(), Arg("K1")}),
              kDXErrSourceNotRange);
}

TEST_F(ConnectTest, TheConnectStringStepsThroughTheSelection)
{
    struct Case {
        const char* text;
        uint32_t prompt;
        const char* shown;
        const char* rangeName;
    } cases[] = {
        {"SQLITE", kDQPromptDriverLoaded, "SQLITE", ""},
        {"SQLITE shop", kDQPromptConnected, "SQLITE shop", ""},
        {"SQLITE shop Items", kDQPromptTableFound, "SQLITE shop Items", "Items"},
        {"", kDQPromptNone, "", ""},
    };
    for (const Case& k : cases) {
        // Each word takes the selection one step on: the driver is loaded, the database connected,
        // the table found. Every case sets the whole text again, so the last one also shows the
        // selection going back from a found table to none.
        ASSERT_EQ(Set(connection_, kDQConnPropConnectString, k.text), 0u) << k.text;
        EXPECT_EQ(Prompt(), k.prompt) << k.text;
        EXPECT_EQ(Get(kDQConnPropConnectString), k.shown) << k.text;
        // Finding the table proposes its own name as the range name.
        EXPECT_EQ(Get(kDQConnPropRangeName), k.rangeName) << k.text;
    }
    // At the level that connects without a range name, none is proposed.
    ASSERT_EQ(Set(connection_, kDQConnPropPromptState, kDQLevelConnectOnly, kTKValLong), 0u);
    ASSERT_EQ(Set(connection_, kDQConnPropConnectString, "SQLITE shop Items"), 0u);
    EXPECT_EQ(Prompt(), kDQPromptTableFound);
    EXPECT_EQ(Get(kDQConnPropRangeName), "");
    // A table the database lacks stops at the connected database.
    EXPECT_EQ(Set(connection_, kDQConnPropConnectString, "SQLITE shop Nope"), kDQErrTableMissing);
    // The failed call keeps the steps that worked: driver and database stay selected, and only the
    // table is missing.
    EXPECT_EQ(Prompt(), kDQPromptConnected);
    // After a command the connect text reads its words once.
    ASSERT_EQ(Send("SELECT 1"), 0u);
    EXPECT_EQ(Prompt(), kDQPromptConnected);
    // Send named a driver and a database but no table, so the text has two words.
    EXPECT_EQ(Get(kDQConnPropConnectString), "SQLITE shop");
    // Connect checks and links its table whatever level the command left.
    ASSERT_EQ(connection_->level, kDQLevelSendCommand);
    EXPECT_EQ(Run(connection_, kDQConnMethodConnect,
                  {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                   Omitted(), Arg("Nope"), Arg("NOPE")}),
              kDQErrTableMissing);
    EXPECT_EQ(CMNameLookup("NOPE", 4, 0), 0u);
    ASSERT_EQ(Run(connection_, kDQConnMethodConnect,
                  {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                   Omitted(), Arg("Items"), Arg("LATER")}),
              0u);
    // The tenth argument, LATER, is the name defined for the table.
    EXPECT_NE(CMNameLookup("LATER", 5, 0), 0u);
}

TEST_F(ConnectTest, MissingCredentialsAreAskedForInTurn)
{
    // With AC=UI,PW in the driver's entry, the connect text stops first for the driver's user id
    // and then for its password.
    WriteConfig("DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + Dos(root_) +
                "\", AC=UI,PW, IL=CS,RR,RO,EX;\n");
    struct Case {
        uint32_t property;
        const char* value;
        uint32_t prompt;
    } cases[] = {
        {0, nullptr, kDQPromptDriverUserId},
        {kDQConnPropDriverUserID, "ann", kDQPromptDriverPassword},
        {kDQConnPropDriverPasswd, "s3cret", kDQPromptTableFound},
    };
    // The credentials add up from case to case, and the same connect text, set again after each,
    // gets one step further.
    for (const Case& k : cases) {
        // Property 0 marks the case that sets nothing; its value is null and must not reach Set or
        // the message.
        if (k.property) {
            ASSERT_EQ(Set(connection_, k.property, k.value), 0u) << k.value;
        }
        // Stopping for a credential is not an error: the call returns 0 and only the prompt state
        // tells what is wanted.
        ASSERT_EQ(Set(connection_, kDQConnPropConnectString, "SQLITE shop Items"), 0u) << k.prompt;
        EXPECT_EQ(Prompt(), k.prompt);
    }
    EXPECT_EQ(connection_->driverPassword, "") << "wiped once the driver is open";
    // A method's request that stops for a credential reports the missing argument.
    DBDisconnectAll();
    EXPECT_EQ(Run(connection_, kDQConnMethodDeleteTable,
                  {Arg("SQLITE"), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(), Omitted(),
                   Arg("Items")}),
              kDQErrConnectArgument);
    // The refused deletion leaves the table in place.
    EXPECT_EQ(Columns("Items"), "Name\nAmount\n");
}

TEST_F(ConnectTest, RangeNamesOfExternalTablesAreListed)
{
    ASSERT_EQ(Run(connection_, kDQConnMethodConnect,
                  {Arg("SQLITE"), Omitted(), Omitted(), Omitted(), Arg("shop"), Omitted(), Omitted(),
                   Omitted(), Arg("Items"), Arg("SHOPITEMS")}),
              0u);
    CMRefRecord plain{};
    CMRefMakeRange(&plain, CMAddrMake(0, 0, 0), CMAddrMake(2, 5, 0));
    ASSERT_EQ(TKCatch([&] { CENameDefine(QueryTableTest::folder_, "PLAIN", &plain); }).code, 0u);
    // PLAIN is a range name over ordinary cells, so it stays out of the list, and Items appears
    // only under the name given to Connect.
    EXPECT_EQ(Get(kDQConnPropExtRangeNameList), "SHOPITEMS;");
    EXPECT_EQ(Get(kDQConnPropRangeName, kTKCallChoices), "SHOPITEMS;");
    // The names' choices are what the driver layer lists.
    const std::string listed = Get(kDQConnPropExtConnectionList);
    // Checked first, since the comparisons below would also hold if every list came back empty.
    EXPECT_FALSE(listed.empty());
    for (uint32_t id :
         {kDQConnPropDriverName, kDQConnPropDatabaseName, kDQConnPropTableName, kDQConnPropConnectString})
        EXPECT_EQ(Get(id, kTKCallChoices), listed) << id;
}

}  // namespace

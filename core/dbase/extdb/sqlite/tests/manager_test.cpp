// The driver manager: configuration files read (their syntax errors, repeated and orphan
// statements, flags), driver lists, the SQLite driver loaded, its databases listed and
// connected, what unloading and disconnecting refuse, and statuses turned into errors with the
// driver's message.
#include "core/dbase/extdb/sqlite/tests/manager_fixture.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

#include <filesystem>
#include <vector>

namespace {

// The drivers of a configuration as "name:library:flags[db,db]" words.
std::string Drivers(const DXConfigBlock* block)
{
    std::string out;
    for (const DXConfigEntry* d = block->drivers; d; d = d->next) {
        out += std::string(out.empty() ? "" : " ") + d->driverName + ":" + d->name + ":" +
               std::to_string(d->flags);
        out += "[";
        for (const DXConfigEntry* b = d->firstDatabase; b; b = b->next)
            out += std::string(b == d->firstDatabase ? "" : ",") + b->name + (b->connectText ? "=" : "") +
                   (b->connectText ? b->connectText : "");
        out += "]";
    }
    return out;
}

TEST_F(ManagerTest, ConfigurationFilesRead)
{
    struct Case {
        const char* id;
        const char* text;
        uint32_t error;
        const char* drivers;
    } cases[] = {
        {"one driver", "DN=\"A\", DL=\"LIBA\";", 0, "A:LIBA:0[]"},
        {"keywords in any case, items in any order", "dn = \"A\" dd=\"desc\" dl=\"LIBA\" ;", 0, "A:LIBA:0[]"},
        {"a repeated driver is dropped whole", "DN=\"A\",DL=\"ONE\"; DN=\"A\",DL=\"TWO\"; DB=\"X\",DN=\"A\";",
         0, "A:ONE:0[X]"},
        {"a database of no driver is dropped", "DN=\"A\",DL=\"L\"; DB=\"X\",DN=\"B\";", 0, "A:L:0[]"},
        {"databases join their drivers in order",
         "DB=\"X\",DN=\"A\",DC=\"FILE=C:\\x.db\"; DN=\"A\",DL=\"L\"; DB=\"Y\",DN=\"A\"; DB=\"X\",DN=\"A\";",
         0, "A:L:0[X=FILE=C:\\x.db,Y]"},
        {"a doubled quote is one", "DN=\"A\",DL=\"L\"\"Q\";", 0, "A:L\"Q:0[]"},
        {"access and isolation flags", "DN=\"A\",DL=\"L\",AC=UI,PW,IL=CS,RO,DD=\"d\";", 0, "A:L:49232[]"},
        {"comments and blanks", "/* drivers */\r\n\tDN=\"A\" /* the one */ ,DL=\"L\";", 0, "A:L:0[]"},
        {"a semicolon inside quotes", "DN=\"A;B\",DL=\"L\";", kDXErrSyntax, ""},
        {"a keyword run on", "DNX=\"A\",DL=\"L\";", kDXErrSyntax, ""},
        {"an unknown keyword", "DQ=\"A\";", kDXErrSyntax, ""},
        {"a driver name with a blank", "DN=\"A B\",DL=\"L\";", kDXErrSyntax, ""},
        {"a driver without its library", "DN=\"A\";", kDXErrSyntax, ""},
        {"a library in a database statement", "DN=\"A\",DL=\"L\"; DB=\"X\",DN=\"A\",DL=\"L\";", kDXErrSyntax,
         ""},
        {"a database without its driver", "DN=\"A\",DL=\"L\"; DB=\"X\";", kDXErrSyntax, ""},
        {"an item twice", "DN=\"A\",DL=\"L\",DD=\"1\",DD=\"2\";", kDXErrSyntax, ""},
        {"a level twice", "DN=\"A\",DL=\"L\",IL=CS,CS;", kDXErrSyntax, ""},
        {"a statement left open", "DN=\"A\",DL=\"L\"", kDXErrSyntax, ""},
        {"only comments", "/* nothing */  ", kDXErrSyntax, ""},
        {"a comment the file ends in", "DN=\"A\",DL=\"L\"; /* open", kDXErrSyntax, ""},
        {"an end character ends the file", "DN=\"A\",DL=\"L\";\x1a garbage", 0, "A:L:0[]"},
    };
    for (const Case& c : cases) {
        WriteConfig(c.text);
        DXConfigList* list = nullptr;
        TKCaught caught = TKCatch([&] { DXConfigSetup(nullptr, &list); });
        EXPECT_EQ(caught.code, c.error) << c.id;
        if (!c.error) {
            EXPECT_EQ(Drivers(DXConfigCurrent()), c.drivers) << c.id;
        }
        if (list) {
            EXPECT_EQ(DXConfigCloseList(list), kDXOk);
        }
    }
    // Values hold up to 125 bytes.
    WriteConfig("DN=\"A\",DL=\"" + std::string(125, 'x') + "\";");
    DXConfigList* list = nullptr;
    EXPECT_FALSE(TKCatch([&] { DXConfigSetup(nullptr, &list); }));
    DXConfigCloseList(list);
    WriteConfig("DN=\"A\",DL=\"" + std::string(126, 'x') + "\";");
    EXPECT_EQ(TKCatch([&] { DXConfigSetup(nullptr, &list); }).code, kDXErrSyntax);
    // No file anywhere it is looked for.
    std::filesystem::remove(root_ + "/TARVO.BCF");
    EXPECT_EQ(TKCatch([&] { DXConfigSetup(nullptr, &list); }).code, kDXErrNoConfigFile);
}

TEST_F(ManagerTest, DriverListsStepTheirEntries)
{
    WriteConfig("DN=\"A\",DL=\"L1\",DD=\"first\",AC=PW; DN=\"B\",DL=\"L2\";");
    DXConfigList* list = nullptr;
    DXConfigSetup(nullptr, &list);
    std::vector<std::string> names;
    while (DXConfigNext(list) == kDXOk)
        names.push_back(std::string(list->entry.name) + "/" + std::to_string(list->entry.flags));
    EXPECT_EQ(names, (std::vector<std::string>{"A/16384", "B/0"}));
    EXPECT_EQ(DXConfigNext(list), kDXEndOfList);
    EXPECT_EQ(DXConfigCloseList(list), kDXOk);
    // One name: that entry once, a name not configured ends at once.
    EXPECT_EQ(DXConfigOpenList(0, "b", &list, DXConfigCurrent()), kDXOk);
    EXPECT_EQ(DXConfigNext(list), kDXOk);
    EXPECT_STREQ(list->entry.name, "B");
    EXPECT_EQ(DXConfigNext(list), kDXEndOfList);
    DXConfigCloseList(list);
    EXPECT_EQ(DXConfigOpenList(0, "C", &list, DXConfigCurrent()), kDXOk);
    EXPECT_EQ(DXConfigNext(list), kDXEndOfList);
    DXConfigCloseList(list);
    // A handle of another kind is refused.
    DXConfigList wrong{};
    EXPECT_EQ(DXConfigNext(&wrong), kDXNotList);
    EXPECT_EQ(DXConfigCloseList(&wrong), kDXNotList);
    DXConfigBlock empty{};
    EXPECT_EQ(DXConfigOpenList(0, nullptr, &list, &empty), kDXNoConfiguration);
}

TEST_F(ManagerTest, SqliteDriverListsAndConnectsItsDatabases)
{
    Sql("sales.db", "CREATE TABLE t (a)");
    Sql("stock.sqlite", "CREATE TABLE t (a)");
    Sql("two words.db", "CREATE TABLE t (a)");
    std::ofstream(root_ + "/notes.txt") << "not a database";
    WriteConfig(
        SqliteConfig("DB=\"Archive\",DN=\"SQLITE\",DD=\"old\",DC=\"FILE=" + Dos(root_) + "\\sales.db\";"));
    DXConfigList* list = nullptr;
    DXConfigSetup("SQLITE", &list);
    ASSERT_EQ(DXConfigNext(list), kDXOk);
    EXPECT_EQ(DXIsolationOf(list->entry.flags), kDXIsoCS);
    DXConfigCloseList(list);
    DXDriver* driver = nullptr;
    char message[kDXMessageSize];
    ASSERT_EQ(
        DXDriverLoad(0, "SQLITE", "", "", kDXIsoCS, &driver, message, sizeof message, DXConfigCurrent()),
        kDXOk);
    // The configured database first, then the folder's own (a name with a blank is left out).
    void* part = nullptr;
    ASSERT_EQ(DXDatabaseOpenList(driver, 0, nullptr, &part), kDXOk);
    std::vector<std::string> names;
    while (DXDatabaseNext(part) == kDXOk) names.push_back(static_cast<DXEntryRecord*>(part)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Archive", "sales", "stock"}));
    EXPECT_EQ(DXDatabaseCloseList(part), kDXOk);
    // A configured file and one found by its name connect; the connections are counted.
    DXConnection *archive = nullptr, *stock = nullptr;
    ASSERT_EQ(DXConnect(driver, 0, "Archive", "", "", kDXIsoCS, &archive), kDXOk);
    ASSERT_EQ(DXConnect(driver, 0, "STOCK", "", "", kDXIsoRO, &stock), kDXOk);
    EXPECT_EQ(driver->connections, 2u);
    EXPECT_EQ(DXDriverUnload(driver), kDXInUse);
    // A database that is missing fails and leaves the count as it was.
    DXConnection* none = nullptr;
    EXPECT_EQ(DXConnect(driver, 0, "nowhere", "", "", kDXIsoCS, &none), kDXNoDatabase);
    EXPECT_EQ(DXConnect(driver, 0, "", "", "", kDXIsoCS, &none), kDXNotConfigured);
    EXPECT_EQ(driver->connections, 2u);
    // A disconnect waits for the driver's statements.
    stock->uses = 1;
    EXPECT_EQ(DXDisconnect(stock), kDXInUse);
    stock->uses = 0;
    EXPECT_EQ(DXDisconnect(stock), kDXOk);
    EXPECT_EQ(DXDisconnect(archive), kDXOk);
    EXPECT_EQ(DXDriverUnload(driver), kDXOk);
    EXPECT_EQ(DXDriverUnload(nullptr), kDXOk);
}

TEST_F(ManagerTest, MissingDriversAndDatabasesThatAreNotDatabases)
{
    WriteConfig(SqliteConfig("DN=\"GHOST\",DL=\"NOSUCHLIB\"; DB=\"notes\",DN=\"SQLITE\",DC=\"FILE=" +
                             Dos(root_) + "\\notes.txt\";"));
    std::ofstream(root_ + "/notes.txt") << "these are notes, not a database";
    DXConfigList* list = nullptr;
    DXConfigSetup(nullptr, &list);
    DXConfigCloseList(list);
    DXDriver* driver = nullptr;
    char message[kDXMessageSize];
    EXPECT_EQ(DXDriverLoad(0, "NONE", "", "", 1, &driver, message, sizeof message, DXConfigCurrent()),
              kDXNotConfigured);
    // The library is not there: the load's error travels on and nothing is kept.
    EXPECT_EQ(TKCatch([&] {
                  DXDriverLoad(0, "GHOST", "", "", 1, &driver, message, sizeof message, DXConfigCurrent());
              }).code,
              kTKErrLibraryLoad);
    EXPECT_EQ(driver, nullptr);
    ASSERT_EQ(DXDriverLoad(0, "SQLITE", "", "", 1, &driver, message, sizeof message, DXConfigCurrent()),
              kDXOk);
    DXConnection* c = nullptr;
    DXStatus status = DXConnect(driver, 0, "notes", "", "", 1, &c);
    EXPECT_EQ(status, kDXNotDatabase);
    EXPECT_EQ(driver->connections, 0u);
    // The status becomes the driver's message, shown, with SQLite's own code kept.
    EXPECT_EQ(TKCatch([&] { DXCheckStatus(status, driver, nullptr); }).code, kDXErrMessageShown);
    EXPECT_EQ(DXLastNativeCode(), SQLITE_NOTADB);
    EXPECT_STREQ(DXLastMessage(), "file is not a database");
    EXPECT_EQ(DXDriverUnload(driver), kDXOk);
}

TEST_F(ManagerTest, AFolderModeDatabaseIsAFolderWhoseFilesAreItsTables)
{
    std::filesystem::create_directories(root_ + "/tables");
    Sql("tables/parts.dbf", "CREATE TABLE parts (Name TEXT); INSERT INTO parts VALUES ('bolt');");
    Sql("tables/copied.dbf", "CREATE TABLE parts (Name TEXT); INSERT INTO parts VALUES ('nut');");
    Sql("tables/extra.dbf", "CREATE TABLE extra (a); CREATE TABLE parts (Name TEXT);");
    Sql("outside.db", "CREATE TABLE secret (a); INSERT INTO secret VALUES (1);");
    std::filesystem::create_symlink(root_ + "/outside.db", root_ + "/tables/linked.dbf");
    WriteConfig("DN=\"DBF\", DL=\"VYNSQL\", DC=\"DIRMODE=dbf\";\n");
    DXConfigList* list = nullptr;
    DXConfigSetup("DBF", &list);
    DXConfigCloseList(list);
    DXDriver* driver = nullptr;
    char message[kDXMessageSize];
    ASSERT_EQ(DXDriverLoad(0, "DBF", "", "", kDXIsoCS, &driver, message, sizeof message, DXConfigCurrent()),
              kDXOk);
    // A folder is listed when asked for by its path and there; nothing is listed unasked.
    const std::string folder = Dos(root_ + "/tables");
    const struct {
        const char* name;
        std::vector<std::string> listed;
    } lists[] = {{folder.c_str(), {folder}}, {"Z:\\no\\such\\folder", {}}, {nullptr, {}}};
    for (const auto& l : lists) {
        void* part = nullptr;
        ASSERT_EQ(DXDatabaseOpenList(driver, 0, l.name, &part), kDXOk);
        std::vector<std::string> names;
        while (DXDatabaseNext(part) == kDXOk) names.push_back(static_cast<DXEntryRecord*>(part)->name);
        EXPECT_EQ(names, l.listed) << (l.name ? l.name : "(all)");
        DXDatabaseCloseList(part);
    }
    DXConnection* c = nullptr;
    ASSERT_EQ(DXConnect(driver, 0, folder.c_str(), "", "", kDXIsoCS, &c), kDXOk);
    // A table is the file of its name, its case aside, that holds it; a link or a path is no table.
    const struct {
        const char* table;
        DXStatus status;
    } tables[] = {{"copied", kDXNoSuchTable},
                  {"extra", kDXOk},
                  {"PARTS", kDXOk},
                  {"parts", kDXOk},
                  {"missing", kDXNoSuchTable},
                  {"linked", kDXFileError},
                  {"../outside", kDXNoSuchTable}};
    for (const auto& t : tables) {
        void* statement = nullptr;
        ASSERT_EQ(c->table->StatementOpen(c, &statement), kDXOk);
        DXTableRecord record{nullptr, t.table, nullptr, 0};
        EXPECT_EQ(c->table->Catalog(c, statement, &record), t.status) << t.table;
        c->table->StatementClose(c, statement);
    }
    // The command texts a script sends still reach no other file.
    const std::string attach = "ATTACH '" + root_ + "/outside.db' AS other";
    EXPECT_EQ(c->table->Execute(c, attach.c_str()), kDXCommandRefused);
    EXPECT_EQ(c->table->Execute(c, "SELECT count(*) FROM parts"), kDXOk);
    EXPECT_NE(c->table->Execute(c, "SELECT count(*) FROM \"copied.dbf\".parts"), kDXOk)
        << "a file without its own table was kept, its table answering for another file's";
    EXPECT_EQ(c->table->Rollback(c), kDXOk);
    // A table is dropped in its own file, though a file attached before holds one of its name.
    DXTableRecord parts{nullptr, "parts", nullptr, 0};
    EXPECT_EQ(c->table->DropTable(c, &parts), kDXOk);
    EXPECT_EQ(c->table->Commit(c), kDXOk);
    EXPECT_EQ(Rows("tables/parts.dbf", "SELECT count(*) FROM sqlite_schema"), "0\n");
    EXPECT_EQ(Rows("tables/extra.dbf", "SELECT name FROM sqlite_schema ORDER BY name"), "extra\nparts\n");
    EXPECT_EQ(DXDisconnect(c), kDXOk);
    EXPECT_EQ(DXDriverUnload(driver), kDXOk);
}

// A driver of the test whose error details are set by each case.
DXErrorInfo gInfo;
DXStatus gInfoStatus = kDXFailed;
DXStatus TestErrorInfo(DXDriver*, DXConnection*, DXErrorInfo* out)
{
    *out = gInfo;
    return gInfoStatus;
}

TEST_F(ManagerTest, StatusesBecomeErrors)
{
    struct Case {
        DXStatus status;
        uint32_t error;
    } cases[] = {{0, 0},           {25, 0},          {26, 0},          {71, 0},           {1, 0x800bc13b},
                 {3, 3},           {7, 0x800bc171},  {10, 0x800bc101}, {14, 0x800bc174},  {19, 0x800bc101},
                 {43, 0x800bc116}, {79, 0x800bc177}, {96, 0x800bc176}, {102, 0x800bc17b}, {13, 0x800bc171},
                 {103, 0x800bc171}};
    for (const Case& c : cases) {
        TKCaught caught = TKCatch([&] { EXPECT_EQ(DXCheckStatus(c.status, nullptr, nullptr), c.status); });
        EXPECT_EQ(caught.code, c.error) << c.status;
    }
    // The driver's details: -1 takes the alternative code unless that is 0; a message is shown.
    DXDriverTable table{};
    table.ErrorInfo = TestErrorInfo;
    DXDriver driver{};
    driver.table = &table;
    driver.tag = kDXTagDriver;
    gInfoStatus = kDXOk;
    gInfo = DXErrorInfo{};
    gInfo.nativeCode = -1;
    gInfo.alternativeCode = 77;
    EXPECT_EQ(TKCatch([&] { DXCheckStatus(43, &driver, nullptr); }).code, 0x800bc116u);
    EXPECT_EQ(DXLastNativeCode(), 77);
    gInfo.alternativeCode = 0;
    EXPECT_EQ(TKCatch([&] { DXCheckStatus(43, &driver, nullptr); }).code, 0x800bc116u);
    EXPECT_EQ(DXLastNativeCode(), -1);
    gInfo.message = "the driver's own words";
    EXPECT_EQ(TKCatch([&] { DXCheckStatus(43, &driver, nullptr); }).code, kDXErrMessageShown);
    EXPECT_STREQ(DXLastMessage(), "the driver's own words");
    // Shown as a warning, the message leaves its own error.
    DXSetMessageFlags(10);
    EXPECT_EQ(TKCatch([&] { DXCheckStatus(43, &driver, nullptr); }).code, kDXErrDriverMessage);
    DXSetMessageFlags(0);
    // The end of a list asks for no details.
    gInfo.nativeCode = 5;
    EXPECT_EQ(TKCatch([&] { DXCheckStatus(kDXEndOfList, &driver, nullptr); }).code, kDXErrEndOfList);
    EXPECT_EQ(DXLastNativeCode(), -1);
    gInfoStatus = kDXFailed;
}

}  // namespace

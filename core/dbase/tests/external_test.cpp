// External tables through the SQLite driver: a database made here connected, its tables listed,
// extracted with criteria into a sheet (the criteria sent to the driver as bound values), rows
// appended from a sheet and read back with sqlite3 itself; criteria that look like SQL matched
// as values; what is refused (a missing driver library, a file that is no database, a table
// that does not exist); connect texts; connections shared and released with their last range
// name; joins of one database in one statement; dates past 29 February 1900; work rolled back
// after a failure; tables described, made and dropped.
#include "core/dbase/tests/external_fixture.h"

#include "core/dbase/dqc/dqc.h"
#include "core/dbase/dxtree_internal.h"
#include "core/formula/fmsyntax.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

#include <vector>

namespace {

// The selects the driver was asked for: a connection's table wrapped to record them.
struct Recorder {
    DXConnectionTable table;
    const DXConnectionTable* real;
    std::vector<std::vector<uint16_t>> criteria;  // the operations of each select's criteria
    std::vector<std::string> texts;  // the text constants of each select's criteria
    uint32_t selects = 0;
};
Recorder gRecorder;

DXStatus RecordSelect(DXConnection* c, const DXSelect* select, uint32_t a, uint32_t b, const uint16_t* list,
                      void** out)
{
    ++gRecorder.selects;
    std::vector<uint16_t> ops;
    std::string texts;
    for (const DXExprNode* n = select->criteria; n;) {
        // Positions 1 up to the root's copy at 0.
        for (uint32_t i = 1;; ++i) {
            const DXExprNode& node = n[i];
            if (node.kind == kDXNodeOperation) ops.push_back(node.operation[0]);
            if (node.kind == kDXNodeConstant && node.constantType == kDXValueText)
                texts += std::string(node.string.text) + ";";
            if (std::memcmp(&node, &n[0], sizeof node) == 0) break;
        }
        break;
    }
    gRecorder.criteria.push_back(ops);
    gRecorder.texts.push_back(texts);
    return gRecorder.real->SelectOpen(c, select, a, b, list, out);
}

void Record(DXNode* connection)
{
    gRecorder = Recorder{};
    gRecorder.real = connection->connection->table;
    gRecorder.table = *gRecorder.real;
    gRecorder.table.SelectOpen = RecordSelect;
    connection->connection->table = &gRecorder.table;
}

class ExternalTableTest : public ExternalTest {
protected:
    void SetUp() override
    {
        ExternalTest::SetUp();
        MakeShop();
        ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
        items_ = Table("ITEMS");
        ASSERT_NE(items_, nullptr);
    }
    CMRefRecord* items_ = nullptr;
};

TEST_F(ExternalTableTest, ExtractWithCriteriaAppendAndReadBack)
{
    // The tables of the connection, as the dialog lists them.
    TKChunkList* items = TKFixedPoolCreate(kDXListItemSize, 4, 0xFF00);
    ASSERT_EQ(DXListAvailable(items), 0u);
    std::vector<std::string> tables;
    for (uint32_t i = 0; i < TKChunkListCount(items); ++i)
        tables.push_back(static_cast<const char*>(DBAt(items, i)));
    EXPECT_EQ(tables, (std::vector<std::string>{"Items", "Stores"}));
    TKChunkListFree(items);
    // Region east, letter case aside, and an amount above 4: the driver selects them.
    Record(DXConnectionOf(DXTableOfRef(items_)));
    CMRefRecord criteria = Criteria({"U2 'Region", "V2 'Amount", "U3 'east", "V3 '>4"});
    Put({"H20 'Name", "I20 'Amount"});
    CMRefRecord output = Range("H20", "I20");
    DBQuery q = ExternalQuery(items_, &output, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{"\"apple\"", "\"Plum\""}));
    EXPECT_EQ(Column("I21"), (Names{"5", "7"}));
    EXPECT_EQ(q.count, 2u);
    ASSERT_EQ(gRecorder.selects, 1u);
    EXPECT_EQ(gRecorder.criteria[0], (std::vector<uint16_t>{kDXOpEqual, kDXOpGreater, kDXOpAnd}));
    // Rows of a sheet range appended; a row blank in every field is passed over.
    Put({"K30 'Name", "L30 'Region", "M30 'Amount", "K31 'kiwi", "L31 'north", "M31 3", "K33 'lime",
         "M33 9"});
    CMRefRecord source = Range("K30", "M33");
    DBQuery a = ExternalQuery(items_, &source, nullptr);
    EXPECT_EQ(DBQueryAppend(&a), 0u);
    EXPECT_EQ(a.count, 2u);
    EXPECT_EQ(Rows("shop.db", "SELECT Name, Region, Amount FROM Items ORDER BY rowid"),
              "apple|east|5.0\npear|west|2.0\nPlum|EAST|7.0\nfig|NULL|4.0\nkiwi|north|3.0\nlime|NULL|9.0\n");
    // Delete by criteria: the driver deletes what they select.
    criteria = Criteria({"U2 'Amount", "U3 '<4"});
    DBQuery d = ExternalQuery(items_, nullptr, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryDelete, &d), 0u);
    EXPECT_EQ(DBQueryLastCount(), 2u);
    EXPECT_EQ(Rows("shop.db", "SELECT Name FROM Items ORDER BY rowid"), "apple\nPlum\nfig\nlime\n");
}

TEST_F(ExternalTableTest, CriteriaThatLookLikeSqlAreValues)
{
    const char* sly = "x'); DROP TABLE Items; --\"";
    Sql("shop.db",
        std::string("INSERT INTO Items VALUES ('") + "x''); DROP TABLE Items; --\"" + "','east',1)");
    Record(DXConnectionOf(DXTableOfRef(items_)));
    CMRefRecord criteria = Criteria({"U2 'Name", "U3 'to be replaced"});
    ASSERT_EQ(CMPutLabel(At("U3"), sly, '\''), 0u);
    Put({"H20 'Region"});
    CMRefRecord output = Range("H20", "H20");
    DBQuery q = ExternalQuery(items_, &output, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{"\"east\""}));
    EXPECT_EQ(gRecorder.texts[0], std::string(sly) + ";") << "sent as a bound value";
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM Items"), "5\n") << "the table is whole";
    // Wildcards become LIKE with the driver's own wildcard characters escaped.
    Sql("shop.db", "INSERT INTO Items VALUES ('50% off','east',1),('5000 off','east',1)");
    criteria = Criteria({"U2 'Name", "U3 '50%*"});
    q = ExternalQuery(items_, &output, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(q.count, 1u) << "a literal % matches itself only";
    EXPECT_EQ(gRecorder.texts.back(), "50\\%%;");
    EXPECT_EQ(gRecorder.criteria.back(), (std::vector<uint16_t>{kDXOpLike}));
    criteria = Criteria({"U2 'Name", "U3 'AP*"});
    q = ExternalQuery(items_, &output, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(q.count, 1u) << "letter case aside, as the sheet's criteria match";
}

TEST_F(ExternalTest, RefusedDriversDatabasesAndTables)
{
    MakeShop();
    std::ofstream(root_ + "/notes.db") << "these are notes, not a database";
    struct Case {
        const char* id;
        const char* driver;
        const char* database;
        const char* table;
        uint32_t error;
    } cases[] = {
        {"a driver whose library is missing", "GHOST", "shop", "Items", kTKErrLibraryLoad},
        {"a driver that is not configured", "NONE", "shop", "Items", kDXErrDriverNotConfigured},
        {"a database that is missing", "SQLITE", "nowhere", "Items", kDXErrDatabaseNotConfigured},
        {"a file that is no database", "SQLITE", "notes", "Items", kDXErrMessageShown},
        {"a table that does not exist", "SQLITE", "shop", "Nope", kDXErrNoSuchTable},
        {"a text missing", "SQLITE", "", "Items", kDXErrMissingText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DXOpenExternalTable(c.driver, c.database, c.table, "T"), c.error) << c.id;
        EXPECT_EQ(NameOf("T"), 0u) << c.id;
    }
    EXPECT_EQ(DXLastNativeError(), SQLITE_NOTADB) << "the driver's code of the file that is no database";
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM Items"), "4\n");
    // A native-text query of one statement; trailing text is refused.
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    Put({"H20 'Name"});
    CMRefRecord output = Range("H20", "H20");
    DBQuery q = ExternalQuery(Table("ITEMS"), &output, nullptr);
    q.criteriaKind = kDBCriteriaText;
    q.criteriaText = "SELECT * FROM Items WHERE Amount > 4";
    EXPECT_EQ(DBRunQueryOp(kDBQueryTextExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{"\"apple\"", "\"Plum\""}));
    q.criteriaText = "SELECT * FROM Items; DELETE FROM Items";
    EXPECT_NE(DBRunQueryOp(kDBQueryTextExtract, &q), 0u);
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM Items"), "4\n");
    // Command texts run as written, but another database is not attached.
    EXPECT_EQ(DXExecute("UPDATE Items SET Amount = Amount + 1"), 0u);
    EXPECT_EQ(DBCommitNamed("SQLITE", "shop"), 0u);
    EXPECT_EQ(Rows("shop.db", "SELECT sum(Amount) FROM Items"), "22.0\n");
    EXPECT_NE(DXExecute(("ATTACH '" + root_ + "/other.db' AS other").c_str()), 0u);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/other.db"));
    EXPECT_EQ(DBCommitNamed("SQLITE", "none"), kDXErrUnknownConnection);
}

TEST_F(ExternalTest, ConnectTexts)
{
    struct Case {
        std::string text;
        uint32_t result;
        const char* driver;
        const char* database;
        const char* table;
        const char* rebuilt;
    } cases[] = {
        {"D B T", 0, "D", "B", "T", "D B T"},
        {"D  B O   T", 0, "D", "B", "T", "D B O T"},
        {"D", 0, "D", "", "", "D"},
        {std::string(78, 'x') + " y", 0, "", "", "", nullptr},
        {std::string(79, 'x') + " y", kDXErrTextTooLong, "", "", "", nullptr},
        {std::string(81, 'x'), kDXErrTextTooLong, "", "", "", nullptr},
    };
    for (const Case& c : cases) {
        DXSetConnectText("old text");
        EXPECT_EQ(DXSetConnectText(c.text.c_str()), c.result) << c.text;
        if (c.result) {
            EXPECT_STREQ(DXConnectText(), "old text") << "a refused text changes nothing";
            continue;
        }
        if (!c.rebuilt) continue;
        EXPECT_STREQ(DXDriverNameBuffer(), c.driver);
        EXPECT_STREQ(DXDatabaseNameBuffer(), c.database);
        EXPECT_STREQ(DXTableNameBuffer(), c.table);
        EXPECT_STREQ(DXConnectText(), c.rebuilt);
    }
    // One word: the table's steps find no database word.
    DXSetConnectText("D");
    DXParsedText parsed;
    EXPECT_EQ(TKCatch([&] { DXParseConnectText(&parsed, DXTreePool()); }).code, kDXErrNoWord);
    DXSetConnectText("D B");
    EXPECT_EQ(TKCatch([&] { DXParseConnectText(&parsed, DXTreePool()); }).code, kDXErrNoTableWord);
}

TEST_F(ExternalTest, ConnectionsAreSharedAndReleasedWithTheirLastName)
{
    MakeShop();
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Stores", "STORES"), 0u);
    DXNode* connection = DXConnectionOf(DXTableOfRef(Table("ITEMS")));
    EXPECT_EQ(DXConnectionOf(DXTableOfRef(Table("STORES"))), connection);
    EXPECT_EQ(connection->used, 2u);
    // The driver is current: it is not asked to be opened again.
    DXSetConnectText("SQLITE shop Items");
    EXPECT_EQ(DXSelectDriver(), 0u);
    EXPECT_EQ(DXDriverNeedsPassword(), 0u);
    EXPECT_EQ(DXOpenDriver(), 0u);
    char text[80];
    EXPECT_EQ(DBConnectText(Table("ITEMS"), text), 17u);
    EXPECT_STREQ(text, "SQLITE shop Items");
    EXPECT_EQ(CMNameDelete(NameOf("ITEMS"), nullptr), 0u);
    EXPECT_EQ(DXFirstChild(DXRootNode()) != nullptr, true) << "the other table keeps the connection";
    EXPECT_EQ(CMNameDelete(NameOf("STORES"), nullptr), 0u);
    EXPECT_EQ(DXFirstChild(DXRootNode()), nullptr) << "the last name ends the connection and the driver";
    // Unique names skip the names in use.
    char name[16];
    ASSERT_EQ(DXMakeUniqueName(name, 0, 0), 0u);
    EXPECT_STREQ(name, "DBTABLE1");
    CMRefRecord a1;
    CMRefHandle made;
    ASSERT_EQ(CMNameDefine("DBTABLE1", CMRefMakeRange(&a1, 0, 0), 0, &made, 1), 0u);
    ASSERT_EQ(DXMakeUniqueName(name, 0, 0), 0u);
    EXPECT_STREQ(name, "DBTABLE2");
    EXPECT_EQ(DXCheckNewName("A1"), kDXErrNameUnusable);
    EXPECT_EQ(DXCheckNewName("<<x>>T"), kDXErrNameFilePart);
    EXPECT_EQ(DXCheckNewName("A.B"), kDXErrNameUnusable);
    EXPECT_EQ(DXCheckNewName("SIXTEENCHARSLONG"), kDXErrTextTooLong);
    EXPECT_EQ(DXCheckNewName("DBTABLE1"), kDXErrNameDefined);
    EXPECT_EQ(DXCheckNewName("FRESH"), 0u);
}

// The fields of the join's criteria matrix: Region (Items) and Area (Stores).
uint32_t JoinFields(void*, uint32_t request, uintptr_t a, uintptr_t b, uintptr_t c)
{
    static const char* const kNames[] = {"Region", "Area"};
    if (request == 8 && a >= 1 && a <= 2) {
        std::strcpy(reinterpret_cast<char*>(b), kNames[a - 1]);
        *reinterpret_cast<uint32_t*>(c) = 1;
        return 0;
    }
    if (request == 2) {
        *reinterpret_cast<CMCellAddr*>(a) = 0;
        return 0;
    }
    return kDBErrNoField;
}

// Credentials are asked for where the configuration says so; what was typed before a look-up
// goes, and what the open took is wiped once used, at both levels.
TEST_F(ExternalTest, CredentialsAreAskedForAndWipedOnceUsed)
{
    MakeShop();
    WriteConfig("DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + Dos(root_) +
                "\", AC=UI,PW;\n");
    DXSetConnectText("SQLITE shop Items");
    ASSERT_EQ(DXCheckConfiguration(), 0u);
    ASSERT_EQ(DXSelectDriver(), 0u);
    DXSetDriverPassword("early");
    ASSERT_EQ(DXLookUpDriver(), 0u);
    EXPECT_EQ(DXDriverNeedsPassword(), uint32_t(kDXAskUser));
    EXPECT_EQ(DXDriverNeedsUserId(), uint32_t(kDXAskUser));
    EXPECT_STREQ(DXDriverPassword(), "");
    DXSetDriverPassword("secret");
    DXSetDriverUserId("ann");
    EXPECT_STREQ(DXDriverPassword(), "secret");
    ASSERT_EQ(DXOpenDriver(), 0u);
    EXPECT_STREQ(DXDriverPassword(), "");
    EXPECT_STREQ(DXDriverUserId(), "");
    EXPECT_EQ(DXDriverNeedsPassword(), 0u) << "the driver is open";

    ASSERT_EQ(DXSelectDatabase(), 0u);
    DXSetDatabasePassword("early");
    ASSERT_EQ(DXLookUpDatabase(), 0u);
    EXPECT_STREQ(DXDatabasePassword(), "");
    DXSetDatabasePassword("secret");
    DXSetDatabaseUserId("ann");
    ASSERT_EQ(DXOpenDatabase(), 0u);
    EXPECT_STREQ(DXDatabasePassword(), "");
    EXPECT_STREQ(DXDatabaseUserId(), "");
}

TEST_F(ExternalTest, TablesOfOneDatabaseJoinInOneStatement)
{
    MakeShop();
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Stores", "STORES"), 0u);
    Record(DXConnectionOf(DXTableOfRef(Table("ITEMS"))));
    // Region = Area, as the query tool's criteria matrix writes a join.
    uint32_t matrix = 0;
    ASSERT_EQ(DQC_CreateMatrix(81, &matrix, 1, 1), 0u);
    DQC_AddRow(matrix, 0);
    DQC_AddColumn(matrix, 0);
    DQACritEntry e{};
    e.leftKind = kDQAFieldHandleOperand;
    e.leftValue = 1;
    std::strcpy(e.op, "=");
    e.rightKind = kDQAFieldHandleOperand;
    e.rightValue = 2;
    ASSERT_EQ(DQC_SetDQACell(matrix, 1, 1, &e), 0u);
    Put({"H20 'Name", "I20 'Manager"});
    CMRefRecord output = Range("H20", "I20");
    DBCriteriaMatrices matrices{matrix, 0, nullptr, JoinFields};
    DBQuery q = ExternalQuery(Table("ITEMS"), &output, nullptr, Table("STORES"));
    q.criteriaKind = kDBCriteriaMatrices;
    q.matrices = &matrices;
    EXPECT_EQ(DBRunQueryOp(kDBQueryMatrixExtract, &q), 0u);
    DQC_DeleteMatrix(&matrix);
    EXPECT_EQ(Column("H21"), (Names{"\"apple\"", "\"pear\"", "\"Plum\""}));
    EXPECT_EQ(Column("I21"), (Names{"\"Ann\"", "\"Bob\"", "\"Ann\""}));
    EXPECT_EQ(gRecorder.selects, 1u) << "the driver joins the two tables";
}

TEST_F(ExternalTest, DatesPast29February1900)
{
    Sql("dates.db",
        "CREATE TABLE Days (Day DATE, Note TEXT);"
        "INSERT INTO Days VALUES "
        "('1900-02-28','a'),('1900-03-01','b'),('1900-03-02','c'),('2024-02-29','d')");
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "dates", "Days", "DAYS"), 0u);
    Put({"H20 'Day"});
    CMRefRecord output = Range("H20", "H20");
    DBQuery q = ExternalQuery(Table("DAYS"), &output, nullptr);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{"59", "61", "62", "45351"}));
    // Written back from date-formatted cells: 60 is no day, the others shift again.
    static const DBCellServices dates{
        .cellFormat = [](CMCellAddr) { return 0x72u; },
        .formatClass = [](uint32_t code) { return (code & 0x7F) == 0x72u ? 4u : 0u; },
    };
    DBSetCellServices(&dates);
    Put({"K30 'Day", "L30 'Note", "K31 59", "L31 'e", "K32 60", "L32 'f", "K33 61", "L33 'g", "K34 62.5",
         "L34 'h"});
    CMRefRecord source = Range("K30", "L34");
    DBQuery a = ExternalQuery(Table("DAYS"), &source, nullptr);
    EXPECT_EQ(DBQueryAppend(&a), 0u);
    DBSetCellServices(nullptr);
    EXPECT_EQ(Rows("dates.db", "SELECT Day FROM Days WHERE Note > 'd' ORDER BY Note"),
              "1900-02-28\nNULL\n1900-03-01\n1900-03-02 12:00:00\n");
}

TEST_F(ExternalTableTest, AFailedAppendIsRolledBack)
{
    Put({"K30 'Name", "M30 'Amount", "K31 'kiwi", "M31 3", "K32 'bad", "M32 #ERR"});
    CMRefRecord source = Range("K30", "M32");
    DBQuery a = ExternalQuery(items_, &source, nullptr);
    EXPECT_EQ(DBQueryAppend(&a), kDXErrWriteErr);
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM Items"), "4\n") << "the first row went back too";
    EXPECT_FALSE(DXConnectionOf(DXTableOfRef(items_))->pending);
}

TEST_F(ExternalTableTest, TablesDescribedMadeAndDropped)
{
    // A worksheet table described straight into a new table of the same connection.
    Put({"K30 'Part", "L30 'Cost", "K31 'bolt", "L31 2.5", "K32 'long washer", "L32 1"});
    CMRefRecord sheet = Range("K30", "L32");
    DXSetConnectText("SQLITE shop Parts");
    ASSERT_EQ(DXBeginTableDefinition("PARTS", ""), 0u);
    ASSERT_EQ(DXDescribeTable(&sheet, nullptr), 0u);
    ASSERT_EQ(DXCreateTable(nullptr), 0u);
    EXPECT_EQ(Rows("shop.db", "SELECT name, type FROM pragma_table_info('Parts')"),
              "Part|VARCHAR(11)\nCost|REAL\n");
    EXPECT_NE(Table("PARTS"), nullptr);
    // The definition of an external table written into a definition range, then made from it.
    CMRefRecord definition = Range("N40", "N40");
    ASSERT_EQ(DXBeginTableDefinition("COPY", ""), 0u);
    ASSERT_EQ(DXDescribeTable(items_, &definition), 0u);
    EXPECT_EQ(Column("N40"), (Names{"\"Name\"", "\"Region\"", "\"Amount\""}));
    EXPECT_EQ(Column("O40"), (Names{"\"TEXT\"", "\"TEXT\"", "\"REAL\""}));
    EXPECT_EQ(definition.last, At("S42"));
    DXSetConnectText("SQLITE shop Copy");
    ASSERT_EQ(DXBeginTableDefinition("COPY", ""), 0u);
    Put({"O42 'NUMERIC"});
    ASSERT_EQ(CMPutLabel(At("P42"), (std::string("10") + FMArgSeparator() + "2").c_str(), '\''), 0u);
    ASSERT_EQ(DXCreateTable(&definition), 0u);
    EXPECT_EQ(Rows("shop.db", "SELECT name, type FROM pragma_table_info('Copy')"),
              "Name|TEXT\nRegion|TEXT\nAmount|NUMERIC(10,2)\n");
    // A width label on a type other than NUMERIC is refused.
    DXSetConnectText("SQLITE shop Bad");
    ASSERT_EQ(DXBeginTableDefinition("BAD", ""), 0u);
    Put({"O42 'REAL"});
    EXPECT_EQ(DXCreateTable(&definition), kDXErrDefinitionCell);
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM sqlite_schema WHERE name = 'Bad'"), "0\n");
    // Dropping a table deletes every name that stands for it.
    DXSetConnectText("SQLITE shop Copy");
    EXPECT_EQ(DXDropTable(), 0u);
    EXPECT_EQ(Table("COPY"), nullptr);
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM sqlite_schema WHERE name = 'Copy'"), "0\n");
    EXPECT_EQ(DXCreateTable(nullptr), kDXErrNoDefinition);
}

}  // namespace

namespace {

class DatabaseFileTest : public ExternalTest {
protected:
    void SetUp() override
    {
        ExternalTest::SetUp();
        MakeShop();
        path_ = W32LinuxToDos(root_ + "/shop.db");
        std::strcpy(rangeName_, "SHOP");
        request_ = DXFileRequest{path_.c_str(), 0, 0, 0, "SQLITE", "shop", "Items", rangeName_, nullptr};
    }
    std::string path_;
    char rangeName_[81] = {};
    DXFileRequest request_{};
};

TEST_F(DatabaseFileTest, OpenedAsAWorksheetAndSavedBack)
{
    uint32_t state = 1u << 13;
    ASSERT_EQ(DXOpenDatabaseFile(&request_, &state), 0u);
    EXPECT_EQ(state, 0u) << "the document is read";
    EXPECT_EQ(Column("A1"), (Names{"\"Name\"", "\"apple\"", "\"pear\"", "\"Plum\"", "\"fig\""}));
    EXPECT_EQ(Column("C1"), (Names{"\"Amount\"", "5", "2", "7", "4"}));
    ASSERT_GE(DXFindFileSlot(0), 0);
    CMRefHandle data = NameOf("DBDATA1");
    ASSERT_NE(data, 0u);
    CMRefRecord range;
    ASSERT_EQ(CMRefResolve(CMRefGet(data), &range, 0), 0u);
    EXPECT_EQ(range.last, At("C5"));
    // Fields unchanged: the table keeps its columns and takes the worksheet's records.
    Put({"C2 50", "A5 'figs"});
    ASSERT_EQ(DXSaveDatabaseFile(&request_, false), 0u);
    EXPECT_EQ(Rows("shop.db", "SELECT Name, Region, Amount FROM Items"),
              "apple|east|50.0\npear|west|2.0\nPlum|EAST|7.0\nfigs|NULL|4.0\n");
    EXPECT_EQ(Rows("shop.db", "SELECT name, type FROM pragma_table_info('Items')"),
              "Name|TEXT\nRegion|TEXT\nAmount|REAL\n");
    // A save that fails while it appends leaves the table as it was.
    Put({"C3 #ERR"});
    EXPECT_EQ(DXSaveDatabaseFile(&request_, false), kDXErrWriteErr);
    EXPECT_EQ(Rows("shop.db", "SELECT count(*), sum(Amount) FROM Items"), "4|63.0\n");
    Put({"C3 2"});
    // A renamed column makes the table anew from the worksheet's fields.
    Put({"A1 'Label"});
    ASSERT_EQ(DXSaveDatabaseFile(&request_, false), 0u);
    EXPECT_EQ(Rows("shop.db", "SELECT name FROM pragma_table_info('Items')"), "Label\nRegion\nAmount\n");
    EXPECT_EQ(Rows("shop.db", "SELECT Label FROM Items"), "apple\npear\nPlum\nfigs\n");
    EXPECT_EQ(Rows("shop.db", "SELECT count(*) FROM Stores"), "2\n") << "the database's other table stays";
    // The slot closes with its file, journalled: undo gives it back.
    Begin();
    DXCloseFileSlots(0, false);
    EXPECT_EQ(DXFindFileSlot(0), -1);
    EndAndUndo();
    EXPECT_GE(DXFindFileSlot(0), 0);
}

TEST_F(DatabaseFileTest, UndoOfAnOpenFreesItsSlot)
{
    Begin();
    ASSERT_EQ(DXOpenDatabaseFile(&request_, nullptr), 0u);
    EXPECT_GE(DXFindFileSlot(0), 0);
    EndAndUndo();
    EXPECT_EQ(DXFindFileSlot(0), -1);
    // Combining into a protected document is refused; a missing table leaves no slot.
    request_.mode = 1;
    uint32_t state = 1u << 8;
    EXPECT_EQ(DXOpenDatabaseFile(&request_, &state), 0x800cc108u);
    request_.mode = 0;
    request_.table = "Nope";
    EXPECT_EQ(DXOpenDatabaseFile(&request_, nullptr), kDXErrNoSuchTable);
    EXPECT_EQ(DXFindFileSlot(0), -1);
}

TEST_F(DatabaseFileTest, CombinedIntoASheetAtACell)
{
    request_.mode = 1;
    CMRefRecord target = Range("H30", "H30");
    request_.reference = &target;
    ASSERT_EQ(DXOpenDatabaseFile(&request_, nullptr), 0u);
    EXPECT_EQ(Column("I30"), (Names{"\"Region\"", "\"east\"", "\"west\"", "\"EAST\""}));
    EXPECT_EQ(NameOf("SHOP"), 0u) << "the table's name served the combine only";
    EXPECT_EQ(DXFindFileSlot(0), -1);
    CMRefRecord edge = Range("IU30", "IU30");
    request_.reference = &edge;
    EXPECT_EQ(DXOpenDatabaseFile(&request_, nullptr), kDXErrNoUniqueName) << "the columns do not fit";
}

}  // namespace

// Database files opened as worksheets and saved from them through the file layer's request: a
// folder of table files served by the SQLite driver, each file one table named like it; the
// field names over the records, combining at a cell of the current sheet, a changed cell saved
// back, a renamed field making the table anew, a new table made from a range, and the files that
// are refused with a message.
#include "query/tests/sqlite_table_fixture.h"

#include "query/dqdbfile.h"

#include "cellengine/cerange.h"
#include "core/cellmgr/cmnames.h"
#include "core/dbase/dbase.h"
#include "core/dbase/dxconnect.h"
#include "core/dbase/extdb/dxmanager.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrddbfile.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::vector<uint32_t> gShown;
void Shown(uint8_t, uint32_t code, const char*, uint16_t, uint8_t) { gShown.push_back(code); }

class DatabaseFileTest : public SqliteTableTest {
protected:
    void SetUp() override
    {
        SqliteTableTest::SetUp();
        // The two drivers the request names by the file's kind, each over the folder mode.
        WriteConfig(
            "DN=\"DBF\", DL=\"VYNSQL\", DD=\"dBASE tables\", DC=\"DIRMODE=dbf\";\n"
            "DN=\"DB\", DL=\"VYNSQL\", DD=\"Database tables\", DC=\"DIRMODE=db\";\n");
        DBEngineStartup();
        W32SetDrive('D', root_);
        std::filesystem::create_directories(root_ + "/data");
        Sql("data/shop.dbf",
            "CREATE TABLE shop (Item TEXT, Amount REAL);"
            "INSERT INTO shop VALUES ('bolt',5),('nut',2),('washer',7);");
        services_.appExists = [] { return true; };
        TKSetReportServices(&services_);
        previous_ = TKSetErrorReportHook(Shown);
        gShown.clear();
    }
    void TearDown() override
    {
        TKSetErrorReportHook(previous_);
        TKSetReportServices(nullptr);
        DBEngineShutdown();
        W32SetDrive('D', {});
        SqliteTableTest::TearDown();
    }
    // The file's DOS path on D:, the fixture's folder.
    static std::string Dos(std::string file)
    {
        for (char& c : file)
            if (c == '/') c = '\\';
        return "D:\\" + file;
    }
    // The request for the file in the record's mode, with the target range when given: the
    // code it raised, or 0.
    uint32_t Request(const std::string& file, bool open, uint32_t mode, RGcRange* target = nullptr,
                     uint32_t kind = kVRDKindDbaseTable)
    {
        VRDFileName name(Dos(file).c_str(), 0, 0);
        VRDArchiveRecord record{mode | (open ? kVRDArchiveReading : 0u), nullptr, target};
        return TKCatch([&] { DQDatabaseFileRequest(QueryTableTest::folder_, kind, &name, open, &record); })
            .code;
    }
    std::string Table(const std::string& file, const std::string& sql) const
    {
        return DatabaseFolder::Rows(file, sql);
    }

    TKReportServices services_;
    TKErrorReportHook previous_ = nullptr;
};

TEST_F(DatabaseFileTest, OpenedFieldNamesOverTheRecordsAndSavedBack)
{
    ASSERT_EQ(Request("data/shop.dbf", true, kVRDArchiveWholeFile), 0u);
    EXPECT_EQ(QueryTableTest::Rows(0, 0, 2), (std::vector<std::string>{"'Item 'Amount", "'bolt 5.000000",
                                                                       "'nut 2.000000", "'washer 7.000000"}))
        << "the field names in row 1, the records below";
    EXPECT_GE(DXFindFileSlot(0), 0);
    // A changed cell goes back into the same table, whose columns stay.
    Number(1, 2, 0, 20);
    ASSERT_EQ(Request("data/shop.dbf", false, kVRDArchiveWholeFile), 0u);
    EXPECT_EQ(Table("data/shop.dbf", "SELECT Item, Amount FROM shop"), "bolt|5.0\nnut|20.0\nwasher|7.0\n");
    EXPECT_EQ(Table("data/shop.dbf", "SELECT name, type FROM pragma_table_info('shop')"),
              "Item|TEXT\nAmount|REAL\n");
    // A renamed field makes the table anew in its own file, from the sheet's fields.
    Label(1, 0, "Count");
    ASSERT_EQ(Request("data/shop.dbf", false, kVRDArchiveWholeFile), 0u);
    EXPECT_EQ(Table("data/shop.dbf", "SELECT name FROM pragma_table_info('shop')"), "Item\nCount\n");
    EXPECT_EQ(Table("data/shop.dbf", "SELECT Item, Count FROM shop"), "bolt|5.0\nnut|20.0\nwasher|7.0\n");
    EXPECT_EQ(Table("data/shop.dbf", "SELECT count(*) FROM sqlite_schema"), "1\n")
        << "the file holds one table";
    EXPECT_TRUE(gShown.empty());
}

TEST_F(DatabaseFileTest, CombinedAtTheCellOfTheCurrentSheet)
{
    RGcRange* target = Make({7, 9, 0, 7, 9, 0});
    ASSERT_EQ(Request("data/shop.dbf", true, kVRDArchivePart, target), 0u);
    EXPECT_EQ(QueryTableTest::Rows(7, 9, 2), (std::vector<std::string>{"'Item 'Amount", "'bolt 5.000000",
                                                                       "'nut 2.000000", "'washer 7.000000"}));
    EXPECT_EQ(QueryTableTest::Rows(0, 0, 1).front(), "'Name") << "the sheet's own table stays";
    EXPECT_EQ(DXFindFileSlot(0), -1) << "a combined table keeps no link to its file";
    // Combining needs the cell.
    EXPECT_EQ(Request("data/shop.dbf", true, kVRDArchivePart), kDXErrMissingText);
}

TEST_F(DatabaseFileTest, ANewTableIsMadeFromTheRange)
{
    // The sheet's table A1..C6 saved into a file of each kind.
    const struct {
        const char* file;
        uint32_t kind;
        const char* table;
    } cases[] = {
        {"data/fruit.dbf", kVRDKindDbaseTable, "fruit"},
        {"data/Crop.db", kVRDKindDatabaseTable, "Crop"},
        // The names the driver's own connection keeps for itself are tables like any other.
        {"data/main.dbf", kVRDKindDbaseTable, "main"},
        {"data/TEMP.db", kVRDKindDatabaseTable, "TEMP"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Request(c.file, false, kVRDArchivePart, Make({0, 0, 0, 2, 5, 0}), c.kind), 0u) << c.file;
        const std::string table = c.table;
        EXPECT_EQ(Table(c.file, "SELECT name FROM pragma_table_info('" + table + "')"),
                  "Name\nRegion\nAmount\n")
            << c.file;
        EXPECT_EQ(Table(c.file, "SELECT Name, Amount FROM \"" + table + "\" WHERE Region = 'east'"),
                  "apple|5.0\nplum|7.0\n")
            << c.file;
    }
    EXPECT_EQ(CMNameLookup("fruit", 5, 0), 0u) << "the name the table was made under went with the save";
    EXPECT_TRUE(gShown.empty());
}

TEST_F(DatabaseFileTest, RefusedFilesShowAMessageAndOpenNothing)
{
    // 79 characters: the driver "DBF", the folder and the table "t" with 8 more; a folder one
    // character longer is refused.
    const std::string fits = "data/" + std::string(79 - 8 - 3 - 1 - std::strlen("D:\\data\\"), 'f');
    const std::string over = fits + "f";
    for (const std::string& folder : {fits, over}) std::filesystem::create_directories(root_ + "/" + folder);
    ASSERT_EQ(Dos(fits).size() + 3 + 1 + 8, 79u);
    const std::string junk = "these are not the bytes of a database\n";
    std::ofstream(root_ + "/data/junk.dbf") << junk;
    const struct {
        std::string file;
        uint32_t code;
    } cases[] = {
        {over + "/t.dbf", kDXErrTextTooLong},
        {"data/junk.dbf", 0x800DC117},
        {"data/missing.dbf", kDXErrNoSuchTable},
        {"data/two words.dbf", kTKErrBadFileName},
    };
    for (const auto& c : cases) {
        gShown.clear();
        EXPECT_EQ(Request(c.file, true, kVRDArchiveWholeFile), c.code) << c.file;
        EXPECT_EQ(gShown.size(), 1u) << c.file << ": one message";
        EXPECT_EQ(DXFindFileSlot(0), -1) << c.file;
        EXPECT_EQ(QueryTableTest::Rows(0, 0, 1).front(), "'Name") << c.file << ": the sheet is as it was";
    }
    // At the limit the texts pass: the missing table is the driver's answer, not the length.
    EXPECT_EQ(Request(fits + "/t.dbf", true, kVRDArchiveWholeFile), kDXErrNoSuchTable);
    std::ifstream in(root_ + "/data/junk.dbf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk) << "the file is left as it was";
}

}  // namespace

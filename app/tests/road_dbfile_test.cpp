// A database file as a person meets it: File > Open of a table file of a database folder shows
// its field names over its records in the sheet, and File > Save As into a file of the database
// format writes the sheet's records, a changed cell among them, as that file's table.
#include "road_fixture.h"

#include "shell/base/vrdfilename.h"
#include "testsupport/w32files/database_folder.h"

#include <strings.h>

namespace {

// The text a cell of the first sheet holds, empty for anything else.
std::string LabelOf(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, row, column, 0, nullptr, &v, 0);
    return (v.kind & ~kCEValueFromFormula) == kCEValueString && v.payload.text ? v.payload.text : "";
}

// The fixture's folder holds the driver configuration and the table file shop.dbf (Item,
// Amount over bolt 5, nut 2, washer 7); D: is the folder.
class RoadDatabaseFileTest : public RoadTest, protected DatabaseFolder {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        root_ = root;
        const std::string folder = Dos(root_);
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Personal", "", REG_SZ,
                   folder.c_str(), DWORD(folder.size() + 1));
        WriteConfig("DN=\"DBF\", DL=\"VYNSQL\", DD=\"dBASE tables\", DC=\"DIRMODE=dbf\";\n");
        Sql("shop.dbf",
            "CREATE TABLE shop (Item TEXT, Amount REAL);"
            "INSERT INTO shop VALUES ('bolt',5),('nut',2),('washer',7);");
        W32SetDrive('D', root);
    }
    void TearDown() override
    {
        W32SetDrive('D', {});
        RoadTest::TearDown();
    }
    // The dialog of the kind answered with the file of D:, after the keys that open it.
    void Answer(W32DialogKind kind, const std::string& file)
    {
        W32DialogAnswer answer;
        answer.kind = kind;
        answer.files = {"D:\\" + file};
        W32QueueDialogAnswer(answer);
    }
    void GoTo(int column, int row)
    {
        Stroke(VK_HOME, false, true);
        for (int k = 0; k < column; ++k) Stroke(VK_RIGHT);
        for (int k = 0; k < row; ++k) Stroke(VK_DOWN);
    }
    // The workbook of the document that shows the file, or null.
    BKcMViewDSet* BookOf(const std::string& file)
    {
        for (VRDcCNVardle* doc : Documents()) {
            char path[kVRDPathBuffer] = {};
            if (doc->fileName) doc->fileName->CopyPath(path, sizeof path);
            if (strcasecmp(path, ("D:\\" + file).c_str()) == 0) return BKDocumentWorkbook(doc);
        }
        return nullptr;
    }
};

TEST_F(RoadDatabaseFileTest, FileOpenShowsTheRecordsAndSaveAsWritesThem)
{
    ASSERT_TRUE(Start());
    Answer(W32DialogKind::Open, "shop.dbf");
    Stroke('O', false, true);
    BKcMViewDSet* book = BookOf("shop.dbf");
    ASSERT_NE(book, nullptr) << "the file opened as a workbook";
    std::vector<std::string> labels;
    for (uint16_t row = 0; row < 4; ++row) labels.push_back(LabelOf(book, 0, row));
    EXPECT_EQ(labels, (std::vector<std::string>{"Item", "bolt", "nut", "washer"}));
    EXPECT_EQ(LabelOf(book, 1, 0), "Amount");
    EXPECT_EQ(CellNumber(book, 1, 1), 5);
    EXPECT_EQ(CellNumber(book, 1, 3), 7);

    // Nut's amount changed, the workbook saved as another table file.
    GoTo(1, 2);
    Enter("20");
    EXPECT_EQ(CellNumber(book, 1, 2), 20);
    Answer(W32DialogKind::Save, "copy.dbf");
    PickFromMenu('F', 'A');
    EXPECT_EQ(Rows("copy.dbf", "SELECT Item, Amount FROM copy"), "bolt|5.0\nnut|20.0\nwasher|7.0\n");
    EXPECT_EQ(Rows("shop.dbf", "SELECT Item, Amount FROM shop"), "bolt|5.0\nnut|2.0\nwasher|7.0\n")
        << "the file it was opened from stays as it was";
    for (const std::string& prompt : W32TakeUnexpectedPrompts()) ADD_FAILURE() << prompt;
}

}  // namespace

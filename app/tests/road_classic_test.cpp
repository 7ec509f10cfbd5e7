// The classic data query from the Data > Query popup: the person selects a table and picks
// Input Range, selects criteria and picks Criteria Range, selects headings and picks Output
// Range, then Extract; the matching rows appear under the headings. After a matching row is
// edited, Refresh repeats the extract; after Reset, Refresh beeps. Find selects the matching
// records one after the other. Undo takes back a reset (the ranges and the operation come back)
// and a modify extract (the output shows what it did before).
#include "road_fixture.h"

#include "cellengine/cerange.h"
#include "platform/win32/w32process.h"
#include "query/dqtool.h"

namespace {

std::string CellText(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, row, column, 0, nullptr, &v, 0);
    return (v.kind & ~kCEValueFromFormula) == kCEValueString && v.payload.text ? v.payload.text : "";
}

class RoadClassicQueryTest : public RoadTest {
protected:
    void GoTo(int column, int row)
    {
        Stroke(VK_HOME, false, true);
        for (int k = 0; k < column; ++k) Stroke(VK_RIGHT);
        for (int k = 0; k < row; ++k) Stroke(VK_DOWN);
    }
    // The block from the cell, with Shift and the arrows.
    void Select(int column, int row, int width, int height)
    {
        GoTo(column, row);
        W32InputKey(VK_SHIFT, true);
        for (int k = 1; k < width; ++k) Stroke(VK_RIGHT);
        for (int k = 1; k < height; ++k) Stroke(VK_DOWN);
        W32InputKey(VK_SHIFT, false);
        Turn();
    }
    // Data > Query > the item of the key, or of the Modify popup's key after 'm'.
    void PickQuery(const char* keys)
    {
        W32QueueModalAction([](HWND) { W32InputText("q"); });
        for (const char* k = keys; *k; ++k) {
            const char typed[2] = {*k, 0};
            W32QueueModalAction([typed](HWND) { W32InputText(typed); });
        }
        Stroke('D', true);
    }
    static std::string Name(int row) { return std::string("tree") + char('a' + row - 1); }
    // Name, Region, Amount over 19 records; every fourth is North, its amount its row.
    void TypeTable()
    {
        const char* headings[] = {"Name", "Region", "Amount"};
        for (int column = 0; column < 3; ++column) {
            GoTo(column, 0);
            Enter(headings[column]);
        }
        for (int row = 1; row < 20; ++row) {
            GoTo(0, row);
            Enter(Name(row).c_str());
            GoTo(1, row);
            Enter(row % 4 == 1 ? "North" : "South");
            GoTo(2, row);
            Enter(std::to_string(row).c_str());
        }
    }
    std::vector<std::string> Names(BKcMViewDSet* book, uint16_t column)
    {
        std::vector<std::string> out;
        for (uint16_t row = 1; !CellText(book, column, row).empty(); ++row)
            out.push_back(CellText(book, column, row));
        return out;
    }
    void SetRanges()
    {
        Select(0, 0, 3, 20);
        PickQuery("i");
        GoTo(4, 0);
        Enter("Region");
        GoTo(4, 1);
        Enter("North");
        Select(4, 0, 1, 2);
        PickQuery("c");
        const char* headings[] = {"Name", "Region", "Amount"};
        for (int column = 0; column < 3; ++column) {
            GoTo(6 + column, 0);
            Enter(headings[column]);
        }
        Select(6, 0, 3, 1);
        PickQuery("o");
    }
    // The program started, the table typed and the three ranges set: its workbook, or null.
    BKcMViewDSet* StartWithRanges()
    {
        if (!Start()) return nullptr;
        Click(MainWindow(), 300, 300);
        TypeTable();
        BKcMViewDSet* book = Workbook();
        if (book) SetRanges();
        return book;
    }
    static std::vector<std::string> NorthNames() { return {Name(1), Name(5), Name(9), Name(13), Name(17)}; }
};

TEST_F(RoadClassicQueryTest, ExtractGivesTheNorthRowsAndRefreshRepeatsItUntilReset)
{
    BKcMViewDSet* book = StartWithRanges();
    ASSERT_NE(book, nullptr);
    PickQuery("e");
    EXPECT_EQ(Names(book, 6), NorthNames()) << "not the North rows";
    EXPECT_EQ(CellText(book, 7, 1), "North");
    EXPECT_EQ(CellNumber(book, 8, 3), 9);

    // A North row edited; Refresh repeats the extract.
    GoTo(2, 9);
    Enter("90");
    GoTo(10, 10);
    PickQuery("r");
    EXPECT_EQ(CellNumber(book, 8, 3), 90) << "the extract was not repeated";
    EXPECT_EQ(Names(book, 6), NorthNames());

    // After Reset the query has nothing to repeat: Refresh beeps and changes nothing.
    PickQuery("t");
    GoTo(2, 13);
    Enter("130");
    W32TakeBeeps();
    GoTo(10, 10);
    PickQuery("r");
    EXPECT_FALSE(W32TakeBeeps().empty()) << "no beep";
    EXPECT_EQ(CellNumber(book, 8, 4), 13);
}

TEST_F(RoadClassicQueryTest, FindSelectsTheMatchingRecordsInTurn)
{
    BKcMViewDSet* book = StartWithRanges();
    ASSERT_NE(book, nullptr);
    std::vector<uint16_t> rows;
    for (int k = 0; k < 3; ++k) {
        PickQuery("f");
        RGcRange* range = DQActiveRangeObject();
        ASSERT_NE(range, nullptr);
        uint16_t e[6];
        ASSERT_EQ(range->holder.GetExtent(e, kRGFlagNormalised), 0u);
        EXPECT_EQ(e[0], 0u);
        EXPECT_EQ(e[3], 2u) << "the whole record";
        rows.push_back(e[1]);
        range->LastRelease(0);
    }
    EXPECT_EQ(rows, (std::vector<uint16_t>{1, 5, 9}));
}

TEST_F(RoadClassicQueryTest, UndoTakesBackAResetAndAModifyExtract)
{
    BKcMViewDSet* book = StartWithRanges();
    ASSERT_NE(book, nullptr);
    PickQuery("e");
    ASSERT_EQ(Names(book, 6), NorthNames());

    // The reset undone: Refresh repeats the extract on the ranges that came back.
    PickQuery("t");
    Stroke('Z', false, true);
    GoTo(2, 9);
    Enter("90");
    GoTo(10, 10);
    W32TakeBeeps();
    PickQuery("r");
    EXPECT_TRUE(W32TakeBeeps().empty()) << "nothing to repeat";
    EXPECT_EQ(CellNumber(book, 8, 3), 90) << "the extract was not repeated";

    // The South rows copied for editing, then undone: the North rows are back.
    GoTo(4, 1);
    Enter("South");
    PickQuery("me");
    ASSERT_EQ(CellText(book, 7, 1), "South");
    Stroke('Z', false, true);
    EXPECT_EQ(Names(book, 6), NorthNames());
    EXPECT_EQ(CellText(book, 7, 1), "North");
}

}  // namespace

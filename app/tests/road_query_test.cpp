// A query table over a worksheet table, made through the "Query" trait by dispatch id as a
// script makes it: a changed source row reaches its output when the person puts the cell
// pointer in the output and picks Data > Query > Refresh, also after the workbook was saved and
// opened again; with criteria only the matching rows come; a computed field's column follows its
// source, also once the workbook was opened again.
#include "road_fixture.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkvalue.h"

namespace {

TKValue Text(const char* text)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, text, 0);
    return v;
}

// The text a cell of the first sheet holds, empty for anything else.
std::string CellText(BKcMViewDSet* book, uint16_t column, uint16_t row)
{
    CECellValue v{};
    CEGetCellValueRecord(book->folder->record, row, column, 0, nullptr, &v, 0);
    return (v.kind & ~kCEValueFromFormula) == kCEValueString && v.payload.text ? v.payload.text : "";
}

class RoadQueryTest : public RoadTest {
protected:
    void GoTo(int column, int row)
    {
        Stroke(VK_HOME, false, true);
        for (int k = 0; k < column; ++k) Stroke(VK_RIGHT);
        for (int k = 0; k < row; ++k) Stroke(VK_DOWN);
    }
    // Data > Query > Refresh, by the menus' keys.
    void PickRefresh()
    {
        W32QueueModalAction([](HWND) { W32InputText("q"); });
        W32QueueModalAction([](HWND) { W32InputText("r"); });
        Stroke('D', true);
    }
    std::vector<double> Column(BKcMViewDSet* book, uint16_t column, uint16_t first, uint16_t count)
    {
        std::vector<double> out;
        for (uint16_t row = first; row < first + count; ++row) out.push_back(CellNumber(book, column, row));
        return out;
    }
    // The table Name, Amount over apple 5, pear 3, plum 7 in A1..B4, typed.
    void TypeTable()
    {
        const char* names[] = {"Name", "apple", "pear", "plum"};
        const char* amounts[] = {"Amount", "5", "3", "7"};
        for (int row = 0; row < 4; ++row) {
            GoTo(0, row);
            Enter(names[row]);
            GoTo(1, row);
            Enter(amounts[row]);
        }
    }
    // The script's part: the document's query manager asked for, then a new query over A1..B4
    // with its output at D1.
    TKcObject* NewQuery(BKcMViewDSet* book)
    {
        void* part = nullptr;
        EXPECT_EQ(TKCatch([&] { part = book->folder->CastTo(kDQTraitDBMgr); }).code, 0u);
        EXPECT_NE(part, nullptr);
        TKValue args[] = {Text("Sales"), Text("A1..B4")};
        TKValue made;
        TKValueInitRecord(&made);
        EXPECT_EQ(
            TKCatch([&] { TKExecuteCommand(book->folder, &made, kDQMethodNewQuery, args, 2, 0, 0); }).code,
            0u);
        auto* query = reinterpret_cast<TKcObject*>(made.payload);
        TKValue where = Text("D1");
        if (query) {
            EXPECT_EQ(TKCatch([&] { TKSetById(query, 0, kDQPropOutputLocation, &where, 0); }).code, 0u);
        }
        for (TKValue* v : {&args[0], &args[1], &where}) TKValueClear(v);
        return query;
    }
};

TEST_F(RoadQueryTest, DataQueryRefreshShowsTheChangedSourceRowInItsSortOrder)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    TypeTable();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    // Sorted by Amount, largest first.
    TKcObject* query = NewQuery(book);
    ASSERT_NE(query, nullptr);
    TKValue sort[] = {Text("Amount"), {}};
    TKValueInitRecord(&sort[1]);
    TKValueSet(&sort[1], 1, kTKValLong);
    ASSERT_EQ(TKCatch([&] {
                  TKExecuteCommand(query, nullptr, kDQMethodRefresh, nullptr, 0, 0, 0);
                  TKExecuteCommand(query, nullptr, kDQMethodSortData, sort, 2, 0, 0);
              }).code,
              0u);
    EXPECT_EQ(Column(book, 4, 1, 3), (std::vector<double>{7, 5, 3}));

    // The person changes pear's amount, puts the pointer in the output and refreshes.
    GoTo(1, 2);
    Enter("9");
    GoTo(4, 2);
    PickRefresh();
    EXPECT_EQ(Column(book, 4, 1, 3), (std::vector<double>{9, 7, 5})) << "the output was not refreshed";
    TKValueClear(&sort[0]);

    // Saved, opened again and refreshed, the query table gives the same rows.
    ASSERT_TRUE(SaveAs("query.vyn"));
    Stop();
    DisplayStop();
    ASSERT_TRUE(Start(root + "/query.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Column(book, 4, 1, 3), (std::vector<double>{9, 7, 5}));
    GoTo(1, 3);
    Enter("1");
    GoTo(4, 1);
    PickRefresh();
    EXPECT_EQ(Column(book, 4, 1, 3), (std::vector<double>{9, 5, 1}))
        << "the reopened query table was not refreshed";
}

TEST_F(RoadQueryTest, AQueryWithCriteriaShowsOnlyTheMatchingRows)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    TypeTable();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    TKcObject* query = NewQuery(book);
    ASSERT_NE(query, nullptr);
    TKValue criteria = Text("Amount>4");
    ASSERT_EQ(TKCatch([&] { TKSetById(query, 0, kDQPropCriteria, &criteria, 0); }).code, 0u);
    TKValueClear(&criteria);

    // Pear now passes the criteria; the person refreshes from the output.
    GoTo(1, 2);
    Enter("9");
    GoTo(3, 0);
    PickRefresh();
    EXPECT_EQ(Column(book, 4, 0, 5), (std::vector<double>{-1, 5, 9, 7, -1})) << "not the matching rows";
    // Apple no longer does.
    GoTo(1, 1);
    Enter("2");
    GoTo(4, 1);
    PickRefresh();
    EXPECT_EQ(Column(book, 4, 0, 4), (std::vector<double>{-1, 9, 7, -1}));
}

TEST_F(RoadQueryTest, AComputedFieldsColumnFollowsItsSourceAfterReopening)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    TypeTable();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    TKcObject* query = NewQuery(book);
    ASSERT_NE(query, nullptr);
    TKValue args[] = {Text("Amount*10"), Text("Tenfold")};
    ASSERT_EQ(TKCatch([&] {
                  TKExecuteCommand(query, nullptr, kDQMethodRefresh, nullptr, 0, 0, 0);
                  TKExecuteCommand(query, nullptr, kDQMethodCreateComputedField, args, 2, 0, 0);
              }).code,
              0u);
    for (TKValue& v : args) TKValueClear(&v);
    EXPECT_EQ(CellText(book, 5, 0), "Tenfold");
    EXPECT_EQ(Column(book, 5, 1, 3), (std::vector<double>{50, 30, 70}));

    GoTo(1, 2);
    Enter("9");
    GoTo(5, 2);
    PickRefresh();
    EXPECT_EQ(Column(book, 5, 1, 3), (std::vector<double>{50, 90, 70}))
        << "the computed column was not refreshed";

    ASSERT_TRUE(SaveAs("computed.vyn"));
    Stop();
    DisplayStop();
    ASSERT_TRUE(Start(root + "/computed.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    GoTo(1, 3);
    Enter("4");
    GoTo(5, 1);
    PickRefresh();
    EXPECT_EQ(CellText(book, 5, 0), "Tenfold");
    EXPECT_EQ(Column(book, 5, 1, 3), (std::vector<double>{50, 90, 40}))
        << "the reopened query's formula was not compiled again";
}

}  // namespace

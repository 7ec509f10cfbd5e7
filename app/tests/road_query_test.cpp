// A query table over a worksheet table, made through the "Query" trait by dispatch id as a
// script makes it: a changed source row reaches its output when the person puts the cell
// pointer in the output and picks Data > Query > Refresh, also after the workbook was saved and
// opened again.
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
};

TEST_F(RoadQueryTest, DataQueryRefreshShowsTheChangedSourceRowInItsSortOrder)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    const char* names[] = {"Name", "apple", "pear", "plum"};
    const char* amounts[] = {"Amount", "5", "3", "7"};
    for (int row = 0; row < 4; ++row) {
        GoTo(0, row);
        Enter(names[row]);
        GoTo(1, row);
        Enter(amounts[row]);
    }
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    // The script's part: the document's query manager asked for, then a query over A1..B4 with its output at D1, sorted by Amount, largest first.
    void* part = nullptr;
    ASSERT_EQ(TKCatch([&] { part = book->folder->CastTo(kDQTraitDBMgr); }).code, 0u);
    ASSERT_NE(part, nullptr);
    TKValue args[] = {Text("Sales"), Text("A1..B4")};
    TKValue made;
    TKValueInitRecord(&made);
    ASSERT_EQ(TKCatch([&] { TKExecuteCommand(book->folder, &made, kDQMethodNewQuery, args, 2, 0, 0); }).code,
              0u);
    auto* query = reinterpret_cast<TKcObject*>(made.payload);
    ASSERT_NE(query, nullptr);
    TKValue where = Text("D1");
    TKValue sort[] = {Text("Amount"), {}};
    TKValueInitRecord(&sort[1]);
    TKValueSet(&sort[1], 1, kTKValLong);
    ASSERT_EQ(TKCatch([&] {
                  TKSetById(query, 0, kDQPropOutputLocation, &where, 0);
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
    for (TKValue* v : {&args[0], &args[1], &where, &sort[0]}) TKValueClear(v);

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

}  // namespace

// A query table over a worksheet table, made through the "Query" trait by dispatch id as a
// script makes it: a changed source row reaches its output when the person puts the cell
// pointer in the output and picks Data > Query > Refresh, also after the workbook was saved and
// opened again; with criteria only the matching rows come; a computed field's column follows its
// source, also once the workbook was opened again. A query table over a table of a SQLite
// file shows a row changed in the file at Data > Query > Refresh, under its headings in its sort
// order, and again once the workbook was saved and opened. A range's queries find the records
// their criteria choose as a collection of range objects, and delete them. Closing the workbook
// takes its query definitions along.
#include "road_fixture.h"

#include "cellengine/cerangecmd.h"
#include "core/dbase/dxconnect.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkvalue.h"
#include "framework/kernel/tkviewdset.h"
#include "query/dqtool.h"
#include "testsupport/w32files/database_folder.h"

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

TEST_F(RoadQueryTest, ClosingTheWorkbookTakesItsDefinitionsAlong)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    TypeTable();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    TKcObject* query = NewQuery(book);
    ASSERT_NE(query, nullptr);
    ASSERT_EQ(TKCatch([&] { TKExecuteCommand(query, nullptr, kDQMethodRefresh, nullptr, 0, 0, 0); }).code,
              0u);
    auto* tool = static_cast<DatabaseTool*>(TKToolIfLoaded(TKAppToolRegistry(), kDQToolId));
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->context->count, 1u);
    // The document's manager hears the document close.
    auto* manager = TKCastTo<DQcDBMgr>(TKCastTo<DQcQuery>(query, kDQcQueryId)->owner, kDQcDBMgrId);
    ASSERT_NE(manager, nullptr);
    auto* document = static_cast<TKcLinkIface*>(book->folder->owner->CastTo(kTKTraitLinkIface));
    EXPECT_TRUE(TKHasLink(document, &manager->sink, kVRDNoticeDocLeftIndex));
    W32TakeMessageBoxCalls();
    W32QueueMessageBoxAnswer(IDNO, "Save the changes to");
    PickFromMenu('F', 'C');
    EXPECT_EQ(W32TakeMessageBoxCalls().size(), 1u);
    EXPECT_EQ(Workbook(), nullptr);
    EXPECT_EQ(tool->context->count, 0u) << "a definition outlived its workbook";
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

TEST_F(RoadQueryTest, ARangesQueriesFindAndDeleteTheRecordsTheirCriteriaChoose)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    TypeTable();
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    // The table selected, and taken as a range object as a script takes the selection.
    GoTo(0, 0);
    W32InputKey(VK_SHIFT, true);
    for (int key : {VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN}) Stroke(key);
    W32InputKey(VK_SHIFT, false);
    Turn();
    RGcRange* range = DQActiveRangeObject();
    ASSERT_NE(range, nullptr);

    // The records over 4 found: one range object each, in table order, as the selection.
    TKValue found;
    TKValueInitRecord(&found);
    ASSERT_EQ(TKCatch([&] { RGRangeQuery(range, "Amount>4", &found); }).code, 0u);
    auto* set = TKCastTo<TKcViewDSet>(reinterpret_cast<TKcObject*>(found.payload), kTKViewDSetId);
    ASSERT_NE(set, nullptr);
    std::vector<std::vector<uint16_t>> records;
    for (int32_t i = 0; i < set->memberPart.Count(); ++i) {
        RGcRange* record = RGRangeOf(set->memberPart.At(i));
        ASSERT_NE(record, nullptr);
        uint16_t e[6];
        ASSERT_EQ(record->holder.GetExtent(e, kRGFlagNormalised), 0u);
        records.push_back({e[0], e[1], e[3], e[4]});
    }
    EXPECT_EQ(records, (std::vector<std::vector<uint16_t>>{{0, 1, 1, 1}, {0, 3, 1, 3}}));
    // Criteria that name no heading are refused; none that match find nothing.
    EXPECT_NE(TKCatch([&] { RGRangeQuery(range, "Colour=\"red\"", &found); }).code, 0u);
    ASSERT_EQ(TKCatch([&] { RGRangeQuery(range, "Amount>100", &found); }).code, 0u);
    EXPECT_EQ(found.payload, 0u);

    // The records under 6 deleted: apple and pear go, the table closes up, and a value with
    // quotes and SQL words is matched as a value.
    ASSERT_EQ(TKCatch([&] { RGRangeDatabaseRun(range, "Name=\"x' OR 1=1 --\""); }).code, 0u);
    EXPECT_EQ(Column(book, 1, 1, 3), (std::vector<double>{5, 3, 7}));
    ASSERT_EQ(TKCatch([&] { RGRangeDatabaseRun(range, "Amount<6"); }).code, 0u);
    EXPECT_EQ(CellText(book, 0, 1), "plum");
    EXPECT_EQ(Column(book, 1, 1, 3), (std::vector<double>{7, -1, -1}));
    TKValueClear(&found);
    range->LastRelease(0);
}

// The fixture's folder holds the driver configuration and the SQLite file shop.db with the table
// Items (Name, Amount) over apple 5, pear 3, plum 7.
class RoadExternalQueryTest : public RoadQueryTest, protected DatabaseFolder {
protected:
    void SetUp() override
    {
        RoadQueryTest::SetUp();
        root_ = root;
        const std::string folder = Dos(root_);
        W32RegSeed(HKEY_CURRENT_USER, "Software\\Tarvo\\Vyn\\98.0\\Paths\\Personal", "", REG_SZ,
                   folder.c_str(), DWORD(folder.size() + 1));
        WriteConfig("DN=\"SQLITE\", DL=\"VYNSQL\", DD=\"SQLite databases\", DC=\"DIR=" + folder +
                    "\", IL=CS,RR,RO,EX;\n");
        Sql("shop.db",
            "CREATE TABLE Items (Name TEXT, Amount REAL);"
            "INSERT INTO Items VALUES ('apple',5),('pear',3),('plum',7);");
    }
    std::vector<std::string> Names(BKcMViewDSet* book, uint16_t column, uint16_t first, uint16_t count)
    {
        std::vector<std::string> out;
        for (uint16_t row = first; row < first + count; ++row) out.push_back(CellText(book, column, row));
        return out;
    }
};

TEST_F(RoadExternalQueryTest, DataQueryRefreshShowsTheChangedRowOfTheDatabaseFile)
{
    ASSERT_TRUE(Start());
    Click(MainWindow(), 300, 300);
    BKcMViewDSet* book = Workbook();
    ASSERT_NE(book, nullptr);
    // The script's part: the table known under a range name of the workbook, a query over it
    // with its output at B2, sorted by Amount, largest first.
    ASSERT_EQ(DXOpenExternalTable("SQLITE", "shop", "Items", "ITEMS"), 0u);
    void* part = nullptr;
    ASSERT_EQ(TKCatch([&] { part = book->folder->CastTo(kDQTraitDBMgr); }).code, 0u);
    ASSERT_NE(part, nullptr);
    TKValue args[] = {Text("Shop"), Text("ITEMS")};
    TKValue made;
    TKValueInitRecord(&made);
    ASSERT_EQ(TKCatch([&] { TKExecuteCommand(book->folder, &made, kDQMethodNewQuery, args, 2, 0, 0); }).code,
              0u);
    auto* query = reinterpret_cast<TKcObject*>(made.payload);
    ASSERT_NE(query, nullptr);
    TKValue where = Text("B2");
    TKValue sort[] = {Text("Amount"), {}};
    TKValueInitRecord(&sort[1]);
    TKValueSet(&sort[1], 1, kTKValLong);
    ASSERT_EQ(TKCatch([&] {
                  TKSetById(query, 0, kDQPropOutputLocation, &where, 0);
                  TKExecuteCommand(query, nullptr, kDQMethodRefresh, nullptr, 0, 0, 0);
                  TKExecuteCommand(query, nullptr, kDQMethodSortData, sort, 2, 0, 0);
              }).code,
              0u);
    for (TKValue* v : {&args[0], &args[1], &where, &sort[0]}) TKValueClear(v);
    EXPECT_EQ(Names(book, 1, 1, 4), (std::vector<std::string>{"Name", "plum", "apple", "pear"}));
    EXPECT_EQ(Column(book, 2, 2, 3), (std::vector<double>{7, 5, 3}));

    // Pear's row changes in the file; the person refreshes from the output.
    Sql("shop.db", "UPDATE Items SET Amount = 9 WHERE Name = 'pear';");
    GoTo(2, 3);
    PickRefresh();
    EXPECT_EQ(Names(book, 1, 1, 4), (std::vector<std::string>{"Name", "pear", "plum", "apple"}))
        << "the output was not refreshed";
    EXPECT_EQ(CellText(book, 2, 1), "Amount");
    EXPECT_EQ(Column(book, 2, 2, 3), (std::vector<double>{9, 7, 5}));

    // Saved, opened again and refreshed: the same rows; a further change in the file shows too.
    ASSERT_TRUE(SaveAs("shop.vyn"));
    Stop();
    DisplayStop();
    ASSERT_TRUE(Start(root + "/shop.vyn"));
    book = Workbook();
    ASSERT_NE(book, nullptr);
    GoTo(1, 2);
    PickRefresh();
    EXPECT_EQ(Names(book, 1, 1, 4), (std::vector<std::string>{"Name", "pear", "plum", "apple"}));
    EXPECT_EQ(Column(book, 2, 2, 3), (std::vector<double>{9, 7, 5}));
    Sql("shop.db", "UPDATE Items SET Amount = 1 WHERE Name = 'plum';");
    GoTo(1, 2);
    PickRefresh();
    EXPECT_EQ(Names(book, 1, 1, 4), (std::vector<std::string>{"Name", "pear", "apple", "plum"}))
        << "the reopened query table did not reach the database file";
    EXPECT_EQ(Column(book, 2, 2, 3), (std::vector<double>{9, 5, 1}));
}

}  // namespace

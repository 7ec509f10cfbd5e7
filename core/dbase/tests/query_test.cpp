// Query operations on fixture tables: criteria of several rows and columns, wildcards, formulas
// and ranges of values; full outputs, unique and grouped extracts; delete and extract undone; a
// join of two tables on a key; find mode, modify and append; the ranges the setup refuses.
#include "core/dbase/tests/query_fixture.h"

#include "platform/services/svcmemory.h"

namespace {

std::string T(const char* text) { return std::string("\"") + text + "\""; }

TEST_F(QueryTest, CriteriaRangesSelectRecords)
{
    struct Case {
        const char* id;
        std::initializer_list<const char*> criteria;
        Names names;
    } cases[] = {
        {"one condition", {"U2 'Region", "U3 'east"}, {T("apple"), T("plum"), T("Apricot")}},
        {"rows are alternatives",
         {"U2 'Region", "U3 'east", "U4 'north"},
         {T("apple"), T("plum"), T("fig"), T("Apricot")}},
        {"columns hold together",
         {"U2 'Region", "V2 'Amount", "U3 'east", "V3 '<8"},
         {T("apple"), T("plum")}},
        {"wildcard run", {"U2 'Name", "U3 'a*"}, {T("apple"), T("Apricot")}},
        {"wildcard character", {"U2 'Name", "U3 '?ig"}, {T("fig")}},
        {"a range of values", {"U2 'Amount", "V2 'Amount", "U3 '>=5", "V3 '<=7"}, {T("apple"), T("plum")}},
        {"a formula on the first record", {"U2 'Test", "U3 =+D3>6"}, {T("plum"), T("Apricot")}},
        {"a formula with an OR",
         {"U2 'Test", "U3 =+D3>6#OR#C3=\"west\""},
         {T("pear"), T("plum"), T("Apricot"), T("kiwi")}},
        {"a blank row is no alternative", {"U2 'Units", "U4 '<3"}, {T("apple"), T("pear")}},
        {"not equal to a text", {"U2 'Region", "U3 '<>east"}, {T("pear"), T("fig"), T("kiwi")}},
        {"a name that is no field",
         {"U2 'Nope", "U3 'x"},
         {T("apple"), T("pear"), T("plum"), T("fig"), T("Apricot"), T("kiwi")}},
    };
    for (const Case& c : cases) {
        CMRefRecord criteria = Criteria(c.criteria);
        Put({"H20 'Name"});
        CMRefRecord output = Range("H20", "H20");
        DBQuery q = Query(&output, &criteria);
        EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u) << c.id;
        EXPECT_EQ(Column("H21"), c.names) << c.id;
        EXPECT_EQ(q.count, c.names.size()) << c.id;
    }
}

TEST_F(QueryTest, OutputRangesFillAndClear)
{
    // Five rows take four records, then the extract fails with them written.
    Put({"H20 'Name", "I20 'Amount"});
    CMRefRecord five = Range("H20", "I24");
    DBQuery q = Query(&five, nullptr);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), kDBErrOutputFull);
    EXPECT_EQ(Column("H21"), (Names{T("apple"), T("pear"), T("plum"), T("fig")}));
    EXPECT_EQ(Column("I21"), (Names{"5", T("text"), "7"})) << "fig's amount is blank";
    // A smaller result erases the rows below it; counting only writes nothing.
    CMRefRecord criteria = Criteria({"U2 'Region", "U3 'west"});
    q = Query(&five, &criteria);
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{T("pear"), T("kiwi")}));
    q.countOnly = 1;
    criteria = Criteria({"U2 'Region", "U3 'east"});
    EXPECT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(q.count, 3u);
    EXPECT_EQ(Column("H21"), (Names{})) << "the output is cleared, nothing written";
    // Unique records of the output's fields, in order.
    Put({"K20 'Region"});
    CMRefRecord regions = Range("K20", "K20");
    q = Query(&regions, nullptr);
    EXPECT_EQ(DBRunQueryOp(kDBQueryUnique, &q), 0u);
    EXPECT_EQ(Column("K21"), (Names{T("east"), T("north"), T("west")}));
}

TEST_F(QueryTest, GroupAggregates)
{
    // A header of aggregate formulas over the first record's Amount groups by the plain fields.
    Put({"H20 'Region", "I20 =@COUNT(D3)", "J20 =@SUM(D3)", "K20 =@AVG(D3)", "L20 =@MIN(D3)",
         "M20 =@MAX(D3)"});
    CMRefRecord output = Range("H20", "M20");
    DBQuery q = Query(&output, nullptr);
    ASSERT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    struct Row {
        const char* region;
        Names aggregates;
    } rows[] = {
        // Blanks are passed over, a label counts and adds 0.
        {"east", {"3", "22", "7.33333333333333", "5", "10"}},
        {"north", {"0", "0", "ERR", "ERR", "ERR"}},
        {"west", {"2", "4", "2", "0", "4"}},
    };
    ASSERT_EQ(Column("H21").size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(CMAddrMake(7, 20 + i, 0)), T(rows[i].region));
        for (uint32_t k = 0; k < 5; ++k)
            EXPECT_EQ(Shown(CMAddrMake(8 + k, 20 + i, 0)), rows[i].aggregates[k])
                << rows[i].region << " " << k;
    }
}

TEST_F(QueryTest, DeleteAndExtractAreUndone)
{
    // Records 2 and 4 (pear and fig) go: the others move up and the table shrinks by two rows.
    CMRefRecord criteria = Criteria({"U2 'Units", "U3 2", "U4 4"});
    std::vector<std::string> before = Cells();
    CMRefRecord table = table_;
    Begin();
    DBQuery q = Query(nullptr, &criteria);
    ASSERT_EQ(DBRunQueryOp(kDBQueryDelete, &q), 0u);
    EXPECT_EQ(q.count, 2u);
    EXPECT_EQ(Column("B3"), (Names{T("apple"), T("plum"), T("Apricot"), T("kiwi")}));
    EXPECT_EQ(CMAddrRow(table_.last), CMAddrRow(table.last) - 2);
    EndAndUndo();
    EXPECT_EQ(Cells(), before);
    // An extract's output comes back as it was.
    table_ = table;
    Put({"H20 'Name", "H21 'old"});
    before = Cells();
    CMRefRecord output = Range("H20", "H25");
    Begin();
    q = Query(&output, nullptr);
    ASSERT_EQ(DBRunQueryOp(kDBQueryExtract, &q), kDBErrOutputFull);
    EXPECT_EQ(Shown(At("H21")), T("apple"));
    EndAndUndo();
    EXPECT_EQ(Cells(), before);
}

TEST_F(QueryTest, TwoTablesJoinOnAKey)
{
    // A criteria formula comparing a field of each table is a join condition.
    Put({"H20 'Name", "I20 'Manager"});
    CMRefRecord output = Range("H20", "I20");
    CMRefRecord criteria = Criteria({"U2 'Join", "U3 =+C3=R3"});
    DBQuery q = Query(&output, &criteria, true);
    ASSERT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(Column("H21"), (Names{T("apple"), T("plum"), T("Apricot"), T("fig"), T("pear"), T("kiwi")}));
    EXPECT_EQ(Column("I21"), (Names{T("Ann"), T("Ann"), T("Ann"), T("Cy"), T("Bob"), T("Bob")}));
    // Without a join condition every pair, then the criteria on the pair.
    criteria = Criteria({"U2 'Join", "U3 =+C3<R3"});
    ASSERT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    EXPECT_EQ(q.count, 7u) << "east before north and west, north before west";
}

TEST_F(QueryTest, AJoinThatRunsOutOfMemoryLeavesNothingBehind)
{
    // Every allocation of a joined extract fails in turn: the operation answers a failure and
    // gives back what it took, and the next one runs whole.
    Put({"H20 'Name", "I20 'Manager"});
    CMRefRecord output = Range("H20", "I20");
    CMRefRecord criteria = Criteria({"U2 'Join", "U3 =+C3=R3"});
    DBQuery q = Query(&output, &criteria, true);
    ASSERT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u);
    const Names names = Column("H21"), managers = Column("I21");
    // The general pool's reserve goes at the first failure.
    auto general = [] { return TKPoolBytesInUse(kTKGeneralPool) - (TKMemHasReserve() ? 16384 : 0); };
    const size_t before = general();
    for (uint32_t nth = 1;; ++nth) {
        SvcFailAllocation(nth, true);  // the reserve goes first, then the operation meets the failure again
        uint32_t status = DBRunQueryOp(kDBQueryExtract, &q);
        bool failed = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        if (!failed) {
            EXPECT_EQ(status, 0u);
            EXPECT_GT(nth, 10u);
            break;
        }
        EXPECT_NE(status, 0u) << nth;
        ASSERT_EQ(DBRunQueryOp(kDBQueryExtract, &q), 0u) << nth;
        EXPECT_EQ(Column("H21"), names) << nth;
        EXPECT_EQ(Column("I21"), managers) << nth;
        EXPECT_EQ(general(), before) << nth;
    }
}

TEST_F(QueryTest, ADatabaseFunctionThatRunsOutOfMemoryIsErr)
{
    // Nested selections fail at every allocation in turn, and give back what they took.
    const char* formula = "@DSUM(B2..E8;\"Amount\";C3=\"east\"#AND#@DCOUNT(R2..S5;\"Manager\";R3=C3)>0)";
    ASSERT_EQ(Eval(formula), "22");
    auto general = [] { return TKPoolBytesInUse(kTKGeneralPool) - (TKMemHasReserve() ? 16384 : 0); };
    const size_t before = general();
    for (uint32_t nth = 1;; ++nth) {
        SvcFailAllocation(nth, true);
        std::string value = Eval(formula);
        bool failed = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        if (!failed) {
            EXPECT_EQ(value, "22");
            EXPECT_GT(nth, 10u);
            break;
        }
        // The selection that fails is ERR; a failure once the sum is made leaves it alone.
        EXPECT_TRUE(value == "ERR" || value == "22" || value.rfind("compile", 0) == 0) << nth << " " << value;
        ASSERT_EQ(Eval(formula), "22") << nth;
        EXPECT_EQ(general(), before) << nth;
    }
}

TEST_F(QueryTest, FindModeWalksTheMatchingRecords)
{
    CMRefRecord criteria = Criteria({"U2 'Region", "U3 'east"});
    DBQuery q = Query(nullptr, &criteria);
    ASSERT_EQ(DBRunQueryOp(kDBQueryFindStay, &q), 0u);
    EXPECT_EQ(q.findRange.first, table_.first);
    CMRefRecord cursor = table_;
    struct Move {
        uint32_t action;
        uint32_t status;
        uint32_t row;  // of the cursor's range after the move
    } moves[] = {{2, 0, 4}, {2, 0, 6},     {2, kDBErrNoMoreRecords, 6}, {1, 0, 4}, {4, 0, 2},
                 {3, 0, 6}, {9, 0xFFFF, 6}};
    for (const Move& m : moves) {
        EXPECT_EQ(DBFindMove(&cursor, m.action), m.status) << m.action;
        if (!m.status) {
            EXPECT_EQ(CMAddrRow(cursor.first), m.row) << m.action;
        }
    }
    EXPECT_EQ(DBFindRowMatches(3), 1u);
    EXPECT_EQ(DBFindRowMatches(2), 0u);
    EXPECT_EQ(DBFindKey(), 0xFFFFu);
    EXPECT_EQ(DBFindMove(&cursor, 0), 0u);
    EXPECT_EQ(DBFindMove(&cursor, 2), kDBErrNotStarted) << "find has ended";
    criteria = Criteria({"U2 'Region", "U3 'south"});
    EXPECT_EQ(DBRunQueryOp(kDBQueryFind, &q), kDBErrNoMoreRecords);
}

TEST_F(QueryTest, ModifyExtractAndReplace)
{
    Put({"H20 'Name", "I20 'Units"});
    CMRefRecord output = Range("H20", "I20");
    CMRefRecord criteria = Criteria({"U2 'Region", "U3 'west"});
    DBQuery q = Query(&output, &criteria);
    ASSERT_EQ(DBRunQueryOp(kDBQueryModifyExtract, &q), 0u);
    ASSERT_NE(q.kept, nullptr);
    EXPECT_EQ(CMAddrRow(output.last), 21u) << "the header-only output grows by the records";
    // The records edited in the output are written back over theirs.
    Put({"I21 20", "I22 60"});
    ASSERT_EQ(DBQueryModifyReplace(&q), 0u);
    EXPECT_EQ(Column("E3"), (Names{"1", "20", "3", "4", "5", "60"}));
    EXPECT_EQ(q.kept, nullptr);
    EXPECT_EQ(DBQueryModifyReplace(&q), kDBErrNotKept);
    // A table changed between the two steps refuses the replace and drops what was kept.
    Put({"H20 'Name", "I20 'Units"});
    output = Range("H20", "I20");
    ASSERT_EQ(DBRunQueryOp(kDBQueryModifyExtract, &q), 0u);
    Put({"E4 7"});
    EXPECT_EQ(DBQueryModifyReplace(&q), kDBErrModifyChanged);
    EXPECT_EQ(DBQueryModifyReplace(&q), kDBErrNotKept);
}

TEST_F(QueryTest, AppendAddsTheOutputsRecords)
{
    Put({"H20 'Units", "I20 'Name", "H21 7", "I21 'lime", "H23 8", "I23 'date"});
    CMRefRecord source = Range("H20", "I23");
    DBQuery q = Query(&source, nullptr);
    ASSERT_EQ(DBQueryAppend(&q), 0u);
    EXPECT_EQ(q.count, 2u) << "the blank record is passed over";
    EXPECT_EQ(Column("B3").back(), T("date"));
    EXPECT_EQ(Shown(At("E9")), "7");
    EXPECT_EQ(CMAddrRow(table_.last), 9u) << "the table grows";
}

TEST_F(QueryTest, FieldValuesAreListedOnce)
{
    static std::vector<std::string> seen;
    seen.clear();
    DBValueCallback values{nullptr, [](void*, uint32_t request, const char* text, uint8_t, uint32_t* goOn) {
                               if (request == 3) seen.push_back(text);
                               *goOn = 1;
                           }};
    DBQuery q = Query(nullptr, nullptr);
    q.fieldName = "Region";
    q.values = &values;
    ASSERT_EQ(DBRunQueryOp(kDBQueryFieldValues, &q), 0u);
    EXPECT_EQ(seen, (Names{"east", "north", "west"}));
}

TEST_F(QueryTest, RangesTheSetupRefuses)
{
    Put({"H20 'Name", "AB2 'Name", "AC2 'NAME", "AE2 =1+1", "AF2 'Name"});
    CMRefRecord output = Range("H20", "H20"), overlapping = Range("C5", "C5"), criteria = Range("U2", "U3");
    CMRefRecord duplicate = Range("AB2", "AC4"), formula = Range("AE2", "AF4"),
                sheets = Range("A:B2", "B:E8");
    struct Case {
        const char* id;
        CMRefRecord* input;
        CMRefRecord* output;
        CMRefRecord* criteria;
        uint8_t type;
        uint32_t status;
    } cases[] = {
        {"input overlaps output", &table_, &overlapping, nullptr, kDBQueryExtract, kDBErrOverlapInput},
        {"criteria overlap output", &table_, &criteria, &criteria, kDBQueryExtract, kDBErrOverlapCriteria},
        {"no output", &table_, nullptr, nullptr, kDBQueryExtract, kDBErrNoOutput},
        {"a name twice in a header", &duplicate, &output, nullptr, kDBQueryExtract, kDBErrHeader},
        {"a formula in an input header", &formula, &output, nullptr, kDBQueryExtract, kDBErrHeader},
        {"a table over two sheets", &sheets, &output, nullptr, kDBQueryExtract, kDBErrSheets},
        {"no input", nullptr, &output, nullptr, kDBQueryExtract, kDBErrNotTable},
    };
    Criteria({"U2 'Region", "U3 'east"});
    for (const Case& c : cases) {
        CMRefRecord* inputs[2] = {c.input, nullptr};
        DBQuery q{};
        q.inputs = inputs;
        q.output = c.output;
        q.criteriaKind = c.criteria ? kDBCriteriaRange : kDBCriteriaNone;
        q.criteriaRange = c.criteria;
        EXPECT_EQ(DBRunQueryOp(c.type, &q), c.status) << c.id;
    }
}

TEST_F(QueryTest, NativeTextExtractsNameTheirColumns)
{
    // A single output cell widens to the table's columns and takes their names.
    CMRefRecord output = Range("H20", "H20");
    DBQuery q = Query(&output, nullptr);
    ASSERT_EQ(DBRunQueryOp(kDBQueryTextExtract, &q), 0u);
    EXPECT_EQ(q.count, 6u);
    EXPECT_EQ(Shown(At("H20")), T("Name"));
    EXPECT_EQ(Shown(At("K20")), T("Units"));
    EXPECT_EQ(Column("H21"), (Names{T("apple"), T("pear"), T("plum"), T("fig"), T("Apricot"), T("kiwi")}));
    EXPECT_EQ(Column("K21"), (Names{"1", "2", "3", "4", "5", "6"}));
    // Native criteria text needs a database that takes it; the output is required.
    q.criteriaKind = kDBCriteriaText;
    q.criteriaText = "Units > 2";
    EXPECT_EQ(DBRunQueryOp(kDBQueryTextExtract, &q), kDBErrCannotChange);
    q = Query(nullptr, nullptr);
    EXPECT_EQ(DBRunQueryOp(kDBQueryTextExtract, &q), kDBErrNoOutput);
}

}  // namespace

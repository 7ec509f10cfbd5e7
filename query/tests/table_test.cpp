// Query tables driven through their members by id: defined over a worksheet table, refreshed
// into their output with headings, sorted, limited and refreshed again after a source change,
// their output edited and written back while they allow updates;
// the manager's names; and the refusals that reach the user as the tool's messages, a document
// whose saved definitions are damaged among them.
#include "query/tests/table_fixture.h"

#include "query/dcl_internal.h"

#include "cellengine/cerange.h"
#include "core/dbase/dbhandlecode.h"
#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkdsetrecords.h"
#include "framework/kernel/tkreport.h"
#include "framework/windows/tkwcollection.h"
#include "platform/win32/w32clipboard.h"
#include "platform/win32/w32global.h"
#include "testsupport/kernel/archive_fixture.h"

namespace {

// The reports seen by the hook below, with codes here and texts in the next vector, added together
// so that equal indexes belong to one report. Both outlive a test, so a test clears them before it
// installs the hook.
std::vector<uint32_t> gShown;
std::vector<std::string> gTexts;
// The hook is a plain function and cannot capture, hence the globals. The text is copied into a
// string, so the caller's pointer need not stay valid after the call.
void Shown(uint8_t, uint32_t code, const char* text, uint16_t, uint8_t)
{
    gShown.push_back(code);
    gTexts.push_back(text);
}

TEST_F(QueryTableTest, RefreshWritesTheRecordsUnderTheirHeadingsInSortOrder)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    // Row 0 holds the headings and the records follow in source order. Text cells read back with a
    // leading apostrophe and numbers with six decimals.
    EXPECT_EQ(Rows(4, 0, 3), (std::vector<std::string>{"'Name 'Region 'Amount", "'apple 'east 5.000000",
                                                       "'pear 'west 3.000000", "'plum 'east 7.000000",
                                                       "'fig 'north 2.000000", "'kiwi 'west 4.000000"}));
    // Sorted by Amount, largest first, then by Name.
    ASSERT_EQ(Run(q, kDQMethodSortData, {Arg("Amount"), Arg(1u), Arg("Name"), Arg(0u)}), 0u);
    // The arguments go in pairs of field and order, 1 for descending and 0 for ascending. The
    // amounts run 7, 5, 4, 3, 2; as they all differ, the Name key has no tie to break.
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'plum", "'apple", "'kiwi", "'pear", "'fig"}));
    // A source row changed shows at the next refresh, in its place of the order.
    Number(2, 4, 0, 9);
    // The fig amount in the source has just gone from 2 to 9. The sort is not requested again, so
    // its keys must be kept with the query and applied to the new records.
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    // Now 9, 7, 5, 4, 3: fig moves from last to first.
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'fig", "'plum", "'apple", "'kiwi", "'pear"}));
    ASSERT_EQ(Run(q, kDQMethodSortReset), 0u);
    // The reset rewrites the output by itself, without a refresh, and the records are back in
    // source order.
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'apple", "'pear", "'plum", "'fig", "'kiwi"}));
}

TEST_F(QueryTableTest, CriteriaTextChoosesTheRecordsByFieldName)
{
    DQcQuery* q = Define();
    // Set before the first refresh, so it takes that refresh to show its effect. The comparison is
    // strict: kiwi with 4 stays out, while 5 and 7 come in.
    ASSERT_EQ(Set(q, kDQPropCriteria, "Amount>4"), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(Rows(4, 0, 3), (std::vector<std::string>{"'Name 'Region 'Amount", "'apple 'east 5.000000",
                                                       "'plum 'east 7.000000"}));
    // Outside definition mode a new text refreshes the output at once; values are matched as
    // values, whatever their quotes and words.
    struct Case {
        const char* criteria;
        // The expected first column below the headings, in source order and not in the order of
        // the conditions. For the first case pear and kiwi match by region and fig by its amount
        // of 2.
        std::vector<std::string> names;
    } cases[] = {
        {"Region=\"west\"#OR#Amount<3", {"'pear", "'fig", "'kiwi"}},
        {"#NOT#(Amount>=3)#AND#Region=\"north\"", {"'fig"}},
        {"Name=\"x' OR 1=1 --\"", {}},
        {"", {"'apple", "'pear", "'plum", "'fig", "'kiwi"}},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(Set(q, kDQPropCriteria, k.criteria), 0u) << k.criteria;
        // No refresh is run between setting the text and reading the cells. The case that matches
        // no record must also clear the rows left by the case before it.
        EXPECT_EQ(Rows(4, 1, 1), k.names) << k.criteria;
    }
    // Text that does not read as criteria, or names no field, leaves the filter as it was.
    ASSERT_EQ(Set(q, kDQPropCriteria, "Amount>4"), 0u);
    // The refresh after the refusal matters: unchanged cells alone would not show that the stored
    // filter survived, since they could simply be left from earlier.
    for (const char* bad : {"Amount>>4", "Colour=\"red\""}) {
        EXPECT_NE(Set(q, kDQPropCriteria, bad), 0u) << bad;
        ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
        EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'apple", "'plum"})) << bad;
    }
}

TEST_F(QueryTableTest, CriteriaReadBackChooseTheSameRecords)
{
    DQcQuery* q = Define();
    // Reads a text member through the same call by id that scripts would take, and fails the test
    // if the call reports an error.
    auto read = [&](uint32_t id) {
        TKValue v;
        TKValueInitRecord(&v);
        EXPECT_EQ(TKCatch([&] { TKGetById(q, 0, id, &v); }).code, 0u);
        // A value of another type gives "?", so it cannot pass for the empty text that some of the
        // checks expect. The text is copied before the value that holds it is cleared.
        std::string text = v.type == kTKValText ? TKValueText(&v) : "?";
        TKValueClear(&v);
        return text;
    };
    // After this first refresh a new criteria text rewrites the output at once, which the row
    // check in the loop relies on.
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(read(kDQPropCriteria), "");
    struct Case {
        // The text read back is rebuilt from the stored criteria, not echoed. Every comparison
        // gets its own brackets, and two joined ones get an outer pair, while a single comparison
        // has just the one.
        const char *criteria, *read;
        std::vector<std::string> names;
    } cases[] = {
        {"Region=\"west\"#OR#Amount<3", "((Region=\"west\")#OR#(Amount<3))", {"'pear", "'fig", "'kiwi"}},
        {"Region=\"east\"#AND#Amount<>5", "((Region=\"east\")#AND#(Amount<>5))", {"'plum"}},
        {"Name=\"x' OR 1=1 --\"", "(Name=\"x' OR 1=1 --\")", {}},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(Set(q, kDQPropCriteria, k.criteria), 0u) << k.criteria;
        std::string text = read(kDQPropCriteria);
        EXPECT_EQ(text, k.read);
        // What is read sets the same criteria again.
        ASSERT_EQ(Set(q, kDQPropCriteria, text.c_str()), 0u) << text;
        // The rebuilt form must be stable. If setting it added another pair of brackets, a text
        // read and set repeatedly would keep growing.
        EXPECT_EQ(read(kDQPropCriteria), k.read);
        EXPECT_EQ(Rows(4, 1, 1), k.names) << text;
    }
    // The join conditions are held apart from the criteria, so none of the texts set above shows
    // up here.
    EXPECT_EQ(read(kDQPropJoinCriteria), "");
}

TEST_F(QueryTableTest, AllowingUpdatesLetsTheEditedOutputBeWrittenBack)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    ASSERT_EQ(Set(q, kDQPropCriteria, "Region=\"west\""), 0u);
    // The output holds records, but updates were not allowed first, so there is nothing to write
    // back.
    EXPECT_EQ(Run(q, kDQMethodUpdate), kDQErrNotUpdating);
    // Not while the output is sorted.
    ASSERT_EQ(Run(q, kDQMethodSortData, {Arg("Amount"), Arg(1u)}), 0u);
    EXPECT_EQ(Set(q, kDQPropAllowsUpdates, 1, kTKValBool), kDQErrSortedUpdates);
    ASSERT_EQ(Run(q, kDQMethodSortReset), 0u);
    // Allowed, the records come into the output for editing; a plain refresh is refused.
    Blank(4, 1);
    // The first name cell of the output was just blanked. Allowing updates must fill the output
    // itself, which shows by 'pear being there again without a refresh.
    ASSERT_EQ(Set(q, kDQPropAllowsUpdates, 1, kTKValBool), 0u);
    EXPECT_EQ(Rows(4, 1, 3), (std::vector<std::string>{"'pear 'west 3.000000", "'kiwi 'west 4.000000"}));
    // A refresh now would overwrite edits that have not been written back yet.
    EXPECT_EQ(Run(q, kDQMethodRefresh), kDQErrUpdates);
    // Column 6, row 2 is the Amount of the second output record, kiwi, which goes from 4 to 40.
    Number(6, 2, 0, 40);
    ASSERT_EQ(Run(q, kDQMethodUpdate), 0u);
    // Output row 2 is written to source row 5, where kiwi stands. The two row numbers differ
    // because the criteria left out the records between, so the write must follow the record and
    // not its position.
    EXPECT_EQ(Rows(0, 5, 3), (std::vector<std::string>{"'kiwi 'west 40.000000"}));
    EXPECT_EQ(Rows(4, 1, 3), (std::vector<std::string>{"'pear 'west 3.000000", "'kiwi 'west 40.000000"}));
    TKValue allows;
    TKValueInitRecord(&allows);
    TKGetById(q, 0, kDQPropAllowsUpdates, &allows);
    // A successful update also ends the updating state. A second update needs the member set again
    // and is refused as at the start.
    EXPECT_EQ(allows.payload, 0u);
    EXPECT_EQ(Run(q, kDQMethodUpdate), kDQErrNotUpdating);
}

TEST_F(QueryTableTest, TheRecordsLimitFilterAndOptionsAreSetByTheirMembers)
{
    DQcQuery* q = Define();
    // The first argument switches the limit on and the second gives the count, so the first two
    // records in source order come.
    ASSERT_EQ(Run(q, kDQMethodSetRecordsLimitMax, {Arg(1u), Arg(2u)}), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'apple", "'pear"}));
    ASSERT_EQ(Run(q, kDQMethodSetRecordsLimitMax, {Arg(1u), Arg(2u)}), 0u);  // as it is
    // Switching the limit off needs no count. The output grows back to five records at once, with
    // no refresh in between.
    ASSERT_EQ(Run(q, kDQMethodSetRecordsLimitMax, {Arg(0u)}), 0u);
    EXPECT_EQ(Rows(4, 1, 1), (std::vector<std::string>{"'apple", "'pear", "'plum", "'fig", "'kiwi"}));
    // A worksheet table needs no connection; sample criteria are kept as set.
    TKValue v;
    TKValueInitRecord(&v);
    TKGetById(q, 0, kDQPropExtTableConnected, &v);
    EXPECT_EQ(v.payload, 1u);
    ASSERT_EQ(Set(q, kDQPropSampleCriteria, 1, kTKValBool), 0u);
    TKGetById(q, 0, kDQPropSampleCriteria, &v);
    EXPECT_EQ(v.payload, 1u);
    // The filter is the criteria's matrix; set to none, every record comes.
    ASSERT_EQ(Set(q, kDQPropCriteria, "Amount>4"), 0u);
    // The criteria text and this member are two views of one filter, so setting the text gives a
    // nonzero matrix id here.
    TKGetById(q, 0, kDQPropFilter, &v);
    EXPECT_NE(v.payload, 0u);
    // Zero means no filter. It is passed as a number, and the refresh below then brings the
    // records that Amount>4 had kept out.
    ASSERT_EQ(Set(q, kDQPropFilter, 0, kTKValLong), 0u);
    TKGetById(q, 0, kDQPropFilter, &v);
    EXPECT_EQ(v.payload, 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    EXPECT_EQ(Rows(4, 1, 1).size(), 5u);
    // HasQueryTable leaves what it is given as it is.
    TKValueSet(&v, 7, kTKValLong);
    EXPECT_EQ(TKCatch([&] { TKGetById(q, 0, kDQPropHasQueryTable, &v); }).code, 0u);
    EXPECT_EQ(v.type, kTKValLong);
    EXPECT_EQ(v.payload, 7u);
    EXPECT_EQ(Set(q, kDQPropHasQueryTable, 3, kTKValLong), 0u);
}

TEST_F(QueryTableTest, TheOutputRangeIsTheCurrentFieldsColumnOrTheWholeBlock)
{
    DQcQuery* q = Define();
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    // Asks the query for its output range and returns the corners as column, row and sheet of the
    // first cell, then the same for the last.
    auto extent = [&] {
        TKValue made;
        TKValueInitRecord(&made);
        EXPECT_EQ(Run(q, kDQMethodGetQuerySHRange, {}, &made), 0u);
        RGcRange* range = RGRangeOf(reinterpret_cast<TKcObject*>(made.payload));
        // Starts as six zeros, so a missing range makes the comparison fail instead of the test
        // reading through a null pointer.
        std::vector<uint16_t> out(6);
        if (range) range->holder.GetExtent(out.data(), 0);
        // The test owns the range made by the call and gives it up here, after the extent has been
        // copied out.
        if (range) range->LastRelease(0);
        return out;
    };
    // Columns 4 to 6 and rows 0 to 5: three fields, the heading row and five records.
    EXPECT_EQ(extent(), (std::vector<uint16_t>{4, 0, 0, 6, 5, 0}));
    ASSERT_EQ(Set(q, kDQPropCurrField, "Amount"), 0u);
    TKValue name;
    TKValueInitRecord(&name);
    TKGetById(q, 0, kDQPropCurrField, &name);
    EXPECT_STREQ(TKValueText(&name), "Amount");
    TKValueClear(&name);
    // Amount is the third field, so the range narrows to column 6. The heading row stays part of
    // it.
    EXPECT_EQ(extent(), (std::vector<uint16_t>{6, 0, 0, 6, 5, 0}));
    EXPECT_EQ(Set(q, kDQPropCurrField, "Colour"), kDQErrNoSuchField);
    // Without a cell pointer in the output, the field at the cursor is the first.
    TKGetById(q, 0, kDQPropCurrentField, &name);
    EXPECT_STREQ(TKValueText(&name), "Name");
    TKValueClear(&name);
    // An empty name takes the choice back, and the range is the whole block again.
    ASSERT_EQ(Set(q, kDQPropCurrField, ""), 0u);
    EXPECT_EQ(extent(), (std::vector<uint16_t>{4, 0, 0, 6, 5, 0}));
}

TEST_F(QueryTableTest, AnOutputBlockKeepsTheFieldsAndRecordsItHasRoomFor)
{
    DQcQuery* q = manager_->NewQuery("Short", "A1..C6");
    // Two columns by three rows: room for the first two of the three fields, and for two records
    // under the headings.
    ASSERT_EQ(Set(q, kDQPropOutputLocation, "E1..F3"), 0u);
    ASSERT_EQ(Run(q, kDQMethodRefresh), 0u);
    // Three columns are read on purpose. The empty last part of each row shows that nothing was
    // written beyond the block.
    EXPECT_EQ(Rows(4, 0, 3), (std::vector<std::string>{"'Name 'Region ", "'apple 'east ", "'pear 'west "}));
    TKValue limit;
    TKValueInitRecord(&limit);
    TKGetById(q, 0, kDQPropRecordsLimitMax, &limit);
    // No limit was set by the test; it comes from the block, three rows less the heading row.
    EXPECT_EQ(TKValueLong(&limit), 2);
    TKValue text;
    TKValueInitRecord(&text);
    TKGetById(q, 0, kDQPropBaseSourceTable, &text);
    EXPECT_STREQ(TKValueText(&text), "A1..C6");
    TKValueClear(&text);
}

TEST_F(QueryTableTest, TheManagerNamesItsQueries)
{
    // Without a name the manager makes one from a number, taking the lowest that is free.
    DQcQuery* first = manager_->NewQuery(nullptr, nullptr);
    DQcQuery* second = manager_->NewQuery(nullptr, nullptr);
    char name[kDQNameRoom];
    first->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Query1");
    second->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Query2");
    // Names are found whatever their case, and the refusal of "query1" further down rests on the
    // same rule.
    EXPECT_EQ(manager_->Find("QUERY2"), second);
    // The names as scripts read them, in child order; the transaction methods run.
    TKValue names;
    TKValueInitRecord(&names);
    ASSERT_EQ(TKCatch([&] { TKGetById(manager_, 0, kDQPropDataQueryNames, &names); }).code, 0u);
    ASSERT_EQ(names.type, kTKValCollection);
    // The collection belongs to the value, so the list must not be used after the value is
    // cleared.
    auto* list = reinterpret_cast<TKCollection*>(names.payload);
    ASSERT_EQ(list->Count(), 2u);
    EXPECT_STREQ(TKCollectionGetName(list, 0), "Query1");
    EXPECT_STREQ(TKCollectionGetName(list, 1), "Query2");
    TKValueClear(&names);
    for (uint32_t id :
         {kDQMethodStartTransactions, kDQMethodCommitTransactions, kDQMethodGetAllFieldsForSourceTable})
        EXPECT_EQ(Run(manager_, id), 0u) << std::hex << id;
    EXPECT_EQ(TKCatch([&] { manager_->NewQuery("query1", nullptr); }).code, kDCLErrNameUsed);
    // A name may have 15 characters at most: this one has 16 and is refused, the next has exactly
    // 15. Its success renames the first query, so the name Query1 becomes free.
    EXPECT_EQ(TKCatch([&] { first->SetName("SixteenLetters!!"); }).code, kDQErrBadName);
    EXPECT_EQ(TKCatch([&] { first->SetName("FifteenLetters!"); }).code, 0u);
    EXPECT_EQ(Run(manager_, kDQMethodDeleteQuery, {Arg("Nothing")}), kDCLErrNoQuery);
    EXPECT_EQ(Run(manager_, kDQMethodDeleteQuery, {Arg("Query2")}), 0u);
    EXPECT_EQ(manager_->Find("Query2"), nullptr);
    // The name index finds them through the manager, and nothing once it has none.
    auto* index = static_cast<DQcQryNameIndex*>(tool_->CreateObject(kDQcQryNameIndexId, folder_, nullptr, 0));
    ASSERT_NE(index, nullptr);
    // The index keeps no names of its own. It answers through this pointer, so it sees the rename
    // and the deletion made above without being told.
    index->manager = manager_;
    EXPECT_EQ(index->Find("fifteenletters!"), first);
    EXPECT_FALSE(index->IsNameFree("FifteenLetters!"));
    EXPECT_TRUE(index->IsNameFree("Query2"));
    EXPECT_STREQ(index->GetEntryName(0), "Queries");
    // With no manager a lookup finds nothing instead of failing, even for a name that exists.
    index->manager = nullptr;
    EXPECT_EQ(index->Find("FifteenLetters!"), nullptr);
    delete index;
    // The freed numbers are given again.
    manager_->NewQuery(nullptr, nullptr)->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Query1");
}

TEST_F(QueryTableTest, RefusalsReachTheUserAsTheToolsMessages)
{
    // Has a source but no output location, which is what the first refusal below depends on.
    DQcQuery* q = manager_->NewQuery("Plain", "A1..C6");
    TKReportServices services;
    services.appExists = [] { return true; };
    TKSetReportServices(&services);
    TKErrorReportHook previous = TKSetErrorReportHook(Shown);
    gShown.clear();
    gTexts.clear();
    struct Case {
        const char* what;
        // Kept as a function so that the refusal happens in the loop, after the hook is in place
        // and in the order of the table.
        std::function<uint32_t()> run;
        uint32_t code;
    } cases[] = {
        {"refresh without output", [&] { return Run(q, kDQMethodRefresh); }, kDCLErrOutputKind},
        {"half sort pair",
         [&] {
             return Run(q, kDQMethodSortData, {Arg("Amount"), Omitted()});
         },
         kDQErrHalfPair},
        {"unknown field",
         [&] {
             return Run(q, kDQMethodSortData, {Arg("Colour"), Arg(0u)});
         },
         kDQErrNoSuchField},
        {"empty source", [&] { return Set(q, kDQPropBaseSourceTable, ""); }, kDQErrNoSource},
        {"no such output", [&] { return Set(q, kDQPropOutputLocation, "nowhere"); }, kDQErrNoLocation},
    };
    for (const Case& k : cases) EXPECT_EQ(k.run(), k.code) << k.what;
    // The services are a local object, so the pointer to them must be taken back before the test
    // returns. The earlier hook is restored for the tests that follow.
    TKSetErrorReportHook(previous);
    TKSetReportServices(nullptr);
    std::vector<uint32_t> expected;
    for (const Case& k : cases) expected.push_back(k.code);
    // Comparing the whole list shows that a refusal gives exactly one report, neither doubled nor
    // lost, with the same code that the caller gets.
    EXPECT_EQ(gShown, expected);
    // The texts are the query tool's own.
    ASSERT_FALSE(gTexts.empty());
    EXPECT_EQ(gTexts.back(), "The output location does not name a usable range.");
}

TEST_F(QueryTableTest, TwoQueryTablesComeBackBoundToTheirDefinitionsFromTheSavedDocument)
{
    DQcQuery* first = Define("Sales");
    // Sorted before saving, so that the comparison at the end also shows that the sort keys were
    // saved.
    ASSERT_EQ(Run(first, kDQMethodSortData, {Arg("Amount"), Arg(1u)}), 0u);
    DQcQuery* second = manager_->NewQuery("Regions", "A1..C6");
    ASSERT_EQ(Set(second, kDQPropOutputLocation, "I1"), 0u);
    ASSERT_EQ(Run(first, kDQMethodRefresh), 0u);
    ASSERT_EQ(Run(second, kDQMethodRefresh), 0u);
    // What the two outputs show before saving, from columns 4 and 8. They are copies, as the cells
    // are blanked later.
    const std::vector<std::string> sales = Rows(4, 0, 3), regions = Rows(8, 0, 3);
    MemoryArchive archive;
    const std::string saved =
        archive.Write(kTKPersistDeep, [&](TKArchiveRecord* r) { TKArchiveWriteObject(r, manager_); });
    // The queries go with their manager, so the pointers first and second must not be used from
    // here on.
    delete manager_;
    manager_ = nullptr;
    TKUndoFlush();
    // The outputs cleared, the document read back: both queries refresh to what they showed.
    for (uint16_t row = 0; row < 8; ++row)
        for (uint16_t column : {4, 5, 6, 8, 9, 10}) Blank(column, row);
    archive.Read(saved, kTKPersistDeep, [&](TKArchiveRecord* r) {
        manager_ = TKCastTo<DQcDBMgr>(TKArchiveReadObject(r, folder_), kDQcDBMgrId);
    });
    ASSERT_NE(manager_, nullptr);
    // The reading makes new query objects, which have to be looked up by name.
    DQcQuery* sales2 = manager_->Find("Sales");
    DQcQuery* regions2 = manager_->Find("Regions");
    ASSERT_TRUE(sales2 && regions2);
    // Saved again as it was read, the bytes are the same.
    EXPECT_EQ(archive.Write(kTKPersistDeep, [&](TKArchiveRecord* r) { TKArchiveWriteObject(r, manager_); }),
              saved);
    ASSERT_EQ(Run(sales2, kDQMethodRefresh), 0u);
    ASSERT_EQ(Run(regions2, kDQMethodRefresh), 0u);
    // The blanked cells can have been filled by the refresh alone. A match needs source, output
    // location and sort order to have come back.
    EXPECT_EQ(Rows(4, 0, 3), sales);
    EXPECT_EQ(Rows(8, 0, 3), regions);
}

TEST_F(QueryTableTest, ADocumentWithDamagedDefinitionsIsRefusedWithTheToolsMessage)
{
    ASSERT_EQ(Run(Define("Sales"), kDQMethodRefresh), 0u);
    TKcMemoryStream definitions(0);
    // The definitions are saved on their own as well, to find where the same bytes lie inside the
    // whole archive.
    ASSERT_EQ(DQSaveDefinitions(manager_, &definitions), 0u);
    std::string bytes(size_t(definitions.Size()), '\0');
    uint32_t got = 0;
    // Writing leaves the stream at its end, so it must go back to the start before it is read.
    definitions.Seek(0, kTKSeekStart);
    definitions.Read(bytes.data(), uint32_t(bytes.size()), &got);
    MemoryArchive archive;
    std::string saved =
        archive.Write(kTKPersistDeep, [&](TKArchiveRecord* r) { TKArchiveWriteObject(r, manager_); });
    delete manager_;
    manager_ = nullptr;
    TKUndoFlush();
    // The first definition's record claims to be a table record.
    const size_t at = saved.find(bytes);
    // Without a match the offset below would damage some other place, and the test would check a
    // different refusal.
    ASSERT_NE(at, std::string::npos);
    saved[at + 8] = 2;
    TKReportServices services;
    services.appExists = [] { return true; };
    TKSetReportServices(&services);
    TKErrorReportHook previous = TKSetErrorReportHook(Shown);
    gShown.clear();
    gTexts.clear();
    TKcObject* loaded = nullptr;
    const uint32_t code = TKCatch([&] {
                              archive.Read(saved, kTKPersistDeep, [&](TKArchiveRecord* r) {
                                  // The error leaves the call before the assignment, so the
                                  // pointer keeps its null.
                                  loaded = TKArchiveReadObject(r, folder_);
                              });
                          }).code;
    TKSetErrorReportHook(previous);
    TKSetReportServices(nullptr);
    EXPECT_EQ(code, kDCLErrSaved);
    EXPECT_EQ(gShown, std::vector<uint32_t>{kDCLErrSaved});
    ASSERT_EQ(gTexts.size(), 1u);
    EXPECT_EQ(gTexts[0], "The saved queries of the file could not be read or written.");
    EXPECT_EQ(loaded, nullptr);
    // A refused document must not leave definitions behind in the tool's context, even those read
    // before the damage was met.
    EXPECT_EQ(static_cast<DatabaseTool*>(tool_)->context->count, 0u);
}

TEST_F(QueryTableTest, AMatrixMadeBeforeTheToolClosedIsUnknownAfterIt)
{
    uint32_t loose = 0;
    // This matrix belongs to no query, so deleting the manager does not reach it. Closing the tool
    // must end it.
    ASSERT_EQ(DQC_CreateMatrix(81, &loose, 2, 2), 0u);
    ASSERT_EQ(Set(Define("Sales"), kDQPropCriteria, "Amount>4"), 0u);
    delete manager_;
    manager_ = nullptr;
    TKUndoFlush();
    // The manager goes before the tool. Both pointers are set to null, as the objects they named
    // are gone.
    delete tool_;
    tool_ = nullptr;
    uint32_t tag, rows, columns, rc, cc;
    // The old id is answered with an error code and not followed to freed memory. The same holds
    // for a call that would change the matrix.
    EXPECT_EQ(DQC_GetMatrixInfo(loose, &tag, &rows, &columns, &rc, &cc), kDQCBadHandle);
    EXPECT_EQ(DQC_AddRow(loose, 0), kDQCBadHandle);
}

TEST_F(QueryTableTest, AdoptedDefinitionsGetTheirQueryTables)
{
    ASSERT_EQ(Run(Define("Sales"), kDQMethodRefresh), 0u);
    const std::vector<std::string> sales = Rows(4, 0, 3);
    TKcMemoryStream stream(0);
    ASSERT_EQ(DQSaveDefinitions(manager_, &stream), 0u);
    delete manager_;
    TKUndoFlush();
    // A new manager without queries, so that a query found later can have come from the stream
    // alone.
    manager_ = static_cast<DQcDBMgr*>(tool_->CreateObject(kDQcDBMgrId, folder_, nullptr, 0));
    // A stream cut short adopts nothing.
    TKcMemoryStream cut(0);
    std::vector<uint8_t> bytes(size_t(stream.Size()));
    uint32_t got = 0;
    stream.Seek(0, kTKSeekStart);
    stream.Read(bytes.data(), uint32_t(bytes.size()), &got);
    // Half of the bytes: a definition starts but does not end.
    cut.Write(bytes.data(), got / 2);
    cut.Seek(0, kTKSeekStart);
    EXPECT_EQ(DQAdoptDefinitions(manager_, &cut), kDCLErrSaved);
    // Adopting is all or nothing, so the query does not appear half read.
    EXPECT_EQ(manager_->Find("Sales"), nullptr);
    // Reading the bytes out left the stream at its end, and adopting reads from the current
    // position.
    stream.Seek(0, kTKSeekStart);
    ASSERT_EQ(DQAdoptDefinitions(manager_, &stream), 0u);
    DQcQuery* adopted = manager_->Find("Sales");
    ASSERT_NE(adopted, nullptr);
    for (uint16_t row = 0; row < 8; ++row)
        for (uint16_t column : {4, 5, 6}) Blank(column, row);
    // No output location is set here, so the refresh works just because the definition brought it
    // along.
    ASSERT_EQ(Run(adopted, kDQMethodRefresh), 0u);
    EXPECT_EQ(Rows(4, 0, 3), sales);
}

TEST_F(QueryTableTest, AFieldsValuesAndAnExampleByTheirMethods)
{
    DQcQuery* q = Define();
    using Values = std::pair<uint32_t, std::vector<std::string>>;
    // The values east, west, east, north, west are listed once each and sorted. The pair holds the
    // error code and the list, and the query needs no refresh first.
    EXPECT_EQ(FieldValues(q, "Region"), (Values{0, {"east", "north", "west"}}));
    // The example is the value of the first record, as plain text without the decimals that the
    // cells show.
    EXPECT_EQ(FieldExample(q, "Amount"), std::make_pair(0u, std::string("5")));
    EXPECT_EQ(FieldExample(q, "region"), std::make_pair(0u, std::string("east")));
    EXPECT_EQ(FieldValues(q, "Colour").first, kDQErrNoSuchField);
    // A column without values lists none.
    for (uint16_t row = 1; row < 6; ++row) Blank(1, row);
    EXPECT_EQ(FieldValues(q, "Region"), (Values{0, {}}));
    // Neither while the output holds records for editing.
    ASSERT_EQ(Set(q, kDQPropAllowsUpdates, 1, kTKValBool), 0u);
    EXPECT_EQ(FieldValues(q, "Name").first, kDQErrUpdates);
    EXPECT_EQ(FieldExample(q, "Name").first, kDQErrUpdates);
}

TEST_F(QueryTableTest, TheSqlTextShowsTheJoinConditionsAndTheCriteria)
{
    DQcQuery* q = Define();
    // Gives the error code with the text, and an empty text on failure, so that one comparison
    // checks both.
    auto sql = [&] {
        TKValue v;
        TKValueInitRecord(&v);
        uint32_t code = TKCatch([&] { TKGetById(q, 0, kDQPropSQL, &v); }).code;
        std::string out = code ? "" : TKValueText(&v);
        TKValueClear(&v);
        return std::make_pair(code, out);
    };
    using Text = std::pair<uint32_t, std::string>;
    EXPECT_EQ(sql(), (Text{0, "SELECT Name, Region, Amount FROM A1..C6"}));
    ASSERT_EQ(Set(q, kDQPropCriteria, "Amount>4"), 0u);
    EXPECT_EQ(sql(), (Text{0, "SELECT Name, Region, Amount FROM A1..C6 WHERE (Amount>4)"}));
    DCLContext* c = q->Select();
    uint32_t join = 0;
    // Makes a matrix from the condition, with the tag for joins. Its id is then set by number, as
    // the join member used here takes a matrix and not a text.
    ASSERT_EQ(DBEvalText(c, DCLFieldCallback, "Region=Name", kDCLJoinTag, &join), 0u);
    ASSERT_EQ(Set(q, kDQPropJoinFilter, join, kTKValLong), 0u);
    // The join conditions come before the criteria, and both sides get one more pair of brackets
    // when they are combined. With the criteria gone, that extra pair goes too.
    EXPECT_EQ(sql(),
              (Text{0, "SELECT Name, Region, Amount FROM A1..C6 WHERE ((Region=Name)) AND ((Amount>4))"}));
    ASSERT_EQ(Set(q, kDQPropCriteria, ""), 0u);
    EXPECT_EQ(sql(), (Text{0, "SELECT Name, Region, Amount FROM A1..C6 WHERE (Region=Name)"}))
        << "the join conditions alone";
    // The same text as the clipboard's.
    ASSERT_EQ(Run(q, kDQMethodCopySQLToClipboard), 0u);
    // The clipboard must be open before its data is asked for. The handle stays the clipboard's:
    // it is locked to be read and unlocked again, but not freed by the test.
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, HANDLE(0));
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), sql().second.c_str());
    GlobalUnlock(data);
    EmptyClipboard();
    CloseClipboard();
}

TEST_F(QueryTableTest, TheBaseSourceTableOfAnotherFileIsNamedWithItsFile)
{
    DQcQuery* q = manager_->NewQuery("Elsewhere", "A1..C6");
    DCLTableEntry* first = q->definition->tables;
    auto text = [&] {
        TKValue v;
        TKValueInitRecord(&v);
        uint32_t code = TKCatch([&] { TKGetById(q, 0, kDQPropBaseSourceTable, &v); }).code;
        std::string out = code ? "" : TKValueText(&v);
        TKValueClear(&v);
        return std::make_pair(code, out);
    };
    EXPECT_EQ(text(), std::make_pair(0u, std::string("A1..C6")));
    // A file text alone changes nothing while the file id is still that of the current file.
    std::snprintf(first->fileText, sizeof first->fileText, "<<other.wk4>>");
    EXPECT_EQ(text(), std::make_pair(0u, std::string("A1..C6"))) << "a table of the current file";
    // Any other id would do. Now the file text is put directly before the table text.
    first->fileId = uint16_t(first->fileId + 7);
    EXPECT_EQ(text(), std::make_pair(0u, std::string("<<other.wk4>>A1..C6")));
    first->tableText[0] = 0;
    // An empty table text is an error for the reader, not an empty answer.
    EXPECT_EQ(text().first, kDCLErrNotFound) << "a table without a text";
}

}  // namespace

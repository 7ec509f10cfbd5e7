// The query manager hears its document: sheets that go take the query tables whose output stands
// on them, a closing document leaves its query tables their names and the engine none of their
// definitions, and the current query lasts until the application's next activation.
#include "query/tests/table_fixture.h"

#include "cellengine/cedocops.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkundo.h"
#include "testsupport/kernel/appl_fixture.h"

namespace {

class ManagerEventsTest : public QueryTableTest {
protected:
    DCLContext* Context() { return static_cast<DatabaseTool*>(tool_)->context; }
    uint32_t ActiveDefinitions()
    {
        static_cast<DatabaseTool*>(tool_)->files.current = uint16_t(folder_->fileId);
        DCLQueryDef* listed[8];
        uint32_t count = 8;
        EXPECT_EQ(DCLListActiveQueries(Context(), &count, listed), 0u);
        return count;
    }
};

TEST_F(ManagerEventsTest, ASheetThatGoesTakesTheQueryTablesOnIt)
{
    manager_->Hook();
    DQcQuery* here = Define("Here");
    DQcQuery* there = manager_->NewQuery("There", "A1..C6");
    ASSERT_EQ(Set(there, kDQPropOutputLocation, "B:E1"), 0u);
    ASSERT_EQ(Run(here, kDQMethodRefresh), 0u);
    ASSERT_EQ(Run(there, kDQMethodRefresh), 0u);
    TKUndoBeginStep(0, kTKStepNewCommand | kTKStepUndoable, true);
    EXPECT_EQ(CEDeleteSheets(doc_, 2, 1), 0u);  // a sheet without queries
    EXPECT_EQ(manager_->Find("There"), there);
    EXPECT_EQ(CEDeleteSheets(doc_, 1, 1), 0u);
    TKUndoEndStep();
    EXPECT_EQ(manager_->Find("There"), nullptr);
    EXPECT_EQ(manager_->Find("Here"), here);
    EXPECT_EQ(ActiveDefinitions(), 1u);
    EXPECT_EQ(Run(here, kDQMethodRefresh), 0u);
}

TEST_F(ManagerEventsTest, AClosingDocumentLeavesItsQueryTablesTheirNamesOnly)
{
    DQcQuery* sales = Define("Sales");
    ASSERT_EQ(Run(sales, kDQMethodRefresh), 0u);
    ASSERT_EQ(ActiveDefinitions(), 1u);
    manager_->sink.OnNotice(nullptr, kVRDNoticeDocLeftIndex, 0);
    EXPECT_TRUE(manager_->closing);
    EXPECT_EQ(sales->definition, nullptr);
    char name[kDQNameRoom];
    sales->GetName(name, sizeof name);
    EXPECT_STREQ(name, "Sales");
    EXPECT_EQ(ActiveDefinitions(), 0u);
    // Unbound, it refuses to run rather than reach a definition that is gone.
    EXPECT_EQ(Run(sales, kDQMethodRefresh), kDCLErrNoQuery);
}

TEST_F(ManagerEventsTest, TheCurrentQueryLastsUntilTheNextActivation)
{
    DQcQuery* sales = Define("Sales");
    auto* app = new (kTKAllocUnmanaged, kTKGeneralPool) TestAppl;
    app->frameMgr = new (kTKAllocTracked, kTKGeneralPool) TKcFrameMgr(app, 0);
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(sales)), kTKValObject);
    ASSERT_EQ(TKCatch([&] { TKSetById(manager_, 0, kDQPropCurrentQuery, &value, kTKCallQuiet); }).code, 0u);
    EXPECT_EQ(manager_->current, sales);
    TKValue read;
    TKValueInitRecord(&read);
    ASSERT_EQ(TKCatch([&] { TKInvokeById(manager_, 0, kDQPropCurrentQuery, &read, kTKCallQuiet); }).code, 0u);
    ASSERT_TRUE(read.type == kTKValObject || read.type == kTKValIdentity);
    EXPECT_EQ(TKCastTo<DQcQuery>(reinterpret_cast<TKcObject*>(read.payload), kDQcQueryId), sales);
    TKValueClear(&read);
    EXPECT_TRUE(TKHasLink(app->frameMgr, &manager_->sink, kTKEventActivated));
    TKFrameMgrPostEvent(app->frameMgr, kTKEventActivated, nullptr);
    EXPECT_EQ(manager_->current, nullptr);
    EXPECT_FALSE(TKHasLink(app->frameMgr, &manager_->sink, kTKEventActivated));
    // Set again, it listens again.
    ASSERT_EQ(TKCatch([&] { TKSetById(manager_, 0, kDQPropCurrentQuery, &value, kTKCallQuiet); }).code, 0u);
    EXPECT_TRUE(TKHasLink(app->frameMgr, &manager_->sink, kTKEventActivated));
    delete app;
}

}  // namespace

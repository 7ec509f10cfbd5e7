// The SHEET tool: its factory by class id (a document the engine makes gets its display
// database through it), the shared cursor table, the active sheet view and its notices, the
// focus callback's modal count, and the edit-line host's reads.
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tktool.h"
#include "platform/win32/w32cursor.h"
#include "testsupport/views/views_fixture.h"

namespace {

// Records the notices of the tool's link part.
class Listener final : public TKcListenIface {
public:
    TKcObject* GetNamedObject() override { return nullptr; }
    // Notices are kept in order of arrival, so a test can check their number and sequence as well
    // as their content.
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        notices.push_back({code, data});
        return 0;
    }
    std::vector<std::pair<uint32_t, uintptr_t>> notices;
};

class Tool : public ViewsTest {};

TEST_F(Tool, TheFactoryMakesTheTableAndNothingElse)
{
    // An id the factory does not make gives null, even with a valid folder as parent.
    for (TKClassId id : {0x011A0C00u, 0x011A0E00u, 0x011A1000u, 0x011A1200u, 0x01180000u, 0x011C0200u}) {
        EXPECT_EQ(sheetTool_->CreateObject(id, folder_, nullptr, 0), nullptr) << std::hex << id;
    }
    TKcObject* range = sheetTool_->CreateObject(kSHcRangeId, ws_, nullptr, 0);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->GetClassId(), kSHcRangeId);
    // The caller owns what the factory returns, here the range and below the view data.
    delete range;
    SHcViewData* view = NewViewData(ws_);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetClassId(), kSHcViewDataId);
    EXPECT_EQ(view->Worksheet(), ws_);
    EXPECT_EQ(view->rowLimit, 65535u) << "the limits of the worksheet's own range";
    EXPECT_EQ(view->columnLimit, 255u);
    EXPECT_EQ(view->displayOptions, 0u);
    delete view;
    // The id is one the tool knows, but without a parent document the result is null.
    EXPECT_EQ(sheetTool_->CreateObject(kSHcMVDSId, nullptr, nullptr, 0), nullptr)
        << "a worksheet belongs to an engine document";
}

TEST_F(Tool, ADocumentTheEngineMakesGetsItsDisplayDatabaseFromTheTool)
{
    char library[8] = "SHEET", name[8] = "SHEET";
    TKToolEntry entry{kSHToolId, kTKToolIdGiven, library, name, nullptr, sheetTool_};
    TKToolRegistry registry;
    registry.tools = &entry;
    registry.toolCount = registry.toolCapacity = 1;
    TKToolRegistry* previous = TKAppToolRegistry();
    // The registry and its entry are locals of this test, so the previous registry must be back in
    // place before the test returns.
    TKSetAppToolRegistry(&registry);
    // Making the folder is the engine's part; the display database comes in the next call, which
    // needs the tool to be found through the registry.
    auto* doc = static_cast<CLcFolder*>(engine_->CreateObject(kCLcFolderId, nullptr, nullptr, 0));
    SHcCADB* made = SHCadbOf(doc->CreateDisplayDatabase());
    EXPECT_EQ(SHGetSheetTool(), sheetTool_);
    // Restored ahead of the ASSERT, which leaves the test at once on failure and would otherwise
    // leave a pointer to a dead local installed.
    TKSetAppToolRegistry(previous);
    ASSERT_NE(made, nullptr);
    // The new document has its own database, not the fixture's.
    EXPECT_NE(made, cadb_);
    EXPECT_NE(made->formatLayer, nullptr) << "its components are there";
    EXPECT_NE(made->rowList, nullptr);
    EXPECT_EQ(doc->SheetCount(), 1);
    delete doc;
}

TEST_F(Tool, TheCursorTableIsFilledOnceWithTheArrowAndTheWaitCursor)
{
    const auto& table = SHCursorTable();
    EXPECT_EQ(W32CursorId(table[0]), IDC_ARROW);
    EXPECT_EQ(W32CursorId(table[16]), IDC_WAIT);
    // A copy, since auto drops the reference. Comparing the table with itself after the second
    // tool is made would prove nothing.
    auto before = table;
    TKcTool* second = SHEETToolCt(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SHCursorTable(), before);
    delete second;
}

TEST_F(Tool, TheActiveSheetViewIsAnnouncedOnEveryChange)
{
    char library[8] = "SHEET", name[8] = "SHEET";
    TKToolEntry entry{kSHToolId, kTKToolIdGiven, library, name, nullptr, sheetTool_};
    TKToolRegistry registry;
    registry.tools = &entry;
    registry.toolCount = registry.toolCapacity = 1;
    TKToolRegistry* previous = TKAppToolRegistry();
    TKSetAppToolRegistry(&registry);
    Listener listener;
    sheetTool_->AddLink(&listener, 0, 0);
    SHcViewData* a = NewViewData(ws_);
    SHcViewData* b = NewViewData(ws_);
    SHSetActiveSheetView(ws_, a, true);
    // Setting the view that is already active changes nothing and must send no second notice.
    SHSetActiveSheetView(ws_, a, true);
    EXPECT_EQ(ws_->activeView, a);
    EXPECT_EQ(sheetTool_->activeSheetView, a);
    // Clearing takes effect only for the view that is active. Here a is active, so the request for
    // b is ignored.
    SHSetActiveSheetView(ws_, b, false);  // not the worksheet's: nothing
    EXPECT_EQ(ws_->activeView, a);
    SHSetActiveSheetView(ws_, a, false);
    EXPECT_EQ(ws_->activeView, nullptr);
    EXPECT_EQ(sheetTool_->activeSheetView, nullptr);
    TKSetAppToolRegistry(previous);
    // Of the four calls only the first and the last changed the view. The ASSERT guards the two
    // indexed reads that follow.
    ASSERT_EQ(listener.notices.size(), 2u) << "one notice per change";
    EXPECT_EQ(listener.notices[0], std::make_pair(uint32_t(kSHNoticeActiveSheetView), uintptr_t(a)));
    // The data is the new active view's pointer, or 0 when there is none.
    EXPECT_EQ(listener.notices[1], std::make_pair(uint32_t(kSHNoticeActiveSheetView), uintptr_t(0)));
    // Neither view is active any more, so no active pointer is left to a deleted object.
    delete a;
    delete b;
    // A tool that goes tells its listeners.
    TKcTool* other = SHEETToolCt(0);
    static_cast<SheetToolBase*>(other)->AddLink(&listener, 0, 0);
    delete other;
    // The notice carries the tool's own address. The tool is already deleted, so the pointer is
    // only compared and must not be followed.
    EXPECT_EQ(listener.notices.back(), std::make_pair(uint32_t(kSHNoticeToolGone), uintptr_t(other)));
}

TEST_F(Tool, TheFocusCallbackCountsGroupChangesOfKindFourOnly)
{
    // Brings the count to 0, as the first case expects 1 after a single raise. Argument 3, used in
    // the loop, reads the count without changing it.
    TKModalCount(2);
    struct {
        uint32_t kind, state;
        // The count carries over from case to case, so the order of the rows matters: 0 is raised
        // to 1 and 2, lowered to 1, and then stays at 1.
        uint32_t count;  // after the call
    } cases[] = {
        {4, 0x00010000, 1},  // lost: raised
        {4, 0x00010000, 2}, {4, 0x00000001, 1},  // gained: lowered
        {3, 0x00010000, 1},  // another kind: nothing
        {4, 0x00010001, 1},  // both set: nothing
        {4, 0x00000000, 1},  // neither: nothing
        {4, 0x00000100, 1},  // byte 1 is neither
    };
    for (const auto& c : cases) {
        // The callback returns 0 whether or not it changed the count.
        EXPECT_EQ(SHViewFocusCallback(nullptr, c.kind, c.state), 0u);
        EXPECT_EQ(TKModalCount(3), c.count) << c.kind << " " << std::hex << c.state;
    }
    // The count outlives the callback's calls, so it is reset for whatever runs next.
    TKModalCount(2);
}

TEST_F(Tool, TheEditLineHostMarksTheNavigatorMixedWithoutASelectionView)
{
    auto* host = static_cast<SHcEditLineHost*>(sheetTool_->CastTo(kSHTraitEditLineHost));
    ASSERT_NE(host, nullptr);
    // Trait 0 leads from the host part back to the tool object it belongs to.
    EXPECT_EQ(host->CastTo(0), static_cast<TKcObject*>(sheetTool_));
    EXPECT_NE(sheetTool_->CastTo(kTKTraitLinkIface), nullptr);
    // An unsupported trait gives null, so a caller has to test the result of a cast.
    EXPECT_EQ(sheetTool_->CastTo(0x01180200), nullptr);
    for (uint32_t id : {kSHTraitEditLineHost, kSHLinePropFunctionList, kSHLinePropFunctionText}) {
        // A new value for each property, so that a result left from the previous read cannot
        // satisfy the checks.
        TKValue value;
        TKValueInitRecord(&value);
        host->Access(0, &value, id, 16);
        EXPECT_EQ(value.flags, kTKValMixed) << std::hex << id;
        EXPECT_EQ(value.payload, 0u);
    }
    TKValue value;
    TKValueInitRecord(&value);
    host->Access(0, &value, kSHLinePropContents, 16);
    // Unlike the three properties above, the contents are not marked mixed: the value stays empty.
    EXPECT_EQ(value.flags, kTKValEmpty) << "a read of the contents does nothing";
    EXPECT_EQ(host->EditTarget(), nullptr);
}

}  // namespace

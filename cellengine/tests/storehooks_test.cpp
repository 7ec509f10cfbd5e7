// The cell engine answering the cell store: change reports reaching the documents and the
// changed-sheet sets, the documents' consent, the tasks made ready and the names of files.
#include "testsupport/engine/engine_fixture.h"

#include "core/cellmgr/cmref.h"
#include "core/formula/fmsheetset.h"
#include "core/system/cmerror.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tktask.h"
#include "platform/services/svcmemory.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

// What a document's listener heard: the event and the block it came with.
struct Heard {
    uint32_t event;
    CMRefRecord block;
};

// A document's listener that records each notice and plays the document's part when consent is
// asked: an answer other than 0 refuses the change, and a raise code throws instead of answering.
class DocListener final : public TKcBasicObject, public TKcListenIface {
public:
    DocListener() : TKcBasicObject(kTKModeNotNew) {}
    TKcObject* GetNamedObject() override { return this; }
    uint32_t OnNotice(TKcLinkIface*, uint32_t code, uintptr_t data) override
    {
        // The block is copied, so the record behind data need not outlive the notice. It is stored
        // before the throw, so a notice that raises is recorded too.
        heard.push_back({code, *reinterpret_cast<const CMRefRecord*>(data)});
        if (code == kCEEventAllowChange && raise) TKThrow(raise);
        return code == kCEEventAllowChange ? answer : 0;
    }
    // The notices of one event, in the order they came.
    std::vector<Heard> Of(uint32_t event) const
    {
        std::vector<Heard> of;
        for (const Heard& h : heard)
            if (h.event == event) of.push_back(h);
        return of;
    }
    std::vector<Heard> heard;
    uint32_t answer = 0;
    uint32_t raise = 0;
};

// Run does nothing because the tests look only at whether the engine has made the task ready.
class IdleTask : public TKcTask {
public:
    IdleTask() : TKcTask("t", nullptr, 10, 0, kTKTaskIdle, kTKModeBase) { TKConstructed(this, 0); }
    void Run() override {}
};

// The worksheet tool of the test protects C3 of sheet B of the first file and shows rows 4 to 9
// of the second file's sheet B in its view.
const CESheetServices kSheet{
    .rangeProtected = [](const CEDocument* doc, const uint16_t e[6]) -> uint32_t {
        // The block comes as first column, row and sheet, then last column, row and sheet, counted
        // from zero. It is protected when it contains column 2, row 2 of sheet 1. Columns 0 to 3
        // and rows 0 to 3 of that sheet do, while the single cell at row 3 fails on e[1] <= 2.
        return doc->fileId == 0 && e[0] <= 2 && 2 <= e[3] && e[1] <= 2 && 2 <= e[4] && e[2] <= 1 && 1 <= e[5];
    },
    .viewVisibleRows = [](uint16_t* sheet, uint32_t* first, uint32_t* last) -> const CEDocument* {
        *sheet = 1, *first = 4, *last = 9;
        return CEFindFileByNumber(1);
    },
};

// The fixture works with two documents: the first file has global sheets 0 to 2 and the second
// starts at global sheet 3. Each document has its own listener, so a notice that goes to the wrong
// one is seen.
class StoreHooksTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The engine gets pointers to these tasks and the fixture keeps them as its own. TearDown
        // therefore takes them from the engine before deleting them.
        for (TKcTask*& t : tasks_) t = new (kTKAllocUnmanaged, kTKGeneralPool) IdleTask();
        CESetEngineTasks(tasks_);
        CMSetUndoEnabled(0);
        // Both sets of change marks are emptied, so that afterwards only what the test itself
        // changes is marked.
        CMSheetClearMarks(0, 256);
        CMSheetClearMarks2(0, 256);
        doc_->events->AddLink(&first_, 0, 0);
        second_->events->AddLink(&other_, 0, 0);
    }
    void TearDown() override
    {
        CESetSheetServices(nullptr);
        // Notices are switched on again here, because a test may end with them suspended.
        CESuspendRangeNotices(1);
        CEDocCloseAll();  // the documents' links go before their listeners
        CESetEngineTasks(nullptr);
        for (TKcTask* t : tasks_) delete t;
        EngineTest::TearDown();
    }
    // Builds the record a notice should carry, with sheets counted within the file and the file's
    // number beside them.
    static CMRefRecord Block(int16_t file, CMCellAddr first, CMCellAddr last)
    {
        CMRefRecord r;
        CMRefOrderedMark(CMRefMakeRange(&r, first, last));
        r.fileId = file;
        return r;
    }
    // The records are compared byte by byte, flags included, so an expected record has to be built
    // just as the engine builds its own, which is what Block is for.
    static bool Same(const CMRefRecord& a, const CMRefRecord& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    DocListener first_, other_;
    TKcTask* tasks_[kCETaskCount] = {};
};

// It stands outside the test so that the functions in the case table can use its address without a
// capture. With a capture they would not convert to plain function pointers.
const double kFour = 4;

TEST_F(StoreHooksTest, EveryStoreMarksItsSheetAndReachesItsDocumentOnce)
{
    struct Case {
        const char* id;
        CMCellAddr global;  // the second file's sheets follow the first file's three
        uint32_t (*put)(CMCellAddr global);
    } cases[] = {
        {"number", CMAddrMake(1, 2, 0), [](CMCellAddr g) { return CMPutNumber(g, &kFour); }},
        {"label", CMAddrMake(0, 7, 2), [](CMCellAddr g) { return CMPutLabel(g, "'text", 0); }},
        {"erase", CMAddrMake(1, 2, 0), [](CMCellAddr g) { return CMCellErase(g, 1); }},
        {"other file", CMAddrMake(3, 0, 3), [](CMCellAddr g) { return CMPutNumber(g, &kFour); }},
    };
    for (const Case& c : cases) {
        // The cases run on the same sheets, so notices and marks are cleared before each.
        first_.heard.clear(), other_.heard.clear();
        CMSheetClearMarks(0, 256), CMSheetClearMarks2(0, 256);
        ASSERT_EQ(c.put(c.global), 0u) << c.id;
        uint32_t sheet = CMAddrSheet(c.global);
        EXPECT_TRUE(CMSheetAnyChanged(sheet, 1) && CMSheetAnyChanged2(sheet, 1)) << c.id;
        // The two calls take a first sheet and a count and cover all 256 sheets but the changed
        // one. For sheet 2 they look at 0 to 1 and at 3 to 255.
        EXPECT_FALSE(CMSheetAnyChanged(0, sheet) || CMSheetAnyChanged(sheet + 1, 255 - sheet)) << c.id;
        bool second = sheet >= 3;
        EXPECT_TRUE((second ? first_.heard : other_.heard).empty()) << c.id;
        std::vector<Heard> contents = (second ? other_ : first_).Of(kCEEventContentsChanged);
        ASSERT_EQ(contents.size(), 1u) << c.id;
        // The put takes global sheets and the notice gives the file's own: global sheet 3 becomes
        // sheet 0 of file 1.
        CMCellAddr local = CMAddrMake(CMAddrColumn(c.global), CMAddrRow(c.global), sheet - (second ? 3 : 0));
        EXPECT_TRUE(Same(contents[0].block, Block(second ? 1 : 0, local, local))) << c.id;
    }
}

TEST_F(StoreHooksTest, ARangeChangeIsOneEventForItsWholeBlock)
{
    CMRefRecord box;
    CMRefMakeRange(&box, CMAddrMake(0, 0, 1), CMAddrMake(2, 1, 2));
    // Consent is asked once, here, for the whole box. The puts inside it neither ask again nor
    // report, and the one change notice comes with the end of the range change.
    ASSERT_EQ(CMRangeChangeBegin(&box, 0), 0u);
    const double x = 1;
    for (uint32_t row = 0; row < 2; ++row) ASSERT_EQ(CMPutNumber(CMAddrMake(1, row, 2), &x), 0u);
    CMRangeChangeEnd();
    ASSERT_EQ(first_.heard.size(), 2u);  // the consent asked, then the change
    EXPECT_EQ(first_.heard[0].event, kCEEventAllowChange);
    EXPECT_EQ(first_.heard[1].event, kCEEventContentsChanged);
    EXPECT_TRUE(Same(first_.heard[1].block, Block(0, box.first, box.last)));
    // Sheet 1 is marked although both puts went to sheet 2, since the marks follow the box and not
    // the cells written.
    EXPECT_TRUE(CMSheetAnyChanged(1, 2) && CMSheetAnyChanged2(1, 1) && CMSheetAnyChanged2(2, 1));
    EXPECT_FALSE(CMSheetAnyChanged(0, 1));
}

TEST_F(StoreHooksTest, SuspendedNoticesStillMarkTheSheet)
{
    const double x = 2;
    // The argument is the new state, 0 for suspended and 1 for on, and the answer is the state
    // before.
    EXPECT_EQ(CESuspendRangeNotices(0), 1u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &x), 0u);
    EXPECT_TRUE(first_.Of(kCEEventContentsChanged).empty());
    EXPECT_TRUE(CMSheetAnyChanged(0, 1));
    EXPECT_EQ(CESuspendRangeNotices(1), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &x), 0u);
    EXPECT_EQ(first_.Of(kCEEventContentsChanged).size(), 1u);
    // Values recalculated go to the document whatever the suspension.
    CESuspendRangeNotices(0);
    CMRefRecord block = Block(0, 0, 0);
    CENotifyCellsChanged(&block, 0, 0);
    EXPECT_EQ(first_.Of(kCEEventValuesChanged).size(), 1u);
}

TEST_F(StoreHooksTest, RecalculatedValuesReachTheDocumentOfTheirFile)
{
    // Manual mode holds the recalculation back until CMRecalcNow, so the notices of the put below
    // can be cleared away first.
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    const uint16_t cell[3] = {2, 4, 1};  // C5 of the second file's sheet B
    uint32_t offset = 0;
    ASSERT_EQ(CEFormulaCtxCompile(&ctx, "A1*2", second_, cell, &offset, 0), 0u);
    ASSERT_EQ(CEFormulaCtxStore(&ctx, 0), 0u);
    CEFormulaCtxDestroy(&ctx, 2);
    // The formula stands on sheet 1 of the second file, so the A1 it reads is on global sheet 3 +
    // 1 = 4.
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 4), &kFour), 0u);  // its A1, in global sheets
    first_.heard.clear(), other_.heard.clear();
    ASSERT_EQ(CMRecalcNow(0), 0u);
    EXPECT_TRUE(first_.Of(kCEEventValuesChanged).empty());
    std::vector<Heard> values = other_.Of(kCEEventValuesChanged);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(Same(values[0].block, Block(1, CMAddrMake(2, 4, 1), CMAddrMake(2, 4, 1))));
}

// Every case uses a cell of its own, so a put that succeeded earlier cannot make a refused cell
// look filled.
TEST_F(StoreHooksTest, AProtectedCellOrARefusingDocumentKeepsTheCell)
{
    CESetSheetServices(&kSheet);
    const double x = 9;
    struct Case {
        const char* id;
        CMCellAddr global;
        uint32_t answer, raise;  // what the document's listener says
        uint32_t put;  // what the put gives
    } cases[] = {
        {"protected", CMAddrMake(2, 2, 1), 0, 0, kCMErrChangeRefused},
        {"beside it", CMAddrMake(2, 3, 1), 0, 0, 0},
        {"other sheet", CMAddrMake(2, 2, 0), 0, 0, 0},
        {"document answers", CMAddrMake(5, 5, 0), 1, 0, kCMErrChangeRefused},
        {"document raises", CMAddrMake(5, 6, 0), 0, 0x8006c103, kCMErrChangeRefused},
    };
    for (const Case& c : cases) {
        first_.answer = c.answer, first_.raise = c.raise;
        // The code the listener raises does not come through: protection, a refusing answer and a
        // raise all give the put the same refusal.
        EXPECT_EQ(CMPutNumber(c.global, &x), c.put) << c.id;
        // A type byte of 0 means an empty cell, so this checks that a refused put wrote nothing.
        EXPECT_EQ(CMCellTypeByte(c.global) != 0, c.put == 0) << c.id;
    }
    // A range change over the protected cell gets the protection's own code.
    first_.answer = first_.raise = 0;
    CMRefRecord box;
    CMRefMakeRange(&box, CMAddrMake(0, 0, 1), CMAddrMake(3, 3, 1));
    EXPECT_EQ(CMRangeChangeBegin(&box, 0), kCEErrProtected);
}

TEST_F(StoreHooksTest, AFormulaTypedInAutomaticModeMakesTheRecalculationReady)
{
    ASSERT_EQ(CMSetRecalcAutomatic(), 0u);
    // The ready flags are cleared so that only the stored formula can set them. The cast is needed
    // because the complement is computed as an int.
    for (TKcTask* t : tasks_) t->state &= uint16_t(~kTKTaskReady);
    CEFormulaContext ctx;
    CEFormulaCtxReset(&ctx);
    const uint16_t cell[3] = {0, 0, 0};
    uint32_t offset = 0;
    ASSERT_EQ(CEFormulaCtxCompile(&ctx, "1+2", doc_, cell, &offset, 0), 0u);
    ASSERT_EQ(CEFormulaCtxStore(&ctx, 0), 0u);
    CEFormulaCtxDestroy(&ctx, 2);
    EXPECT_TRUE(TKTaskReadyToRun(tasks_[kCETaskRecalc]));
    EXPECT_TRUE(TKTaskReadyToRun(tasks_[kCETaskRelink]));
    EXPECT_FALSE(TKTaskReadyToRun(tasks_[kCETaskNameCleanup]));
}

TEST_F(StoreHooksTest, TheDocumentsFileNameIsTheFilePartOfItsReferences)
{
    const CMTextContext fromFirst{0, 0};
    // The reference is to file 1 and is written from a context in file 0, so its text has to name
    // the file. A null name and an empty one both come out as a question mark.
    const CMRefRecord cell{kCMRefPlainRange, 0x3F, 1, 0, 0};
    struct Case {
        const char* id;
        const char* name;
        const char* text;
    } cases[] = {
        {"named", "costs.wk4", "<<costs.wk4>>A:A1"},
        {"no name", nullptr, "<<?>>A:A1"},
        {"empty", "", "<<?>>A:A1"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CEDocSetFileName(second_, c.name), 0u) << c.id;
        char buffer[64];
        char* cursor = buffer;
        ASSERT_TRUE(CMRefToTextInFile(&cell, &fromFirst, &cursor, sizeof buffer, 0)) << c.id;
        EXPECT_STREQ(buffer, c.text) << c.id;
    }
    // The store's room cuts a long name, and the document keeps the whole.
    std::string longName(400, 'n');
    ASSERT_EQ(CEDocSetFileName(second_, longName.c_str()), 0u);
    char room[8];
    // Eight bytes hold seven characters and the closing zero, and the answer is the count of
    // characters written. A file number without a document gives -1 below.
    EXPECT_EQ(CEStoreHooks()->fileName(1, room, sizeof room), 7);
    EXPECT_STREQ(room, "nnnnnnn");
    EXPECT_EQ(std::strlen(CEDocFileName(second_)), 400u);
    EXPECT_EQ(CEStoreHooks()->fileName(7, room, sizeof room), -1);
}

// Every allocation of a document's opening and naming failing in turn leaves nothing behind:
// no document, or the name it had.
TEST_F(StoreHooksTest, WithoutMemoryADocumentIsNotOpenedAndKeepsItsName)
{
    int32_t third = -1;
    // The new file's sheet goes behind the five sheets of the first two files.
    ASSERT_EQ(CMFileAddSheets(5, 1, -1, 0, &third), 0u);
    SvcFailAllocation(1);
    EXPECT_EQ(TKMemAlloc(kTKGeneralPool, 8, 0, kTKCleanupNone), nullptr);  // the reserve goes first
    // The count is taken after the reserve has been used up, so a later difference can only come
    // from what the opening leaves behind.
    size_t blocks = TKPoolBlocksInUse(kTKGeneralPool);
    // Each round fails one allocation further on than the last, until the opening needs fewer than
    // nth allocations and succeeds. Every failed round must bring the block count back to where it
    // was.
    for (uint32_t nth = 1;; ++nth) {
        SvcFailAllocation(nth);
        CEDocument* doc = CEDocOpen(int16_t(third));
        // The count of injected failures is read before the injection is switched off.
        bool failed = SvcFailuresInjected() > 0;
        SvcFailAllocation(0);
        if (!doc) {
            EXPECT_TRUE(failed) << nth;
            EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), blocks) << nth;
            continue;
        }
        ASSERT_EQ(CEDocSetFileName(doc, "kept.wk4"), 0u);
        // A new name that finds no memory must leave the old one in place, so the old text is
        // compared after the failure.
        SvcFailAllocation(1);
        EXPECT_EQ(CEDocSetFileName(doc, "other.wk4"), kCMErrOutOfMemory);
        SvcFailAllocation(0);
        EXPECT_STREQ(CEDocFileName(doc), "kept.wk4");
        CEDocClose(doc);
        EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), blocks);
        EXPECT_GE(nth, 3u) << "the record and its link part each failed once";
        break;
    }
}

TEST_F(StoreHooksTest, TheActiveViewsRowsAreInGlobalSheets)
{
    uint32_t sheet = 0, first = 0, last = 0;
    EXPECT_FALSE(CEStoreHooks()->visibleRows(&sheet, &first, &last));  // no view
    CESetSheetServices(&kSheet);
    ASSERT_TRUE(CEStoreHooks()->visibleRows(&sheet, &first, &last));
    // The view is on sheet 1 of the second file, which is global sheet 3 + 1 = 4. The rows, 4 to
    // 9, pass through unchanged.
    EXPECT_EQ(sheet, 4u);
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(last, 9u);
    CEStoreHooks()->repaintRow(4, 5, 0, 3);  // no repaint registered: nothing happens
}

// Both records stand outside the tests because the functions that fill them are handed over
// without captures.
std::vector<std::pair<uint32_t, bool>> g_modes;
std::map<CMCellAddr, uint32_t> g_alignments;

const CESheetServices kStyles{
    .cellAlignment =
        [](const CEDocument*, CMCellAddr a, uint32_t* bits) {
            *bits = 0;
            // A cell that was never set is entered in the map with alignment 0, so reading it
            // gives 0.
            return g_alignments[a];
        },
    .setCellAlignment = [](const CEDocument*, CMCellAddr a, uint32_t alignment,
                           uint32_t) { g_alignments[a] = alignment; },
};

TEST_F(StoreHooksTest, ATypedLabelsPrefixSetsTheAlignmentOfItsCell)
{
    CESetSheetServices(&kStyles);
    g_alignments.clear();
    struct Case {
        const char* id;
        const char* text;
        uint8_t prefix;
        uint32_t alignment;
    } cases[] = {
        {"centre", "^middle", 0, kCEAlignCentre},
        {"right given", "east", '"', kCEAlignRight},
        {"repeat", "\\-", 0, kCEAlignRepeat},
        {"left", "'west", 0, kCEAlignLeft},
    };
    // With prefix 0 the alignment comes from the label's first character, as ^ does for centre.
    // "east" has no such character, so its prefix is passed separately. All cases write the same
    // cell, and each must replace the alignment left by the one before.
    for (const Case& c : cases) {
        const CMCellAddr local = CMAddrMake(1, 1, 1);
        ASSERT_EQ(CMSetCellFromText(local, 1, c.text, c.prefix, 0), 0u) << c.id;
        EXPECT_EQ(g_alignments[local], c.alignment) << c.id;
    }
}

TEST_F(StoreHooksTest, ARequestedRecalculationSwitchesTheApplicationsMode)
{
    g_modes.clear();
    // The handler is set before the put, which is what makes the engine report a mode, and is
    // removed before the checks so that later work does not reach it.
    CESetAppModeHandler([](uint32_t mode, bool on) { g_modes.emplace_back(mode, on); });
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    const double x = 1;
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 0), &x), 0u);
    CESetAppModeHandler(nullptr);
    ASSERT_FALSE(g_modes.empty());
    EXPECT_EQ(g_modes.back(), std::make_pair(18u, true));
    CEStoreHooks()->peekQueue();  // an empty queue stays as it is
}

}  // namespace

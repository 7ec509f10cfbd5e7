// The file-filter interface with a small filter of the tests' own: a document saved through the
// filter's writer in the fixed order of its calls, its records kept by type, and loaded back one
// record at a time into a new document, whose cells the filter hears of.
#include "cellengine/cedocops.h"
#include "cellengine/cefilter.h"
#include "cellengine/cenames.h"
#include "core/cellmgr/cmsave.h"
#include "core/formula/fmsheetname.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "testsupport/engine/folder_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Saves a workbook through a filter object and loads the saved records back into other documents.
// CESaveFolder gets the writer interface from the Filter, whose record calls all go through Keep
// into its record list. LoadInto replays that list through CEPutFileRecord, between CELoadBegin
// and CELoadFinish, with one context for the whole load. A Filter passed as reader hears of the
// cells the load sets. This map is state shared by the whole program run: the alignment test
// reaches it through kStyles and has to clear it before relying on its contents.
std::map<CMCellAddr, uint32_t> g_alignment;  // the worksheet's alignments, by file-relative cell

const CESheetServices kStyles{
    .cellAlignment = [](const CEDocument*, CMCellAddr a, uint32_t* bits) -> uint32_t {
        *bits = 0;
        // Looks the cell up with count first, because operator[] alone would insert an entry for
        // an unaligned cell and upset the tests' comparison of the whole map.
        return g_alignment.count(a) ? g_alignment[a] : 0;
    },
    .setCellAlignment = [](const CEDocument*, CMCellAddr a, uint32_t alignment,
                           uint32_t) { g_alignment[a] = alignment; },
};

struct Record {
    uint16_t type;
    std::vector<uint8_t> bytes;
};

// The filter: its writer keeps the records it is given and the slots it was called on; its
// listener keeps the cells a load set.
class Filter final : public TKcBasicObject, public CEFileWriter, public CEFileListener {
public:
    Filter() : TKcBasicObject(0x1000) {}
    void* QueryIface(TKClassId id) override
    {
        // Each interface is a separate base with its own address inside the object. The cast must
        // happen here, since a caller handed a void pointer can no longer adjust it.
        if (id == kCEIfaceFileWriter) return static_cast<CEFileWriter*>(this);
        if (id == kCEIfaceFileListener) return static_cast<CEFileListener*>(this);
        return TKcBasicObject::QueryIface(id);
    }
    // The comma records the slot and then returns the flags, so the order check also covers calls
    // whose result matters. Finish does the same with its 77.
    uint32_t SaveFlags() override { return Called(35), flags; }
    TKcObject* Selection() override { return Called(36), selection; }
    uint32_t Sheets(uint32_t count, uint32_t at) override
    {
        sheets = count, origin = at;
        return Called(6);
    }
    uint32_t Header(uint32_t first, uint32_t count, int16_t file, const uint16_t e[6]) override
    {
        // The file number needs its cast because a signed value in a braced list of unsigned ones
        // would be a narrowing error; a file of -1 would be kept as 4294967295. The six extent
        // numbers follow as first column, row, sheet, then last column, row, sheet.
        header = {first, count, uint32_t(file), e[0], e[1], e[2], e[3], e[4], e[5]};
        return Called(5);
    }
    uint32_t Globals() override { return Called(18); }
    uint32_t ColumnRecord(uint16_t t, const uint8_t* r, uintptr_t a, uintptr_t) override
    {
        return Keep(7, t, r, a);
    }
    uint32_t NameRecord(uint16_t t, const uint8_t* r, uintptr_t a, uintptr_t) override
    {
        return Keep(8, t, r, a);
    }
    uint32_t CellRecord(uint16_t t, const uint8_t* r, uintptr_t a, uintptr_t) override
    {
        return Keep(9, t, r, a);
    }
    uint32_t SheetNameRecord(uint16_t t, const uint8_t* r, uintptr_t a, uintptr_t) override
    {
        return Keep(10, t, r, a);
    }
    uint32_t Links(uint32_t) override { return Called(11); }
    uint32_t FormulaBodies(uint32_t) override { return Called(26); }
    uint32_t Step(uint32_t slot) override { return Called(slot); }
    uint32_t Finish() override { return Called(40), 77; }
    uint32_t CellChanged(uint8_t column, uint16_t row, uint8_t sheet, uintptr_t, uintptr_t) override
    {
        // Cells are written as column,row,sheet with a space after each, so the expected strings
        // end in a space too.
        heard += std::to_string(column) + "," + std::to_string(row) + "," + std::to_string(sheet) + " ";
        return 0;
    }

    uint32_t Called(uint32_t slot)
    {
        // Slots 7 to 10 are called once per record, so a run of the same one is kept as a single
        // entry: calls 9, 9, 9, 14 become 9, 14. Other slots are added on every call, so an
        // unexpected repeat of one shows up in the order check.
        if (slots.empty() || slots.back() != slot || slot < 7 || slot > 10) slots.push_back(slot);
        return 0;
    }
    uint32_t Keep(uint32_t slot, uint16_t type, const uint8_t* record, uintptr_t length)
    {
        // Copies the bytes, as the list is replayed after the save has ended and, in some tests,
        // after the saved document is deleted.
        records.push_back({type, std::vector<uint8_t>(record, record + length)});
        return Called(slot);
    }

    uint32_t flags = 0;
    TKcObject* selection = nullptr;
    uint32_t sheets = 0, origin = 0;
    std::vector<uint32_t> header;
    std::vector<uint32_t> slots;
    std::vector<Record> records;
    std::string heard;
};

class FileFilterTest : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        // Automatic recalculation, so that loaded formulas have their values at once.
        TKValue v;
        TKValueInitRecord(&v);
        TKValueSet(&v, 0, kTKValShort);
        TKSetById(folder_, 0, kCEPropRecalcMode, &v, 0);
    }
    void TearDown() override
    {
        // Still null in tests that load into no new document, where the delete does nothing.
        delete loaded_;
        FolderTest::TearDown();
    }
    void Label(uint16_t column, uint16_t row, uint16_t sheet, const char* text, CEDocument* doc = nullptr)
    {
        const uint16_t triple[3] = {column, row, sheet};
        CESetLabel(doc ? doc : doc_, triple, text, true, false);
    }
    // The filter's records loaded into the document: the load mode.
    uint32_t LoadInto(CLcFolder* doc, const CELoadDescriptor& d, Filter* reader)
    {
        // The context has to outlive all three stages, so it lives here and not in the callers.
        // The records come from filter_ even when another Filter, or null, is the reader.
        CMLoadContext context;
        const uint32_t mode = CELoadBegin(doc, &context, &d, reader);
        for (const Record& r : filter_.records)
            EXPECT_EQ(CEPutFileRecord(uint16_t(r.bytes.size()), r.type, r.bytes.data(), &context), 0u);
        EXPECT_EQ(CELoadFinish(doc, &context, 0, &d), 0u);
        return mode;
    }

    Filter filter_;
    CLcFolder* loaded_ = nullptr;
};

TEST_F(FileFilterTest, AWorkbookSavedThroughTheFilterLoadsBackIntoANewDocument)
{
    Number(0, 0, 0, 2.5);
    Label(1, 0, 0, "^pear");
    Formula(0, 4, 1, "+A:A1*2");
    Number(2, 2, 1, 4);
    Number(2, 3, 1, 6);
    const uint16_t sales[6] = {2, 2, 1, 2, 3, 1};
    CENameDefineExtent(folder_, "SALES", sales);
    Formula(1, 1, 2, "@SUM(SALES)");
    ASSERT_EQ(CMSetSheetName("Sales", 1, 0, 1), 0u);
    CMRecalcOnDemand();

    EXPECT_EQ(CESaveFolder(folder_, &filter_), 77u);
    // Slot 36, the selection, is absent because the flags are 0 and the whole file is saved.
    const std::vector<uint32_t> order = {35, 6, 24, 5,  18, 8,  17, 13, 12, 16, 19, 20, 21, 22, 23, 39, 10,
                                         7,  9, 14, 15, 25, 27, 32, 38, 31, 33, 11, 29, 30, 26, 28, 40};
    EXPECT_EQ(filter_.slots, order);
    EXPECT_EQ(filter_.header, (std::vector<uint32_t>{0, 3, 0, 0, 0, 0, 255, 65535, 2}));
    EXPECT_EQ(filter_.sheets, 3u);
    // The workbook is closed, then opened again from what the filter wrote.
    delete folder_;
    // Cleared so that nothing later in the test or its teardown uses the deleted folder.
    folder_ = nullptr;

    loaded_ = NewFolder();
    CELoadDescriptor d{kCELoadWholeFile, 0, 0, {0, 0, 0, 255, 65535, 2}, nullptr};
    Filter reader;
    EXPECT_EQ(LoadInto(loaded_, d, &reader), kCEModeWholeFile);
    ASSERT_GE(loaded_->fileId, 0);
    ASSERT_EQ(loaded_->SheetCount(), 3);
    EXPECT_EQ(loaded_->loadWord, 0u);
    CEDocument* back = loaded_->record;
    // The caret label comes back with an apostrophe prefix, while the formulas are recalculated
    // from loaded cells: 2.5 * 2 gives 5, and SALES covers 4 and 6, giving 10.
    EXPECT_EQ(Value(0, 0, 0, back), 2.5);
    EXPECT_EQ(Text(1, 0, 0, back), "'pear");
    EXPECT_EQ(Text(0, 4, 1, back), "+A:A1*2");
    EXPECT_EQ(Value(0, 4, 1, back), 5);
    EXPECT_EQ(Text(1, 1, 2, back), "@SUM(SALES)");
    EXPECT_EQ(Value(1, 1, 2, back), 10);
    EXPECT_STREQ(CMSheetName(1, uint32_t(loaded_->fileId)), "Sales");
    EXPECT_EQ(reader.heard, "0,0,0 1,0,0 0,4,1 2,2,1 2,3,1 1,1,2 ");
}

TEST_F(FileFilterTest, ASelectionIsSavedAloneAndLoadedIntoARangeAddingToItsCells)
{
    Number(1, 1, 0, 3);
    Number(2, 1, 0, 4);
    Number(5, 5, 0, 9);  // outside the selection
    const uint16_t block[6] = {1, 1, 0, 2, 1, 0};
    RGcRange* selection = Range(block);
    // The save reads both of these back through SaveFlags and Selection, so they must be set
    // before it starts.
    filter_.flags = kCESaveRange;
    filter_.selection = selection;
    CESaveFolder(folder_, &filter_);
    EXPECT_EQ(filter_.origin, CMAddrMake(1, 1, 0));
    ASSERT_EQ(filter_.records.size(), 2u) << "the sheet names and columns of the file are not written";

    // The block at columns 1 to 2, row 1, sheet 0 lands on columns 0 to 1, row 3, sheet 1. The 3
    // is added to this 10 to give 13, and the 4 falls on a cell not set here and stays 4.
    Number(0, 3, 1, 10, second_);
    CELoadDescriptor d{kCELoadIntoRange | kCELoadAdding, 0, 0, {0, 3, 1, 1, 3, 1}, nullptr};
    EXPECT_EQ(LoadInto(other_, d, &filter_), kCEModeIntoRange);
    EXPECT_EQ(Value(0, 3, 1, second_), 13);
    EXPECT_EQ(Value(1, 3, 1, second_), 4);
    EXPECT_EQ(filter_.heard, "0,3,1 1,3,1 ");
    EXPECT_EQ(other_->loadWord, 0u);
    CMLoadContext context;
    CELoadDescriptor past{
        kCELoadIntoRange, 0, 0, {0, 0, 2, 0, 0, 2}, nullptr};  // the document has two sheets
    // Sheets count from zero, so sheet 2 is out of bounds here. The refused begin leaves the load
    // word at 0 without any CELoadFinish.
    EXPECT_EQ(TKCatch([&] { CELoadBegin(other_, &context, &past, &filter_); }).code, kCMErrOutOfBounds);
    EXPECT_EQ(other_->loadWord, 0u);
    delete selection;
}

TEST_F(FileFilterTest, UndoingALoadRemovesTheFileItMade)
{
    Number(0, 0, 0, 1);
    CESaveFolder(folder_, &filter_);
    loaded_ = NewFolder();
    CELoadDescriptor d{kCELoadWholeFile, 0, 0, {0, 0, 0, 255, 65535, 1}, nullptr};
    // The whole load has to lie inside one undoable step, so that a single undo takes back the
    // file along with its cells.
    TKUndoBeginStep(0, kTKStepUndoable, true);
    LoadInto(loaded_, d, nullptr);
    TKUndoEndStep();
    ASSERT_GE(loaded_->fileId, 0);
    EXPECT_EQ(loaded_->SheetCount(), 2);
    TKUndoPerform(nullptr);
    // The document object itself survives the undo, without a file, and is deleted in TearDown.
    EXPECT_EQ(loaded_->fileId, -1);
}

TEST_F(FileFilterTest, LoadedLabelsTakeTheAlignmentOfTheirPrefix)
{
    g_alignment.clear();
    CESetSheetServices(&kStyles);
    Label(1, 0, 0, "^mid");
    Label(2, 0, 0, "\"end");
    Label(3, 0, 0, "plain");
    Number(4, 0, 0, 1);
    CESaveFolder(folder_, &filter_);
    loaded_ = NewFolder();
    CELoadDescriptor d{kCELoadWholeFile, 0, 0, {0, 0, 0, 255, 65535, 2}, nullptr};
    LoadInto(loaded_, d, nullptr);
    // Drops whatever the load itself may have set, so that the next check sees just what
    // CEApplyLabelPrefixes does. The number at column 4 must get no entry.
    g_alignment.clear();
    EXPECT_EQ(CEApplyLabelPrefixes(loaded_, &d, nullptr), 0u);
    EXPECT_EQ(g_alignment, (std::map<CMCellAddr, uint32_t>{{CMAddrMake(1, 0, 0), kCEAlignCentre},
                                                           {CMAddrMake(2, 0, 0), kCEAlignRight},
                                                           {CMAddrMake(3, 0, 0), kCEAlignLeft}}));
    g_alignment.clear();
    CEcRefHolder one;
    const uint16_t cell[6] = {2, 0, 0, 2, 0, 0};
    // With a range given, just the labels inside it are aligned: of the three labels, the one at
    // column 2.
    one.SetFromExtent(cell, loaded_->record);
    CEApplyLabelPrefixes(loaded_, &d, &one);
    EXPECT_EQ(g_alignment, (std::map<CMCellAddr, uint32_t>{{CMAddrMake(2, 0, 0), kCEAlignRight}}));
    // The services are installed globally and would otherwise stay in force for later tests.
    CESetSheetServices(nullptr);
}

TEST_F(FileFilterTest, RecordsOfOtherTypesAreIgnoredAndBadRecordsReported)
{
    CMLoadContext context;
    CELoadDescriptor d{kCELoadWholeFile, 0, 0, {0, 0, 0, 255, 65535, 2}, nullptr};
    CELoadBegin(folder_, &context, &d, nullptr);
    const uint8_t junk[3] = {1, 2, 3};
    for (uint16_t type : {7, 8, 11, 38, 104, 900})
        EXPECT_EQ(CEPutFileRecord(3, type, junk, &context), 0u) << type;
    // Three bytes are too few for a number record. The error is raised, not returned, and the load
    // can still be finished afterwards.
    EXPECT_EQ(TKCatch([&] { CEPutFileRecord(3, kCMSaveNumber, junk, &context); }).code, kCMErrBadRecord);
    const uint8_t far[8] = {9, 9, 0, 0, 0, 0, 0, 0};  // sheet 9 of the column record: none such
    EXPECT_EQ(CEPutFileRecord(8, kCMSaveColumn, far, &context), 0u);
    CELoadFinish(folder_, &context, 1, &d);
    EXPECT_EQ(folder_->loadWord, 0u);
}

TEST_F(FileFilterTest, AnObjectWithoutTheWriterInterfaceIsRefused)
{
    TKcBasicObject plain(0x1000);
    EXPECT_EQ(TKCatch([&] { CESaveFolder(folder_, &plain); }).code, kTKErrNoInterface);
    EXPECT_EQ(CEForwardRecord(kCMSaveNumber, nullptr, 0, 0), 0u) << "no save is running";
}

}  // namespace

// The engine document: its file, the structure events around its changes (a listener may stop
// one), the limit of 256 sheets, the changed-sheet marks of its file and the merge of equal range
// objects.
#include "cellengine/cedocops.h"
#include "cellengine/cerangewatch.h"
#include "core/formula/fmsheetset.h"
#include "testsupport/engine/folder_fixture.h"

#include <vector>

namespace {

using DocTest = FolderTest;

// Engine documents are taken through their life here: getting a file, growing and shrinking,
// marking changed sheets and merging equal ranges. The fixture gives folder_ a file of three
// sheets and other_ one of two, and both draw on one count of used sheets. Changes are made
// through doc_, the record of folder_, and their effect is read back from folder_.
TEST_F(DocTest, ADocumentMakesItsFileAndItsRecord)
{
    CLcFolder* fresh = NewFolder();
    EXPECT_EQ(fresh->fileId, -1);
    EXPECT_EQ(fresh->SheetCount(), 0);
    ASSERT_EQ(fresh->CreateFile(2), 0u);
    EXPECT_GE(fresh->fileId, 0);
    EXPECT_EQ(fresh->SheetCount(), 2);
    ASSERT_NE(fresh->record, nullptr);
    EXPECT_EQ(CEFindFileByNumber(fresh->fileId), fresh->record);
    EXPECT_EQ(CEFolderOf(fresh->record), fresh);
    // The file number is copied out first, because fresh can't be read after the delete.
    int16_t file = fresh->fileId;
    delete fresh;
    EXPECT_LE(CMFileSheetCount(uint32_t(file)), 0) << "the document's file went with it";
}

TEST_F(DocTest, StructureEventsGoAroundAChangeAndAListenerCanStopIt)
{
    Refuser listener;
    folder_->AddLink(&listener, 0, 0);
    EXPECT_EQ(CEInsertSheets(doc_, 1, 1, 2), 0u);
    EXPECT_EQ(folder_->SheetCount(), 5);
    EXPECT_EQ(listener.heard, (std::vector<uint32_t>{kCEEventSheetsInserting, kCEEventSheetsInserted}));
    // The listener now refuses the event sent before a delete, so CEDeleteSheets returns 1 and the
    // count stays 5.
    listener.refused = kCEEventSheetsDeleting;
    EXPECT_EQ(CEDeleteSheets(doc_, 1, 2), 1u);
    EXPECT_EQ(folder_->SheetCount(), 5) << "refused before anything changed";
    listener.refused = 0;
    EXPECT_EQ(CEDeleteSheets(doc_, 1, 2), 0u);
    EXPECT_EQ(folder_->SheetCount(), 3);
    // The listener is a local variable and folder_ outlives it, so its links must go before the
    // test ends.
    folder_->RemoveLinksTo(&listener, kTKAnyCode, 0);
}

TEST_F(DocTest, AtMost256SheetsAreUsed)
{
    // With 5 sheets in use, free would be 251: asking for 252 fails as a whole and adds none,
    // asking for 251 reaches exactly 256.
    uint32_t free = 256 - CMSheetsUsed();
    EXPECT_EQ(CEInsertSheets(doc_, 0, 1, free + 1), 0x800cc12eu);
    EXPECT_EQ(CMSheetsUsed(), 256 - free);
    EXPECT_EQ(CEInsertSheets(doc_, 0, 1, free), 0u);
    EXPECT_EQ(CMSheetsUsed(), 256u);
}

TEST_F(DocTest, TheChangedSheetMarksOfTheFile)
{
    TKValue v;
    TKValueInitRecord(&v);
    // The argument 0x20 clears a set of marks and 0 reads it into v. Both sets are cleared first,
    // so marks left by the setup don't count.
    folder_->SheetMarks(&v, kCEPropSheetsChanged, 0x20);
    folder_->SheetMarks(&v, kCEPropSheetsChanged2, 0x20);
    TKValueInitRecord(&v);
    folder_->SheetMarks(&v, kCEPropSheetsChanged, 0);
    EXPECT_EQ(v.type, kTKValBool);
    EXPECT_EQ(v.payload, 0u);
    CMSheetMarkChanged(uint32_t(CMFileFirstSheet(uint32_t(other_->fileId))));
    folder_->SheetMarks(&v, kCEPropSheetsChanged, 0);
    EXPECT_EQ(v.payload, 0u) << "another file's sheet";
    // Sheet 2 is the last of the three in folder_, and writing a cell there marks it in both sets.
    Number(0, 0, 2, 1);
    folder_->SheetMarks(&v, kCEPropSheetsChanged, 0);
    EXPECT_EQ(v.payload, 1u);
    TKValueInitRecord(&v);
    folder_->SheetMarks(&v, kCEPropSheetsChanged, 0x20);
    folder_->SheetMarks(&v, kCEPropSheetsChanged, 0);
    EXPECT_EQ(v.payload, 0u) << "cleared";
    folder_->SheetMarks(&v, kCEPropSheetsChanged2, 0);
    EXPECT_EQ(v.payload, 1u) << "the second set keeps its marks";
}

TEST_F(DocTest, OfTwoRangesOverTheSameCellsTheLargerGivesWay)
{
    const uint16_t e[6] = {1, 1, 0, 2, 2, 0};
    RGcRange* a = Range(e);
    RGcRange* b = Range(e);
    folder_->MaintainRange(a);
    EXPECT_EQ(a->document, folder_);
    // Neither range is smaller, so the one being maintained gives way. It loses its document but
    // is not freed, which is why the test deletes both.
    folder_->MaintainRange(b);
    EXPECT_EQ(CEIsSmallerRange(a, b), 0u) << "equal sizes: the later one goes";
    EXPECT_EQ(a->document, folder_);
    EXPECT_EQ(b->document, nullptr);
    delete b;
    delete a;
}

}  // namespace

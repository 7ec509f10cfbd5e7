// Files of the store: their sheets, heaps, clearing and file-relative addresses.
#include "core/cellmgr/cmref.h"
#include "core/cellmgr/tests/store_cells.h"
#include "testsupport/store/store_fixture.h"

namespace {

// The fixture's file holds sheets 0 to 3, so the new files get sheet 4 and sheets 5 to 7. Global
// sheet numbers follow file order and are not fixed: growing an earlier file renumbers the later
// ones, so code must hold file indexes, not sheet numbers, across an add.
TEST_F(StoreTest, FilesNumberTheirSheetsOneAfterAnother)
{
    int32_t second = -1, third = -1;
    ASSERT_EQ(CMFileAddSheets(4, 1, -1, 0, &second), 0u);
    ASSERT_EQ(CMFileAddSheets(5, 3, -1, 0, &third), 0u);
    EXPECT_EQ(CMFilesUsed(), 3u);
    EXPECT_EQ(CMSheetsUsed(), 8u);
    EXPECT_EQ(CMFileLastSheet(uint32_t(second)), CMFileFirstSheet(uint32_t(second)));
    EXPECT_EQ(CMFileFirstSheet(uint32_t(third)), 5);
    EXPECT_EQ(CMSheetFileIndex(6), third);
    EXPECT_EQ(CMSheetFileIndex(8), -1);
    // Here the sheet number is relative to the file: the third file has sheets 0 to 2, so 3 names
    // nothing although global sheet 3 exists.
    EXPECT_EQ(CMSheetName(3, uint32_t(third)), nullptr);
    // Sheets added to the first file move the later files up.
    ASSERT_EQ(CMFileAddSheets(4, 2, file_, 0, nullptr), 0u);
    EXPECT_EQ(CMFileSheetCount(uint32_t(file_)), 6);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(second)), 6);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(third)), 7);
    // Through a file's window sheet 0 is the file's first sheet.
    double v = 9;
    // Global sheet 7 is the third file's first sheet after the two sheets put in ahead of it.
    ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 7), &v), 0u);
    CMSelectFileSheets(third);
    EXPECT_EQ(CMCellNumber(CMAddrMake(0, 0, 0)), 9.0);
    // The window also limits: relative sheet 3 is past the file's three sheets and must not spill
    // over to another file's sheet.
    EXPECT_EQ(CMPutNumber(CMAddrMake(0, 0, 3), &v), kCMErrOutOfBounds);
    CMSelectAllSheets();
    // Back in global numbers the same address means the first file's empty sheet, which reads as
    // 0.
    EXPECT_EQ(CMCellNumber(CMAddrMake(0, 0, 0)), 0.0);
}

TEST_F(StoreTest, TwoSheetsOfAFileShareOneHeap)
{
    int32_t other = -1;
    ASSERT_EQ(CMFileAddSheets(4, 1, -1, 0, &other), 0u);
    EXPECT_EQ(CMSheetHeap(0), CMSheetHeap(3));
    EXPECT_NE(CMSheetHeap(0), CMSheetHeap(4));
    EXPECT_NE(CMSheetHeap(4), 0u);
}

// The fixture's 4 sheets and 252 more fill the table exactly. Both a new file and a plain request
// for capacity are then refused, and the refused file must not be left behind in the file count.
TEST_F(StoreTest, TheSheetTableStopsAt256)
{
    ASSERT_EQ(CMFileAddSheets(4, 252, file_, 0, nullptr), 0u);
    EXPECT_EQ(CMSheetsUsed(), 256u);
    EXPECT_EQ(CMFileAddSheets(256, 1, -1, 0, nullptr), kCMErrOutOfBounds);
    EXPECT_EQ(CMEnsureSheetCapacity(1, -1), kCMErrOutOfBounds);
    EXPECT_EQ(CMFilesUsed(), 1u);
    EXPECT_EQ(CMFileSheetCount(uint32_t(file_)), 256);
}

// The labels lie in different files, the second at global sheet 5, so undo has to bring back the
// cells together with the file table that gives them their sheet numbers: 4 + 2 sheets, the second
// file starting at 4.
TEST_F(StoreTest, ClearingTheStoreIsUndone)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(4, 2, -1, 0, &second), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(1, 1, 0), "'first", 0), 0u);
    ASSERT_EQ(CMPutLabel(CMAddrMake(2, 900, 5), "'second", 0), 0u);
    std::vector<std::string> before = Cells();
    Begin();
    ASSERT_EQ(CMStoreClear(0), 0u);
    EXPECT_EQ(CMSheetsUsed(), 0u);
    EXPECT_EQ(CMFilesUsed(), 0u);
    EndAndUndo();
    EXPECT_EQ(CMSheetsUsed(), 6u);
    EXPECT_EQ(CMFilesUsed(), 2u);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(second)), 4);
    EXPECT_EQ(Cells(), before);
}

TEST_F(StoreTest, AClearedStoreReleasesEverythingWhenTheStepIsDiscarded)
{
    ASSERT_EQ(CMPutLabel(CMAddrMake(1, 1, 0), "'gone", 0), 0u);
    // The heap id is read before the clear, since afterwards no sheet is left to ask for it.
    TKPoolId heap = CMSheetHeap(0);
    Begin();
    ASSERT_EQ(CMStoreClear(0), 0u);
    TKUndoEndStep();
    // The ended step can still be undone, so the heap has to outlive the clear. Only discarding
    // the step gives it up.
    EXPECT_TRUE(SvcMemoryService().PoolExists(heap));
    CMUndoDiscardStep();
    EXPECT_FALSE(SvcMemoryService().PoolExists(heap));
}

}  // namespace

namespace {

TEST_F(StoreTest, FileRelativeAddressesStayInsideTheirFile)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(4, 2, -1, 0, &second), 0u);
    // The second file starts at global sheet 4, so its relative sheet 1 is global sheet 5, where
    // the next line finds the value.
    ASSERT_EQ(CMPutPackedRel(CMAddrMake(3, 9, 1), uint16_t(second), 44), 0u);
    EXPECT_EQ(Value(CMAddrMake(3, 9, 5)), "P44");
    uint8_t kind;
    EXPECT_NE(CMCellLookupInFile(CMAddrMake(3, 9, 1), uint16_t(second), &kind), nullptr);
    EXPECT_EQ(kind, kCMKindPacked);
    // Relative sheet 2 is one past the file's two sheets, and the call after it names a file index
    // that is not in use. Both give the same code.
    EXPECT_EQ(CMPutPackedRel(CMAddrMake(3, 9, 2), uint16_t(second), 1), kCMErrOutOfBounds);
    EXPECT_EQ(CMPutPackedRel(CMAddrMake(3, 9, 0), 7, 1), kCMErrOutOfBounds);
    ASSERT_EQ(CMCellEraseRel(CMAddrMake(3, 9, 1), uint16_t(second), 1), 0u);
    EXPECT_EQ(CMCellTypeByte(CMAddrMake(3, 9, 5)), 0u);
}

}  // namespace

TEST_F(StoreTest, AStoreStartedAgainKeepsNoReferenceRecordOfTheOneBefore)
{
    CMRefRecord range{};
    CMRefMakeRange(&range, CMAddrMake(0, 0, 0), CMAddrMake(2, 9, 0));
    CMRefHandle shared = CMRefInternRange(&range, 0, 0);
    ASSERT_NE(shared, 0u);
    // The handle is still held here: shutdown drops the record all the same, so a handle kept
    // across a restart resolves to null.
    CMStoreShutdown();
    EXPECT_EQ(CMRefLiveCount(), 0u);
    EXPECT_EQ(CMRefGet(shared), nullptr);
    ASSERT_EQ(CMStoreStartup(), 0u);
}

namespace {

// The hooks are lambdas without captures, so what they see is passed to the test through these
// globals.
CMCellAddr gAsked;
uint16_t gAskedFile;

// A document is asked about a cell of its file in its own sheet numbers.
TEST_F(StoreTest, ACellChangeIsCheckedInItsFilesOwnSheets)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(Sheets(), 2, -1, 0, &second), 0u);
    CMStoreHooks hooks{};
    hooks.allowChange = [](CMCellAddr first, CMCellAddr, uint16_t file) -> uint32_t {
        gAsked = first;
        gAskedFile = file;
        // Zero lets the change go ahead: the put below returns 0.
        return 0;
    };
    CMStoreSetHooks(&hooks);
    double n = 7;
    // Sheets() is the first sheet of the second file, so this cell is on that file's sheet 1, and
    // the hook is given sheet 1 with the file's index.
    EXPECT_EQ(CMPutNumber(CMAddrMake(2, 5, Sheets() + 1), &n), 0u);
    // Taken off before the checks, so that no later change calls this test's hook.
    CMStoreSetHooks(nullptr);
    EXPECT_EQ(gAsked, CMAddrMake(2, 5, 1));
    EXPECT_EQ(gAskedFile, uint16_t(second));
}

CMCellAddr gReported;

// With one file's sheets selected, a cell's change is still reported in global sheets.
TEST_F(StoreTest, ACellChangeIsReportedInGlobalSheets)
{
    int32_t second = -1;
    ASSERT_EQ(CMFileAddSheets(Sheets(), 2, -1, 0, &second), 0u);
    CMStoreHooks hooks{};
    hooks.contentsChanged = [](CMCellAddr first, CMCellAddr) { gReported = first; };
    CMStoreSetHooks(&hooks);
    // The put below names sheet 1 of the window. The report must still carry Sheets() + 1, so the
    // window's offset is added before the hook is called.
    CMSelectFileSheets(second);
    double n = 7;
    EXPECT_EQ(CMPutNumber(CMAddrMake(2, 5, 1), &n), 0u);
    CMSelectAllSheets();
    CMStoreSetHooks(nullptr);
    EXPECT_EQ(gReported, CMAddrMake(2, 5, Sheets() + 1));
}

}  // namespace

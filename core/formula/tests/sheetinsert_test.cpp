// Sheets inserted and deleted: cells, formulas that refer across sheets, range names, sheet
// names, attached entries and changed-sheet marks follow their sheets; references into deleted
// sheets die; undo gives the store back byte for byte.
#include "core/formula/tests/cells_fixture.h"

#include "core/cellmgr/cmattach.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmsheets.h"
#include "core/system/cmundo.h"
#include "framework/kernel/tkundo.h"
#include "platform/services/svcmemory.h"

#include <cstring>

namespace {

CMCellAddr At(uint32_t sheet, uint32_t column, uint32_t row) { return CMAddrMake(column, row, sheet); }

class SheetInsertTest : public CellsTest {
protected:
    void SetUp() override
    {
        CellsTest::SetUp();
        TKUndoCreate();
        CMSheetClearMarks(0, 256);
        CMSheetClearMarks2(0, 256);
        FMSetSheetEventHook([](uint32_t event, int32_t file) { events.push_back({event, file}); });
        events.clear();
        // Sheets A, B and C of file 0: numbers on B and C, formulas reading them from A and C,
        // a range name on C:A1, and C named "Costs".
        Number(At(1, 0, 0), 10);
        Number(At(2, 0, 0), 100);
        CMRefHandle name = 0;
        ASSERT_EQ(CMNameCreateForRange("TOTAL", At(2, 0, 0), At(2, 0, 0), 0, &name), 0u);
        ASSERT_EQ(CMSetSheetName("Costs", 2, 0, 1), 0u);
        Store(At(0, 1, 0), "+B:A1+Costs:A1");
        Store(At(0, 1, 1), "+TOTAL*2");
        Store(At(0, 1, 2), "+B:A1..C:A1");
        Store(At(2, 1, 0), "+B:A1+1");
        Store(At(1, 1, 0), "+C:A1*3");
        Recalc();
    }
    void TearDown() override
    {
        FMSetSheetEventHook(nullptr);
        TKUndoTerminate();
        ASSERT_EQ(CMStoreClear(0), 0u);
        CMSheetClearMarks(0, 256);
        CMSheetClearMarks2(0, 256);
        CellsTest::TearDown();
    }

    // Everything a sheet operation touches, as text: sheets with files and names, files, every
    // cell with its type and contents (a formula's code and the records it refers to), the
    // chain and the name's range.
    static std::vector<std::string> State()
    {
        std::vector<std::string> out;
        for (uint32_t f = 0; f < CMFileSlots(); ++f)
            if (CMFileSheetCount(f))
                out.push_back("file " + std::to_string(f) + ": " + std::to_string(CMFileFirstSheet(f)) + "+" +
                              std::to_string(CMFileSheetCount(f)));
        for (uint32_t sheet = 0; sheet < CMSheetsUsed(); ++sheet) {
            int32_t file = CMSheetFileIndex(sheet);
            const char* name =
                CMSheetName(sheet - uint32_t(CMFileFirstSheet(uint32_t(file))), uint32_t(file));
            out.push_back("sheet " + std::to_string(sheet) + " of " + std::to_string(file) + " " +
                          (name ? name : "-"));
            AddCells(At(sheet, 0, 0), At(sheet, 255, 65535), &out);
        }
        AddChain(&out);
        out.push_back("name " + Hex(CMRefGet(CMRefGet(CMNameLookup("TOTAL", 5, 0))->first), 12));
        return out;
    }

    static inline std::vector<std::pair<uint32_t, int32_t>> events;
};

TEST_F(SheetInsertTest, CellsFormulasAndNamesFollowInsertedSheets)
{
    EXPECT_EQ(Value(At(0, 1, 0)), "110");
    EXPECT_EQ(Value(At(0, 1, 1)), "200");
    EXPECT_EQ(Value(At(2, 1, 0)), "11");
    EXPECT_EQ(Value(At(1, 1, 0)), "300");
    CMSheetMarkChanged(1);
    CMSheetMarkChanged(2);
    std::vector<std::string> before = State();

    Begin();
    ASSERT_EQ(CMInsertSheets(0, 1, 2, 1), 0u);  // two sheets before B
    EXPECT_EQ(CMSheetsUsed(), 5u);
    EXPECT_EQ(CMFileSheetCount(0), 5);
    EXPECT_EQ(Value(At(3, 0, 0)), "10");
    EXPECT_EQ(Value(At(4, 0, 0)), "100");
    EXPECT_EQ(Value(At(1, 0, 0)), "");
    EXPECT_STREQ(CMSheetName(4, 0), "Costs");
    EXPECT_EQ(CMSheetName(2, 0), nullptr);
    EXPECT_EQ(Text(At(0, 1, 0)), "+D:A1+TOTAL");  // the name moved with its range
    EXPECT_EQ(Text(At(0, 1, 2)), "+D:A1..Costs:A1");
    EXPECT_EQ(Text(At(4, 1, 0)), "+D:A1+1");
    EXPECT_EQ(Text(At(3, 1, 0)), "+TOTAL*3");
    const char* name = CMCellFindNameAny(At(4, 0, 0), 0x07);
    EXPECT_STREQ(name ? name : "", "TOTAL");
    EXPECT_EQ(CMCellFindNameAny(At(2, 0, 0), 0x07), nullptr);
    EXPECT_EQ(CMSheetAnyChanged(1, 2), 0u);
    EXPECT_EQ(CMSheetAnyChanged(3, 1), 1u);
    EXPECT_EQ(CMSheetAnyChanged2(4, 1), 1u);
    EXPECT_EQ(events, (std::vector<std::pair<uint32_t, int32_t>>{{kFMSheetsChanged, 0}}));
    // A number typed into a moved sheet reaches the formulas that read it.
    Number(At(3, 0, 0), 20);
    Recalc();
    EXPECT_EQ(Value(At(0, 1, 0)), "120");
    EXPECT_EQ(Value(At(0, 1, 1)), "200");
    EXPECT_EQ(Value(At(4, 1, 0)), "21");
    EXPECT_EQ(Value(At(3, 1, 0)), "300");
    // New text reads the sheets where they are now.
    Store(At(1, 2, 0), "+Costs:A1+D:A1");
    Recalc();
    EXPECT_EQ(Value(At(1, 2, 0)), "120");

    EndAndUndo();
    Recalc();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(CMSheetAnyChanged(1, 2), 1u);
    EXPECT_EQ(CMSheetAnyChanged(3, 2), 0u);
    EXPECT_EQ(Text(At(0, 1, 0)), "+B:A1+TOTAL");
}

TEST_F(SheetInsertTest, SheetsInsertedThenDeletedLeaveEverythingAsItWas)
{
    std::vector<std::string> before = State();
    ASSERT_EQ(CMInsertSheets(0, 1, 2, 1), 0u);
    Number(At(1, 0, 0), 5);
    Store(At(2, 0, 0), "+D:A1*2");
    ASSERT_EQ(CMSetSheetName("Spare", 1, 0, 1), 0u);
    Recalc();
    EXPECT_EQ(Value(At(2, 0, 0)), "20");
    ASSERT_EQ(CMDeleteSheets(0, 1, 2), 0u);
    Recalc();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(CMSheetIndexByName("Spare", 0), -1);
    EXPECT_EQ(Text(At(0, 1, 0)), "+B:A1+TOTAL");
}

TEST_F(SheetInsertTest, TheCellThatClosesACircleMovesWithItsSheet)
{
    uint32_t flag = 0;
    CMRecalcNoteCircular(true, At(2, 4, 4));
    ASSERT_EQ(CMInsertSheets(0, 0, 1, 1), 0u);
    EXPECT_EQ(CMCircularInfo(&flag), At(3, 4, 4));
    EXPECT_EQ(flag, 1u);
    ASSERT_EQ(CMDeleteSheets(0, 3, 1), 0u);
    CMCircularInfo(&flag);
    EXPECT_EQ(flag, 0u);
}

TEST_F(SheetInsertTest, ReferencesIntoDeletedSheetsDieAndUndoBringsThemBack)
{
    CMSheetMarkChanged(1);
    CMSheetMarkChanged(2);
    std::vector<std::string> before = State();
    uint32_t live = CMRefLiveCount();

    Begin();
    ASSERT_EQ(CMDeleteSheets(0, 1, 1), 0u);  // B goes
    EXPECT_EQ(CMSheetsUsed(), 2u);
    EXPECT_EQ(Value(At(1, 0, 0)), "100");
    EXPECT_STREQ(CMSheetName(1, 0), "Costs");
    EXPECT_EQ(CMSheetAnyChanged(1, 1), 1u);
    EXPECT_EQ(CMSheetAnyChanged(2, 1), 0u);
    // The inline operand into B died; the one into C moved; the range shrank to what is left.
    EXPECT_EQ(Text(At(1, 1, 0)), "+@ERR+1");
    EXPECT_EQ(Text(At(0, 1, 2)), "+TOTAL");  // one cell, the name's
    // Only the formulas that lost an operand are evaluated again.
    RecalcDirty();
    EXPECT_EQ(Value(At(0, 1, 0)), "ERR");
    EXPECT_EQ(Value(At(0, 1, 1)), "200");
    EXPECT_EQ(Value(At(1, 1, 0)), "ERR");
    Number(At(1, 0, 0), 7);
    Recalc();
    EXPECT_EQ(Value(At(0, 1, 1)), "14");

    EndAndUndo();
    // The formulas whose operands came back are due again.
    RecalcDirty();
    EXPECT_EQ(Value(At(0, 1, 0)), "110");
    Recalc();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(CMRefLiveCount(), live);
    EXPECT_EQ(CMSheetAnyChanged(2, 1), 1u);
    // The formula of the deleted sheet is back in the chain and reads again.
    Number(At(2, 0, 0), 1000);
    Recalc();
    EXPECT_EQ(Value(At(1, 1, 0)), "3000");
    EXPECT_EQ(Value(At(0, 1, 0)), "1010");
    EXPECT_EQ(Value(At(2, 1, 0)), "11");
}

TEST_F(SheetInsertTest, ANameWhoseRangeIsDeletedDies)
{
    std::vector<std::string> before = State();
    Begin();
    ASSERT_EQ(CMDeleteSheets(0, 2, 1), 0u);  // C goes, and TOTAL's range with it
    EXPECT_EQ(CMRefKind(CMRefGet(CMRefGet(CMNameLookup("TOTAL", 5, 0))->first)), kCMRefDeleted);
    RecalcDirty();
    EXPECT_EQ(Value(At(0, 1, 1)), "ERR");
    EXPECT_EQ(Value(At(1, 1, 0)), "ERR");
    EXPECT_EQ(Value(At(0, 1, 0)), "ERR");
    EXPECT_EQ(CMSheetIndexByName("Costs", 0), -1);
    EndAndUndo();
    RecalcDirty();
    EXPECT_EQ(Value(At(0, 1, 1)), "200");
    EXPECT_EQ(Value(At(0, 1, 0)), "110");
    EXPECT_EQ(Text(At(0, 1, 0)), "+B:A1+TOTAL");
    EXPECT_EQ(State(), before);
}

TEST_F(SheetInsertTest, WithoutUndoDeletedSheetsAreFreedAtOnce)
{
    CMSetUndoEnabled(0);
    uint32_t live = CMRefLiveCount();
    ASSERT_EQ(CMDeleteSheets(0, 0, 2), 0u);  // A and B: their formulas and the records they held go
    CMSetUndoEnabled(1);
    EXPECT_LT(CMRefLiveCount(), live);
    EXPECT_EQ(CMSheetsUsed(), 1u);
    EXPECT_STREQ(CMSheetName(0, 0), "Costs");
    EXPECT_EQ(Text(At(0, 1, 0)), "+@ERR+1");
    EXPECT_EQ(CMChainCount(), 1u);
}

TEST_F(SheetInsertTest, ARangePushedPastTheLastSheetDiesAndComesBack)
{
    CMRefRecord far;
    CMRefMakeRange(&far, At(254, 0, 0), At(255, 0, 0));
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameDefine("FAR", &far, 0, &name, 1), 0u);
    std::vector<std::string> before = State();
    std::string farBefore = Hex(CMRefGet(CMRefGet(name)->first), 12);
    Begin();
    ASSERT_EQ(CMInsertSheetsAt(3, 1, 0, 0), 0u);  // after C
    EXPECT_EQ(CMRefKind(CMRefGet(CMRefGet(name)->first)), kCMRefDeleted);
    EXPECT_EQ(Text(At(0, 1, 1)), "+TOTAL*2");
    EndAndUndo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Hex(CMRefGet(CMRefGet(name)->first), 12), farBefore);
}

TEST_F(SheetInsertTest, FilesMoveWithTheSheetsBeforeThem)
{
    int32_t second = -1, third = -1;
    ASSERT_EQ(CMAppendSheets(2, &second), 0u);
    ASSERT_EQ(CMAppendSheets(1, &third), 0u);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(second)), 3);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(third)), 5);
    ASSERT_EQ(CMSetSheetName("Costs", 1, int16_t(second), 1), 0u);
    // A name of the second file on its second sheet, in the file's own sheet numbers.
    CMRefRecord own;
    CMRefMakeRange(&own, At(1, 2, 2), At(1, 2, 2));
    own.fileId = int16_t(second);
    CMRefHandle name = 0;
    ASSERT_EQ(CMNameDefine("OWN", &own, int16_t(second), &name, 1), 0u);
    // By its text: a name that nothing else uses is made anew when the closing of its file is undone.
    auto ownSheet = [second] {
        CMRefRecord r;
        CMRefHandle now = CMNameLookup("OWN", 3, int16_t(second));
        return CMRefResolve(CMRefGet(now), &r, 0) == 0 ? int32_t(CMAddrSheet(r.first)) : -1;
    };
    EXPECT_EQ(ownSheet(), 4);
    std::vector<std::string> before = State();

    Begin();
    // Before the first sheet of the second file: the files after it move up, and a window
    // onto one of them with it.
    CMSelectFileSheets(third);
    ASSERT_EQ(CMInsertSheets(int16_t(second), 0, 2, 1), 0u);
    EXPECT_EQ(CMGlobalSheet(0), 7u);
    CMSelectAllSheets();
    EXPECT_EQ(CMFileFirstSheet(uint32_t(second)), 3);
    EXPECT_EQ(CMFileSheetCount(uint32_t(second)), 4);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(third)), 7);
    EXPECT_EQ(CMSheetIndexByName("Costs", int16_t(second)), 6);
    EXPECT_EQ(ownSheet(), 6);
    // A new file between the first and the second.
    int32_t fourth = -1;
    ASSERT_EQ(CMInsertSheetsAt(3, 1, -1, 0), 0u);
    fourth = CMSheetFileIndex(3);
    EXPECT_NE(fourth, second);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(second)), 4);
    EXPECT_EQ(CMFilesUsed(), 4u);
    EXPECT_EQ(ownSheet(), 7);
    EndAndUndo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(ownSheet(), 4);
    EXPECT_EQ(CMFilesUsed(), 3u);

    Begin();
    // A file between two others: the one after it moves down, and back up with the undo.
    ASSERT_EQ(CMRemoveFile(int16_t(second)), 0u);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(third)), 3);
    EndAndUndo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(third)), 5);
    EXPECT_EQ(ownSheet(), 4);

    Begin();
    // Deleting the last file's sheets takes its entry; the file before it stays whole.
    ASSERT_EQ(CMDeleteSheets(int16_t(third), 0, 1), 0u);
    EXPECT_EQ(CMFilesUsed(), 2u);
    EXPECT_EQ(CMFileSheetCount(uint32_t(third)), 0);
    ASSERT_EQ(CMRemoveFile(int16_t(second)), 0u);
    EXPECT_EQ(CMSheetsUsed(), 3u);
    EXPECT_EQ(Value(At(0, 1, 0)), "110");
    EndAndUndo();
    EXPECT_EQ(State(), before);
    EXPECT_EQ(CMFileFirstSheet(uint32_t(third)), 5);

    // The only file left: the store is reset, and undo brings it back.
    ASSERT_EQ(CMRemoveFile(int16_t(third)), 0u);
    ASSERT_EQ(CMRemoveFile(int16_t(second)), 0u);
    Recalc();
    std::vector<std::string> one = State();
    Begin();
    ASSERT_EQ(CMRemoveFile(0), 0u);
    EXPECT_EQ(CMSheetsUsed(), 0u);
    EXPECT_EQ(CMFilesUsed(), 0u);
    EXPECT_EQ(CMChainCount(), 0u);
    EndAndUndo();
    Recalc();
    EXPECT_EQ(State(), one);
}

// Closing the last file sets the recalculation settings back to their defaults; undo gives
// the old ones back.
TEST_F(SheetInsertTest, ClosingTheLastFileResetsTheSettingsUndoably)
{
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    ASSERT_EQ(CMSetIterations(5), 0u);
    ASSERT_EQ(CMSetOrder2(), 0u);
    Begin();
    ASSERT_EQ(CMRemoveFile(0), 0u);
    CMRecalcSettingsView now = CMRecalcSettingsNow();
    EXPECT_EQ(now.automatic, 1u);
    EXPECT_EQ(now.iterations, 1u);
    EXPECT_EQ(now.order, 0u);
    EndAndUndo();
    now = CMRecalcSettingsNow();
    EXPECT_EQ(now.automatic, 0u);
    EXPECT_EQ(now.iterations, 5u);
    EXPECT_EQ(now.order, 2u);
    ASSERT_EQ(CMSetRecalcAutomatic(), 0u);
    ASSERT_EQ(CMSetIterations(1), 0u);
    ASSERT_EQ(CMSetOrderNatural(), 0u);
}

TEST_F(SheetInsertTest, ASecondFilesRangesFollowTheirSheetsAndComeBackWhole)
{
    int32_t second = -1;
    ASSERT_EQ(CMAppendSheets(2, &second), 0u);  // global sheets 3 and 4
    Number(At(3, 0, 0), 5);
    Number(At(4, 0, 0), 7);
    // Ranges of the second file, held as records in global sheets.
    Store(At(0, 1, 0), "+B:A1..B:A1*2", int16_t(second));
    Store(At(0, 1, 1), "+A1..B:A1", int16_t(second));
    Store(At(1, 1, 0), "+A:A1..A:A1+1", int16_t(second));
    Recalc();
    // The formulas' texts and values; sheetOf: where the second file's A and B are now (-1: gone).
    auto formulas = [second](const int32_t(&sheetOf)[2]) {
        int32_t first = CMFileFirstSheet(uint32_t(second));
        std::vector<std::string> out;
        for (CMCellAddr a : {At(0, 1, 0), At(0, 1, 1), At(1, 1, 0)}) {
            int32_t sheet = sheetOf[CMAddrSheet(a)];
            CMCellAddr global = At(uint32_t(first + sheet), CMAddrColumn(a), CMAddrRow(a));
            out.push_back(sheet < 0 ? "(none)" : Text(global) + " = " + Value(global));
        }
        return out;
    };
    const std::vector<std::string> unchanged{"+B:A1..B:A1*2 = 14", "+A1..B:A1 = ERR", "+A:A1..A:A1+1 = 6"};
    EXPECT_EQ(formulas({0, 1}), unchanged);
    std::vector<std::string> before = State();
    const struct {
        const char* id;
        uint32_t (*run)(int16_t second);
        int32_t sheetOf[2];
        std::vector<std::string> after;  // empty: unchanged
    } cases[] = {
        {"inserted before the first file", [](int16_t) { return CMInsertSheets(0, 0, 1, 1); }, {0, 1}, {}},
        {"deleted from the first file", [](int16_t) { return CMDeleteSheets(0, 1, 1); }, {0, 1}, {}},
        {"inserted into the second file",
         [](int16_t f) { return CMInsertSheets(f, 0, 1, 0); },
         {0, 2},
         {"+C:A1..C:A1*2 = 14", "+A1..C:A1 = ERR", "+A:A1..A:A1+1 = 6"}},
        {"deleted from the second file",
         [](int16_t f) { return CMDeleteSheets(f, 1, 1); },
         {0, -1},
         {"+@ERR*2 = ERR", "+A1..A1 = 5", "(none)"}},
    };
    for (const auto& c : cases) {
        Begin();
        ASSERT_EQ(c.run(int16_t(second)), 0u) << c.id;
        Recalc();
        EXPECT_EQ(formulas(c.sheetOf), c.after.empty() ? unchanged : c.after) << c.id;
        EndAndUndo();
        Recalc();
        EXPECT_EQ(State(), before) << c.id;
        EXPECT_EQ(formulas({0, 1}), unchanged) << c.id;
    }
}

// Attached entries of cells (notes) of both files follow their sheets, go with deleted sheets
// and come back with undo.
TEST_F(SheetInsertTest, AttachedEntriesFollowTheirSheets)
{
    int32_t second = -1;
    ASSERT_EQ(CMAppendSheets(2, &second), 0u);  // global sheets 3 and 4
    const auto other = uint16_t(second);
    // Addresses relative to their files.
    auto note = [](uint16_t file, CMCellAddr a) {
        uint32_t length = 0;
        const void* data = CMGetCellExtra(a, file, kCMAttachNote, &length);
        return data ? std::string(static_cast<const char*>(data)) : std::string("(none)");
    };
    auto add = [](uint16_t file, CMCellAddr a, const char* text) {
        return CMCellAddAttachment(a, file, kCMAttachNote, text, uint32_t(std::strlen(text) + 1));
    };
    ASSERT_EQ(add(0, At(2, 3, 3), "C of the first"), 0u);
    ASSERT_EQ(add(other, At(1, 1, 1), "B of the second"), 0u);
    Begin();
    ASSERT_EQ(CMInsertSheets(0, 0, 2, 1), 0u);  // two sheets before A of the first file
    EXPECT_EQ(note(0, At(4, 3, 3)), "C of the first");
    EXPECT_EQ(note(0, At(2, 3, 3)), "(none)");
    EXPECT_EQ(note(other, At(1, 1, 1)), "B of the second");
    EXPECT_EQ(CMFileFirstSheet(other), 5);
    EndAndUndo();
    EXPECT_EQ(note(0, At(2, 3, 3)), "C of the first");
    EXPECT_EQ(note(other, At(1, 1, 1)), "B of the second");
    Begin();
    ASSERT_EQ(CMDeleteSheets(0, 2, 1), 0u);  // C of the first file, with its note
    EXPECT_EQ(note(other, At(1, 1, 1)), "B of the second");
    EXPECT_EQ(note(0, At(1, 3, 3)), "(none)");
    EndAndUndo();
    EXPECT_EQ(note(0, At(2, 3, 3)), "C of the first");
    EXPECT_EQ(note(other, At(1, 1, 1)), "B of the second");
    // Sheets inserted into the second file before its B.
    Begin();
    ASSERT_EQ(CMInsertSheets(int16_t(other), 1, 1, 1), 0u);
    EXPECT_EQ(note(other, At(2, 1, 1)), "B of the second");
    EXPECT_EQ(note(other, At(1, 1, 1)), "(none)");
    EndAndUndo();
    EXPECT_EQ(note(other, At(1, 1, 1)), "B of the second");
}

TEST_F(SheetInsertTest, RefusedOperationsChangeNothing)
{
    std::vector<std::string> before = State();
    struct Case {
        const char* id;
        uint32_t (*run)();
        uint32_t result;
    };
    const Case cases[] = {
        {"past 256 sheets", [] { return CMInsertSheetsAt(3, 254, 0, 0); }, kFMErrTooManySheets},
        {"append past 256",
         [] {
             int32_t f;
             return CMAppendSheets(254, &f);
         },
         kFMErrTooManySheets},
        {"index past the file", [] { return CMInsertSheetsAt(4, 1, 0, 0); }, kCMErrOutOfBounds},
        {"new file inside a file", [] { return CMInsertSheetsAt(1, 1, -1, 0); }, kCMErrOutOfBounds},
        {"unknown file", [] { return CMInsertSheets(5, 0, 1, 1); }, kCMErrOutOfBounds},
        {"position past the file", [] { return CMInsertSheets(0, 3, 1, 1); }, kCMErrOutOfBounds},
        {"delete past the file", [] { return CMDeleteSheets(0, 2, 2); }, kCMErrOutOfBounds},
        {"delete part of a file as a file", [] { return CMDeleteSheetsAt(0, 2, -1); }, kCMErrOutOfBounds},
        {"delete from another file", [] { return CMDeleteSheetsAt(0, 1, 3); }, kCMErrOutOfBounds},
        {"remove an unknown file", [] { return CMRemoveFile(-1); }, kCMErrOutOfBounds},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(), c.result) << c.id;
        EXPECT_EQ(State(), before) << c.id;
    }
    EXPECT_EQ(CMInsertSheetsAt(3, 253, 0, 0), 0u);
    EXPECT_EQ(CMSheetsUsed(), 256u);
    int32_t file = -1;
    EXPECT_EQ(CMAppendSheets(1, &file), kFMErrTooManySheets);
    EXPECT_EQ(CMSheetsUsed(), 256u);
    EXPECT_TRUE(events.size() == 1);
}

TEST_F(SheetInsertTest, NoMemoryPartWayLeavesAStepThatUndoesWhole)
{
    std::vector<std::string> before = State();
    // Every allocation failed in turn, until the deletion goes through.
    for (uint32_t n = 1;; ++n) {
        ASSERT_LT(n, 200u);
        Begin();
        SvcFailAllocation(n);
        uint32_t rc = CMDeleteSheets(0, 1, 1);
        bool failed = SvcFailuresInjected() != 0;
        SvcFailAllocation(0);
        EndAndUndo();
        EXPECT_EQ(State(), before) << n;
        if (!failed) {
            EXPECT_EQ(rc, 0u);
            break;
        }
    }
}

}  // namespace

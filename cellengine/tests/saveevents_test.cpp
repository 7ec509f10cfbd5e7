// The store's save events through the engine: a file's cells, formulas with and without their
// code, names, attached entries, column occupancy and sheet names as records relative to the
// saved range, sent to either event, and read back from the engine's record stream into another
// file.
#include "cellengine/cedoc.h"
#include "core/cellmgr/cmattach.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmnames.h"
#include "core/cellmgr/cmsave.h"
#include "core/formula/fmdecomp.h"
#include "core/formula/fmsheetname.h"
#include "core/system/cmpool.h"
#include "testsupport/engine/engine_fixture.h"
#include "testsupport/kernel/archive_bytes.h"

#include <map>

namespace {

// One record as an event delivered it. The bytes are copied, so a test can look at them after the
// save call has returned.
struct Sent {
    uint16_t type;
    std::string bytes;
};
// What each of the two events received, in order of arrival. They are globals because the hooks
// are lambdas without captures and have no other place to write to. SetUp empties both; a test
// that saves more than once either clears them itself or counts the earlier records too.
std::vector<Sent> gFirst, gSecond;

// Answering 0 lets the save go on to its next record. The last two members are the engine's own
// functions, so only the two events differ for a test that also defines names or reads records
// back.
const CMSaveHooks kCapture = {
    .event =
        [](uint16_t type, const uint8_t* r, uint16_t n) {
            gFirst.push_back({type, std::string(reinterpret_cast<const char*>(r), n)});
            return 0u;
        },
    .eventAlt =
        [](uint16_t type, const uint8_t* r, uint16_t n) {
            gSecond.push_back({type, std::string(reinterpret_cast<const char*>(r), n)});
            return 0u;
        },
    .columnRecord = CEColumnRecordLoad,
    .reservedName = [](const char* text) { return CEIsReservedName(text) != 0; },
};

// Reads through memcpy because the words sit at offsets such as 18 and 22 of a byte string, which
// promises no alignment for a uint32_t.
uint32_t Word32(const std::string& s, size_t at)
{
    uint32_t w;
    std::memcpy(&w, s.data() + at, 4);
    return w;
}

// Each test starts from the same six cells in sheet 3, the first sheet of file 1. Column A holds a
// number and a label, column B a packed number and an NA two rows below it, column C two formulas.
// The counts and record indexes in the tests depend on exactly these cells, so a cell added in
// SetUp changes most of the expectations.
class SaveEventsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CMSaveSetHooks(&kCapture);
        gFirst.clear();
        gSecond.clear();
        CMSetRecalcManual();
        // The second file's first sheet (3) holds the cells saved: its first cell is the origin.
        double x = 2.5;
        ASSERT_EQ(CMPutNumber(At(0, 0), &x), 0u);
        ASSERT_EQ(CMPutLabel(At(0, 1), "pear", '^'), 0u);
        ASSERT_EQ(CMPutPacked(At(1, 0), 7u << 6), 0u);
        ASSERT_EQ(CMPutError(At(1, 2), kCMValueNA), 0u);
        StoreFormula(At(2, 0), "1+2", {kCMValueNumber, 3, nullptr});
        // The value deliberately disagrees with the code: 4*5 would give 20, while the cell holds
        // the string xyz. The tests can thus tell a saved value from a computed one, and a
        // recalculation before the save would spoil them.
        StoreFormula(At(2, 1), "4*5", {kCMValueString, 0, CMPoolDupString(CMCoreStringPool(), "xyz")});
        ASSERT_EQ(CMSetSheetName("Sales", 1, 1, 1), 0u);
    }
    // The capture must not outlast the test, so the engine's hooks go back in before the base
    // class takes its documents down.
    void TearDown() override
    {
        CMSaveSetHooks(CESaveHooks());
        EngineTest::TearDown();
    }
    // Sheets are counted here across the open files: 0 is in the first file, 3 and 4 are the
    // second file's two sheets. Saved records and the calls that take a file number count sheets
    // from the file's own first sheet instead, so At(1, 2) appears in a record as column 1, row 2,
    // sheet 0.
    static CMCellAddr At(uint32_t column, uint32_t row, uint32_t sheet = 3)
    {
        return CMAddrMake(column, row, sheet);
    }
    // Compiles at the cell's position across files, then stores under the sheet within file 1,
    // hence the 3 taken off. A failed ASSERT leaves only this helper; the calling test goes on
    // with the failure recorded.
    static void StoreFormula(CMCellAddr a, const char* text, CMEvalValue value)
    {
        FMCode code[kFMCodeBuffer];
        uint32_t offset, length;
        FMFormulaFlags flags;
        ASSERT_EQ(FMCompileFormula(text, FMCellPositionOf(a), code, &offset, &length, &flags, false), 0u);
        CMCellAddr local = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a) - 3);
        ASSERT_EQ(CMFormulaStore(local, 1, code, length, 0, &value, 0), 0u);
    }
    // Turns the stored code back into text, so that formulas in two places can be compared without
    // comparing code bytes. A cell without a formula gives a marker instead of passing a null
    // record on.
    static std::string Text(CMCellAddr a)
    {
        CMFormulaRecord* r = CMCellFormula(a);
        if (!r) return "(none)";
        char out[256];
        FMDecompileFormulaFor(out, sizeof out - 1, CMFormulaCode(r), CMFormulaLength(r), a, nullptr, nullptr);
        return out;
    }
    // Saves all cells of file 1, from the first cell of sheet 3 to column 255, row 65535 of sheet
    // 4. CMSaveRangeBegin comes first because it sets what the addresses are relative to; its
    // error is returned before any cell is sent. With formulas 0 the values go out in place of the
    // code.
    static uint32_t SaveFile(uint32_t formulas, bool second = false)
    {
        if (uint32_t rc = CMSaveRangeBegin(kCMSaveWholeFile, 1, 2, nullptr)) return rc;
        CMRefRecord range;
        CMRefMakeRange(&range, At(0, 0), At(255, 65535, 4));
        return second ? CMSaveCellsAlt(&range, formulas, 4099) : CMSaveCells(&range, formulas, 4099);
    }
    // The engine's records in the bytes read into sheets of a file from its sheet base; the
    // reader's code.
    static uint32_t ReadRecords(const std::string& bytes, uint32_t flags, uint32_t sheetBase = 0,
                                uint32_t sheetCount = 1, int32_t file = 0)
    {
        // The archive reads from the stream, so it is declared second and is destroyed first.
        Owned<TKcMemoryStream> stream(new (kTKAllocUnmanaged, kTKGeneralPool) TKcMemoryStream(0));
        Owned<TKcStreamArchive> archive(new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0));
        OpenForReading(archive.get(), stream.get(), bytes);
        CMLoadContext context{};
        context.sheetBase = sheetBase;
        context.sheetCount = sheetCount;
        context.fileNumber = uint16_t(file);
        return CMReadEngineRecords(archive.get(), &context, flags);
    }
};

TEST_F(SaveEventsTest, CellsBecomeRecordsRelativeToTheSavedRange)
{
    ASSERT_EQ(SaveFile(1), 0u);
    std::vector<uint16_t> types;
    for (const Sent& s : gFirst) types.push_back(s.type);
    // The order is column by column and by row within a column: A1, A2, B1, B3, C1, C2. Six cells
    // give seven records, because the string value of C2 follows its formula as a record of its
    // own.
    EXPECT_EQ(types, (std::vector<uint16_t>{kCMSaveNumber, kCMSaveLabel, kCMSavePacked, kCMSaveNA,
                                            kCMSaveFormula, kCMSaveFormula, kCMSaveString}));
    EXPECT_EQ(Word32(gFirst[0].bytes, 0), CMAddrMake(0, 0, 0)) << "the file's first cell is the origin";
    EXPECT_EQ(Word32(gFirst[3].bytes, 0), CMAddrMake(1, 2, 0));
    double x;
    std::memcpy(&x, gFirst[0].bytes.data() + 4, 8);
    EXPECT_EQ(x, 2.5);
    // The explicit length 6 takes in the terminating NUL, which a string built from the literal
    // alone would lose. The four bytes skipped are the cell's address.
    EXPECT_EQ(gFirst[1].bytes.substr(4), std::string("^pear", 6)) << "the label with its prefix and NUL";
    EXPECT_EQ(Word32(gFirst[2].bytes, 4), 7u << 6);
    std::memcpy(&x, gFirst[4].bytes.data() + 4, 8);
    EXPECT_EQ(x, 3) << "a formula's value before its code";
    // Four bytes of address and eight of value make 12; whatever lies beyond is the formula's
    // code.
    EXPECT_GT(gFirst[4].bytes.size(), 12u);
    EXPECT_EQ(gFirst[6].bytes.substr(4), std::string("xyz", 4));
    EXPECT_TRUE(gSecond.empty());
}

TEST_F(SaveEventsTest, WithoutFormulasTheirValuesAreSaved)
{
    ASSERT_EQ(SaveFile(0, true), 0u);
    EXPECT_TRUE(gFirst.empty());
    // One record fewer than with formulas: C2 becomes a single label with the prefix ' put before
    // xyz, so no separate string record follows it.
    ASSERT_EQ(gSecond.size(), 6u);
    EXPECT_EQ(gSecond[4].type, kCMSaveNumber);
    EXPECT_EQ(gSecond[5].type, kCMSaveLabel);
    EXPECT_EQ(gSecond[5].bytes.substr(4), std::string("'xyz", 5));
}

TEST_F(SaveEventsTest, AnEventsAnswerStopsTheSave)
{
    // Static, so that the address handed to the store stays valid until TearDown installs the
    // engine's hooks again, which is after this body has ended.
    static const CMSaveHooks refusing = {
        .event = [](uint16_t, const uint8_t*, uint16_t) { return 0x800cc101u; }};
    CMSaveSetHooks(&refusing);
    EXPECT_EQ(SaveFile(1), 0x800cc101u);
}

TEST_F(SaveEventsTest, ColumnsAndSheetNamesOfTheFile)
{
    ASSERT_EQ(CMSaveColumns(1), 0u);
    ASSERT_EQ(CMSaveSheetNames(1, 0, 2), 0u);
    // Three columns with cells give three records, and the one sheet that was named gives the
    // fourth; sheet 4 has neither cells nor a name and sends nothing.
    ASSERT_EQ(gFirst.size(), 4u);
    const std::string column0 = gFirst[0].bytes;
    EXPECT_EQ(gFirst[0].type, kCMSaveColumn);
    EXPECT_EQ(uint8_t(column0[0]), 0u);
    EXPECT_EQ(uint8_t(column0[1]), 0u);
    EXPECT_EQ(uint8_t(column0[2]), 1u);
    // The first row is in the low half and the last in the high half. Column A uses rows 0 and 1,
    // so the word is 0 + 1 * 65536.
    EXPECT_EQ(Word32(column0, 4), 0u | 1u << 16) << "the block's first and highest used rows";
    EXPECT_EQ(gFirst[3].type, kCMSaveSheetName);
    // Four bytes, the five letters and a NUL make 10. The length has to be given because the
    // fourth byte is itself a NUL and would end the string early.
    EXPECT_EQ(gFirst[3].bytes, std::string("\xB0\x36\x01\x00Sales", 10));
}

// What a save sent, in the order a file's save sends it, written as the engine's record stream
// and read into another file.
TEST_F(SaveEventsTest, TheEnginesRecordsReadBackIntoAFile)
{
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 1, 2, nullptr), 0u);
    ASSERT_EQ(CMSaveSheetNames(1, 0, 2), 0u);
    ASSERT_EQ(CMSaveColumns(1), 0u);
    CMRefRecord range;
    CMRefMakeRange(&range, At(0, 0), At(255, 65535, 4));
    ASSERT_EQ(CMSaveCells(&range, 1, 4099), 0u);
    std::string bytes;
    for (const Sent& s : gFirst) bytes += Record(s.type, s.bytes);
    int32_t copy = -1;
    // The new file takes sheets 5 and 6, right after the saved file's 3 and 4. The reading gets
    // the same base 5 and count 2, and adds them to sheets that the records count from 0.
    ASSERT_EQ(CMFileAddSheets(5, 2, -1, 0, &copy), 0u);
    ASSERT_EQ(ReadRecords(bytes, 1, 5, 2, copy), 0u);
    // Maps a saved cell to its copy: sheet 3 goes to 5 and sheet 4 to 6.
    auto moved = [](CMCellAddr a) { return CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a) + 2); };
    EXPECT_EQ(CMCellNumber(moved(At(0, 0))), 2.5);
    EXPECT_STREQ(CMLabelText(moved(At(0, 1))), "^pear");
    EXPECT_EQ(CMCellTypeByte(moved(At(1, 0))) & kCMKindMask, kCMKindPacked);
    EXPECT_EQ(Text(moved(At(2, 0))), Text(At(2, 0)));
    EXPECT_EQ(Text(moved(At(2, 1))), Text(At(2, 1)));
    EXPECT_STREQ(CMSheetName(1, uint32_t(copy)), "Sales");
}

// A stream that holds what no save writes is refused whole: its cells would be dropped or land
// elsewhere.
TEST_F(SaveEventsTest, RecordsNoSaveWritesAreRefused)
{
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 1, 2, nullptr), 0u);
    ASSERT_EQ(CMSaveColumns(1), 0u);
    CMRefRecord range;
    CMRefMakeRange(&range, At(0, 0), At(255, 65535, 4));
    ASSERT_EQ(CMSaveCells(&range, 1, 4099), 0u);
    // A stream the reader accepts, columns before cells. Its last cell is C2 of sheet 0, so the
    // records added in sheet 1 come after it in address order.
    std::string good;
    for (const Sent& s : gFirst) good += Record(s.type, s.bytes);
    auto address = [](uint32_t column, uint32_t row, uint32_t sheet) {
        const CMCellAddr a = CMAddrMake(column, row, sheet);
        return std::string(reinterpret_cast<const char*>(&a), 4);
    };
    // The double 1.0 in little-endian order. It begins with zero bytes, so the length 8 must be
    // spelled out.
    const std::string number = std::string("\0\0\0\0\0\0\xF0\x3F", 8);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a record of a type no save writes", good + Record(77, address(5, 0, 1))},
        {"a number one byte long", good + Record(kCMSaveNumber, address(5, 0, 1) + number + "x")},
        {"a label without its end", good + Record(kCMSaveLabel, address(5, 0, 1) + "'abc")},
        {"a label with a second end inside",
         good + Record(kCMSaveLabel, address(5, 0, 1) + std::string("'a\0b\0", 5))},
        {"a cell before the last one", good + Record(kCMSaveNumber, address(0, 0, 0) + number)},
        {"a cell twice", Record(kCMSaveColumn, gFirst[0].bytes) +
                             Record(kCMSaveNumber, address(0, 0, 0) + number) +
                             Record(kCMSaveNumber, address(0, 0, 0) + number)},
        {"a cell in rows its column did not announce",
         good + Record(kCMSaveNumber, address(9, 0, 1) + number)},
        {"a cell below the rows its column announced",
         good + Record(kCMSaveNumber, address(2, 9, 1) + number)},
        {"a cell past the file's sheets", Record(kCMSaveNumber, address(0, 0, 2) + number)},
        {"a column after the cells", good + Record(kCMSaveColumn, gFirst[0].bytes)},
        {"a formula's string value after another cell",
         good + Record(kCMSaveString, address(5, 0, 1) + std::string("q", 2))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t copy = -1;
        // Each case reads into a fresh file at sheets 5 and 6. Removing it below frees those
        // positions for the next case and takes along any cells read before the refusal.
        ASSERT_EQ(CMFileAddSheets(5, 2, -1, 0, &copy), 0u);
        EXPECT_EQ(ReadRecords(c.bytes, 1, 5, 2, copy), kCMErrBadRecord);
        CMRemoveFile(int16_t(copy));
    }
}

// The names of the saved file, in key order: what each kind gives, and what is not written.
TEST_F(SaveEventsTest, TheFilesNamesBecomeRecords)
{
    // The names of both files are needed for the text of FAR, which spells out the file it points
    // into.
    ASSERT_EQ(CEDocSetFileName(doc_, "BOOK.WK4"), 0u);
    ASSERT_EQ(CEDocSetFileName(second_, "SALES.WK4"), 0u);
    CMRefHandle h = 0;
    ASSERT_EQ(CMNameCreateForRange("Prices", At(1, 1), At(2, 4), 0, &h), 0u);
    // The handle h is reused by each call that follows, so an annotation has to be set directly
    // after the name it belongs to.
    ASSERT_EQ(CMNameSetAnnotation("unit prices", h), 0u);
    CMRefRecord range;
    ASSERT_EQ(CMNameDefine("RATE", CMRefMakeRange(&range, At(0, 0), At(0, 0)), 1, &h, 1), 0u);
    // A name of another file's range is indirect; a name asked for without the direct switch too,
    // and that one is the store's own.
    ASSERT_EQ(CMNameDefine("FAR", CMRefMakeRange(&range, At(0, 0, 0), At(1, 1, 0)), 1, &h, 1), 0u);
    ASSERT_EQ(CMNameDefine("NEAR", CMRefMakeRange(&range, At(3, 3), At(3, 3)), 1, &h, 0), 0u);
    ASSERT_EQ(CMNameResolveText("LATER", 1, &h, 2), 0u);
    ASSERT_EQ(CMNameSetAnnotation("to come", h), 0u);
    ASSERT_EQ(CMNameResolveText("UNUSED", 1, &h, 2), 0u);
    ASSERT_EQ(CMNameCreateForRange("OTHER", At(0, 0, 0), At(0, 0, 0), 0, &h), 0u);
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 1, 2, nullptr), 0u);
    ASSERT_EQ(CMSaveNames(), 0u);
    std::vector<uint16_t> types;
    std::vector<std::string> names;
    for (const Sent& s : gFirst) {
        types.push_back(s.type);
        // The name has a field of 16 bytes from offset 2; going through c_str() cuts it at the
        // first NUL, so the padding does not take part in the comparison.
        names.push_back(s.bytes.substr(2, 16).c_str());
    }
    // Seven names were made and four are sent. NEAR is the store's own, UNUSED has neither a range
    // nor an annotation, and OTHER lies in the first file. LATER is undefined as well, but its
    // annotation keeps it.
    EXPECT_EQ(names, (std::vector<std::string>{"FAR", "LATER", "Prices", "RATE"}));
    EXPECT_EQ(types, (std::vector<uint16_t>{kCMSaveDefinedName, kCMSaveRangeName, kCMSaveRangeName,
                                            kCMSaveDefinedName}));
    ASSERT_EQ(gFirst.size(), 4u);
    const std::string& far = gFirst[0].bytes;
    EXPECT_EQ(far[0], 1) << "an indirect name's flag";
    // From offset 18 an indirect name carries its reference as text: 12 characters of file name
    // with its brackets, 10 of range and the NUL make 23.
    EXPECT_EQ(far.substr(18), std::string("<<BOOK.WK4>>A:A1..A:B2", 23));
    const std::string& later = gFirst[1].bytes;
    EXPECT_EQ(later[0], 1) << "an undefined name's flag";
    EXPECT_EQ(later.substr(26), std::string("to come", 8));
    const std::string& prices = gFirst[2].bytes;
    EXPECT_EQ(prices[0], 0);
    EXPECT_EQ(Word32(prices, 18), CMAddrMake(1, 1, 0)) << "corners relative to the saved range";
    EXPECT_EQ(Word32(prices, 22), CMAddrMake(2, 4, 0));
    EXPECT_EQ(prices.substr(26), std::string("unit prices", 12));
    // Two bytes, the 16 of the name and two corners of four bytes make 26, so RATE, which has no
    // annotation, ends there.
    EXPECT_EQ(gFirst[3].bytes.size(), 26u);
}

TEST_F(SaveEventsTest, ARangeSaveKeepsTheNamesInsideItAndTheSheetFilterOneSheet)
{
    CMRefHandle h = 0;
    ASSERT_EQ(CMNameCreateForRange("INSIDE", At(1, 1), At(2, 2), 0, &h), 0u);
    ASSERT_EQ(CMNameCreateForRange("ACROSS", At(1, 1), At(9, 9), 0, &h), 0u);
    ASSERT_EQ(CMNameCreateForRange("NEXT", At(0, 0, 4), At(0, 0, 4), 0, &h), 0u);
    // The engine's own names reaching row 8192 are not kept by the library's own format.
    CMRefRecord range;
    ASSERT_EQ(CMNameDefine("abXS", CMRefMakeRange(&range, At(0, 9000), At(0, 9000)), 1, &h, 1), 0u);
    CMRefRecord saved;
    // The saved range is B2..F6. INSIDE, B2..C3, fits; ACROSS runs on to J10 and NEXT is on
    // another sheet. B2 becomes the origin, which is why INSIDE starts at 0, 0, 0.
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveRange, 1, 0, CMRefMakeRange(&saved, At(1, 1), At(5, 5))), 0u);
    ASSERT_EQ(CMSaveNames(), 0u);
    ASSERT_EQ(gFirst.size(), 1u);
    EXPECT_EQ(gFirst[0].bytes.substr(2, 16).c_str(), std::string("INSIDE"));
    EXPECT_EQ(Word32(gFirst[0].bytes, 18), CMAddrMake(0, 0, 0));
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 1, 2, nullptr), 0u);
    ASSERT_EQ(CMSaveNames(), 0u);
    // gFirst was not cleared, so this is the one record of the range save plus three of the whole
    // file.
    EXPECT_EQ(gFirst.size(), 4u) << "ACROSS, INSIDE and NEXT; not abXS";
    ASSERT_EQ(CMSaveNamesAlt(1, 1, CMRefMakeRange(&saved, At(0, 0, 4), At(0, 0, 4)), 4101), 0u);
    ASSERT_EQ(gSecond.size(), 1u);
    EXPECT_EQ(gSecond[0].bytes.substr(2, 16).c_str(), std::string("NEXT"));
    gSecond.clear();
    ASSERT_EQ(CMSaveNamesAlt(0, 1, nullptr, 4101), 0u);
    EXPECT_EQ(gSecond.size(), 4u) << "abXS too in another format";
}

// Attached entries saved, restricted to notes, and read back with or without them.
TEST_F(SaveEventsTest, AttachedEntriesAreSavedAndReadBack)
{
    const char note[] = "check", text[] = "second";
    const uint16_t display = 7;
    // These calls take the sheet within a file and the file number separately, unlike At. The last
    // entry, in file 0, is there to be left out.
    ASSERT_EQ(CMCellAddAttachment(CMAddrMake(0, 0, 0), 1, kCMAttachNote, note, sizeof note), 0u);
    ASSERT_EQ(CMCellAddAttachment(CMAddrMake(0, 0, 0), 1, kCMAttachText, text, sizeof text), 0u);
    ASSERT_EQ(CMCellAddAttachment(CMAddrMake(1, 1, 1), 1, kCMAttachDisplay, &display, sizeof display), 0u);
    ASSERT_EQ(CMCellAddAttachment(CMAddrMake(5, 5, 0), 0, kCMAttachNote, note, sizeof note), 0u);
    ASSERT_EQ(CMSaveRangeBegin(kCMSaveWholeFile, 1, 2, nullptr), 0u);
    CMRefRecord range;
    CMRefMakeRange(&range, At(0, 0), At(255, 65535, 4));
    ASSERT_EQ(CMSaveAttachments(&range), 0u);
    ASSERT_EQ(gFirst.size(), 3u) << "the other file's note stays out";
    // Keyed by the kind in byte 4, because two entries share the first cell and the test does not
    // rely on which of them comes first. The data starts at byte 5.
    std::map<uint8_t, std::string> byKind;
    for (const Sent& s : gFirst) {
        EXPECT_EQ(s.type, kCMSaveAttached);
        byKind[uint8_t(s.bytes[4])] = s.bytes.substr(5);
    }
    EXPECT_EQ(byKind[kCMAttachNote], std::string(note, sizeof note));
    EXPECT_EQ(byKind[kCMAttachDisplay], std::string("\x07\x00", 2));
    EXPECT_EQ(Word32(gFirst.back().bytes, 0), CMAddrMake(1, 1, 1));
    std::string bytes;
    for (const Sent& s : gFirst) bytes += Record(s.type, s.bytes);
    gFirst.clear();
    // The restriction stays in force in the store until it is switched off, so it is undone below
    // before anything else runs.
    CMSaveRestrictEntries(1);
    ASSERT_EQ(CMSaveAttachments(&range), 0u);
    EXPECT_EQ(gFirst.size(), 1u);
    EXPECT_EQ(CMSaveSkippedEntries(), 1u);
    CMSaveRestrictEntries(0);
    EXPECT_EQ(CMSaveSkippedEntries(), 0u);
    int32_t copy = -1;
    ASSERT_EQ(CMFileAddSheets(5, 2, -1, 0, &copy), 0u);
    // The order matters, as both readings go into the same file: 1 has to come first, while no
    // note is there yet. After a reading with 3 the note would already be present and the check
    // for its absence would fail.
    for (uint32_t flags : {1u, 3u}) {
        ASSERT_EQ(ReadRecords(bytes, flags, 5, 2, copy), 0u);
        EXPECT_STREQ(
            static_cast<const char*>(CMGetCellExtra(CMAddrMake(0, 0, 0), uint16_t(copy), kCMAttachText)),
            text);
        auto* shown = static_cast<const uint16_t*>(
            CMGetCellExtra(CMAddrMake(1, 1, 1), uint16_t(copy), kCMAttachDisplay));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(*shown, display);
        const void* read = CMGetCellExtra(CMAddrMake(0, 0, 0), uint16_t(copy), kCMAttachNote);
        EXPECT_EQ(read != nullptr, flags == 3u) << "notes only when asked for";
    }
}

// A cell record cut short is the store's error, not a record passed over in silence.
TEST_F(SaveEventsTest, AMalformedCellRecordEndsTheReadingWithItsError)
{
    // Three bytes are too few even for the address of four that every cell record starts with.
    EXPECT_EQ(ReadRecords(Record(kCMSaveNumber, std::string(3, '\0')), 1), uint32_t(kCMErrBadRecord));
}

TEST_F(SaveEventsTest, ARecordLongerThanTheReaderHoldsEndsTheReading)
{
    // Only some error is asked for here, not a particular one.
    EXPECT_NE(ReadRecords(Record(kCMSaveLabel, std::string(3000, 'a')), 1), 0u);
}

}  // namespace

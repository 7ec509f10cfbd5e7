// Worksheet files read by the store itself: small WK1, WK3 and native files written by the tests,
// their headers and kinds, their records through the handler tables (WK1 cells, names measured
// from the file's origin, formulas translated, add-in names), the end records, and truncated,
// oversized and damaged records refused.
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmcode.h"
#include "core/cellmgr/cmnames.h"
#include "core/filter/cmfilestream.h"
#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstorage.h"
#include "platform/win32/w32path.h"
#include "shell/base/vrdfilename.h"
#include "testsupport/scratchfolder.h"

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

using Bytes = std::string;

// Low byte first, as the records hold their fields: Half(1030) gives the bytes 06 04. The record
// type, the body length and the 16-bit fields of the files below are built with it.
Bytes Half(uint16_t v) { return {char(v), char(v >> 8)}; }
Bytes Word(uint32_t v) { return Half(uint16_t(v)) + Half(uint16_t(v >> 16)); }
// Copies the double as the host holds it, so the bytes match the records' order only on a
// little-endian host.
Bytes Dbl(double x)
{
    Bytes b(8, '\0');
    std::memcpy(b.data(), &x, 8);
    return b;
}
// Takes the raw pattern instead of a double, so that the special values for ERR and NA reach the
// file bit for bit.
Bytes Bits(uint64_t v)
{
    Bytes b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}
// The length counts the body alone, not the four bytes of type and length before it: Rec(1, "") is
// 01 00 00 00. A body must stay below 65536 bytes, as a larger size loses its high bits.
Bytes Rec(uint16_t type, const Bytes& body) { return Half(type) + Half(uint16_t(body.size())) + body; }
// A WK1 cell record's head: format byte, column, row.
Bytes At(uint16_t column, uint16_t row) { return Bytes(1, '\x02') + Half(column) + Half(row); }
Bytes Wk1Header() { return Rec(0, Half(1030)); }
// The name fills a fixed field of 16 bytes padded with zeros, followed by four halves, 24 bytes in
// all. The copy takes the name's whole length, so a name must not exceed 16 characters.
Bytes Wk1Name(const char* name, uint16_t c0, uint16_t r0, uint16_t c1, uint16_t r1)
{
    Bytes text(16, '\0');
    std::memcpy(text.data(), name, std::strlen(name));
    return Rec(11, text + Half(c0) + Half(r0) + Half(c1) + Half(r1));
}
// The code starts at byte 15 of the body: 5 for the cell's head, 8 for the cached value and 2 for
// the code's length.
Bytes Wk1Formula(uint16_t column, uint16_t row, double value, const Bytes& code)
{
    return Rec(16, At(column, row) + Dbl(value) + Half(uint16_t(code.size())) + code);
}

// Gives the tests two ways to read a file. Read goes through the store's own reader, which picks
// handlers by the mode in load_; Feed calls the WK1 handlers directly, past the tables. The files
// lie in a scratch folder that stands for drive D.
class FileStreamTest : public FormulaTest {
protected:
    // Drive D has to point at the scratch folder before a path returned by Write is opened. The
    // add-in names are reset here because they live outside load_, which is new with each test's
    // fixture.
    void SetUp() override
    {
        FormulaTest::SetUp();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 850, "codepages"), 0);
        root_ = folder_.Path();
        W32SetDrive('D', root_);
        CMFileAddinReset();
        load_.sheetCount = 1;
    }
    // The drive, the link refresh setting and the code pages are process-wide, so they are put
    // back here, before the base fixture takes down its own part.
    void TearDown() override
    {
        W32SetDrive('D', {});
        CMFileSetLinkRefresh(0);
        TKReleaseCodePages();
        FormulaTest::TearDown();
    }
    // The temporary stream is closed at the end of its statement, so the bytes are on disk before
    // the path is returned. An existing file of that name is replaced, which lets loops reuse one
    // name.
    std::string Write(const char* name, const Bytes& bytes)
    {
        std::ofstream(root_ + "/" + name, std::ios::binary) << bytes;
        return std::string("D:\\") + name;
    }
    // Opens the file, reads its header and runs its records under the test's context.
    int32_t Read(const std::string& path, uint32_t* kind = nullptr)
    {
        TKcArchive* a = nullptr;
        EXPECT_EQ(CMFileOpenStream(path.c_str(), &a), 0u) << path;
        if (!a) return -2;
        uint8_t header[kCMFileHeaderSize];
        uint32_t k = 0, version = 0;
        int32_t rc = 0;
        // The reader can report an error by raising it as well as by its return value. Catching it
        // here lets the stream be closed either way, and the raised code then takes the place of
        // rc.
        TKCaught caught = TKCatch([&] {
            CMFileStreamReadHeader(a, header, &k, &version, 1);
            rc = CMFileStreamReadRecords(a, &load_);
        });
        if (kind) *kind = k;
        CMFileCloseStream(&a);
        return caught ? int32_t(caught.code) : rc;
    }

    // Every record of the file through its WK1 handler, as the cell engine's WK1 entry hands
    // them on; the first nonzero answer.
    int32_t Feed(const std::string& path)
    {
        TKcArchive* a = nullptr;
        EXPECT_EQ(CMFileOpenStream(path.c_str(), &a), 0u) << path;
        if (!a) return -2;
        uint8_t header[kCMFileHeaderSize];
        EXPECT_EQ(CMFileCheckKind(a, 1, header), 0u);
        uint16_t type = 0, length = 0;
        uint8_t buffer[4 + kCMFileBodyRoom];
        int32_t rc = 0;
        // Stops at the first nonzero answer, at the end of the file or at the end record (type 1),
        // which is not consumed.
        while (!rc && a->Peek(&type, &length) && type != 1) {
            a->BeginRecord(type);
            // The handlers expect a record with its four-byte head, so type and length are put
            // back in front of the body and counted in the size passed on. The body must fit
            // kCMFileBodyRoom, so only small records may be fed through here.
            std::memcpy(buffer, &type, 2);
            std::memcpy(buffer + 2, &length, 2);
            TKMemStreamRead(a, buffer + 4, length);
            a->EndRecord();
            CMFileRecordHandler handler = nullptr;
            switch (type) {
            case 6:
                handler = CMFileRangeRecord;
                break;
            case 11:
                handler = CMFileNameRecord;
                break;
            case 71:
                handler = CMFileNameFlagRecord;
                break;
            case 12:
                handler = CMFileBlankRecord;
                break;
            case 13:
                handler = CMFileIntegerRecord;
                break;
            case 14:
                handler = CMFileNumberRecord;
                break;
            case 15:
                handler = CMFileLabelRecord;
                break;
            case 16:
                handler = CMFileFormulaRecord;
                break;
            case 51:
                handler = CMFileStringRecord;
                break;
            case 104:
                handler = CMFileAddinNameRecord;
                break;
            // A type without a handler has already been read by this point, so it is skipped and
            // the loop goes on.
            default:
                break;
            }
            if (handler) rc = handler(buffer, 4u + length, &load_);
        }
        CMFileCloseStream(&a);
        return rc;
    }

    ScratchFolder folder_{"filestream"};
    std::string root_;
    CMLoadContext load_{};
};

TEST_F(FileStreamTest, HeadersGiveTheFileKindAndVersion)
{
    struct Case {
        const char* id;
        Bytes first;
        uint32_t kind, version;
    } cases[] = {
        {"wk1", Rec(0, Half(1028)), 1, 1028},
        {"wk3 worksheet", Rec(0, Half(4096) + Half(4) + Bytes(14, '\0')), 1, 4096},
        {"wk3 other kind", Rec(0, Half(4100) + Half(3) + Bytes(14, '\0')), 0, 4100},
        {"other worksheet", Rec(0, Half(8192) + Bytes(16, '\0')), 2, 8192},
        {"no header", Rec(14, At(0, 0) + Dbl(1)), 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = Write("KIND.WK3", c.first + Rec(1, ""));
        TKcArchive* a = nullptr;
        ASSERT_EQ(CMFileOpenStream(path.c_str(), &a), 0u) << c.id;
        uint8_t header[kCMFileHeaderSize] = {};
        // Both start at 9, a value no case expects, so an answer of 0 proves that the reader set
        // them. The case without a header relies on this: the call still returns 1 there.
        uint32_t kind = 9, version = 9;
        EXPECT_EQ(CMFileStreamReadHeader(a, header, &kind, &version, 0), 1u) << c.id;
        EXPECT_EQ(kind, c.kind) << c.id;
        EXPECT_EQ(version, c.version) << c.id;
        CMFileCloseStream(&a);
    }
    // WK1 has one sheet of 256 columns and 8192 rows and no character set.
    const std::string wk1 = Write("ONE.WK1", Rec(0, Half(1030)) + Rec(1, ""));
    TKcArchive* a = nullptr;
    ASSERT_EQ(CMFileOpenStream(wk1.c_str(), &a), 0u);
    uint8_t header[kCMFileHeaderSize];
    EXPECT_EQ(CMFileCheckKind(a, 1, header), 0u);
    CMCellAddr last;
    std::memcpy(&last, header + 8, 4);
    EXPECT_EQ(last, CMAddrMake(255, 8191, 0));
    EXPECT_EQ(header[17], 2);
    CMFileCloseStream(&a);
    EXPECT_EQ(a, nullptr);
    ASSERT_EQ(CMFileOpenStream(wk1.c_str(), &a), 0u);
    // The second argument is the kind the caller wants: the same header that passes for kind 1 is
    // refused for kind 2.
    EXPECT_EQ(CMFileCheckKind(a, 2, header), uint32_t(kCMFileErrNotWorksheet));
    CMFileCloseStream(&a);
}

TEST_F(FileStreamTest, FilesThatCannotBeReadAreRefusedWithoutAStream)
{
    // Starts as a non-null pointer that is never followed, to show that a failed open stores null
    // in it.
    TKcArchive* a = reinterpret_cast<TKcArchive*>(1);
    EXPECT_EQ(CMFileOpenStream("D:\\MISSING.WK1", &a), uint32_t(kCMLinkErrNotFound));
    EXPECT_EQ(a, nullptr);
    // This file does exist, yet its type is refused with the same code as a missing file, so the
    // code alone does not tell the two apart.
    const std::string text = Write("NOTES.TXT", "hello");
    EXPECT_EQ(CMFileOpenStream(text.c_str(), &a), uint32_t(kCMLinkErrNotFound));
    // A native file that is no container: the storage's error comes back as a code.
    const std::string bad = Write("BAD.VYN", "not a container at all");
    EXPECT_NE(CMFileOpenStream(bad.c_str(), &a), 0u);
    EXPECT_EQ(a, nullptr);
}

// An entry of 0 means that the type has no handler in that mode. The number depends on file type
// and mode together: 13 in a WK1 file has none in mode 2 and entry 3 in mode 0, while 11 has an
// entry for WK1 but none for WK3.
TEST_F(FileStreamTest, HandlerTablesByFileTypeAndMode)
{
    struct Case {
        uint16_t type;
        uint8_t fileType, mode;
        uint32_t entry;
    } cases[] = {
        {11, kCMFileTypeWK1, 2, 1}, {71, kCMFileTypeWK1, 2, 2},  {13, kCMFileTypeWK1, 2, 0},
        {13, kCMFileTypeWK1, 0, 3}, {51, kCMFileTypeWK1, 0, 7},  {104, kCMFileTypeWK1, 0, 0},
        {9, kCMFileTypeWK3, 2, 1},  {22, kCMFileTypeWK3, 2, 0},  {22, kCMFileTypeWK3, 0, 2},
        {27, kCMFileTypeWK3, 3, 8}, {35, kCMFileTypeWK3, 3, 14}, {11, kCMFileTypeWK3, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMFileRecordHandlerFind(c.type, c.fileType, c.mode), c.entry)
            << c.type << "/" << int(c.fileType);
}

// With the origin at column 2, row 5: cells stay where they are, names and absolute references
// are measured from the origin; ERR and NA come from their bit patterns.
TEST_F(FileStreamTest, Wk1CellsNamesAndFormulasAreReadFromTheOrigin)
{
    const Bytes absolute = Bytes(1, '\x01') + Half(3) + Half(7) + Bytes(1, '\x03');
    // One column left and one row up of the formula's cell, plus the integer 1.
    const Bytes relative = Bytes(1, '\x01') + Half(0x80FF) + Half(0x9FFF) + Bytes(1, '\x05') + Half(1) +
                           Bytes(1, '\x09') + Bytes(1, '\x03');
    // The handlers run in file order, so the range record (6), which sets the origin, stands
    // before the name and the formulas measured from it. The number after the end record is there
    // to show that reading stops.
    const std::string path = Write(
        "ORIGIN.WK1",
        Wk1Header() + Rec(6, Half(2) + Half(5) + Half(9) + Half(9)) + Rec(14, At(3, 7) + Dbl(2.5)) +
            Rec(13, At(0, 0) + Half(uint16_t(-7))) + Rec(14, At(4, 0) + Bits(0x7FF0000000000000ull)) +
            Rec(14, At(5, 0) + Bits(0xFFF0000000000000ull)) + Rec(15, At(6, 0) + "'pear" + Bytes(1, '\0')) +
            Wk1Name("TOTAL", 3, 7, 3, 7) + Wk1Formula(1, 1, 5, relative) + Wk1Formula(2, 2, 0, absolute) +
            Rec(1, "") + Rec(14, At(9, 9) + Dbl(1)));
    EXPECT_EQ(Feed(path), 0);
    EXPECT_EQ(CMFileOriginColumn(), 2u);
    EXPECT_EQ(CMFileOriginRow(), 5u);
    EXPECT_EQ(Value(A(3, 7)), 2.5);
    EXPECT_EQ(Value(A(0, 0)), -7);
    EXPECT_EQ(StoreTest::Value(A(4, 0)), "E192");
    EXPECT_EQ(StoreTest::Value(A(5, 0)), "E208");
    EXPECT_EQ(StoreTest::Value(A(6, 0)), "'pear");
    EXPECT_EQ(CMCellTypeByte(A(9, 9)), 0) << "nothing is read after the end record";
    CMRefHandle name = CMNameLookup("TOTAL", 5, 0);
    ASSERT_NE(name, 0u);
    CMRefRecord range;
    ASSERT_EQ(CMRefEntryRange(CMRefGet(name), &range), 0u);
    // The file's 3, 7 less the origin 2, 5 gives column 1, row 2.
    EXPECT_EQ(range.first, A(1, 2));
    // The relative reference is kept as the absolute cell with its relative bits.
    CMFormulaRecord* r = CMCellFormula(A(1, 1));
    ASSERT_NE(r, nullptr);
    const uint8_t* code = CMFormulaCode(r);
    ASSERT_EQ(code[0], kCMOpCell);
    EXPECT_EQ(code[1] & 0x03, 0x03);
    // The high bit of each half marks it as relative, and the rest is an offset that wraps: 0xFF
    // is -1 among 256 columns, 0x1FFF is -1 among 8192 rows. From the cell at 1, 1 this leads to
    // 0, 0.
    EXPECT_EQ(Get32(code + 2), A(0, 0));
    CMFormulaRecord* abs = CMCellFormula(A(2, 2));
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(CMFormulaCode(abs)[1], 0);
    EXPECT_EQ(Get32(CMFormulaCode(abs) + 2), A(1, 2));
    // Until now the formula has the cached value 5 from the file. Recalculating it gives -7 + 1 =
    // -6, which proves that the translated code is what runs.
    RunRecalc();
    EXPECT_EQ(Value(A(1, 1)), -6);
}

TEST_F(FileStreamTest, ANameSearchReadsOnlyTheNameRecords)
{
    const std::string path =
        Write("NAMES.WK1", Wk1Header() + Rec(14, At(0, 0) + Dbl(1)) + Wk1Name("FIRST", 0, 0, 1, 1) +
                               Wk1Name("SECOND", 2, 3, 4, 5) + Rec(1, ""));
    load_.mode = kCMLoadNameSearch;
    // Lower case on purpose: the search finds SECOND without regard to case.
    load_.wantedName = "second";
    EXPECT_EQ(Read(path), 0);
    EXPECT_EQ(load_.nameFound, 1u);
    EXPECT_EQ(load_.sourceFirst, CMAddrMake(2, 3, 0));
    EXPECT_EQ(load_.sourceLast, CMAddrMake(4, 5, 0));
    // The search answers only through the context: the cell record before the names is not stored,
    // and the name passed on the way is not created.
    EXPECT_EQ(CMCellTypeByte(A(0, 0)), 0);
    EXPECT_EQ(CMNameLookup("FIRST", 5, 0), 0u);
}

TEST_F(FileStreamTest, AddinNamesAreCalledByNameOrMapped)
{
    // Add-in 160 names no @function: a call by its name. Add-in 210 names ABS (787202, opcode 33).
    const Bytes addin = Rec(104, Bytes(1, char(160)) + "\x7f@MYFUNC(" + Bytes(1, '\0'));
    const Bytes mapped = Rec(104, Bytes(1, char(210)) + "\x7f@ABS(" + Bytes(1, '\0'));
    // WK1 code: the integer 4, then the add-in's number with its argument count of 1, then the end
    // opcode.
    const Bytes byName =
        Bytes(1, '\x05') + Half(4) + Bytes(1, char(160)) + Bytes(1, '\x01') + Bytes(1, '\x03');
    const std::string path =
        Write("ADDIN.WK1", Wk1Header() + addin + mapped + Wk1Formula(0, 0, 4, byName) + Rec(1, ""));
    EXPECT_EQ(Feed(path), 0);
    CMFormulaRecord* r = CMCellFormula(A(0, 0));
    ASSERT_NE(r, nullptr);
    const uint8_t* code = CMFormulaCode(r);
    // The integer argument is stored as a number opcode with an 8-byte double, so the call begins
    // at byte 9. Its count follows at 10, the name's length at 11 and 12, and the name at 13; the
    // length 9 is the 8 characters of @MYFUNC( and the terminator.
    ASSERT_EQ(code[9], kCMOpAddIn);
    EXPECT_EQ(code[10], 1);
    EXPECT_EQ(code[11] | code[12] << 8, 9);
    EXPECT_STREQ(reinterpret_cast<const char*>(code + 13), "@MYFUNC(");
    // A bad opcode is refused with its own code.
    const Bytes bad = Rec(104, Bytes(1, char(100)) + "\x7f@X(" + Bytes(1, '\0'));
    // Called directly to pin the exact code. The bytes include the four-byte head, as the handler
    // expects.
    EXPECT_EQ(
        CMFileAddinNameRecord(reinterpret_cast<const uint8_t*>(bad.data()), uint32_t(bad.size()), &load_),
        int32_t(kCMFileErrAddinOpcode));
}

TEST_F(FileStreamTest, DamagedRecordsAreRefused)
{
    // Only zero or nonzero is compared, and errors raised by the reader count as refusals too. In
    // the first case the head promises 13 body bytes, but the cut to 9 bytes leaves 5 of them.
    struct Case {
        const char* id;
        Bytes records;
        bool refused;
    } cases[] = {
        {"length past the end", Rec(14, At(0, 0) + Dbl(1)).substr(0, 9), true},
        {"number too short", Rec(14, At(0, 0) + "\x01\x02"), true},
        {"formula code past its body", Rec(16, At(0, 0) + Dbl(1) + Half(40) + "\x03"), true},
        {"label without a terminator", Rec(15, At(0, 0) + "'abc"), false},
        {"unhandled record over the body buffer", Rec(200, Bytes(3000, 'x')), true},
        {"untranslatable opcode keeps the value", Wk1Formula(0, 1, 3, Bytes(1, '\x07') + "\x03"), false},
        {"end record", Rec(1, "") + Rec(14, At(0, 2) + "\x01"), false},
    };
    for (const Case& c : cases) {
        // Most cases have no end record, and the accepted label shows that reaching the end of the
        // file is not itself an error. The store is kept between cases, so only one of them writes
        // to row 1, which is checked after the loop.
        const std::string path = Write("BAD.WK1", Wk1Header() + c.records);
        EXPECT_EQ(Read(path) != 0, c.refused) << c.id;
    }
    EXPECT_EQ(Value(A(0, 1)), 3) << "a formula the store cannot compute keeps its value";
    EXPECT_EQ(CMCellFormula(A(0, 1)), nullptr);
}

// A container with the engine's folder group: the reader steps to it and reads the store's block.
TEST_F(FileStreamTest, ANativeFileIsReadFromTheEngineFolder)
{
    auto write = [&](const char* name, bool withFolder, bool locked = false) {
        auto* name_ = VRDNewFileName((std::string("D:\\") + name).c_str());
        auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
        auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) TKcStreamArchive(0);
        TKcStorageRoot* root = storage->AttachNew(name_);
        storage->Open(true, false);
        archive->Open(root->CreateStream("Vyn Property", "Vyn"), kTKArchiveWriting);
        // The caller gives only the payload; the archive writes the record's head itself between
        // BeginRecord and EndRecord.
        auto put = [&](uint16_t tag, const Bytes& payload) {
            archive->BeginRecord(tag);
            TKArchivePutBytes(archive, payload.data(), uint32_t(payload.size()));
            archive->EndRecord();
        };
        put(0, Half(0x1005) + Half(4) + Bytes(22, '\0'));
        if (locked) put(2, Bytes(16, '\x5a'));
        put(39, Word(A(0, 0)) + Dbl(99));  // before the folder: stepped over by the group search
        put(260, Word(withFolder ? kCLcFolderId : 0x01320200));
        // The block holds complete records with their own heads, and record 1797 before it
        // announces its size: 4 + 12 bytes for the number and 4 + 4 for the cell that reads as NA,
        // so 24.
        const Bytes block = Rec(39, Word(A(1, 1)) + Dbl(4.5)) + Rec(21, Word(A(1, 2)));
        put(1797, Word(1) + Word(uint32_t(block.size())));
        TKArchiveWriteBlock(archive, block.data(), uint32_t(block.size()));
        put(1796, "");
        put(39, Word(A(2, 2)) + Dbl(1));
        put(1, "");
        // The archive closes before the storage that holds its stream, and the name is released
        // last, after the storage it was attached to is gone.
        archive->Close();
        storage->Close();
        delete archive;
        delete storage;
        VRDFileNameDtor(name_, 1);
        return std::string("D:\\") + name;
    };
    uint32_t kind = 0;
    EXPECT_EQ(Read(write("BOOK.VYN", true), &kind), 0);
    EXPECT_EQ(kind, 1u);
    EXPECT_EQ(Value(A(1, 1)), 4.5);
    EXPECT_EQ(StoreTest::Value(A(1, 2)), "E208");
    EXPECT_EQ(CMCellTypeByte(A(0, 0)), 0);
    EXPECT_EQ(CMCellTypeByte(A(2, 2)), 0) << "1796 ends the reading";
    const std::string locked = write("LOCKED.VYN", true, true);
    TKcArchive* a = nullptr;
    ASSERT_EQ(CMFileOpenStream(locked.c_str(), &a), 0u);
    uint8_t header[kCMFileHeaderSize];
    EXPECT_EQ(CMFileCheckKind(a, 1, header), uint32_t(kCMLinkErrNoCells))
        << "a protected workbook is not read";
    CMFileCloseStream(&a);
    // A missing folder is not an error: the reading still answers 0, but no cell arrives.
    EXPECT_EQ(Read(write("OTHER.VYN", false)), 0);
    EXPECT_EQ(CMCellTypeByte(A(0, 0)), 0) << "without the folder the file is read to its end unhandled";
}

TEST_F(FileStreamTest, FileNameParts)
{
    const std::string path = Write("PARTS.WK1", Wk1Header() + Rec(1, ""));
    char out[kCMLinkPathRoom];
    // Part 1 is the name with its extension, 2 the name without it and 3 the extension alone. The
    // answer is 0 when the part is absent, as with NOEXT, or when the part number is unknown, as
    // with 5.
    EXPECT_EQ(CMFileNamePart(out, path.c_str(), 1), 1u);
    EXPECT_STREQ(out, "PARTS.WK1");
    EXPECT_EQ(CMFileNamePart(out, path.c_str(), 2), 1u);
    EXPECT_STREQ(out, "PARTS");
    EXPECT_EQ(CMFileNamePart(out, path.c_str(), 3), 1u);
    EXPECT_STREQ(out, "WK1");
    EXPECT_EQ(CMFileNamePart(out, "D:\\NOEXT", 3), 0u);
    EXPECT_EQ(CMFileNamePart(out, path.c_str(), 5), 0u);
    EXPECT_EQ(CMFileFindWithDefaultExt("D:\\PARTS.WK1", out), 0u);
    EXPECT_EQ(CMFileFindWithDefaultExt("D:\\MISSING.", out), uint32_t(kCMLinkErrNotFound));
    Write("BOOK.VYN", "x");
    EXPECT_EQ(CMFileFindWithDefaultExt("D:\\BOOK", out), 0u) << "the default extension is tried";
    EXPECT_STREQ(out, "D:\\BOOK") << "the path as it was given";
    EXPECT_EQ(CMFileSameFile("D:\\parts.wk1", path.c_str()), 1u);
    CMFileStamp stamp{};
    EXPECT_EQ(CMFileReadStatus(path.c_str(), &stamp), 0u);
    // The header record takes 4 + 2 bytes and the end record 4.
    EXPECT_EQ(stamp.size, 10u);
    EXPECT_GE(stamp.times[0], 2000);
    EXPECT_EQ(CMFileReadStatus("D:\\MISSING.WK1", &stamp), uint32_t(kCMLinkErrNotFound));
    EXPECT_EQ(CMFileSameFile("D:\\BOOK.VYN", path.c_str()), 0u);
}

}  // namespace

namespace {

// A link to a WK3 file that is not loaded: its header gives its sheets, its cells, range names
// and sheet names come into the link's cache through the store's own reader.
TEST_F(FileStreamTest, ALinkedFileIsReadIntoItsCache)
{
    Bytes name(16, '\0');
    std::memcpy(name.data(), "TOTAL", 5);
    // The last cell's address lies on sheet 1, so this header announces two sheets, 0 and 1.
    const Bytes header =
        Rec(0, Half(4096) + Half(4) + Word(0) + Word(CMAddrMake(255, 8191, 1)) + Bytes(6, '\0'));
    Write("LINKED.WK3", header + Rec(39, Word(CMAddrMake(0, 0, 0)) + Dbl(5)) +
                            Rec(39, Word(CMAddrMake(1, 2, 1)) + Dbl(6.5)) +
                            Rec(9, Half(0) + name + Word(CMAddrMake(0, 0, 0)) + Word(CMAddrMake(0, 0, 0))) +
                            Rec(35, Half(14000) + Half(1) + "Q2" + Bytes(1, '\0')) + Rec(1, ""));
    // The reader is a process-wide hook. It has to be in place before the refresh, which reads the
    // linked file through it, and is taken out again at the end of the test.
    CMLinkSetReader(CMFileLinkReader());
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("D:\\LINKED.WK3", &link), 0u);
    // The wanted range runs across both sheets, so the cell on the second one, 6.5 at column 1,
    // row 2, has to be in the cache as well.
    CMRefRecord wanted{kCMRefCell, 0, link, CMAddrMake(0, 0, 0), CMAddrMake(1, 2, 1)};
    int32_t cache = -1;
    CMRefRecord range;
    ASSERT_EQ(CMLinkRefreshUnloaded(), 0u);
    ASSERT_EQ(CMRefCacheRange(&wanted, &cache, &range), 0u);
    ASSERT_GE(cache, 0);
    uint8_t type = 0;
    ASSERT_NE(CMCacheCellAt(cache, CMAddrMake(1, 2, 1), &type), nullptr);
    EXPECT_EQ(type & kCMKindMask, kCMKindNumber);
    EXPECT_STREQ(CMLinkSheetName(link, 1), "Q2");
    CMRefHandle total = 0;
    EXPECT_EQ(CMNameResolveText("TOTAL", link, &total, 0), 0u);
    EXPECT_EQ(CMLinkStatus(link), 0u);
    CMLinkSetReader(nullptr);
}

}  // namespace

namespace {

TEST_F(FileStreamTest, FileReferenceTexts)
{
    char out[64];
    // The return value is the length of the text without its terminator, while the size passed in
    // includes it.
    EXPECT_EQ(CMFileRefText(-1, 0, 0, out, sizeof out), 1u);
    EXPECT_STREQ(out, "?");
    EXPECT_EQ(CMFileRefText(-2, 0, 0, out, 1), 0u) << "only the terminator fits";
    EXPECT_STREQ(out, "");
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("BUDGET.WK1", &link), 0u);
    EXPECT_EQ(CMFileRefText(link, 0, 0, out, sizeof out), 10u);
    EXPECT_STREQ(out, "BUDGET.WK1");
    // Room for 4 holds three characters and the terminator, so the name is cut and the shorter
    // length is returned.
    EXPECT_EQ(CMFileRefText(link, 0, 0, out, 4), 3u);
    EXPECT_STREQ(out, "BUD");
    int32_t file = 0;
    CMLinkOpenFileNumber(0, link, &file);
    EXPECT_EQ(file, -1) << "the file is not open";
}

}  // namespace

// Cell records fed by file filters: every kind stored at its destination and read back, records
// combined into existing cells, and malformed records refused.
#include "core/cellmgr/tests/store_cells.h"
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmload.h"
#include "framework/kernel/tkcodepage.h"

#include <cmath>

namespace {

// Records are built byte by byte and fed singly through CMFileCellRecord, and the tests then look
// at the cells stored or the error returned. A load context carried from record to record decides
// where an address lands, whether a number replaces or is combined with the cell, and which
// records are passed over. Formula code and 10-byte reals are converted by hooks that are
// installed, along with the code pages, before each test and removed after it.
std::vector<uint8_t> Record(uint16_t type, CMCellAddr a, const std::vector<uint8_t>& payload)
{
    // The length counts the four address bytes and the payload, but not the type and length
    // fields. An 8-byte number therefore gives 12, in a record of 16 bytes.
    uint16_t length = uint16_t(payload.size() + 4);
    // Type, length and address are all written low byte first.
    std::vector<uint8_t> r = {uint8_t(type), uint8_t(type >> 8), uint8_t(length),  uint8_t(length >> 8),
                              uint8_t(a),    uint8_t(a >> 8),    uint8_t(a >> 16), uint8_t(a >> 24)};
    for (uint8_t b : payload) r.push_back(b);
    return r;
}

std::vector<uint8_t> Bytes(double x)
{
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &x, 8);
    return b;
}

// The terminating zero is part of the payload, so "text" gives five bytes.
std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s) + 1); }

// The test engine's own code comes from the file as it is; a 10-byte real holds its double first.
const CMLoadHooks kLoadHooks = {
    .importCode = [](const uint8_t* code, uint32_t length, uint32_t format, CMCellAddr, uint8_t* out,
                     uint32_t* outLength, uint8_t* flags) -> uint32_t {
        // Only the two format numbers expected here are accepted, so any other value reaching the
        // hook shows up as a refused record.
        if (format != 4099 && format != 4098) return kCMErrBadRecord;
        std::memcpy(out, code, length);
        *outLength = length;
        *flags = 0;
        return 0;
    },
    .extendedValue =
        [](const uint8_t* real) {
            double x;
            std::memcpy(&x, real, 8);
            return x;
        },
};

class FileRecordTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        ASSERT_EQ(TKSetUpCodePages(1, 0, "", 850, "codepages"), 0);  // labels come through code pages
        CMLoadSetHooks(&kLoadHooks);
        load_.sheetCount = 4;
    }
    void TearDown() override
    {
        // The hooks are set globally, so they are cleared to keep them from reaching tests that
        // run later in the same program.
        CMLoadSetHooks(nullptr);
        TKReleaseCodePages();
        FormulaTest::TearDown();
    }
    int32_t Feed(const std::vector<uint8_t>& r)
    {
        // The true size goes along with the bytes, so that a record whose header claims more can
        // be told apart.
        return CMFileCellRecord(r.data(), uint32_t(r.size()), &load_);
    }
    CMLoadContext load_{};
};

TEST_F(FileRecordTest, EveryKindOfCellIsStoredAndReadBack)
{
    load_.sheetBase = 1;  // file sheet 0 goes to sheet 1
    // Records name sheet 0 while the cells are looked up on sheet 1, so a record stored without
    // the sheet base would be missed.
    auto at = [](uint32_t c, uint32_t r) { return CMAddrMake(c, r, 1); };
    std::vector<uint8_t> real10 = Bytes(2.5);
    real10.resize(10);
    // The import hook copies code unchanged, so the operand must already name the destination
    // sheet.
    Code formula = Formula({Cell(at(0, 0)), Num(1), Op(15)});
    // A record of type 40 has an 8-byte value before its code; type 25, below, has a 10-byte real
    // there. The values 7 and 2.5 differ from what the formulas compute, so the stored value can
    // be told from a recalculated one.
    std::vector<uint8_t> own = Bytes(7);
    own.insert(own.end(), formula.begin(), formula.end());
    std::vector<uint8_t> foreign = real10;
    foreign.insert(foreign.end(), formula.begin(), formula.end());
    struct Case {
        const char* id;
        std::vector<uint8_t> record;
        CMCellAddr cell;
        uint8_t kind;
        std::string value;
    } cases[] = {
        {"number", Record(39, A(0, 0), Bytes(1.25)), at(0, 0), kCMKindNumber, "1.250000"},
        {"label", Record(22, A(0, 1), Text("'hello")), at(0, 1), kCMKindLabel, "'hello"},
        {"err", Record(20, A(0, 2), {}), at(0, 2), kCMKindError, "E192"},
        {"na", Record(21, A(0, 3), {}), at(0, 3), kCMKindError, "E208"},
        {"real", Record(23, A(0, 4), real10), at(0, 4), kCMKindNumber, "2.500000"},
        {"short plain", Record(24, A(0, 5), {10, 0}), at(0, 5), kCMKindPacked,
         "P" + std::to_string(5 << 6 | 20)},
        {"short sixteenths", Record(24, A(0, 6), {0x0D, 0x02}), at(0, 6), kCMKindPacked,
         "P" + std::to_string(2 << 6 | 20)},
        {"short fraction", Record(24, A(0, 7), {0x8D, 0x01}), at(0, 7), kCMKindNumber, "1.500000"},
        {"packed", Record(37, A(0, 8), {0x54, 0x01, 0, 0}), at(0, 8), kCMKindPacked, "P340"},
        {"nan is err", Record(39, A(0, 9), Bytes(std::nan(""))), at(0, 9), kCMKindError, "E192"},
        {"own formula", Record(40, A(1, 0), own), at(1, 0), kCMKindFormula, ""},
        {"foreign formula", Record(25, A(1, 1), foreign), at(1, 1), kCMKindFormula, ""},
    };
    // The two short records with an odd word count in sixteenths above their low four bits: 0x020D
    // gives 32 / 16 = 2 and is packed, while 0x018D gives 24 / 16 = 1.5 and becomes an 8-byte
    // number.
    for (const Case& c : cases) {
        EXPECT_EQ(Feed(c.record), 0) << c.id;
        EXPECT_EQ(CMCellTypeByte(c.cell) & kCMKindMask, c.kind) << c.id;
        // The base class is named because FormulaTest has a Value of its own, which hides the one
        // that gives a cell's contents as a string.
        EXPECT_EQ(StoreTest::Value(c.cell), c.value) << c.id;
    }
    EXPECT_EQ(Value(at(1, 0)), 7);  // the cached value, until recalculated
    EXPECT_EQ(Value(at(1, 1)), 2.5);
    RunRecalc();
    // The number 1.25 fed into the first cell, plus 1.
    EXPECT_EQ(Value(at(1, 0)), 2.25);
    // The string of the formula just read becomes its value.
    ASSERT_EQ(Feed(Record(26, A(1, 0), Text("text"))), 0);
    CMFormulaRecord* r = CMCellFormula(at(1, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(CMValueKind(r->value), kCMValueString);
    EXPECT_STREQ(CMFormulaText(r), "text");
}

TEST_F(FileRecordTest, MalformedAndUnknownRecordsAreRefused)
{
    std::vector<uint8_t> cut = Record(39, A(0, 0), Bytes(1));
    // The header still claims 12 bytes after the address and length fields are counted, but only
    // 11 follow it.
    cut.resize(cut.size() - 1);
    std::vector<uint8_t> lying = Record(39, A(0, 0), Bytes(1));
    // Byte 2 is the low byte of the length, raised here from 12 to 40.
    lying[2] = 40;  // claims more than it holds
    struct Case {
        const char* id;
        std::vector<uint8_t> record;
    } cases[] = {
        {"type 30", Record(30, A(0, 0), {})},
        {"type 38", Record(38, A(0, 0), {})},
        {"type 41", Record(41, A(0, 0), {})},
        {"short number", Record(39, A(0, 0), {1, 2, 3})},
        {"short formula", Record(40, A(0, 0), {1, 2})},
        {"cut", cut},
        {"lying", lying},
        {"no header", {39, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Feed(c.record), int32_t(kCMErrBadRecord)) << c.id;
    // A refused record must leave no cell behind, not even an empty one with a type.
    EXPECT_TRUE(Cells().empty());
}

TEST_F(FileRecordTest, CombiningAddsToNumbersAndLeavesOtherCells)
{
    PutNumber(A(0, 0), 10);
    ASSERT_EQ(CMPutLabel(A(0, 1), "'keep", 0), 0u);
    load_.mode = kCMLoadCombine;
    load_.lastSheet = 3;
    load_.wholeFile = 1;
    struct Case {
        const char* id;
        uint8_t operation;
        CMCellAddr cell;
        std::string value;
    } cases[] = {
        {"add", 2, A(0, 0), "14.000000"},
        {"subtract", 3, A(0, 0), "10.000000"},
        {"label kept", 2, A(0, 1), "'keep"},
        {"empty cell", 2, A(0, 2), "4.000000"},
    };
    // The cases run in order on the same store: 10 + 4 = 14, and then 14 - 4 = 10 in the same
    // cell. A label is left as it is, and an empty cell counts as zero.
    for (const Case& c : cases) {
        load_.combine = c.operation;
        EXPECT_EQ(Feed(Record(39, c.cell, Bytes(4))), 0) << c.id;
        EXPECT_EQ(StoreTest::Value(c.cell), c.value) << c.id;
    }
    load_.combine = 2;
    // While combining, a label record is accepted without error but stores nothing, even where the
    // cell is empty.
    EXPECT_EQ(Feed(Record(22, A(0, 3), Text("'dropped"))), 0);
    EXPECT_EQ(CMCellTypeByte(A(0, 3)), 0);
}

TEST_F(FileRecordTest, AddressesAreMappedOrRefusedByTheLoadMode)
{
    load_.mode = kCMLoadCombine;
    load_.lastSheet = 2;
    load_.originColumn = 0;
    load_.destColumn = 250;
    load_.destRow = 1;
    load_.sourceFirst = A(0, 0);
    load_.sourceLast = CMAddrMake(20, 65535, 3);
    uint32_t accepted;
    // Column 3 moves by 250 to 253 and row 4 by 1 to 5.
    EXPECT_EQ(CMLoadMapAddress(A(3, 4), &load_, &accepted), A(253, 5));
    EXPECT_EQ(accepted, 1u);
    // Column 10 would land on 260 and row 65535 on 65536, both off the grid; sheet 3 lies past the
    // last sheet, 2; and column 21 is outside the source range.
    for (CMCellAddr refused : {A(10, 0), A(0, 65535), CMAddrMake(0, 0, 3), A(21, 0)}) {
        // A refused address comes back unchanged, so only the accepted flag tells the caller to
        // drop the cell.
        EXPECT_EQ(CMLoadMapAddress(refused, &load_, &accepted), refused);
        EXPECT_EQ(accepted, 0u);
    }
    EXPECT_EQ(Feed(Record(39, A(10, 0), Bytes(1))), 0);  // refused quietly
    EXPECT_TRUE(Cells().empty());

    // Opening: the file's sheets follow the sheet base, and none wraps past the grid's last.
    load_ = CMLoadContext{};
    load_.sheetCount = 4;
    load_.sheetBase = 252;
    // 252 + 3 = 255 is the last sheet and still accepted; with a base of 254, below, the sum 257
    // is refused.
    EXPECT_EQ(CMLoadMapAddress(CMAddrMake(1, 2, 3), &load_, &accepted), CMAddrMake(1, 2, 255));
    EXPECT_EQ(accepted, 1u);
    load_.sheetBase = 254;
    EXPECT_EQ(CMLoadMapAddress(CMAddrMake(1, 2, 3), &load_, &accepted), CMAddrMake(1, 2, 3));
    EXPECT_EQ(accepted, 0u);

    // Reading a link's values stops at the first cell past its target sheet.
    load_ = CMLoadContext{};
    load_.mode = kCMLoadLinkValues;
    load_.lastSheet = 0;
    load_.rangeFirst = A(0, 0);
    load_.rangeLast = A(1, 1);
    EXPECT_EQ(Feed(Record(39, A(1, 1), Bytes(3))), 0);
    EXPECT_EQ(CMCellNumber(A(1, 1)), 3);
    // A cell on the target sheet but outside the range is passed over with 0, because later
    // records may still lie inside it.
    EXPECT_EQ(Feed(Record(39, A(2, 2), Bytes(3))), 0);  // outside the range
    // Sheet 1 is past the last wanted sheet, 0, so the answer is -1 and the context is marked,
    // which tells the end of the range apart from an error.
    EXPECT_EQ(Feed(Record(39, CMAddrMake(0, 0, 1), Bytes(3))), -1);
    EXPECT_EQ(load_.pastTarget, 1u);
}

}  // namespace

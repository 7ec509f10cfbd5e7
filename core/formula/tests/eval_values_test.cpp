// Values across the library boundary and referenced cells: cell-value records and typed values
// pushed and popped back, cells read into records, cells of another loaded file and of a linked
// file that is not loaded, cells at offsets in a range, and rows of values stored through an
// iterator.
#include "core/formula/fmdispatch.h"
#include "testsupport/formula/eval_fixture.h"

#include <cstring>

namespace {

// Exercises the value stack as the meeting point of caller records, stored cells and evaluated
// formulas. The tests push records, typed fields or cells, look at the top entry through Describe,
// and check that the stack depth returns to zero. FileCellsTest adds a second loaded file and a
// summing body for opcode 80, which adds up through a global because its cell callback captures
// nothing. The last test runs the other way and moves stack entries into cells row by row. Input
// records come from a small builder in which a non-null text wins over the number.
CECellValue Record(uint8_t kind, double number = 0, const char* text = nullptr)
{
    CECellValue v{};
    v.kind = kind;
    if (text)
        v.payload.text = text;
    else
        v.payload.number = number;
    return v;
}

TEST_F(EvalTest, ValueRecordsPushedAndPoppedBack)
{
    // The packed record is filled by hand because Record only writes the number or the text member
    // of the payload.
    FMPacked32 packed;
    ASSERT_TRUE(FMPackDouble(2.5, &packed));
    CECellValue packedRecord{};
    packedRecord.kind = kCEValuePacked;
    packedRecord.payload.packed = packed;
    struct Case {
        const char* id;
        CECellValue in;
        uint8_t kind;  // popped back
        double number;
        const char* text;
    };
    // The round trip does not keep the input kind in every case: a blank comes back as the number
    // 0, the kCEValueFromFormula bit is lost, and a packed 2.5 returns as a plain number.
    const Case cases[] = {
        {"blank", Record(kCEValueBlank), kCEValueNumber, 0, nullptr},
        {"number", Record(kCEValueNumber, -7.25), kCEValueNumber, -7.25, nullptr},
        {"formula's number", Record(kCEValueNumber | kCEValueFromFormula, 3), kCEValueNumber, 3, nullptr},
        {"packed", packedRecord, kCEValueNumber, 2.5, nullptr},
        {"text", Record(kCEValueString, 0, "abc"), kCEValueString, 0, "abc"},
        {"ERR", Record(kCEValueErr), kCEValueErr, 0, nullptr},
        {"NA", Record(kCEValueNA), kCEValueNA, 0, nullptr},
    };
    for (const Case& c : cases) {
        FMNStackPushValue(&c.in);
        ASSERT_EQ(FMNStackDepth(), 1u) << c.id;
        // Left uninitialised on purpose of the check: the kind compared below has to be written by
        // the pop itself.
        CECellValue out;
        FMNStackPopToValue(&out);
        EXPECT_EQ(FMNStackDepth(), 0u) << c.id;
        EXPECT_EQ(out.kind, c.kind) << c.id;
        if (c.text) {
            EXPECT_STREQ(out.payload.text, c.text) << c.id;
            EXPECT_NE(out.payload.text, c.in.payload.text) << c.id << ": the caller's own copy";
            // The popped text is a block of its own from the string pool, so the receiver of the
            // record has to free it; the input literal is never freed.
            CMStrPoolFreeString(const_cast<char*>(out.payload.text));
        } else if (c.kind == kCEValueNumber) {
            EXPECT_EQ(out.payload.number, c.number) << c.id;
        }
    }
    // Kind 8 is expected to leave the depth at 0, so a caller cannot assume that a push always
    // adds an entry.
    CECellValue unknown = Record(8);
    FMNStackPushValue(&unknown);
    EXPECT_EQ(FMNStackDepth(), 0u) << "a kind that is no value pushes nothing";
    CECellValue fromEmpty;
    FMNStackPopToValue(&fromEmpty);
    EXPECT_EQ(fromEmpty.kind, kCEValueErr) << "nothing to pop";
}

TEST_F(EvalTest, TypedValuesPushedByKind)
{
    double number = 4;
    const char* text = "typed";
    CMRefRecord r;
    // The interned record is held by this test until the CMRefUse call after the loop, because the
    // range case pushes its handle.
    CMRefHandle single = CMRefInternRange(CMRefMakeRange(&r, kNumber, kNumber), 0, 0);
    ASSERT_NE(single, 0u);
    struct Case {
        uint8_t kind;
        const void* field;
        // The size returned by the push. For the owned text it is 6, the five letters of "typed"
        // plus the terminator, while the label and borrowed cases return the size of a pointer.
        // Kind 3 reports 8 although it pushes a blank.
        uint32_t size;
        std::string value;
        uint8_t tag;
    };
    const Case cases[] = {
        {kFMTagNumber, &number, 8, "4", kFMTagNumber},
        {kFMTagLabel, &text, sizeof text, "\"typed\"", kFMTagLabel},
        {kFMTagBorrowed, &text, sizeof text, "\"typed\"", kFMTagBorrowed},
        {kFMTagOwned, &text, 6, "\"typed\"", kFMTagOwned},
        {kFMTagRange, &single, 12, "1", kFMTagRange},
        {kFMTagErr, &number, 0, "ERR", kFMTagErr},
        {kFMTagNA, &number, 0, "NA", kFMTagNA},
        {3, &number, 8, "blank", kFMTagBlank},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FMNStackPushTyped(c.field, c.kind), c.size) << int(c.kind);
        EXPECT_EQ(FMNStackAt(0)->tag, c.tag) << int(c.kind);
        if (c.tag == kFMTagOwned) {
            EXPECT_NE(FMNStackStringAt(0), text) << "a copy of its own";
        }
        // The tag has to be checked before this step, since dereferencing replaces the range entry
        // with the value of its one cell, here the 1 in kNumber.
        if (c.tag == kFMTagRange) NStackDerefRange();
        EXPECT_EQ(Describe(), c.value) << int(c.kind);
        FMNStackDrop();
    }
    CMRefUse(single, 0);

    CMCellValue stored{};
    double five = 5;
    // A stored number is simply the bit pattern of the double, so the bytes are copied without
    // conversion.
    std::memcpy(&stored.bits, &five, sizeof five);
    EXPECT_EQ(FMNStackPushCellNumber(&stored), 1u);
    EXPECT_EQ(Describe(), "5");
    FMNStackDrop();
    // Any other value is marked by kCMNonNumber, with its kind shifted up by 40 bits. NA is still
    // accepted by the number push and arrives as NA.
    stored.bits = kCMNonNumber | uint64_t(kCMValueNA) << 40;
    EXPECT_EQ(FMNStackPushCellNumber(&stored), 1u);
    EXPECT_EQ(Describe(), "NA");
    FMNStackDrop();
    stored.bits = kCMNonNumber | uint64_t(kCMValueString) << 40;
    // The return value counts the entries pushed, so 0 tells the caller that there is nothing to
    // drop.
    EXPECT_EQ(FMNStackPushCellNumber(&stored), 0u);
    EXPECT_EQ(FMNStackDepth(), 0u) << "a text value is no number";
}

TEST_F(EvalTest, CellsReadIntoRecords)
{
    double twoAndAHalf = 2.5, seven = 7;
    CMCellAddr packed = CMAddrMake(1, 0, 0), formula = CMAddrMake(1, 1, 0), textFormula = CMAddrMake(1, 2, 0);
    ASSERT_EQ(CMPutNumber(packed, &twoAndAHalf), 0u);
    Compiled sum = Compile("A1+6");
    // The result is handed to the store together with the code, so the formula cell already reads
    // as 7 without a recalculation. The number agrees with the formula: A1 holds 1, and 1+6 is 7.
    CMEvalValue value{kCMValueNumber, seven, nullptr};
    ASSERT_EQ(CMFormulaStore(formula, 0, sum.code.data(), sum.length, 0, &value, 0), 0u);
    Compiled text = Compile("\"t\"");
    value = {kCMValueString, 0, static_cast<char*>(CMStrPoolAlloc(2))};
    value.text[0] = 't';
    ASSERT_EQ(CMFormulaStore(textFormula, 0, text.code.data(), text.length, 0, &value, 0), 0u);
    struct Case {
        CMCellAddr cell;
        uint8_t kind;
        double number;
        const char* text;
    };
    const Case cases[] = {
        {kNumber, kCEValueNumber, 1, nullptr},
        {packed, kCEValueNumber, 2.5, nullptr},
        {kLabel, kCEValueString, 0, "abc"},
        {kErr, kCEValueErr, 0, nullptr},
        {kNA, kCEValueNA, 0, nullptr},
        {kBlank, kCEValueBlank, 0, nullptr},
        {formula, kCEValueNumber | kCEValueFromFormula, 7, nullptr},
        {textFormula, kCEValueString | kCEValueFromFormula, 0, "t"},
    };
    for (const Case& c : cases) {
        CECellValue out;
        CMCellToValueRecord(c.cell, &out, 1);
        EXPECT_EQ(out.kind, c.kind) << c.cell;
        if (c.text) {
            EXPECT_STREQ(out.payload.text, c.text) << c.cell;
        } else if (c.kind & kCEValueNumber) {
            EXPECT_EQ(out.payload.number, c.number) << c.cell;
        }
    }
    // Reading a cell into a record leaves no entry on the value stack.
    EXPECT_EQ(FMNStackDepth(), 0u);
}

// The sum of what a walk delivers, for the walks of these tests.
double gSum = 0;
// Leaves exactly one result for count arguments. All arguments are walked even after one has
// failed, so that none stays on the stack below the result.
void SumBody(int32_t count)
{
    // The total is global and survives from one call to the next, so it must start again at 0.
    gSum = 0;
    bool failed = false;
    for (int32_t i = 0; i < count; ++i) {
        // A successful walk takes its argument off, so a depth of 1 becomes 0. An unchanged depth
        // means that something still stands in the argument's place.
        uint32_t depth = FMNStackDepth();
        // The callback has to drop each delivered value itself. Entries that are not numbers are
        // dropped without adding to the sum.
        FMArgForEachCell([] {
            if (NStackClassifyAt(0) == kFMTagNumber) gSum += FMNStackAt(0)->number;
            FMNStackDrop();
        });
        // An unreadable range leaves ERR where its argument was.
        if (FMNStackDepth() == depth) failed = true, FMNStackDrop();
    }
    failed ? FMNStackPushErr() : NStackPushReal(gSum);
}

// A second loaded file on global sheets 3 and 4, and a link to a file that is not loaded; the
// link's cells must never be read from this store's sheets of the same numbers.
class FileCellsTest : public EvalTest {
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        int32_t second = -1;
        // The sheets start at 3, right behind the three sheets 0 to 2 of the first file.
        ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &second), 0u);
        second_ = int16_t(second);
        double five = 5, seven = 7, local = 100;
        ASSERT_EQ(CMPutNumber(CMAddrMake(0, 0, 3), &five), 0u);
        ASSERT_EQ(CMPutNumber(CMAddrMake(0, 1, 3), &seven), 0u);
        ASSERT_EQ(CMPutNumber(CMAddrMake(1, 2, 0), &local), 0u);  // B3 of this file
        // The same number serves the hand-built code of OtherFile and the compiled @SUM formulas,
        // so both end in SumBody.
        FMSetOpBody(80, SumBody);
    }
    void TearDown() override
    {
        FMSetOpBody(80, nullptr);
        EvalTest::TearDown();
    }
    // A shared record of the second file's cells (global sheets), in code with opcode 2.
    std::vector<FMCode> OtherFile(CMCellAddr first, CMCellAddr last, bool sum)
    {
        CMRefRecord r;
        CMRefMakeRange(&r, first, last);
        // The file is set after the range is made and before it is interned, so that the interned
        // record already belongs to the second file.
        r.fileId = second_;
        CMRefHandle h = CMRefInternRange(&r, 0, 0);
        // One opcode byte followed by the four bytes of the handle. With sum set, the function
        // number 80 and an argument count of 1 follow, then the end code, eight bytes in all.
        std::vector<FMCode> code = {kFMOpRef, 0, 0, 0, 0};
        FMPut32(code.data() + 1, h);
        if (sum) {
            code.push_back(80);
            code.push_back(1);
        }
        code.push_back(kFMOpEnd);
        return code;
    }
    std::string Run(const std::vector<FMCode>& code)
    {
        FMEvalFormula(code.data());
        std::string value = Describe();
        FMNStackDrop();
        // The handle is read back out of bytes 1 to 4 and released only after evaluation, since
        // the code refers to its record until then.
        CMRefUse(FMGet32(code.data() + 1), 0);
        return value;
    }
    int16_t second_ = -1;
};

TEST_F(FileCellsTest, CellsOfALoadedFileAndOfOneThatIsNot)
{
    EXPECT_EQ(Run(OtherFile(CMAddrMake(0, 3, 3), CMAddrMake(0, 3, 3), false)), "blank");
    EXPECT_EQ(Run(OtherFile(CMAddrMake(0, 0, 3), CMAddrMake(0, 0, 3), false)), "5");
    // 5 and 7 from the second file's A1 and A2. The same two cells without a function around them
    // give ERR in the next check.
    EXPECT_EQ(Run(OtherFile(CMAddrMake(0, 0, 3), CMAddrMake(0, 1, 3), true)), "12");
    EXPECT_EQ(Run(OtherFile(CMAddrMake(0, 0, 3), CMAddrMake(0, 1, 3), false)), "ERR") << "several cells";
    // This file's own B3 holds 100, so a link wrongly read from local sheet 0 would show 100 here.
    EXPECT_EQ(Eval("<<other.wk>>B3"), "ERR");
    EXPECT_EQ(Eval("<<other.wk>>B3+1"), "ERR");
    EXPECT_EQ(Eval("@SUM(<<other.wk>>A1..B4)"), "ERR");
    EXPECT_EQ(Eval("@SUM(A1..B4)"), "101") << "the same cells of this file";
}

TEST_F(FileCellsTest, CellsAtOffsetsInARange)
{
    CMRefRecord r;
    CMRefHandle local = CMRefInternRange(CMRefMakeRange(&r, CMAddrMake(0, 0, 0), CMAddrMake(1, 2, 0)), 0, 0);
    int16_t link = 0;
    ASSERT_EQ(CMLinkFindOrAdd("other.wk", &link), 0u);
    CMRefMakeRange(&r, CMAddrMake(0, 0, 0), CMAddrMake(1, 2, 0));
    // The record of a local range is turned into one of the link by changing its kind and file;
    // the cells stay the same.
    r.kind = kCMRefCell;
    r.fileId = link;
    CMRefHandle linked = CMRefInternRange(&r, 0, 0);
    struct Case {
        CMRefHandle ref;
        // Column and row offsets from the first cell. The range A1..B3 allows 0 to 1 and 0 to 2,
        // so 2,0 and 0,3 return -1 and push nothing. The unloaded link still returns 0 and pushes
        // ERR, so success does not promise a usable value.
        uint32_t dc, dr;
        int32_t result;
        const char* value;
    };
    const Case cases[] = {
        {local, 0, 0, 0, "1"},      {local, 1, 2, 0, "100"},    {local, 0, 1, 0, "\"abc\""},
        {local, 2, 0, -1, nullptr}, {local, 0, 3, -1, nullptr}, {linked, 1, 2, 0, "ERR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMPushRangeCellAt(c.ref, c.dc, c.dr, 0), c.result) << c.dc << "," << c.dr;
        if (!c.value) {
            EXPECT_EQ(FMNStackDepth(), 0u);
            continue;
        }
        EXPECT_EQ(Describe(), c.value) << c.dc << "," << c.dr;
        FMNStackDrop();
    }
    EXPECT_EQ(CMPushRefCellValue(local, 1), -1) << "not one cell";
    EXPECT_EQ(CMPushRefCellValue(local, 0), 0) << "its first cell";
    EXPECT_EQ(Describe(), "1");
    FMNStackDrop();
    CMRefUse(local, 0);
    CMRefUse(linked, 0);
}

TEST_F(EvalTest, RowsStoredThroughAnIterator)
{
    CMRefRecord r;
    CMRangeIter it;
    // Two columns by two rows, D1..E2 on sheet 1, so each stored row takes two entries.
    ASSERT_EQ(CMRangeIterInit(CMRefMakeRange(&r, CMAddrMake(3, 0, 1), CMAddrMake(4, 1, 1)), 0, 0, &it), 1u);
    // Each row's values in column order, the last column on top.
    FMNStackPushString("x");
    NStackPushReal(2.5);
    ASSERT_EQ(CMRangeIterStoreRow(&it), 0u);
    FMNStackPushErr();
    FMNStackPushBlank();
    ASSERT_EQ(CMRangeIterStoreRow(&it), 0u);
    EXPECT_EQ(FMNStackDepth(), 0u);
    NStackPushReal(1);
    NStackPushReal(2);
    // Both rows are used up, so a third store reports the end. It still removes its two entries,
    // and the caller must not drop them again.
    EXPECT_EQ(CMRangeIterStoreRow(&it), uint32_t(kCMRefErrIterDone));
    EXPECT_EQ(FMNStackDepth(), 0u) << "the values of a row past the range are dropped";
    const std::pair<CMCellAddr, const char*> cells[] = {
        {CMAddrMake(3, 0, 1), "\"x\""},
        {CMAddrMake(4, 0, 1), "2.5"},
        {CMAddrMake(3, 1, 1), "ERR"},
        {CMAddrMake(4, 1, 1), "blank"},
    };
    for (const auto& [cell, value] : cells) {
        CMPushCellValue(cell);
        EXPECT_EQ(Describe(), value) << cell;
        FMNStackDrop();
    }
}

}  // namespace

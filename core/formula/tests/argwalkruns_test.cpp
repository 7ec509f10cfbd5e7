// Range walks that read numbers straight from the column blocks and hand stretches of them over
// in one call: the same values, in the same order and number, as the range walk cell by cell, in
// every mode, over every kind of cell, down columns and across rows.
#include "core/formula/fmmarks.h"
#include "testsupport/formula/eval_fixture.h"

#include <cstring>
#include <string>

namespace {

class ArgWalkRunsTest : public EvalTest {
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        // Numbers across a block boundary, broken by a label and by a formula's number.
        for (uint32_t row = 500; row < 530; ++row) {
            double x = row + 0.25;
            ASSERT_EQ(CMPutNumber(CMAddrMake(1, row, 0), &x), 0u);
        }
        ASSERT_EQ(CMPutLabel(CMAddrMake(1, 515, 0), "y", '\''), 0u);
        Compiled nine = Compile("9");
        CMEvalValue value{kCMValueNumber, 9, nullptr};
        ASSERT_EQ(CMFormulaStore(CMAddrMake(1, 520, 0), 0, nine.code.data(), nine.length, 0, &value, 0), 0u);
        // Column D: each kind of cell beside numbers, a formula of each kind of value.
        const char* kinds = "NPSFAnLeTEKBN-NN";
        for (uint32_t row = 0; kinds[row]; ++row) Put(CMAddrMake(3, row, 0), kinds[row], row);
        seen.clear();
        runs = 0;
    }

    // N number, P packed, S short packed, F number with an attachment, A an attachment alone,
    // L label, e error, and formulas whose value is n a number, T a text, E ERR, K NA, B none;
    // '-' nothing.
    void Put(CMCellAddr a, char kind, uint32_t row)
    {
        double x = row * 1.5;
        Compiled code = Compile("1");
        CMEvalValue value{kCMValueNumber, x, nullptr};
        switch (kind) {
        case 'N':
        case 'F':
        case 'A':
            ASSERT_EQ(CMPutNumber(a, &x), 0u);
            if (kind != 'N') {
                ASSERT_EQ(CMSlotSetBits(a, kCMTypeAttached), 0u);
            }
            if (kind == 'A') {
                ASSERT_EQ(CMCellErase(a, 0), 0u);
            }
            return;
        case 'P':
            ASSERT_EQ(CMPutPacked(a, (row << 6) | 0x20), 0u);
            return;
        case 'S': {
            CMCellContents contents{reinterpret_cast<void*>(uintptr_t(row << 4)), kCMKindShortPacked};
            ASSERT_EQ(CMPutCell(a, &contents, 1), 0u);
            return;
        }
        case 'L':
            ASSERT_EQ(CMPutLabel(a, "lab", '\''), 0u);
            return;
        case 'e':
            ASSERT_EQ(CMPutError(a, kCMValueNA), 0u);
            return;
        case 'T':
            value = {kCMValueString, 0, static_cast<char*>(CMStrPoolAlloc(4))};
            std::memcpy(value.text, "txt", 4);
            break;
        case 'E':
            value = {kCMValueErr, 0, nullptr};
            break;
        case 'K':
            value = {kCMValueNA, 0, nullptr};
            break;
        case 'B':
            value = {kCMValueNone, 0, nullptr};
            break;
        case '-':
            return;
        }
        ASSERT_EQ(CMFormulaStore(a, 0, code.code.data(), code.length, 0, &value, 0), 0u);
    }

    static inline std::string seen;
    static inline uint32_t runs;  // stretches of more than one number
    static void Record()
    {
        seen += Describe() + " ";
        FMNStackDrop();
    }
    static void RecordRun(const uint64_t* bits, uint32_t n)
    {
        if (n > 1) ++runs;
        for (uint32_t i = 0; i < n; ++i) {
            NStackPushReal(FMRunNumber(bits, i));
            Record();
        }
    }
    // What a walk of the range first..last delivered, with its count.
    template <typename Walk>
    static std::string Walked(Walk walk, CMCellAddr first, CMCellAddr last)
    {
        uint32_t mark = NStackTempMark();
        CMRefRecord r;
        NStackPushTempRange(CMRefMakeRange(&r, first, last));
        seen.clear();
        uint32_t n = walk();
        NStackEndCleanup(mark);
        return std::to_string(n) + ": " + seen;
    }
};

TEST_F(ArgWalkRunsTest, StretchesArriveAsTheCellsOneByOne)
{
    struct Mode {
        uint32_t (*plain)(FMCellCallback);
        uint32_t (*runs)(FMCellCallback, FMNumberRunCallback);
    };
    const Mode modes[] = {
        {FMArgForEachCell, FMArgForEachCellRuns},
        {FMArgWalkAll, FMArgWalkAllRuns},
        {FMArgWalkNumeric, FMArgWalkNumericRuns},
    };
    const uint32_t modeWords[] = {16, 0, 2048};
    const CMCellAddr corners[][2] = {
        {CMAddrMake(0, 490, 0), CMAddrMake(2, 540, 0)}, {CMAddrMake(1, 505, 0), CMAddrMake(1, 512, 0)},
        {CMAddrMake(1, 520, 0), CMAddrMake(1, 520, 0)},  // the formula alone
        {CMAddrMake(0, 0, 0), CMAddrMake(0, 4, 0)},  // every kind of cell
        {CMAddrMake(3, 0, 0), CMAddrMake(3, 20, 0)},  // every kind of formula value
        {CMAddrMake(0, 3, 0), CMAddrMake(5, 3, 0)},  // across a row
        {CMAddrMake(0, 2, 0), CMAddrMake(4, 4, 0)},  // a few rows, read across them
        {CMAddrMake(0, 510, 0), CMAddrMake(2, 513, 0)},  // across a span's edge
        {CMAddrMake(0, 0, 0), CMAddrMake(40, 1, 0)},  // past the sheet's last column
        {CMAddrMake(0, 0, 0), CMAddrMake(4, 12, 0)},  // a block of rows and columns
        {CMAddrMake(3, 0, 0), CMAddrMake(3, 65535, 0)},  // to the last row
    };
    for (size_t m = 0; m < std::size(modes); ++m)
        for (const auto& c : corners) {
            std::string expected = Walked(
                [&] {
                    FMNStackPopPointer();  // the range the walks take
                    CMRefRecord r;
                    return FMRangeWalk(CMRefMakeRange(&r, c[0], c[1]), modeWords[m], Record);
                },
                c[0], c[1]);
            EXPECT_EQ(Walked([&] { return modes[m].plain(Record); }, c[0], c[1]), expected) << "mode " << m;
            EXPECT_EQ(Walked([&] { return modes[m].runs(Record, RecordRun); }, c[0], c[1]), expected)
                << "mode " << m;
        }
    EXPECT_GT(runs, 0u);
    // A lone value is no stretch.
    seen.clear();
    NStackPushReal(4);
    EXPECT_EQ(FMArgWalkNumericRuns(Record, RecordRun), 1u);
    EXPECT_EQ(seen, "4 ");
}

}  // namespace

// Range walks that hand stretches of plain numbers over in one call: the same values, in the
// same order and number, as the walks cell by cell, in every mode.
#include "core/formula/fmmarks.h"
#include "core/formula/tests/eval_fixture.h"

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
        seen.clear();
        runs = 0;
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
    const CMCellAddr corners[][2] = {
        {CMAddrMake(0, 490, 0), CMAddrMake(2, 540, 0)},
        {CMAddrMake(1, 505, 0), CMAddrMake(1, 512, 0)},
        {CMAddrMake(1, 520, 0), CMAddrMake(1, 520, 0)},  // the formula alone
        {CMAddrMake(0, 0, 0), CMAddrMake(0, 4, 0)},  // every kind of cell
    };
    for (size_t m = 0; m < std::size(modes); ++m)
        for (const auto& c : corners) {
            std::string expected = Walked([&] { return modes[m].plain(Record); }, c[0], c[1]);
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

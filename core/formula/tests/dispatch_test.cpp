// @function dispatch: the extended call's number and error rules, failure exits that leave
// enclosing operands alone, the balance check of bodies, and range walks in their three modes.
#include "core/formula/fmmarks.h"
#include "testsupport/formula/eval_fixture.h"

#include <string>

namespace {

constexpr uint32_t kAbs = 33;
constexpr uint32_t kFisher = 344;
constexpr uint32_t kIsBlank = 281;

// A numeric body: the magnitude of its one argument, with the common failure exit.
void AbsBody(int32_t)
{
    if (!NStackCheckNum1()) return;
    FMStackValue* v = FMNStackAt(0);
    v->number = std::fabs(v->number);
}

void FortyTwo(int32_t count)
{
    FMNStackDropN(uint32_t(count));
    NStackPushReal(42);
}

class DispatchTest : public EvalTest {
protected:
    void TearDown() override
    {
        FMSetOpBody(kAbs, nullptr);
        FMSetExtendedBody(kFisher, nullptr);
        FMSetExtendedBody(kIsBlank, nullptr);
        EvalTest::TearDown();
    }
};

TEST_F(DispatchTest, NumericArgumentConventions)
{
    FMSetOpBody(kAbs, AbsBody);
    EXPECT_EQ(Eval("@ABS(-3)"), "3");
    EXPECT_EQ(Eval("@ABS(A2)"), "0") << "a text computes with 0";
    EXPECT_EQ(Eval("@ABS(A3)"), "0") << "a blank computes with 0";
    EXPECT_EQ(Eval("@ABS(!A1)"), "1") << "a single-cell range gives its cell";
    EXPECT_EQ(Eval("@ABS(A1..A2)"), "ERR");
    EXPECT_EQ(Eval("@ABS(A5)"), "NA");
    EXPECT_EQ(Eval("1+@ABS(A1..A2)"), "ERR") << "a failing body inside an expression";
    EXPECT_EQ(Eval("2*(1+@ABS(A1..A2))+@ABS(-1)"), "ERR");
    EXPECT_EQ(Eval("@IF(@ABS(A4);1;2)"), "ERR");
}

TEST_F(DispatchTest, ExtendedCalls)
{
    EXPECT_EQ(Eval("@FISHER(1)"), "NA") << "no body yet: the filler";
    FMSetExtendedBody(kFisher, FortyTwo);
    EXPECT_EQ(Eval("@FISHER(1)"), "42");
    EXPECT_EQ(Eval("@FISHER(A4)"), "ERR") << "an ERR argument skips the body";
    EXPECT_EQ(Eval("@FISHER(A5)"), "NA");
    EXPECT_EQ(Eval("1+@FISHER(A2)"), "43");
    FMSetExtendedBody(kIsBlank, FortyTwo);
    EXPECT_EQ(Eval("@ISBLANK(A4)"), "42") << "281 sees its ERR argument";
    // Function numbers outside 167..381 are NA, with their arguments dropped.
    for (uint32_t number : {166u, 382u, 0u}) {
        FMCode code[] = {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, kFMOpExtended, 2, kFMOpEnd};
        FMPut32(code + 1, 0x40);
        FMPut32(code + 6, number << 6);
        FMEvalFormula(code);
        EXPECT_EQ(Describe(), "NA") << number;
        FMNStackDrop();
    }
}

TEST_F(DispatchTest, FailureExitKeepsTheEnclosingOperands)
{
    FMSetOpBody(kAbs, [](int32_t count) { AtCheckArgCount(count, 0); });
    EXPECT_EQ(Eval("5+@ABS(1)"), "ERR");
    EXPECT_EQ(Eval("@ABS(A5)"), "NA") << "an NA argument is passed on";
    NStackPushReal(7);
    EXPECT_EQ(Eval("@ABS(A4)"), "ERR");
    EXPECT_EQ(FMNStackAt(0)->number, 7) << "entries of an outer evaluation are untouched";
    FMNStackDrop();
}

TEST_F(DispatchTest, UnbalancedBodyIsCaught)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the balance check is a debug-build check";
#endif
    FMSetOpBody(kAbs, [](int32_t) { FMNStackPushOne(); });
    EXPECT_EQ(Eval("2+@ABS(3)"), "ERR");
    EXPECT_EQ(gFMBodyImbalances, imbalances_ + 1);
    FMSetOpBody(kAbs, [](int32_t) { FMNStackDrop2(); });
    EXPECT_EQ(Eval("2+@ABS(3)"), "ERR");
    EXPECT_EQ(gFMBodyImbalances, imbalances_ + 2);
    imbalances_ = gFMBodyImbalances;
}

// Cells of the walks: B1 2, B2 "x", B3 empty, B4 3, B5 a formula with a text; column C lies
// past the sheet's last column.
class WalkTest : public DispatchTest {
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        double two = 2, three = 3;
        ASSERT_EQ(CMPutNumber(CMAddrMake(1, 0, 0), &two), 0u);
        ASSERT_EQ(CMPutLabel(CMAddrMake(1, 1, 0), "x", '\''), 0u);
        ASSERT_EQ(CMPutNumber(CMAddrMake(1, 3, 0), &three), 0u);
        Compiled text = Compile("\"t\"");
        CMEvalValue value{kCMValueString, 0, nullptr};
        value.text = static_cast<char*>(CMStrPoolAlloc(2));
        value.text[0] = 't';
        ASSERT_EQ(CMFormulaStore(CMAddrMake(1, 4, 0), 0, text.code.data(), text.length, 0, &value, 0), 0u);
        seen.clear();
    }
    static inline std::string seen;
    double three_ = 3;
    static void Record()
    {
        FMStackValue* v = FMNStackAt(0);
        seen += Describe() + "/" + std::to_string(v->tag) + " ";
        FMNStackDrop();
    }
    std::string Walk(uint32_t (*walk)(FMCellCallback), CMCellAddr first, CMCellAddr last)
    {
        uint32_t mark = NStackTempMark();
        CMRefRecord r;
        NStackPushTempRange(CMRefMakeRange(&r, first, last));
        seen.clear();
        uint32_t n = walk(Record);
        NStackEndCleanup(mark);
        return std::to_string(n) + ": " + seen;
    }
};

TEST_F(WalkTest, ModesDeliverWhatTheyShould)
{
    CMCellAddr b1 = CMAddrMake(1, 0, 0), c5 = CMAddrMake(2, 4, 0);
    EXPECT_EQ(Walk(FMArgForEachCell, b1, c5), "4: 2/17 \"x\"/18 3/17 \"t\"/20 ");
    EXPECT_EQ(Walk(FMArgWalkNumeric, b1, c5), "2: 2/17 3/17 ");
    // Mode 0: the empty B3 and every cell of column C as blanks.
    std::string all = Walk(FMArgWalkAll, b1, c5);
    EXPECT_EQ(all.substr(0, all.find(' ', 30)), "10: 2/17 \"x\"/18 blank/48 3/17 \"t\"/20");
    EXPECT_EQ(FMWalkMode(), 16u);
    EXPECT_EQ(Walk(FMArgWalkNumeric, CMAddrMake(1, 1, 0), CMAddrMake(1, 1, 0)), "0: ") << "labels only";
    // A lone argument that is not a range.
    FMNStackPushStringRef("lone");
    EXPECT_EQ(FMArgWalkNumeric(Record), 0u);
    FMNStackPushStringRef("lone");
    EXPECT_EQ(FMArgForEachCell(Record), 1u);
    EXPECT_EQ(seen, "\"lone\"/4 ");
}

// Stretches of numbers, read straight from the store's slots, arrive as the plain range walk
// delivers them: the same values, tags, source cells and order, in every mode, across a block
// boundary, a label and formulas inside the stretch, columns past the sheet's last, and rows.
TEST_F(WalkTest, NumberStretchesArriveAsTheRangeWalkDeliversThem)
{
    for (uint32_t row = 500; row < 530; ++row) {
        double x = row;
        ASSERT_EQ(CMPutNumber(CMAddrMake(1, row, 0), &x), 0u);
    }
    ASSERT_EQ(CMPutLabel(CMAddrMake(1, 515, 0), "y", '\''), 0u);
    ASSERT_EQ(CMPutNumber(CMAddrMake(1, 65535, 0), &three_), 0u);
    Compiled one = Compile("9");
    CMEvalValue nine{kCMValueNumber, 9, nullptr};
    ASSERT_EQ(CMFormulaStore(CMAddrMake(1, 520, 0), 0, one.code.data(), one.length, 0, &nine, 0), 0u);
    ASSERT_EQ(CMFormulaStore(CMAddrMake(2, 520, 0), 0, one.code.data(), one.length, 0, nullptr, 0), 0u);
    static std::string cells;
    auto record = [] {
        FMStackValue* v = FMNStackAt(0);
        cells += Describe() + "/" + std::to_string(v->tag) + "@" + std::to_string(v->source) + " ";
        FMNStackDrop();
    };
    struct Mode {
        uint32_t (*walk)(FMCellCallback);
        uint32_t mode;
    };
    const Mode modes[] = {{FMArgForEachCell, 16}, {FMArgWalkAll, 0}, {FMArgWalkNumeric, 2048}};
    const CMCellAddr corners[][2] = {
        {CMAddrMake(1, 0, 0), CMAddrMake(2, 600, 0)},
        {CMAddrMake(1, 505, 0), CMAddrMake(1, 512, 0)},
        {CMAddrMake(1, 65500, 0), CMAddrMake(1, 65535, 0)},
        {CMAddrMake(0, 520, 0), CMAddrMake(3, 520, 0)},  // one row: a formula's number, one without a value
        {CMAddrMake(0, 0, 0), CMAddrMake(3, 0, 0)},
    };
    for (const Mode& m : modes)
        for (const auto& c : corners) {
            CMRefRecord r;
            CMRefMakeRange(&r, c[0], c[1]);
            cells.clear();
            uint32_t expectedCount = FMRangeWalk(&r, m.mode, record);
            std::string expected = cells;
            uint32_t mark = NStackTempMark();
            NStackPushTempRange(&r);
            cells.clear();
            EXPECT_EQ(m.walk(record), expectedCount) << m.mode;
            NStackEndCleanup(mark);
            EXPECT_EQ(cells, expected) << m.mode;
        }
}

}  // namespace

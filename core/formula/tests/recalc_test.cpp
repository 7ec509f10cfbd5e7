// The recalculation passes over the store's chain: a chain of dependants converges in one pass,
// an interrupted pass resumes after the last formula it evaluated, and the flags of formulas
// decide what is evaluated and reported. Also the limits of nesting and of code size.
#include "core/formula/fmmarks.h"
#include "core/formula/tests/eval_fixture.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"

namespace {

constexpr uint32_t kColumn = 3;  // D

class RecalcTest : public EvalTest {
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        gFMRecalc = FMRecalcState{};
        hooks_ = *CMFormulaGetHooks();
        hooks_.valuesChanged = [](CMCellAddr first, CMCellAddr) { reported.push_back(first); };
        CMFormulaSetHooks(&hooks_);
        reported.clear();
    }
    void TearDown() override
    {
        for (uint32_t row = 1; row <= 300; ++row) CMCellErase(D(row), 1);
        FMEngineStartup();
        gFMRecalc = FMRecalcState{};
        EvalTest::TearDown();
    }

    static CMCellAddr D(uint32_t row) { return CMAddrMake(kColumn, row - 1, 0); }

    // Stores text as the formula of a cell of the first sheet.
    static void Store(CMCellAddr a, const std::string& text, uint8_t flags = 0)
    {
        FMCode code[kFMCodeBuffer];
        uint32_t offset, length;
        FMFormulaFlags ff;
        ASSERT_EQ(FMCompileFormula(text.c_str(), {a, 0}, code, &offset, &length, &ff, false), 0u) << text;
        ASSERT_EQ(CMFormulaStore(a, 0, code, length, flags, nullptr, 0), 0u);
    }
    // D1 = 1, D(n) = D(n-1) + 1 up to n.
    static void Chain(uint32_t n)
    {
        double one = 1;
        ASSERT_EQ(CMPutNumber(D(1), &one), 0u);
        for (uint32_t row = 2; row <= n; ++row) Store(D(row), "+D" + std::to_string(row - 1) + "+1");
    }
    static double Value(CMCellAddr a) { return CMValueNumber(CMCellFormula(a)->value); }
    static void AllDirty()
    {
        for (CMFormulaRecord* r = CMChainHead(); r; r = r->next) r->flags |= kCMFormulaDirty;
        gFMRecalc.state |= kFMStateDirty;
    }

    CMFormulaHooks hooks_{};
    static inline std::vector<CMCellAddr> reported;
};

TEST_F(RecalcTest, EmptyChainIsIdle)
{
    EXPECT_EQ(FMRecalcPass(0), 0u);
    EXPECT_FALSE(gFMRecalc.inProgress);
}

TEST_F(RecalcTest, ChainConvergesInOnePass)
{
    Chain(300);
    AllDirty();
    EXPECT_EQ(FMRecalcPass(0), 0u);
    for (uint32_t row = 2; row <= 300; ++row) ASSERT_EQ(Value(D(row)), row) << row;
    EXPECT_EQ(reported.size(), 299u);
    for (CMFormulaRecord* r = CMChainHead(); r; r = r->next) EXPECT_FALSE(r->flags & kCMFormulaDirty);
}

TEST_F(RecalcTest, InterruptedPassResumesAndConverges)
{
    Chain(100);
    AllDirty();
    static uint32_t asked;
    asked = 0;
    // Input is waiting at every seventh formula.
    gFMRecalc.mustYield = [] { return ++asked % 7 == 0; };
    uint32_t stops = 0;
    while (FMRecalcPass(kFMPassSliced)) {
        ++stops;
        EXPECT_TRUE(gFMRecalc.inProgress);
        ASSERT_LT(stops, 100u);
    }
    EXPECT_EQ(CMChainCount(), 99u);
    EXPECT_EQ(stops, 98u / 7);
    EXPECT_EQ(asked, 98u) << "each formula was visited once: the pass resumed, not restarted";
    for (uint32_t row = 2; row <= 100; ++row) ASSERT_EQ(Value(D(row)), row) << row;
    EXPECT_FALSE(gFMRecalc.inProgress);
    // A formula made dirty while the pass is stopped is found when the pass resumes if it lies
    // after the stop, else by the next pass.
    auto dirty = [](uint32_t row) {
        CMCellFormula(D(row))->flags |= kCMFormulaDirty | kCMFormulaReport;
        gFMRecalc.state |= kFMStateDirty;
    };
    reported.clear();
    asked = 0;
    dirty(3);
    dirty(50);
    ASSERT_EQ(FMRecalcPass(kFMPassSliced), 1u);
    dirty(5);
    dirty(60);
    gFMRecalc.mustYield = nullptr;
    ASSERT_EQ(FMRecalcPass(kFMPassSliced), 0u);
    ASSERT_EQ(FMRecalcPass(kFMPassSliced), 0u);
    EXPECT_EQ(reported, (std::vector<CMCellAddr>{D(3), D(50), D(60), D(5)}));
}

TEST_F(RecalcTest, FlagsDecideEvaluationAndReports)
{
    Store(D(1), "+A1", kCMFormulaKeptDirty);
    Store(D(2), "+A1*2");
    Store(D(3), "+A1*3", kCMFormulaReport);
    AllDirty();
    ASSERT_EQ(FMRecalcPass(0), 0u);
    EXPECT_EQ(reported.size(), 3u);
    EXPECT_TRUE(CMCellFormula(D(1))->flags & kCMFormulaDirty) << "kept dirty";
    reported.clear();
    AllDirty();
    CMCellFormula(D(1))->flags &= uint8_t(~kCMFormulaKeptDirty);
    ASSERT_EQ(FMRecalcPass(0), 0u);
    // Nothing changed: only the formula that always reports is reported.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], D(3));
}

TEST_F(RecalcTest, DependencyCheckFindsChangedReferences)
{
    Store(D(1), "+A1+1");
    Store(D(2), "+!A1..A2");
    AllDirty();
    ASSERT_EQ(FMRecalcPass(0), 0u);
    double five = 5;
    ASSERT_EQ(CMPutNumber(kNumber, &five), 0u);
    for (CMFormulaRecord* r = CMChainHead(); r; r = r->next) r->flags &= uint8_t(~kCMFormulaDirty);
    CMClearMarks();
    CMMarkCell(kNumber);
    EXPECT_TRUE(CMIsCellMarked(kNumber));
    ASSERT_EQ(FMRecalcPass(0), 0u);
    EXPECT_EQ(Value(D(1)), 2) << "not dirty and no dependency check: not evaluated";
    EXPECT_EQ(FMRefsDirty(CMCellFormula(D(1))), 1u);
    EXPECT_EQ(FMRefsDirty(CMCellFormula(D(2))), 1u) << "a range with a marked cell";
    gFMRecalc.state |= kFMStateDependency;
    EXPECT_EQ(FMRecalcMarkPass(0), 0u);
    EXPECT_TRUE(CMCellFormula(D(1))->flags & kCMFormulaDirty);
    gFMRecalc.state |= kFMStateDependency;
    ASSERT_EQ(FMRecalcPass(0), 0u);
    EXPECT_EQ(Value(D(1)), 6);
    CMClearMarks();
    EXPECT_FALSE(CMIsCellMarked(kNumber));
}

TEST_F(RecalcTest, StoreEvaluatesThroughTheEngine)
{
    Store(D(1), "+A2&\"!\"");
    CMFormulaBlock block{};
    uint8_t code[kFMCodeBuffer];
    block.code = code;
    block.room = sizeof code;
    ASSERT_EQ(CMFormulaGet(D(1), 0, &block), 0);
    ASSERT_EQ(CMFormulaEvalInto(D(1), 0, &block), 0u);
    ASSERT_EQ(block.kind, kCMValueString);
    EXPECT_STREQ(block.value.text, "abc!");
    CMStrPoolFreeString(block.value.text);
}

// Limits: nesting deeper than the compiler allows is refused with its code; evaluations nested
// by bodies beyond the evaluator's limit give ERR; long code runs in full.
TEST_F(EvalTest, DepthLimits)
{
    // Forty-nine pending values evaluate (the sum has no body yet: NA); fifty are refused.
    std::string sum = "@SUM(1", tooDeep;
    for (int i = 1; i < 49; ++i) sum += ";1";
    tooDeep = sum + ";1)";
    EXPECT_EQ(Eval(sum + ")"), "NA");
    EXPECT_EQ(Compile(tooDeep).result, uint32_t(kFMErrTooDeep));

    static std::vector<uint8_t> self;
    self = Compile("1+@ABS(1)").code;
    FMSetOpBody(33, [](int32_t count) {
        FMNStackDropN(uint32_t(count));
        FMEvalFormula(self.data());  // evaluates itself, one level deeper each time
    });
    EXPECT_EQ(Eval("@ABS(1)"), "ERR");
    FMSetOpBody(33, nullptr);

    std::vector<FMCode> code = {5, 0x40, 0, 0, 0};
    for (int i = 0; i < 600; ++i) code.insert(code.end(), {5, 0x40, 0, 0, 0, kFMOpAdd});
    code.push_back(kFMOpEnd);
    FMEvalFormula(code.data());
    EXPECT_EQ(Describe(), "601") << "more nodes than the local array holds";
    FMNStackDrop();
    const FMCode unterminated[] = {5, 0x40, 0, 0, 0, 5, 0x40, 0, 0, 0, kFMOpAdd, kFMOpAdd, kFMOpEnd};
    FMEvalFormula(unterminated);
    EXPECT_EQ(Describe(), "ERR") << "an operator without operands";
    FMNStackDrop();
}

}  // namespace

// The walk of the store's chain: a chain of dependants converges in one pass, an interrupted
// pass resumes after the last formula it visited, the flags of formulas decide what is
// evaluated and reported, and the dependency pass finds formulas that read marked cells. Also
// the limits of nesting and of code size.
#include "testsupport/formula/eval_fixture.h"

#include "core/cellmgr/cmevalcell.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/cellmgr/cmref.h"
#include "platform/win32/w32clock.h"

#include <algorithm>

namespace {

constexpr uint32_t kColumn = 3;  // D

class RecalcTest : public EvalTest {
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        hooks_ = *CMFormulaGetHooks();
        engineEvaluate = hooks_.evaluate;
        // Every formula takes a slice's time, so that the sliced walk asks after each whether
        // input waits; the answer is yes at every breakEvery-th question.
        W32ClockSetTest(1000);
        hooks_.evaluate = [](const uint8_t* code, CMCellAddr cell, CMEvalValue* out) {
            evaluated.push_back(cell);
            W32ClockStep(kCMRecalcSlice);
            engineEvaluate(code, cell, out);
        };
        hooks_.valuesChanged = [](CMCellAddr first, CMCellAddr last) { reported.push_back({first, last}); };
        hooks_.yield = [] { return breakEvery && ++breakAsked % breakEvery == 0 ? 1u : 0u; };
        CMFormulaSetHooks(&hooks_);
        evaluated.clear();
        reported.clear();
        breakEvery = breakAsked = 0;
    }
    void TearDown() override
    {
        for (uint32_t row = 1; row <= 300; ++row) CMCellErase(D(row), 1);
        FMEngineStartup();
        W32ClockUseSystem();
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
        CMRecalcAll();
        evaluated.clear();
    }

    CMFormulaHooks hooks_{};
    static inline void (*engineEvaluate)(const uint8_t*, CMCellAddr, CMEvalValue*);
    static inline std::vector<CMCellAddr> evaluated;
    static inline std::vector<std::pair<CMCellAddr, CMCellAddr>> reported;
    static inline uint32_t breakEvery, breakAsked;
};

TEST_F(RecalcTest, EmptyChainIsIdle)
{
    EXPECT_EQ(FMRecalcLoop(kFMPassSliced), 0u);
    EXPECT_EQ(CMRecalcDependencyPass(0), 0u);
    EXPECT_TRUE(evaluated.empty());
}

TEST_F(RecalcTest, ChainConvergesInOnePass)
{
    Chain(300);
    AllDirty();
    EXPECT_EQ(FMRecalcLoop(0), 0u);
    for (uint32_t row = 2; row <= 300; ++row) ASSERT_EQ(Value(D(row)), row) << row;
    EXPECT_EQ(evaluated.size(), 299u);
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r))
        EXPECT_FALSE(CMFormulaFlags(r) & kCMFormulaDirty);
}

TEST_F(RecalcTest, InterruptedPassResumesAndConverges)
{
    Chain(100);
    AllDirty();
    // Input waits at every seventh question.
    breakEvery = 7;
    uint32_t stops = 0;
    while (FMRecalcLoop(kFMPassSliced)) ASSERT_LT(++stops, 100u);
    EXPECT_EQ(CMChainCount(), 99u);
    EXPECT_EQ(stops, 98u / 7);
    EXPECT_EQ(breakAsked, 98u) << "each formula was visited once: the pass resumed, not restarted";
    EXPECT_EQ(evaluated.size(), 99u);
    for (uint32_t row = 2; row <= 100; ++row) ASSERT_EQ(Value(D(row)), row) << row;
    // A formula made dirty while the pass is stopped is found when the pass resumes if it lies
    // after the stop, else by the next pass.
    // The pass asks only after the formulas it visits (the dirty ones): it stops after D50.
    auto dirty = [](uint32_t row) { CMFormulaFlags(CMCellFormula(D(row))) |= kCMFormulaDirty; };
    evaluated.clear();
    breakAsked = 0;
    breakEvery = 2;
    dirty(3);
    dirty(50);
    ASSERT_EQ(FMRecalcLoop(kFMPassSliced), 1u);
    dirty(5);
    dirty(60);
    breakEvery = 0;
    ASSERT_EQ(FMRecalcLoop(kFMPassSliced), 0u);
    auto resumed = evaluated.size();
    ASSERT_EQ(FMRecalcLoop(kFMPassSliced), 0u);
    auto from = [&](size_t first, CMCellAddr a) {
        return std::count(evaluated.begin() + first, evaluated.end(), a);
    };
    EXPECT_GE(from(0, D(3)), 1);
    EXPECT_GE(from(0, D(50)), 1);
    EXPECT_GE(from(0, D(60)), 1);
    EXPECT_GE(from(resumed, D(5)), 1) << "dirtied before the stop: found by the next pass";
}

TEST_F(RecalcTest, FlagsDecideEvaluationAndReports)
{
    Store(D(1), "+A1", kCMFormulaKeptDirty);
    Store(D(2), "+A1*2");
    Store(D(3), "+A1*3");
    AllDirty();
    ASSERT_EQ(CMRecalcNow(0), 0u);
    EXPECT_EQ(reported, (std::vector<std::pair<CMCellAddr, CMCellAddr>>{{D(1), D(3)}}));
    EXPECT_TRUE(CMFormulaFlags(CMCellFormula(D(1))) & kCMFormulaDirty) << "kept dirty";
    reported.clear();
    // Set once the natural order has run, since ordering a formula resets its report flag.
    CMFormulaFlags(CMCellFormula(D(3))) |= kCMFormulaReport;
    AllDirty();
    CMFormulaFlags(CMCellFormula(D(1))) &= uint8_t(~kCMFormulaKeptDirty);
    ASSERT_EQ(CMRecalcNow(0), 0u);
    // Nothing changed: only the formula that always reports is reported.
    EXPECT_EQ(reported, (std::vector<std::pair<CMCellAddr, CMCellAddr>>{{D(3), D(3)}}));
}

TEST_F(RecalcTest, ChangedValuesAreReportedAsTheBlocksOfRowsTheyTouch)
{
    using Blocks = std::vector<std::pair<CMCellAddr, CMCellAddr>>;
    struct Case {
        const char* id;
        std::vector<uint32_t> rows;  // of the formulas
        Blocks want;
    } cases[] = {
        {"two far apart", {3, 200}, {{D(3), D(3)}, {D(200), D(200)}}},
        {"neighbours join", {3, 4, 5}, {{D(3), D(5)}}},
        {"a row between", {3, 5}, {{D(3), D(3)}, {D(5), D(5)}}},
        {"past the blocks: the nearest",
         {10, 50, 100, 150, 190},
         {{D(10), D(10)}, {D(50), D(50)}, {D(100), D(100)}, {D(150), D(190)}}},
    };
    for (const Case& c : cases) {
        for (uint32_t row = 1; row <= 300; ++row) CMCellErase(D(row), 1);
        for (uint32_t row : c.rows) Store(D(row), "+A1+" + std::to_string(row));
        AllDirty();
        reported.clear();
        ASSERT_EQ(CMRecalcNow(0), 0u) << c.id;
        EXPECT_EQ(reported, c.want) << c.id;
    }
}

TEST_F(RecalcTest, DependencyPassFindsChangedReferences)
{
    Store(D(1), "+A1+1");
    Store(D(2), "+!A1..A2");
    Store(D(3), "+B7");
    AllDirty();
    ASSERT_EQ(FMRecalcLoop(0), 0u);
    double five = 5;
    ASSERT_EQ(CMPutNumber(kNumber, &five), 0u);
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r))
        CMFormulaFlags(r) &= uint8_t(~kCMFormulaDirty);
    CMCellMarksClear();
    CMCellMarkSet(kNumber);
    evaluated.clear();
    ASSERT_EQ(FMRecalcLoop(0), 0u);
    EXPECT_TRUE(evaluated.empty()) << "not dirty and no dependency state: not evaluated";
    EXPECT_EQ(Value(D(1)), 2);
    ASSERT_EQ(CMRecalcDependencyPass(0), 0u);
    EXPECT_TRUE(CMFormulaFlags(CMCellFormula(D(1))) & kCMFormulaDirty);
    EXPECT_TRUE(CMFormulaFlags(CMCellFormula(D(2))) & kCMFormulaDirty) << "a range with a marked cell";
    EXPECT_FALSE(CMFormulaFlags(CMCellFormula(D(3))) & kCMFormulaDirty);
    ASSERT_EQ(FMRecalcLoop(0), 0u);
    EXPECT_EQ(Value(D(1)), 6);
    EXPECT_EQ(evaluated, (std::vector<CMCellAddr>{D(1), D(2)}));
    CMCellMarksClear();
}

// Only a formula whose value changed passes its effects on: a change that alters nothing stops
// at the first formula, one that alters it reaches the whole chain.
TEST_F(RecalcTest, DependantsFollowOnlyChangedValues)
{
    double one = 1, five = 5, minus = -1;
    ASSERT_EQ(CMPutNumber(D(1), &one), 0u);
    Store(D(2), "+D1>0");
    for (uint32_t row = 3; row <= 10; ++row) Store(D(row), "+D" + std::to_string(row - 1) + "+1");
    ASSERT_EQ(CMRecalcNow(0), 0u);
    ASSERT_EQ(Value(D(10)), 9);
    evaluated.clear();
    ASSERT_EQ(CMPutNumber(D(1), &five), 0u);
    ASSERT_EQ(CMRecalcNow(0), 0u);
    EXPECT_EQ(evaluated, std::vector<CMCellAddr>{D(2)}) << "D2 is still 1: nothing after it runs";
    evaluated.clear();
    ASSERT_EQ(CMPutNumber(D(1), &minus), 0u);
    ASSERT_EQ(CMRecalcNow(0), 0u);
    EXPECT_EQ(evaluated.size(), 9u);
    EXPECT_EQ(Value(D(2)), 0);
    EXPECT_EQ(Value(D(10)), 8);
    // A formula evaluated at once has its new value before the walk: the walk passes it on
    // all the same.
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    ASSERT_EQ(CMPutNumber(D(1), &one), 0u);
    CMRefRecord range;
    ASSERT_EQ(CMRecalcRangeNow(CMRefMakeRange(&range, D(2), D(2))), 0u);
    EXPECT_EQ(Value(D(2)), 1);
    EXPECT_EQ(Value(D(10)), 8);
    ASSERT_EQ(CMRecalcNow(0), 0u);
    EXPECT_EQ(Value(D(10)), 9);
    ASSERT_EQ(CMSetRecalcAutomatic(), 0u);
}

// A pass that starts with nothing marked dirty since the last one starts at the first formula
// the last one left dirty; a mark since makes it start at the head again.
TEST_F(RecalcTest, SecondStartIsTheFirstFormulaLeftDirty)
{
    Store(D(1), "+A1");
    Store(D(2), "+A1*2");
    Store(D(3), "+A1*3", kCMFormulaKeptDirty);
    Store(D(4), "+A1*4");
    AllDirty();
    breakEvery = 1000;  // counts the questions, never stops
    ASSERT_EQ(FMRecalcLoop(kFMPassSliced), 0u);
    EXPECT_EQ(evaluated.size(), 4u);
    EXPECT_EQ(breakAsked, 3u);
    evaluated.clear();
    breakAsked = 0;
    ASSERT_EQ(FMRecalcLoop(kFMPassSliced), 0u);
    EXPECT_EQ(evaluated, std::vector<CMCellAddr>{D(3)});
    EXPECT_EQ(breakAsked, 1u) << "D1 and D2 were not visited";
    CMFormulaFlags(CMCellFormula(D(1))) |= kCMFormulaDirty;
    CMRecalcStateSet(kCMStateDirty);
    evaluated.clear();
    ASSERT_EQ(FMRecalcLoop(kFMPassSliced), 0u);
    EXPECT_EQ(evaluated, (std::vector<CMCellAddr>{D(1), D(3)}));
}

// An evaluation that takes the next formula out of the chain drops the pass: it stops before
// the formula it would have read, and the next pass starts afresh.
TEST_F(RecalcTest, ChangeDuringAnEvaluationStopsThePass)
{
    double one = 1;
    ASSERT_EQ(CMPutNumber(D(1), &one), 0u);
    Store(D(2), "@ABS(D1)");
    Store(D(3), "+D2+1");
    Store(D(4), "+D1*2");
    AllDirty();
    FMSetOpBody(33, [](int32_t count) {
        FMNStackDropN(uint32_t(count));
        CMCellErase(D(3), 1);
        NStackPushReal(7);
    });
    EXPECT_EQ(FMRecalcLoop(0), 1u);
    EXPECT_EQ(evaluated, std::vector<CMCellAddr>{D(2)});
    EXPECT_EQ(CMCellFormula(D(3)), nullptr);
    EXPECT_EQ(FMRecalcLoop(0), 0u);
    FMSetOpBody(33, nullptr);
    EXPECT_EQ(evaluated, (std::vector<CMCellAddr>{D(2), D(4)}));
    EXPECT_EQ(Value(D(2)), 7);
    EXPECT_EQ(Value(D(4)), 2);
}

// A formula whose result is blank keeps the blank kind, and reads as blank.
TEST_F(RecalcTest, BlankResultIsStoredAsBlank)
{
    Store(D(1), "+A3");
    Store(D(3), "+D1+1");
    AllDirty();
    ASSERT_EQ(FMRecalcLoop(0), 0u);
    ASSERT_NE(CMCellFormula(D(1)), nullptr);
    EXPECT_EQ(CMValueKind(CMCellFormula(D(1))->value), kCMValueNone);
    CMCellView view;
    CMCellViewAt(D(1), &view);
    EXPECT_EQ(view.kind, kCMViewBlank);
    EXPECT_TRUE(view.formula);
    EXPECT_EQ(Value(D(3)), 1);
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

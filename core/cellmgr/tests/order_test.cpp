// Natural order: every formula is evaluated after its precedents, whatever order the chain
// had, without recursion; circles are lifted and iterated.
#include "testsupport/store/formula_fixture.h"

#include "core/cellmgr/cmstore_internal.h"

#include "core/cellmgr/cmref_internal.h"

#include <algorithm>

namespace {

std::vector<CMCellAddr> ChainOrder()
{
    std::vector<CMCellAddr> out;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) out.push_back(r->address);
    return out;
}

size_t Position(const std::vector<CMCellAddr>& order, CMCellAddr a)
{
    return size_t(std::find(order.begin(), order.end(), a) - order.begin());
}

TEST_F(FormulaTest, APrecedentMovesInFrontAndForcesItsDependant)
{
    Put(A(0, 0), Formula({Cell(A(1, 0))}));  // A1 = B1
    Put(A(1, 0), Formula({Num(4)}));  // B1 = 4
    ASSERT_EQ(CMRelinkPass(0), 0u);
    EXPECT_EQ(ChainOrder(), (std::vector<CMCellAddr>{A(1, 0), A(0, 0)}));
    CMFormulaRecord* b1 = CMCellFormula(A(1, 0));
    EXPECT_EQ(CMFormulaFlags(b1) & kCMFormulaForceNext, kCMFormulaForceNext);
    EXPECT_EQ(CMFormulaOrderLink(b1), nullptr);
    EXPECT_EQ(CMChainPrevious(CMChainTail()), b1);
    RunRecalc();
    EXPECT_EQ(Value(A(0, 0)), 4);
}

TEST_F(FormulaTest, OrderingKeepsTheCompilersReportFlagAndDropsAnInheritedOne)
{
    CMRefHandle range = Range(A(2, 0), A(2, 1));
    Put(A(0, 0), Formula({Cell(A(1, 0))}), kCMFormulaReport);  // A1 = B1, always reported
    Put(A(1, 0), Formula({Num(4)}));  // B1 = 4
    Put(A(3, 0), Formula({Word5(2, range)}), kCMFormulaVolatile);  // D1 reads C1..C2
    Put(A(2, 0), Formula({Num(1)}));  // C1 = 1
    ASSERT_EQ(CMRelinkPass(0), 0u);
    EXPECT_EQ(Flags(A(0, 0)) & kCMFormulaReport, kCMFormulaReport);
    EXPECT_EQ(Flags(A(2, 0)) & kCMFormulaReport, kCMFormulaReport);  // through D1's range
    // D1 no longer reads the range: C1 loses what it inherited, A1 keeps its own flag.
    Put(A(3, 0), Formula({Num(2)}), kCMFormulaVolatile);
    ASSERT_EQ(CMRelinkPass(0), 0u);
    EXPECT_EQ(Flags(A(0, 0)) & kCMFormulaReport, kCMFormulaReport);
    EXPECT_EQ(Flags(A(2, 0)) & kCMFormulaReport, 0);
}

TEST_F(FormulaTest, ASharedRangeWhoseFormulasArePlacedIsCachedForTheRestOfThePass)
{
    gEngine.keepOrder = true;
    CMRefHandle range = Range(A(2, 0), A(2, 1));
    Put(A(2, 0), Formula({Num(1)}));  // C1
    Put(A(2, 1), Formula({Num(2)}));  // C2
    for (uint32_t r = 0; r < 6; ++r) {
        if (r) CMRefUse(range, 1);
        Put(A(3, r), Formula({Word5(2, range), Cell(A(2, 0)), Op(15)}));  // Dn = SUM(C1..C2) + C1
    }
    // Stopped after every visit, the pass shows its cache between steps.
    gEngine.inputWaiting = 1;
    bool cached = false;
    uint32_t steps = 0;
    for (; steps < 100; ++steps) {
        W32ClockStep(kCMRecalcSlice);
        uint32_t stopped = CMRelinkPass(2);
        cached = cached || CMRefOrderCache(range) != nullptr;
        if (!stopped) break;
    }
    EXPECT_TRUE(cached);
    EXPECT_EQ(CMRefOrderCache(range), nullptr);  // numbers end with the pass
    gEngine.inputWaiting = 0;
    RunRecalc();
    for (uint32_t r = 0; r < 6; ++r) EXPECT_EQ(Value(A(3, r)), 4) << r;
    std::vector<CMCellAddr> order = gEngine.evaluated;
    for (uint32_t r = 0; r < 6; ++r) {
        EXPECT_LT(Position(order, A(2, 0)), Position(order, A(3, r))) << r;
        EXPECT_LT(Position(order, A(2, 1)), Position(order, A(3, r))) << r;
    }
}

TEST_F(FormulaTest, OperandsFarDownAreNotedForTheirFile)
{
    CMStore().files[0].largeRowMarks = 0x105;  // bits 0 and 2 are the order's, the rest stays
    Put(A(0, 0), Formula({Cell(A(0, 5))}));
    ASSERT_EQ(CMRelinkPass(0), 0u);
    EXPECT_EQ(CMStore().files[0].largeRowMarks, 0x100);
    Put(A(0, 1), Formula({Cell(A(0, 9000))}));
    ASSERT_EQ(CMRelinkPass(0), 0u);
    EXPECT_EQ(CMStore().files[0].largeRowMarks, 0x101);
    Put(CMAddrMake(0, 1, 2), Formula({Cell(CMAddrMake(0, 20000, 2))}));
    ASSERT_EQ(CMRelinkPass(0), 0u);
    EXPECT_EQ(CMStore().files[0].largeRowMarks, 0x105);
}

TEST_F(FormulaTest, DiamondsAndRangesAreEvaluatedAfterAllTheirPrecedents)
{
    gEngine.keepOrder = true;
    PutNumber(A(0, 0), 1);
    CMRefHandle range = Range(A(2, 0), A(2, 4));
    Put(A(5, 0), Formula({Word5(2, range), Cell(A(3, 0)), Op(15)}));  // F1 = SUM(C1..C5) + D1
    Put(A(3, 0), Formula({Cell(A(1, 0)), Cell(A(1, 1)), Op(15)}));  // D1 = B1 + B2
    Put(A(1, 1), Formula({Cell(A(0, 0)), Num(1), Op(15)}));  // B2 = A1 + 1
    Put(A(1, 0), Formula({Cell(A(0, 0)), Num(2), Op(17)}));  // B1 = A1 * 2
    for (uint32_t r = 0; r < 5; ++r) Put(A(2, r), Formula({Cell(A(3, 0)), Num(r), Op(15)}));  // Cn = D1 + n
    RunRecalc();
    EXPECT_EQ(Value(A(3, 0)), 4);
    EXPECT_EQ(Value(A(5, 0)), 5 * 4 + 10 + 4);
    std::vector<CMCellAddr> order = gEngine.evaluated;
    EXPECT_EQ(order.size(), 9u);
    EXPECT_LT(Position(order, A(1, 0)), Position(order, A(3, 0)));
    EXPECT_LT(Position(order, A(1, 1)), Position(order, A(3, 0)));
    for (uint32_t r = 0; r < 5; ++r) EXPECT_LT(Position(order, A(2, r)), Position(order, A(5, 0)));

    gEngine.evaluated.clear();
    PutNumber(A(0, 0), 2);
    RunRecalc();
    EXPECT_EQ(Value(A(3, 0)), 7);
    EXPECT_EQ(Value(A(5, 0)), 5 * 7 + 10 + 7);
    EXPECT_EQ(gEngine.evaluated.back(), A(5, 0));
}

// A range reaches the formulas of its columns in every block they lie in, at the first and the
// last rows that hold formulas too, and a range between a column's formulas reaches none.
TEST_F(FormulaTest, RangesReachTheFormulasOfEveryBlockOfTheirColumns)
{
    gEngine.keepOrder = true;
    CMRefHandle whole = Range(A(2, 0), A(3, 2999)), edge = Range(A(2, 2010), A(2, 2010)),
                between = Range(A(3, 1), A(3, 998));
    // Read before they are typed, so that ordering has to move them in front.
    Put(A(5, 0), Formula({Word5(2, whole)}));  // F1 reads C1..D3000
    Put(A(5, 1), Formula({Word5(2, edge)}));  // F2 reads C2011
    Put(A(5, 2), Formula({Word5(2, between)}));  // F3 reads D2..D999
    for (uint32_t row : {3u, 600u, 2000u, 2010u}) Put(A(2, row), Formula({Num(row)}));
    for (uint32_t row : {0u, 999u}) Put(A(3, row), Formula({Num(row)}));
    for (uint32_t row = 1; row < 999; row += 7) PutNumber(A(3, row), row);
    ASSERT_EQ(CMRelinkPass(0), 0u);
    std::vector<CMCellAddr> order = ChainOrder();
    for (CMCellAddr c : {A(2, 3), A(2, 600), A(2, 2000), A(2, 2010), A(3, 0), A(3, 999)})
        EXPECT_LT(Position(order, c), Position(order, A(5, 0))) << std::hex << c;
    EXPECT_LT(Position(order, A(2, 2010)), Position(order, A(5, 1)));
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r))
        EXPECT_NE(CMFormulaOrderLink(r), CMCellFormula(A(5, 2))) << "F3 reads no formula";
}

// A(n) = A(n-1) + 1 typed from the last cell up, so that every formula comes before its
// precedent in the chain: the order pass meets a million formulas being visited at once.
TEST_F(FormulaTest, AMillionCellChainTypedBackwardsIsOrderedWithoutRecursion)
{
    constexpr uint32_t kCells = 1000000;
    auto at = [](uint32_t n) { return CMAddrMake(n / 65536, n % 65536, 0); };
    PutNumber(at(0), 0);
    Code code = Formula({Cell(0), Num(1), Op(15)});
    for (uint32_t n = kCells - 1; n >= 1; --n) {
        FMPut32(&code[2], at(n - 1));
        ASSERT_EQ(CMFormulaStore(at(n), 0, code.data(), uint32_t(code.size()), 0, nullptr, 1), 0u);
    }
    RunRecalc();
    EXPECT_EQ(gEngine.evaluations, kCells - 1);
    EXPECT_EQ(Value(at(kCells - 1)), kCells - 1);
    EXPECT_EQ(Value(at(kCells / 2)), kCells / 2);
}

TEST_F(FormulaTest, ACircleIsLiftedAndIteratedTheIterationCountOfTimes)
{
    ASSERT_EQ(CMSetIterations(3), 0u);
    Put(A(0, 0), Formula({Cell(A(0, 0)), Num(1), Op(15)}));  // A1 = A1 + 1
    RunRecalc();
    EXPECT_EQ(gEngine.evaluations, 3u);
    EXPECT_EQ(Value(A(0, 0)), 3);
    EXPECT_EQ(Flags(A(0, 0)) & 0x41, 0x41);
    uint32_t circular;
    EXPECT_EQ(CMCircularInfo(&circular), A(0, 0));
    EXPECT_EQ(circular, 1u);
}

TEST_F(FormulaTest, ACircleThroughTwoFormulasEnds)
{
    Put(A(0, 0), Formula({Cell(A(0, 1)), Num(1), Op(15)}));  // A1 = A2 + 1
    Put(A(0, 1), Formula({Cell(A(0, 0)), Num(1), Op(15)}));  // A2 = A1 + 1
    Put(A(0, 2), Formula({Cell(A(0, 1))}));  // A3 = A2
    RunRecalc();
    uint32_t circular;
    CMCircularInfo(&circular);
    EXPECT_EQ(circular, 1u);
    EXPECT_EQ(CMChainCount(), 3u);
    EXPECT_EQ(ChainOrder().size(), 3u);
    EXPECT_EQ(Value(A(0, 2)), Value(A(0, 1)));
    // Once the circle is broken the next relink finds none.
    PutNumber(A(0, 0), 5);
    RunRecalc();
    CMCircularInfo(&circular);
    EXPECT_EQ(circular, 0u);
    EXPECT_EQ(Value(A(0, 2)), 6);
}

TEST_F(FormulaTest, AnOrderStepStoppedForInputGoesOnWithTheSameWorkList)
{
    for (uint32_t r = 20; r >= 1; --r) Put(A(0, r), Formula({Cell(A(0, r - 1)), Num(1), Op(15)}));
    gEngine.inputWaiting = 1;
    CMRecalcDeadlineRenew();
    W32ClockStep(kCMRecalcSlice);
    EXPECT_EQ(CMRelinkPass(2), 1u);
    EXPECT_EQ(gEngine.yields, 1u);
    EXPECT_EQ(CMRelinkPass(2), 0u);
    std::vector<CMCellAddr> order = ChainOrder();
    ASSERT_EQ(order.size(), 20u);
    for (uint32_t r = 1; r <= 20; ++r) EXPECT_EQ(order[r - 1], A(0, r));
}

TEST_F(FormulaTest, LongInsertedRunsKeepTheirOrderPastTheNumberingStep)
{
    // Typed top-down, each dependant is inserted behind its precedent with the precedent's
    // number + 1; far more of them than the numbering step leaves room for.
    constexpr uint32_t kCells = 40000;
    auto at = [](uint32_t n) { return CMAddrMake(n / 65536, n % 65536, 0); };
    PutNumber(at(0), 1);
    Put(A(10, 0), Formula({Cell(at(kCells - 1)), Cell(at(0)), Op(15)}));
    Code code = Formula({Cell(0), Num(1), Op(15)});
    for (uint32_t n = 1; n < kCells; ++n) {
        FMPut32(&code[2], at(n - 1));
        ASSERT_EQ(CMFormulaStore(at(n), 0, code.data(), uint32_t(code.size()), 0, nullptr, 1), 0u);
    }
    RunRecalc();
    EXPECT_EQ(Value(at(kCells - 1)), kCells);
    EXPECT_EQ(Value(A(10, 0)), kCells + 1);
}

}  // namespace

// The one chain of formula cells: every formula cell in it once, linked both ways, whatever
// joins or leaves it, also while the natural order holds it in slices.
#include "testsupport/store/formula_fixture.h"

namespace {

// Walks the chain both ways; the formulas in it, or an empty list when the links disagree.
std::vector<CMCellAddr> Chain()
{
    std::vector<CMCellAddr> out;
    CMFormulaRecord* back = nullptr;
    for (CMFormulaRecord* r = CMChainHead(); r; back = r, r = CMChainNext(r)) {
        if (CMChainPrevious(r) != back || CMCellFormula(r->address) != r) return {};
        out.push_back(r->address);
    }
    if (back != CMChainTail() || out.size() != CMChainCount()) return {};
    return out;
}

TEST_F(FormulaTest, FormulasOfEverySheetJoinTheOneChainAtItsTail)
{
    Put(CMAddrMake(0, 0, 2), Formula({Num(1)}));
    Put(CMAddrMake(0, 0, 0), Formula({Num(1)}));
    Put(CMAddrMake(5, 9, 1), Formula({Num(1)}));
    EXPECT_EQ(Chain(),
              (std::vector<CMCellAddr>{CMAddrMake(0, 0, 2), CMAddrMake(0, 0, 0), CMAddrMake(5, 9, 1)}));
    EXPECT_EQ(gEngine.relinkReady, 1u);  // requested once until a relink ran
}

TEST_F(FormulaTest, RemovingSheetsTakesTheirFormulasOut)
{
    for (uint32_t s = 0; s < 4; ++s) Put(CMAddrMake(1, 1, s), Formula({Num(s)}));
    CMChainRemoveSheets(1, 2);
    EXPECT_EQ(CMChainCount(), 2u);
    std::vector<CMCellAddr> left;
    for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) left.push_back(r->address);
    EXPECT_EQ(left, (std::vector<CMCellAddr>{CMAddrMake(1, 1, 0), CMAddrMake(1, 1, 3)}));
}

TEST_F(FormulaTest, FormulasThatComeAndGoDuringASlicedOrderPassLeaveAWholeChain)
{
    for (uint32_t r = 30; r >= 1; --r) Put(A(0, r), Formula({Cell(A(0, r - 1)), Num(1), Op(15)}));
    gEngine.inputWaiting = 1;
    CMRecalcDeadlineRenew();
    W32ClockStep(kCMRecalcSlice);
    ASSERT_EQ(CMRelinkPass(2), 1u);
    Put(A(1, 0), Formula({Cell(A(0, 30))}));  // joins while the pass is open
    W32ClockStep(kCMRecalcSlice);
    ASSERT_EQ(CMRelinkPass(2), 1u);
    EXPECT_EQ(CMChainCount(), 31u);
    PutNumber(A(0, 15), 0);  // leaves: the pass gives the chain back whole
    EXPECT_EQ(Chain().size(), 30u);
    gEngine.inputWaiting = 0;
    RunRecalc();
    EXPECT_EQ(Chain().size(), 30u);
    EXPECT_EQ(Value(A(1, 0)), 15);
    EXPECT_EQ(Value(A(0, 14)), 14);
}

}  // namespace

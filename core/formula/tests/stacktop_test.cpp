// The top of the stack stored into cells: numbers packed when they pack, errors, a cell's label
// with its own prefix, the document's check, the cell a top came from and a formula's value.
#include "core/cellmgr/cmformula.h"
#include "core/formula/fminterp.h"
#include "testsupport/formula/eval_fixture.h"

namespace {

constexpr CMCellAddr kTarget = CMAddrMake(5, 0, 0);

// Masks off whatever else the type byte carries, so that the tests compare the kind alone.
uint8_t KindAt(CMCellAddr a) { return CMCellTypeByte(a) & kCMKindMask; }

// Each store takes its operand off the stack, as the final depth of 0 shows after three pushes.
// The 5 packs, while 1.0 / 3 does not and is kept as a full double.
TEST_F(EvalTest, NumbersArePackedWhenTheyPack)
{
    NStackPushReal(5);
    ASSERT_EQ(CMStoreTopValue(kTarget), 0u);
    EXPECT_EQ(KindAt(kTarget), kCMKindPacked);
    NStackPushReal(1.0 / 3);
    ASSERT_EQ(CMStoreTopNumber(kTarget), 0u);
    EXPECT_EQ(KindAt(kTarget), kCMKindNumber);
    EXPECT_EQ(CMCellNumber(kTarget), 1.0 / 3);
    FMNStackPushNA();
    ASSERT_EQ(CMStoreTopValue(kTarget), 0u);
    EXPECT_EQ(*static_cast<uint32_t*>(CMCellRecord(kTarget)), kCMValueNA);
    EXPECT_EQ(FMNStackDepth(), 0u);
}

TEST_F(EvalTest, ALabelOfACellIsStoredBackWithItsPrefix)
{
    // The prefix '^' belongs to the source cell and returns with its text. A string made on the
    // stack has no source cell and gets the apostrophe instead.
    ASSERT_EQ(CMPutLabel(CMAddrMake(1, 0, 0), "abc", '^'), 0u);
    CMPushCellValue(CMAddrMake(1, 0, 0));
    ASSERT_EQ(CMStoreTopInCell(kTarget), 0u);
    EXPECT_STREQ(CMLabelText(kTarget), "^abc");
    FMNStackPushString("made");
    ASSERT_EQ(CMStoreTopUnchecked(kTarget), 0u);
    EXPECT_STREQ(CMLabelText(kTarget), "'made");
    FMNStackPushBlank();
    ASSERT_EQ(CMStoreTopUnchecked(kTarget), 0u);
    EXPECT_EQ(CMCellTypeByte(kTarget), 0u) << "a blank empties the cell";
}

uint32_t gChecks = 0;

TEST_F(EvalTest, TheDocumentsCheckRefusesWithTheTopDropped)
{
    static const FMEvalHooks refusing{.checkCell = [](CMCellAddr) -> uint32_t {
        ++gChecks;
        return 0x800cc125;
    }};
    // The hooks outlast this test unless they are put back. Only EXPECT is used until then,
    // because a failing ASSERT would return early and leave the refusing hooks in place.
    const FMEvalHooks* saved = FMGetEvalHooks();
    FMSetEvalHooks(&refusing);
    NStackPushReal(3);
    EXPECT_EQ(CMStoreTopInCell(kTarget), 0x800cc125u);
    EXPECT_EQ(FMNStackDepth(), 0u);
    EXPECT_EQ(CMCellTypeByte(kTarget), 0u);
    NStackPushReal(3);
    EXPECT_EQ(CMStoreTopUnchecked(kTarget), 0u);
    FMSetEvalHooks(saved);
    // Two stores but one call: CMStoreTopUnchecked never asked the check.
    EXPECT_EQ(gChecks, 1u);
}

TEST_F(EvalTest, TheTopsCellIsKnownWhenItCameFromOne)
{
    // Starts at 7, which neither outcome yields, so both calls are seen to write it.
    uint32_t fromCell = 7;
    CMPushCellValue(kLabel);
    EXPECT_EQ(CMTopCellAddress(&fromCell), kLabel);
    EXPECT_EQ(fromCell, 1u);
    NStackPushReal(1);
    EXPECT_EQ(CMTopCellAddress(&fromCell), 0xFFFFFFFFu);
    EXPECT_EQ(fromCell, 0u);
    // Asking for the address pops nothing, so both operands are still here to drop.
    FMNStackDrop2();
}

TEST_F(EvalTest, TheTopBecomesTheValueOfTheCellsFormula)
{
    FMCode code[kFMCodeBuffer];
    uint32_t offset, length;
    FMFormulaFlags flags;
    ASSERT_EQ(FMCompileFormula("1+1", kCell, code, &offset, &length, &flags, false), 0u);
    ASSERT_EQ(CMFormulaStore(kTarget, 0, code, length, 0, nullptr, 0), 0u);
    // 7 is not what 1+1 gives, so the value read back can only come from the stack.
    NStackPushReal(7);
    EXPECT_NE(CMFormulaStoreStackValue(kTarget), 0u);
    EXPECT_EQ(CMValueNumber(CMCellFormula(kTarget)->value), 7);
    NStackPushReal(7);
    EXPECT_EQ(CMFormulaStoreStackValue(kTarget), 0u) << "the same value is no change";
    NStackPushReal(7);
    EXPECT_EQ(CMFormulaStoreStackValue(kNumber), 0u) << "no formula: the top is dropped";
    EXPECT_EQ(FMNStackDepth(), 0u);
}

}  // namespace

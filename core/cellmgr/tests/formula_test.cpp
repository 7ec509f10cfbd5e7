// Formula records: their store into a cell, the value test, reading them back, replacing them
// with undo, and the operand spans of their code.
#include "testsupport/store/formula_fixture.h"

namespace {

// A formula's cost in the sheet's heap is its header plus its code with no padding. A newly stored
// record is dirty and linked into the chain, and it knows its own cell's address.
TEST_F(FormulaTest, ARecordIsItsHeaderAndItsCodeAndJoinsTheChainDirty)
{
    Code code = Formula({Num(2), Num(3), Op(15)});
    PutNumber(A(0, 0), 1);  // the slot exists: what the store adds is the record alone
    size_t before = SheetBytes();
    Put(A(0, 0), code, 0, 0);
    EXPECT_EQ(SheetBytes() - before, kCMFormulaHeader + code.size());
    CMFormulaRecord* r = CMCellFormula(A(0, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(CMFormulaLength(r), code.size());
    EXPECT_EQ(std::memcmp(CMFormulaCode(r), code.data(), code.size()), 0);
    EXPECT_EQ(CMFormulaFlags(r) & kCMFormulaDirty, kCMFormulaDirty);
    EXPECT_EQ(CMChainHead(), r);
    EXPECT_EQ(CMChainCount(), 1u);
    EXPECT_EQ(r->address, A(0, 0));
    EXPECT_EQ(gEngine.relinkReady, 1u);
}

// Each way out of a cell, by another formula, by a number or by an erase, must unlink the old
// record; otherwise the chain would go on pointing at a record the cell no longer has.
TEST_F(FormulaTest, ReplacingAndErasingAFormulaTakesItOutOfTheChain)
{
    Put(A(0, 0), Formula({Num(1)}));
    Put(A(0, 1), Formula({Num(2)}));
    Put(A(0, 0), Formula({Num(3)}));
    EXPECT_EQ(CMChainCount(), 2u);
    // The replaced record left the front and its successor joined behind, so the formula of the
    // second cell is now the head.
    EXPECT_EQ(CMChainHead(), CMCellFormula(A(0, 1)));
    PutNumber(A(0, 1), 7);
    EXPECT_EQ(CMChainCount(), 1u);
    EXPECT_EQ(CMChainHead(), CMCellFormula(A(0, 0)));
    EXPECT_EQ(CMCellErase(A(0, 0), 1), 0u);
    EXPECT_EQ(CMChainCount(), 0u);
    EXPECT_EQ(CMChainHead(), nullptr);
}

// The caller lends the buffer and states its size in room; length and flags are filled in for it.
// A result of -1 means that the cell has no formula, which is the answer for a label and for an
// empty cell alike, while too little room gives an error code.
TEST_F(FormulaTest, GetCopiesTheFormulaAndRefusesOtherCellsAndShortRoom)
{
    Code code = Formula({Num(4)});
    Put(A(1, 1), code, kCMFormulaReport);
    uint8_t buffer[64];
    CMFormulaBlock block{};
    block.code = buffer;
    block.room = sizeof buffer;
    ASSERT_EQ(CMFormulaGet(A(1, 1), 0, &block), 0);
    EXPECT_EQ(block.length, code.size());
    EXPECT_EQ(block.flags & kCMFormulaReport, kCMFormulaReport);
    EXPECT_EQ(std::memcmp(buffer, code.data(), code.size()), 0);
    block.room = 4;
    // The result is signed because of the -1, so both sides are cast before an error code is
    // compared.
    EXPECT_EQ(uint32_t(CMFormulaGet(A(1, 1), 0, &block)), uint32_t(kCMErrFormulaTooLong));
    ASSERT_EQ(CMPutLabel(A(2, 2), "'text", '\''), 0u);
    EXPECT_EQ(CMFormulaGet(A(2, 2), 0, &block), -1);
    EXPECT_EQ(CMFormulaGet(A(3, 3), 0, &block), -1);
}

// The checks cover length 0, length 5000 and sheet 9. The first two share one error code. After
// each refusal the old number is still there and no record has been linked.
TEST_F(FormulaTest, BadStoresLeaveTheCellAsItWas)
{
    PutNumber(A(0, 0), 5);
    Code code = Formula({Num(1)});
    EXPECT_EQ(CMFormulaStore(A(0, 0), 0, code.data(), 0, 0, nullptr, 0), uint32_t(kCMErrFormulaTooLong));
    Code tooLong = code;
    // The vector really gets 5000 bytes, so the pointer and the length passed below agree.
    tooLong.resize(5000);
    EXPECT_EQ(CMFormulaStore(A(0, 0), 0, tooLong.data(), 5000, 0, nullptr, 0),
              uint32_t(kCMErrFormulaTooLong));
    EXPECT_EQ(CMFormulaStore(CMAddrMake(0, 0, 9), 0, code.data(), uint32_t(code.size()), 0, nullptr, 0),
              uint32_t(kCMErrOutOfBounds));
    EXPECT_EQ(CMCellNumber(A(0, 0)), 5);
    EXPECT_EQ(CMChainCount(), 0u);
}

// A refused store still takes the code's uses of reference records over and gives them back.
TEST_F(FormulaTest, ARefusedStoreGivesTheCodesReferencesBack)
{
    CMRefHandle range = Range(A(0, 0), A(0, 9));
    Code code = Formula({Word5(2, range)});
    // The one use belongs to the code. The store takes it over even when it fails, so a caller
    // must not release it again after an error.
    ASSERT_EQ(CMRefUseCount(range), 1u);
    EXPECT_EQ(CMFormulaStore(CMAddrMake(0, 0, 9), 0, code.data(), uint32_t(code.size()), 0, nullptr, 0),
              uint32_t(kCMErrOutOfBounds));
    EXPECT_EQ(CMRefUseCount(range), 0u);
}

// Every allocation of a store failed in turn: the store either happens whole or not at all.
TEST_F(FormulaTest, EveryAllocationFailureOfAStoreKeepsTheOldContents)
{
    Code code = Formula({Num(1)});
    for (uint32_t n = 1; n <= 8; ++n) {
        // Rows 1000 to 8000 fall in different spans of 512 rows, so no round reuses a block of an
        // earlier one.
        CMCellAddr a = A(3, n * 1000);  // a new block each time
        // The neighbouring number is stored before the failure is armed, so its allocations are
        // not counted towards n.
        PutNumber(A(3, n * 1000 + 1), 5);
        SvcFailAllocation(n);
        uint32_t rc = CMFormulaStore(a, 0, code.data(), uint32_t(code.size()), 0, nullptr, 0);
        // Disarmed at once: when n is larger than the number of allocations the store made, the
        // failure is still pending and would hit a later call.
        SvcFailAllocation(0);
        if (rc) {
            EXPECT_EQ(rc, uint32_t(kCMErrOutOfMemory)) << n;
            EXPECT_EQ(CMCellFormula(a), nullptr) << n;
        } else {
            EXPECT_NE(CMCellFormula(a), nullptr) << n;
        }
        // The chain is walked and compared with its own count, since a failed store could leave a
        // record linked but not counted, or counted but not linked.
        uint32_t inChain = 0;
        for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r)) ++inChain;
        EXPECT_EQ(inChain, CMChainCount()) << n;
    }
}

TEST_F(FormulaTest, TypedTextIsCompiledStoredAndReadBack)
{
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    // Starts at a value that the failing compile below does not give, so the later 1 must have
    // been written by that call.
    uint32_t offset = 9;
    ASSERT_EQ(CMFormulaCompileStore(A(2, 3), "=42", &offset), 0u);
    EXPECT_EQ(Value(A(2, 3)), 42);  // typed under manual recalculation: evaluated at once
    char text[16];
    // The length returned counts the characters without the terminating null: 3 for "=42".
    EXPECT_EQ(CMFormulaDecompile(A(2, 3), text, sizeof text), 3);
    EXPECT_STREQ(text, "=42");
    EXPECT_EQ(CMFormulaCompileStore(A(2, 4), "=4x", &offset), 0xFFFFFFFFu);
    EXPECT_EQ(offset, 1u);
    EXPECT_EQ(CMCellFormula(A(2, 4)), nullptr);
    EXPECT_EQ(CMFormulaDecompile(A(2, 4), text, sizeof text), 0);
}

TEST_F(FormulaTest, CodeCutShortIsNeverReadPastItsRecord)
{
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    const Code cut[] = {{2, 1, 0}, {1, 0, 0, 0}, {0, 1, 2}};
    for (const Code& code : cut) {
        // The store accepts the cut code, so those who read it must check the record's length
        // before they take an operand. Opcode 2 carries a reference handle in Word5(2, range), but
        // here only two bytes follow it.
        ASSERT_EQ(CMFormulaStore(A(0, 0), 0, code.data(), uint32_t(code.size()), 0, nullptr, 0), 0u);
        CMFormulaRecord* r = CMCellFormula(A(0, 0));
        EXPECT_EQ(CMFormulaDependsOnMarks(r), 0u);
        EXPECT_EQ(CMRelinkPass(0), 0u);
        // Erasing walks the code as well as the marks and relink passes do, if it is to give
        // references back, so it too has to stop at the cut.
        EXPECT_EQ(CMCellErase(A(0, 0), 1), 0u);
    }
    EXPECT_EQ(CMChainCount(), 0u);
}

// One pair of values stored in turn into the same formula: changed is the answer expected from the
// second store, and kind is the value kind the record holds afterwards.
struct ValueCase {
    const char* id;
    CMEvalValue first, second;
    uint32_t changed;
    uint32_t kind;
};

class StoreValueTest : public FormulaTest, public ::testing::WithParamInterface<ValueCase> {};

// The second store reports whether the value differs from the first. Recalculation depends on such
// an answer being exact, so the cases sit where a plain comparison would differ from a comparison
// of bytes.
TEST_P(StoreValueTest, ChangeIsTheByteTestOfTheValue)
{
    const ValueCase& c = GetParam();
    Put(A(0, 0), Formula({Num(0)}));
    CMFormulaRecord* r = CMCellFormula(A(0, 0));
    // Each text gets its own copy in the core string pool. Equal texts thus arrive under different
    // pointers, and "same text" gives 0 only if the characters are compared. A null text is passed
    // on as it is, for the failed string.
    auto copy = [](CMEvalValue v) {
        if (v.kind == kCMValueString && v.text) v.text = CMPoolDupString(CMCoreStringPool(), v.text);
        return v;
    };
    CMEvalValue first = copy(c.first), second = copy(c.second);
    // The result is not checked, because it depends on what the record held before; this store
    // only sets the starting value.
    CMFormulaStoreValue(r, &first);
    EXPECT_EQ(CMFormulaStoreValue(r, &second), c.changed) << c.id;
    EXPECT_EQ(CMValueKind(r->value), c.kind) << c.id;
}

char kAbc[] = "abc";
char kAbd[] = "abd";
// 0.0 and -0.0 compare equal in C++ but differ in their sign bit, so they count as a change. A NaN
// and a string without text are not kept as such: both end up as ERR.
INSTANTIATE_TEST_SUITE_P(
    Values, StoreValueTest,
    ::testing::Values(ValueCase{"same number", {1, 2.5, nullptr}, {1, 2.5, nullptr}, 0, kCMValueNumber},
                      ValueCase{"other number", {1, 2.5, nullptr}, {1, 3, nullptr}, 1, kCMValueNumber},
                      ValueCase{
                          "zero and minus zero", {1, 0.0, nullptr}, {1, -0.0, nullptr}, 1, kCMValueNumber},
                      ValueCase{"ERR stays", {192, 0, nullptr}, {192, 0, nullptr}, 0, kCMValueErr},
                      ValueCase{"number to NA", {1, 1, nullptr}, {208, 0, nullptr}, 1, kCMValueNA},
                      ValueCase{"zero to blank", {1, 0, nullptr}, {0, 0, nullptr}, 1, kCMValueNone},
                      ValueCase{"blank stays", {0, 0, nullptr}, {0, 0, nullptr}, 0, kCMValueNone},
                      ValueCase{"NaN is ERR", {1, 1, nullptr}, {1, std::nan(""), nullptr}, 1, kCMValueErr},
                      ValueCase{"same text", {224, 0, kAbc}, {224, 0, kAbc}, 0, kCMValueString},
                      ValueCase{"other text", {224, 0, kAbc}, {224, 0, kAbd}, 1, kCMValueString},
                      ValueCase{"failed string", {1, 1, nullptr}, {224, 0, nullptr}, 1, kCMValueErr}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in parameter names, so the spaces
        // of the ids are replaced.
        std::string id = info.param.id;
        for (char& ch : id)
            if (ch == ' ') ch = '_';
        return id;
    });

// Undo must restore the computed value and not just the code: 6 is expected with no recalculation
// asked for after the undo.
TEST_F(FormulaTest, ReplacingAFormulaUndoesWithItsValueAndFlags)
{
    Put(A(0, 0), Formula({Num(6)}), kCMFormulaReport, 1);
    ASSERT_EQ(CMSetRecalcManual(), 0u);
    CMRecalcOnDemand();
    ASSERT_EQ(Value(A(0, 0)), 6);
    uint8_t flags = Flags(A(0, 0));
    // Undo is turned on only now, so the step holds nothing but the number that replaces the
    // formula.
    CMSetUndoEnabled(1);
    Begin();
    PutNumber(A(0, 0), 1);
    EXPECT_EQ(CMChainCount(), 0u);
    EndAndUndo();
    CMFormulaRecord* r = CMCellFormula(A(0, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(CMValueNumber(r->value), 6);
    // The dirty bit is masked on both sides, so the test leaves open whether the restored formula
    // comes back dirty.
    EXPECT_EQ(CMFormulaFlags(r) & ~kCMFormulaDirty, flags & ~kCMFormulaDirty);
    EXPECT_EQ(CMChainCount(), 1u);
    EXPECT_EQ(CMChainHead(), r);
}

// The formula is both stored and replaced within one step. The journal keeps the replaced record
// for undo, and discarding the step has to free it, bringing the heap back to the same byte count.
TEST_F(FormulaTest, AReplacedFormulaIsFreedWhenItsStepGoes)
{
    PutNumber(A(0, 0), 1);
    size_t before = SheetBytes();
    CMSetUndoEnabled(1);
    Begin();
    Put(A(0, 0), Formula({Num(6)}));
    PutNumber(A(0, 0), 1);
    TKUndoEndStep();
    CMUndoDiscardStep();
    EXPECT_EQ(SheetBytes(), before);
}

// Spans: code "2 3 + 4 *" and "2 3 4 max(,) +".
TEST_F(FormulaTest, OperandSpansFollowTheStackEffect)
{
    Code code = Formula({Num(2), Num(3), Op(15), Num(4), Op(17)});
    const uint8_t* two = code.data();
    // A number takes nine bytes and an operator one, so the items start at 0, 9, 18, 19 and 28.
    const uint8_t* three = two + 9;
    const uint8_t* plus = three + 9;
    const uint8_t* four = plus + 1;
    const uint8_t* times = four + 9;
    const uint8_t* start = two;
    // The start pointer goes in as the start of the code and comes back as the start of the
    // operator's first operand; the return value is the start of its last one.
    EXPECT_EQ(CMCodeSplitOperands(&start, plus), three);
    EXPECT_EQ(start, two);
    start = two;
    // The left operand of the product is the whole sum "2 3 +" from byte 0, and the right one is
    // the 4 at byte 19.
    EXPECT_EQ(CMCodeSplitOperands(&start, times), four);
    EXPECT_EQ(start, two);
    // The span that begins at the 2 reaches up to the operator that consumes it. Nothing consumes
    // the product, so its own span ends directly behind it.
    EXPECT_EQ(CMCodeSubexprEnd(two), plus);
    EXPECT_EQ(CMCodeSubexprEndOpcode(times), 3);
    EXPECT_EQ(CMCodeSubexprEnd(times), times + 1);

    Code call = Formula({Num(2), Num(3), Num(4), Op(40), Op(15)});
    const uint8_t* max = call.data() + 27;
    start = call.data();
    EXPECT_EQ(CMCodeArity(max), 2u);
    // The call takes two of the three numbers on the stack: its last operand is the 4 at byte 18
    // and its first the 3 at byte 9. The 2 is left for the addition, so start moves past it.
    EXPECT_EQ(CMCodeSplitOperands(&start, max), call.data() + 18);
    EXPECT_EQ(start, call.data() + 9);
}

TEST_F(FormulaTest, AFormulaTakenOutAndPutElsewhereKeepsItsCodeAndJoinsTheChain)
{
    Put(A(0, 0), Formula({Num(3)}));
    RunRecalc();
    CMCellContents taken;
    ASSERT_EQ(CMGetCell(A(0, 0), &taken, 0, 1), 0u);
    EXPECT_EQ(taken.type & kCMKindMask, kCMKindFormula);
    // The record is out of the cell and out of the chain but still allocated, and the caller must
    // put it back or free it.
    EXPECT_EQ(CMChainCount(), 0u);  // the caller holds it
    EXPECT_EQ(CMCellTypeByte(A(0, 0)), 0);
    ASSERT_EQ(CMPutCell(A(4, 4), &taken, 1), 0u);
    EXPECT_EQ(CMChainCount(), 1u);
    // The put reuses the very record taken out, without a copy, and rewrites the address in it.
    EXPECT_EQ(CMCellFormula(A(4, 4)), taken.record);
    EXPECT_EQ(CMCellFormula(A(4, 4))->address, A(4, 4));
    RunRecalc();
    EXPECT_EQ(Value(A(4, 4)), 3);

    // Taken out while journalling: undo puts the formula back, the taken record stays the caller's.
    CMSetUndoEnabled(1);
    Begin();
    ASSERT_EQ(CMGetCell(A(4, 4), &taken, 1, 1), 0u);
    EndAndUndo();
    ASSERT_NE(CMCellFormula(A(4, 4)), nullptr);
    // The undone cell has a record of its own. Sharing one with the caller would free it twice.
    EXPECT_NE(CMCellFormula(A(4, 4)), taken.record);
    EXPECT_EQ(CMChainCount(), 1u);
    // Never put back into a cell, the taken record is still the test's to free.
    CMFormulaFree(static_cast<CMFormulaRecord*>(taken.record));
}

}  // namespace

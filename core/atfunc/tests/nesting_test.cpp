// Bodies in a nested evaluation that an extended body starts: their failure exit replaces their
// own arguments only, never the extended body's arguments or what lies below them.
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

constexpr uint32_t kTestNumber = 270;  // an unassigned extended number, taken for the test
const FMCode* gNested = nullptr;

// An extended body that evaluates the nested code and gives its value in place of its own
// arguments.
void EvaluateNested(int32_t count)
{
    FMEvalFormula(gNested);
    NStackCollapse(uint32_t(count));
}

TEST_F(AtFuncTest, FailingBodiesInANestedEvaluationKeepTheOuterEntries)
{
    const struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"1+@RANK(1;A1..A3;2)", "ERR"},  // a run-table body taking the failure exit
        {"@RANK(1;A1..A3;-1)", "ERR"},
        {"2+@ROUNDUP(2.5;0;2)", "ERR"},  // an extended body inside the nested one
        {"@RANK(1;A1..A3;1)", "1"},
    };
    FMSetExtendedBody(kTestNumber, EvaluateNested);
    for (const auto& c : cases) {
        Compiled code = Compile(c.formula, false);
        ASSERT_EQ(code.result, 0u) << c.formula;
        gNested = code.code.data();
        NStackPushReal(42);  // an operand of an enclosing expression
        NStackPushReal(7);  // the extended body's arguments
        NStackPushReal(8);
        NStackPushReal(kTestNumber);
        FMCallBody(AtExtendedCall, 3);
        EXPECT_EQ(gFMBodyImbalances, imbalances_) << c.formula;
        ASSERT_EQ(FMNStackDepth(), 2u) << c.formula;
        EXPECT_EQ(Describe(), c.value) << c.formula;
        FMNStackDrop();
        EXPECT_EQ(Describe(), "42") << c.formula;
        FMNStackDrop();
        FMFormulaReleaseRefs(kCell, code.code.data());
    }
    FMSetExtendedBody(kTestNumber, nullptr);
}

}  // namespace

// Logical, kind-test and selection @functions: the case table, references that no longer
// resolve, and the bodies of the unassigned opcodes.
#include "testsupport/atfunc/atfunc_fixture.h"

namespace {

TEST_F(AtFuncTest, LogicCases) { RunCases("logic_cases.txt"); }

// A name deleted after the formula was compiled leaves a reference that does not resolve.
TEST_F(AtFuncTest, LogicOnReferencesThatDoNotResolve)
{
    struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"@ISERR(GONE)", "1"},
        {"@ISNUMBER(GONE)", "1"},
        {"@ISNA(GONE)", "0"},
        {"@N(GONE)", "ERR"},
        {"@S(GONE)", "ERR"},
        {"@VALUEBETWEEN(GONE;1;2)", "0"},
        {"@IDENTICAL(GONE;@ERR)", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(EvalWithNameGone(c.formula), c.value) << c.formula;
}

TEST_F(AtFuncTest, UnassignedOpcodesAnswerNA)
{
    for (uint32_t opcode = 165; opcode <= 213; ++opcode) {
        if (opcode == kFMOpExtended) continue;
        EXPECT_EQ(FMOpBody(opcode), &AtUnassigned) << opcode;
    }
    for (uint32_t number : {270u, 310u}) EXPECT_EQ(FMExtendedBody(number), &AtUnassigned) << number;
    FMNStackPushOne();
    FMNStackPushOne();
    FMCallBody(FMOpBody(180), 2);
    EXPECT_EQ(Describe(), "NA");
    FMNStackDrop();
}

}  // namespace

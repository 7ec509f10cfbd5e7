// The formulas of eval_cases.txt compiled, evaluated against stored cells and read back.
#include "testsupport/formula/eval_fixture.h"

namespace {

TEST_F(EvalTest, TableOfFormulas)
{
    std::vector<Case> cases = ReadCases("eval_cases.txt");
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.formula), c.value) << "eval_cases.txt line " << c.line << ": " << c.formula;
}

}  // namespace

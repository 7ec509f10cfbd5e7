// The formulas of eval_cases.txt compiled, evaluated against stored cells and read back.
#include "core/formula/tests/eval_fixture.h"

#include <fstream>

namespace {

struct Case {
    int line;
    std::string formula, value;
};

std::vector<Case> ReadCases()
{
    std::ifstream in(std::string(VYN_TEST_DATA) + "/eval_cases.txt");
    std::vector<Case> cases;
    std::string line, formula;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("formula: ", 0) == 0) formula = line.substr(9);
        else if (line.rfind("value: ", 0) == 0) cases.push_back({n, formula, line.substr(7)});
    }
    return cases;
}

TEST_F(EvalTest, TableOfFormulas)
{
    std::vector<Case> cases = ReadCases();
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.formula), c.value) << "eval_cases.txt line " << c.line << ": " << c.formula;
}

}  // namespace

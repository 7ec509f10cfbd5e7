// A started store and engine with the @function bodies registered, the cells of EvalTest
// (A1 1, A2 "abc", A3 empty, A4 ERR, A5 NA), and a runner of case files: lines
// "formula: <text>" then "value: <expected>" (a number as %.15g prints it, ERR, NA, blank or a
// quoted text), '#' comments and blank lines between them; and formulas over a name that is gone.
#pragma once

#include "core/atfunc/atfunc.h"
#include "core/formula/tests/eval_fixture.h"

#include <string>

class AtFuncTest : public EvalTest {
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        ATRegisterBodies();
    }

    // The value of a formula over the name GONE (A1..A2), deleted after the formula was
    // compiled, so that its reference no longer resolves.
    static std::string EvalWithNameGone(const std::string& formula)
    {
        CMRefRecord range;
        CMRefMakeRange(&range, kNumber, kLabel);
        CMRefHandle name = 0;
        if (CMNameDefine("GONE", &range, 0, &name)) return "no name";
        Compiled code = Compile(formula, false);
        if (code.result) return "compile " + std::to_string(code.result);
        if (CMNameDelete(name)) return "not deleted";
        FMEvalFormula(code.code.data());
        std::string value = Describe();
        FMNStackDrop();
        FMFormulaReleaseRefs(kCell, code.code.data());
        return value;
    }

    // Evaluates every case of a file and reports each mismatch with its line.
    static void RunCases(const std::string& file)
    {
        std::vector<Case> cases = ReadCases(file);
        ASSERT_FALSE(cases.empty()) << file;
        for (const Case& c : cases)
            EXPECT_EQ(Eval(c.formula), c.value) << file << " line " << c.line << ": " << c.formula;
    }
};

// A started store and engine with the @function bodies registered, the cells of EvalTest
// (A1 1, A2 "abc", A3 empty, A4 ERR, A5 NA), and a runner of case files: lines
// "formula: <text>" then "value: <expected>" (a number as %.15g prints it, ERR, NA, blank or a
// quoted text) or "near: <number>" (to 12 significant digits), '#' comments and blank lines
// between them; formulas over a name that is gone; bodies called with counts they refuse; and
// formulas evaluated with and without memory against the general pool's figures.
#pragma once

#include "core/atfunc/atfunc.h"
#include "framework/kernel/tkmemory.h"
#include "platform/services/svcmemory.h"
#include "testsupport/formula/eval_fixture.h"

#include <cmath>
#include <cstdlib>
#include <span>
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
        if (CMNameDefine("GONE", &range, 0, &name, 1)) return "no name";
        Compiled code = Compile(formula, false);
        if (code.result) return "compile " + std::to_string(code.result);
        if (CMNameDelete(name, nullptr)) return "not deleted";
        FMEvalFormula(code.code.data());
        std::string value = Describe();
        FMNStackDrop();
        FMFormulaReleaseRefs(kCell, code.code.data());
        return value;
    }

    // Evaluates every case of a file and reports each mismatch with its line: a "value:" line as
    // the value prints, a "near:" line a number that the result equals to 12 significant digits.
    static void RunCases(const std::string& file)
    {
        std::vector<CasePair> cases = ReadCasePairs(file, "formula", {"value", "near"});
        ASSERT_FALSE(cases.empty()) << file;
        for (const CasePair& c : cases) {
            std::string value = Eval(c.first);
            if (c.key == "value")
                EXPECT_EQ(value, c.second) << file << " line " << c.line << ": " << c.first;
            else
                EXPECT_TRUE(AgreesTo12Digits(value, c.second))
                    << file << " line " << c.line << ": " << c.first << " gives " << value << ", not "
                    << c.second;
        }
    }

    // A body called with a count of arguments that it does not take.
    struct WrongCount {
        FMBody body;
        int32_t wrong;
    };
    static void PushHalf() { NStackPushReal(0.5); }

    // Calls each body directly with its wrong count of arguments (each pushed by push) above an
    // enclosing operand 42: the body must leave one ERR in place of its arguments and spare the
    // operand.
    static void ExpectCountsRefused(std::span<const WrongCount> cases, void (*push)() = PushHalf)
    {
        for (size_t i = 0; i < cases.size(); ++i) {
            const WrongCount& c = cases[i];
            SCOPED_TRACE(testing::Message() << "case " << i << " with " << c.wrong);
            NStackPushReal(42);
            for (int32_t n = 0; n < c.wrong; ++n) push();
            c.body(c.wrong);
            ASSERT_EQ(FMNStackDepth(), 2u);
            EXPECT_EQ(Describe(), "ERR");
            FMNStackDrop();
            EXPECT_EQ(Describe(), "42");
            FMNStackDrop();
        }
    }

    // The first refused request gives the kernel's reserve back; tests that count the general
    // pool's blocks let that happen before counting.
    static void SpendKernelReserve()
    {
        SvcFailAllocation(1);
        EXPECT_EQ(TKMemAlloc(kTKGeneralPool, 8, 0, kTKCleanupNone), nullptr);
        SvcFailAllocation(0);
    }

    // Evaluates a formula once with memory and once with the general pool refusing its next
    // request: the pool is back at its start after both, and without memory the value is
    // withoutMemory (not looked at when null).
    static void ExpectPoolReturns(const char* formula, const char* withoutMemory)
    {
        Compiled code = Compile(formula, false);
        ASSERT_EQ(code.result, 0u) << formula;
        for (bool refuse : {false, true}) {
            size_t bytes = TKPoolBytesInUse(kTKGeneralPool), blocks = TKPoolBlocksInUse(kTKGeneralPool);
            SvcFailAllocation(refuse ? 1 : 0, true);
            FMEvalFormula(code.code.data());
            SvcFailAllocation(0);
            if (refuse && withoutMemory) {
                EXPECT_EQ(Describe(), withoutMemory) << formula;
            }
            FMNStackDrop();
            EXPECT_EQ(TKPoolBytesInUse(kTKGeneralPool), bytes)
                << formula << (refuse ? " without memory" : "");
            EXPECT_EQ(TKPoolBlocksInUse(kTKGeneralPool), blocks)
                << formula << (refuse ? " without memory" : "");
        }
        FMFormulaReleaseRefs(kCell, code.code.data());
    }

    // A value as Eval prints it against a number to 12 significant digits.
    static bool AgreesTo12Digits(const std::string& value, const std::string& expected)
    {
        char* end = nullptr;
        double got = std::strtod(value.c_str(), &end);
        if (end == value.c_str() || *end) return false;
        double want = std::strtod(expected.c_str(), nullptr);
        return std::fabs(got - want) <= 1e-12 * std::fabs(want);
    }
};

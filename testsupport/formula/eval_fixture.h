// A started store and engine with a few cells of every kind, a helper that compiles a formula,
// evaluates it and reads the one value it left back, and the reader of case files: lines
// "formula: <text>" then "value: <expected>".
#pragma once

#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmstack.h"
#include "core/system/cmpool.h"
#include "testsupport/casefile.h"
#include "testsupport/formula/formula_fixture.h"

#include <cmath>
#include <string>
#include <vector>

class EvalTest : public FormulaTest {
protected:
    static constexpr CMCellAddr kNumber = CMAddrMake(0, 0, 0);  // A1: 1
    static constexpr CMCellAddr kLabel = CMAddrMake(0, 1, 0);  // A2: "abc"
    static constexpr CMCellAddr kBlank = CMAddrMake(0, 2, 0);  // A3: nothing
    static constexpr CMCellAddr kErr = CMAddrMake(0, 3, 0);  // A4: ERR
    static constexpr CMCellAddr kNA = CMAddrMake(0, 4, 0);  // A5: NA

    void SetUp() override
    {
        FormulaTest::SetUp();
        FMEngineStartup();
        imbalances_ = gFMBodyImbalances;
        double one = 1;
        ASSERT_EQ(CMPutNumber(kNumber, &one), 0u);
        ASSERT_EQ(CMPutLabel(kLabel, "abc", '\''), 0u);
        ASSERT_EQ(CMPutError(kErr, kCMValueErr), 0u);
        ASSERT_EQ(CMPutError(kNA, kCMValueNA), 0u);
    }
    void TearDown() override
    {
        EXPECT_EQ(FMNStackDepth(), 0u) << "entries left on the value stack";
        EXPECT_EQ(gFMBodyImbalances, imbalances_) << "a body left the stack unbalanced";
        FMNStackInit();
        FormulaTest::TearDown();
    }

    struct Case {
        int line;
        std::string formula, value;
    };

    // The cases of a file in the test program's own tests/ folder.
    static std::vector<Case> ReadCases(const std::string& file)
    {
        std::vector<Case> cases;
        for (const CasePair& p : ReadCasePairs(file, "formula", {"value"}))
            cases.push_back({p.line, p.first, p.second});
        return cases;
    }

    // The value of a formula in Z1 as text: a number, "ERR", "NA", "blank" or a quoted text.
    static std::string Eval(const std::string& text)
    {
        Compiled c = Compile(text, false);
        if (c.result) return "compile " + std::to_string(c.result);
        uint32_t before = FMNStackDepth();
        FMEvalFormula(c.code.data());
        std::string value = FMNStackDepth() == before + 1 ? Describe() : "unbalanced";
        FMNStackDropN(FMNStackDepth() - before);
        FMFormulaReleaseRefs(kCell, c.code.data());
        return value;
    }

    // The top entry as text, left on the stack.
    static std::string Describe()
    {
        uint8_t tag = FMNStackClassifyTop();
        if (tag == kFMTagErr) return "ERR";
        if (tag == kFMTagNA) return "NA";
        if (tag == kFMTagBlank) return "blank";
        if (tag & kFMTagString) return "\"" + std::string(FMNStackStringAt(0)) + "\"";
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15g", FMNStackAt(0)->number + 0.0);
        return buffer;
    }

    uint32_t imbalances_ = 0;
};

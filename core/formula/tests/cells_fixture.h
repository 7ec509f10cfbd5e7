// The evaluation fixture with formulas stored in cells: typed text compiled and stored for a cell
// of a file, the chain recalculated, and cells read back as values and as text.
#pragma once

#include "core/formula/fmdecomp.h"
#include "core/formula/tests/eval_fixture.h"

#include <cstdio>
#include <string>

class CellsTest : public EvalTest {
protected:
    static void Number(CMCellAddr a, double d) { ASSERT_EQ(CMPutNumber(a, &d), 0u); }
    // A formula of a file at a cell of its own sheets.
    static void Store(CMCellAddr a, const std::string& text, int16_t file = 0)
    {
        FMCode code[kFMCodeBuffer];
        uint32_t offset, length;
        FMFormulaFlags flags;
        ASSERT_EQ(FMCompileFormula(text.c_str(), {a, file}, code, &offset, &length, &flags, false), 0u)
            << text;
        ASSERT_EQ(CMFormulaStore(a, uint16_t(file), code, length, 0, nullptr, 0), 0u);
    }
    static void Recalc()
    {
        CMRecalcAll();
        RecalcDirty();
    }
    static void RecalcDirty()
    {
        for (int i = 0; i < 4 && FMRecalcPass(0); ++i) {}
    }
    // A cell's value as text: a number, ERR, NA or empty.
    static std::string Value(CMCellAddr a)
    {
        char buffer[40];
        if (CMFormulaRecord* r = CMCellFormula(a)) {
            uint32_t kind = CMValueKind(r->value);
            if (kind == kCMValueErr) return "ERR";
            if (kind == kCMValueNA) return "NA";
            std::snprintf(buffer, sizeof buffer, "%g", CMValueNumber(r->value));
            return buffer;
        }
        uint8_t kind = 0;
        CMCellLookup(a, &kind);
        if (kind != kCMKindNumber) return "";
        std::snprintf(buffer, sizeof buffer, "%g", CMCellNumber(a));
        return buffer;
    }
    static std::string Text(CMCellAddr a)
    {
        CMFormulaRecord* r = CMCellFormula(a);
        if (!r) return "(none)";
        char out[256];
        FMDecompileFormulaFor(out, sizeof out - 1, CMFormulaCode(r), CMFormulaLength(r), a, nullptr, nullptr);
        return out;
    }
};

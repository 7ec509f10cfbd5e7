// The evaluation fixture with formulas stored in cells: typed text compiled and stored for a cell
// of a file, the chain recalculated, cells read back as values and as text, the used cells and
// the chain written out to compare before and after an undone step.
#pragma once

#include "core/formula/fmdecomp.h"
#include "testsupport/formula/eval_fixture.h"

#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmiter.h"
#include "framework/kernel/tkundo.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

    static std::string Hex(const void* p, size_t n)
    {
        std::string s;
        char b[4];
        for (size_t i = 0; i < n; ++i)
            std::snprintf(b, sizeof b, "%02x", static_cast<const uint8_t*>(p)[i]), s += b;
        return s;
    }
    // Every used cell of first..last with its type and contents (a formula's code and the records
    // it reads), a line each, added to out.
    static void AddCells(CMCellAddr first, CMCellAddr last, std::vector<std::string>* out)
    {
        CMRangeWalkUsed(
            first, last, kCMIterAttributeCells,
            [](CMCellAddr a, void*, void* user) -> uint32_t {
                std::string cell =
                    std::to_string(a) + "/" + std::to_string(CMCellTypeByte(a)) + " " + Value(a);
                if (CMFormulaRecord* r = CMCellFormula(a)) {
                    cell += " " + Hex(CMFormulaCode(r), CMFormulaLength(r));
                    const uint8_t* code = CMFormulaCode(r);
                    for (uint32_t at = 0; at < CMFormulaLength(r) && code[at] != kFMOpEnd;
                         at += CMCodeElemLength(code + at))
                        if (code[at] == kFMOpRef) cell += " " + Hex(CMRefGet(FMGet32(code + at + 1)), 12);
                }
                static_cast<std::vector<std::string>*>(user)->push_back(cell);
                return 0;
            },
            out);
    }
    // The cells of the chain of formulas, in address order, added to out.
    static void AddChain(std::vector<std::string>* out)
    {
        std::vector<std::string> chain;
        for (CMFormulaRecord* r = CMChainHead(); r; r = CMChainNext(r))
            chain.push_back(std::to_string(r->address));
        std::sort(chain.begin(), chain.end());
        for (const std::string& c : chain) out->push_back("chain " + c);
    }

    // An undoable step begun; the step ended and undone.
    static void Begin() { ASSERT_NE(TKUndoBeginStep(0, kTKStepUndoable, true), nullptr); }
    static void EndAndUndo()
    {
        TKUndoEndStep();
        TKUndoPerform(nullptr);
    }
};

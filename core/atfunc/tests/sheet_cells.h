// Cells of the first sheet written from a table of texts, as a user types them: "A1" names the
// cell, the text is a number, a label ('x), ERR or NA, or a formula (+...) that is stored and
// then calculated with the rest.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmformula.h"
#include "core/cellmgr/cmrecalc.h"
#include "core/formula/fmcompile.h"
#include "core/formula/fmrecalc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using SheetCells = std::vector<std::pair<const char*, const char*>>;

// The cell of a name of column letters A to Z and a 1-based row.
inline CMCellAddr SheetCell(const char* name)
{
    return CMAddrMake(uint32_t(name[0] - 'A'), uint32_t(std::atoi(name + 1) - 1), 0);
}

inline void PutSheetCells(const SheetCells& cells)
{
    for (const auto& [name, text] : cells) {
        CMCellAddr a = SheetCell(name);
        std::string t = text;
        if (t == "ERR" || t == "NA") {
            ASSERT_EQ(CMPutError(a, t == "ERR" ? kCMValueErr : kCMValueNA), 0u) << name;
        } else if (t[0] == '\'') {
            ASSERT_EQ(CMPutLabel(a, t.c_str() + 1, '\''), 0u) << name;
        } else if (t[0] == '+') {
            FMCode code[kFMCodeBuffer];
            uint32_t offset, length;
            FMFormulaFlags flags;
            ASSERT_EQ(FMCompileFormula(text, {a, 0}, code, &offset, &length, &flags, false), 0u) << name;
            ASSERT_EQ(CMFormulaStore(a, 0, code, length, 0, nullptr, 0), 0u) << name;
        } else {
            double x = std::strtod(text, nullptr);
            ASSERT_EQ(CMPutNumber(a, &x), 0u) << name;
        }
    }
    CMRecalcAll();
    ASSERT_EQ(FMRecalcLoop(0), 0u);
}

// Erases the cells again, so that the reference records of their formulas are given back.
inline void EraseSheetCells(const SheetCells& cells)
{
    for (const auto& cell : cells) EXPECT_EQ(CMCellErase(SheetCell(cell.first), 1), 0u) << cell.first;
}

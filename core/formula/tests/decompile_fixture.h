// The fixture with the two names of the case tables, a decompiler call that answers the text
// and the case-file reader.
#pragma once

#include "core/formula/fmdecomp.h"
#include "testsupport/casefile.h"
#include "testsupport/formula/formula_fixture.h"

#include <string>

class DecompileTest : public NamedCasesTest {
protected:
    static std::string Decompile(const std::vector<uint8_t>& code, uint32_t flags = 0, uint32_t limit = 2000,
                                 FMCellPosition cell = kCell)
    {
        std::string out(limit + 1, '\0');
        FMDecompileRequest request{out.data(), limit,   code.data(), uint32_t(code.size()),
                                   nullptr,    nullptr, 0,           0};
        int32_t n = FMDecompileFormula(&request, cell, flags);
        out.resize(size_t(n - 1));
        return out;
    }
};

// The fixture with the two names of the case tables and a decompiler call that answers the
// text.
#pragma once

#include "core/formula/fmdecomp.h"
#include "core/formula/tests/formula_fixture.h"

#include <fstream>
#include <map>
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

// The "text:" lines of a case file, each with the line that follows it under `second`.
inline std::vector<std::pair<std::string, std::string>> ReadCasePairs(const char* file, const char* second)
{
    std::ifstream in(std::string(VYN_TEST_DATA) + "/" + file);
    std::vector<std::pair<std::string, std::string>> cases;
    std::string line, pending;
    size_t secondLength = std::string(second).size();
    while (std::getline(in, line)) {
        if (line.rfind("text: ", 0) == 0)
            pending = line.substr(6);
        else if (line.rfind(second, 0) == 0)
            cases.emplace_back(pending, line.substr(secondLength));
    }
    return cases;
}

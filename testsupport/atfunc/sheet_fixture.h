// An @function fixture whose cells are given as text: "B3 7", "C1 'text", "D2 #ERR", "E1 #NA",
// "B:A1 2" (a sheet letter before the colon), and formula cells "F1 =@SUM(B1..B3)" that a full
// recalculation brings up to date; with the value of a cell read back as Eval describes values.
#pragma once

#include "testsupport/atfunc/atfunc_fixture.h"

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

class SheetTest : public AtFuncTest {
protected:
    // The formula cells go first, so that the references they hold are given back.
    void TearDown() override
    {
        for (CMCellAddr a : formulaCells_) EXPECT_EQ(CMCellErase(a, 1), 0u);
        formulaCells_.clear();
        AtFuncTest::TearDown();
    }

    // The address of "B3" or "B:B3".
    static CMCellAddr At(const std::string& name)
    {
        size_t i = 0;
        uint32_t sheet = 0;
        if (name.size() > 2 && name[1] == ':') sheet = uint32_t(name[0] - 'A'), i = 2;
        uint32_t column = 0;
        for (; i < name.size() && name[i] >= 'A' && name[i] <= 'Z'; ++i)
            column = column * 26 + uint32_t(name[i] - 'A' + 1);
        return CMAddrMake(column - 1, uint32_t(std::stoul(name.substr(i))) - 1, sheet);
    }

    // Stores cells, then recalculates the formulas among them.
    void Put(std::initializer_list<const char*> cells)
    {
        bool formulas = false;
        for (const char* spec : cells) {
            std::string s(spec);
            size_t space = s.find(' ');
            CMCellAddr a = At(s.substr(0, space));
            std::string value = s.substr(space + 1);
            uint32_t rc;
            if (value[0] == '\'') {
                rc = CMPutLabel(a, value.c_str() + 1, '\'');
            } else if (value == "#ERR" || value == "#NA") {
                rc = CMPutError(a, value == "#ERR" ? kCMValueErr : kCMValueNA);
            } else if (value[0] == '=') {
                FMCode code[kFMCodeBuffer];
                uint32_t offset, length;
                FMFormulaFlags flags;
                rc = FMCompileFormula(value.c_str() + 1, FMCellPositionOf(a), code, &offset, &length, &flags,
                                      false);
                if (rc == 0) rc = CMFormulaStore(a, 0, code, length, 0, nullptr, 0);
                formulaCells_.push_back(a);
                formulas = true;
            } else {
                double x = std::strtod(value.c_str(), nullptr);
                rc = CMPutNumber(a, &x);
            }
            ASSERT_EQ(rc, 0u) << spec;
        }
        if (formulas) Recalculate();
    }

    static void Recalculate()
    {
        CMRecalcAll();
        ASSERT_EQ(FMRecalcLoop(0), 0u);
    }

    // What a cell shows, in the form of Eval: a number, ERR, NA, blank or a quoted text.
    static std::string Shown(CMCellAddr a)
    {
        CMPushCellValue(a);
        std::string value = Describe();
        FMNStackDrop();
        return value;
    }

    std::vector<CMCellAddr> formulaCells_;
};

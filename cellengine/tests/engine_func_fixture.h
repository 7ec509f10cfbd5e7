// The @function fixture with the cell engine started (its dates, date text, value text and
// settings lent to the bodies), the built-in international settings, and the English texts of
// the formula engine, the cell engine and the worksheet tool as one module.
#pragma once

#include "cellengine/cellengine.h"
#include "testsupport/atfunc/atfunc_fixture.h"
#include "testsupport/scratchfolder.h"

#include <cstdio>
#include <fstream>
#include <string>

class EngineFuncTest : public AtFuncTest {
protected:
    void SetUp() override
    {
        AtFuncTest::SetUp();
        ASSERT_TRUE(AttachTexts(module_));
        CESetIntlSettings(&intl_);
    }
    void TearDown() override
    {
        CESetNumberFormatTool(nullptr);
        CESetIntlSettings(nullptr);
        AtFuncTest::TearDown();
    }
    uint32_t StartLayers() override { return CEEngineStartup(); }
    void StopLayers() override { CEEngineShutdown(); }

    static bool AttachTexts(uint32_t module)
    {
        std::string root = VYN_SOURCE_ROOT;
        std::string merged = ScratchRoot() + "/atfunc.strings";
        {
            std::ofstream out(merged);
            for (const char* file : {"/resources/en/formula.strings", "/resources/en/cellwords.strings",
                                     "/resources/en/cellinfo.strings", "/resources/en/sheet.strings"})
                out << std::ifstream(root + file).rdbuf() << '\n';
        }
        bool ok = AttachFormulaTexts(module, merged);
        std::remove(merged.c_str());
        return ok;
    }

    CEIntlSettingsRecord intl_;
};

// A started engine for the cell engine's tests: the formula fixture's file of three sheets
// opened as a document, a second loaded file of two sheets and the engine's English texts.
#pragma once

#include "cellengine/cellengine.h"
#include "core/formula/fmstack.h"
#include "testsupport/formula/formula_fixture.h"
#include "testsupport/scratchfolder.h"

#include <cstdio>
#include <fstream>
#include <string>

class EngineTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        ASSERT_TRUE(AttachTexts(module_));
        int32_t second = -1;
        ASSERT_EQ(CMFileAddSheets(3, 2, -1, 0, &second), 0u);
        doc_ = CEDocOpen(0);
        second_ = CEDocOpen(int16_t(second));
        ASSERT_TRUE(doc_ && second_);
    }
    void TearDown() override
    {
        EXPECT_EQ(FMNStackDepth(), 0u) << "entries left on the value stack";
        FMNStackInit();
        CEDocCloseAll();
        FormulaTest::TearDown();
    }

    uint32_t StartLayers() override { return CEEngineStartup(); }
    void StopLayers() override { CEEngineShutdown(); }

    // The formula engine's texts and the cell engine's, as one module.
    static bool AttachTexts(uint32_t module)
    {
        std::string root = VYN_SOURCE_ROOT;
        std::string merged = ScratchRoot() + "/cellengine.strings";
        {
            std::ofstream out(merged);
            for (const char* file : {"/resources/en/formula.strings", "/resources/en/cellwords.strings"})
                out << std::ifstream(root + file).rdbuf() << '\n';
        }
        bool ok = AttachFormulaTexts(module, merged);
        std::remove(merged.c_str());
        return ok;
    }

    CEDocument* doc_ = nullptr;
    CEDocument* second_ = nullptr;
};

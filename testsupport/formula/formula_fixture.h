// A started store with one file of three sheets, the English language module for the
// @function names and keywords, and helpers to compile and to read code back.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fmsheets.h"
#include "core/formula/formula.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32module.h"
#include "testsupport/formula/english_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        ASSERT_EQ(StartLayers(), 0u);
        int32_t file = -1;
        ASSERT_EQ(CMFileAddSheets(0, 3, -1, 0, &file), 0u);
        ASSERT_EQ(file, 0);
        module_ = W32RegisterModule("TKEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(module_, std::string(VYN_SOURCE_ROOT) + "/resources/en/formula.strings"));
        TKSetMainModule(module_);
        FMSetArgSeparator(0);
        FMSetDecimalChar(0);
        live_ = CMRefLiveCount();
    }
    void TearDown() override
    {
        // Every file closed: their names and the links go with them.
        for (int32_t f = 255; f >= 0; --f) {
            if (CMFileSheetCount(uint32_t(f)) > 0) {
                EXPECT_EQ(CMRemoveFile(int16_t(f)), 0u);
            }
        }
        // A store that a test cleared without closing its files still has them.
        EXPECT_EQ(CMNamesReset(), 0u);
        EXPECT_EQ(CMLinkClearAll(), 0u);
        EXPECT_EQ(CMRefLiveCount(), live_) << "reference records left behind";
        CMRefTableTerm();
        FMWordsReset();
        TKResourceTerm();
        W32UnregisterModule(module_);
        TKSetMainModule(0);
        StopLayers();
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }

    // The layers above the kernel; the store alone here, a fixture further up starts its own.
    virtual uint32_t StartLayers() { return CMStoreStartup(); }
    virtual void StopLayers() { CMStoreShutdown(); }

    struct Compiled {
        uint32_t result = 0, offset = 0, length = 0;
        FMFormulaFlags flags = 0;
        std::vector<uint8_t> code;
    };
    static constexpr FMCellPosition kCell{0, 0};

    // Compiles and keeps the code; the records it holds are released at once when asked.
    static Compiled Compile(const std::string& text, bool release = true, bool singleRefCheck = false)
    {
        Compiled c;
        FMCode buffer[kFMCodeBuffer] = {};
        c.result =
            FMCompileFormula(text.c_str(), kCell, buffer, &c.offset, &c.length, &c.flags, singleRefCheck);
        c.code.assign(buffer, buffer + c.length);
        if (c.result == 0 && release) FMFormulaReleaseRefs(kCell, buffer);
        return c;
    }

    uint32_t module_ = 0;
    uint32_t live_ = 0;
    TKErrorReportHook quiet_ = nullptr;
};

// The fixture with the two range names of the case tables: Totals (A1..B4) and Rate (C3).
class NamedCasesTest : public FormulaTest {
protected:
    void SetUp() override
    {
        FormulaTest::SetUp();
        CMRefHandle name = 0;
        ASSERT_EQ(CMNameCreateForRange("Totals", CMAddrMake(0, 0, 0), CMAddrMake(1, 3, 0), 0, &name), 0u);
        ASSERT_EQ(CMNameCreateForRange("Rate", CMAddrMake(2, 2, 0), CMAddrMake(2, 2, 0), 0, &name), 0u);
    }
};

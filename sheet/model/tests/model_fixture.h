// The kernel's memory and undo log, a style pool and the worksheet tool's English texts as
// the main module, for the worksheet model's tests.
#pragma once

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "platform/gfx/gfx.h"
#include "platform/win32/w32module.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/kernel/undo_command.h"

#include <gtest/gtest.h>

#include <string>

// Brings the kernel services up in the order they build on each other: memory, code pages, error
// reports, undo, the text module and then the style pool. Derived fixtures call SetUp first and
// TearDown last, so their own objects live inside this span.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        TKUndoCreate();
        module_ = W32RegisterModule("SHEETEN.DLL", nullptr, 0);
        ASSERT_TRUE(
            AttachFormulaTexts(module_, std::string(VYN_SOURCE_ROOT) + "/resources/en/sheettool.strings"));
        TKSetMainModule(module_);
        // Fixed character sizes make measured widths independent of the fonts installed on the
        // machine.
        W32SetTextBackend(W32TextBackend::FixedMetric);
        styles_ = WSMInit(1);
    }
    void TearDown() override
    {
        // Undo goes before the style pool, and memory is taken down last of all.
        TKUndoTerminate();
        WSMTerm(styles_);
        W32SetTextBackend(W32TextBackend::Pango);
        TKResourceTerm();
        W32UnregisterModule(module_);
        TKSetMainModule(0);
        // Puts back the hook that was there before SetUp.
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }

    uint32_t module_ = 0;
    WSMHANDLE styles_ = 0;
    TKErrorReportHook quiet_ = nullptr;
};

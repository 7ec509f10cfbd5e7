// A started store with one file of three sheets, the English language module for the
// @function names and keywords, and helpers to compile and to read code back.
#pragma once

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/formula.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tests/string_blocks.h"
#include "platform/win32/w32module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

// Gives each test a fresh store, language module and default separators, and takes them down in
// reverse dependency. SetUp records the number of live reference records once everything stands,
// and TearDown compares against it after names and links are gone. A test therefore has to give
// back the references it keeps. Compile does so itself unless told otherwise.
class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        // The previous hook is kept so that TearDown can put it back.
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        ASSERT_EQ(CMStoreStartup(), 0u);
        int32_t file = -1;
        ASSERT_EQ(CMFileAddSheets(0, 3, -1, 0, &file), 0u);
        ASSERT_EQ(file, 0);
        module_ = TestModule("TKEN.DLL");
        InstallEnglishTexts(module_);
        TKSetMainModule(module_);
        FMSetArgSeparator(0);
        FMSetDecimalChar(0);
        live_ = CMRefLiveCount();
    }
    void TearDown() override
    {
        // Names and links can hold reference records, so they go before the count is compared.
        CMNameDeleteAll();
        CMLinkForgetAll();
        EXPECT_EQ(CMRefLiveCount(), live_) << "reference records left behind";
        CMRefTableTerm();
        FMWordsReset();
        TKResourceTerm();
        ClearBlocks();
        TKSetMainModule(0);
        CMStoreShutdown();
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }

    // The formula engine's rows of the English texts, as string blocks of the module.
    static void InstallEnglishTexts(uint32_t module)
    {
        std::ifstream in(std::string(VYN_SOURCE_ROOT) + "/resources/en/formula.strings");
        static std::map<uint16_t, std::vector<std::pair<int, std::string>>> blocks;
        // The map is static and outlives the call; without clearing, the texts would pile up with
        // every SetUp.
        blocks.clear();
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            size_t blank = line.find(' ');
            // Base 0 lets the id be written in decimal or with a 0x prefix.
            uint32_t id = uint32_t(std::stoul(line.substr(0, blank), nullptr, 0));
            // The low byte is the string's number and the seven bits above it the block: 0x8123
            // gives block 1, string 0x23.
            blocks[uint16_t((id >> 8) & 0x7F)].emplace_back(int(id & 0xFF), line.substr(blank + 1));
        }
        for (auto& [block, strings] : blocks) {
            std::vector<std::pair<int, const char*>> texts;
            for (auto& [n, text] : strings) texts.emplace_back(n, text.c_str());
            InstallBlock(module, block, PlainBlock(texts));
        }
    }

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
        c.result = FMCompileFormula(text.c_str(), kCell, buffer, &c.offset, &c.length, &c.flags, singleRefCheck);
        c.code.assign(buffer, buffer + c.length);
        // Only a successful compile is released. The copied bytes still contain the handles but no
        // longer hold their records, so pass release as false when the code is to keep them.
        if (c.result == 0 && release) FMFormulaReleaseRefs(kCell, buffer);
        return c;
    }

    uint32_t module_ = 0;
    uint32_t live_ = 0;
    TKErrorReportHook quiet_ = nullptr;
};

// The UDF tool under test: kernel memory and code pages, the tool's English texts
// (resources/en/udf.strings) as its language module UDFEN.DLL, an application registry with the
// UDF tool, a per-user registry of the test's own (the manager saves its preferences there),
// and the built-in international settings, which a test may change.
#pragma once

#include "udf/udf.h"

#include "cellengine/cevaluetext.h"
#include "core/formula/fmstack.h"
#include "core/formula/tests/english_texts.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32registry.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

// A per-user registry in a folder of its own for the life of the object.
class PrivateRegistry {
public:
    PrivateRegistry()
    {
        char pattern[] = "/tmp/vyn_udf_registry_XXXXXX";
        root_ = mkdtemp(pattern);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadHome_ = old != nullptr;
        oldHome_ = old ? old : "";
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        W32RegSetMachineDir(root_ + "/machine");
        W32RegReload();
    }
    ~PrivateRegistry()
    {
        if (hadHome_)
            setenv("XDG_CONFIG_HOME", oldHome_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        W32RegSetMachineDir("");
        W32RegReload();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

private:
    std::string root_, oldHome_;
    bool hadHome_ = false;
};

inline TKcTool* UdfEntryForTests(uint32_t module) { return UDFToolCt(module); }

// The application's registry with the UDF tool in the library UDFTEST and its texts in UDFEN.
class UdfToolRegistry {
public:
    UdfToolRegistry()
    {
        static const W32ModuleEntry kEntries[] = {
            {"UDFToolCt", 0, reinterpret_cast<FARPROC>(UdfEntryForTests)}};
        static const uint32_t kLibrary = W32RegisterModule("UDFTEST.DLL", kEntries, std::size(kEntries));
        (void)kLibrary;
        registry_.tools = &entry_;
        registry_.toolCount = registry_.toolCapacity = 1;
        TKSetAppToolRegistry(&registry_);
    }
    ~UdfToolRegistry()
    {
        delete entry_.tool;
        TKSetAppToolRegistry(nullptr);
    }
    UdfToolRegistry(const UdfToolRegistry&) = delete;
    UdfToolRegistry& operator=(const UdfToolRegistry&) = delete;

    TKcTool* Tool() { return TKLoadTool(&registry_, &entry_); }

private:
    char library_[8] = "UDFTEST", name_[4] = "UDF", resources_[4] = "UDF";
    TKToolEntry entry_{kUFToolId, kTKToolIdGiven, library_, name_, resources_, nullptr};
    TKToolRegistry registry_;
};

class UdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TKMMInit();
        TKSetUpCodePages(1, 0, "", 1252, "");
        quiet_ = TKSetErrorReportHook(TKQuietReportHook);
        FMNStackInit();
        CESetIntlSettings(&intl_);
        texts_ = W32RegisterModule("UDFEN.DLL", nullptr, 0);
        ASSERT_TRUE(AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/udf.strings"));
        registry_ = new PrivateRegistry;
        tools_ = new UdfToolRegistry;
    }
    void TearDown() override
    {
        delete set_;
        set_ = nullptr;
        delete tools_;
        delete registry_;
        TKResourceTerm();
        W32AttachModuleResources(texts_, "/nonexistent");
        CESetIntlSettings(nullptr);
        EXPECT_EQ(FMNStackDepth(), 0u) << "entries left on the value stack";
        TKSetErrorReportHook(quiet_);
        TKMMTerm();
    }

    // The catalogue's data set, made through the tool's class factory on first use.
    UFcUdfFmtDB* Set()
    {
        if (!set_)
            set_ =
                static_cast<UFcUdfFmtDB*>(tools_->Tool()->CreateObject(kUFcUdfFmtDBId, nullptr, nullptr, 0));
        return set_;
    }
    UFcFmtMgr* Manager() { return Set()->manager; }
    // The manager goes (saving its preferences); the next use builds a new one.
    void Rebuild()
    {
        delete set_;
        set_ = nullptr;
    }

    static CECellValue Number(double x)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        return v;
    }
    // The text of value by catalogue entry number; the status as "#<status>".
    std::string Show(uint32_t number, double x, uint32_t flags = 0, uint32_t decimals = 0)
    {
        CECellValue v = Number(x);
        char buffer[kCETextRoom];
        UFFormatRequest r{1, &v, number, flags, decimals, nullptr, buffer, sizeof buffer, 0};
        int n = UFMgrFormatValue(Manager(), &r);
        return n < 0 ? "#" + std::to_string(n) : std::string(buffer, size_t(n));
    }

    CEIntlSettingsRecord intl_;
    uint32_t texts_ = 0;
    PrivateRegistry* registry_ = nullptr;
    UdfToolRegistry* tools_ = nullptr;
    UFcUdfFmtDB* set_ = nullptr;
    TKErrorReportHook quiet_ = nullptr;
};

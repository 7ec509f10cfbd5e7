// The UDF tool under test: kernel memory and code pages, the tool's English texts
// (resources/en/udf.strings) as its language module UDFEN.DLL, an application registry with the
// UDF tool, a per-user registry of the test's own (the manager saves its preferences there),
// and the built-in international settings, which a test may change; the case files' values,
// sections made from flags and code, and typed text scanned by a section.
#pragma once

#include "udf/udf.h"

#include "cellengine/cevaluetext.h"
#include "core/formula/fmpacked.h"
#include "core/formula/fmstack.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tktool.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32registry.h"
#include "testsupport/formula/english_texts.h"
#include "testsupport/w32files/private_registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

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

// A value of the case files: a number, date:YYYY-MM-DD, time:HH:MM:SS,
// date:YYYY-MM-DD+HH:MM:SS, "text" (the text abc) or ERR.
inline bool ParseCaseValue(const std::string& text, CECellValue* v)
{
    *v = CECellValue{};
    if (text == "text") {
        v->kind = kCEValueString;
        v->payload.text = "abc";
        return true;
    }
    if (text == "ERR") {
        v->kind = kCEValueErr;
        return true;
    }
    v->kind = kCEValueNumber;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "date:%d-%d-%d+%d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3) {
        CEDateRecord date{int16_t(y - 1900), int16_t(mo), int16_t(d)};
        if (TKDateToSerial(&date, v) != 0) return false;
        v->payload.number += (h * 3600 + mi * 60 + s) / 86400.0;
        return true;
    }
    if (std::sscanf(text.c_str(), "time:%d:%d:%d", &h, &mi, &s) == 3) {
        v->payload.number = (h * 3600 + mi * 60 + s) / 86400.0;
        return true;
    }
    char* end = nullptr;
    v->payload.number = std::strtod(text.c_str(), &end);
    return end && *end == 0;
}

// A section of the flags (hexadecimal) and the code; the caller deletes it.
inline UFcCndFormat* NewSection(const std::string& flags, const std::string& code,
                                const UFDigits& digits = {1, 1, 2, 2, 0, 0})
{
    auto* s = new (kTKAllocUnmanaged, kTKGeneralPool)
        UFcCndFormat(uint32_t(std::stoul(flags, nullptr, 16)), digits, 0);
    s->SetCode(UFLocalizedTextFrom(code.c_str(), 0));
    return s;
}

// Typed text scanned by a section of the flags and the code, dates allowed, from base when
// given: the failure, or "" when the whole text reads as expected (a case value, or "none"
// where nothing may match).
inline std::string ScanFailure(const std::string& flags, const std::string& code, const std::string& typed,
                               const std::string& expected, const CECellValue* base)
{
    CECellValue want{};
    if (expected != "none" && !ParseCaseValue(expected, &want)) return "bad value";
    UFcCndFormat* section = NewSection(flags, code);
    CECellValue got{};
    uint32_t word = 0, detected = 0;
    UFParseRequest r{kUFParseDates, typed.data(), uint32_t(typed.size()), 0, base, &got, &word, 0};
    uint32_t used = UFSectionParse(section, &r, &detected);
    delete section;
    if (expected == "none") return used == 0 ? "" : "matched " + std::to_string(used) + " bytes";
    if (used != typed.size()) return "used " + std::to_string(used) + " bytes";
    double x = got.kind == kCEValuePacked ? FMUnpack32(got.payload.packed) : got.payload.number;
    return std::fabs(x - want.payload.number) > 1e-9 ? "got " + std::to_string(x) : "";
}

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
        W32UnregisterModule(texts_);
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

// The cell engine started with the UDF tool in the application's registry: its start-up
// registers the catalogue, as the application's does. Values shown by format word and typed
// texts read as values, for the tests of the catalogue behind the engine.
#pragma once

#include "testsupport/udf/udf_fixture.h"

#include "testsupport/engine/engine_fixture.h"

#include <cstring>
#include <string>

class UdfEngineTest : public EngineTest {
protected:
    void SetUp() override
    {
        registry_ = new PrivateRegistry;
        tools_ = new UdfToolRegistry;
        EngineTest::SetUp();
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        W32UnregisterModule(texts_);
        delete registry_;
    }
    // The engine goes first (its data set saves the preferences), then the tool.
    void StopLayers() override
    {
        CEEngineShutdown();
        CESetIntlSettings(nullptr);
        delete tools_;
        tools_ = nullptr;
    }
    // The engine starts once the tool's texts and the settings are there, so that the
    // catalogue reads them.
    uint32_t StartLayers() override
    {
        texts_ = W32RegisterModule("UDFEN.DLL", nullptr, 0);
        if (!AttachFormulaTexts(texts_, std::string(VYN_SOURCE_ROOT) + "/resources/en/udf.strings")) return 1;
        CESetIntlSettings(&intl_);
        return CEEngineStartup();
    }

    static std::string Shown(double x, uint32_t word)
    {
        CECellValue v{};
        v.kind = kCEValueNumber;
        v.payload.number = x;
        char buffer[kCETextRoom];
        uint32_t n = CEFormatValueText(buffer, 20, &v, word, nullptr);
        return std::string(buffer, n);
    }

    struct Typed {
        uint32_t used;
        double value;
        uint32_t word;
    };
    static Typed Type(const char* text)
    {
        CECellValue v{};
        uint32_t word = 0;
        uint32_t n = uint32_t(std::strlen(text));
        uint32_t used = CEParseValue(text, n, &v, &word, false, nullptr, nullptr);
        double x = v.kind == kCEValuePacked ? FMUnpack32(v.payload.packed) : v.payload.number;
        return {used == n ? used : 0, x, word};
    }

    CEIntlSettingsRecord intl_;
    PrivateRegistry* registry_ = nullptr;
    UdfToolRegistry* tools_ = nullptr;
    uint32_t texts_ = 0;
};

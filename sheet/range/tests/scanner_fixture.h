// Range tests of what the shell's cell scanner fills: its services registered as the ranges'
// start-up registers them, and the application tool's texts (the scanner's placeholder) from
// the build's language resources.
#pragma once

#include "sheet/range/shcellscanservices.h"
#include "shell/base/vrdlanguage.h"
#include "testsupport/range/format_fixture.h"
#include "testsupport/sheet/built_resources.h"

class ScannerTest : public RangeMethodTest {
protected:
    void SetUp() override
    {
        RangeMethodTest::SetUp();
        VRDSetLanguageFolder(BuiltResourceFolder());
        SHScanServicesStartup();
    }
    void TearDown() override
    {
        SHScanServicesShutdown();
        VRDSetLanguageFolder("");
        RangeMethodTest::TearDown();
    }
};
